// Result and error mails against a real SMTP server on loopback (tests/app/smtp_server.py:
// aiosmtpd with STARTTLS and AUTH required), and the site's mail settings.
#include "app/services/MailSender.h"
#include "app/services/ErrorLogger.h"
#include "app/services/Scheduler.h"
#include "records/SiteSettings.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/QtWaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Sends mails through MailSender to a child SMTP process and checks them from the JSON files that
// process writes. MailTest owns the shared pieces: one server and one application per suite, and
// for each test a scheduler, a user and the list of endings the sender's callback fills. A typical
// test notes how many mails the server holds, sends, waits on the event loop for the ending and
// then for the file numbered one higher. The failure and compose suites run the same path with one
// thing broken and expect an ending with sent false. The header and settings tests at the end need
// no server.
extern char** environ;

namespace Quenrix {
namespace {

using Testing::LogCapture;
using namespace std::chrono_literals;

const QString kUser = QStringLiteral("sender@lab.test");
const QString kPassword = QStringLiteral("s3cret-Pa55"); // the account smtp_server.py accepts
const QString kResults = QStringLiteral("results@service.test");
// The trailing space matters: a corporate mail's body is exactly this text, and a service mail's
// body continues after it with location, version, model and firmware.
const QString kBody = QStringLiteral("The result is in the attached files. ");

// How long a mail may take to end or arrive.
constexpr std::chrono::milliseconds kMailLimit{20'000};

// Returns the path even after a failure, so that it can be used inside an initialiser; ADD_FAILURE
// marks the test as failed without returning, which a fatal assertion could not do in a function
// with a return value. The file is opened without the Text flag, so "\r\n" reaches the disk as
// given, and it is closed before the caller uses the path.
QString Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// One smtp_server.py process: its folder receives mail-N.json per message. Started with
// posix_spawn rather than QProcess, whose vfork-like start ThreadSanitizer cannot follow.
class SmtpServer {
public:
    // Starts the script and blocks until it prints its port. A constructor cannot use fatal
    // assertions, so failure shows as Port() == 0, which the callers check before they send.
    explicit SmtpServer(bool tls)
    {
        int input[2] = {-1, -1};
        int output[2] = {-1, -1};
        // Close-on-exec keeps these descriptors out of other child processes. If a second server
        // inherited the write end of this one's stdin, closing it here would no longer give end of
        // file and the destructor would wait in vain.
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        const QByteArray python = QX_SMTP_PYTHON;
        const QByteArray script = QX_SMTP_SERVER_SCRIPT;
        const QByteArray where = QFile::encodeName(folder.path());
        // posix_spawn takes non-const pointers but does not write through them, hence the casts.
        // The byte arrays own the text and have to live until the spawn call returns.
        std::vector<char*> arguments{const_cast<char*>(python.constData()),
                                     const_cast<char*>(script.constData()),
                                     const_cast<char*>(where.constData())};
        if (!tls)
            arguments.push_back(const_cast<char*>("--no-tls"));
        arguments.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The duplicates on descriptors 0 and 1 do not carry the close-on-exec flag, so they
        // survive into the script while the original pipe ends close by themselves.
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        // posix_spawn returns an error number instead of setting errno, and pid is not usable
        // after a failure. The -1 makes both the read loop below and the destructor skip the
        // process.
        if (posix_spawn(&pid, python.constData(), &actions, nullptr, arguments.data(), environ)
            != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends. With its own copy of output[1] still open, read()
        // would not report end of file when the script dies early, and the loop would run to its
        // time limit.
        close(input[0]);
        close(output[1]);
        stdinOfServer = input[1];
        QByteArray line;
        QElapsedTimer clock;
        clock.start();
        // Reads until a full line has arrived, because a pipe may deliver "PORT 40123\n" in
        // pieces. Polling in slices of 100 ms lets the 30 s limit be checked even while the script
        // stays silent.
        while (pid > 0 && !line.contains('\n') && clock.elapsed() < 30'000) {
            pollfd ready{output[0], POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0)
                continue;
            char buffer[64];
            const ssize_t got = read(output[0], buffer, sizeof buffer);
            // Zero means the script closed its stdout, usually by exiting; no port will follow.
            if (got <= 0)
                break;
            line.append(buffer, got);
        }
        close(output[0]);
        // For "PORT 40123\n", mid(5) gives "40123\n" and trimming leaves 40123. Text that is not a
        // number converts to 0, the same value as a server that did not start.
        if (line.startsWith("PORT "))
            port = static_cast<quint16>(line.mid(5).trimmed().toUInt());
    }
    ~SmtpServer()
    {
        // Closing its stdin ends the server; a server that does not end is killed.
        if (stdinOfServer >= 0)
            close(stdinOfServer);
        if (pid <= 0)
            return;
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the process still runs and its pid once it has
        // ended and been reaped. Only after 5 s without that is the process killed, and the
        // blocking waitpid then reaps it so that no zombie stays behind.
        if (!Testing::PollUntil([&] { return waitpid(pid, &status, WNOHANG) != 0; }, 10ms, 5s)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    quint16 Port() const { return port; }
    QString CaFile() const { return folder.filePath(QStringLiteral("cert.pem")); }
    // Counts files, so the number of the next mail is this count plus one as long as nobody
    // removes files from the folder.
    int Received() const
    {
        return static_cast<int>(
            QDir(folder.path()).entryList({QStringLiteral("mail-*.json")}, QDir::Files).size());
    }
    // A file that is missing or does not parse gives an empty object, whose fields read as empty
    // strings and arrays. Wait for the mail first, or a check for emptiness passes without a mail.
    QJsonObject Mail(int number) const
    {
        QFile file(folder.filePath(QStringLiteral("mail-%1.json").arg(number)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private:
    // Members are destroyed after the destructor's body has run, so the folder is removed once the
    // server process has ended and can no longer write into it.
    QTemporaryDir folder;
    pid_t pid = -1;
    int stdinOfServer = -1;
    quint16 port = 0;
};

// A value that is not an array gives an empty list, so an absent field fails the comparison with
// the expected list instead of crashing.
QStringList Strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

// One call of the sender's finished callback, with the thread it arrived on.
struct Ending {
    bool sent = false;
    QString message;
    bool onUiThread = false;
};

// Fixture for the tests that really talk to the server. The parameterised suites below derive from
// it, and gtest runs the suite set-up for each of them, so each suite starts its own server
// process and ends it again; the static pointers are reset to null in between. Mails pile up in
// the server's folder during a suite, which is why tests compare with a count taken beforehand.
class MailTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance())
            app = new QCoreApplication(argc, argv);
        server = new SmtpServer(true);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
        delete app;
        app = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure here keeps gtest from running the test body, so tests may use the server
        // without checking it again.
        ASSERT_NE(server->Port(), 0) << "the SMTP server did not start";
        qunsetenv("QUENRIX_MAIL_PASSWORD");
        // The user name appears in an expected message: "the user doctor who has no doctor's
        // e-mail address".
        user->username = QStringLiteral("doctor who");
        user->email = QStringLiteral("me@lab.test");
        user->doctors_email = QStringLiteral("doc@clinic.test");
    }

    // Port 0 stands for the suite's own server. Tests that need another target pass a port or
    // change a field of the returned copy.
    MailSettings Account(quint16 port = 0) const
    {
        return {QStringLiteral("127.0.0.1"),
                port ? port : server->Port(),
                kUser,
                kPassword,
                kResults,
                server->CaFile()};
    }
    MailSender::Context Context(const QString& word = QStringLiteral("Quenrix"))
    {
        MailSender::Context context;
        context.productWord = word;
        context.applicationVersion = QStringLiteral("2.1");
        context.modelName = QStringLiteral("X1");
        // Reads the fixture's pointer at the time of the call, so a test can replace the user or
        // set it to null. The fixed clock on the next line makes the sender's notion of now
        // repeatable.
        context.currentUser = [this] { return user; };
        context.unixNow = [] { return 1709629622.0; };
        context.connectTimeoutSeconds = 5;
        context.transferTimeoutSeconds = 20;
        return context;
    }
    // The callback captures the fixture, so the sender has to be destroyed before it; tests keep
    // the sender in a local variable, which ensures this. The endings vector has no lock and
    // relies on the callback arriving on the waiting thread, which the third field records for the
    // tests to check.
    std::unique_ptr<MailSender> Sender(MailSettings account, const MailSender::Context& context)
    {
        auto sender = std::make_unique<MailSender>(scheduler, std::move(account), context);
        sender->SetFinished([this](bool sent, const QString& message) {
            endings.push_back({sent, message, QThread::currentThread() == app->thread()});
        });
        return sender;
    }
    // The one end of the last result mail.
    std::optional<Ending> WaitForEnd(std::size_t count = 1)
    {
        // The count is the total since the test began, not the number of new endings, so a test
        // that sends three mails waits for 3. Waiting has to run the event loop, since the
        // callback is delivered through it. An empty result means the limit passed.
        if (!Testing::WaitOnEventLoop([&] { return endings.size() >= count; }, kMailLimit))
            return std::nullopt;
        return endings.back();
    }
    // The server is a separate process that writes its file in its own time, so the arrival is
    // awaited apart from the sender's ending. The argument is the mail's number, usually the
    // earlier count plus one.
    bool WaitForMail(int number) const
    {
        return Testing::WaitOnEventLoop([number] { return server->Received() >= number; },
                                        kMailLimit);
    }
    static void ExpectNoSecretLogged()
    {
        for (const QString& line : LogCapture::Lines())
            EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
    }

    QtScheduler scheduler;
    QTemporaryDir files;
    UserPtr user = std::make_shared<UserData>();
    std::vector<Ending> endings;
    static inline SmtpServer* server = nullptr;
    static inline QCoreApplication* app = nullptr;

private:
    // QCoreApplication keeps a reference to argc and the argv pointer, so both have to outlive it;
    // statics do. The name is an array because argv needs writable characters.
    static inline int argc = 1;
    static inline char name[] = "test_app_mail";
    static inline char* argv[] = {name, nullptr};
};

// Covers the corporate path from end to end: both recipients in order, sender, subject, body, and
// two attachments that must come back byte for byte.
TEST_F(MailTest, CorporateResultMailGoesToTheDoctorThenTheUser)
{
    const LogCapture log;
    // Holds each byte value from 0 to 255 once, so an attachment treated as text, cut at a zero
    // byte or altered at line ends would not compare equal.
    QByteArray image;
    for (int i = 0; i < 256; ++i)
        image += static_cast<char>(i);
    const QString png = Write(files.filePath(QStringLiteral("report.png")), image);
    // A line with a lone dot ends a message in SMTP, so this content would cut the mail short if
    // it were sent raw and unescaped. The umlaut checks that a file name outside ASCII survives as
    // well.
    const QString pdf =
        Write(files.filePath(QStringLiteral("Zertifikat_Müller.pdf")), "%PDF-1.4\r\n.\r\nend");
    const int before = server->Received();
    auto sender = Sender(Account(), Context());

    sender->SendEmail(png, pdf, true);

    const std::optional<Ending> end = WaitForEnd();
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->sent) << end->message.toStdString();
    EXPECT_TRUE(end->onUiThread);
    ASSERT_TRUE(WaitForMail(before + 1));
    const QJsonObject mail = server->Mail(before + 1);
    EXPECT_TRUE(mail[QStringLiteral("tls")].toBool());
    EXPECT_EQ(mail[QStringLiteral("mailFrom")].toString(), kUser);
    const QStringList recipients{QStringLiteral("doc@clinic.test"), QStringLiteral("me@lab.test")};
    // The envelope recipients decide where the mail is delivered, while the "to" header is what
    // the reader sees; both must list the doctor before the user.
    EXPECT_EQ(Strings(mail[QStringLiteral("rcptTos")]), recipients);
    EXPECT_EQ(Strings(mail[QStringLiteral("to")]), recipients);
    EXPECT_EQ(mail[QStringLiteral("fromName")].toString(), QStringLiteral("Quenrix"));
    EXPECT_EQ(mail[QStringLiteral("fromAddress")].toString(), kUser);
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Quenrix test result"));
    EXPECT_EQ(mail[QStringLiteral("body")].toString(), kBody);
    EXPECT_FALSE(mail[QStringLiteral("date")].toString().isEmpty());
    const QJsonArray attachments = mail[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 2);
    const QJsonObject first = attachments[0].toObject();
    EXPECT_EQ(first[QStringLiteral("name")].toString(), QStringLiteral("report.png"));
    EXPECT_EQ(first[QStringLiteral("contentType")].toString(),
              QStringLiteral("application/octet-stream"));
    EXPECT_EQ(QByteArray::fromBase64(first[QStringLiteral("data")].toString().toLatin1()), image);
    EXPECT_TRUE(Strings(first[QStringLiteral("dispositionParams")])
                    .contains(QStringLiteral("modification-date")));
    const QJsonObject second = attachments[1].toObject();
    EXPECT_EQ(second[QStringLiteral("name")].toString(), QStringLiteral("Zertifikat_Müller.pdf"));
    EXPECT_EQ(QByteArray::fromBase64(second[QStringLiteral("data")].toString().toLatin1()),
              QByteArray("%PDF-1.4\r\n.\r\nend"));

    EXPECT_TRUE(log.Has(QStringLiteral("Sending mail async")));
    EXPECT_TRUE(log.Has(QStringLiteral("SendCompletedCallback!")));
    EXPECT_TRUE(log.Has(QStringLiteral("Message sent.")));
    ExpectNoSecretLogged();
    EXPECT_EQ(sender->Pending(), 0);
}

// The first row of strings is the input of a service mail; subject, fromName and body are what the
// server must have received.
struct ServiceCase {
    const char* name;
    QString word, device, timestamp, location, firmware;
    QString subject, fromName, body;
};
// gtest finds this overload through the type's namespace and prints the case by name in failure
// messages, where it would otherwise dump the object's bytes. The other case types have one for
// the same reason.
void PrintTo(const ServiceCase& c, std::ostream* out)
{
    *out << c.name;
}

class ServiceMail : public MailTest, public ::testing::WithParamInterface<ServiceCase> {};

// The service mail names the device, the report time, the location, the version, the machine
// and the firmware; an empty or missing attachment is left out and the mail still goes.
TEST_P(ServiceMail, GoesToTheResultsMailboxWithTheOtherAttachment)
{
    const ServiceCase& c = GetParam();
    const LogCapture log;
    const QString csv = Write(files.filePath(QStringLiteral("IPCResult_M1.csv")), "a;b\n1;2\n");
    const QString missing = files.filePath(QStringLiteral("gone.png"));
    const int before = server->Received();
    auto sender = Sender(Account(), Context(c.word));
    sender->SetDeviceName(c.device);
    sender->SetResultFields({c.timestamp, c.location, c.firmware});

    // Three ways for the first attachment to be unusable: no name, a file that does not exist, and
    // a path that exists but is a folder. The CSV stays valid throughout, so each mail must arrive
    // with exactly one attachment.
    sender->SendEmail(QString(), csv, false);
    sender->SendEmail(missing, csv, false);
    sender->SendEmail(files.path(), csv, false); // a folder cannot be attached

    ASSERT_TRUE(WaitForEnd(3));
    for (const Ending& end : endings)
        EXPECT_TRUE(end.sent) << end.message.toStdString();
    ASSERT_TRUE(WaitForMail(before + 3));
    EXPECT_TRUE(log.Has(QStringLiteral("zero file name")));
    EXPECT_TRUE(log.Has(missing + QStringLiteral(" File doesn't exists")));
    EXPECT_TRUE(log.Has(QStringLiteral("Filename = ") + files.path()
                        + QStringLiteral(" tried to attach but failed")));
    for (int n = before + 1; n <= before + 3; ++n) {
        const QJsonObject mail = server->Mail(n);
        // Unlike a corporate mail, this one leaves out the doctor and the user, although both have
        // addresses in the fixture.
        EXPECT_EQ(Strings(mail[QStringLiteral("rcptTos")]), QStringList{kResults});
        EXPECT_EQ(mail[QStringLiteral("subject")].toString(), c.subject);
        EXPECT_EQ(mail[QStringLiteral("fromName")].toString(), c.fromName);
        EXPECT_EQ(mail[QStringLiteral("fromAddress")].toString(), kUser);
        EXPECT_EQ(mail[QStringLiteral("body")].toString(), c.body);
        const QJsonArray attachments = mail[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(attachments.size(), 1);
        EXPECT_EQ(attachments[0].toObject()[QStringLiteral("name")].toString(),
                  QStringLiteral("IPCResult_M1.csv"));
        // Headers stay 7-bit whatever the texts: encoded words, not raw UTF-8.
        const QByteArray raw =
            QByteArray::fromBase64(mail[QStringLiteral("raw")].toString().toLatin1());
        // The headers end at the first blank line; the body after it is not held to this rule.
        const QByteArray head = raw.left(raw.indexOf("\r\n\r\n"));
        // With a signed char, a byte of 0x80 or more reads as negative: the first UTF-8 byte of
        // "ü", 0xC3, is -61.
        for (const char byte : head)
            EXPECT_GE(byte, 0) << "8-bit header byte";
    }
}

// The body is the fixed text, the location, then " V2.1 X1 " and the firmware. An empty location
// therefore leaves two spaces before "V2.1", and an empty firmware leaves one at the end. The long
// subject in NonAscii takes 73 bytes as UTF-8, more than the 45 that fit one encoded word, so it
// also covers splitting. In HeaderInjection the CR and the LF each become a space, so "M1\r\nBcc"
// turns into "M1  Bcc" with two, while "t\nX" gets one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceMail,
    ::testing::Values(
        ServiceCase{"EmptyLocation", QStringLiteral("Quenrix"), QStringLiteral("M0012345"),
                    QStringLiteral("05.03.2024 09:07:02"), QString(), QStringLiteral("351"),
                    QStringLiteral("Quenrix test result 05.03.2024 09:07:02"),
                    QStringLiteral("Quenrix M0012345"),
                    QStringLiteral("The result is in the attached files.  V2.1 X1 351")},
        ServiceCase{
            "NonAscii", QStringLiteral("Tavrel"), QStringLiteral("Gerät-Ω7"),
            QStringLiteral("05.03.2024 09:07:02 — Mittwoch, sehr früh am Morgen"),
            QStringLiteral("Zürich 47.37,8.54"), QString(),
            QStringLiteral("Tavrel test result 05.03.2024 09:07:02 — Mittwoch, sehr "
                           "früh am Morgen"),
            QStringLiteral("Tavrel Gerät-Ω7"),
            QStringLiteral("The result is in the attached files. Zürich 47.37,8.54 V2.1 X1 ")},
        // A device name cannot add a header: line breaks become spaces.
        ServiceCase{"HeaderInjection", QStringLiteral("Quenrix"),
                    QStringLiteral("M1\r\nBcc: victim@else.test"), QStringLiteral("t\nX: y"),
                    QStringLiteral("here"), QStringLiteral("5136"),
                    QStringLiteral("Quenrix test result t X: y"),
                    QStringLiteral("Quenrix M1  Bcc: victim@else.test"),
                    QStringLiteral("The result is in the attached files. here V2.1 X1 5136")}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Follows an error report through ErrorMailLogger to the mailbox. The subject and the sender's
// name carry the name that the lookup returns, M0012345, while the body keeps the raw id 1A2B3C.
TEST_F(MailTest, DeviceErrorReportIsMailedWithItsCodeInTheSubject)
{
    const LogCapture log;
    QTemporaryDir data;
    const ErrorLogger errorLog(data.path(), [] { return 1709629622.0; });
    const int before = server->Received();
    auto sender = Sender(Account(), Context());
    ErrorMailLogger reporter(*sender, errorLog,
                             {[](const QString&) { return QStringLiteral("M0012345"); },
                              [](const QString&) { return std::optional<int>(351); },
                              {},
                              QStringLiteral("2.1")});
    SDeviceStatus status;
    // The code is printed in upper-case hex without a prefix, so 0x2A must show as "2A" in the
    // subject and the body.
    status.uLastError = 0x2A;
    CompletedTests test;
    test.deviceID = QStringLiteral("1A2B3C");

    ASSERT_TRUE(reporter.SendError(status, test, QStringLiteral("1A2B3C")));

    ASSERT_TRUE(WaitForMail(before + 1));
    const QJsonObject mail = server->Mail(before + 1);
    EXPECT_EQ(Strings(mail[QStringLiteral("rcptTos")]), QStringList{kResults});
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(),
              QStringLiteral("Quenrix #M0012345 ERROR # 2A"));
    EXPECT_EQ(mail[QStringLiteral("fromName")].toString(), QStringLiteral("Quenrix# M0012345"));
    const QString body = mail[QStringLiteral("body")].toString();
    EXPECT_TRUE(body.startsWith(QStringLiteral("\n*******\nGot error!\ndevice id = 1A2B3C\n")))
        << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("\ndeviceStatus.uLastError = 2A\n")));
    EXPECT_TRUE(body.endsWith(QStringLiteral("Fimware = 351")));
    EXPECT_TRUE(mail[QStringLiteral("attachments")].toArray().isEmpty());
    // A report does not call the finished callback, so the log line is the sign that sending is
    // over. Checking the endings before that would prove nothing.
    ASSERT_TRUE(Testing::WaitOnEventLoop([&] { return log.Has(QStringLiteral("Message sent.")); },
                                         kMailLimit));
    EXPECT_TRUE(endings.empty()) << "error reports do not end result mails";
}

// One fault per case. The password must not be empty, because the test searches the log for it and
// an empty string is contained in any line.
struct FailureCase {
    const char* name;
    // Running uses the suite's server, Closed a port where nobody listens, and WithoutTls a second
    // server started with --no-tls.
    enum class Server { Running, Closed, WithoutTls } server;
    QString password;
    bool withCaFile;
};
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class MailFailure : public MailTest, public ::testing::WithParamInterface<FailureCase> {};

// Whatever goes wrong at the server, the result mail ends as not sent, on the UI thread, with
// the error logged and no secret in any line; nothing is ever sent in the clear.
TEST_P(MailFailure, EndsAsNotSentWithTheErrorLogged)
{
    const FailureCase& c = GetParam();
    const LogCapture log;
    std::unique_ptr<SmtpServer> plain;
    MailSettings account = Account();
    account.password = c.password;
    // Without a CA file only the platform's certificate store is left to judge the server.
    if (!c.withCaFile)
        account.caFile.clear();
    if (c.server == FailureCase::Server::Closed) {
        account.port = Testing::LoopbackHttpServer::ClosedPort();
    } else if (c.server == FailureCase::Server::WithoutTls) {
        plain = std::make_unique<SmtpServer>(false);
        ASSERT_NE(plain->Port(), 0);
        account.port = plain->Port();
    }
    const int before = server->Received();
    auto sender = Sender(account, Context());
    sender->SetResultFields({QStringLiteral("now"), QString(), QStringLiteral("351")});

    sender->SendEmail(QString(), QString(), false);

    const std::optional<Ending> end = WaitForEnd();
    ASSERT_TRUE(end) << "no end within the deadline";
    EXPECT_FALSE(end->sent);
    EXPECT_TRUE(end->onUiThread);
    EXPECT_FALSE(end->message.isEmpty());
    EXPECT_TRUE(log.Has(QStringLiteral("SendCompletedCallback!")));
    // The log must give the same error text as the callback, so that what the user was told can be
    // found again in the log.
    EXPECT_TRUE(log.Has(QStringLiteral("error sending mail! Message sent ") + end->message))
        << LogCapture::Lines().join('\n').toStdString();
    // The suite's server must not have gained a mail either, which covers the refused login and
    // the untrusted certificate, where it was the target.
    EXPECT_EQ(server->Received(), before);
    if (plain) {
        EXPECT_EQ(plain->Received(), 0) << "a mail went out in the clear";
    }
    // Searches for the password of this case instead of using ExpectNoSecretLogged, which looks
    // for kPassword and would miss the wrong password of RefusedLogin.
    for (const QString& line : LogCapture::Lines())
        EXPECT_FALSE(line.contains(c.password)) << line.toStdString();
    EXPECT_FALSE(end->message.contains(c.password));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MailFailure,
    ::testing::Values(FailureCase{"RefusedLogin", FailureCase::Server::Running,
                                  QStringLiteral("wrong-Pa55"), true},
                      FailureCase{"ServerDown", FailureCase::Server::Closed, kPassword, true},
                      FailureCase{"NoStartTls", FailureCase::Server::WithoutTls, kPassword, true},
                      // The test CA is not in the platform's store: the certificate is checked.
                      FailureCase{"UntrustedCertificate", FailureCase::Server::Running, kPassword,
                                  false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The corporate flag decides which address is required: the doctor's when true, the results
// mailbox when false. The reason must match the callback's message exactly.
struct ComposeCase {
    const char* name;
    bool loggedIn;
    QString doctor, email, mailbox;
    bool corporate;
    QString reason;
};
void PrintTo(const ComposeCase& c, std::ostream* out)
{
    *out << c.name;
}

class MailNotComposed : public MailTest, public ::testing::WithParamInterface<ComposeCase> {};

// A result mail that cannot be composed still ends (not sent, with the reason), on a later turn
// of the event loop, so the details screen's report flag is cleared.
TEST_P(MailNotComposed, EndsAsNotSentWithTheReason)
{
    const ComposeCase& c = GetParam();
    const LogCapture log;
    // Takes effect although the sender is created later, because the context asks the fixture for
    // its user through a callback.
    if (!c.loggedIn)
        user = nullptr;
    else {
        user->doctors_email = c.doctor;
        user->email = c.email;
    }
    MailSettings account = Account();
    account.resultsMailbox = c.mailbox;
    const int before = server->Received();
    auto sender = Sender(account, Context());

    sender->SendEmail(QString(), QString(), c.corporate);
    // If the callback ran inside SendEmail, a caller would be told of the end before its own call
    // had returned.
    EXPECT_TRUE(endings.empty()) << "the end comes on a later turn of the Scheduler";

    const std::optional<Ending> end = WaitForEnd();
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->sent);
    EXPECT_TRUE(end->onUiThread);
    EXPECT_EQ(end->message, c.reason);
    EXPECT_TRUE(log.Has(QStringLiteral("Mail not sent: ") + c.reason));
    // Shows that the mail was turned down before any sending began, not by the server.
    EXPECT_FALSE(log.Has(QStringLiteral("Sending mail async")));
    EXPECT_EQ(server->Received(), before);
    EXPECT_EQ(sender->Pending(), 0);
}

// In BadAddress the line break would start an SMTP command of its own; the address is refused, and
// the reason shows CR and LF as two spaces so that it stays on one log line. NoResultsMailbox
// leaves the user's addresses empty as well, and the reason still names the mailbox, since a
// service mail does not need them.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailNotComposed,
    ::testing::Values(
        ComposeCase{"NoDoctorsAddress", true, QString(), QStringLiteral("me@lab.test"), kResults,
                    true, QStringLiteral("the user doctor who has no doctor's e-mail address")},
        ComposeCase{"NoUser", false, QString(), QString(), kResults, true,
                    QStringLiteral("no user is logged in to send a corporate mail to")},
        ComposeCase{
            "BadAddress", true, QStringLiteral("doc@clinic.test>\r\nRCPT TO:<x@y.test"),
            QStringLiteral("me@lab.test"), kResults, true,
            QStringLiteral("not a usable e-mail address: doc@clinic.test>  RCPT TO:<x@y.test")},
        ComposeCase{"NoResultsMailbox", true, QString(), QString(), QString(), false,
                    QStringLiteral("no results mailbox is configured (mail/resultsMailbox)")}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Destroying the sender stops its worker at once, even with a mail waiting on a server that
// never answers; the mails that did not go are logged as cancelled and nobody is called back.
TEST_F(MailTest, DestructionCancelsTheMailInFlightWithoutWaiting)
{
    const LogCapture log;
    QTcpServer silent; // the kernel accepts; nobody ever greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    MailSender::Context context = Context();
    // Both limits lie far above the 5 s allowed below, so a quick end can come only from
    // cancelling and not from a timeout.
    context.connectTimeoutSeconds = 120;
    context.transferTimeoutSeconds = 600;
    auto sender = Sender(Account(silent.serverPort()), context);
    sender->SendEmail(QString(), QString(), false);
    sender->SendEmailErrorDesktop(QStringLiteral("report"), QStringLiteral("2A"));
    EXPECT_EQ(sender->Pending(), 2);
    // The first mail is in flight (connected, waiting for a greeting), the second queued.
    ASSERT_TRUE(silent.waitForNewConnection(10'000));

    QElapsedTimer clock;
    clock.start();
    sender.reset();

    EXPECT_LT(clock.elapsed(), 5'000);
    EXPECT_EQ(log.Count(QStringLiteral("Message sent Send canceled.")), 2);
    // Runs callbacks that may still be queued; without this the empty list would only show that
    // the event loop had not turned yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(endings.empty());
}

// Covers a worker with nothing to do: the destructor at the end of the inner block must wake it
// and not wait for a mail or a time limit.
TEST_F(MailTest, IdleSenderStopsAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    {
        const MailSender idle(scheduler, Account(), Context());
    }
    EXPECT_LT(clock.elapsed(), 2'000);
}

TEST(MailHeader, NonAsciiTextBecomesEncodedWordsOfAtMost75Characters)
{
    // Plain ASCII passes through unchanged, so ordinary subjects stay readable in the raw mail.
    EXPECT_EQ(MailSender::EncodeHeaderText(QStringLiteral("Quenrix test result")),
              QByteArray("Quenrix test result"));
    EXPECT_EQ(MailSender::EncodeHeaderText(QStringLiteral("a\r\nb")), QByteArray("a  b"));
    // The forty é take 80 bytes in UTF-8 and force several words. The emoji takes four bytes,
    // which must stay together in one word.
    const QString text = QStringLiteral("Ergebnis für Müller 😀 ") + QString(40, QChar(0x00E9));
    const QByteArray encoded = MailSender::EncodeHeaderText(text);
    QString decoded;
    // Spaces of the text are inside the Base64 data, so a space in the result can only separate
    // two words.
    for (const QByteArray& word : encoded.split(' ')) {
        EXPECT_LE(word.size(), 75);
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        // The prefix "=?UTF-8?B?" has 10 characters and the suffix 2, hence size minus 12. Each
        // word is decoded by itself, as a mail reader does, so a character split across two words
        // would come out damaged and the final comparison would fail.
        decoded += QString::fromUtf8(QByteArray::fromBase64(word.mid(10, word.size() - 12)));
    }
    EXPECT_EQ(decoded, text);
}

// A case expects either an account with an empty problem text, or no account and the text that
// says why.
struct SettingsCase {
    const char* name;
    const char* ini;
    const char* environmentPassword; // nullptr: unset
    std::optional<MailSettings> expected;
    QString problem;
};
void PrintTo(const SettingsCase& c, std::ostream* out)
{
    *out << c.name;
}

class MailSettingsFile : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(MailSettingsFile, ReadsTheAccountOrSaysWhatIsMissing)
{
    const SettingsCase& c = GetParam();
    QTemporaryDir folder;
    const QString path = Write(folder.filePath(QStringLiteral("site.ini")), c.ini);
    // The environment belongs to the whole process, so the variable is set or removed explicitly
    // for each case and removed again at the end of the test.
    if (c.environmentPassword)
        qputenv("QUENRIX_MAIL_PASSWORD", c.environmentPassword);
    else
        qunsetenv("QUENRIX_MAIL_PASSWORD");
    const SiteSettings settings = SiteSettings::Load(path);
    QString problem;
    const std::optional<MailSettings> mail = settings.Mail(&problem);

    // Fatal on purpose: past this line both optionals are filled or both are empty, so the block
    // below may dereference the expected one after testing only mail.
    ASSERT_EQ(mail.has_value(), c.expected.has_value()) << problem.toStdString();
    EXPECT_EQ(problem, c.problem);
    if (mail) {
        EXPECT_EQ(mail->host, c.expected->host);
        EXPECT_EQ(mail->port, c.expected->port);
        EXPECT_EQ(mail->user, c.expected->user);
        EXPECT_EQ(mail->password, c.expected->password);
        EXPECT_EQ(mail->resultsMailbox, c.expected->resultsMailbox);
        EXPECT_EQ(mail->caFile, c.expected->caFile);
    }
    // Without an account the sessions keep the stand-in, which ends result mails at once.
    QtScheduler scheduler;
    std::unique_ptr<IMailSender> sender = CreateMailSender(scheduler, settings, {});
    EXPECT_EQ(dynamic_cast<MailSender*>(sender.get()) != nullptr, mail.has_value());
    if (!mail) {
        std::optional<bool> sent;
        sender->SetFinished([&sent](bool ok, const QString&) { sent = ok; });
        sender->SendEmail(QString(), QString(), false);
        EXPECT_EQ(sent, std::optional<bool>(false));
    }
    qunsetenv("QUENRIX_MAIL_PASSWORD");
}

// A missing port becomes 587, and the environment's password wins over the one in the file. Some
// ini readers, QSettings among them, take an unquoted comma as a list separator, so "p,w" must
// come back as one password. BadPort exceeds 65535; cut to 16 bits, 70000 would quietly become
// 4464, so it has to be reported and not converted.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailSettingsFile,
    ::testing::Values(
        SettingsCase{"Full",
                     "[mail]\nhost=smtp.lab.test\nport=2525\nuser=a@lab.test\npassword=pw\n"
                     "resultsMailbox=r@lab.test\ncaFile=/etc/lab-ca.pem\n",
                     nullptr,
                     MailSettings{QStringLiteral("smtp.lab.test"), 2525,
                                  QStringLiteral("a@lab.test"), QStringLiteral("pw"),
                                  QStringLiteral("r@lab.test"), QStringLiteral("/etc/lab-ca.pem")},
                     QString()},
        SettingsCase{
            "DefaultPortAndEnvironmentPasswordWins",
            "[mail]\nhost=smtp.lab.test\nuser=a@lab.test\npassword=from-file\n", "from-env",
            MailSettings{QStringLiteral("smtp.lab.test"), 587, QStringLiteral("a@lab.test"),
                         QStringLiteral("from-env"), QString(), QString()},
            QString()},
        SettingsCase{"PasswordOnlyInTheEnvironment",
                     "[mail]\nhost=smtp.lab.test\nuser=a@lab.test\n", "env-only",
                     MailSettings{QStringLiteral("smtp.lab.test"), 587,
                                  QStringLiteral("a@lab.test"), QStringLiteral("env-only"),
                                  QString(), QString()},
                     QString()},
        SettingsCase{"PasswordWithComma",
                     "[mail]\nhost=smtp.lab.test\nuser=a@lab.test\npassword=p,w\n", nullptr,
                     MailSettings{QStringLiteral("smtp.lab.test"), 587,
                                  QStringLiteral("a@lab.test"), QStringLiteral("p,w"), QString(),
                                  QString()},
                     QString()},
        SettingsCase{"NoHost", "[mail]\nuser=a@lab.test\npassword=pw\n", nullptr, std::nullopt,
                     QStringLiteral("mail/host is not set")},
        SettingsCase{"NoUser", "[mail]\nhost=h\npassword=pw\n", nullptr, std::nullopt,
                     QStringLiteral("mail/user is not set")},
        SettingsCase{"NoPassword", "[mail]\nhost=h\nuser=a@lab.test\n", nullptr, std::nullopt,
                     QStringLiteral("neither mail/password nor QUENRIX_MAIL_PASSWORD is set")},
        SettingsCase{"BadPort", "[mail]\nhost=h\nport=70000\nuser=a@lab.test\npassword=pw\n",
                     nullptr, std::nullopt,
                     QStringLiteral("mail/port is not a port number: 70000")},
        SettingsCase{"NoFile", "", nullptr, std::nullopt, QStringLiteral("mail/host is not set")}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
} // namespace Quenrix
