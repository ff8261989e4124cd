// The store records against streams written by .NET's BinaryFormatter (tests/records/interop)
// and against streams we build by hand to show one fault each.
#include "records/store/StoreCodec.h"
#include "records/FileBytes.h"
#include "records/nrbf/DotNet.h"
#include "records/nrbf/NrbfReader.h"
#include "records/nrbf/NrbfWriter.h"

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

namespace Nrbf = Quenrix::Nrbf;

// QX_STORE_FIXTURES is a string literal supplied by the build and joined to the rest of the path
// at compile time. A file that cannot be read fails the test but still returns empty bytes, so the
// caller's own checks run on.
QByteArray Fixture(const char* variant, const char* file)
{
    const QString path = QStringLiteral(QX_STORE_FIXTURES "/%1/%2").arg(variant, file);
    QString error;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, &error);
    EXPECT_TRUE(bytes) << error.toStdString();
    return bytes.value_or(QByteArray());
}

// A failed read is recorded with the codec's message and gives an empty record. Callers that index
// into users or tests therefore assert the sizes first when they depend on the fixture's content.
GameProgressData ReadProgress(const QByteArray& bytes)
{
    QString error;
    std::optional<GameProgressData> progress = StoreCodec::ReadGameProgress(bytes, &error);
    EXPECT_TRUE(progress) << error.toStdString();
    return progress.value_or(GameProgressData{});
}

// Runs a graph through the general writer, so tests can feed the codec streams that it would not
// write itself. The QByteArray copies the bytes and does not depend on the writer's buffer.
QByteArray ToBytes(const Nrbf::Graph& graph)
{
    auto written = Nrbf::Write(graph);
    EXPECT_TRUE(written.Ok());
    return QByteArray(reinterpret_cast<const char*>(written.Get().data()),
                      static_cast<qsizetype>(written.Get().size()));
}

// A root object of one class whose members are given as (name, type, value).
Nrbf::Graph
RootObject(const std::string& className,
           const std::vector<std::tuple<std::string, Nrbf::TypeInfo, Nrbf::Value>>& members)
{
    auto info = std::make_shared<Nrbf::ClassInfo>();
    info->name = className;
    // A library name unlike those in the fixtures: streams built here are read successfully only
    // if the codec ignores which library a class claims to come from.
    info->libraryName = "Elsewhere, Version=3.2.1.0, Culture=neutral, PublicKeyToken=null";
    std::vector<Nrbf::Value> values;
    for (const auto& [name, type, value] : members) {
        // Names, types and values are parallel lists: entry i of each describes the same member,
        // so all three have to grow together.
        info->memberNames.push_back(name);
        info->memberTypes.push_back(type);
        values.push_back(value);
    }
    Nrbf::Graph graph;
    graph.root = graph.Add(Nrbf::ClassObject{std::move(info), std::move(values), false});
    return graph;
}

