#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Quenrix {

// A sample file's bytes, read only up to `maxBytes`: a larger file (or a device that never
// ends) is refused without reading it all. Errors read "PATH: reason".
std::optional<QByteArray> ReadSampleFile(const QString& path, qint64 maxBytes, QString* error);

} // namespace Quenrix
