#pragma once

#include "Nrbf.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Builders for the .NET Framework types whose serialized layout is fixed by .NET itself
// (mscorlib 4.0.0.0): List<T>, Dictionary<string, T>, KeyValuePair, DateTimeOffset, Nullable
// and enums. The store records of qx_records use them to write streams .NET reads back and to
// recognise what .NET wrote.
namespace Quenrix::Nrbf::DotNet {

inline constexpr std::string_view Mscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The library name .NET writes for an assembly of ours: "Name, Version=..., Culture=neutral,
// PublicKeyToken=null".
std::string LibraryName(std::string_view assembly, std::string_view version = "1.0.0.0");

// "Type, Library", as generic arguments name their types.
std::string Qualified(std::string_view typeName, std::string_view libraryName);
// "System.Int32, mscorlib, ..." for a type of mscorlib.
std::string QualifiedSystem(std::string_view typeName);

// The type name of a generic instance: "Generic`N[[Arg1],[Arg2]]" from qualified arguments.
std::string Generic(std::string_view genericName, const std::vector<std::string>& qualifiedArgs);

// System.Collections.Generic.List`1[[elementQualified]].
std::string ListName(std::string_view elementQualified);
// System.Collections.Generic.Dictionary`2[[System.String, mscorlib...],[valueQualified]].
std::string StringDictionaryName(std::string_view valueQualified);
// System.Collections.Generic.KeyValuePair`2[[System.String, mscorlib...],[valueQualified]].
std::string StringKeyValuePairName(std::string_view valueQualified);
// The comparer .NET Framework's Dictionary<string, T> holds by default and writes:
// System.Collections.Generic.GenericEqualityComparer`1[[System.String, mscorlib...]].
std::string StringComparerName();

// The declared type of a member holding an object of the element type's array ("T[]"):
// StringArray, PrimitiveArray, ObjectArray or a (system) class named "T[]".
TypeInfo ArrayTypeOf(const TypeInfo& elementType);

// A List<T>: the system class with members _items (an array of `capacity` >= the values,
// padded with nulls or zeros), _size and _version. `elementQualified` names T for the type
// name, `elementType` is how a T member is declared (e.g. TypeInfo::Class("Quenrix.Point",
// lib) or TypeInfo::Of(PrimitiveType::Int32)). Returns the list object.
Ref AddList(Graph& graph, const TypeInfo& elementType, std::string_view elementQualified,
            std::vector<Value> items, std::size_t capacity = 0);

// The items of a List<T> read from a stream (_items cut to _size); nullopt if `value` is not
// a list of that layout.
std::optional<std::vector<Value>> ListItems(const Graph& graph, const Value& value);

// A Dictionary<string, T> as its ISerializable form: Version, Comparer, HashSize and, when
// not empty, KeyValuePairs (an array of inline KeyValuePair structs with members key and
// value).
Ref AddStringDictionary(Graph& graph, const TypeInfo& valueType, std::string_view valueQualified,
                        const std::vector<std::pair<std::string, Value>>& pairs);

// The pairs of a Dictionary<string, T> read from a stream; nullopt if not of that layout or a
// key is not a string.
std::optional<std::vector<std::pair<std::string, Value>>> StringDictionaryPairs(const Graph& graph,
                                                                                const Value& value);

// A DateTimeOffset: members DateTime (the UTC clock time, kind bits 0) and OffsetMinutes.
// Written inline as the struct it is.
Ref AddDateTimeOffset(Graph& graph, std::int64_t utcTicks, std::int16_t offsetMinutes);

// An enum value: an inline object of the enum's class with the single member value__ of the
// underlying type. An empty library makes it a system enum.
Ref AddEnum(Graph& graph, std::string enumName, std::string libraryName, Value underlying);
// The underlying value of an enum object, or nullptr.
const Value* EnumValue(const Graph& graph, const Value& value);

// The declared type of a Nullable<T> member: the system class System.Nullable`1[[T]]. Its
// value is written as null or as the boxed T (a primitive-typed member record).
TypeInfo NullableType(std::string_view underlyingQualified);

} // namespace Quenrix::Nrbf::DotNet