TEST(StoreCodec, ReadsWhatBinaryFormatterWrote)
{
    QString error;
    const auto settings = StoreCodec::ReadBasicParams(Fixture("rich", "dv.dat"), &error);
    ASSERT_TRUE(settings) << error.toStdString();
    EXPECT_EQ(settings->param_selectedLang, QStringLiteral("Русский"));
    EXPECT_EQ(settings->type1, AnalizType::MG);
    EXPECT_EQ(settings->ampTime, 2147483647);
    EXPECT_TRUE(settings->doctors_email.isNull());
    // The codec hands back the stored 0 as it is. Raising it to 2 is the work of
    // MainDataStorage::Init, not of reading.
    EXPECT_EQ(settings->numClusters, 0);

    const GameProgressData progress = ReadProgress(Fixture("rich", "gp.dat"));
    ASSERT_EQ(progress.users.size(), 2u);
    ASSERT_EQ(progress.completedTests.size(), 5u);
    // Shared objects stay shared.
    EXPECT_EQ(progress.currentUser, progress.users[1]);
    // These compare pointers, not contents: two equal copies would fail, because a test reached by
    // two routes must be one object.
    EXPECT_EQ(progress.currentTest, progress.completedTests[2]);
    EXPECT_EQ(*progress.gadgetDict.Find(QStringLiteral("1A2B3C01")), progress.completedTests[0]);
    EXPECT_NE(*progress.gadgetDict.Find(QStringLiteral("FFFFFFFFFFFFFFFF")), nullptr);
    // Find gives a pointer to the stored entry, so this is a key that exists and holds a null
    // test, which is different from a key that is absent.
    EXPECT_EQ(*progress.gadgetDict.Find(QStringLiteral("EMPTY")), nullptr);
    // The length is passed explicitly because the text contains a NUL, at which the string would
    // otherwise end: A, B, NUL and four digits make 7.
    EXPECT_EQ(progress.users[1]->passport, QString::fromUtf16(u"AB\u00001234", 7));
    EXPECT_TRUE(progress.users[1]->email.isNull());

    const CompletedTests& a = *progress.completedTests[0];
    EXPECT_EQ(a.cartridgeID, QString::fromUtf16(u"PAT\u0000\u0000Müller", 11));
    EXPECT_EQ(a.deviceStatus.uLastError, 0x8001);
    EXPECT_EQ(static_cast<int>(a.deviceStatus.Flags), 2 | 32 | 64);
    EXPECT_EQ(a.res4, INT32_MIN);
    ASSERT_TRUE(a.preset && a.sample && a.sample->Points);
    EXPECT_TRUE(a.preset->isProkol);
    EXPECT_EQ(a.sample->DateTimeStart->Kind(), DateTimeKind::Utc);
    // 330 minutes is an offset of +05:30, so offsets that are not whole hours must survive.
    EXPECT_EQ(a.sample->Time->OffsetMinutes(), 330);
    EXPECT_FALSE(a.sample->ThresholdTimes[1]);
    EXPECT_EQ(a.sample->Points->size(), 12u);
    EXPECT_EQ((*a.sample->Points)[1][1].RawY, 1e21);
    // Two cells of the grid hold equal points, so a value used in more than one place has to
    // arrive in both.
    EXPECT_EQ((*a.sample->Points)[3][3], (*a.sample->Points)[2][2]);
    EXPECT_TRUE(a.sampleNulls.Empty());

    const CompletedTests& b = *progress.completedTests[1];
    EXPECT_FALSE(b.preset);
    EXPECT_EQ(b.sample->DateTimeStart->Kind(), DateTimeKind::Unspecified);
    // An empty grid, a missing grid and a missing sample are three separate states, checked here
    // in turn on the second, third and fourth test.
    EXPECT_TRUE(b.sample->Points && b.sample->Points->empty());
    EXPECT_FALSE(progress.completedTests[2]->sample->Points);
    EXPECT_FALSE(progress.completedTests[3]->sample);

    const CompletedTests& e = *progress.completedTests[4];
    // The in-memory sample cannot hold null arrays or null points, so sampleNulls remembers where
    // the stream had them. Cells are listed as row and column: here the third point of the second
    // row.
    EXPECT_TRUE(e.sampleNulls.states && e.sampleNulls.channels && e.sampleNulls.thresholdTimes);
    EXPECT_EQ(e.sampleNulls.points, (std::vector<std::pair<int, int>>{{1, 2}}));

    const auto codes = StoreCodec::ReadCodes(Fixture("rich", "cf.dat"), &error);
    ASSERT_TRUE(codes) << error.toStdString();
    EXPECT_EQ(codes->shortCodes.size(), codes->longCodes.size());
}

TEST(StoreCodec, AutoPropertyNamesReadLikeFields)
{
    const GameProgressData fields = ReadProgress(Fixture("rich", "gp.dat"));
    // In this variant members carry the names C# gives the hidden fields of automatic properties,
    // such as <name>k__BackingField. They must lead to the same record as plain field names.
    const GameProgressData autoProps = ReadProgress(Fixture("rich-autoprops", "gp.dat"));
    EXPECT_TRUE(SameContent(fields, autoProps));
    ASSERT_EQ(autoProps.completedTests.size(), 5u);
    EXPECT_EQ(autoProps.completedTests[0]->sample->User, std::optional<std::string>("Zoë Ågren"));
}

