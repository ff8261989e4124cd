#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whole-file reads and atomic writes for the record files: a write goes to a temporary file
// in the same folder and replaces the old file only once it is complete, so a crash or a
// full disk never leaves a half-written file. Errors read "PATH: reason".
namespace Quenrix {

std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error);
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

} // namespace Quenrix
