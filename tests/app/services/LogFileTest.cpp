// The running log file: one line a message with its time, level and category; rotation by
// size; the console-only fallback; and whole lines when several threads log at once.
#include "app/services/LogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

// One category lies under "quenrix." and the other does not, because the log file treats the
// application's own categories differently from those of libraries.
Q_LOGGING_CATEGORY(lcLogFileTest, "quenrix.test")
Q_LOGGING_CATEGORY(lcOtherLibrary, "other.library")

namespace Quenrix {
namespace {

// The handler before the log file's, standing for the console: keeps "category level text"
// of every message it gets, from any thread.
class Console {
public:
    // Must run before LogFile::Install(), so that the log file finds this handler as the previous
    // one and passes messages on to it.
    Console() { previous = qInstallMessageHandler(&Handle); }
    ~Console() { qInstallMessageHandler(previous); }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Qt takes a plain function pointer as handler, so this is static and its state lives in
    // function-local statics, not in the object.
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Indexed by the numeric value of QtMsgType, where info was added last: debug is 0,
        // warning 1, critical 2, fatal 3 and info 4. Sorting the words by severity would mislabel
        // messages.
        static const char* const words[] = {"debug", "warning", "critical", "fatal", "info"};
        const std::lock_guard lock(Mutex());
        // Passing the three values in one arg() call keeps a "%1" inside the message text from
        // being replaced.
        Lines() << QStringLiteral("%1 %2 %3")
                       .arg(QLatin1String(context.category), QLatin1String(words[type]), text);
    }
    // Hands over the lines and empties the store under one lock, so each call returns what arrived
    // since the last one.
    static QStringList Taken()
    {
        const std::lock_guard lock(Mutex());
        return std::exchange(Lines(), {});
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    // Whatever handler was installed before, put back by the destructor.
    QtMessageHandler previous = nullptr;
};

// Gives an empty list for a file that cannot be opened, so a missing file and an empty one look
// the same to the caller.
QStringList LinesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The file is opened without text conversion and split at "\n" alone, so a stray "\r" would
    // stay in the line and fail the comparison.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // A closing line end yields one empty piece: "a\nb\n" splits into "a", "b" and "". Just that
    // last piece is dropped, so blank lines elsewhere still show up.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The time stamp every file line starts with.
const QString kStamp = QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");

QStringList WithoutStamps(const QStringList& lines)
{
    // Anchored at the start, so text that looks like a stamp later in the line is neither accepted
    // nor removed.
    const QRegularExpression stamp(QLatin1Char('^') + kStamp);
    QStringList bare;
    for (const QString& line : lines) {
        // A line without a stamp fails the test here but is still returned, so the caller's
        // comparison shows it as well.
        EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
        bare << QString(line).remove(stamp);
    }
    return bare;
}

class LogFileTest : public ::testing::Test {
protected:
    // The store is static and outlives each test, so lines left by an earlier one are thrown away.
    // The console member is already installed by now.
    void SetUp() override { Console::Taken(); }
    // Filter rules apply to the whole process and would otherwise leak into the next test.
    void TearDown() override { QLoggingCategory::setFilterRules(QString()); }

