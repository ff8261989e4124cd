/*
 * Holds a .NET binary serialization graph in memory: values, class objects and arrays that refer
 * to each other by object id. Graph hands out the ids and resolves references. Full objects live
 * in ObjectTable, while objects whose members are all fixed-size primitives can live in
 * PackedObjects as one 64-bit word per member. Both keep their entries in insertion order beside
 * an index from id to position plus one. An id has to be unused in both stores before Graph gives
 * it out.
 */
#include "Nrbf.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace Quenrix::Nrbf {

// The variant's index selects the type, so the table must follow the order of the alternatives in
// Value; index 7, for example, gives Int32. The static_assert catches a changed count but not a
// changed order. The first and the last alternative both give Null.
PrimitiveType PrimitiveTypeOf(const Value& value)
{
    static constexpr PrimitiveType types[] = {
        PrimitiveType::Null,     PrimitiveType::Boolean, PrimitiveType::Byte,
        PrimitiveType::Char,     PrimitiveType::Decimal, PrimitiveType::Double,
        PrimitiveType::Int16,    PrimitiveType::Int32,   PrimitiveType::Int64,
        PrimitiveType::SByte,    PrimitiveType::Single,  PrimitiveType::TimeSpan,
        PrimitiveType::DateTime, PrimitiveType::UInt16,  PrimitiveType::UInt32,
        PrimitiveType::UInt64,   PrimitiveType::String,  PrimitiveType::Null,
    };
    static_assert(std::size(types) == std::variant_size_v<Value>);
    return types[value.index()];
}

// Linear search; with duplicate names the first one wins.
std::optional<std::size_t> ClassInfo::IndexOf(std::string_view memberName) const
{
    for (std::size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == memberName)
            return i;
    return std::nullopt;
}

// Gives nullptr for an object without class info, an unknown name, or a value list shorter than
// the name list. The pointer goes into values and is invalid once that vector reallocates.
const Value* ClassObject::Member(std::string_view memberName) const
{
    if (!info)
        return nullptr;
    const auto index = info->IndexOf(memberName);
    if (!index || *index >= values.size())
        return nullptr;
    return &values[*index];
}

// The element type picks the record form: primitives, objects and strings have compact forms of
// their own, and other element types use the general binary form.
ArrayObject ArrayObject::Single(TypeInfo elementType, std::vector<Value> elements)
{
    ArrayObject array;
    switch (elementType.binaryType) {
    case BinaryType::Primitive:
        array.form = ArrayForm::SinglePrimitive;
        break;
    case BinaryType::Object:
        array.form = ArrayForm::SingleObject;
        break;
    case BinaryType::String:
        array.form = ArrayForm::SingleString;
        break;
    default:
        array.form = ArrayForm::Binary;
        break;
    }
    array.arrayType = BinaryArrayType::Single;
    array.elementType = std::move(elementType);
    // The length must be taken before elements is moved from below.
    array.lengths = {static_cast<std::int32_t>(elements.size())};
    array.lowerBounds = {0};
    array.elements = std::move(elements);
    return array;
}

// The elements form one flat list, so the caller passes as many as the product of the lengths:
// lengths {2, 3} go with six elements and get lower bounds {0, 0}.
ArrayObject ArrayObject::Rectangular(TypeInfo elementType, std::vector<std::int32_t> lengths,
                                     std::vector<Value> elements)
{
    ArrayObject array;
    array.form = ArrayForm::Binary;
    array.arrayType = BinaryArrayType::Rectangular;
    array.elementType = std::move(elementType);
    // Uses the size of lengths, so it has to precede the move.
    array.lowerBounds.assign(lengths.size(), 0);
    array.lengths = std::move(lengths);
    array.elements = std::move(elements);
    return array;
}

Object& ObjectTable::at(ObjectId id)
{
    // Casting const away is allowed because this object itself is not const here.
    return const_cast<Object&>(std::as_const(*this).at(id));
}

const Object& ObjectTable::at(ObjectId id) const
{
    const auto it = find(id);
    if (it == end())
        throw std::out_of_range("no object " + std::to_string(id));
    return it->second;
}

// An id already present keeps its object; the new one is dropped and the result is false.
std::pair<ObjectTable::iterator, bool> ObjectTable::emplace(ObjectId id, Object object)
{
    if (const auto it = find(id); it != end())
        return {it, false};
    // Positions are stored plus one in 32 bits, so one more entry than this would wrap to 0.
    if (entries.size() >= UINT32_MAX)
        throw std::length_error("too many objects");
    entries.emplace_back(id, std::move(object));
    try {
        // The size after the append is the position plus one: the first object is stored as 1.
        index.Insert(id, static_cast<std::uint32_t>(entries.size()));
    } catch (...) {
        // Takes the entry back out so that the entries and the index still agree when the insert
        // throws.
        entries.pop_back();
        throw;
    }
    maxId = std::max(maxId, id);
    return {std::prev(entries.end()), true};
}

