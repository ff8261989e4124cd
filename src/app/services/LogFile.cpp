#include "app/services/LogFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcLogFile, "quenrix.services.logfile")

// What a category's rules let through to the console (Qt's own filter decides it; the log
// file's filter then opens the application's categories for the file).
struct ConsoleLevels {
    bool info = true;
    bool warning = true;
    bool critical = true;
};

// The installed LogFile and what it replaced. It is never destroyed: another thread may still
// be inside the handler while the UI thread uninstalls.
struct Hook {
    // Guards `file`: a message is written whole before Uninstall can take the file away.
    std::mutex fileMutex;
    LogFile* file = nullptr;
    std::atomic<QtMessageHandler> previousHandler{nullptr};
    std::atomic<QLoggingCategory::CategoryFilter> previousFilter{nullptr};
    // Guards `console`: written by the filter (under Qt's registry lock), read by the handler.
    std::mutex consoleMutex;
    std::map<std::string, ConsoleLevels, std::less<>> console;
};

Hook& TheHook()
{
    static Hook* const hook = new Hook;
    return *hook;
}

bool IsApplicationCategory(const char* name)
{
    return std::strncmp(name, "quenrix.", 8) == 0 || std::strcmp(name, "default") == 0;
}

bool ShownOnConsole(Hook& hook, QtMsgType type, const char* category)
{
    if (type == QtDebugMsg || type == QtFatalMsg || category == nullptr)
        return true; // the filter never opens debug; fatal always goes out
    const std::lock_guard lock(hook.consoleMutex);
    const auto it = hook.console.find(std::string_view(category));
    if (it == hook.console.end())
        return true;
    switch (type) {
    case QtInfoMsg:
        return it->second.info;
    case QtWarningMsg:
        return it->second.warning;
    default:
        return it->second.critical;
    }
}

void Filter(QLoggingCategory* category)
{
    Hook& hook = TheHook();
    if (const QLoggingCategory::CategoryFilter previous = hook.previousFilter.load())
        previous(category);
    const char* name = category->categoryName();
    {
        const std::lock_guard lock(hook.consoleMutex);
        hook.console[name] = {category->isInfoEnabled(), category->isWarningEnabled(),
                              category->isCriticalEnabled()};
    }
    if (IsApplicationCategory(name)) {
        category->setEnabled(QtInfoMsg, true);
        category->setEnabled(QtWarningMsg, true);
        category->setEnabled(QtCriticalMsg, true);
    }
}

// Qt sends what is logged inside a handler (a warning of the file itself) straight to stderr,
// so nothing here can come back in.
void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    Hook& hook = TheHook();
    const QtMessageHandler previous = hook.previousHandler.load();
    QString stopped;
    if (type != QtDebugMsg) {
        const std::lock_guard lock(hook.fileMutex);
        if (hook.file)
            hook.file->Write(type, context.category, text, &stopped);
    }
    if (!previous)
        return;
    if (ShownOnConsole(hook, type, context.category))
        previous(type, context, text);
    // Said once, on the console: from now on the file takes nothing.
    const char* category = lcLogFile().categoryName();
    if (!stopped.isEmpty() && ShownOnConsole(hook, QtWarningMsg, category))
        previous(QtWarningMsg, QMessageLogContext(__FILE__, __LINE__, Q_FUNC_INFO, category),
                 stopped);
}

const char* LevelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

// Local time with milliseconds. localtime_r rather than Qt's time-zone cache: any thread logs.
QByteArray Stamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()
        % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return QByteArray(text, static_cast<qsizetype>(n)) + '.'
           + QByteArray::number(static_cast<int>(millis)).rightJustified(3, '0');
}

QByteArray Line(QtMsgType type, const char* category, const QString& text)
{
    QString message = text;
    if (message.size() > LogFile::kMaxMessageChars) {
        qsizetype cut = LogFile::kMaxMessageChars;
        if (message.at(cut).isLowSurrogate())
            --cut;
        const qsizetype rest = message.size() - cut;
        message.truncate(cut);
        message += QStringLiteral(" [%1 more characters]").arg(rest);
    }
    // One line a message: line breaks are written as \n.
    message.replace(QLatin1String("\r\n"), QLatin1String("\\n"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\n"));
    // Other control characters (a serial's trailing NUL, say) as \xNN, so the file stays text
    // that line tools read.
    const auto control = [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); };
    if (std::any_of(message.cbegin(), message.cend(), control)) {
        QString printable;
        printable.reserve(message.size() + 8);
        for (const QChar c : message) {
            if (control(c))
                printable += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                printable += c;
        }
        message = std::move(printable);
    }
    return Stamp() + ' ' + LevelWord(type) + ' ' + (category ? category : "default") + ": "
           + message.toUtf8() + '\n';
}

} // namespace

