/*
 * Translates between plain C++ values and the object layouts that .NET serialization uses for
 * lists, string dictionaries, date offsets, enums and nullable types. The Add functions place the
 * inner objects in the graph first and then an outer object that refers to them, returning its
 * reference. The readers go the other way and report an unexpected layout through an empty result
 * instead of throwing. Type names are assembled by the string helpers, so both the builders and
 * their callers spell a generic type the same way.
 */
#include "DotNet.h"

namespace Quenrix::Nrbf::DotNet {

namespace {

// Built once on first use, since string is the key type of each dictionary, pair and comparer name
// below.
const std::string& StringQualified()
{
    static const std::string name = QualifiedSystem("System.String");
    return name;
}

// Dictionary writes the bucket count, a prime of .NET's table at least the pair count; any
// size reads back, a prime keeps the layout .NET would write.
std::int32_t HashSize(std::size_t count)
{
    // Trial division up to the square root is enough, as a larger divisor would have a smaller
    // partner. The final test rules out 0 and 1, for which the loop does not run.
    const auto isPrime = [](std::size_t n) {
        for (std::size_t d = 2; d * d <= n; ++d)
            if (n % d == 0)
                return false;
        return n >= 2;
    };
    // Starts at 3 at the least and goes up to the next prime: 1 pair gives 3, and 8 pairs give 11
    // because 8, 9 and 10 are composite.
    std::size_t size = count < 3 ? 3 : count;
    while (!isPrime(size))
        ++size;
    return static_cast<std::int32_t>(size);
}

// The filler for unused array slots. It must hold the exact variant type of the element, because a
// primitive array stores bare values of one type; an int32 zero in a byte array would not match.
// Types that are not primitive get null.
Value ZeroOf(const TypeInfo& type)
{
    if (type.binaryType != BinaryType::Primitive)
        return {};
    switch (type.primitive) {
    case PrimitiveType::Boolean:
        return false;
    case PrimitiveType::Byte:
        return std::uint8_t{0};
    case PrimitiveType::Char:
        return Char{};
    case PrimitiveType::Decimal:
        return Decimal{"0"};
    case PrimitiveType::Double:
        return Double{};
    case PrimitiveType::Int16:
        return std::int16_t{0};
    case PrimitiveType::Int32:
        return std::int32_t{0};
    case PrimitiveType::Int64:
        return std::int64_t{0};
    case PrimitiveType::SByte:
        return std::int8_t{0};
    case PrimitiveType::Single:
        return Single{};
    case PrimitiveType::TimeSpan:
        return TimeSpan{};
    case PrimitiveType::DateTime:
        return DateTimeRaw{};
    case PrimitiveType::UInt16:
        return std::uint16_t{0};
    case PrimitiveType::UInt32:
        return std::uint32_t{0};
    case PrimitiveType::UInt64:
        return std::uint64_t{0};
    default:
        return {};
    }
}

// Gives nullptr both for a missing member and for one of another type, so a reader needs a single
// check.
const std::int32_t* AsInt(const Value* value)
{
    return value ? std::get_if<std::int32_t>(value) : nullptr;
}

} // namespace

std::string LibraryName(std::string_view assembly, std::string_view version)
{
    return std::string(assembly) + ", Version=" + std::string(version)
           + ", Culture=neutral, PublicKeyToken=null";
}

std::string Qualified(std::string_view typeName, std::string_view libraryName)
{
    return std::string(typeName) + ", " + std::string(libraryName);
}

std::string QualifiedSystem(std::string_view typeName)
{
    return Qualified(typeName, Mscorlib);
}

// Each argument has its own brackets because a qualified name contains commas itself; they keep
// those apart from the commas between arguments. Two arguments "A, L" and "B, M" give "Name[[A,
// L],[B, M]]".
std::string Generic(std::string_view genericName, const std::vector<std::string>& qualifiedArgs)
{
    std::string name(genericName);
    name += '[';
    for (std::size_t i = 0; i < qualifiedArgs.size(); ++i) {
        if (i > 0)
            name += ',';
        name += '[' + qualifiedArgs[i] + ']';
    }
    name += ']';
    return name;
}

// The number after the backtick is the count of generic arguments and must agree with the list
// passed: one here, two for the dictionary and the pair.
std::string ListName(std::string_view elementQualified)
{
    return Generic("System.Collections.Generic.List`1", {std::string(elementQualified)});
}

std::string StringDictionaryName(std::string_view valueQualified)
{
    return Generic("System.Collections.Generic.Dictionary`2",
                   {StringQualified(), std::string(valueQualified)});
}

std::string StringKeyValuePairName(std::string_view valueQualified)
{
    return Generic("System.Collections.Generic.KeyValuePair`2",
                   {StringQualified(), std::string(valueQualified)});
}

std::string StringComparerName()
{
    return Generic("System.Collections.Generic.GenericEqualityComparer`1", {StringQualified()});
}

// Translates how one element is declared into how a member holding an array of them is declared.
// Class names get "[]" appended, and a class outside the system library keeps its library name,
// which .NET needs to find the type.
TypeInfo ArrayTypeOf(const TypeInfo& elementType)
{
    switch (elementType.binaryType) {
    case BinaryType::Primitive:
        return TypeInfo::ArrayOf(elementType.primitive);
    case BinaryType::String:
        return TypeInfo::StringArray();
    case BinaryType::Object:
        return TypeInfo::ObjectArray();
    case BinaryType::SystemClass:
        return TypeInfo::SystemClass(elementType.className + "[]");
    case BinaryType::Class:
        return TypeInfo::Class(elementType.className + "[]", elementType.libraryName);
    default:
        // Arrays of arrays: .NET declares them as objects.
        return TypeInfo::Object();
    }
}

// Takes the items by value, so the caller's list is not changed by the padding.
Ref AddList(Graph& graph, const TypeInfo& elementType, std::string_view elementQualified,
            std::vector<Value> items, std::size_t capacity)
{
    // Taken before the padding below, which changes the length; this is the number of real items.
    const auto size = static_cast<std::int32_t>(items.size());
    // .NET's growth from an empty list: 4, then doubling.
    if (capacity < items.size()) {
        // Five items without a requested capacity go from 4 to 8, so three slots are padding. An
        // empty list gets an array of length 0. A requested capacity that is large enough is kept
        // as it is.
        capacity = items.empty() ? 0 : 4;
        while (capacity < items.size())
            capacity *= 2;
    }
    items.resize(capacity, ZeroOf(elementType));
    const Ref array = graph.Add(ArrayObject::Single(elementType, std::move(items)));

    auto info = std::make_shared<ClassInfo>();
    info->name = ListName(elementQualified);
    info->memberNames = {"_items", "_size", "_version"};
    info->memberTypes = {ArrayTypeOf(elementType), TypeInfo::Of(PrimitiveType::Int32),
                         TypeInfo::Of(PrimitiveType::Int32)};
    // The values follow the order of memberNames: _items, _size, _version. The item count also
    // serves as the version, as if each item had been added once to a new list.
    return graph.Add(ClassObject{std::move(info), {array, size, size}, false});
}

// Recognises a list by its members, not by its type name, so the element type is left for the
// caller to check. _version is not looked at.
std::optional<std::vector<Value>> ListItems(const Graph& graph, const Value& value)
{
    const ClassObject* list = graph.Class(value);
    if (!list)
        return std::nullopt;
    const Value* items = list->Member("_items");
    const std::int32_t* size = AsInt(list->Member("_size"));
    if (!items || !size || *size < 0)
        return std::nullopt;
    // A null array is accepted only together with size 0.
    if (IsNull(*items) && *size == 0)
        return std::vector<Value>{};
    const ArrayObject* array = graph.Array(*items);
    // The array must have one dimension and at least _size elements; otherwise the cut below would
    // read past its end.
    if (!array || array->lengths.size() != 1
        || static_cast<std::size_t>(*size) > array->elements.size())
        return std::nullopt;
    // Drops the padding: with _size 5 and 8 slots, the first 5 are returned.
    return std::vector<Value>(array->elements.begin(), array->elements.begin() + *size);
}

// Pairs are written in the given order with no check for repeats, so the caller must pass distinct
// keys; .NET refuses a repeated key when it rebuilds the dictionary.
Ref AddStringDictionary(Graph& graph, const TypeInfo& valueType, std::string_view valueQualified,
                        const std::vector<std::pair<std::string, Value>>& pairs)
{
    auto comparerInfo = std::make_shared<ClassInfo>();
    comparerInfo->name = StringComparerName();
    // The comparer has no members, but the dictionary refers to it, so it is an object in its own
    // right.
    const Ref comparer = graph.Add(ClassObject{std::move(comparerInfo), {}, false});

    auto info = std::make_shared<ClassInfo>();
    info->name = StringDictionaryName(valueQualified);
    // Member names, member types and values are parallel lists: an addition to one needs the
    // matching addition to the others at the same place.
    info->memberNames = {"Version", "Comparer", "HashSize"};
    info->memberTypes = {TypeInfo::Of(PrimitiveType::Int32),
                         TypeInfo::SystemClass(StringComparerName()),
                         TypeInfo::Of(PrimitiveType::Int32)};
    const auto version = static_cast<std::int32_t>(pairs.size());
    std::vector<Value> values = {version, comparer, pairs.empty() ? 0 : HashSize(pairs.size())};
    // An empty dictionary has HashSize 0 and no KeyValuePairs member at all, so its class
    // description is shorter than that of a filled one.
    if (!pairs.empty()) {
        auto pairInfo = std::make_shared<ClassInfo>();
        pairInfo->name = StringKeyValuePairName(valueQualified);
        pairInfo->memberNames = {"key", "value"};
        pairInfo->memberTypes = {TypeInfo::String(), valueType};
        std::vector<Value> elements;
        // The pairs share one class description. The last argument marks each as an inline struct,
        // while the comparer and the dictionary are ordinary objects.
        for (const auto& [key, value] : pairs)
            elements.push_back(graph.Add(ClassObject{pairInfo, {key, value}, true}));
        const TypeInfo pairType = TypeInfo::SystemClass(pairInfo->name);
        const Ref array = graph.Add(ArrayObject::Single(pairType, std::move(elements)));
        info->memberNames.push_back("KeyValuePairs");
        info->memberTypes.push_back(ArrayTypeOf(pairType));
        values.push_back(array);
    }
    return graph.Add(ClassObject{std::move(info), std::move(values), false});
}

std::optional<std::vector<std::pair<std::string, Value>>> StringDictionaryPairs(const Graph& graph,
                                                                                const Value& value)
{
    const ClassObject* dictionary = graph.Class(value);
    // HashSize is written for empty dictionaries too, so its absence means that this is some other
    // class.
    if (!dictionary || !dictionary->Member("HashSize"))
        return std::nullopt;
    std::vector<std::pair<std::string, Value>> pairs;
    const Value* array = dictionary->Member("KeyValuePairs");
    // A missing or null array means an empty dictionary, which differs from the nullopt given for
    // a wrong layout.
    if (!array || IsNull(*array))
        return pairs;
    const ArrayObject* elements = graph.Array(*array);
    if (!elements)
        return std::nullopt;
    for (const Value& element : elements->elements) {
        const ClassObject* pair = graph.Class(element);
        const Value* key = pair ? pair->Member("key") : nullptr;
        const Value* item = pair ? pair->Member("value") : nullptr;
        // One bad pair rejects the whole dictionary, so a caller never gets an incomplete set. A
        // null value member is still a pair; only the key must be a string.
        if (!key || !item || !std::holds_alternative<std::string>(*key))
            return std::nullopt;
        pairs.emplace_back(std::get<std::string>(*key), *item);
    }
    return pairs;
}

Ref AddDateTimeOffset(Graph& graph, std::int64_t utcTicks, std::int16_t offsetMinutes)
{
    // The layout is the same for each date, so one constant description is built on first use and
    // shared by the objects of all graphs.
    static const auto info = [] {
        auto made = std::make_shared<ClassInfo>();
        made->name = "System.DateTimeOffset";
        made->memberNames = {"DateTime", "OffsetMinutes"};
        made->memberTypes = {TypeInfo::Of(PrimitiveType::DateTime),
                             TypeInfo::Of(PrimitiveType::Int16)};
        return std::shared_ptr<const ClassInfo>(std::move(made));
    }();
    // The ticks are the UTC time and are not shifted by the offset: with an offset of 60, local
    // time is one hour later. They must lie within .NET's date range, which leaves the top two
    // bits, where the kind is stored, at zero.
    return graph.Add(ClassObject{
        info, {DateTimeRaw{static_cast<std::uint64_t>(utcTicks)}, offsetMinutes}, true});
}

Ref AddEnum(Graph& graph, std::string enumName, std::string libraryName, Value underlying)
{
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(enumName);
    info->libraryName = std::move(libraryName);
    info->memberNames = {"value__"};
    // The variant type of the value decides the declared type, so the caller must pass the enum's
    // real underlying type, such as std::int32_t for an ordinary enum. It is read here before the
    // value is moved away below.
    info->memberTypes = {TypeInfo::Of(PrimitiveTypeOf(underlying))};
    return graph.Add(ClassObject{std::move(info), {std::move(underlying)}, true});
}

// Does not compare the enum's name, so an object of another class with a value__ member is
// accepted as well.
const Value* EnumValue(const Graph& graph, const Value& value)
{
    const ClassObject* object = graph.Class(value);
    return object ? object->Member("value__") : nullptr;
}

// Describes the declaration alone and adds nothing to a graph; the member's value is supplied
// separately.
TypeInfo NullableType(std::string_view underlyingQualified)
{
    return TypeInfo::SystemClass(Generic("System.Nullable`1", {std::string(underlyingQualified)}));
}

} // namespace Quenrix::Nrbf::DotNet
