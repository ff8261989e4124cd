#include "NrbfWriter.h"

#include "Records.h"

#include "base/ByteOrder.h"
#include "base/Utf16.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <span>
#include <stdexcept>
#include <unordered_map>

namespace Quenrix::Nrbf {

namespace {

using namespace Detail;

// Thrown from any depth of the recursion and turned into an Error by Write. The offset counts the
// bytes produced so far, so it is a position in the output and says nothing about where in the
// graph the bad value sits.
struct Failure {
    std::size_t offset;
    std::string message;
};

// Deeper inline objects are written as references instead, to bound the recursion.
constexpr int MaxInlineDepth = 200;

class Writer {
public:
    Writer(const Graph& input, Output& output)
        : graph(input), sink(output), streaming(output.Streams())
    {
    }

    std::size_t Run()
    {
        Prepare();
        ObjectId rootId = 0;
        const auto* rootRef = std::get_if<Ref>(&graph.root);
        const auto* rootString = std::get_if<std::string>(&graph.root);
        if (rootRef) {
            if (!graph.objects.contains(rootRef->id))
                Fail("root object " + std::to_string(rootRef->id) + " is missing");
            rootId = rootRef->id;
        } else if (rootString) {
            rootId = NewId();
        } else {
            Fail("the root must be an object or a string");
        }
        U8(SerializedStreamHeader);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        if (rootString) {
            U8(BinaryObjectString);
            I32(rootId);
            String(*rootString);
            strings.emplace(*rootString, rootId);
        } else {
            WriteObject(rootId, 0);
        }
        Drain();
        // Unreachable objects too, so that a graph read from a stream writes back whole.
        std::vector<ObjectId> rest;
        for (const auto& [id, object] : graph.objects)
            if (!written.Contains(id))
                rest.push_back(id);
        for (const GeneratedArrays::Array& array : graph.generated.arrays)
            if (!written.Contains(array.id))
                rest.push_back(array.id);
        std::sort(rest.begin(), rest.end());
        for (const ObjectId id : rest) {
            if (!written.Contains(id))
                WriteObject(id, 0);
            Drain();
        }
        U8(MessageEnd);
        if (streaming)
            sink.Put(data, size - base);
        else
            data = sink.Resize(size);
        return size;
    }

private:
    [[noreturn]] void Fail(std::string message) const { throw Failure{size, std::move(message)}; }

    void Drain()
    {
        while (!queue.empty()) {
            const ObjectId id = queue.front();
            queue.pop_front();
            // An object is queued once per reference met before it is written, so duplicates are
            // normal and are dropped here.
            if (!written.Contains(id))
                WriteObject(id, 0);
        }
    }

    // What NewId and the output size need to know of the whole graph, in one pass.
    void Prepare()
    {
        std::size_t estimate = 64;
        for (const auto& [id, object] : graph.objects) {
            maxAbsId = std::max(maxAbsId, static_cast<std::int64_t>(std::abs(std::int64_t{id})));
            estimate += 16;
            if (const ClassObject* classObject = object.Class())
                estimate += 9 * classObject->values.size();
            else
                estimate += 9 * object.Array()->elements.size();
        }
        const std::size_t objects = graph.objects.size() + PrepareGenerated(estimate);
        // Ids at most this are taken when they or their negation name an object; kept small
        // enough that hostile ids cost no more than the table itself.
        const auto limit = static_cast<std::size_t>(
            std::min(maxAbsId, static_cast<std::int64_t>(2 * objects + 1024)));
        taken.assign(limit + 1, false);
        const auto take = [&](std::int64_t id) {
            const auto absId = static_cast<std::size_t>(std::abs(id));
            if (absId <= limit)
                taken[absId] = true;
        };
        for (const auto& [id, object] : graph.objects)
            take(id);
        for (const GeneratedArrays::Array& array : graph.generated.arrays) {
            take(array.id);
            for (std::size_t k = 0; k < array.objects && array.firstCellId + k <= limit; ++k)
                take(static_cast<std::int64_t>(array.firstCellId + k));
        }
        Reserve(estimate);
        written.Reserve(objects);
    }

