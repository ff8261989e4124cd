// quenrix-cli outbox against an HTTPS FHIR endpoint on loopback: list, send and retry as the
// command line promises them, and a delivering process killed with SIGKILL again and again
// (at the moment the receiver has a request) and started anew: every archived test arrives,
// none is lost, and a repeat only ever carries the same test's id.
#include "app/delivery/Outbox.h"
#include "app/delivery/OutboxFixture.h"
#include "records/exports/FhirWriter.h"
#include "records/store/MainDataStorage.h"
#include "support/ScriptPeer.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace Quenrix {
namespace {

using namespace std::chrono_literals;
using Testing::OutboxTest;
using Testing::ScriptPeer;

const QString kDigest = QStringLiteral("bb97206a1db77492e401186c3153502f");

// The exit code stays -1 unless the child ended by exiting, so a run killed by a signal cannot
// pass for exit code 0, 1 or 2.
struct Ran {
    int exit = -1;
    QList<QByteArray> lines;
};

// Starts the command line with its output on a pipe (the pid and the pipe's reading end), or
// with `quiet` into /dev/null (the pid and -1).
std::pair<pid_t, int> Spawn(const std::vector<std::string>& arguments, bool quiet = false)
{
    int out[2];
    // Close-on-exec keeps both ends out of every other child. The duplicate made on descriptor 1
    // below does not carry the flag, so the command line still has its output.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {-1, -1};
    std::vector<std::string> words{QX_CLI, "outbox"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `words`, so `words` must neither grow nor go away
    // before the spawn. posix_spawn wants writable char pointers, hence data() on non-const
    // strings.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // Error output is dropped in both modes, so messages printed there never turn up among the
    // lines that RunCli returns.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno, and leaves the pid
    // unspecified on failure, so it is put back to -1.
    if (posix_spawn(&pid, QX_CLI, &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    // The parent must also give up its writing end. While that stays open, the read loop in RunCli
    // would never reach end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (quiet)
        ::close(out[0]);
    // The caller owns what it gets: it has to close the descriptor and reap the pid with waitpid.
    return {pid, quiet ? -1 : out[0]};
}

Ran RunCli(const std::vector<std::string>& arguments)
{
    // The output is read to its end before waitpid. The other way round, a child with more output
    // than the pipe holds would block in write while the parent waits for its exit.
    const auto [pid, fd] = Spawn(arguments);
    Ran ran;
    QByteArray all;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
        all.append(chunk, got);
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ran.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Output that ends in a newline splits into one empty piece too many; leaving empty pieces out
    // makes the size of `lines` the number of lines printed.
    for (const QByteArray& line : all.split('\n'))
        if (!line.isEmpty())
            ran.lines << line;
    return ran;
}

// Each test gets its own data folder, receiver and settings. SetUp runs one send while nothing is
// archived yet, then the test calls Archive, runs commands through Cli and looks at the outcome
// through Listed.
class OutboxCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        peer = std::make_unique<ScriptPeer>(
            QX_PYTHON,
            std::vector<std::string>{QX_FHIR_SERVER_SCRIPT, peerFolder.path().toStdString(),
                                     "--requests", "0", "--mode", modes});
        // The port becomes part of baseUrl, so the peer has to be running before the settings can
        // be written.
        ASSERT_NE(peer->Port(), 0);
        QFile config(Config());
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("[fhir]\nbaseUrl=https://127.0.0.1:%1/r4\ncaFile=%2/cert.pem\n"
                                    "token=t0ken-kept-secret\n")
                         .arg(peer->Port())
                         .arg(peerFolder.path())
                         .toUtf8());
        // QFile buffers its writes; closing puts the text on disk before the first command reads
        // it.
        config.close();
        // The destination is configured before the tests are archived.
        ASSERT_EQ(Cli({"send"}).exit, 0);
    }
    QString Config() const { return data.path() + QStringLiteral("/site.ini"); }
    Ran Cli(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.end(), {"--data-dir", data.path().toStdString(), "--config",
                                           Config().toStdString()});
        return RunCli(arguments);
    }
    // Archives `count` tests that started after the destination was configured.
    void Archive(int count)
    {
        // The store lives only as long as this call, so it is gone before a command opens the same
        // folder.
        MainDataStorage store({data.path(), kDigest, false, {}});
        ASSERT_TRUE(store.Init());
        // Start times lie ten seconds ahead and one second apart, so each is distinct and later
        // than the send in SetUp, even if that ran within the same second.
        const int start = static_cast<int>(QDateTime::currentSecsSinceEpoch()) + 10;
        for (int n = 1; n <= count; ++n) {
            const TestPtr test = OutboxTest(n, start + n);
            // The key takes the form in which the receiver reports a request: the system and the
            // test's key joined by a bar and percent-encoded, with colon, bar and slash left as
            // they are. `take` compares these strings exactly.
            keys.insert(
                QStringLiteral("identifier=")
                + QString::fromLatin1(QUrl::toPercentEncoding(
                    QLatin1String(FhirWriter::kTestSystem) + u'|' + TestKey(*test), ":|/")));
            store.progress.completedTests.push_back(test);
        }
        ASSERT_TRUE(store.SaveGameProgress());
        store.WaitForCheckpoint();
    }
    // The map is sorted by the test's name, which lets the tests pick the first and last entry.
    // Two lines for the same test would collapse into one, so a size check also shows duplicates.
    std::map<QString, QJsonObject> Listed() const
    {
        std::map<QString, QJsonObject> listed;
        for (const QByteArray& line : Cli({"list"}).lines) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            listed[o[QStringLiteral("test")].toString()] = o;
        }
        return listed;
    }
    // Read once, when SetUp starts the peer; a derived fixture has to change it before that.
    std::string modes = "accept";
    QTemporaryDir data;
    QTemporaryDir peerFolder;
    // Declared after the folders and so destroyed before them: the peer is gone by the time its
    // folder is removed.
    std::unique_ptr<ScriptPeer> peer;
    std::set<QString> keys; // the DiagnosticReports' identifiers the receiver should see
};

