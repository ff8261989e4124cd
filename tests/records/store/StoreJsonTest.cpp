// The JSON form of the store: the reference dumps byte for byte, the nulls a stored sample
// keeps, shared objects, and the reader on malformed input.
#include "records/store/StoreJson.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <limits>
#include <string>

namespace Quenrix {
namespace {

// QX_STORE_FIXTURES has to be a string literal, because the path is joined to it when the code is
// compiled. A fixture that does not open is recorded as a failure but does not end the test, since
// this function returns a value; the caller then gets empty bytes.
QByteArray Fixture(const char* variant)
{
    QFile file(QStringLiteral(QX_STORE_FIXTURES "/%1/export.json").arg(QLatin1String(variant)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << variant;
    return file.readAll();
}

// Turns a failed import into a recorded failure and an empty store, so the calling test goes on. A
// test that indexes into the lists therefore needs either a size check first or a fixture known to
// fill them.
StoreContent Imported(const QByteArray& json)
{
    QString error;
    std::optional<StoreContent> store = StoreJson::Import(json, &error);
    EXPECT_TRUE(store) << error.toStdString();
    // The store is moved out of the local optional, which is not used again.
    return store ? std::move(*store) : StoreContent{};
}

class StoreJsonGolden : public testing::TestWithParam<const char*> {};

TEST_P(StoreJsonGolden, ExportOfImportIsTheSameBytes)
{
    const QByteArray golden = Fixture(GetParam());
    // Stops here when the fixture could not be read, so the byte comparison is not run on nothing.
    ASSERT_FALSE(golden.isEmpty());
    const QByteArray exported = StoreJson::Export(Imported(golden));
    // Compared as std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(exported.toStdString(), golden.toStdString());
}

std::string VariantName(const testing::TestParamInfo<const char*>& variant)
{
    // GoogleTest does not accept a hyphen in a parameter's name, so "rich-autoprops" becomes
    // "richautoprops". Two variants that differ only in hyphens would collide.
    std::string name = variant.param;
    std::erase(name, '-');
    return name;
}

// The prefix keeps these under the StoreJson* filter.
INSTANTIATE_TEST_SUITE_P(StoreJson, StoreJsonGolden,
                         testing::Values("default", "rich", "rich-autoprops"), VariantName);

TEST(StoreJson, ImportRestoresSharedObjects)
{
    const StoreContent store = Imported(Fixture("rich"));
    const GameProgressData& p = store.progress;
    // The sizes are asserted first because the lines below index up to users[1] and
    // completedTests[2].
    ASSERT_EQ(p.users.size(), 2u);
    ASSERT_EQ(p.completedTests.size(), 5u);
    // These compare pointers, not contents: the current user, the current test and the gadget's
    // test must be the very objects in the lists. Equal copies would fail, and a later change to
    // one would miss the other.
    EXPECT_EQ(p.currentUser, p.users[1]);
    EXPECT_EQ(p.currentTest, p.completedTests[2]);
    EXPECT_EQ(*p.gadgetDict.Find(QStringLiteral("1A2B3C01")), p.completedTests[0]);
    // Equal text, but no list element to share with.
    const TestPtr other = *p.gadgetDict.Find(QStringLiteral("FFFFFFFFFFFFFFFF"));
    ASSERT_TRUE(other);
    for (const TestPtr& test : p.completedTests)
        EXPECT_NE(other, test);
    // The key is present with a null value. Find gives a pointer to the entry, and the entry
    // itself is the null pointer.
    EXPECT_EQ(*p.gadgetDict.Find(QStringLiteral("EMPTY")), nullptr);
}

TEST(StoreJson, ImportKeepsWhatTheRecordsCannotHold)
{
    const StoreContent store = Imported(Fixture("rich"));
    const CompletedTests& withNulls = *store.progress.completedTests[4];
    // The last member lists the null points as row and channel, here row 1, channel 2, the same
    // point that is read as Points[1][2] below.
    const StoredSampleNulls expected{true, true, true, {{1, 2}}};
    EXPECT_EQ(withNulls.sampleNulls, expected);
    // Where the JSON had null, the record holds what a default Sample has, so code that reads the
    // states needs no special case.
    EXPECT_EQ(withNulls.sample->States, Sample{}.States);
    EXPECT_EQ((*withNulls.sample->Points)[1][2], StoredSampleNulls::StandInPoint(1));

    const CompletedTests& first = *store.progress.completedTests[0];
    // The length is given because the text holds two zero bytes: 3 for PAT, 2 zeros, 1 for M, 2
    // for the UTF-8 letter and 4 for the rest make 12. Without it the text would end after PAT.
    EXPECT_EQ(first.cartridgeID, QString::fromUtf8("PAT\0\0M\xC3\xBCller", 12));
    EXPECT_EQ(*first.sample->Barcode, std::string("PAT\0\0M\xC3\xBCller", 12));
    // A null string and one that is merely present are told apart, as the export has to write them
    // differently.
    EXPECT_TRUE(first.myEmail.isNull());
    EXPECT_FALSE(first.points1.isNull());
    EXPECT_EQ(first.sample->DateTimeStart->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(store.progress.completedTests[1]->sample->DateTimeStart->Kind(), DateTimeKind::Local);
    // 330 minutes is an offset of +05:30, so an offset that is not a whole number of hours
    // survives too.
    EXPECT_EQ(first.sample->Time->OffsetMinutes(), 330);
}

// A stand-in turns back into null only while it is unchanged; numbers without a JSON form
// become null and read back as NaN.
TEST(StoreJson, NullsOnlyWhileUnchanged)
{
    StoreContent store = Imported(Fixture("rich"));
    CompletedTests& test = *store.progress.completedTests[4];
    test.sample->States[0] = SampleState::Positive;
    PointRows& rows = test.sample->Points.Edit();
    rows[1][2].Y = 7;
    // Covers three awkward numbers at once: negative zero is written as plain 0, while NaN and
    // infinity become null.
    rows[0][0] = Point{-0.0, std::numeric_limits<double>::quiet_NaN(),
                       -std::numeric_limits<double>::infinity()};
    const std::string json = StoreJson::Export(store).toStdString();
    EXPECT_NE(json.find("\"States\": [\n            1,\n            3,"), std::string::npos);
    EXPECT_NE(json.find("\"Channels\": null"), std::string::npos);
    EXPECT_NE(json.find("[{\"X\": 0, \"Y\": null, \"RawY\": null}, {\"X\": 0, \"Y\": 463"),
              std::string::npos);
    EXPECT_NE(json.find("{\"X\": 1, \"Y\": 7, \"RawY\": 0}, {\"X\": 1, \"Y\": 447"),
              std::string::npos);

    const StoreContent back = Imported(QByteArray::fromStdString(json));
    const Point& point = (*back.progress.completedTests[4]->sample->Points)[0][0];
    // Negative zero equals zero, so this cannot tell the sign; the text searched for above does.
    EXPECT_EQ(point.X, 0);
    EXPECT_TRUE(std::isnan(point.Y));
    EXPECT_TRUE(std::isnan(point.RawY));
    // The point in row 1 was written as an object this time, so no point is noted as null after
    // the second import.
    EXPECT_EQ(back.progress.completedTests[4]->sampleNulls.points.size(), 0u);
}

TEST(StoreJson, ImportTakesDefaultsAndIgnoresUnknownMembers)
{
    const StoreContent store = Imported(R"({"future": [1, {"x": null}],
        "progress": {"users": [{"username": "nurse", "shoeSize": 44}, null],
                     "completedTests": [{"id": "T", "sample": {"Points": [[null, {}, {"Y": 2},
                         {"X": 1.0, "Y": 2e3, "RawY": null}]]}}]}})");
    EXPECT_EQ(store.basicParamsData, BasicParamsData{});
    EXPECT_EQ(store.basicCodes, JsonWizardCoder{});
    ASSERT_EQ(store.progress.users.size(), 2u);
    UserData nurse;
    nurse.username = QStringLiteral("nurse");
    EXPECT_EQ(*store.progress.users[0], nurse);
    EXPECT_EQ(store.progress.users[1], nullptr);
    const CompletedTests& test = *store.progress.completedTests.at(0);
    EXPECT_EQ(test.treshhold, 120);
    const PointRow& row = test.sample->Points->at(0);
    EXPECT_EQ(row[0], StoredSampleNulls::StandInPoint(0));
    EXPECT_EQ(row[1], Point{});
    EXPECT_EQ(row[2], (Point{0, 2, 0}));
    EXPECT_EQ(row[3].Y, 2000);
    EXPECT_TRUE(std::isnan(row[3].RawY));
    // Only the point that was null itself, row 0 channel 0, is noted. Members missing from the
    // sample do not count as null, hence the three false flags.
    EXPECT_EQ(test.sampleNulls, (StoredSampleNulls{false, false, false, {{0, 0}}}));
}

TEST(StoreJson, ImportErrorsNameThePath)
{
    // The number cases sit just past a limit, such as 2147483648 for an int or 256 for a byte.
    // Null list entries still count in a path: the sample after three nulls is reported as
    // completedTests[3].
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"basicParamsData": {"version": "102"}})",
         "basicParamsData.version: must be a whole number in -2147483648..2147483647"},
        {R"({"basicParamsData": {"ampTime": 2147483648}})", "basicParamsData.ampTime: must be"},
        {R"({"basicParamsData": {"treshhold": 1.5}})", "basicParamsData.treshhold: must be"},
        {R"({"basicParamsData": {"autoPosition": 1}})",
         "basicParamsData.autoPosition: must be true or false"},
        {R"({"basicParamsData": {"savePath": 5}})",
         "basicParamsData.savePath: must be a string or null"},
        {R"({"progress": {"assignedGadgets": [{}, {"nAddress": 256}]}})",
         "progress.assignedGadgets[1].nAddress: must be a whole number in 0..255"},
        {R"({"progress": {"assignedGadgets": [null]}})",
         "progress.assignedGadgets[0]: must be an object"},
        {R"({"progress": {"completedTests": [{"deviceStatus": {"uTemp": -1}}]}})",
         "progress.completedTests[0].deviceStatus.uTemp: must be a whole number in 0..65535"},
        {R"({"progress": {"completedTests": [null, null, null, {"sample": {"Points":
             [[{}, {}, {}, {}], [{}, {}, {}, {}], [{}, {"RawY": "1"}, {}, {}]]}}]}})",
         "progress.completedTests[3].sample.Points[2][1].RawY: must be a number"},
        {R"({"progress": {"completedTests": [{"sample": {"Points": [[{}, {}, {}]]}}]}})",
         "progress.completedTests[0].sample.Points[0]: must be an array of 4 points"},
        {R"({"progress": {"completedTests": [{"sample": {"States": [0, 0, 0, 0, 0]}}]}})",
         "progress.completedTests[0].sample.States: must be an array of 4 elements or null"},
        {R"({"progress": {"completedTests": [{"sample": {"ThresholdTimes": [null, null,
             null, "2024-01-01T00:00:00"]}}]}})",
         "progress.completedTests[0].sample.ThresholdTimes[3]: must be a date-time with offset"},
        {R"({"progress": {"completedTests": [{"sample":
             {"DateTimeStart": "2024-03-01 09:05:00"}}]}})",
         "progress.completedTests[0].sample.DateTimeStart: must be a date-time"},
        {R"({"progress": {"currentTest": {"preset": []}}})",
         "progress.currentTest.preset: must be an object"},
        {R"({"progress": {"gadgetDict": {"K1": null, "K2": 5}}})",
         "progress.gadgetDict[\"K2\"]: must be an object"},
        {R"({"basicCodes": {"shortCodes": ["0011", 11]}})",
         "basicCodes.shortCodes[1]: must be a string or null"},
        {"[]", "the document must be an object"},
        {"{\n  \"basicParamsData\": {},\n  oops\n}", "line 3: not valid JSON"},
        {"{\"a\": \"\\ud800\"}", "line 1: not valid JSON"},
        {"{\"a\": 1e400}", "not valid JSON"},
        {"", "line 1: not valid JSON"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message from one case cannot satisfy the next.
        QString error;
        EXPECT_FALSE(StoreJson::Import(QByteArray(c.json), &error)) << c.json;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    }
    // The error pointer may be null; a failed import must then still return nothing rather than
    // write through it.
    EXPECT_FALSE(StoreJson::Import("[", nullptr));
}

} // namespace
} // namespace Quenrix