    // Checks the generated arrays and accounts for them; how many objects they add.
    std::size_t PrepareGenerated(std::size_t& estimate)
    {
        const GeneratedArrays& generated = graph.generated;
        if (generated.Empty())
            return 0;
        if (!generated.cellClass || !PackedObjects::Packable(*generated.cellClass)
            || !generated.present || !generated.bits
            || generated.elementType.binaryType != BinaryType::Class)
            Fail("generated arrays without a class of primitive members");
        std::size_t count = 0;
        ObjectId lastId = 0;
        for (std::size_t i = 0; i < generated.arrays.size(); ++i) {
            const GeneratedArrays::Array& array = generated.arrays[i];
            std::size_t cells = 1;
            for (const std::int32_t length : array.lengths)
                cells = length < 0 ? SIZE_MAX : cells * static_cast<std::size_t>(length);
            if (array.id <= lastId || array.firstCellId <= 0 || array.lengths.empty()
                || array.lengths.size() > 32 || cells == SIZE_MAX || array.objects > cells
                || array.objects > static_cast<std::size_t>(INT32_MAX - array.firstCellId)
                || (array.id >= array.firstCellId
                    && static_cast<std::size_t>(array.id - array.firstCellId) < array.objects))
                Fail("generated array " + std::to_string(array.id) + " is inconsistent");
            lastId = array.id;
            if (array.objects > 0)
                cellRanges.emplace_back(array.firstCellId, i);
            maxAbsId = std::max<std::int64_t>(
                {maxAbsId, array.id,
                 static_cast<std::int64_t>(array.firstCellId + array.objects) - 1});
            estimate +=
                64 + 5 * cells + array.objects * (9 + 8 * generated.cellClass->memberTypes.size());
            count += 1 + array.objects;
        }
        std::sort(cellRanges.begin(), cellRanges.end());
        for (std::size_t r = 0; r < cellRanges.size(); ++r) {
            const GeneratedArrays::Array& array = generated.arrays[cellRanges[r].second];
            const std::int64_t end =
                std::int64_t{array.firstCellId} + static_cast<std::int64_t>(array.objects);
            if (r + 1 < cellRanges.size() && end > cellRanges[r + 1].first)
                Fail("generated arrays share object ids");
        }
        // Graph::ReserveIds keeps objects out of the ranges; the ends catch a range that
        // was not reserved.
        for (const GeneratedArrays::Array& array : generated.arrays)
            if (graph.objects.contains(array.id) || FindCell(array.id)
                || (array.objects > 0
                    && (graph.objects.contains(array.firstCellId)
                        || graph.objects.contains(
                            static_cast<ObjectId>(array.firstCellId + array.objects - 1)))))
                Fail("generated array " + std::to_string(array.id) + " reuses an object's id");
        return count;
    }

    // The generated array of that id, or nullptr.
    const GeneratedArrays::Array* FindArray(ObjectId id) const
    {
        const auto& arrays = graph.generated.arrays;
        const auto it = std::lower_bound(
            arrays.begin(), arrays.end(), id,
            [](const GeneratedArrays::Array& array, ObjectId wanted) { return array.id < wanted; });
        return it != arrays.end() && it->id == id ? &*it : nullptr;
    }

