/*
 * These tests drive the reader and the writer against each other. The Bytes builder assembles a
 * stream one record at a time, ReadOk turns it into a Graph, the test checks the values it put in,
 * and ExpectRoundTrip sends the graph through Write and Read again. The write tests go the other
 * way: they build a Graph in C++ and look for exact bytes in the output. Malformed streams sit in
 * a table that pairs each with the byte offset and a piece of the message its error must carry, so
 * changing a record there means recounting its offset.
 */
#include "records/nrbf/DotNet.h"
#include "records/nrbf/NrbfReader.h"
#include "records/nrbf/NrbfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quenrix::Nrbf;

namespace {

// Hand-assembled streams, byte by byte as the public MS-NRBF layouts give them.
class Bytes {
public:
    Bytes& U8(int value)
    {
        data.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    // Takes 64 bits so that callers can pass values such as 0x7FFFFFFF or INT32_MIN without a
    // cast; the low 32 bits go out, lowest byte first. -7 becomes F9 FF FF FF.
    Bytes& I32(std::int64_t value)
    {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<int>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& U64(std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
            U8(static_cast<int>((value >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& F64(double value)
    {
        std::uint64_t bits = 0;
        // Copies the bit pattern instead of converting the number, so -0.0 keeps its sign bit in
        // the stream.
        std::memcpy(&bits, &value, sizeof bits);
        return U64(bits);
    }
    // LengthPrefixedString with its 7-bit length.
    Bytes& Str(std::string_view text)
    {
        auto length = static_cast<std::uint32_t>(text.size());
        // Seven bits go out per byte, lowest first, with the top bit set while more follow. A
        // length of 300 gives 300 & 0x7F = 44, written as AC, then 300 >> 7 = 2, written as 02. An
        // empty text skips the loop and writes a single 0.
        while (length >= 0x80) {
            U8(static_cast<int>((length & 0x7F) | 0x80));
            length >>= 7;
        }
        U8(static_cast<int>(length));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    // One type byte and four integers make 17 bytes, which is why the first record after the
    // header starts at offset 17 in the error table. The root id sits at offset 1 and the major
    // version at offset 9.
    Bytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    Bytes& String(std::int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }
    Bytes& End() { return U8(11); }

    std::size_t Size() const { return data.size(); }
    std::vector<std::uint8_t> data;
};

Graph ReadOk(const Bytes& bytes)
{
    auto result = Read(bytes.data);
    EXPECT_TRUE(result.Ok()) << (result.Ok() ? "" : result.GetError().ToString());
    // A failed read is recorded without ending the test, and an empty graph stands in for the
    // result. Tests that go on to follow pointers therefore assert that they are not null first.
    return result.Ok() ? std::move(result.Get()) : Graph{};
}

// Writes and reads back; the graph must come back equal.
void ExpectRoundTrip(const Graph& graph)
{
    auto written = Write(graph);
    // ASSERT leaves this helper but not the test that called it; here it keeps Get from being
    // called on a failed result.
    ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
    auto again = Read(written.Get());
    ASSERT_TRUE(again.Ok()) << again.GetError().ToString();
    EXPECT_TRUE(again.Get() == graph);
}

const ClassObject& RootClass(const Graph& graph)
{
    // Static because the function returns a reference: the fallback object has to outlive the call
    // when the root is no class.
    static const ClassObject none;
    const ClassObject* object = graph.Class(graph.root);
    EXPECT_NE(object, nullptr);
    return object ? *object : none;
}

// Point: ClassWithMembersAndTypes with members X (Int32), Y (Double), Name (String) in
// library 2.
Bytes PointStream(std::string_view name)
{
    Bytes b;
    b.Header().Library(2, "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    b.U8(5).I32(1).Str("Quenrix.Point").I32(3).Str("X").Str("Y").Str("Name");
    // The binary types of the three members come first (0 and 0 primitive, 1 string), then extra
    // information for those that need it: 8 for Int32 and 6 for Double, nothing for the string.
    // The library id closes the record's metadata.
    b.U8(0).U8(0).U8(1).U8(8).U8(6).I32(2);
    // The values follow in member order with no type bytes, since the metadata has fixed their
    // types. The string is a record of its own and so has an id, 3.
    b.I32(-7).F64(1.5).String(3, name).End();
    return b;
}

} // namespace

TEST(NrbfRead, ClassWithPrimitiveMembers)
{
    // The explicit length 3 keeps the zero byte inside the text; built from the plain literal, the
    // string would end after "a". The name must come through by its length prefix, not by a
    // terminator.
    const Graph graph = ReadOk(PointStream(std::string("a\0b", 3)));
    const ClassObject& point = RootClass(graph);
    EXPECT_EQ(point.Name(), "Quenrix.Point");
    EXPECT_EQ(point.info->libraryName,
              "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(std::get<std::int32_t>(*point.Member("X")), -7);
    EXPECT_EQ(std::get<Double>(*point.Member("Y")).value, 1.5);
    EXPECT_EQ(std::get<std::string>(*point.Member("Name")), std::string("a\0b", 3));
    EXPECT_EQ(point.Member("Missing"), nullptr);
    EXPECT_EQ(point.info->memberTypes[1], TypeInfo::Of(PrimitiveType::Double));
    ExpectRoundTrip(graph);
}

TEST(NrbfRead, SharedStringAndForwardReference)
{
    Bytes b;
    b.Header().U8(4).I32(1).Str("Holder").I32(3).Str("a").Str("b").Str("next");
    b.U8(1).U8(1).U8(2);
    // The string record stands in place as the value of "a" and defines id 5, which "b" then
    // refers back to. Id 2 has not been read when "next" names it, so the reader must accept a
    // reference whose target comes later.
    b.String(5, "shared").U8(9).I32(5).U8(9).I32(2); // b = same string, next = forward ref
    // The value 1 takes two bytes because primitive type 7 is Int16. This record stands at top
    // level and not inside the holder, which is what the inlineValue check below relies on.
    b.U8(4).I32(2).Str("Leaf").I32(1).Str("v").U8(0).U8(7).U8(1).U8(0);
    b.End();
    const Graph graph = ReadOk(b);
    const ClassObject& holder = RootClass(graph);
    EXPECT_TRUE(holder.info->IsSystem());
    EXPECT_EQ(std::get<std::string>(*holder.Member("a")), "shared");
    // Strings come out of the graph as text in each place that uses them, while the class
    // reference in "next" is looked up through the graph.
    EXPECT_EQ(std::get<std::string>(*holder.Member("b")), "shared");
    const ClassObject* leaf = graph.Class(*holder.Member("next"));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(std::get<std::int16_t>(leaf->values[0]), 1);
    EXPECT_FALSE(leaf->inlineValue);
    ExpectRoundTrip(graph);
}

TEST(NrbfRead, ForwardReferenceToString)
{
    Bytes b;
    // Record type 2 carries member names but no types, hence withTypes is false below. The
    // reference to 7 is read before the string exists, so the member must be filled in with the
    // text once record 7 arrives.
    b.Header().U8(2).I32(1).Str("Holder").I32(1).Str("s").U8(9).I32(7).String(7, "later").End();
    const Graph graph = ReadOk(b);
    const ClassObject& holder = RootClass(graph);
    EXPECT_FALSE(holder.info->withTypes);
    EXPECT_EQ(std::get<std::string>(holder.values[0]), "later");
    ExpectRoundTrip(graph);
}

TEST(NrbfRead, NullRunsInObjectArray)
{
    Bytes b;
    b.Header().U8(16).I32(1).I32(6);
    // Four records fill six cells: 10 is one null, 13 with count 3 is three more, 8 introduces an
    // Int32 with its own type byte, and 14 with a four-byte count adds one null. That makes 1 + 3
    // + 1 + 1 = 6 and puts the 7 at index 4.
    b.U8(10).U8(13).U8(3).U8(8).U8(8).I32(7).U8(14).I32(1);
    b.End();
    const Graph graph = ReadOk(b);
    const ArrayObject* array = graph.Array(graph.root);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->elements.size(), 6u);
    EXPECT_EQ(array->form, ArrayForm::SingleObject);
    for (int i : {0, 1, 2, 3, 5})
        EXPECT_TRUE(IsNull(array->elements[i]));
    EXPECT_EQ(std::get<std::int32_t>(array->elements[4]), 7);
    ExpectRoundTrip(graph);
}

TEST(NrbfRead, RectangularArrayOfObjectsWithClassWithId)
{
    Bytes b;
    b.Header().Library(2, "AnyLibrary");
    // Array type 2 is rectangular, followed by rank 2, the lengths 2 and 3, and the element type:
    // a class name with its library id. The cells are then listed row by row.
    b.U8(7).I32(1).U8(2).I32(2).I32(2).I32(3).U8(4).Str("Quenrix.Point").I32(2);
    b.U8(5).I32(3).Str("Quenrix.Point").I32(1).Str("X").U8(0).U8(8).I32(2).I32(10);
    // Record type 1 gives a new id, 4, and the id of an earlier object, 3, whose class metadata it
    // reuses; just the member values follow. Object 3 must therefore come before it in the stream.
    b.U8(1).I32(4).I32(3).I32(11);
    b.U8(13).U8(2);
    b.U8(9).I32(5);
    b.U8(10);
    b.U8(1).I32(5).I32(3).I32(12);
    b.End();
    const Graph graph = ReadOk(b);
    const ArrayObject* grid = graph.Array(graph.root);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->arrayType, BinaryArrayType::Rectangular);
    EXPECT_EQ(grid->lengths, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(grid->elementType, TypeInfo::Class("Quenrix.Point", "AnyLibrary"));
    ASSERT_EQ(grid->elements.size(), 6u);
    const ClassObject* first = graph.Class(grid->elements[0]);
    const ClassObject* second = graph.Class(grid->elements[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->info, second->info); // metadata shared, not copied
    EXPECT_TRUE(first->inlineValue);
    EXPECT_EQ(std::get<std::int32_t>(second->values[0]), 11);
    EXPECT_TRUE(IsNull(grid->elements[2]) && IsNull(grid->elements[3]));
    // The cell keeps the id of the object instead of its contents, even after object 5 has been
    // read. The next check looks it up through the graph.
    EXPECT_EQ(std::get<Ref>(grid->elements[4]).id, 5);
    EXPECT_EQ(std::get<std::int32_t>(graph.Class(grid->elements[4])->values[0]), 12);
    ExpectRoundTrip(graph);
}

// Objects handed to the caller as they are read leave the graph; references to them stay
// valid, one to an object that never comes still fails.
TEST(NrbfRead, TakenObjectsLeaveTheGraph)
{
    const auto grid = [](std::int32_t lastRef) {
        Bytes b;
        b.Header().Library(2, "AnyLibrary");
        b.U8(7).I32(1).U8(2).I32(2).I32(2).I32(2).U8(4).Str("Quenrix.Point").I32(2);
        b.U8(5).I32(3).Str("Quenrix.Point").I32(1).Str("X").U8(0).U8(8).I32(2).I32(10);
        b.U8(1).I32(4).I32(3).I32(11);
        b.U8(10);
        b.U8(9).I32(lastRef);
        b.U8(1).I32(5).I32(3).I32(12);
        // The lambda's deduced return type is Bytes, not a reference, so the caller gets a copy
        // although End returns a reference to the local b.
        return b.End();
    };
    std::vector<std::string> offers;
    ReadOptions options;
    // Answering true for each class makes the points go through takePacked and the packed store
    // instead of the ordinary object table.
    options.pack = [](const ClassInfo&) { return true; };
    options.takePacked = [&](ObjectId id, const PackedObjects::View& point) {
        offers.push_back(std::to_string(id) + "=" + std::to_string(point.bits[0]));
        // Refusing point 4 shows the other path: an object that is not taken must stay in the
        // graph, as the checks on packed confirm.
        return id != 4;
    };
    options.takeArray = [&](ObjectId id, const ArrayObject& array) {
        offers.push_back("grid " + std::to_string(id) + "/"
                         + std::to_string(array.elements.size()));
        return true;
    };
    auto graph = Read(grid(5).data, {}, options);
    ASSERT_TRUE(graph.Ok()) << graph.GetError().ToString();
    // The order is part of the check. Points 3 and 4 are offered while the grid's cells are being
    // read, the grid follows once its cells are complete, and point 5 comes last because it is a
    // later record. The grid is thus handed over while its reference to 5 is still open.
    EXPECT_EQ(offers, (std::vector<std::string>{"3=10", "4=11", "grid 1/4", "5=12"}));
    EXPECT_EQ(graph.Get().root, Value{Ref{1}});
    EXPECT_TRUE(graph.Get().objects.empty());
    EXPECT_EQ(graph.Get().packed.Size(), 1u); // the one not taken
    EXPECT_TRUE(graph.Get().packed.Contains(4));
    // The last cell now refers to 6, which no record defines. The reader has to remember which ids
    // it has seen even though the taken objects are gone, or it could not tell this case from the
    // one above.
    auto missing = Read(grid(6).data, {}, options);
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.GetError().message.find("missing object 6"), std::string::npos);
}

TEST(NrbfRead, PrimitiveAndStringArrays)
{
    Bytes b;
    b.Header().Library(2, "L").U8(5).I32(1).Str("C").I32(3).Str("ints").Str("names").Str("offset");
    // The three members are a primitive array (7), a string array (6) and an object (2). The
    // primitive array alone has extra information, element type 8, and the library id ends the
    // list.
    b.U8(7).U8(6).U8(2).U8(8).I32(2);
    b.U8(9).I32(3).U8(9).I32(4).U8(9).I32(6);
    b.U8(15).I32(3).I32(3).U8(8).I32(1).I32(-2).I32(300);
    // String 5 is defined in the first cell and referred to in the third, with a null between
    // them. The reference counts as a cell of its own, so the array has three.
    b.U8(17).I32(4).I32(3).String(5, "x").U8(10).U8(9).I32(5);
    // Array type 3 is a one-dimensional array with a lower bound: after rank 1 and length 2 comes
    // the bound 5, ahead of the element type. Its two doubles follow without type bytes.
    b.U8(7).I32(6).U8(3).I32(1).I32(2).I32(5).U8(0).U8(6).F64(0.25).F64(-0.0);
    b.End();
    const Graph graph = ReadOk(b);
    const ClassObject& c = RootClass(graph);
    const ArrayObject* ints = graph.Array(*c.Member("ints"));
    ASSERT_NE(ints, nullptr);
    EXPECT_EQ(ints->form, ArrayForm::SinglePrimitive);
    EXPECT_EQ(std::get<std::int32_t>(ints->elements[2]), 300);
    const ArrayObject* names = graph.Array(*c.Member("names"));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(std::get<std::string>(names->elements[0]), "x");
    EXPECT_TRUE(IsNull(names->elements[1]));
    EXPECT_EQ(std::get<std::string>(names->elements[2]), "x");
    const ArrayObject* offset = graph.Array(*c.Member("offset"));
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->lowerBounds, std::vector<std::int32_t>{5});
    ExpectRoundTrip(graph);
}

TEST(NrbfRead, JaggedArray)
{
    Bytes b;
    b.Header().U8(7).I32(1).U8(1).I32(1).I32(2).U8(7).U8(8);
    // The inner array is written in place as the first cell, and the null after it fills the
    // second. The outer array's element type, 7 with 8, says that its cells are arrays of Int32.
    b.U8(15).I32(2).I32(1).U8(8).I32(42).U8(10).End();
    const Graph graph = ReadOk(b);
    const ArrayObject* outer = graph.Array(graph.root);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->arrayType, BinaryArrayType::Jagged);
    const ArrayObject* inner = graph.Array(outer->elements[0]);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(std::get<std::int32_t>(inner->elements[0]), 42);
    ExpectRoundTrip(graph);
}

TEST(NrbfRead, PrimitiveKindsAndLongString)
{
    const std::string longText(300, 'z');
    // The top two bits of a raw date-time hold its kind and the other 62 its ticks. Kind 1 is UTC,
    // and ToDateTime has to separate the two parts to get the ticks back.
    const std::uint64_t utcRaw = (std::uint64_t{1} << 62) | 637'000'000'000'000'000u;
    Bytes b;
    b.Header()
        .U8(2)
        .I32(1)
        .Str("P")
        .I32(7)
        .Str("c")
        .Str("d")
        .Str("t")
        .Str("u")
        .Str("l")
        .Str("e")
        .Str("s");
    // Record type 2 names no member types, so each primitive is wrapped in record 8 with its own
    // type byte. A character is stored as UTF-8: C3 A4 is two bytes but one UTF-16 unit.
    b.U8(8).U8(3).U8(0xC3).U8(0xA4);            // 'ä'
    b.U8(8).U8(5).Str("-12.50");                // decimal
    // Ticks are 100 nanoseconds long, so 36,000,000,000 of them make 3600 seconds.
    b.U8(8).U8(12).U64(36'000'000'000);         // one hour
    b.U8(8).U8(13).U64(utcRaw);                 // UTC date-time
    b.String(2, longText);                      // two-byte length
    b.U8(8).U8(13).U64(std::uint64_t{3} << 62); // kind bits 3
    b.String(3, "\xC3\xBC\xFF");                // malformed tail becomes U+FFFD
    b.End();
    const Graph graph = ReadOk(b);
    const ClassObject& p = RootClass(graph);
    EXPECT_EQ(std::get<Char>(p.values[0]).value, u'\u00E4');
    EXPECT_EQ(std::get<Decimal>(p.values[1]).text, "-12.50");
    EXPECT_EQ(std::get<TimeSpan>(p.values[2]).ticks, 36'000'000'000);
    const auto time = std::get<DateTimeRaw>(p.values[3]).ToDateTime();
    ASSERT_TRUE(time);
    EXPECT_EQ(time->Kind(), Quenrix::DateTimeKind::Utc);
    EXPECT_EQ(time->Ticks(), 637'000'000'000'000'000);
    EXPECT_EQ(std::get<std::string>(p.values[4]), longText);
    EXPECT_EQ(std::get<DateTimeRaw>(p.values[5]).ToDateTime()->Kind(),
              Quenrix::DateTimeKind::Local);
    // The first two bytes are a valid character and stay; the lone FF is replaced by EF BF BD. The
    // round trip below compares graphs that already hold the replaced text, so it does not ask for
    // the FF back.
    EXPECT_EQ(std::get<std::string>(p.values[6]), "\xC3\xBC\xEF\xBF\xBD");
    ExpectRoundTrip(graph);
}

TEST(NrbfRead, CyclesThroughReferences)
{
    Bytes b;
    b.Header().U8(4).I32(1).Str("Node").I32(1).Str("next").U8(2).U8(9).I32(2);
    // The second node borrows the metadata of the first and points back to it, closing the cycle.
    // Since links are kept as ids, neither node has to contain the other.
    b.U8(1).I32(2).I32(1).U8(9).I32(1).End();
    const Graph graph = ReadOk(b);
    const ClassObject* second = graph.Class(RootClass(graph).values[0]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::get<Ref>(second->values[0]).id, 1);
    ExpectRoundTrip(graph);
}

TEST(NrbfRead, StringRoot)
{
    Bytes b;
    b.Header(4).String(4, "just text").End();
    const Graph graph = ReadOk(b);
    // A root that is a string is held in root as text, not as a reference, and the id 4 from the
    // header is not kept there. The writer has to make a string record and a root id for it again.
    EXPECT_EQ(std::get<std::string>(graph.root), "just text");
    ExpectRoundTrip(graph);
}

TEST(NrbfWrite, BytesOfSimpleClassAsDotNetWritesThem)
{
    Graph graph;
    auto info = std::make_shared<ClassInfo>();
    info->name = "Quenrix.Point";
    info->libraryName = "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    info->memberNames = {"X", "Y", "Name"};
    info->memberTypes = {TypeInfo::Of(PrimitiveType::Int32), TypeInfo::Of(PrimitiveType::Double),
                         TypeInfo::String()};
    graph.root = graph.Add(ClassObject{info, {std::int32_t{-7}, Double{1.5}, std::string("ab")}});
    auto written = Write(graph);
    ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
    // Comparing whole streams also fixes the numbering and order: the object has id 1, the library
    // takes 2 and the string 3, and the library record precedes the class that names it.
    EXPECT_EQ(written.Get(), PointStream("ab").data);
}

TEST(NrbfWrite, ClassWithIdNullRunsAndSharedStrings)
{
    Graph graph;
    auto point = std::make_shared<ClassInfo>();
    point->name = "Quenrix.Point";
    point->libraryName = "L";
    point->memberNames = {"Name"};
    point->memberTypes = {TypeInfo::String()};
    std::vector<Value> elements(300);
    elements[0] = graph.Add(ClassObject{point, {std::string("same")}});
    elements[1] = graph.Add(ClassObject{point, {std::string("same")}});
    // Cells 0 and 299 refer to the same object, so the last cell must be written as a reference,
    // not as a second record.
    elements[299] = elements[0];
    graph.root = graph.Add(ArrayObject::Single(TypeInfo::Object(), elements));
    auto written = Write(graph);
    ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
    const auto& bytes = written.Get();
    // One library, one full class record, one ClassWithId, one ObjectNullMultiple of 297.
    auto count = [&](std::vector<std::uint8_t> needle) {
        int n = 0;
        // The bound is tested as a sum because bytes.size() - needle.size() would wrap round to a
        // huge value if the output were shorter than the needle.
        for (std::size_t i = 0; i + needle.size() <= bytes.size(); ++i)
            n += std::equal(needle.begin(), needle.end(), bytes.begin() + i);
        return n;
    };
    EXPECT_EQ(count({'s', 'a', 'm', 'e'}), 1);
    // Cells 2 to 298 are null, 297 in a row. That is 256 + 41, so the four-byte count reads 41, 1,
    // 0, 0.
    EXPECT_EQ(count({14, 41, 1, 0, 0}), 1);
    EXPECT_EQ(count({'Q', 'u', 'e', 'n', 'r', 'i', 'x'}), 1);
    auto back = Read(bytes);
    ASSERT_TRUE(back.Ok()) << back.GetError().ToString();
    EXPECT_TRUE(back.Get() == graph);
}

// New ids (libraries, strings) fill the gaps left by the graph's ids, skipping negations of
// existing ids; extreme ids cost no more than others.
TEST(NrbfWrite, NewIdsSkipTakenIdsAndTheirNegations)
{
    Graph graph;
    auto holder = std::make_shared<ClassInfo>();
    holder->name = "Quenrix.Holder";
    holder->libraryName = "L";
    holder->memberNames = {"a", "b", "c", "state", "far"};
    holder->memberTypes = {TypeInfo::String(), TypeInfo::String(), TypeInfo::String(),
                           TypeInfo::Class("Quenrix.State", "L"), TypeInfo::Object()};
    auto state = std::make_shared<ClassInfo>();
    state->name = "Quenrix.State";
    state->libraryName = "L";
    state->memberNames = {"value__"};
    state->memberTypes = {TypeInfo::Of(PrimitiveType::Int32)};
    // The objects are placed under chosen ids instead of going through Add, which leaves gaps at
    // 1, 3, 4, 6 and 7. Of these 3 is barred because -3 is in use.
    graph.objects.emplace(2, ClassObject{holder,
                                         {std::string("a"), std::string("b"), std::string("c"),
                                          Ref{-3}, Ref{INT32_MAX}}});
    graph.objects.emplace(-3, ClassObject{state, {std::int32_t{1}}, true});
    graph.objects.emplace(5, ClassObject{state, {std::int32_t{2}}});
    graph.objects.emplace(INT32_MAX, ClassObject{state, {std::int32_t{3}}});
    // The negation of INT32_MIN does not fit into 32 bits, so it is the edge case for the check on
    // negated ids. Nothing refers to this object or to 5, yet the round trip expects both to be
    // written.
    graph.objects.emplace(INT32_MIN, ClassObject{state, {std::int32_t{4}}});
    graph.root = Ref{2};
    auto written = Write(graph);
    ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
    const auto& bytes = written.Get();
    const auto has = [&](std::vector<std::uint8_t> needle) {
        return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
    };
    // The needle is a whole record start: type 12, the id in four bytes, the text length 1 and the
    // text. This ties the id to that very library and not to a stray 1 elsewhere.
    EXPECT_TRUE(has({12, 1, 0, 0, 0, 1, 'L'})); // library: 1
    EXPECT_TRUE(has({6, 4, 0, 0, 0, 1, 'a'}));  // 2 and 3 (-3) taken
    EXPECT_TRUE(has({6, 6, 0, 0, 0, 1, 'b'}));  // 5 taken
    EXPECT_TRUE(has({6, 7, 0, 0, 0, 1, 'c'}));
    ExpectRoundTrip(graph);
}

TEST(NrbfModel, ObjectTableTakesAnyIdsInAnyOrder)
{
    // Sequential ids, ids far ahead of them (stored sparse until the dense part reaches them),
    // value types' negative ids and the extremes.
    std::vector<ObjectId> ids{3000, -2500, INT32_MAX, INT32_MIN, 0, -1};
    for (ObjectId id = 1; id < 4000; ++id)
        if (id != 3000)
            ids.push_back(id);
    // Kind and content both follow from the id, so an entry stored under the wrong id shows up as
    // a mismatch. Ids divisible by 7 become arrays, 0 among them; the others, such as 1 and 3000,
    // become class objects.
    const auto object = [](ObjectId id) {
        return id % 7 == 0 ? Object(
                   ArrayObject::Single(TypeInfo::Of(PrimitiveType::Int32), {std::int32_t{id}}))
                           : Object(ClassObject{nullptr, {std::int32_t{id}}});
    };
    ObjectTable forward;
    ObjectTable backward;
    for (const ObjectId id : ids)
        ASSERT_TRUE(forward.emplace(id, object(id)).second) << id;
    // Inserting in reverse makes the small ids arrive from 3999 downwards and the far and negative
    // ones last, the opposite of the first table. The tables must still compare equal further
    // down.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        ASSERT_TRUE(backward.emplace(*it, object(*it)).second) << *it;
    for (const ObjectId id : ids) {
        ASSERT_TRUE(backward.contains(id)) << id;
        const auto it = backward.find(id);
        ASSERT_NE(it, backward.end()) << id;
        EXPECT_EQ(it->first, id);
        EXPECT_TRUE(it->second == object(id)) << id;
        EXPECT_EQ(it->second.IsArray(), id % 7 == 0) << id;
    }
    // A second insert under a taken id must change nothing and return the entry already there. The
    // comparison with the other table later would expose a replaced object.
    const auto again = backward.emplace(3000, ClassObject{});
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->first, 3000);
    EXPECT_FALSE(backward.contains(-3000));
    EXPECT_FALSE(backward.contains(INT32_MAX - 1));
    // The loop above stops at 3999, so 4000 is the first id past the sequential ones.
    EXPECT_THROW(backward.at(4000), std::out_of_range);
    EXPECT_EQ(forward.size(), ids.size());
    std::size_t seen = 0;
    for (const auto& [id, value] : forward)
        seen += value == object(id);
    // Entries that do not match their id are not counted, so one that is skipped or paired with
    // the wrong object leaves the sum short.
    EXPECT_EQ(seen, ids.size());
    EXPECT_TRUE(forward == backward);
    ObjectTable copy = forward;
    EXPECT_TRUE(copy == forward);
    // Changing an array and a class object in the copy must leave the source as it was, so a copy
    // may not share its objects. Id 7 is used because it holds an array and id 1 because it holds
    // a class object.
    copy.at(7).Array()->elements[0] = std::int32_t{-7};
    copy.at(1).Class()->values[0] = std::int32_t{-1};
    EXPECT_FALSE(copy == forward);
    EXPECT_EQ(std::get<std::int32_t>(forward.at(7).Array()->elements[0]), 7);
}

TEST(NrbfWrite, RejectsInconsistentGraphs)
{
    Graph graph;
    auto info = std::make_shared<ClassInfo>();
    info->name = "C";
    info->memberNames = {"x"};
    info->memberTypes = {TypeInfo::Of(PrimitiveType::Int32)};
    graph.root = graph.Add(ClassObject{info, {std::string("not an int")}});
    EXPECT_FALSE(Write(graph).Ok());
    graph.Class(graph.root)->values[0] = Ref{99};
    // The object shares this ClassInfo, so the change reaches the graph. Widening the type to
    // Object removes the first mismatch and leaves the dangling reference to 99 as the reason to
    // refuse.
    info->memberTypes = {TypeInfo::Object()};
    EXPECT_FALSE(Write(graph).Ok());
    Graph empty;
    EXPECT_FALSE(Write(empty).Ok());
}

TEST(NrbfDotNet, ListDictionaryDateTimeOffsetEnum)
{
    const std::string lib = DotNet::LibraryName("Quenrix");
    EXPECT_EQ(lib, "Quenrix, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(DotNet::ListName(DotNet::Qualified("Quenrix.Point", lib)),
              "System.Collections.Generic.List`1[[Quenrix.Point, Quenrix, Version=1.0.0.0, "
              "Culture=neutral, PublicKeyToken=null]]");
    EXPECT_EQ(DotNet::StringComparerName(),
              "System.Collections.Generic.GenericEqualityComparer`1[[System.String, mscorlib, "
              "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]");

    Graph graph;
    auto holder = std::make_shared<ClassInfo>();
    holder->name = "Holder";
    holder->libraryName = lib;
    holder->memberNames = {"ints", "names", "status", "when"};
    const std::string statusName = "CompletedTests+TestStatus";
    holder->memberTypes = {
        TypeInfo::Class(DotNet::ListName(DotNet::QualifiedSystem("System.Int32")), lib),
        TypeInfo::SystemClass(
            DotNet::StringDictionaryName(DotNet::QualifiedSystem("System.String"))),
        TypeInfo::Class(statusName, lib), TypeInfo::SystemClass("System.DateTimeOffset")};
    // The member's class name stays as it is, but its type becomes a system class: the list itself
    // belongs to the .NET base library.
    holder->memberTypes[0] = TypeInfo::SystemClass(holder->memberTypes[0].className);
    const Ref ints = DotNet::AddList(
        graph, TypeInfo::Of(PrimitiveType::Int32), DotNet::QualifiedSystem("System.Int32"),
        {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}, std::int32_t{4}, std::int32_t{5}});
    const Ref names = DotNet::AddStringDictionary(
        graph, TypeInfo::String(), DotNet::QualifiedSystem("System.String"),
        {{"dev1", std::string("maker1")}, {"dev2", Value{}}});
    const Ref status = DotNet::AddEnum(graph, statusName, lib, std::int32_t{6});
    const Ref when = DotNet::AddDateTimeOffset(graph, 638'000'000'000'000'000, 120);
    graph.root = graph.Add(ClassObject{holder, {ints, names, status, when}});
    ExpectRoundTrip(graph);

    const auto items = DotNet::ListItems(graph, ints);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 5u);
    // Five items sit in an array of eight cells, as a .NET list grows from 4 to 8. ListItems above
    // returns the five in use and not the spare cells.
    EXPECT_EQ(graph.Array(graph.Class(ints)->values[0])->elements.size(), 8u); // capacity
    const auto pairs = DotNet::StringDictionaryPairs(graph, names);
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->size(), 2u);
    EXPECT_EQ((*pairs)[0].first, "dev1");
    EXPECT_EQ(std::get<std::string>((*pairs)[0].second), "maker1");
    EXPECT_EQ(std::get<std::int32_t>(*DotNet::EnumValue(graph, status)), 6);
    // Two entries give a table size of 3, the smallest prime .NET uses for its dictionaries.
    EXPECT_EQ(std::get<std::int32_t>(graph.Class(names)->values[2]), 3); // HashSize

    Graph empty;
    empty.root = DotNet::AddStringDictionary(empty, TypeInfo::String(), "x", {});
    // With no entries the array of pairs is left out together with its member, as .NET does, so
    // the class has three members instead of four. Readers must not expect the fourth.
    EXPECT_EQ(empty.Class(empty.root)->info->memberNames.size(), 3u);
    ExpectRoundTrip(empty);
}

namespace {

// The offset is where the reader must place its error, and the message is a fragment to be found
// in the error text. The name just labels a failing case in the output.
struct Hostile {
    const char* name;
    Bytes bytes;
    std::size_t offset;
    const char* message;
};

Bytes Deep(int depth)
{
    Bytes b;
    b.Header();
    // Each level opens a class whose one member is the next level, and takes 1 + 4 + 2 + 4 + 2 + 1
    // = 14 bytes. The 66th record thus starts at 17 + 65 * 14 = 927, where the nesting error is
    // expected.
    for (int i = 0; i < depth; ++i)
        b.U8(4).I32(i + 1).Str("N").I32(1).Str("n").U8(2);
    b.U8(10).End();
    return b;
}

} // namespace

TEST(NrbfRead, HostileInputsGiveErrorsWithOffsets)
{
    std::vector<Hostile> cases;
    cases.push_back({"empty", Bytes{}, 0, "truncated"});
    cases.push_back({"no header", Bytes{}.U8(11), 0, "not an MS-NRBF"});
    cases.push_back({"bad version", Bytes{}.U8(0).I32(1).I32(-1).I32(2).I32(0), 9, "version"});
    cases.push_back({"no message end", Bytes{}.Header(), 17, "truncated"});
    cases.push_back({"bad record type", Bytes{}.Header().U8(0x63), 17, "record type 99"});
    // The five length bytes decode to 0x7FFFFFFF, a length in range, but one byte of text follows.
    // The error is therefore placed at the text, offset 27, after the length at 22.
    cases.push_back(
        {"huge string",
         Bytes{}.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).U8('a'), 27,
         "truncated"});
    // The fifth byte, 0x7F, is shifted by 28 and so sets bits above the 31 that a length may use.
    // The error points to the start of the length, not to its last byte.
    cases.push_back({"6-byte length",
                     Bytes{}.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F), 22,
                     "length out of range"});
    cases.push_back({"negative member count", Bytes{}.Header().U8(4).I32(1).Str("C").I32(-1), 24,
                     "negative member count"});
    cases.push_back({"huge member count", Bytes{}.Header().U8(4).I32(1).Str("C").I32(0x7FFFFFFF),
                     24, "exceeds"});
    cases.push_back({"negative array length", Bytes{}.Header().U8(16).I32(1).I32(-5), 22,
                     "negative array length"});
    cases.push_back({"huge primitive array", Bytes{}.Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8),
                     27, "exceeds"});
    // A null run could fill such an array from a few bytes, so the size of the input cannot rule
    // it out as it does for primitive arrays. The limit on values has to.
    cases.push_back(
        {"huge null array", Bytes{}.Header().U8(16).I32(1).I32(0x7FFFFFFF), 26, "values"});
    // The product is 2 to the power of 32, which would wrap to 0 in 32-bit arithmetic. The error
    // is placed at the second length, 31, where the product grows too large.
    cases.push_back({"huge rectangle",
                     Bytes{}.Header().U8(7).I32(1).U8(2).I32(2).I32(65536).I32(65536), 31,
                     "too large"});
    cases.push_back({"bad rank", Bytes{}.Header().U8(7).I32(1).U8(0).I32(2), 23, "rank"});
    // That the object is missing is known when the stream ends, yet the error must name the place
    // of the reference, 26. The reader has to keep the offset of each open reference.
    cases.push_back({"missing reference", Bytes{}.Header().U8(16).I32(1).I32(1).U8(9).I32(42).End(),
                     26, "missing object 42"});
    cases.push_back({"missing root", Bytes{}.Header(9).String(1, "x").End(), 1, "root"});
    cases.push_back({"deep nesting", Deep(100), 17 + 65 * 14, "nested deeper"});
    cases.push_back({"null run in member",
                     Bytes{}.Header().U8(4).I32(1).Str("C").I32(1).Str("a").U8(2).U8(13).U8(2), 31,
                     "null run outside"});
    // One of the two cells is filled, so a run of five has room for one. The error points to the
    // run's record at 27.
    cases.push_back({"null run overrun",
                     Bytes{}.Header().U8(16).I32(1).I32(2).U8(10).U8(13).U8(5).End(), 27,
                     "overruns"});
    cases.push_back({"unknown metadata", Bytes{}.Header().U8(1).I32(1).I32(5), 22, "metadata"});
    cases.push_back(
        {"duplicate id", Bytes{}.Header().String(1, "a").String(1, "b").End(), 24, "twice"});
    cases.push_back({"undefined library", Bytes{}.Header().U8(3).I32(1).Str("C").I32(0).I32(7), 28,
                     "library 7"});
    cases.push_back({"invalid primitive", Bytes{}.Header().U8(16).I32(1).I32(1).U8(8).U8(4), 27,
                     "primitive type 4"});
    // A string and an array share one range of ids, so the clash has to be found across kinds, and
    // also for an id far from the others.
    cases.push_back({"duplicate far id",
                     Bytes{}.Header().String(0x7FFFFFFF, "a").U8(16).I32(0x7FFFFFFF).I32(0).End(),
                     24, "twice"});
    cases.push_back({"duplicate negative class id",
                     Bytes{}.Header().U8(4).I32(-5).Str("C").I32(0).U8(4).I32(-5).Str("D").I32(0),
                     28, "twice"});
    cases.push_back({"missing far reference",
                     Bytes{}.Header().U8(16).I32(1).I32(1).U8(9).I32(std::int64_t{INT32_MIN}).End(),
                     26, "missing object -2147483648"});
    cases.push_back({"invalid binary type",
                     Bytes{}.Header().U8(4).I32(1).Str("C").I32(1).Str("a").U8(9), 30,
                     "binary type 9"});

    for (const Hostile& c : cases) {
        auto result = Read(c.bytes.data);
        ASSERT_FALSE(result.Ok()) << c.name;
        EXPECT_EQ(result.GetError().offset, c.offset)
            << c.name << ": " << result.GetError().ToString();
        EXPECT_NE(result.GetError().message.find(c.message), std::string::npos)
            << c.name << ": " << result.GetError().ToString();
    }
}

TEST(NrbfRead, EveryTruncationFailsCleanly)
{
    const Bytes full = PointStream("text");
    // Stops one byte short of the full stream, so the last case lacks nothing but the end record,
    // and even that must fail.
    for (std::size_t size = 0; size < full.Size(); ++size) {
        const std::vector<std::uint8_t> part(full.data.begin(),
                                             full.data.begin() + static_cast<std::ptrdiff_t>(size));
        auto result = Read(part);
        EXPECT_FALSE(result.Ok()) << size;
    }
}

TEST(NrbfRead, ValueLimitIsConfigurable)
{
    Bytes b;
    // A null run of five bytes fills all 1000 cells, so the input is small while the graph is not.
    // The default limits accept it and a limit of 100 values does not.
    b.Header().U8(16).I32(1).I32(1000).U8(14).I32(1000).End();
    EXPECT_TRUE(Read(b.data).Ok());
    EXPECT_FALSE(Read(b.data, ReadLimits{100, 64}).Ok());
}
