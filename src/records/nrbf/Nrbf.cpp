#include "Nrbf.h"

#include <stdexcept>

namespace Quenrix::Nrbf {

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

std::optional<std::size_t> ClassInfo::IndexOf(std::string_view memberName) const
{
    for (std::size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == memberName)
            return i;
    return std::nullopt;
}

const Value* ClassObject::Member(std::string_view memberName) const
{
    if (!info)
        return nullptr;
    const auto index = info->IndexOf(memberName);
    if (!index || *index >= values.size())
        return nullptr;
    return &values[*index];
}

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
    array.lengths = {static_cast<std::int32_t>(elements.size())};
    array.lowerBounds = {0};
    array.elements = std::move(elements);
    return array;
}

ArrayObject ArrayObject::Rectangular(TypeInfo elementType, std::vector<std::int32_t> lengths,
                                     std::vector<Value> elements)
{
    ArrayObject array;
    array.form = ArrayForm::Binary;
    array.arrayType = BinaryArrayType::Rectangular;
    array.elementType = std::move(elementType);
    array.lowerBounds.assign(lengths.size(), 0);
    array.lengths = std::move(lengths);
    array.elements = std::move(elements);
    return array;
}

Object& ObjectTable::at(ObjectId id)
{
    return const_cast<Object&>(std::as_const(*this).at(id));
}

const Object& ObjectTable::at(ObjectId id) const
{
    const auto it = find(id);
    if (it == end())
        throw std::out_of_range("no object " + std::to_string(id));
    return it->second;
}

std::pair<ObjectTable::iterator, bool> ObjectTable::emplace(ObjectId id, Object object)
{
    if (const auto it = find(id); it != end())
        return {it, false};
    if (entries.size() >= UINT32_MAX)
        throw std::length_error("too many objects");
    entries.emplace_back(id, std::move(object));
    try {
        index.Insert(id, static_cast<std::uint32_t>(entries.size()));
    } catch (...) {
        entries.pop_back();
        throw;
    }
    return {std::prev(entries.end()), true};
}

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

Ref Graph::Add(Object object)
{
    while (objects.contains(nextId))
        ++nextId;
    const ObjectId id = nextId++;
    objects.emplace(id, std::move(object));
    return Ref{id};
}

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