    struct Cell {
        const GeneratedArrays::Array* array = nullptr;
        std::size_t k = 0;
    };
    // The generated cell object of that id, if any. Cells are mostly asked for in order.
    std::optional<Cell> FindCell(ObjectId id)
    {
        if (cellRanges.empty())
            return std::nullopt;
        const auto within = [&](std::size_t r) {
            const GeneratedArrays::Array& array = graph.generated.arrays[cellRanges[r].second];
            return id >= array.firstCellId
                   && static_cast<std::size_t>(id - array.firstCellId) < array.objects;
        };
        if (!within(lastRange)) {
            const auto it = std::upper_bound(
                cellRanges.begin(), cellRanges.end(), id,
                [](ObjectId wanted, const auto& range) { return wanted < range.first; });
            if (it == cellRanges.begin())
                return std::nullopt;
            lastRange = static_cast<std::size_t>(it - cellRanges.begin()) - 1;
            if (!within(lastRange))
                return std::nullopt;
        }
        const GeneratedArrays::Array& array = graph.generated.arrays[cellRanges[lastRange].second];
        return Cell{&array, static_cast<std::size_t>(id - array.firstCellId)};
    }

    bool Exists(ObjectId id) { return graph.objects.contains(id) || FindArray(id) || FindCell(id); }

    bool Taken(ObjectId id)
    {
        if (id > maxAbsId)
            return false;
        if (static_cast<std::size_t>(id) < taken.size())
            return taken[static_cast<std::size_t>(id)];
        return Exists(id) || Exists(-id);
    }

    // Strings and libraries draw from the same number space as objects. With graph ids 1, 2 and
    // -3, the first new id is 4. The counter moves only forward, so new ids cannot repeat either.
    ObjectId NewId()
    {
        // Value types read from .NET streams keep their negative ids, and BinaryFormatter's
        // reader (Mono's at least) cannot tell an id from its negation: skip those too.
        while (Taken(nextId))
            ++nextId;
        if (nextId == INT32_MAX)
            Fail("out of object ids");
        return nextId++;
    }

    void Reserve(std::size_t wanted)
    {
        if (streaming)
            wanted = std::min(wanted, kStreamBuffer);
        if (wanted <= capacity)
            return;
        data = sink.Resize(wanted);
        capacity = wanted;
    }
    std::uint8_t* Room(std::size_t count)
    {
        if (streaming) {
            if (capacity - (size - base) < count) {
                sink.Put(data, size - base);
                base = size;
                if (capacity < count) {
                    data = sink.Resize(count);
                    capacity = count;
                }
            }
            std::uint8_t* at = data + (size - base);
            size += count;
            return at;
        }
        // A quarter more each time: a big archive's stream, estimated a little short, then
        // ends at most that much over its size rather than half as much again.
        if (capacity - size < count)
            Reserve(std::max(size + count, capacity + capacity / 4 + 4096));
        std::uint8_t* at = data + size;
        size += count;
        return at;
    }
    void Bytes(const void* bytes, std::size_t count)
    {
        if (count > 0)
            std::memcpy(Room(count), bytes, count);
    }
    template <typename T>
    void Int(T value)
    {
        WriteLE<T>(std::span<std::uint8_t>(Room(sizeof(T)), sizeof(T)), 0, value);
    }
    void U8(std::uint8_t value) { *Room(1) = value; }
    void I32(std::int32_t value) { Int(value); }

    void String(std::string_view text)
    {
        if (text.size() > 0x7FFFFFFF)
            Fail("string too long");
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        Bytes(text.data(), text.size());
    }

    // The first call for a name emits a library record on the spot, so it must happen between
    // records. Calls made inside a record rely on the name being registered already.
    ObjectId LibraryId(const std::string& name)
    {
        if (name.empty())
            Fail("class type without a library");
        if (const auto it = libraries.find(name); it != libraries.end())
            return it->second;
        const ObjectId id = NewId();
        U8(BinaryLibrary);
        I32(id);
        String(name);
        libraries.emplace(name, id);
        return id;
    }