TEST(StoreCodec, WhatWeWriteReadsBackWithNullsAndSharing)
{
    for (const char* variant : {"default", "rich"}) {
        SCOPED_TRACE(variant);
        const GameProgressData original = ReadProgress(Fixture(variant, "gp.dat"));
        QString error;
        const auto bytes = StoreCodec::Write(original, &error);
        ASSERT_TRUE(bytes) << error.toStdString();
        const GameProgressData again = ReadProgress(*bytes);
        EXPECT_TRUE(SameContent(original, again));
        // Guards the indexes below, which need a second user and a fifth test; a variant without
        // tests is only compared as a whole.
        if (!original.completedTests.empty()) {
            EXPECT_EQ(again.currentUser, again.users[1]);
            EXPECT_EQ(*again.gadgetDict.Find(QStringLiteral("1A2B3C01")), again.completedTests[0]);
            // The remembered nulls must come back as well, otherwise a second save would turn them
            // into ordinary values.
            EXPECT_EQ(again.completedTests[4]->sampleNulls,
                      original.completedTests[4]->sampleNulls);
            // Null and empty strings stay apart.
            EXPECT_TRUE(again.users[1]->email.isNull());
            EXPECT_FALSE(again.users[1]->clinic_name.isNull());
        }
    }
}

// Point grids go from the records straight into the stream; the bytes are those the writer
// gives for the whole graph read back, null cells included (a run across rows 1 and 2).
TEST(StoreCodec, GridsFromTheRecordsWriteAsTheWholeGraphWould)
{
    for (const char* variant : {"default", "rich"}) {
        SCOPED_TRACE(variant);
        GameProgressData progress = ReadProgress(Fixture(variant, "gp.dat"));
        if (!progress.completedTests.empty()) {
            CompletedTests& e = *progress.completedTests[4];
            ASSERT_TRUE(e.sample && e.sample->Points && e.sample->Points->size() > 2);
            // With four cells to a row these are cells 6, 7 and 8 counted through the grid, so
            // they are neighbours and form a single run of three although a row ends in between.
            e.sampleNulls.points = {{1, 2}, {1, 3}, {2, 0}};
            for (const auto& [r, c] : e.sampleNulls.points)
                e.sample->Points.Edit()[std::size_t(r)][std::size_t(c)] =
                    StoredSampleNulls::StandInPoint(r);
        }
        QString error;
        const auto bytes = StoreCodec::Write(progress, &error);
        ASSERT_TRUE(bytes) << error.toStdString();
        // The codec's output is parsed into a graph and written again by the general writer. Equal
        // bytes show that the shortcut for grids numbers and orders its records just as the
        // general writer does.
        auto graph = Nrbf::Read(std::span(reinterpret_cast<const std::uint8_t*>(bytes->constData()),
                                          static_cast<std::size_t>(bytes->size())));
        ASSERT_TRUE(graph.Ok()) << graph.GetError().ToString();
        EXPECT_TRUE(ToBytes(graph.Get()) == *bytes);
    }
}

// Points written inside their grid come before the grid is complete: read from the graph
// rather than straight into the rows, with the same result.
TEST(StoreCodec, PointsNestedInTheirGridReadAsWhenAfterIt)
{
    const QByteArray original = Fixture("rich", "gp.dat");
    auto graph = Nrbf::Read(std::span(reinterpret_cast<const std::uint8_t*>(original.constData()),
                                      static_cast<std::size_t>(original.size())));
    ASSERT_TRUE(graph.Ok()) << graph.GetError().ToString();
    int nested = 0;
    for (auto& [id, object] : graph.Get().objects)
        if (Nrbf::ClassObject* point = object.Class();
            point && point->Name() == "Quenrix.Point" && id % 2 == 0) {
            point->inlineValue = true;
            ++nested;
        }
    // Makes sure the fixture really had points to move; otherwise the comparison below would pass
    // without testing anything.
    EXPECT_GT(nested, 10);
    EXPECT_TRUE(SameContent(ReadProgress(original), ReadProgress(ToBytes(graph.Get()))));
}

TEST(StoreCodec, ChangedStandInsAreWrittenAsValues)
{
    GameProgressData progress = ReadProgress(Fixture("rich", "gp.dat"));
    CompletedTests& e = *progress.completedTests[4];
    e.sample->States[0] = SampleState::Positive;
    e.sample->Points.Edit()[1][2].RawY = 7;
    QString error;
    const GameProgressData again = ReadProgress(*StoreCodec::Write(progress, &error));
    const CompletedTests& back = *again.completedTests[4];
    EXPECT_FALSE(back.sampleNulls.states);
    EXPECT_TRUE(back.sampleNulls.channels);
    EXPECT_TRUE(back.sampleNulls.points.empty());
    EXPECT_EQ(back.sample->States[0], SampleState::Positive);
    EXPECT_EQ((*back.sample->Points)[1][2].RawY, 7);
}