LogFile::LogFile(const QString& dataFolder, Limits limits_)
    : folder(dataFolder + QStringLiteral("/logs")), limits(limits_)
{
}

LogFile::~LogFile()
{
    Uninstall();
}

QString LogFile::FilePath() const
{
    return folder + QStringLiteral("/quenrix.log");
}

QString LogFile::RotatedPath(int index) const
{
    return FilePath() + QLatin1Char('.') + QString::number(index);
}

QString LogFile::Problem() const
{
    const std::lock_guard lock(mutex);
    return problem;
}

void LogFile::Install()
{
    if (installed)
        return;
    Hook& hook = TheHook();
    QString why;
    {
        const std::lock_guard lock(mutex);
        if (!file.isOpen() && problem.isEmpty() && !Open(QIODevice::Append))
            why = problem;
    }
    {
        const std::lock_guard lock(hook.fileMutex);
        Q_ASSERT(hook.file == nullptr);
        hook.file = this;
    }
    {
        const std::lock_guard lock(hook.consoleMutex);
        hook.console.clear();
    }
    // The default filter stands in while the previous one is learnt, so that the log file's
    // filter never meets a category without it.
    hook.previousFilter.store(QLoggingCategory::installFilter(nullptr));
    QLoggingCategory::installFilter(&Filter);
    hook.previousHandler.store(qInstallMessageHandler(&Handler));
    installed = true;
    if (!why.isEmpty())
        qCWarning(lcLogFile).noquote() << why;
}

void LogFile::Uninstall()
{
    if (!installed)
        return;
    installed = false;
    Hook& hook = TheHook();
    QLoggingCategory::installFilter(hook.previousFilter.load());
    qInstallMessageHandler(hook.previousHandler.load());
    {
        const std::lock_guard lock(hook.fileMutex);
        hook.file = nullptr;
    }
    const std::lock_guard lock(mutex);
    file.close();
}

bool LogFile::Write(QtMsgType type, const char* category, const QString& text,
                    QString* stoppedBecause)
{
    const QByteArray line = Line(type, category, text);
    const std::lock_guard lock(mutex);
    if (!problem.isEmpty())
        return false;
    const bool written = (file.isOpen() || Open(QIODevice::Append))
                         && (size == 0 || size + line.size() <= limits.maxFileBytes || Rotate())
                         && (file.write(line) == line.size()
                             || Stop(FilePath() + QStringLiteral(": ") + file.errorString()));
    if (!written) {
        if (stoppedBecause)
            *stoppedBecause = problem;
        return false;
    }
    size += line.size();
    return true;
}

bool LogFile::Open(QIODevice::OpenMode extra)
{
    if (!QDir().mkpath(folder))
        return Stop(folder + QStringLiteral(": cannot create the folder"));
    // Neither a folder nor a device or a pipe, which could block.
    if (const QFileInfo info(FilePath()); info.exists() && !info.isFile())
        return Stop(FilePath() + QStringLiteral(": not a regular file"));
    file.setFileName(FilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | extra))
        return Stop(FilePath() + QStringLiteral(": ") + file.errorString());
    size = file.size();
    return true;
}

bool LogFile::Rotate()
{
    file.close();
    if (limits.keptFiles <= 0)
        return Open(QIODevice::Truncate);
    QFile::remove(RotatedPath(limits.keptFiles));
    for (int index = limits.keptFiles - 1; index >= 1; --index)
        if (QFileInfo::exists(RotatedPath(index)))
            QFile::rename(RotatedPath(index), RotatedPath(index + 1));
    if (!QFile::rename(FilePath(), RotatedPath(1)))
        return Stop(FilePath() + QStringLiteral(": cannot be rotated"));
    return Open(QIODevice::Truncate);
}

bool LogFile::Stop(const QString& reason)
{
    problem = reason + QStringLiteral(": the log goes to the console only");
    file.close();
    size = 0;
    return false;
}

} // namespace Quenrix
