/*
 * Reads whole files into memory and replaces files in one step, working on POSIX descriptors. On
 * the write side, WriteFileAtomically has WriteTemporaryBeside fill and flush a new file through
 * WriteAll, renames that file over the target, then calls SyncFolder. The order matters: the data
 * must be on the disk before the rename makes it visible, and the folder is flushed last so that
 * the rename itself lasts. The functions that take an error pointer write through it on failure,
 * so it must point to a string; WriteAll leaves its reason in errno instead.
 */
#include "records/FileBytes.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quenrix {

namespace {

QString Failure(const QString& path, const QString& reason)
{
    // The two-argument arg fills both places in one pass, so a path that itself contains "%2" is
    // left alone.
    return QStringLiteral("%1: %2").arg(path, reason);
}

// Must run before any other system call, since a later call may overwrite errno.
QString Errno()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool WriteAll(int fd, const char* data, std::int64_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
        // A signal arrived before anything was written: the same range is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // A short write is normal: if 4096 of 10000 bytes go out, the next turn starts 4096
        // further on with 5904 left.
        data += n;
        size -= n;
    }
    return true;
}

std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error, std::int64_t maxBytes)
{
    // O_NONBLOCK: opening a FIFO must not hang; regular files ignore it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *error = Failure(path, Errno());
        return std::nullopt;
    }
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read even if the path is replaced meanwhile.
    struct stat info {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) != 0) {
        *error = Failure(path, Errno());
    } else if (!S_ISREG(info.st_mode)) {
        *error = Failure(path, QStringLiteral("not a regular file"));
    } else if (info.st_size > maxBytes) {
        *error = Failure(path, QStringLiteral("%1 bytes, more than the %2 a store file can hold")
                                   .arg(info.st_size)
                                   .arg(maxBytes));
    } else {
        // The buffer may start uninitialized because it is returned only once every byte has been
        // read over. An empty file skips the loop and gives an empty array, which is distinct from
        // nullopt.
        QByteArray data(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
        std::int64_t done = 0;
        QString failure;
        while (done < info.st_size) {
            const ssize_t n =
                ::read(fd, data.data() + done, static_cast<std::size_t>(info.st_size - done));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the end came before the size fstat reported, so the file shrank
            // meanwhile. One that grew is read only up to the reported size.
            if (n <= 0) {
                failure = n < 0 ? Errno() : QStringLiteral("shorter than when it was opened");
                break;
            }
            done += n;
        }
        if (done != info.st_size)
            *error = Failure(path, failure);
        else
            bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

QString WriteTemporaryBeside(const QString& path, const QByteArray& bytes, QString* error)
{
    return WriteTemporaryBeside(
        path,
        [&bytes](const ChunkWriter& write, QString*) {
            return write(bytes.constData(), bytes.size());
        },
        error);
}

QString WriteTemporaryBeside(const QString& path,
                             const std::function<bool(const ChunkWriter&, QString*)>& fill,
                             QString* error)
{
    // mkostemp needs the six X at the very end and overwrites them in place, so afterwards `name`
    // holds the real path. Staying in the target's folder keeps the later rename within one file
    // system.
    QByteArray name = QFile::encodeName(path) + kTemporaryInfix + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = Failure(path, Errno());
        return QString();
    }
    // mkostemp makes the file private; a store file is as readable as any other the user makes.
    static const mode_t mask = [] {
        // umask can only be read by setting it, so it is set to 0 and put straight back. The
        // static runs this once per process. A mask of 022 gives the file mode 0666 & ~022 = 0644.
        const mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    ::fchmod(fd, 0666 & ~mask);
    bool diskFailed = false;
    QString fillError;
    const bool filled = fill(
        [&](const char* bytes, std::int64_t size) {
            diskFailed = !WriteAll(fd, bytes, size);
            return !diskFailed;
        },
        &fillError);
    // diskFailed counts too, in case `fill` returns true although its last write failed. fsync
    // runs only when all the content went out.
    const bool written = filled && !diskFailed && ::fsync(fd) == 0;
    // Taken before close, which may change errno.
    const QString reason = written ? QString() : Errno();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(name.constData());
        // The text from `fill` is used only when `fill` itself failed, the disk did not, and it
        // gave a reason; otherwise the system's reason is reported.
        if (filled || diskFailed || fillError.isEmpty())
            *error = Failure(path, written ? Errno() : reason);
        else
            *error = fillError;
        return QString();
    }
    return QFile::decodeName(name);
}

bool SyncFolder(const QString& folder, QString* error)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The error text is built before close, so errno still belongs to the open or fsync that
    // failed.
    if (fd < 0 || ::fsync(fd) != 0) {
        *error = Failure(folder, Errno());
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString temporary = WriteTemporaryBeside(path, bytes, error);
    if (temporary.isEmpty())
        return false;
    // rename replaces an existing target in one step: a reader sees the old file or the new one.
    // If it fails, the old file is untouched and the temporary one is removed.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData())
        != 0) {
        *error = Failure(path, Errno());
        ::unlink(QFile::encodeName(temporary).constData());
        return false;
    }
    // A false from here comes after the rename, so the new content is already in place under
    // `path`. absolutePath also gives a folder for a bare file name.
    return SyncFolder(QFileInfo(path).absolutePath(), error);
}

} // namespace Quenrix