    void Primitive(PrimitiveType type, const Value& value)
    {
        if (PrimitiveTypeOf(value) != type || type == PrimitiveType::String
            || type == PrimitiveType::Null)
            Fail("value does not match primitive type " + std::to_string(static_cast<int>(type)));
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    U8(v ? 1 : 0);
                else if constexpr (std::is_integral_v<T>)
                    Int(v);
                else if constexpr (std::is_same_v<T, Char>) {
                    const std::string bytes = Utf16ToUtf8(std::u16string(1, v.value));
                    Bytes(bytes.data(), bytes.size());
                } else if constexpr (std::is_same_v<T, Decimal>)
                    String(v.text);
                else if constexpr (std::is_same_v<T, Double>)
                    Int(std::bit_cast<std::uint64_t>(v.value));
                else if constexpr (std::is_same_v<T, Nrbf::Single>)
                    Int(std::bit_cast<std::uint32_t>(v.value));
                else if constexpr (std::is_same_v<T, TimeSpan>)
                    Int(v.ticks);
                else if constexpr (std::is_same_v<T, DateTimeRaw>)
                    Int(v.raw);
            },
            value);
    }

    // Libraries must precede the record that names them.
    void Libraries(const ClassInfo& info)
    {
        ClassState& state = StateOf(info);
        if (state.librariesWritten)
            return;
        if (!info.IsSystem())
            LibraryId(info.libraryName);
        for (const TypeInfo& type : info.memberTypes)
            if (type.binaryType == BinaryType::Class)
                LibraryId(type.libraryName);
        state.librariesWritten = true;
    }

    // Two passes, because the format lists the kinds of all members first and the extra details
    // afterwards. For an Int32 member and a string member that gives Primitive, String, then the
    // Int32 code; the string adds no detail.
    void TypeCodes(const std::vector<const TypeInfo*>& types)
    {
        for (const TypeInfo* type : types)
            U8(static_cast<std::uint8_t>(type->binaryType));
        for (const TypeInfo* type : types) {
            switch (type->binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (type->primitive == PrimitiveType::Null
                    || type->primitive == PrimitiveType::String)
                    Fail("invalid primitive type in type info");
                U8(static_cast<std::uint8_t>(type->primitive));
                break;
            case BinaryType::SystemClass:
                String(type->className);
                break;
            case BinaryType::Class:
                String(type->className);
                // The library must be registered by now, or its record would land in the middle of
                // this one. WriteClass and WriteArray see to that before they write their record's
                // first byte.
                I32(LibraryId(type->libraryName));
                break;
            default:
                break;
            }
        }
    }

    // Per ClassInfo: objects of one class share it, so the lookups by name and library name
    // run once per class rather than once per object.
    struct ClassState {
        ObjectId metadataId = 0; // 0: not looked up yet
        bool librariesWritten = false;
    };

    // A one-entry cache in front of the map, so a run of objects of one class costs a pointer
    // comparison. The remembered pointer survives later insertions because unordered_map does not
    // move its elements when it rehashes.
    ClassState& StateOf(const ClassInfo& info)
    {
        if (lastInfo != &info) {
            lastInfo = &info;
            lastState = &classStates[&info];
        }
        return *lastState;
    }

    // The id of an object written with an equal class, or nullptr. Classes written are
    // pairwise unequal, so an equal one is unique and may be remembered per ClassInfo.
    const ObjectId* KnownMetadata(const ClassInfo& wanted)
    {
        ClassState& state = StateOf(wanted);
        if (state.metadataId != 0)
            return &state.metadataId;
        auto& list = metadata[wanted.name];
        for (auto& [info, id] : list)
            if (info == &wanted || *info == wanted) {
                state.metadataId = id;
                return &state.metadataId;
            }
        return nullptr;
    }

    void WriteClass(ObjectId id, const ClassObject& object, int depth)
    {
        values += object.values.size();
        if (!object.info)
            Fail("object " + std::to_string(id) + " has no class");
        const ClassInfo& info = *object.info;
        if (object.values.size() != info.memberNames.size()
            || (info.withTypes && info.memberTypes.size() != info.memberNames.size()))
            Fail("object " + std::to_string(id) + ": members do not match its class");
        ClassHeader(id, info);
        for (std::size_t i = 0; i < object.values.size(); ++i) {
            if (info.withTypes && info.memberTypes[i].binaryType == BinaryType::Primitive)
                Primitive(info.memberTypes[i].primitive, object.values[i]);
            else
                RecordValue(object.values[i], depth);
        }
    }