// The answers are used up in order, one per request: the first test is accepted, the second gets
// 409, and its retry is accepted. The send in SetUp has nothing to deliver and uses none.
class OutboxCliRefusing : public OutboxCli {
protected:
    void SetUp() override
    {
        modes = "accept,409,accept";
        OutboxCli::SetUp();
    }
};

TEST_F(OutboxCliRefusing, ListSendRetry)
{
    Archive(2);
    std::map<QString, QJsonObject> listed = Listed();
    // Fatal on purpose, since begin() and the last element are dereferenced further down.
    ASSERT_EQ(listed.size(), 2u);
    for (const auto& [test, o] : listed) {
        EXPECT_EQ(o[QStringLiteral("destination")].toString(), QStringLiteral("fhir"));
        EXPECT_EQ(o[QStringLiteral("state")].toString(), QStringLiteral("pending"));
        EXPECT_EQ(o[QStringLiteral("attempts")].toInt(), 0);
        EXPECT_TRUE(o[QStringLiteral("id")].toString().startsWith(QStringLiteral("fhir-")));
    }
    // The second is refused (409): held, and the command is done all the same.
    const Ran sent = Cli({"send", "--until-empty", "--timeout", "60"});
    EXPECT_EQ(sent.exit, 0);
    EXPECT_EQ(sent.lines.size(), 2);
    listed = Listed();
    const QJsonObject second = std::prev(listed.end())->second;
    EXPECT_EQ(listed.begin()->second[QStringLiteral("state")].toString(),
              QStringLiteral("delivered"));
    EXPECT_EQ(second[QStringLiteral("state")].toString(), QStringLiteral("refused"));
    EXPECT_TRUE(second[QStringLiteral("lastError")].toString().contains(QStringLiteral("409")));
    // The error text is shown to users, so it may name the HTTP status but must not repeat the
    // token from the settings.
    EXPECT_FALSE(second[QStringLiteral("lastError")].toString().contains(QStringLiteral("t0ken")));

    const std::string id = second[QStringLiteral("id")].toString().toStdString();
    EXPECT_EQ(
        Cli({"retry", listed.begin()->second[QStringLiteral("id")].toString().toStdString()}).exit,
        1)
        << "a delivered entry is not sent again";
    // Exit code 1 means the command was understood but the entry cannot be retried; 2 means wrong
    // usage, here a missing id and an option that list does not take.
    EXPECT_EQ(Cli({"retry", "fhir-nosuchentry"}).exit, 1);
    EXPECT_EQ(Cli({"retry"}).exit, 2);
    EXPECT_EQ(Cli({"list", "--timeout", "3"}).exit, 2);
    ASSERT_EQ(Cli({"retry", id}).exit, 0);
    // Retry sends nothing itself. It puts the entry back to pending, and the next send delivers
    // it.
    EXPECT_EQ(Listed().rbegin()->second[QStringLiteral("state")].toString(),
              QStringLiteral("pending"));
    EXPECT_EQ(Cli({"send"}).exit, 0);
    const QJsonObject again = Listed().rbegin()->second;
    EXPECT_EQ(again[QStringLiteral("state")].toString(), QStringLiteral("delivered"));
    // The refused attempt still counts after the retry: one refusal and one delivery make 2.
    EXPECT_EQ(again[QStringLiteral("attempts")].toInt(), 2);
}

