#pragma once

#include "base/DateTime.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// The object model of an MS-NRBF (.NET BinaryFormatter) stream: what NrbfReader builds and
// NrbfWriter writes. The store records of qx_records map their types onto it; nothing here
// knows those types. Plain values, safe to share between threads read-only.
namespace Quenrix::Nrbf {

using ObjectId = std::int32_t;

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The declared type of a member or of array elements.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    // For Primitive and PrimitiveArray.
    PrimitiveType primitive = PrimitiveType::Null;
    // For SystemClass and Class: the type's full name, e.g. "Quenrix.Point[]".
    std::string className;
    // For Class: the library (assembly) name.
    std::string libraryName;

    static TypeInfo Of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static TypeInfo String() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
    static TypeInfo Object() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
    static TypeInfo ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}}; }
    static TypeInfo StringArray() { return {BinaryType::StringArray, PrimitiveType::Null, {}, {}}; }
    static TypeInfo ArrayOf(PrimitiveType type)
    {
        return {BinaryType::PrimitiveArray, type, {}, {}};
    }
    static TypeInfo SystemClass(std::string name)
    {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static TypeInfo Class(std::string name, std::string library)
    {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
    }

    friend bool operator==(const TypeInfo&, const TypeInfo&) = default;
};

// Primitive wrappers where a bare C++ type would be ambiguous or compare wrongly. Floating
// values compare by their bits so that a NaN read back equals itself.
struct Char {
    char16_t value = 0;
    friend bool operator==(const Char&, const Char&) = default;
};
struct Decimal {
    std::string text; // the invariant-culture string form .NET writes
    friend bool operator==(const Decimal&, const Decimal&) = default;
};
struct Single {
    float value = 0;
    friend bool operator==(const Single& a, const Single& b)
    {
        return std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
    }
};
struct Double {
    double value = 0;
    friend bool operator==(const Double& a, const Double& b)
    {
        return std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value);
    }
};
struct TimeSpan {
    std::int64_t ticks = 0;
    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};
// Kept raw so that every bit pattern survives a round trip (kind 3, out-of-range ticks).
struct DateTimeRaw {
    std::uint64_t raw = 0;
    static DateTimeRaw From(DateTime time) { return {time.ToBinaryRaw()}; }
    std::optional<DateTime> ToDateTime() const { return DateTime::FromBinaryRaw(raw); }
    friend bool operator==(const DateTimeRaw&, const DateTimeRaw&) = default;
};
// A class or array object of the graph. Strings are values, not references: the reader
// resolves references to string objects into the string itself.
struct Ref {
    ObjectId id = 0;
    friend bool operator==(const Ref&, const Ref&) = default;
};

// A member or array element. Strings are UTF-8; NUL characters are kept, malformed input
// becomes U+FFFD as .NET decodes it.
using Value = std::variant<std::monostate, bool, std::uint8_t, Char, Decimal, Double, std::int16_t,
                           std::int32_t, std::int64_t, std::int8_t, Single, TimeSpan, DateTimeRaw,
                           std::uint16_t, std::uint32_t, std::uint64_t, std::string, Ref>;

inline bool IsNull(const Value& value)
{
    return std::holds_alternative<std::monostate>(value);
}

// The primitive type of a value, PrimitiveType::String for strings, Null for null and refs.
PrimitiveType PrimitiveTypeOf(const Value& value);

// A class's metadata, shared by all its objects as the stream shares it (ClassWithId).
struct ClassInfo {
    std::string name;
    // Empty for system classes (mscorlib types written without a library).
    std::string libraryName;
    std::vector<std::string> memberNames;
    // Same length as memberNames when withTypes, empty otherwise.
    std::vector<TypeInfo> memberTypes;
    bool withTypes = true;

    bool IsSystem() const { return libraryName.empty(); }
    // Index of the member, or nullopt.
    std::optional<std::size_t> IndexOf(std::string_view memberName) const;

    friend bool operator==(const ClassInfo&, const ClassInfo&) = default;
};

struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values; // one per member, in member order
    // Written nested where it is first used rather than as a reference (value types: structs,
    // enums, KeyValuePair). The reader sets it for objects it found nested.
    bool inlineValue = false;

    const std::string& Name() const { return info->name; }
    // The member's value, or nullptr if the class has no such member.
    const Value* Member(std::string_view memberName) const;

    friend bool operator==(const ClassObject& a, const ClassObject& b)
    {
        return (a.info == b.info || (a.info && b.info && *a.info == *b.info))
               && a.values == b.values && a.inlineValue == b.inlineValue;
    }
};

enum class ArrayForm : std::uint8_t {
    Binary,          // BinaryArray: any rank, bounds and element type
    SinglePrimitive, // ArraySinglePrimitive
    SingleObject,    // ArraySingleObject
    SingleString,    // ArraySingleString
};