    void ClassHeader(ObjectId id, const ClassInfo& info)
    {
        Libraries(info);
        if (const ObjectId* metaId = KnownMetadata(info)) {
            U8(ClassWithId);
            I32(id);
            I32(*metaId);
        } else {
            const bool system = info.IsSystem();
            U8(info.withTypes ? (system ? SystemClassWithMembersAndTypes : ClassWithMembersAndTypes)
                              : (system ? SystemClassWithMembers : ClassWithMembers));
            I32(id);
            String(info.name);
            I32(static_cast<std::int32_t>(info.memberNames.size()));
            for (const std::string& name : info.memberNames)
                String(name);
            if (info.withTypes) {
                std::vector<const TypeInfo*> types;
                for (const TypeInfo& type : info.memberTypes)
                    types.push_back(&type);
                TypeCodes(types);
            }
            if (!system)
                I32(libraries.at(info.libraryName));
            metadata[info.name].emplace_back(&info, id);
            StateOf(info).metadataId = id;
        }
    }

    // A generated array: as WriteArray writes a rectangular array of class objects.
    void WriteGeneratedArray(const GeneratedArrays::Array& array)
    {
        const GeneratedArrays& generated = graph.generated;
        written.Insert(array.id, 1);
        LibraryId(generated.elementType.libraryName);
        U8(BinaryArray);
        I32(array.id);
        U8(static_cast<std::uint8_t>(array.lengths.size() == 1 ? BinaryArrayType::Single
                                                               : BinaryArrayType::Rectangular));
        I32(static_cast<std::int32_t>(array.lengths.size()));
        std::size_t cells = 1;
        for (const std::int32_t length : array.lengths) {
            I32(length);
            cells *= static_cast<std::size_t>(length);
        }
        values += cells;
        TypeCodes({&generated.elementType});
        const bool runs = array.lengths.size() == 1;
        std::size_t k = 0;
        std::size_t nulls = 0;
        for (std::size_t cell = 0; cell < cells; ++cell) {
            if (!generated.present(array.source, cell)) {
                ++nulls;
                if (!runs)
                    Nulls(std::exchange(nulls, 0));
                continue;
            }
            Nulls(std::exchange(nulls, 0));
            if (k == array.objects)
                Fail("generated array " + std::to_string(array.id) + " has more objects");
            const auto cellId = static_cast<ObjectId>(array.firstCellId + k++);
            U8(MemberReference);
            I32(cellId);
            if (!written.Contains(cellId))
                queue.push_back(cellId);
        }
        Nulls(nulls);
        if (k != array.objects)
            Fail("generated array " + std::to_string(array.id) + " has fewer objects");
    }

    void WriteGeneratedCell(ObjectId id, const Cell& cell)
    {
        const GeneratedArrays& generated = graph.generated;
        const ClassInfo& info = *generated.cellClass;
        written.Insert(id, 1);
        ClassHeader(id, info);
        std::uint64_t bits[64];
        const std::size_t members = info.memberTypes.size();
        values += members;
        std::vector<std::uint64_t> many(members > 64 ? members : 0);
        std::uint64_t* memberBits = members > 64 ? many.data() : bits;
        generated.bits(cell.array->source, cell.k, memberBits);
        for (std::size_t i = 0; i < members; ++i) {
            const PrimitiveType type = info.memberTypes[i].primitive;
            if (type == PrimitiveType::Double)
                Int(memberBits[i]);
            else
                Primitive(type, PackedObjects::View{&info, memberBits, false}.At(i));
        }
    }