TEST_F(OutboxCli, KilledWhileDeliveringLosesNothing)
{
    constexpr int kTests = 100;
    Archive(kTests);
    // A fixed seed gives the same draws in each run; the timing of the processes still varies.
    std::mt19937 random(23);
    std::map<QString, int> received;
    int kills = 0, exits = 0, unknown = 0, afterRecord = 0;
    const QString journal = data.path() + Outbox::kJournalFile;
    // Tells whether the line reported a request, so that the caller can count requests down by the
    // result; other output of the receiver counts as nothing.
    const auto take = [&](const QByteArray& line) {
        if (!line.startsWith("KEY "))
            return false;
        const QString key = QString::fromUtf8(line.mid(4));
        ++received[key];
        unknown += !keys.count(key);
        return true;
    };
    // The bound of 200 rounds ends the loop when runs keep finishing before they can be killed;
    // the check for 50 kills then fails instead of the test hanging.
    for (int round = 0; round < 200 && kills < 50; ++round) {
        const pid_t pid = Spawn({"send", "--until-empty", "--timeout", "60", "--data-dir",
                                 data.path().toStdString(), "--config", Config().toStdString()},
                                true)
                              .first;
        // Killed as a request arrives (its answer in flight or not yet recorded), or after a
        // few more.
        int requests = std::uniform_int_distribution(1, 3)(random);
        int status = 0;
        bool ended = false;
        while (requests > 0) {
            // The process is only looked at when no line came for 500 ms. That waitpid also reaps
            // it, so the pid must not be signalled afterwards: it may already belong to another
            // process.
            const std::optional<QByteArray> line = peer->NextLine(500ms);
            if (line) {
                requests -= take(*line);
            } else if (::waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
        }
        if (!ended) {
            // Half the time once the answer is recorded, the other half before.
            if (std::uniform_int_distribution(0, 1)(random)) {
                // Growth of the journal is the sign that an answer was recorded. The size is taken
                // before polling, and the 10 s limit keeps a journal that stays the same from
                // blocking the round.
                const qint64 size = QFile(journal).size();
                ++afterRecord;
                Testing::PollUntil([&] { return QFile(journal).size() > size; }, 1ms, 10s);
            }
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // A process that managed to exit before the signal reached it does not count as a
            // kill.
            kills += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        } else {
            ++exits;
        }
    }
    // The last run to the end, reading the receiver meanwhile (a full pipe would stall it).
    const pid_t pid = Spawn({"send", "--until-empty", "--timeout", "60", "--data-dir",
                             data.path().toStdString(), "--config", Config().toStdString()},
                            true)
                          .first;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) != pid)
        if (const std::optional<QByteArray> line = peer->NextLine(100ms))
            take(*line);
    // Lines may still be in the pipe after the process has ended, so reading goes on until 200 ms
    // pass without one.
    while (const std::optional<QByteArray> line = peer->NextLine(200ms))
        take(*line);
    const std::map<QString, QJsonObject> listed = Listed();
    int delivered = 0, repeats = 0;
    for (const auto& [test, o] : listed)
        delivered += o[QStringLiteral("state")].toString() == QStringLiteral("delivered");
    // A key received three times adds 2, one received once adds 0.
    for (const auto& [key, count] : received)
        repeats += count - 1;
    std::printf("outbox kills %d (%d once the answer was recorded), runs that ended by "
                "themselves %d, tests %d, delivered %d, received %zu distinct, repeats %d, "
                "unknown ids %d\n",
                kills, afterRecord, exits, kTests, delivered, received.size(), repeats, unknown);
    EXPECT_GE(kills, 50);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(delivered, kTests);
    EXPECT_EQ(static_cast<int>(listed.size()), kTests);
    // Equal sizes together with no unknown ids mean that the received set is exactly the archived
    // one.
    EXPECT_EQ(received.size(), keys.size());
    EXPECT_EQ(unknown, 0);
    // A kill can cut off one message between its arrival and its record, and that one is sent
    // again. So 50 kills allow up to 50 repeats.
    EXPECT_LE(repeats, kills) << "at most the message in flight goes again";
}

} // namespace
} // namespace Quenrix