TEST(StoreCodec, ToleratesOtherLibrariesUnknownAndMissingMembers)
{
    // Four things are tolerated at once: a namespace before the class name, a member nobody knows,
    // a 16-bit number for a wider setting, and all the members that are absent.
    const Nrbf::Graph graph = RootObject(
        "Old.Namespace.BasicParamsData",
        {{"param_selectedLang", Nrbf::TypeInfo::String(), std::string("Deutsch")},
         {"someLaterSetting", Nrbf::TypeInfo::Of(Nrbf::PrimitiveType::Double), Nrbf::Double{2}},
         {"<treshhold>k__BackingField", Nrbf::TypeInfo::Of(Nrbf::PrimitiveType::Int16),
          std::int16_t{44}}});
    QString error;
    const auto settings = StoreCodec::ReadBasicParams(ToBytes(graph), &error);
    ASSERT_TRUE(settings) << error.toStdString();
    // Starts from the defaults, so the comparison also proves that absent members keep their
    // default values and that the unknown one has no effect.
    BasicParamsData expected;
    expected.param_selectedLang = QStringLiteral("Deutsch");
    expected.treshhold = 44;
    EXPECT_EQ(*settings, expected);
}

TEST(StoreCodec, FaultsNameTheOffsetOrTheMember)
{
    const QByteArray good = Fixture("rich", "gp.dat");
    struct Case {
        const char* name;
        QByteArray bytes;
        // Only a part of the message is compared. For the truncated stream that is just the word
        // offset, since the exact position depends on the fixture.
        const char* message;
    };
    const Case cases[] = {
        {"empty", QByteArray(), "offset 0"},
        {"truncated", good.left(good.size() / 2), "offset "},
        {"not a stream", QByteArray("GameProgressData"), "offset 0"},
        {"other root type",
         ToBytes(
             RootObject("UserData", {{"username", Nrbf::TypeInfo::String(), std::string("x")}})),
         "GameProgressData: holds UserData, not GameProgressData"},
        {"wrong member type",
         ToBytes(RootObject("GameProgressData",
                            {{"currentUser", Nrbf::TypeInfo::String(), std::string("Admin")}})),
         "GameProgressData.currentUser: must be a UserData object"},
    };
    {
        // A list element of another type, deep enough for the message to name a path.
        Nrbf::Graph graph;
        auto user = std::make_shared<Nrbf::ClassInfo>();
        user->name = "UserData";
        user->libraryName = "X, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
        const Nrbf::Ref stranger = graph.Add(Nrbf::ClassObject{user, {}, false});
        // The list is declared as holding GadgetData. Its first element is null, which is
        // accepted, and the second is a UserData object, so the message must name index 1.
        const Nrbf::Ref list =
            Nrbf::DotNet::AddList(graph, Nrbf::TypeInfo::Class("GadgetData", user->libraryName),
                                  "GadgetData, X", {Nrbf::Value{}, stranger});
        auto root = std::make_shared<Nrbf::ClassInfo>();
        root->name = "GameProgressData";
        root->libraryName = user->libraryName;
        root->memberNames = {"assignedGadgets"};
        root->memberTypes = {Nrbf::TypeInfo::SystemClass("System.Collections.Generic.List`1")};
        graph.root = graph.Add(Nrbf::ClassObject{root, {list}, false});
        QString error;
        EXPECT_FALSE(StoreCodec::ReadGameProgress(ToBytes(graph), &error));
        // The whole message is compared here, to fix the form of the path: class, member, index in
        // brackets, then what was found and what was wanted.
        EXPECT_EQ(error, QStringLiteral("GameProgressData.assignedGadgets[1]: holds UserData, not "
                                        "GadgetData"));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(StoreCodec::ReadGameProgress(c.bytes, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    }

    // 2 to the power of 40 is a valid 64-bit integer but too large for the version setting. It
    // must be refused with an error and not cut down to fit.
    const Nrbf::Graph range = RootObject(
        "BasicParamsData",
        {{"version", Nrbf::TypeInfo::Of(Nrbf::PrimitiveType::Int64), std::int64_t{1} << 40}});
    QString error;
    EXPECT_FALSE(StoreCodec::ReadBasicParams(ToBytes(range), &error));
    EXPECT_EQ(error, QStringLiteral(
                         "BasicParamsData.version: must be an integer in range, found a number"));
}

} // namespace
} // namespace Quenrix

