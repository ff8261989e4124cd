/*
 * Turns the bytes of an MS-NRBF stream into a Graph, in one forward pass and one fix-up pass. Read
 * makes a Reader whose Run checks the header, then hands each top-level record to ReadObject,
 * ReadString or ReadLibrary; ReadObject and RecordValue call each other for nested values. All of
 * them share the cursor `pos` and the tables by id, so the order of calls is the order of bytes.
 * References may name objects that come later, so they are recorded on the way and checked by
 * Resolve once the end record is reached. Objects that the caller's callbacks take are remembered
 * only by id. Bad input throws a Failure, which Read turns into an Error.
 */
#include "NrbfReader.h"

#include "Records.h"

#include "base/ByteOrder.h"
#include "base/Utf16.h"

#include <algorithm>
#include <new>
#include <unordered_map>

namespace Quenrix::Nrbf {

namespace {

using namespace Detail;

// Thrown by Reader::Fail from any depth of nesting and caught in Read, so the parsing methods need
// no error returns.
struct Failure {
    std::size_t offset;
    std::string message;
};

bool IsValidPrimitive(std::uint8_t code)
{
    // Code 4 has no enumerator. Null (17) and String (18) do, but Primitive has no case for them,
    // so they are refused here too.
    return code >= 1 && code <= 16 && code != 4;
}

// Fewest bytes a primitive of this type takes, to bound counts by the bytes left.
std::size_t MinPrimitiveSize(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    // Boolean, Byte and SByte take one byte, a Char at least one, and a Decimal at least its
    // length byte.
    default:
        return 1;
    }
}

std::string Utf8Clean(std::string text)
{
    // Pure ASCII, the common case for names, is returned unchanged. Other text goes through UTF-16
    // and back, which is where malformed sequences get replaced.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text;
    return Utf16ToUtf8(Utf8ToUtf16(text));
}

// Good for one Run, which moves the graph out. The input bytes and the options are only referred
// to, so both must outlive the reader.
class Reader {
public:
    Reader(std::span<const std::uint8_t> input, const ReadLimits& readLimits,
           const ReadOptions& readOptions)
        : bytes(input), limits(readLimits), options(readOptions)
    {
    }

    Graph Run()
    {
        if (U8() != SerializedStreamHeader)
            Fail(0, "not an MS-NRBF stream (no header record)");
        // The header is fixed: record type at offset 0, root id at 1, header id at 5, major
        // version at 9, minor at 13. The literal offsets in the Fail calls of this method come
        // from this layout.
        const std::int32_t rootId = I32();
        I32(); // header id
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0)
            Fail(9, "unsupported version " + std::to_string(major) + "." + std::to_string(minor));
        // Writers number objects in the order they built them, not in stream order: the root
        // comes first with one of the highest ids. Let the indexes cover ids up to a share of
        // the stream's size from the start, so that such ids do not go to their ordered maps.
        // Bounded by the input: at most half its size per index.
        const std::size_t ids = bytes.size() / 32;
        // For example, 3,200,000 bytes give 100,000 ids, and IdIndex then accepts slots below 2 *
        // 100,000 + 1,024 = 201,024 in its table. A root id of 150,000 goes there even when it is
        // the first entry.
        graph.objects.expect(ids);
        graph.packed.Expect(ids);
        metadata.Expect(ids);
        strings.Expect(ids);
        referenceOffsets.Expect(ids);
        taken.Expect(ids);
        // Only MessageEnd leaves the loop normally; bytes after it are not looked at. A stream
        // that stops without it fails as truncated in U8.
        for (;;) {
            const std::size_t start = pos;
            const std::uint8_t type = U8();
            if (type == MessageEnd)
                break;
            if (type == BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            if (type == BinaryObjectString) {
                ReadString(start);
                continue;
            }
            if (!IsObjectRecord(type))
                Fail(start, "record type " + std::to_string(type) + " not allowed here");
            // Depth 0 and not nested: the object stands on its own in the stream, so its
            // inlineValue stays false.
            ReadObject(type, start, 0, false);
        }
        // Must follow the loop, as only now are all ids known. The root is looked up afterwards
        // for the same reason: its record can stand anywhere in the stream.
        Resolve();
        if (const std::string* text = StringById(rootId))
            graph.root = *text;
        else if (Known(rootId))
            graph.root = Ref{rootId};
        else
            Fail(1, "root object " + std::to_string(rootId) + " is missing");
        // `graph` is a member, so without the move the whole graph would be copied.
        return std::move(graph);
    }

private:
    [[noreturn]] static void Fail(std::size_t offset, std::string message)
    {
        // Being noreturn lets value-returning methods such as Primitive end in a Fail call.
        throw Failure{offset, std::move(message)};
    }