    // Declared before the console and therefore removed after it. A LogFile local to a test body
    // is gone before either.
    QTemporaryDir folder;
    Console console;
};

TEST_F(LogFileTest, EachMessageIsOneLineWithItsTimeLevelAndCategory)
{
    struct Case {
        QtMsgType type;
        QString text;
        QString line;    // in the file, after the time stamp; empty: not written
        QString console; // what the console got
    };
    // Line breaks are written as a visible \n, with "\r\n" counting as one, and other control
    // characters as \x and two digits, while a tab stays. The console gets the raw text. The
    // lengths 12 and 30 are given because the text contains a zero character that would end it
    // early: the prefix "quenrix.test info " has 18 characters, plus 12.
    const std::vector<Case> cases = {
        {QtInfoMsg, QStringLiteral("started"), QStringLiteral("info quenrix.test: started"),
         QStringLiteral("quenrix.test info started")},
        {QtWarningMsg, QStringLiteral("two\nlines\r\nthree"),
         QStringLiteral("warning quenrix.test: two\\nlines\\nthree"),
         QStringLiteral("quenrix.test warning two\nlines\r\nthree")},
        {QtCriticalMsg, QStringLiteral("lost"), QStringLiteral("critical quenrix.test: lost"),
         QStringLiteral("quenrix.test critical lost")},
        {QtInfoMsg, QString::fromUtf8("QXM0002\0\x1b\tok", 12),
         QStringLiteral("info quenrix.test: QXM0002\\x00\\x1b\tok"),
         QString::fromUtf8("quenrix.test info QXM0002\0\x1b\tok", 30)},
        {QtDebugMsg, QStringLiteral("details"), QString(),
         QStringLiteral("quenrix.test debug details")},
    };
    LogFile log(folder.path());
    log.Install();
    QStringList lines, shown;
    for (const Case& c : cases) {
        QMessageLogger logger;
        // QMessageLogger has a separate function for each level. Without noquote() the stream
        // would put quotes round the text and escape it by itself, hiding what the log file does.
        switch (c.type) {
        case QtInfoMsg:
            logger.info(lcLogFileTest()).noquote() << c.text;
            break;
        case QtWarningMsg:
            logger.warning(lcLogFileTest()).noquote() << c.text;
            break;
        case QtCriticalMsg:
            logger.critical(lcLogFileTest()).noquote() << c.text;
            break;
        default:
            logger.debug(lcLogFileTest()).noquote() << c.text;
            break;
        }
        // The debug case adds nothing to the expected file lines but still adds its console line,
        // so the two lists differ in length.
        if (!c.line.isEmpty())
            lines << c.line;
        shown << c.console;
    }
    log.Uninstall();
    EXPECT_EQ(log.FilePath(), folder.path() + QStringLiteral("/logs/quenrix.log"));
    EXPECT_EQ(WithoutStamps(LinesOf(log.FilePath())), lines);
    EXPECT_EQ(Console::Taken(), shown); // the console as before, debug included
    EXPECT_TRUE(log.Problem().isEmpty());
}

TEST_F(LogFileTest, TheApplicationsCategoriesReachTheFileWhatTheConsoleRulesHide)
{
    // The first rule silences every level of the application's category, the second just the info
    // level of the other one. The file must ignore the first and respect the second.
    QLoggingCategory::setFilterRules(
        QStringLiteral("quenrix.test=false\nother.library.info=false"));
    LogFile log(folder.path());
    log.Install();
    qCInfo(lcLogFileTest) << "hidden";
    qCWarning(lcLogFileTest) << "also hidden";
    qCInfo(lcOtherLibrary) << "not the application's";
    qCWarning(lcOtherLibrary) << "shown";
    // Rules set while installed count for the console too.
    QLoggingCategory::setFilterRules(QStringLiteral("other.library=false"));
    // The new rules replace the earlier ones entirely, so quenrix.test is back to its default and
    // reaches both outputs. The warning after it is now blocked from both.
    qCInfo(lcLogFileTest) << "shown now";
    qCWarning(lcOtherLibrary) << "hidden now";
    log.Uninstall();

    // Of the six messages four reach the file: both hidden ones, because their category is the
    // application's, and the two that the rules let through.
    EXPECT_EQ(WithoutStamps(LinesOf(log.FilePath())),
              QStringList({QStringLiteral("info quenrix.test: hidden"),
                           QStringLiteral("warning quenrix.test: also hidden"),
                           QStringLiteral("warning other.library: shown"),
                           QStringLiteral("info quenrix.test: shown now")}));
    EXPECT_EQ(Console::Taken(), QStringList({QStringLiteral("other.library warning shown"),
                                             QStringLiteral("quenrix.test info shown now")}));
    // Uninstalled, the rules alone decide again.
    EXPECT_FALSE(lcOtherLibrary().isWarningEnabled());
    EXPECT_TRUE(lcLogFileTest().isInfoEnabled());
}

TEST_F(LogFileTest, UninstallPutsThePreviousHandlerBackAndTheFileTakesNoMore)
{
    LogFile log(folder.path());
    log.Install();
    qCInfo(lcLogFileTest) << "in";
    log.Uninstall();
    qCInfo(lcLogFileTest) << "out";
    // Qt offers no way to ask for the current handler, but installing one returns the one it
    // replaces. The null pointer selects Qt's default for a moment, and the next line undoes that.
    const QtMessageHandler current = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(current);
    EXPECT_EQ(current, &Console::Handle);
    EXPECT_EQ(WithoutStamps(LinesOf(log.FilePath())),
              QStringList(QStringLiteral("info quenrix.test: in")));
    // The console has both messages, once each: the first passed on by the log file, the second
    // received directly.
    EXPECT_EQ(Console::Taken(), QStringList({QStringLiteral("quenrix.test info in"),
                                             QStringLiteral("quenrix.test info out")}));
}

TEST_F(LogFileTest, RotationKeepsTheNewestFilesAndDropsTheOldest)
{
    // "info quenrix.test: message 00" after a 24-character stamp: 54 bytes with the line end,
    // so three lines fill a file of at most 180 bytes.
    constexpr int kMessages = 20;
    constexpr int kPerFile = 3;
    // With 0 no rotated file is kept, so the loop over them is skipped and the current file holds
    // all that remains.
    for (const int kept : {0, 1, 3}) {
        SCOPED_TRACE(kept);
        // A folder for each setting keeps the files of one round from being counted in the next.
        const QString data = folder.path() + QStringLiteral("/kept%1").arg(kept);
        LogFile log(data, {180, kept});
        // The number is padded to two digits so that all lines have the same length and the count
        // per file stays exact.
        for (int i = 0; i < kMessages; ++i)
            ASSERT_TRUE(log.Write(QtInfoMsg, "quenrix.test",
                                  QStringLiteral("message %1").arg(i, 2, 10, QLatin1Char('0'))));
        QStringList all;
        // A higher index means an older file, so counting down and ending with the current file
        // gives the lines in the order they were written.
        for (int index = kept; index >= 1; --index) {
            const QStringList lines = WithoutStamps(LinesOf(log.RotatedPath(index)));
            EXPECT_EQ(lines.size(), kPerFile) << index;
            EXPECT_LE(QFileInfo(log.RotatedPath(index)).size(), 180) << index;
            all << lines;
        }
        all << WithoutStamps(LinesOf(log.FilePath()));
        EXPECT_FALSE(QFileInfo::exists(log.RotatedPath(kept + 1)));
        // The newest lines, in order, nothing in between lost; the older ones are gone.
        const int current = (kMessages - 1) % kPerFile + 1;
        // A file is rotated when the next line no longer fits, so a full last file counts as 3
        // lines, not 0; hence the -1 and +1 above. With 20 messages the current file has 19 % 3 +
        // 1 = 2 lines, and the first surviving message is 18, 15 or 9 for 0, 1 or 3 kept files.
        const int first = kMessages - current - kept * kPerFile;
        QStringList expected;
        for (int i = first; i < kMessages; ++i)
            expected
                << QStringLiteral("info quenrix.test: message %1").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(all, expected);
    }
}

TEST_F(LogFileTest, AMessageLongerThanAFileStillGetsOneWhole)
{
    // The short lines take 49 bytes and the long one 244, well over the limit of 100. The long
    // line pushes "short" out of the current file, and "after" then pushes the long one out, so
    // each ends up in a file of its own. Keeping 2 rotated files is just enough to see all three.
    LogFile log(folder.path(), {100, 2});
    ASSERT_TRUE(log.Write(QtInfoMsg, "quenrix.test", QStringLiteral("short")));
    ASSERT_TRUE(log.Write(QtInfoMsg, "quenrix.test", QString(200, u'x')));
    ASSERT_TRUE(log.Write(QtInfoMsg, "quenrix.test", QStringLiteral("after")));
    EXPECT_EQ(WithoutStamps(LinesOf(log.RotatedPath(2))),
              QStringList(QStringLiteral("info quenrix.test: short")));
    EXPECT_EQ(WithoutStamps(LinesOf(log.RotatedPath(1))),
              QStringList(QStringLiteral("info quenrix.test: ") + QString(200, u'x')));
    EXPECT_EQ(WithoutStamps(LinesOf(log.FilePath())),
              QStringList(QStringLiteral("info quenrix.test: after")));
}

TEST_F(LogFileTest, AnOverlongMessageIsCut)
{
    LogFile log(folder.path());
    const qsizetype extra = 10;
    // A null category is written as "default". The text is 10 characters over the limit, and the
    // line must end with the number of characters cut off.
    ASSERT_TRUE(log.Write(QtWarningMsg, nullptr,
                          QString(LogFile::kMaxMessageChars + extra, QLatin1Char('y'))));
    EXPECT_EQ(WithoutStamps(LinesOf(log.FilePath())),
              QStringList(QStringLiteral("warning default: ")
                          + QString(LogFile::kMaxMessageChars, QLatin1Char('y'))
                          + QStringLiteral(" [10 more characters]")));
}

TEST_F(LogFileTest, AFileThatCannotBeWrittenLeavesTheConsoleOnlySayingWhyOnce)
{
    struct Case {
        const char* name;
        // Makes the obstacle and gives the data folder.
        std::function<QString(const QString& base)> prepare;
        // Empty where the log file never opens; one line where it fails at the first rotation.
        QStringList written; // what the file got before it stopped, without the stamps
        QString why;         // the end of the console line that says why
    };
    // The lambdas below capture this by reference, so it has to outlive the cases.
    const QString data = QStringLiteral("/data");
    const std::vector<Case> cases = {
        {"a file where the data folder would be",
         [](const QString& base) {
             // A path that leads through a regular file cannot be created as a folder, whatever
             // the user's permissions are.
             QFile blocker(base + QStringLiteral("/blocker"));
             EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
             return blocker.fileName() + QStringLiteral("/data");
         },
         {},
         QStringLiteral("/data/logs: cannot create the folder: the log goes to the console only")},
        {"a folder where the log file would be",
         [&data](const QString& base) {
             // The folder carries the log file's own name, so creating "logs" succeeds and the
             // failure comes at the file itself.
             EXPECT_TRUE(QDir().mkpath(base + data + QStringLiteral("/logs/quenrix.log")));
             return base + data;
         },
         {},
         QStringLiteral("/quenrix.log: not a regular file: the log goes to the console only")},
        {"a folder where the rotated file would go",
         [&data](const QString& base) {
             // The subfolder x keeps the obstacle from being empty, so removing an empty folder
             // would not clear the way for the rename.
             EXPECT_TRUE(QDir().mkpath(base + data + QStringLiteral("/logs/quenrix.log.1/x")));
             return base + data;
         },
         {QStringLiteral("warning quenrix.test: message 0")},
         QStringLiteral("/quenrix.log: cannot be rotated: the log goes to the console only")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the log file, so the folder is deleted after the LogFile object is gone.
        QTemporaryDir base;
        // One line fits; the second needs a rotation.
        LogFile log(c.prepare(base.path()), {60, 1});
        log.Install();
        // Each line takes 56 bytes of the 60 allowed: 24 for the stamp, 31 for the text and one
        // for the line end. The second would make 112, so the third case fails there. The
        // remaining messages check that the reason is not repeated.
        for (int i = 0; i < 3; ++i)
            qCWarning(lcLogFileTest).noquote() << QStringLiteral("message %1").arg(i);
        log.Uninstall();

        // The beginning is a temporary path that changes with each run, so just the end is
        // compared.
        EXPECT_TRUE(log.Problem().endsWith(c.why)) << log.Problem().toStdString();
        // After a failure the log file stays off: a later Write returns false and, by the count
        // below, adds no further explanation.
        EXPECT_FALSE(log.Write(QtInfoMsg, "quenrix.test", QStringLiteral("later")));
        EXPECT_EQ(WithoutStamps(LinesOf(log.FilePath())), c.written);
        const QStringList shown = Console::Taken();
        EXPECT_EQ(shown.filter(QStringLiteral("quenrix.test warning message ")).size(), 3);
        const QStringList why = shown.filter(QStringLiteral("quenrix.services.logfile warning "));
        // Stops before front() would be called on an empty list.
        ASSERT_EQ(why.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(why.front().endsWith(c.why)) << why.front().toStdString();
        // Three messages and one explanation, and nothing else.
        EXPECT_EQ(shown.size(), 4);
    }
}

TEST_F(LogFileTest, SeveralThreadsLoggingAtOnceWriteWholeLines)
{
    constexpr int kThreads = 8;
    constexpr int kMessages = 250;
    // Small files, so that rotations happen while the threads write, and enough of them that
    // nothing is dropped.
    LogFile log(folder.path(), {16 * 1024, 20});
    log.Install();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // The thread number is captured by value, because the loop variable changes while the
            // threads run.
            for (int i = 0; i < kMessages; ++i)
                qCInfo(lcLogFileTest).noquote() << QStringLiteral("thread %1 message %2 %3")
                                                       .arg(t)
                                                       .arg(i)
                                                       .arg(QString(20, u'.'));
        });
    // All threads must have finished before Uninstall(), or their last messages would bypass the
    // file.
    for (std::thread& thread : threads)
        thread.join();
    log.Uninstall();

    QStringList lines;
    // Rotated files that were never created contribute no lines.
    for (int index = 20; index >= 1; --index)
        lines << LinesOf(log.RotatedPath(index));
    lines << LinesOf(log.FilePath());
    // Proves that at least one rotation took place; without it the test would say nothing about
    // rotating under load.
    EXPECT_TRUE(QFileInfo::exists(log.RotatedPath(1)));
    // Anchored at both ends, so a line that is cut short or mixed with another does not match. One
    // digit is enough for the thread, as the numbers run from 0 to 7.
    const QRegularExpression whole(QLatin1Char('^') + kStamp
                                   + QStringLiteral(R"(info quenrix\.test: thread (\d) message )"
                                                    R"((\d+) \.{20}$)"));
    // Pairs of thread and message number. A line written twice adds no new pair, so 2000 lines
    // with 2000 different pairs mean that each message arrived exactly once.
    std::set<std::pair<int, int>> seen;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = whole.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        seen.emplace(match.captured(1).toInt(), match.captured(2).toInt());
    }
    EXPECT_EQ(lines.size(), kThreads * kMessages);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kMessages));
    // The console behind the log file must get each message once too, even while the file is being
    // rotated.
    EXPECT_EQ(Console::Taken().size(), kThreads * kMessages);
}

} // namespace
} // namespace Quenrix