struct ArrayObject {
    ArrayForm form = ArrayForm::Binary;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    TypeInfo elementType;
    std::vector<std::int32_t> lengths;     // one per dimension
    std::vector<std::int32_t> lowerBounds; // one per dimension (zeros unless an offset type)
    std::vector<Value> elements;           // row-major (last index fastest), as .NET stores
    bool inlineValue = false;

    // A one-dimensional, zero-based array in the compact form .NET uses for the element type.
    static ArrayObject Single(TypeInfo elementType, std::vector<Value> elements);
    // A rectangular array (e.g. Point[,]) of the given lengths, zero-based.
    static ArrayObject Rectangular(TypeInfo elementType, std::vector<std::int32_t> lengths,
                                   std::vector<Value> elements);

    friend bool operator==(const ArrayObject&, const ArrayObject&) = default;
};

// A class or an array object. Arrays are rare and large, so they live out of line: most
// objects of a big stream are small class objects and should not pay for an array's size.
class Object {
public:
    Object() = default; // an empty class object
    Object(ClassObject object) : classObject(std::move(object)) {}
    Object(ArrayObject object) : array(std::make_unique<ArrayObject>(std::move(object))) {}
    Object(const Object& other)
        : classObject(other.classObject),
          array(other.array ? std::make_unique<ArrayObject>(*other.array) : nullptr)
    {
    }
    Object(Object&&) noexcept = default;
    Object& operator=(const Object& other)
    {
        if (this != &other)
            *this = Object(other);
        return *this;
    }
    Object& operator=(Object&&) noexcept = default;
    ~Object() = default;

    bool IsArray() const { return array != nullptr; }
    // The object if it is of that kind, else nullptr.
    ClassObject* Class() { return array ? nullptr : &classObject; }
    const ClassObject* Class() const { return array ? nullptr : &classObject; }
    ArrayObject* Array() { return array.get(); }
    const ArrayObject* Array() const { return array.get(); }

    // Calls f with the ClassObject or the ArrayObject.
    template <typename F>
    decltype(auto) Visit(F&& f)
    {
        return array ? std::forward<F>(f)(*array) : std::forward<F>(f)(classObject);
    }
    template <typename F>
    decltype(auto) Visit(F&& f) const
    {
        return array ? std::forward<F>(f)(std::as_const(*array)) : std::forward<F>(f)(classObject);
    }
    bool InlineValue() const { return array ? array->inlineValue : classObject.inlineValue; }

    friend bool operator==(const Object& a, const Object& b)
    {
        if (a.IsArray() != b.IsArray())
            return false;
        return a.array ? *a.array == *b.array : a.classObject == b.classObject;
    }

private:
    ClassObject classObject; // unused for arrays
    std::unique_ptr<ArrayObject> array;
};

namespace Detail {

// Values by object id: tables indexed by |id| for ids of small magnitude (streams number
// their objects from 1 up, value types from -1 down), ordered maps for the rest. The tables
// stay within a few entries per element, so a lone id like 2^31-1 costs a map entry, not
// gigabytes; they are paged, so ids that cluster (a stream's strings, numbered after its
// objects) cost pages only where they are. A value equal to T{} means "absent" and must not be
// stored.
template <typename T>
class IdIndex {
public:
    const T* Find(ObjectId id) const
    {
        const std::uint32_t slot = Slot(id);
        const Side& side = id < 0 ? negative : positive;
        // Sparse slots are all past the table: a new id beyond it costs no map search.
        if (slot < side.limit) {
            const std::vector<T>& page = side.pages[slot / kPage];
            return slot % kPage < page.size() && page[slot % kPage] != T{} ? &page[slot % kPage]
                                                                           : nullptr;
        }
        if (side.sparse.empty() || slot < side.sparse.begin()->first)
            return nullptr;
        const auto it = side.sparse.find(slot);
        return it == side.sparse.end() ? nullptr : &it->second;
    }
    T* Find(ObjectId id) { return const_cast<T*>(std::as_const(*this).Find(id)); }
    bool Contains(ObjectId id) const { return Find(id) != nullptr; }

    // False (and nothing changed) if the id is already present.
    bool Insert(ObjectId id, T value)
    {
        if (Contains(id))
            return false;
        const std::uint32_t slot = Slot(id);
        Side& side = id < 0 ? negative : positive;
        if (slot < side.limit) {
            side.At(slot) = std::move(value);
        } else if (slot < DenseLimit(count + 1)) {
            side.Cover(std::size_t{slot} + 1);
            side.At(slot) = std::move(value);
            // Ids that were too far when they came may now belong in the table.
            while (!side.sparse.empty() && side.sparse.begin()->first < side.limit) {
                const auto first = side.sparse.begin();
                side.At(first->first) = std::move(first->second);
                side.sparse.erase(first);
            }
        } else {
            side.sparse.emplace(slot, std::move(value));
        }
        ++count;
        return true;
    }