    std::size_t Left() const { return bytes.size() - pos; }

    void Need(std::size_t count)
    {
        // `pos` stays at or below bytes.size(), so Left cannot wrap. Comparing with Left instead
        // of adding to `pos` keeps a huge count from overflowing the sum.
        if (count > Left())
            Fail(pos, "truncated: " + std::to_string(count) + " bytes needed, "
                          + std::to_string(Left()) + " left");
    }

    template <typename T>
    T Int()
    {
        // The check comes before both the read and the move of `pos`, so a failure reports where
        // the value starts.
        Need(sizeof(T));
        const T value = ReadLE<T>(bytes, pos);
        pos += sizeof(T);
        return value;
    }
    std::uint8_t U8() { return Int<std::uint8_t>(); }
    std::int32_t I32() { return Int<std::int32_t>(); }

    // A count or length: never negative and, as each item takes at least `minSize` bytes,
    // never more than the bytes left.
    std::int32_t Count(const char* what, std::size_t minSize)
    {
        const std::size_t start = pos;
        const std::int32_t count = I32();
        if (count < 0)
            Fail(start, std::string("negative ") + what + " " + std::to_string(count));
        // Dividing avoids the overflow that count * minSize could have. A minSize of 0 turns the
        // check off: array lengths use it, because a null run lets a few bytes stand for many
        // elements.
        if (minSize > 0 && static_cast<std::size_t>(count) > Left() / minSize)
            Fail(start,
                 std::string(what) + " " + std::to_string(count) + " exceeds the bytes left");
        return count;
    }

    void CountValues(std::size_t count)
    {
        // `values` never exceeds the limit, so the subtraction does not wrap. The total runs over
        // the whole stream, so many middling objects are bounded just as one huge array is.
        if (count > limits.maxValues - values)
            Fail(pos, "more than " + std::to_string(limits.maxValues) + " values");
        values += count;
    }

