/*
 * Tries a non-blocking flock on the lock file and returns an object owning the descriptor, writing
 * the process id only once the lock is won, so that a refused taker can read the holder's id.
 */
#include "records/store/StoreLock.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Quenrix {

std::unique_ptr<StoreLock> StoreLock::Take(const QString& folder, QString* error)
{
    const QString path = folder + kFile;
    // No O_TRUNC, which would wipe the holder's id before the lock is decided; O_CLOEXEC keeps an
    // exec'd child from holding the lock.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = QStringLiteral("%1: cannot be opened: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because pread and close may overwrite errno.
        const int why = errno;
        char holder[32] = {};
        const ssize_t got = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        if (why != EWOULDBLOCK) {
            *error = QStringLiteral("%1: cannot be locked: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(why)));
            return nullptr;
        }
        // A file holding "4242" and a newline gives " (process 4242)"; an empty or unreadable one
        // adds nothing.
        const QByteArray pid = QByteArray(holder, got > 0 ? static_cast<int>(got) : 0).trimmed();
        *error =
            QStringLiteral("%1: the data store is in use by another program%2; close it "
                           "first")
                .arg(path, pid.isEmpty()
                               ? QString()
                               : QStringLiteral(" (process %1)").arg(QString::fromLatin1(pid)));
        return nullptr;
    }
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    // Without the truncation, 77 written over 4242 would leave a stray 2 on a second line.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), pid.size(), 0) != pid.size()) {
        // The lock holds without the note; only the message of a refused writer is poorer.
    }
    return std::unique_ptr<StoreLock>(new StoreLock(fd));
}

StoreLock::~StoreLock()
{
    // Closing releases the lock; the file stays, as removing it would race a new taker.
    ::close(fd);
}

} // namespace Quenrix
