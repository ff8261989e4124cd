#pragma once

#include <QString>

#include <memory>

// The one writer of a data folder: an exclusive lock on "/store.lock", held while a writable
// store is open or the files are replaced. Two writers would lose saves (one's checkpoint cuts
// back the journal the other appends to). The lock is the kernel's (flock), so it goes with
// the process that held it, however it ended: a lock file left by a dead process is simply
// taken. The file keeps the holder's process id for the message of a refused writer.
namespace Quenrix {

class StoreLock {
public:
    // The folder's lock, or nullptr with the error ("FOLDER/store.lock: ...") when another
    // store, in this process or another, holds it.
    static std::unique_ptr<StoreLock> Take(const QString& folder, QString* error);

    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    static inline const QString kFile = QStringLiteral("/store.lock");

private:
    explicit StoreLock(int descriptor) : fd(descriptor) {}
    int fd = -1;
};

} // namespace Quenrix