    std::string LengthPrefixed()
    {
        const std::size_t start = pos;
        std::uint32_t length = 0;
        // Seven bits per byte, lowest group first, with the high bit set while more follow. The
        // bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
        for (int shift = 0;; shift += 7) {
            const std::uint8_t byte = U8();
            // The fifth byte has room for three bits only, which caps the length at 0x7FFFFFFF. A
            // set continuation bit also exceeds 0x07, so the loop ends after five bytes at most.
            if (shift == 28 && byte > 0x07)
                Fail(start, "string length out of range");
            length |= std::uint32_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80))
                break;
        }
        // Checked before the string is built, so a false length in a short stream does not cause a
        // large allocation.
        Need(length);
        std::string text(reinterpret_cast<const char*>(bytes.data() + pos), length);
        pos += length;
        return Utf8Clean(std::move(text));
    }

    Value Primitive(PrimitiveType type)
    {
        const std::size_t start = pos;
        switch (type) {
        case PrimitiveType::Boolean:
            return U8() != 0;
        case PrimitiveType::Byte:
            return U8();
        case PrimitiveType::SByte:
            return Int<std::int8_t>();
        case PrimitiveType::Char: {
            const std::uint8_t lead = U8();
            // The lead byte tells the size: E2 starts a three-byte character such as E2 82 AC,
            // U+20AC. Bytes 80 to C1 cannot start a character, and F0 upwards would need two
            // UTF-16 units where a Char holds one.
            const std::size_t size = lead < 0x80                   ? 1
                                     : lead >= 0xC2 && lead < 0xE0 ? 2
                                     : lead >= 0xE0 && lead < 0xF0 ? 3
                                                                   : 0;
            if (size == 0)
                Fail(start, "invalid UTF-8 character");
            Need(size - 1);
            // Copies from `start`, since the lead byte has already been consumed and belongs to
            // the text; this is also why Need asks for size - 1.
            const std::string text(reinterpret_cast<const char*>(bytes.data() + start), size);
            pos = start + size;
            return Char{Utf8ToUtf16(text).at(0)};
        }
        case PrimitiveType::Decimal:
            return Decimal{LengthPrefixed()};
        case PrimitiveType::Double:
            // Read as an integer and reinterpreted, so the exact bits, NaN payloads included,
            // reach the Double, whose equality compares bits.
            return Double{std::bit_cast<double>(Int<std::uint64_t>())};
        case PrimitiveType::Single:
            return Nrbf::Single{std::bit_cast<float>(Int<std::uint32_t>())};
        case PrimitiveType::Int16:
            return Int<std::int16_t>();
        case PrimitiveType::Int32:
            return Int<std::int32_t>();
        case PrimitiveType::Int64:
            return Int<std::int64_t>();
        case PrimitiveType::UInt16:
            return Int<std::uint16_t>();
        case PrimitiveType::UInt32:
            return Int<std::uint32_t>();
        case PrimitiveType::UInt64:
            return Int<std::uint64_t>();
        case PrimitiveType::TimeSpan:
            return TimeSpan{Int<std::int64_t>()};
        case PrimitiveType::DateTime:
            return DateTimeRaw{Int<std::uint64_t>()};
        default:
            Fail(start, "invalid primitive type " + std::to_string(static_cast<int>(type)));
        }
    }

    PrimitiveType PrimitiveCode()
    {
        const std::size_t start = pos;
        const std::uint8_t code = U8();
        if (!IsValidPrimitive(code))
            Fail(start, "invalid primitive type " + std::to_string(code));
        return static_cast<PrimitiveType>(code);
    }

    const std::string& Library(std::int32_t id, std::size_t offset)
    {
        // A library has to be defined earlier in the stream than its first use; unlike object
        // references, there is no later pass for it. The returned reference stays valid when more
        // libraries are added, as unordered_map does not move its elements.
        const auto it = libraries.find(id);
        if (it == libraries.end())
            Fail(offset, "library " + std::to_string(id) + " is not defined");
        return it->second;
    }

    void ReadLibrary()
    {
        const std::size_t start = pos;
        const std::int32_t id = I32();
        std::string name = LengthPrefixed();
        // ClassInfo::IsSystem takes an empty library name to mean a system class, so a library
        // with no name would make its classes look like system ones.
        if (name.empty())
            Fail(start, "empty library name");
        if (!libraries.emplace(id, std::move(name)).second)
            Fail(start, "library " + std::to_string(id) + " defined twice");
    }

    // Ids are shared by objects and strings.
    void Define(ObjectId id, std::size_t offset)
    {
        // Only checks; the caller stores the id afterwards. It must therefore run after any nested
        // records are read and right before the id is stored.
        if (Known(id) || strings.Contains(id))
            Fail(offset, "object " + std::to_string(id) + " defined twice");
    }

    // An object of the graph, or one the caller took.
    bool Known(ObjectId id) const
    {
        return graph.objects.contains(id) || graph.packed.Contains(id) || taken.Contains(id);
    }

    // Ids run in one sequence over objects and strings: the indexes by id scale with it.
    std::size_t IdsSoFar() const
    {
        // An object still being read is not counted, as it is stored only after its members.
        return graph.objects.size() + graph.packed.Size() + stringValues.size() + taken.Size();
    }

    const std::string* StringById(ObjectId id) const
    {
        // Slots are stored plus one, because IdIndex treats 0 as absent. The pointer goes stale
        // when ReadString next adds a string, so callers copy the text at once.
        const std::uint32_t* slot = strings.Find(id);
        return slot ? &stringValues[*slot - 1] : nullptr;
    }

    std::string ReadString(std::size_t start)
    {
        const ObjectId id = I32();
        Define(id, start);
        std::string text = LengthPrefixed();
        stringValues.push_back(text);
        strings.Expect(IdsSoFar());
        // Inserted after the push_back, so the size is already this string's slot plus one.
        strings.Insert(id, static_cast<std::uint32_t>(stringValues.size()));
        return text;
    }

    static bool IsObjectRecord(std::uint8_t type)
    {
        // Covers every record that ReadObject can parse. Strings, nulls, references, libraries and
        // typed primitives are left out and handled by the callers.
        return (type >= ClassWithId && type <= ClassWithMembersAndTypes) || type == BinaryArray
               || (type >= ArraySinglePrimitive && type <= ArraySingleString);
    }

    TypeInfo AdditionalInfo(BinaryType type)
    {
        switch (type) {
        case BinaryType::Primitive:
            return TypeInfo::Of(PrimitiveCode());
        case BinaryType::PrimitiveArray:
            return TypeInfo::ArrayOf(PrimitiveCode());
        case BinaryType::SystemClass:
            return TypeInfo::SystemClass(LengthPrefixed());
        case BinaryType::Class: {
            std::string name = LengthPrefixed();
            // Taken after the name, so that an unknown library is reported at its id and not at
            // the class name.
            const std::size_t start = pos;
            return TypeInfo::Class(std::move(name), Library(I32(), start));
        }
        default:
            // String, Object, ObjectArray and StringArray have no further data in the stream, so
            // nothing is read for them.
            return TypeInfo{type, PrimitiveType::Null, {}, {}};
        }
    }

    BinaryType BinaryTypeCode()
    {
        const std::size_t start = pos;
        const std::uint8_t code = U8();
        if (code > 7)
            Fail(start, "invalid binary type " + std::to_string(code));
        return static_cast<BinaryType>(code);
    }

    // A value given by a record: in a member without a primitive type or in an array of
    // non-primitives. Null runs are allowed only in arrays (`nullRun` non-null).
    Value RecordValue(int depth, std::uint32_t* nullRun)
    {
        // Repeats only after a library record, which can stand directly before the class that
        // needs it and is not itself a value.
        for (;;) {
            const std::size_t start = pos;
            const std::uint8_t type = U8();
            switch (type) {
            case BinaryLibrary:
                ReadLibrary();
                continue;
            case ObjectNull:
                return {};
            case ObjectNullMultiple256:
            case ObjectNullMultiple: {
                if (!nullRun)
                    Fail(start, "null run outside an array");
                // The short form has a one-byte count, the other a signed 32-bit one. A negative
                // count wraps to above 0x7FFFFFFF (-1 becomes 4294967295), so one comparison
                // catches it.
                const std::uint32_t count =
                    type == ObjectNullMultiple256 ? U8() : static_cast<std::uint32_t>(I32());
                // A run of 0 must fail here, since Elements reads 0 as "a single ordinary value".
                if (count == 0 || count > 0x7FFFFFFF)
                    Fail(start, "invalid null run " + std::to_string(count));
                *nullRun = count;
                return {};
            }
            case MemberReference: {
                const ObjectId id = I32();
                // A string read earlier is put in place right away. Any other id stays a Ref, to
                // be checked or replaced in Resolve.
                if (const std::string* text = StringById(id))
                    return *text;
                referenceOffsets.Expect(IdsSoFar());
                // Insert leaves an existing entry alone, so the first reference to an id is the
                // one kept. The plus one keeps an offset of 0 apart from absent.
                referenceOffsets.Insert(
                    id, static_cast<std::uint32_t>(std::min<std::size_t>(start + 1, UINT32_MAX)));
                return Ref{id};
            }
            case MemberPrimitiveTyped:
                // A primitive in a member or element not declared as primitive carries its own
                // type code in front of the value.
                return Primitive(PrimitiveCode());
            case BinaryObjectString:
                return ReadString(start);
            default:
                if (!IsObjectRecord(type))
                    Fail(start, "record type " + std::to_string(type) + " not allowed here");
                // The one place where depth grows; ReadObject checks it against the limit before
                // recursing further, which bounds the use of the stack.
                return ReadObject(type, start, depth + 1, true);
            }
        }
    }

    std::vector<Value> Elements(std::size_t count, const TypeInfo& type, int depth)
    {
        const bool primitive = type.binaryType == BinaryType::Primitive;
        // With 80 bytes left, an Int64 array can have at most 80 / 8 = 10 elements. Other element
        // types get no such check, because of null runs.
        if (primitive && count > Left() / MinPrimitiveSize(type.primitive))
            Fail(pos, "array of " + std::to_string(count) + " exceeds the bytes left");
        CountValues(count);
        std::vector<Value> elements;
        // Each record takes at least a byte, so more than Left() elements can come only from null
        // runs. Capping the reservation keeps a large declared count from allocating before the
        // data backs it up.
        elements.reserve(std::min(count, Left()));
        while (elements.size() < count) {
            if (primitive) {
                elements.push_back(Primitive(type.primitive));
                continue;
            }
            const std::size_t start = pos;
            std::uint32_t nulls = 0;
            Value value = RecordValue(depth, &nulls);
            if (nulls == 0)
                elements.push_back(std::move(value));
            else if (nulls > count - elements.size())
                Fail(start, "null run of " + std::to_string(nulls) + " overruns the array");
            else
                elements.insert(elements.end(), nulls, Value{});
        }
        return elements;
    }

    std::shared_ptr<ClassInfo> ClassHeader(bool withTypes)
    {
        auto info = std::make_shared<ClassInfo>();
        info->withTypes = withTypes;
        info->name = LengthPrefixed();
        // Each name takes at least its length byte, hence the minimum size of 1.
        const std::int32_t count = Count("member count", 1);
        info->memberNames.reserve(count);
        for (std::int32_t i = 0; i < count; ++i)
            info->memberNames.push_back(LengthPrefixed());
        if (withTypes) {
            Need(count);
            std::vector<BinaryType> types;
            // The stream lists the type codes of all members first and their additional
            // information after that, so two passes are needed and the codes have to be kept in
            // between.
            for (std::int32_t i = 0; i < count; ++i)
                types.push_back(BinaryTypeCode());
            info->memberTypes.reserve(count);
            for (const BinaryType type : types)
                info->memberTypes.push_back(AdditionalInfo(type));
        }
        return info;
    }

    // Reads the record whose type byte was at `start` and stores the object under its id only once
    // the body is complete. A member that refers back to its enclosing object thus sees an unknown
    // id and is settled in Resolve.
    Ref ReadObject(std::uint8_t type, std::size_t start, int depth, bool nested)
    {
        if (depth > limits.maxDepth)
            Fail(start, "objects nested deeper than " + std::to_string(limits.maxDepth));
        const ObjectId id = I32();
        Object object;
        if (type >= ClassWithId && type <= ClassWithMembersAndTypes) {
            std::uint32_t infoSlot = 0;
            if (type == ClassWithId) {
                const std::size_t metaStart = pos;
                // Names the object whose record carried the class header. That record must have
                // started earlier, but its own members may still be in progress.
                const std::uint32_t* known = metadata.Find(I32());
                if (!known)
                    Fail(metaStart, "class metadata not defined");
                infoSlot = *known;
            } else {
                const bool withTypes =
                    type == ClassWithMembersAndTypes || type == SystemClassWithMembersAndTypes;
                auto header = ClassHeader(withTypes);
                if (type == ClassWithMembers || type == ClassWithMembersAndTypes) {
                    const std::size_t libStart = pos;
                    header->libraryName = Library(I32(), libStart);
                }
                std::uint32_t packSlot = 0;
                // The caller is asked once per class header, not per object, and only about
                // classes that can be packed. The plus one leaves 0 to mean "not packed".
                if (options.pack && PackedObjects::Packable(*header) && options.pack(*header))
                    packSlot = graph.packed.AddClass(header) + 1;
                classes.push_back(std::move(header));
                packSlots.push_back(packSlot);
                infoSlot = static_cast<std::uint32_t>(classes.size());
            }
            // ClassWithId names a record that carried the class; only those need finding.
            if (type != ClassWithId) {
                // Has to happen before the members are read: a list node may hold the next node of
                // the same class nested, whose ClassWithId names this very object.
                metadata.Expect(IdsSoFar());
                if (!metadata.Insert(id, infoSlot))
                    Fail(start, "object " + std::to_string(id) + " defined twice");
            }
            if (const std::uint32_t packSlot = packSlots[infoSlot - 1]) {
                // Primitives only: nothing nested can define ids while the members are read.
                const ClassInfo& info = *classes[infoSlot - 1];
                const std::size_t count = info.memberTypes.size();
                CountValues(count);
                packedBits.clear();
                for (std::size_t i = 0; i < count; ++i)
                    packedBits.push_back(
                        PackedObjects::Bits(Primitive(info.memberTypes[i].primitive)));
                Define(id, start);
                // The view points into packedBits, which the next packed object overwrites, so the
                // callback must copy what it wants to keep.
                if (options.takePacked
                    && options.takePacked(id,
                                          PackedObjects::View{&info, packedBits.data(), nested})) {
                    Take(id);
                    return Ref{id};
                }
                graph.packed.Expect(IdsSoFar());
                graph.packed.Add(id, packSlot - 1, packedBits, nested);
                return Ref{id};
            }
            // `classes` may grow while the members are read: keep our own pointer.
            ClassObject classObject{classes[infoSlot - 1], {}, nested};
            const ClassInfo* info = classObject.info.get();
            const std::size_t count = info->memberNames.size();
            CountValues(count);
            // A short ClassWithId record can name a class with very many members, so the member
            // count alone must not decide how much is allocated.
            classObject.values.reserve(std::min(count, Left()));
            for (std::size_t i = 0; i < count; ++i) {
                // Typed primitive members are bare values with no record around them. Members of
                // any other type, and all members of a class without types, come as records; the
                // null pointer forbids null runs there.
                if (info->withTypes && info->memberTypes[i].binaryType == BinaryType::Primitive)
                    classObject.values.push_back(Primitive(info->memberTypes[i].primitive));
                else
                    classObject.values.push_back(RecordValue(depth, nullptr));
            }
            object = std::move(classObject);
        } else {
            ArrayObject array;
            array.inlineValue = nested;
            std::size_t total = 0;
            if (type == BinaryArray) {
                const std::size_t typeStart = pos;
                const std::uint8_t arrayType = U8();
                if (arrayType > 5)
                    Fail(typeStart, "invalid array type " + std::to_string(arrayType));
                array.arrayType = static_cast<BinaryArrayType>(arrayType);
                const std::size_t rankStart = pos;
                const std::int32_t rank = I32();
                const bool single = array.arrayType != BinaryArrayType::Rectangular
                                    && array.arrayType != BinaryArrayType::RectangularOffset;
                // Only the two rectangular kinds may have more than one dimension; jagged arrays
                // are one-dimensional arrays of arrays.
                if (rank < 1 || rank > 32 || (single && rank != 1))
                    Fail(rankStart, "invalid array rank " + std::to_string(rank));
                total = 1;
                for (std::int32_t i = 0; i < rank; ++i) {
                    const std::size_t lengthStart = pos;
                    const std::int32_t length = Count("array length", 0);
                    array.lengths.push_back(length);
                    // Tests the product by division before multiplying, so it cannot overflow.
                    // With a limit of 1000 and a total of 100, length 11 fails because 100 > 1000
                    // / 11 = 90. The test for 0 avoids dividing by zero, and an empty dimension
                    // makes the total 0.
                    if (length != 0 && total > limits.maxValues / static_cast<std::size_t>(length))
                        Fail(lengthStart, "array too large");
                    total *= static_cast<std::size_t>(length);
                }
                // Codes 3 to 5 are the offset kinds. Their lower bounds follow the complete list
                // of lengths, so they need a loop of their own.
                const bool offset = arrayType >= 3;
                for (std::int32_t i = 0; i < rank; ++i)
                    array.lowerBounds.push_back(offset ? I32() : 0);
                array.elementType = AdditionalInfo(BinaryTypeCode());
            } else {
                total = static_cast<std::size_t>(Count("array length", 0));
                array.lengths = {static_cast<std::int32_t>(total)};
                array.lowerBounds = {0};
                if (type == ArraySinglePrimitive) {
                    array.form = ArrayForm::SinglePrimitive;
                    array.elementType = TypeInfo::Of(PrimitiveCode());
                } else if (type == ArraySingleObject) {
                    array.form = ArrayForm::SingleObject;
                    array.elementType = TypeInfo::Object();
                } else {
                    array.form = ArrayForm::SingleString;
                    array.elementType = TypeInfo::String();
                }
            }
            // Nested objects are stored, or taken by the caller, while this runs, hence before the
            // array that holds them.
            array.elements = Elements(total, array.elementType, depth);
            if (options.takeArray) {
                Define(id, start);
                // The array is complete but not yet resolved: an element that refers to a string
                // defined later in the stream is still a Ref when the callback sees it.
                if (options.takeArray(id, array)) {
                    Take(id);
                    return Ref{id};
                }
            }
            object = std::move(array);
        }
        // Checked after the body, because a nested record could have used the same id in the
        // meantime.
        Define(id, start);
        // Packed objects and strings take ids too: keep this index dense over all of them.
        graph.objects.expect(IdsSoFar());
        graph.objects.emplace(id, std::move(object));
        return Ref{id};
    }

    void Take(ObjectId id)
    {
        taken.Expect(IdsSoFar());
        // Keeps the id known after the object has gone to the caller, so that references to it
        // resolve and a second definition fails. The value is 1 because IdIndex reads 0 as absent.
        taken.Insert(id, 1);
    }

    // References may point forward; now every object is known. References to strings become
    // the strings themselves.
    void Resolve()
    {
        // The first missing one in the stream is reported.
        std::size_t missingAt = 0; // offset + 1
        ObjectId missing = 0;
        bool toStrings = false;
        // Entries come in no set order, so the lowest offset has to be searched for.
        referenceOffsets.ForEach([&](ObjectId id, std::uint32_t offset) {
            if (strings.Contains(id))
                toStrings = true;
            else if (!Known(id) && (missingAt == 0 || offset < missingAt)) {
                missingAt = offset;
                missing = id;
            }
        });
        if (missingAt != 0)
            Fail(missingAt - 1, "reference to missing object " + std::to_string(missing));
        // Without references to strings that came later there is nothing to replace, which saves a
        // walk over every value of the graph.
        if (!toStrings)
            return;
        // Packed objects are not visited, as they hold only primitives. No string is added any
        // more, so the pointers from StringById stay valid here.
        const auto fix = [this](std::vector<Value>& list) {
            for (Value& value : list)
                if (const auto* ref = std::get_if<Ref>(&value))
                    if (const std::string* text = StringById(ref->id))
                        value = *text;
        };
        for (auto& [id, object] : graph.objects) {
            if (auto* classObject = object.Class())
                fix(classObject->values);
            else
                fix(object.Array()->elements);
        }
    }

    std::span<const std::uint8_t> bytes;
    ReadLimits limits;
    // A reference, so the options passed to Read must live until Run returns; the temporary in the
    // shorter overload does.
    const ReadOptions& options;
    std::size_t pos = 0;
    std::size_t values = 0;
    Graph graph;
    // Library ids are a number space of their own, so one may equal an object id.
    std::unordered_map<std::int32_t, std::string> libraries;
    // Distinct class headers; objects of the same class share one.
    std::vector<std::shared_ptr<const ClassInfo>> classes;
    // Per entry of `classes`: its slot in graph.packed + 1, or 0 if its objects are not packed.
    std::vector<std::uint32_t> packSlots;
    std::vector<std::uint64_t> packedBits; // scratch for one packed object
    // Object id -> slot in `classes` + 1, for ClassWithId.
    IdIndex<std::uint32_t> metadata;
    std::vector<std::string> stringValues;
    // String id -> slot in `stringValues` + 1.
    IdIndex<std::uint32_t> strings;
    // Offset + 1 of the first reference to each id, capped (streams beyond 4 GB cannot be
    // read anyway).
    IdIndex<std::uint32_t> referenceOffsets;
    // Ids of the objects the caller took.
    IdIndex<std::uint8_t> taken;
};

} // namespace

Result<Graph> Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
{
    return Read(bytes, limits, ReadOptions{});
}

Result<Graph> Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits,
                   const ReadOptions& options)
{
    // Parsing errors and failed allocations both become an Error here, and the partly built graph
    // is dropped with the reader.
    try {
        return Reader(bytes, limits, options).Run();
    } catch (const Failure& failure) {
        return Error{failure.offset, failure.message};
    } catch (const std::bad_alloc&) {
        // The place of a failed allocation is not known, so the offset is simply 0.
        return Error{0, "out of memory"};
    }
}

} // namespace Quenrix::Nrbf
