/*
 * Loads a whole file into memory, or replaces one through QSaveFile. On failure both functions
 * write to `error` without testing it, so it must not be null.
 */
#include "records/FileBytes.h"

#include <QFile>
#include <QSaveFile>

namespace Quenrix {

std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // After a short write commit() is skipped, and the destructor discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace Quenrix