namespace Quenrix {
namespace {

TEST(StoreCodec, LeadingByteOrderMarkInATextIsData)
{
    GameProgressData progress = GameProgressData::Default(QStringLiteral("x"));
    progress.users[0]->fullName = QString::fromUtf16(u"\uFEFFZoë");
    QString error;
    const auto back = StoreCodec::ReadGameProgress(*StoreCodec::Write(progress, &error), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->users[0]->fullName, progress.users[0]->fullName);
}

} // namespace
} // namespace Quenrix

namespace Quenrix {
namespace {

// A Point[N,0] grid costs nothing in the file: its rows are refused before they are allocated.
TEST(StoreCodec, AGridOfImplausibleRowsIsRefusedBeforeAllocating)
{
    const QByteArray good = Fixture("rich", "gp.dat");
    auto read =
        Nrbf::Read(std::span(reinterpret_cast<const std::uint8_t*>(good.constData()), good.size()));
    ASSERT_TRUE(read.Ok());
    Nrbf::Graph graph = read.Get();
    int grids = 0;
    for (auto& [id, object] : graph.objects)
        if (Nrbf::ArrayObject* array = object.Array();
            array && array->lengths.size() == 2 && grids == 0) {
            // One million rows of no cells hold zero elements, so the element list is cleared to
            // agree with the lengths. The general reader accepts such an array, which leaves the
            // refusal to the codec.
            array->lengths = {1'000'000, 0}; // within the reader's value limit
            array->elements.clear();
            ++grids;
        }
    ASSERT_GT(grids, 0);
    QString error;
    EXPECT_FALSE(StoreCodec::ReadGameProgress(ToBytes(graph), &error));
    // The text shows that the row limit caused the refusal and not some other fault in the altered
    // stream.
    EXPECT_TRUE(error.contains(QStringLiteral("1000000 rows, more than any run")))
        << error.toStdString();
}

// Grids of null cells (one byte each in the stream, as BinaryFormatter writes them), each
// within the row limit but together more values than half a value per byte: what the writer
// writes, the reader takes.
TEST(StoreCodec, ManyNullGridsReadBackAsWritten)
{
    // With four cells to a row, six such grids hold 6 x 99,000 x 4 = 2,376,000 null cells.
    constexpr int kRows = 99'000;
    GameProgressData progress;
    for (int t = 0; t < 6; ++t) {
        Sample sample;
        PointRows rows(kRows);
        auto test = std::make_shared<CompletedTests>();
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kChannels; ++c) {
                rows[std::size_t(r)][std::size_t(c)] = StoredSampleNulls::StandInPoint(r);
                test->sampleNulls.points.emplace_back(r, c);
            }
        sample.Points = std::move(rows);
        test->sample = std::move(sample);
        progress.completedTests.push_back(test);
    }
    QString error;
    const std::optional<QByteArray> bytes = StoreCodec::Write(progress, &error);
    ASSERT_TRUE(bytes) << error.toStdString();
    const GameProgressData back = ReadProgress(*bytes);
    ASSERT_EQ(back.completedTests.size(), 6u);
    EXPECT_EQ(back.completedTests[5]->sampleNulls.points.size(), std::size_t{kRows} * kChannels);
}

// The writer counts values as the reader does: a stream read and written again holds as many
// values as the reader's limit must allow, and not one more.
TEST(StoreCodec, WriterAndReaderCountValuesAlike)
{
    const QByteArray good = Fixture("rich", "gp.dat");
    // Takes the array read from the fixture as well as the vector filled below. It only points at
    // the bytes, so these must outlive the read.
    const auto span = [](const auto& bytes) {
        return std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    };
    auto read = Nrbf::Read(span(good));
    ASSERT_TRUE(read.Ok());
    struct Out final : Nrbf::Output {
        // Growing the vector may move its storage, so the pointer is taken again after every
        // resize and the one returned earlier must no longer be used.
        std::uint8_t* Resize(std::size_t size) override
        {
            bytes.resize(size);
            return bytes.data();
        }
        std::vector<std::uint8_t> bytes;
    } out;
    std::size_t values = 0;
    ASSERT_TRUE(Nrbf::Write(read.Get(), out, &values).Ok());
    // Guards against a count that was never filled in, which would make the limits below
    // meaningless.
    ASSERT_GT(values, 100u);
    Nrbf::ReadLimits limits;
    limits.maxValues = values;
    EXPECT_TRUE(Nrbf::Read(span(out.bytes), limits).Ok());
    // One below the writer's count has to fail. Together with the read above this fixes the two
    // counts as equal: a reader counting fewer values would pass here, one counting more would
    // fail above.
    limits.maxValues = values - 1;
    EXPECT_FALSE(Nrbf::Read(span(out.bytes), limits).Ok());
}

// A list of null tests is one null run in a few bytes: within the budget it is written and
// read back; beyond it the writer refuses, never writing what its reader would refuse.
TEST(StoreCodec, NullRunsWithinTheBudgetAndBeyond)
{
    const auto withNulls = [](std::size_t nulls) {
        GameProgressData progress;
        progress.completedTests.assign(nulls, nullptr);
        return progress;
    };
    QString error;
    // This is 1,048,576 null tests. Stored one by one they would need at least a byte each, so the
    // size check of under 4096 bytes proves that they are written as a run.
    const std::optional<QByteArray> within = StoreCodec::Write(withNulls(1u << 20), &error);
    ASSERT_TRUE(within) << error.toStdString();
    EXPECT_LT(within->size(), 4096);
    EXPECT_TRUE(StoreCodec::ReadGameProgress(*within, &error)) << error.toStdString();
    // At 3,145,728 nulls the refusal has to come from the writer, since the stream would still be
    // small and only reading it back would show the problem.
    EXPECT_FALSE(StoreCodec::Write(withNulls(3u << 20), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("more than a store may hold")))
        << error.toStdString();
}

// Written in pieces, an archive of several megabytes comes out byte for byte as written
// whole; a piece the receiver refuses ends the write with an error.
TEST(StoreCodec, StreamedWriteEqualsTheWholeOne)
{
    GameProgressData progress;
    for (int t = 0; t < 5; ++t) {
        PointRows rows(3000);
        // The values depend on row, channel and test, so cells that were swapped or repeated at a
        // piece boundary would show. Row 2, channel 1 of the first test is (2, 2, 1001).
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < kChannels; ++c)
                rows[r][std::size_t(c)] =
                    Point{double(r), double(r) * 0.5 + c, double(1000 + t + c)};
        Sample sample;
        sample.Points = std::move(rows);
        auto test = std::make_shared<CompletedTests>();
        test->id = QStringLiteral("DEV%1").arg(t);
        test->sample = std::move(sample);
        progress.completedTests.push_back(test);
    }
    QString error;
    const std::optional<QByteArray> whole = StoreCodec::Write(progress, &error);
    ASSERT_TRUE(whole) << error.toStdString();
    // The later count of pieces relies on this: more than 2 MiB, in pieces of at most 1 MiB, needs
    // at least three of them.
    ASSERT_GT(whole->size(), 2 << 20);
    QByteArray streamed;
    int pieces = 0;
    // The receiver copies each piece as it arrives, because the bytes are only handed over for the
    // call. Returning true asks for the next one.
    ASSERT_TRUE(StoreCodec::Write(
        progress,
        [&](const char* bytes, std::size_t size) {
            EXPECT_LE(size, std::size_t{1} << 20);
            streamed.append(bytes, qsizetype(size));
            ++pieces;
            return true;
        },
        &error))
        << error.toStdString();
    EXPECT_GE(pieces, 3);
    EXPECT_EQ(streamed, *whole);

    int accepted = 0;
    // The receiver takes the first piece and refuses the second. A final count of 2 shows that the
    // writer stops there and offers no third piece.
    EXPECT_FALSE(StoreCodec::Write(
        progress, [&](const char*, std::size_t) { return accepted++ == 0; }, &error));
    EXPECT_EQ(accepted, 2);
    EXPECT_TRUE(error.contains(QStringLiteral("could not be written"))) << error.toStdString();
}

} // namespace
} // namespace Quenrix