// Insertion order does not matter. Ids are unique within a table, so with equal sizes checking one
// direction is enough.
bool operator==(const ObjectTable& a, const ObjectTable& b)
{
    if (a.size() != b.size())
        return false;
    for (const auto& [id, object] : a) {
        const auto it = b.find(id);
        if (it == b.end() || !(it->second == object))
            return false;
    }
    return true;
}

// Decimal, Null and String are refused because View::At cannot rebuild them from a 64-bit word. A
// class with type information and no members passes.
bool PackedObjects::Packable(const ClassInfo& info)
{
    return info.withTypes && info.memberTypes.size() == info.memberNames.size()
           && std::all_of(info.memberTypes.begin(), info.memberTypes.end(),
                          [](const TypeInfo& type) {
                              return type.binaryType == BinaryType::Primitive
                                     && type.primitive != PrimitiveType::Decimal
                                     && type.primitive != PrimitiveType::Null
                                     && type.primitive != PrimitiveType::String;
                          });
}

// The inverse of View::At. Signed integers are sign-extended: an Int16 of -1 becomes 64 set bits,
// and the cast in At gives -1 again. Floating-point values travel as bit patterns, so -0.0 keeps
// its sign; a Single fills the low 32 bits.
std::uint64_t PackedObjects::Bits(const Value& value)
{
    return std::visit(
        [](const auto& v) -> std::uint64_t {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>)
                return v ? 1 : 0;
            else if constexpr (std::is_same_v<V, Char>)
                return v.value;
            else if constexpr (std::is_same_v<V, Double>)
                return std::bit_cast<std::uint64_t>(v.value);
            else if constexpr (std::is_same_v<V, Single>)
                return std::bit_cast<std::uint32_t>(v.value);
            else if constexpr (std::is_same_v<V, TimeSpan>)
                return static_cast<std::uint64_t>(v.ticks);
            else if constexpr (std::is_same_v<V, DateTimeRaw>)
                return v.raw;
            else if constexpr (std::is_integral_v<V>)
                return static_cast<std::uint64_t>(v);
            else
                throw std::invalid_argument("not a packable value");
        },
        value);
}

// The word carries no type, so the class's member type decides how it is read. The caller keeps
// member below the view's size.
Value PackedObjects::View::At(std::size_t member) const
{
    const std::uint64_t b = bits[member];
    switch (info->memberTypes[member].primitive) {
    case PrimitiveType::Boolean:
        return b != 0;
    case PrimitiveType::Byte:
        return static_cast<std::uint8_t>(b);
    case PrimitiveType::Char:
        return Char{static_cast<char16_t>(b)};
    case PrimitiveType::Double:
        return Double{std::bit_cast<double>(b)};
    case PrimitiveType::Int16:
        return static_cast<std::int16_t>(b);
    case PrimitiveType::Int32:
        return static_cast<std::int32_t>(b);
    case PrimitiveType::Int64:
        return static_cast<std::int64_t>(b);
    case PrimitiveType::SByte:
        return static_cast<std::int8_t>(b);
    case PrimitiveType::Single:
        return Single{std::bit_cast<float>(static_cast<std::uint32_t>(b))};
    case PrimitiveType::TimeSpan:
        return TimeSpan{static_cast<std::int64_t>(b)};
    case PrimitiveType::DateTime:
        return DateTimeRaw{b};
    case PrimitiveType::UInt16:
        return static_cast<std::uint16_t>(b);
    case PrimitiveType::UInt32:
        return static_cast<std::uint32_t>(b);
    case PrimitiveType::UInt64:
        return b;
    default:
        return {};
    }
}

// The returned slot is what Add expects. Adding the same class twice gives two slots.
std::uint32_t PackedObjects::AddClass(std::shared_ptr<const ClassInfo> info)
{
    if (!info || !Packable(*info))
        throw std::invalid_argument("class cannot be packed");
    classes.push_back(std::move(info));
    return static_cast<std::uint32_t>(classes.size() - 1);
}

