#include "records/samples/SampleFileBytes.h"

#include <QFile>

namespace Quenrix {

std::optional<QByteArray> ReadSampleFile(const QString& path, qint64 maxBytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        *error = QStringLiteral("%1: larger than %2 bytes, more than a sample file holds")
                     .arg(path)
                     .arg(maxBytes);
        return std::nullopt;
    };
    // A regular file says its size up front; anything else is read to one byte past the limit.
    if (!file.isSequential() && file.size() > maxBytes)
        return tooLarge();
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return tooLarge();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

} // namespace Quenrix