    // How many ids the caller has seen so far, e.g. all ids of a stream: lets the tables
    // cover ids that run ahead of this index's own entries.
    void Expect(std::size_t entries) { expected = std::max(expected, entries); }
    void Reserve(std::size_t entries) { Expect(entries); }
    std::size_t Size() const { return count; }
    bool Empty() const { return count == 0; }

    // Calls f(id, value) for every entry, in no particular order.
    template <typename F>
    void ForEach(F&& f) const
    {
        for (const bool negativeSide : {false, true}) {
            const Side& side = negativeSide ? negative : positive;
            const auto id = [negativeSide](std::size_t slot) {
                const auto bits = static_cast<std::uint32_t>(slot);
                return static_cast<ObjectId>(negativeSide ? 0u - bits : bits);
            };
            for (std::size_t p = 0; p < side.pages.size(); ++p)
                for (std::size_t i = 0; i < side.pages[p].size(); ++i)
                    if (side.pages[p][i] != T{})
                        f(id(p * kPage + i), side.pages[p][i]);
            for (const auto& [slot, value] : side.sparse)
                f(id(slot), value);
        }
    }

private:
    static constexpr std::size_t kPage = 4096;
    // The first page starts this small and doubles as slots further in are used: a small
    // stream needs only a few dozen ids per table, and zeroing a whole page for it would cost
    // more than reading it. Ids past the first page mean a big stream: its pages come whole.
    static constexpr std::size_t kFirstPage = 64;

    struct Side {
        std::vector<std::vector<T>> pages; // up to kPage slots each, made on first use
        std::size_t limit = 0;             // slots the pages cover
        std::map<std::uint32_t, T> sparse; // by |id|, all at or past limit

        void Cover(std::size_t slotCount) // not "slots": Qt's keyword macro
        {
            pages.resize((slotCount + kPage - 1) / kPage);
            limit = pages.size() * kPage;
        }
        T& At(std::size_t slot)
        {
            std::vector<T>& page = pages[slot / kPage];
            const std::size_t at = slot % kPage;
            if (at >= page.size())
                page.resize(slot < kPage ? std::max(kFirstPage, std::bit_ceil(at + 1)) : kPage);
            return page[at];
        }
    };

    static std::uint32_t Slot(ObjectId id)
    {
        const auto bits = static_cast<std::uint32_t>(id);
        return id < 0 ? 0u - bits : bits;
    }
    std::size_t DenseLimit(std::size_t entries) const
    {
        return 2 * std::max(entries, expected) + 1024;
    }

    Side positive;
    Side negative;
    std::size_t count = 0;
    std::size_t expected = 0;
};

} // namespace Detail

// The objects of a graph by id. A map's interface (find, at, emplace, range-for over
// [id, object]) over contiguous chunks that never move on growth, with the id index above:
// millions of objects cost little more than the objects themselves.
class ObjectTable {
public:
    using value_type = std::pair<const ObjectId, Object>;
    using iterator = std::deque<value_type>::iterator;
    using const_iterator = std::deque<value_type>::const_iterator;

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    void reserve(std::size_t count) { index.Reserve(count); }
    // How many ids the caller has seen so far (see IdIndex::Expect).
    void expect(std::size_t ids) { index.Expect(ids); }

    iterator find(ObjectId id)
    {
        const std::uint32_t* slot = index.Find(id);
        return slot ? entries.begin() + static_cast<std::ptrdiff_t>(*slot - 1) : entries.end();
    }
    const_iterator find(ObjectId id) const
    {
        const std::uint32_t* slot = index.Find(id);
        return slot ? entries.begin() + static_cast<std::ptrdiff_t>(*slot - 1) : entries.end();
    }
    bool contains(ObjectId id) const { return index.Contains(id); }
    // The highest id of the table, INT32_MIN when empty.
    ObjectId MaxId() const { return maxId; }
    Object& at(ObjectId id);
    const Object& at(ObjectId id) const;

    // Like a map's: the existing entry and false if the id is taken.
    std::pair<iterator, bool> emplace(ObjectId id, Object object);

    // Same ids with equal objects, whatever the order they were added in.
    friend bool operator==(const ObjectTable& a, const ObjectTable& b);

private:
    std::deque<value_type> entries;
    Detail::IdIndex<std::uint32_t> index; // position in entries + 1
    ObjectId maxId = INT32_MIN;
};

// Class objects whose members all have primitive types other than Decimal, kept here rather
// than in Graph::objects for the classes a reader's caller asks for (ReadOptions::pack). A big
// store holds millions of such small objects (points): as ClassObjects each would cost an
// allocation and 40 bytes a member; here a member costs its 8 bytes of bits.
class PackedObjects {
public:
    struct View {
        const ClassInfo* info = nullptr;
        const std::uint64_t* bits = nullptr; // one per member
        bool inlineValue = false;