// Values must come in member order, already converted as Bits does; only their number is checked.
// A used id returns false and stores nothing.
bool PackedObjects::Add(ObjectId id, std::uint32_t classSlot, std::span<const std::uint64_t> values,
                        bool inlineValue)
{
    if (classSlot >= classes.size() || values.size() != classes[classSlot]->memberTypes.size())
        throw std::invalid_argument("packed object does not fit its class");
    if (index.Contains(id))
        return false;
    if (entries.size() >= UINT32_MAX)
        throw std::length_error("too many objects");
    // The start is read before the words are appended: with two-member objects the first starts at
    // 0 and the second at 2.
    entries.push_back(Entry{bits.size(), id, classSlot, inlineValue});
    bits.insert(bits.end(), values.begin(), values.end());
    index.Insert(id, static_cast<std::uint32_t>(entries.size()));
    maxId = std::max(maxId, id);
    return true;
}

// The view points into the shared word vector, so a later Add can invalidate it.
PackedObjects::View PackedObjects::ViewOf(const Entry& entry) const
{
    return View{classes[entry.classSlot].get(), bits.data() + entry.first, entry.inlineValue};
}

std::optional<PackedObjects::View> PackedObjects::Find(ObjectId id) const
{
    const std::uint32_t* slot = index.Find(id);
    if (!slot)
        return std::nullopt;
    return ViewOf(entries[*slot - 1]);
}

// The view holds a plain pointer, so the owning one is looked up among this store's classes. A
// view must therefore be unpacked by the store it came from.
ClassObject PackedObjects::Unpack(const View& view) const
{
    ClassObject object;
    for (const auto& info : classes)
        if (info.get() == view.info)
            object.info = info;
    object.values.reserve(view.Size());
    for (std::size_t i = 0; i < view.Size(); ++i)
        object.values.push_back(view.At(i));
    object.inlineValue = view.inlineValue;
    return object;
}

bool operator==(const PackedObjects& a, const PackedObjects& b)
{
    if (a.Size() != b.Size())
        return false;
    for (const PackedObjects::Entry& entry : a.entries) {
        const std::optional<PackedObjects::View> other = b.Find(entry.id);
        // Compared unpacked because class slots and word positions may differ between equal
        // stores.
        if (!other || !(a.Unpack(a.ViewOf(entry)) == b.Unpack(*other)))
            return false;
    }
    return true;
}

Ref Graph::Add(Object object)
{
    while (objects.contains(nextId) || packed.Contains(nextId))
        ++nextId;
    const ObjectId id = nextId++;
    objects.emplace(id, std::move(object));
    return Ref{id};
}

// Finds count consecutive ids unused in both stores. With ids 1, 2 and 5 in use, nextId 3 and
// count 3, the first try takes 3 and 4 and stops at 5; the second starts at 6, returns 6 and
// leaves nextId at 9. Nothing is inserted: the range is reserved only because nextId has moved
// past it.
ObjectId Graph::ReserveIds(std::size_t count)
{
    const auto free = [this](ObjectId id) { return !objects.contains(id) && !packed.Contains(id); };
    for (;;) {
        while (!free(nextId))
            ++nextId;
        // Object ids are 32-bit signed, so a range that would run past the limit is refused before
        // any addition can overflow.
        if (count > static_cast<std::size_t>(INT32_MAX - nextId))
            throw std::length_error("out of object ids");
        const ObjectId first = nextId;
        std::size_t taken = 0;
        // Past every id in use, the whole range is free.
        if (first > objects.MaxId() && first > packed.MaxId())
            taken = count;
        // Does nothing when the range was already found free as a whole, which spares large
        // reservations a lookup per id.
        while (taken < count && free(static_cast<ObjectId>(first + taken)))
            ++taken;
        nextId = static_cast<ObjectId>(first + taken);
        if (taken == count) {
            // Objects added after the range keep their ids in the index's vector, not its map.
            objects.expect(static_cast<std::size_t>(nextId));
            return first;
        }
    }
}

// Searches only the full objects. A reference to a packed object gives nullptr, as does a value
// that is no reference or an unknown id.
const ClassObject* Graph::Class(const Value& value) const
{
    const auto* ref = std::get_if<Ref>(&value);
    if (!ref)
        return nullptr;
    const auto it = objects.find(ref->id);
    return it == objects.end() ? nullptr : it->second.Class();
}

const ArrayObject* Graph::Array(const Value& value) const
{
    const auto* ref = std::get_if<Ref>(&value);
    if (!ref)
        return nullptr;
    const auto it = objects.find(ref->id);
    return it == objects.end() ? nullptr : it->second.Array();
}

ClassObject* Graph::Class(const Value& value)
{
    return const_cast<ClassObject*>(std::as_const(*this).Class(value));
}

ArrayObject* Graph::Array(const Value& value)
{
    return const_cast<ArrayObject*>(std::as_const(*this).Array(value));
}

} // namespace Quenrix::Nrbf