    void Nulls(std::size_t nulls)
    {
        if (nulls == 0) {
        } else if (nulls == 1) {
            U8(ObjectNull);
        } else if (nulls < 256) {
            U8(ObjectNullMultiple256);
            U8(static_cast<std::uint8_t>(nulls));
        } else {
            U8(ObjectNullMultiple);
            I32(static_cast<std::int32_t>(nulls));
        }
    }

    void WriteArray(ObjectId id, const ArrayObject& array, int depth)
    {
        const std::size_t rank = array.lengths.size();
        std::size_t total = 1;
        for (const std::int32_t length : array.lengths) {
            if (length < 0)
                Fail("array " + std::to_string(id) + ": negative length");
            total *= static_cast<std::size_t>(length);
        }
        if (rank == 0 || rank > 32 || total != array.elements.size()
            || array.lowerBounds.size() != rank)
            Fail("array " + std::to_string(id) + ": lengths do not match its elements");
        values += total;
        const bool primitive = array.elementType.binaryType == BinaryType::Primitive;
        if (array.form == ArrayForm::Binary) {
            if (array.elementType.binaryType == BinaryType::Class)
                LibraryId(array.elementType.libraryName);
            U8(BinaryArray);
            I32(id);
            U8(static_cast<std::uint8_t>(array.arrayType));
            I32(static_cast<std::int32_t>(rank));
            for (const std::int32_t length : array.lengths)
                I32(length);
            if (static_cast<std::uint8_t>(array.arrayType) >= 3)
                for (const std::int32_t bound : array.lowerBounds)
                    I32(bound);
            TypeCodes({&array.elementType});
        } else {
            if (rank != 1 || array.lowerBounds[0] != 0)
                Fail("array " + std::to_string(id) + ": compact arrays are single, zero-based");
            const bool matches = array.form == ArrayForm::SinglePrimitive ? primitive
                                 : array.form == ArrayForm::SingleObject
                                     ? array.elementType.binaryType == BinaryType::Object
                                     : array.elementType.binaryType == BinaryType::String;
            if (!matches)
                Fail("array " + std::to_string(id) + ": element type does not match its form");
            U8(array.form == ArrayForm::SinglePrimitive ? ArraySinglePrimitive
               : array.form == ArrayForm::SingleObject  ? ArraySingleObject
                                                        : ArraySingleString);
            I32(id);
            I32(array.lengths[0]);
            if (primitive) {
                if (array.elementType.primitive == PrimitiveType::Null
                    || array.elementType.primitive == PrimitiveType::String)
                    Fail("invalid primitive type in type info");
                U8(static_cast<std::uint8_t>(array.elementType.primitive));
            }
        }
        // BinaryFormatter counts a null run as one cell of a rectangular or jagged array
        // (its readers step the cell indices once per record) and writes those nulls one by
        // one; only single arrays take runs.
        const bool runs = array.arrayType == BinaryArrayType::Single;
        for (std::size_t i = 0; i < array.elements.size();) {
            if (primitive) {
                Primitive(array.elementType.primitive, array.elements[i++]);
                continue;
            }
            std::size_t nulls = 0;
            while (i + nulls < array.elements.size() && IsNull(array.elements[i + nulls])
                   && (runs || nulls == 0))
                ++nulls;
            if (nulls == 0)
                RecordValue(array.elements[i++], depth);
            else
                Nulls(nulls);
            i += nulls;
        }
    }

    void WriteObject(ObjectId id, int depth)
    {
        if (!cellRanges.empty())
            if (const std::optional<Cell> cell = FindCell(id))
                return WriteGeneratedCell(id, *cell);
        if (const auto it = graph.objects.find(id); it != graph.objects.end())
            WriteObject(id, it->second, depth);
        else if (const auto* array = FindArray(id))
            WriteGeneratedArray(*array);
        else if (const std::optional<Cell> cell = FindCell(id))
            WriteGeneratedCell(id, *cell);
        else
            Fail("object " + std::to_string(id) + " is missing");
    }

