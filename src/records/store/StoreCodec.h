#pragma once

#include "records/store/StoreRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The store records to and from MS-NRBF streams as .NET's BinaryFormatter reads and writes
// them. Reading accepts any library name, member names in both the field and the
// auto-property form ("<User>k__BackingField"), ignores unknown members and gives missing
// ones their defaults; a member of the wrong type or a damaged stream is an error naming
// the byte offset or the member. Writing uses the library name below and plain member names.
namespace Quenrix::StoreCodec {

// The assembly our types are written under.
inline constexpr const char* kLibrary =
    "Quenrix, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::optional<BasicParamsData> ReadBasicParams(const QByteArray& bytes, QString* error);
std::optional<GameProgressData> ReadGameProgress(const QByteArray& bytes, QString* error);
std::optional<JsonWizardCoder> ReadCodes(const QByteArray& bytes, QString* error);

// Nullopt only when memory runs out or a value cannot be written (error says which).
std::optional<QByteArray> Write(const BasicParamsData& data, QString* error);
std::optional<QByteArray> Write(const GameProgressData& data, QString* error);
std::optional<QByteArray> Write(const JsonWizardCoder& data, QString* error);

} // namespace Quenrix::StoreCodec
