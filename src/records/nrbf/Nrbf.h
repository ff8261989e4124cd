#pragma once

#include <base/DateTime.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
    static DateTimeRaw From(qx::DateTime time) { return {time.ToBinaryRaw()}; }
    std::optional<qx::DateTime> ToDateTime() const { return qx::DateTime::FromBinaryRaw(raw); }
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

using Object = std::variant<ClassObject, ArrayObject>;

// A whole stream: the root value and every class and array object by id.
struct Graph {
    Value root;
    std::unordered_map<ObjectId, Object> objects;

    // Adds an object under the next free positive id and returns a reference to it.
    Ref Add(Object object);

    const ClassObject* Class(const Value& value) const;
    const ArrayObject* Array(const Value& value) const;
    ClassObject* Class(const Value& value);
    ArrayObject* Array(const Value& value);

    friend bool operator==(const Graph& a, const Graph& b)
    {
        return a.root == b.root && a.objects == b.objects;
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
