#pragma once

#include "records/nrbf/Nrbf.h"
#include "records/store/StoreRecords.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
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

// As above, from a graph already read or built: the mapping alone, without the stream (the
// records' fuzz target feeds it graphs directly).
std::optional<BasicParamsData> ReadBasicParams(const Nrbf::Graph& graph, QString* error);
std::optional<GameProgressData> ReadGameProgress(const Nrbf::Graph& graph, QString* error);
std::optional<JsonWizardCoder> ReadCodes(const Nrbf::Graph& graph, QString* error);

// How many values (members and array elements, a null run counting each null) a stream of
// `bytes` may hold. Null runs are the one way a few bytes make many values; every value
// written alone takes at least a byte (a null grid cell is one, as BinaryFormatter writes
// them), so a stream is allowed one value per byte and a margin for the runs of its lists.
inline std::size_t ValueBudget(std::size_t bytes)
{
    return (std::size_t{1} << 20) + bytes;
}

// Nullopt when memory runs out, a value cannot be written, or the stream would hold more
// values than ValueBudget allows its reader (error says which): never a stream that the
// reader refuses.
std::optional<QByteArray> Write(const BasicParamsData& data, QString* error);
std::optional<QByteArray> Write(const GameProgressData& data, QString* error);
std::optional<QByteArray> Write(const JsonWizardCoder& data, QString* error);
// As Write, the stream handed to `put` a piece (of at most a megabyte) at a time instead of
// kept whole, so a big archive is written without a copy of its file in memory. False when
// `put` returned false or the stream could not be written (error says which); what `put` got
// is then to be thrown away.
bool Write(const GameProgressData& data, const std::function<bool(const char*, std::size_t)>& put,
           QString* error);

} // namespace Quenrix::StoreCodec
