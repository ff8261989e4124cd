#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Whole-file reads and atomic writes for the record files. A read is bounded: only a regular
// file no larger than the limit is read, and its size is checked before anything is allocated,
// so a device node, a link to /dev/zero or an absurdly large file is refused instead of
// exhausting memory. A write goes to a temporary file in the same folder, is flushed to the
// disk and replaces the old file only once it is complete, so a crash or a full disk never
// leaves a half-written file. Errors read "PATH: reason".
namespace Quenrix {

// Far above any store this application could build (10,000 archived tests take ~130 MB).
inline constexpr std::int64_t kMaxRecordFileBytes = std::int64_t{1536} * 1024 * 1024;

std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error,
                                        std::int64_t maxBytes = kMaxRecordFileBytes);
// Writes every byte to the open descriptor, through short writes and interruptions; false
// (errno set) when the disk refused. Nothing is flushed.
bool WriteAll(int fd, const char* data, std::int64_t size);
inline bool WriteAll(int fd, const QByteArray& bytes)
{
    return WriteAll(fd, bytes.constData(), bytes.size());
}
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

// Writes the bytes to a new temporary file beside `path` ("PATH.new-XXXXXX"), flushed to the
// disk; its path, or empty with the error.
QString WriteTemporaryBeside(const QString& path, const QByteArray& bytes, QString* error);
// As above, with the content that `fill` hands to the writer it is given, piece by piece, so
// that a big file need not be whole in memory. `fill` returns false with the error when it
// fails or when the writer did (the writer's own false means the disk refused).
using ChunkWriter = std::function<bool(const char* bytes, std::int64_t size)>;
QString WriteTemporaryBeside(const QString& path,
                             const std::function<bool(const ChunkWriter&, QString*)>& fill,
                             QString* error);
// Flushes a folder's entries (renames, creations, removals) to the disk.
bool SyncFolder(const QString& folder, QString* error);

// The infix of WriteTemporaryBeside's files: what a crash can leave behind.
inline constexpr const char* kTemporaryInfix = ".new-";

} // namespace Quenrix