        std::size_t Size() const { return info->memberTypes.size(); }
        Value At(std::size_t member) const;
    };

    // Whether objects of the class can be packed at all.
    static bool Packable(const ClassInfo& info);
    static std::uint64_t Bits(const Value& value); // of a primitive value other than Decimal

    // Registers a Packable class for Add; returns its slot.
    std::uint32_t AddClass(std::shared_ptr<const ClassInfo> info);
    // False (and nothing changed) if the id is already present.
    bool Add(ObjectId id, std::uint32_t classSlot, std::span<const std::uint64_t> bits,
             bool inlineValue);
    void Expect(std::size_t ids) { index.Expect(ids); }

    std::optional<View> Find(ObjectId id) const;
    bool Contains(ObjectId id) const { return index.Contains(id); }
    // The highest id held, INT32_MIN when empty.
    ObjectId MaxId() const { return maxId; }
    std::size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    // The object as the generic reader would have built it.
    ClassObject Unpack(const View& view) const;

    friend bool operator==(const PackedObjects& a, const PackedObjects& b);

private:
    struct Entry {
        std::size_t first = 0; // into bits
        ObjectId id = 0;
        std::uint32_t classSlot = 0;
        bool inlineValue = false;
    };
    View ViewOf(const Entry& entry) const;

    std::vector<std::shared_ptr<const ClassInfo>> classes;
    std::vector<Entry> entries;
    std::vector<std::uint64_t> bits;
    Detail::IdIndex<std::uint32_t> index; // position in entries + 1
    ObjectId maxId = INT32_MIN;
};

// Rectangular arrays of class objects with primitive members (PackedObjects::Packable) that
// the writer's caller hands over cell by cell while the stream is written, rather than keeping
// millions of small objects in the graph (a big store's point grids). An array has the id
// `id`; its cells that hold an object have the ids firstCellId, firstCellId + 1, ... in
// row-major order. Only the writer takes them; the reader never makes them.
struct GeneratedArrays {
    struct Array {
        ObjectId id = 0;
        ObjectId firstCellId = 0;
        std::vector<std::int32_t> lengths; // one per dimension, zero-based
        std::size_t objects = 0;           // cells that hold an object
        std::size_t source = 0;            // the caller's, handed back to the callbacks
    };
    std::shared_ptr<const ClassInfo> cellClass;
    TypeInfo elementType; // as the arrays declare their elements
    // Whether the cell (row-major index) of the array holds an object.
    std::function<bool(std::size_t source, std::size_t cell)> present;
    // The members of the array's k-th object as PackedObjects::Bits gives them.
    std::function<void(std::size_t source, std::size_t k, std::uint64_t* bits)> bits;
    std::vector<Array> arrays; // by increasing id

    bool Empty() const { return arrays.empty(); }
};

// A whole stream: the root value and every class and array object by id.
struct Graph {
    Value root;
    ObjectTable objects;
    // Objects the reader was asked to pack; their ids are not in `objects`. Always empty in a
    // graph read without ReadOptions::pack; the writer does not take them.
    PackedObjects packed;
    // Arrays written from the caller's data; their ids are in neither of the above.
    GeneratedArrays generated;

    // Adds an object under the next free positive id and returns a reference to it.
    Ref Add(Object object);
    // Takes `count` consecutive free ids, as that many Adds would, for objects kept elsewhere
    // (generated); returns the first.
    ObjectId ReserveIds(std::size_t count);

    const ClassObject* Class(const Value& value) const;
    const ArrayObject* Array(const Value& value) const;
    ClassObject* Class(const Value& value);
    ArrayObject* Array(const Value& value);

    friend bool operator==(const Graph& a, const Graph& b)
    {
        return a.root == b.root && a.objects == b.objects && a.packed == b.packed;
    }

private:
    ObjectId nextId = 1;
};

// Where and why reading or writing failed. For reading, the offset is the byte in the stream
// where the offending item starts; for writing it is the output size at that point.
struct Error {
    std::size_t offset = 0;
    std::string message;
    std::string ToString() const { return "offset " + std::to_string(offset) + ": " + message; }
};

template <typename T>
class Result {
public:
    Result(T value) : data(std::move(value)) {}
    Result(Nrbf::Error error) : data(std::move(error)) {}

    bool Ok() const { return data.index() == 0; }
    explicit operator bool() const { return Ok(); }
    T& Get() { return std::get<0>(data); }
    const T& Get() const { return std::get<0>(data); }
    const Nrbf::Error& GetError() const { return std::get<1>(data); }

private:
    std::variant<T, Nrbf::Error> data;
};

} // namespace Quenrix::Nrbf