    void WriteObject(ObjectId id, const Object& object, int depth)
    {
        // Marked before the body is written, so an object that contains itself, directly or
        // through others, ends in a reference instead of endless recursion.
        written.Insert(id, 1);
        if (const auto* classObject = object.Class())
            WriteClass(id, *classObject, depth);
        else
            WriteArray(id, *object.Array(), depth);
    }

    void RecordValue(const Value& value, int depth)
    {
        if (IsNull(value)) {
            U8(ObjectNull);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            if (const auto it = strings.find(*text); it != strings.end()) {
                U8(MemberReference);
                I32(it->second);
                return;
            }
            const ObjectId id = NewId();
            U8(BinaryObjectString);
            I32(id);
            String(*text);
            strings.emplace(*text, id);
        } else if (const auto* ref = std::get_if<Ref>(&value)) {
            const auto it = graph.objects.find(ref->id);
            if (it == graph.objects.end()) {
                if (graph.generated.Empty() || !(FindArray(ref->id) || FindCell(ref->id)))
                    Fail("reference to missing object " + std::to_string(ref->id));
                U8(MemberReference);
                I32(ref->id);
                if (!written.Contains(ref->id))
                    queue.push_back(ref->id);
                return;
            }
            const bool done = written.Contains(ref->id);
            if (!done && it->second.InlineValue() && depth < MaxInlineDepth) {
                WriteObject(ref->id, it->second, depth + 1);
                return;
            }
            U8(MemberReference);
            I32(ref->id);
            if (!done)
                queue.push_back(ref->id);
        } else {
            U8(MemberPrimitiveTyped);
            U8(static_cast<std::uint8_t>(PrimitiveTypeOf(value)));
            Primitive(PrimitiveTypeOf(value), value);
        }
    }

public:
    // Members and array elements written, counted as the reader counts them.
    std::size_t values = 0;

private:
    static constexpr std::size_t kStreamBuffer = std::size_t{1} << 20;

    const Graph& graph;
    Output& sink;
    const bool streaming;
    std::size_t base = 0; // of a streaming output: the bytes already handed to Put
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    std::vector<std::pair<ObjectId, std::size_t>> cellRanges; // first cell id, array index
    std::size_t lastRange = 0;
    ObjectId nextId = 1;
    std::int64_t maxAbsId = 0;
    std::vector<bool> taken; // by |id|, see Prepare
    // Used as a set of the graph ids already started; the stored 1 carries no meaning.
    IdIndex<std::uint8_t> written;
    std::deque<ObjectId> queue;
    std::unordered_map<std::string, ObjectId> libraries;
    std::unordered_map<std::string, ObjectId> strings;
    std::unordered_map<std::string, std::vector<std::pair<const ClassInfo*, ObjectId>>> metadata;
    std::unordered_map<const ClassInfo*, ClassState> classStates;
    const ClassInfo* lastInfo = nullptr;
    ClassState* lastState = nullptr;
};

class VectorOutput final : public Output {
public:
    std::uint8_t* Resize(std::size_t size) override
    {
        bytes.resize(size);
        return bytes.data();
    }
    std::vector<std::uint8_t> bytes;
};

} // namespace

Result<std::size_t> Write(const Graph& graph, Output& output, std::size_t* values)
{
    try {
        Writer writer(graph, output);
        const std::size_t size = writer.Run();
        if (values)
            *values = writer.values;
        return size;
    } catch (const Failure& failure) {
        return Error{failure.offset, failure.message};
    } catch (const std::bad_alloc&) {
        return Error{0, "out of memory"};
    } catch (const std::length_error&) {
        return Error{0, "out of memory"};
    } catch (const std::runtime_error& failure) {
        return Error{0, failure.what()};
    }
}

Result<std::vector<std::uint8_t>> Write(const Graph& graph)
{
    VectorOutput output;
    const Result<std::size_t> written = Write(graph, output);
    if (!written)
        return written.GetError();
    return std::move(output.bytes);
}

} // namespace Quenrix::Nrbf
