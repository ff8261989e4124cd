#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <mutex>

// The running log: logs/quenrix.log in the data folder, beside the daily error logs, one line
// a message ("2024-05-01 12:34:56.789 warning quenrix.core: text"), rotated by size into
// quenrix.log.1 (the newest) ... quenrix.log.N. Installed, it takes every message of the
// application's categories at info level and above, even those their rules hide from the
// console, and what Qt's own categories show there; the console gets exactly what it got
// before. When the file cannot be written, messages reach the console only, once saying why.
namespace Quenrix {

class LogFile {
public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    static constexpr int kKeptFiles = 4;
    // A longer message is cut (the code table's download logs whole bodies).
    static constexpr qsizetype kMaxMessageChars = 16 * 1024;

    struct Limits {
        qint64 maxFileBytes = kMaxFileBytes; // a file is rotated before it would grow past this
        int keptFiles = kKeptFiles;          // rotated files kept beside the current one
    };

    explicit LogFile(const QString& dataFolder) : LogFile(dataFolder, Limits{}) {}
    LogFile(const QString& dataFolder, Limits limits);
    ~LogFile(); // uninstalls
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Becomes Qt's message handler and category filter, passing every message on to the
    // handler before it. One LogFile at a time; UI thread, like Uninstall.
    void Install();
    // Puts the previous handler and filter back and closes the file.
    void Uninstall();

    // Appends the message's line, rotating first when the file would grow past the limit.
    // False when nothing was written: the file cannot be written, and stays closed from then
    // on; `stoppedBecause` gets the reason from the write that found it out. Any thread.
    bool Write(QtMsgType type, const char* category, const QString& text,
               QString* stoppedBecause = nullptr);

    QString FilePath() const;
    // The rotated file `index` (1 is the newest).
    QString RotatedPath(int index) const;
    // Why the file is not written to; empty while it is.
    QString Problem() const;

private:
    bool Open(QIODevice::OpenMode extra); // mutex held
    bool Rotate();                        // mutex held
    bool Stop(const QString& reason);     // mutex held; always false

    const QString folder;
    const Limits limits;
    bool installed = false; // UI thread only

    // Guards the file, its size and the problem: each line is written and each rotation
    // done whole under it, whichever thread logs.
    mutable std::mutex mutex;
    QFile file;
    qint64 size = 0;
    QString problem;
};

} // namespace Quenrix
