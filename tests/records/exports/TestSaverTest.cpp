// Saving a finished test: the file names and folders, the bytes of the LIS record and the
// LIMS JSON, when each file is written, the clone saving works on and safe name parts.
#include "records/exports/TestSaver.h"
#include "records/QuenrixUtils.h"
#include "records/exports/JSONTestSample.h"
#include "records/exports/LisSerializerCSV.h"
#include "records/exports/SafeFileName.h"
#include "records/exports/TestCloner.h"
#include "records/samples/SampleSerializerCSV.h"
#include "records/samples/Samples.h"
#include "support/TimeZoneGuard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace Quenrix {
namespace {

constexpr std::int64_t kStart = 1709629622;  // 2024-03-05 09:07:02 UTC
constexpr std::int64_t kExport = 1735812672; // 2025-01-02 10:11:12 UTC
// kStart as QuenrixUtils::FileNameDateTime writes it: the day without a leading zero, the month
// with one. It holds only while local time is UTC, which the Saving fixture arranges.
const QString kDate = QStringLiteral("5-03-2024_09-07-02");

// The files compared below are UTF-16LE with a byte-order mark, so expected text goes through the
// same encoding before it is compared byte by byte.
QByteArray Utf16(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// The text of UTF-16LE bytes after their byte-order mark.
QString Text(const QByteArray& bytes)
{
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Folders are listed along with files, sorted by name. A folder that does not exist gives an empty
// list, so an empty result does not show that the folder is there.
QStringList Files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// ThresholdTimeAfter counts in seconds.
DateTimeOffset Minutes(double minutes)
{
    return ThresholdTimeAfter(minutes * 60);
}

// A finished covid/IPC test with three rows of which the run reported two.
CompletedTests FinishedTest()
{
    CompletedTests t;
    t.id = QStringLiteral("T1");
    t.deviceID = QStringLiteral("DEV1");
    // Four characters and twelve NULs, 16 in all. The padding must not reach file names or
    // records.
    t.cartridgeID = QStringLiteral("AB12") + QString(12, QChar(u'\0'));
    t.status = TestStatus::finished;
    t.timeDateUnix = static_cast<int>(kStart);
    t.treshhold = 120;
    t.type1 = AnalizType::covid;
    t.type2 = AnalizType::IPC;
    // The grid gets three rows but the run reports two, so the row of fives must not appear in the
    // exported points.
    t.cntPoints = 2;
    Sample s;
    s.User = "operator";
    s.States = {SampleState::Positive, SampleState::Positive, SampleState::Negative,
                SampleState::Negative};
    // Fractions tell truncating from rounding: the JSON has to give 12 and 25, not 13 and 26.
    s.ThresholdTimes = {Minutes(12.5), Minutes(25.9), std::nullopt, std::nullopt};
    // Chosen for the conversion to whole numbers in the JSON: -1.7 becomes -1, 100.99 becomes 100,
    // -0.2 becomes 0, and 1e12 is held at 2147483647.
    const double ys[3][kChannels] = {
        {-1.7, 2.9, 0.4, -0.2}, {100.99, -250.5, 7, 1e12}, {5, 5, 5, 5}};
    PointRows& rows = s.Points.Edit();
    rows.resize(3);
    for (std::size_t r = 0; r < 3; ++r) {
        // The measured values go into the second number of a Point, which the JSON exports. The
        // third gets a plain 1000 + channel that must not show up there.
        for (int c = 0; c < kChannels; ++c)
            rows[r][c] = Point{static_cast<double>(r), ys[r][c], 1000.0 + c};
    }
    t.sample = s;
    return t;
}

// Gives each test a fresh temporary folder, settings and callbacks that record what the saver logs
// and labels. The members are the knobs: a test changes settings, ble, hardware or manufacturers
// and then builds a TestSaver from Context().
class Saving : public ::testing::Test {
protected:
    // File names and date texts use local time, so the time zone is held at UTC for the whole
    // suite and put back after it.
    static void SetUpTestSuite() { zone = std::make_unique<TimeZoneGuard>("UTC"); }
    static void TearDownTestSuite() { zone.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The results folder is not created here: the saver has to do that. Keeping it one level
        // below the temporary folder lets tests notice files written outside it.
        settings.savePath = dir.path() + QStringLiteral("/results");
        manufacturers.Set(QStringLiteral("DEV1"), QStringLiteral("M-77"));
    }

    // The callbacks capture the fixture and read its members when called, and settings and samples
    // are passed as pointers. A change made after the saver was built is therefore still seen, and
    // the fixture has to outlive the saver.
    TestSaver::Context Context()
    {
        TestSaver::Context c;
        c.settings = &settings;
        c.isBle = [this] { return ble; };
        c.productWord = QStringLiteral("QXW");
        c.currentUserName = [] { return QStringLiteral("operator"); };
        c.manufacturerName = [this](const QString& uid) {
            // The last argument is the text shown when the stored name counts as not set.
            return QuenrixUtils::ManufacturerDisplayName(manufacturers, uid,
                                                         QStringLiteral("Not set"));
        };
        c.hardwareType = [this](const QString&) { return hardware; };
        c.clock = [] { return kExport; };
        c.log = [this](const QString& line) { logs.push_back(line); };
        c.savedLabel = [this](const QString& key, const QString& path) {
            labels.emplace_back(key, path);
        };
        // Returns null until MakeLis() has run, which is how a test gets a saver without a LIS
        // serializer.
        c.lisSerializer = [this] { return lis.get(); };
        c.samples = &samples;
        c.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        return c;
    }

    // Not part of SetUp, because the serializer registers itself as the single instance and some
    // tests need it absent. It goes away with the fixture, so the next test starts without one.
    // The copied manufacturerName captures the fixture, not the temporary Context.
    void MakeLis()
    {
        lis = std::make_unique<LisSerializerCSV>(LisSerializerCSV::Context{
            QStringLiteral("QXW"), Context().manufacturerName, [] { return kExport; }});
    }

    // Matches a complete log line, so a changed wording in the saver breaks the tests that use it.
    bool Logged(const QString& line) const
    {
        return std::find(logs.begin(), logs.end(), line) != logs.end();
    }

    QString Results(const QString& name = QString()) const
    {
        return name.isEmpty() ? settings.savePath : settings.savePath + u'/' + name;
    }

    static inline std::unique_ptr<TimeZoneGuard> zone;

    QTemporaryDir dir;
    BasicParamsData settings;
    Samples samples;
    StringDictionary<QString> manufacturers;
    bool ble = false;
    int hardware = 0;
    std::vector<QString> logs;
    std::vector<std::pair<QString, QString>> labels;
    std::unique_ptr<LisSerializerCSV> lis;
};

TEST_F(Saving, SampleFileNameContentAndLabel)
{
    CompletedTests test = FinishedTest();
    TestSaver saver(Context());
    // The second argument asks for the label on success: with false, as in the Lodrix test below,
    // no label is recorded.
    ASSERT_TRUE(saver.SaveTest(true, true, test)) << saver.LastError().toStdString();

    const QString name = QStringLiteral("IPCResult_AB12_M-77_") + kDate + QStringLiteral(".csv");
    EXPECT_EQ(Files(Results()), QStringList{name});
    // SaveTest fills in the sample of the test it is given. Starting from a fresh FinishedTest(),
    // the lines below list what it adds: status, start time, device name, trimmed barcode,
    // threshold and the channels derived from the targets.
    Sample expected = *FinishedTest().sample;
    expected.Status = SampleStatus::Finished;
    // The start is marked as local time. The parts equal the UTC ones only because of the
    // fixture's zone.
    expected.DateTimeStart = DateTime::FromParts(2024, 3, 5, 9, 7, 2, 0, DateTimeKind::Local);
    expected.Id = "M-77";
    expected.Barcode = "AB12";
    expected.Threshold = 120;
    expected.Channels = {ChannelType::Covid19, ChannelType::IPC, ChannelType::none,
                         ChannelType::none};
    EXPECT_EQ(test.sample, expected);
    EXPECT_EQ(FileBytes(Results(name)), SampleSerializerCSV::WriteTo(expected));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], std::make_pair(QStringLiteral("Saved"), Results(name)));
    // Saving writes a file but does not add the sample to the shared list.
    EXPECT_TRUE(samples.Instances.empty());
}

TEST_F(Saving, SampleStatusFollowsTestStatus)
{
    // completed and finished both map to Finished; the other three statuses each have their own
    // sample status.
    const std::pair<TestStatus, SampleStatus> cases[] = {
        {TestStatus::user_aborted, SampleStatus::Cancelled},
        {TestStatus::in_progress, SampleStatus::Progress},
        {TestStatus::error, SampleStatus::Error},
        {TestStatus::completed, SampleStatus::Finished},
        {TestStatus::finished, SampleStatus::Finished},
    };
    TestSaver saver(Context());
    for (const auto& [status, expected] : cases) {
        CompletedTests test = FinishedTest();
        test.status = status;
        // PrepareSample changes the test in place and is called here on its own, so no file is
        // written.
        saver.PrepareSample(test);
        EXPECT_EQ(test.sample->Status, expected) << static_cast<int>(status);
    }
}

TEST_F(Saving, LodrixVariantNamesTheSampleFileAndFixesTheChannels)
{
    // Hardware type 1 selects the Lodrix variant. Only the sample file takes that prefix: the LIMS
    // and JSON files keep IPCResult_.
    hardware = 1;
    settings.exportToLis = true;
    MakeLis();
    CompletedTests test = FinishedTest();
    TestSaver saver(Context());
    ASSERT_TRUE(saver.SaveTest(true, false, test));
    const QString stem = QStringLiteral("AB12_M-77_") + kDate;
    EXPECT_EQ(Files(Results()),
              (QStringList{QStringLiteral("JSON"), QStringLiteral("LIMS"),
                           QStringLiteral("Lodrix_") + stem + QStringLiteral(".csv")}));
    EXPECT_EQ(Files(Results(QStringLiteral("LIMS"))),
              QStringList{QStringLiteral("IPCResult_") + stem + QStringLiteral(".astm")});
    EXPECT_EQ(Files(Results(QStringLiteral("JSON"))),
              QStringList{QStringLiteral("IPCResult_") + stem + QStringLiteral(".json")});
    // The test's targets are covid, then IPC, but this variant sets the channels to IPC, then
    // Covid19, regardless of them.
    EXPECT_EQ(test.sample->Channels, (std::array{ChannelType::IPC, ChannelType::Covid19,
                                                 ChannelType::none, ChannelType::none}));
    EXPECT_TRUE(labels.empty());
}

TEST_F(Saving, UnusableCartridgeCodesAreLeftOutOfTheName)
{
    // Codes with separators, dots alone, reserved device names, a colon, a trailing blank or a
    // control character. Such a code is left out together with its underscore, so all of them give
    // the same file name.
    const QString codes[] = {
        QStringLiteral("AB/12"),
        QStringLiteral(".."),
        QStringLiteral("a\\b"),
        QStringLiteral("CON"),
        QStringLiteral("nul.txt"),
        QStringLiteral("x:y"),
        QStringLiteral("ab "),
        QStringLiteral("a\x01"
                       "b"),
    };
    const QString expected = QStringLiteral("IPCResult_M-77_") + kDate + QStringLiteral(".csv");
    for (const QString& code : codes) {
        // Because the name is the same for each code, a file left from the previous round would
        // hide a save that wrote nothing.
        QDir(Results()).removeRecursively();
        logs.clear();
        CompletedTests test = FinishedTest();
        // The NUL padding is added to each code so that the check is made on the trimmed text.
        test.cartridgeID = code + QString(3, QChar(u'\0'));
        TestSaver saver(Context());
        ASSERT_TRUE(saver.SaveTest(true, false, test)) << code.toStdString();
        EXPECT_EQ(Files(Results()), QStringList{expected}) << code.toStdString();
        EXPECT_TRUE(Logged(QStringLiteral(":: Error! Cant use cartridge id in filename")))
            << code.toStdString();
    }
}

TEST_F(Saving, EmptyCartridgeCodeGivesNoPart)
{
    CompletedTests test = FinishedTest();
    // Nothing but padding. The name is the same as for an unusable code, but an empty code is no
    // error, so nothing may be logged.
    test.cartridgeID = QString(16, QChar(u'\0'));
    TestSaver saver(Context());
    ASSERT_TRUE(saver.SaveTest(true, false, test));
    EXPECT_EQ(Files(Results()),
              QStringList{QStringLiteral("IPCResult_M-77_") + kDate + QStringLiteral(".csv")});
    EXPECT_TRUE(logs.empty());
}

TEST_F(Saving, UnsafeIdentifierIsMadeSafeAndStaysInTheFolder)
{
    // Unlike a cartridge code, the manufacturer name is not dropped but repaired: each slash
    // becomes an underscore, giving .._.._x inside the results folder.
    manufacturers.Set(QStringLiteral("DEV1"), QStringLiteral("../../x"));
    CompletedTests test = FinishedTest();
    TestSaver saver(Context());
    ASSERT_TRUE(saver.SaveTest(true, false, test));
    // Had the path climbed a level, something would lie beside results.
    EXPECT_EQ(Files(dir.path()), QStringList{QStringLiteral("results")});
    EXPECT_EQ(Files(Results()), QStringList{QStringLiteral("IPCResult_AB12_.._.._x_") + kDate
                                            + QStringLiteral(".csv")});
}

TEST(SafeFileName, Parts)
{
    // part is the input, safe is the answer expected of IsSafeFileNamePart, and made is what
    // MakeSafeFileNamePart must return. A part that is already usable has to come back unchanged.
    struct Case {
        QString part;
        bool safe;
        QString made;
    };
    // Forbidden and control characters, and dots or blanks at the end, are each replaced by one
    // underscore. Reserved device names get an underscore in front; case, an extension and blanks
    // before the dot do not hide them, as "NUL .txt" shows. CONSOLE and COM0 are not reserved.
    // "con." becomes "con_", which is no device name any more and needs no prefix.
    const Case cases[] = {
        {QStringLiteral("AB12"), true, QStringLiteral("AB12")},
        {QString(), true, QString()},
        {QStringLiteral("a.b c"), true, QStringLiteral("a.b c")},
        {QStringLiteral("CONSOLE"), true, QStringLiteral("CONSOLE")},
        {QStringLiteral("COM0"), true, QStringLiteral("COM0")},
        {QStringLiteral("Zoë"), true, QStringLiteral("Zoë")},
        {QStringLiteral("."), false, QStringLiteral("_")},
        {QStringLiteral(".."), false, QStringLiteral("__")},
        {QStringLiteral("../x"), false, QStringLiteral(".._x")},
        {QStringLiteral("a\\b"), false, QStringLiteral("a_b")},
        {QStringLiteral("<>:\"|?*"), false, QStringLiteral("_______")},
        {QStringLiteral("ab. "), false, QStringLiteral("ab__")},
        {QStringLiteral("a\x1f"
                        "b\x7f"),
         false, QStringLiteral("a_b_")},
        {QString(QChar(u'\0')), false, QStringLiteral("_")},
        {QStringLiteral("CON"), false, QStringLiteral("_CON")},
        {QStringLiteral("prn"), false, QStringLiteral("_prn")},
        {QStringLiteral("Aux.log"), false, QStringLiteral("_Aux.log")},
        {QStringLiteral("nul.txt"), false, QStringLiteral("_nul.txt")},
        {QStringLiteral("NUL .txt"), false, QStringLiteral("_NUL .txt")},
        {QStringLiteral("com9"), false, QStringLiteral("_com9")},
        {QStringLiteral("LPT1.x.y"), false, QStringLiteral("_LPT1.x.y")},
        {QStringLiteral("con."), false, QStringLiteral("con_")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeFileNamePart(c.part), c.safe) << c.part.toStdString();
        const QString made = MakeSafeFileNamePart(c.part);
        EXPECT_EQ(made, c.made) << c.part.toStdString();
        // The repaired part has to pass the check itself, so repairing cannot produce a new
        // forbidden name.
        EXPECT_TRUE(IsSafeFileNamePart(made)) << c.part.toStdString();
    }
}

TEST_F(Saving, LisRecordBytes)
{
    MakeLis();
    CompletedTests test = FinishedTest();
    // The record takes its barcode from the sample, and PrepareSample is what puts it there.
    TestSaver(Context()).PrepareSample(test);
    // The serializer reads the test through this pointer, so it must be set before Serialize and
    // stay valid during the call.
    lis->test = &test;
    const QString path = dir.path() + QStringLiteral("/x.astm");
    ASSERT_TRUE(lis->Serialize(path)) << lis->LastError().toStdString();
    // Records end in CR LF except the last. The header's time comes from the serializer's clock,
    // not from the test. Both positive channels have the result 1.
    const QString expected =
        QStringLiteral("H|\\^&|||QXW^M-77^|||||||P||20250201101112\r\n")
        + QStringLiteral("O|1|AB12") + QString(21, u'|') + QStringLiteral("\r\n")
        + QStringLiteral("R|1|SARSCoV2 E gen|1|||||||operator\r\n")
        + QStringLiteral("R|2|IPC|1|||||||operator\r\n") + QStringLiteral("L|1|N");
    EXPECT_EQ(FileBytes(path), Utf16(expected));
    EXPECT_EQ(FileBytes(path).left(2), QByteArray("\xFF\xFE"));
}

TEST(LisRecord, ResultRecordsAreNumberedOverChannelsWithATarget)
{
    struct Case {
        std::array<AnalizType, kChannels> types;
        std::array<SampleState, kChannels> states;
        QString records;
    };
    using A = AnalizType;
    using S = SampleState;
    // Result numbers count channels that have a target: in the second case channel 2 becomes R|1
    // and channel 4 R|2. The result is 1 for Positive alone. Valid, IPC_Valid, Invalid and
    // Negative all give 0. A test without targets has no R record at all.
    const Case cases[] = {
        {{A::covid, A::IPC, A::none, A::none},
         {S::Positive, S::Positive, S::Positive, S::Positive},
         QStringLiteral("R|1|SARSCoV2 E gen|1|||||||u\r\nR|2|IPC|1|||||||u\r\n")},
        {{A::none, A::fluA, A::none, A::MG},
         {S::Positive, S::Negative, S::Positive, S::Positive},
         QStringLiteral("R|1|FlyA|0|||||||u\r\nR|2|MG|1|||||||u\r\n")},
        {{A::fluB, A::GBS, A::CT, A::NG},
         {S::IPC_Valid, S::Invalid, S::Valid, S::Positive},
         QStringLiteral("R|1|FlyB|0|||||||u\r\nR|2|GBS|0|||||||u\r\nR|3|CT|0|||||||u\r\n"
                        "R|4|NG|1|||||||u\r\n")},
        {{A::none, A::none, A::none, A::none},
         {S::Positive, S::Positive, S::Positive, S::Positive},
         QString()},
    };
    for (const Case& c : cases) {
        CompletedTests test;
        std::tie(test.type1, test.type2, test.type3, test.type4) =
            std::tuple(c.types[0], c.types[1], c.types[2], c.types[3]);
        // WriteTo is called without a saver, so the sample fields it reads are set by hand instead
        // of by PrepareSample.
        test.sample = Sample{};
        test.sample->User = "u";
        test.sample->Barcode = "B";
        test.sample->States = c.states;
        const QString expected = QStringLiteral("H|\\^&|||W^ID^|||||||P||19700101000000\r\nO|1|B")
                                 + QString(21, u'|') + QStringLiteral("\r\n") + c.records
                                 + QStringLiteral("L|1|N");
        // The last argument is the header's time in Unix seconds, so 0 gives 19700101000000.
        EXPECT_EQ(LisSerializerCSV::WriteTo(test, QStringLiteral("W"), QStringLiteral("ID"), 0),
                  Utf16(expected))
            << c.records.toStdString();
    }
}

TEST(LisRecord, HeaderTimePutsTheDayBeforeTheMonth)
{
    // The stamp is year, day, month, then time: 2 January 2025 is written 20250201 and 31 December
    // 2024 is 20243112. Days above 12 make the order visible.
    const std::pair<std::int64_t, QString> cases[] = {
        {kExport, QStringLiteral("20250201101112")},
        {1709629622, QStringLiteral("20240503090702")},
        {1735689599, QStringLiteral("20243112235959")}, // 2024-12-31 23:59:59
    };
    CompletedTests test;
    // The sample stays empty, but one has to be present for the record.
    test.sample.emplace();
    for (const auto& [now, stamp] : cases) {
        const QByteArray bytes = LisSerializerCSV::WriteTo(test, QString(), QString(), now);
        // The comparison stops at the CR that ends the header, so the other records do not matter
        // here.
        const QByteArray header = Utf16(QStringLiteral("H|\\^&|||^^|||||||P||") + stamp + u'\r');
        EXPECT_EQ(bytes.left(header.size()), header) << stamp.toStdString();
    }
}

TEST(LisRecord, SingleInstanceRegistersItself)
{
    // Holds only if no other serializer is alive, which is why the fixture owns its own and
    // destroys it after each test.
    EXPECT_EQ(LisSerializerCSV::Self(), nullptr);
    {
        LisSerializerCSV first({});
        EXPECT_EQ(LisSerializerCSV::Self(), &first);
        {
            // A second instance does not take over, and its destruction must not clear the
            // registration of the first. The check after this block covers that.
            LisSerializerCSV second({});
            EXPECT_EQ(LisSerializerCSV::Self(), &first);
        }
        EXPECT_EQ(LisSerializerCSV::Self(), &first);
        const QString path = QDir::tempPath() + QStringLiteral("/qx-no-such-lis.astm");
        // No test has been assigned, so Serialize has to refuse and leave no file behind.
        EXPECT_FALSE(first.Serialize(path));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_FALSE(first.Deserialize(path));
        EXPECT_EQ(LisSerializerCSV::Extension(), QStringLiteral(".astm"));
    }
    EXPECT_EQ(LisSerializerCSV::Self(), nullptr);
}

TEST_F(Saving, LimsJsonBytes)
{
    // The sample is not prepared here, so testId, threshold and status have to come from the
    // test's own members.
    const CompletedTests test = FinishedTest();
    JSONTestSample json({QStringLiteral("QXW"), Context().manufacturerName,
                         QLocale(QLocale::English, QLocale::UnitedStates)});
    const QString path = dir.path() + QStringLiteral("/x.json");
    ASSERT_TRUE(json.SaveJSON(&test, path)) << json.LastError().toStdString();
    // Order of keys, spacing and the missing final line break are part of the comparison. Each
    // points list has two entries because cntPoints is 2, and channels without a target have an
    // empty name and the result 0.
    const QString expected = QStringLiteral("{\n"
                                            "  \"user\": \"operator\",\n"
                                            "  \"dateTimeStart\": \"3/5/2024 9:07:02 AM\",\n"
                                            "  \"deviceId\": \"QXW^M-77\",\n"
                                            "  \"testId\": \"AB12\",\n"
                                            "  \"threshold\": 120,\n"
                                            "  \"status\": \"Finished\",\n"
                                            "  \"LOT\": \"\",\n"
                                            "  \"manufDateTime\": \"\",\n"
                                            "  \"channel1_name\": \"SARSCoV2 E gen\",\n"
                                            "  \"channel2_name\": \"IPC\",\n"
                                            "  \"channel3_name\": \"\",\n"
                                            "  \"channel4_name\": \"\",\n"
                                            "  \"channel1_result\": 1,\n"
                                            "  \"channel2_result\": 1,\n"
                                            "  \"channel3_result\": 0,\n"
                                            "  \"channel4_result\": 0,\n"
                                            "  \"channel1_ct\": 12,\n"
                                            "  \"channel2_ct\": 25,\n"
                                            "  \"channel3_ct\": 0,\n"
                                            "  \"channel4_ct\": 0,\n"
                                            "  \"channel1_points\": [-1, 100],\n"
                                            "  \"channel2_points\": [2, -250],\n"
                                            "  \"channel3_points\": [0, 7],\n"
                                            "  \"channel4_points\": [0, 2147483647]\n"
                                            "}");
    EXPECT_EQ(FileBytes(path), Utf16(expected));
}

TEST_F(Saving, LimsJsonEscapesTextAndNeverInventsRows)
{
    CompletedTests test = FinishedTest();
    test.sample->User = "a\"b\\c\td\x01";
    // The explicit length keeps the NUL in the middle, where a terminated string would end. The
    // export drops it and gives QR.
    test.cartridgeID = QString::fromUtf16(u"Q\0R", 3);
    test.cntPoints = 10; // more than the three rows of the grid
    // No manufacturer callback is set, so the raw device id is used: W^DEV1.
    JSONTestSample json({QStringLiteral("W"), {}, QLocale(QLocale::German, QLocale::Germany)});
    const QString text = Text(json.WriteTo(test));
    EXPECT_TRUE(text.contains(QStringLiteral("\"user\": \"a\\\"b\\\\c\\td\\u0001\",\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"dateTimeStart\": \"05.03.2024 09:07:02\",\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"deviceId\": \"W^DEV1\",\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"testId\": \"QR\",\n")));
    // cntPoints is 10, but the list ends with the third row of the grid, whose value 5 now
    // appears.
    EXPECT_TRUE(text.contains(QStringLiteral("\"channel1_points\": [-1, 100, 5],\n")));

    // A sample without a grid gives empty lists and still a complete document.
    test.sample->Points.reset();
    EXPECT_TRUE(Text(json.WriteTo(test)).endsWith(QStringLiteral("\"channel4_points\": []\n}")));

    // Without a sample, or without a test at all, SaveJSON returns false and creates no file.
    test.sample.reset();
    const QString path = dir.path() + QStringLiteral("/none.json");
    EXPECT_FALSE(json.SaveJSON(&test, path));
    EXPECT_FALSE(json.SaveJSON(nullptr, path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Saving, GeneralDateTimeOfLocales)
{
    // US English writes no leading zeros and a 12-hour clock; German pads day and month and counts
    // 24 hours. The fixture is used here for its UTC zone.
    const std::pair<QLocale, QString> cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("3/5/2024 9:07:02 AM")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("05.03.2024 09:07:02")},
    };
    for (const auto& [locale, text] : cases)
        EXPECT_EQ(JSONTestSample::GeneralDateTime(kStart, locale), text) << text.toStdString();
}

TEST_F(Saving, AutomaticSaveExportsToTheLisOnce)
{
    settings.exportToLis = true;
    MakeLis();
    CompletedTests stored = FinishedTest();
    TestSaver saver(Context());
    const QString stem = QStringLiteral("IPCResult_AB12_M-77_") + kDate;
    const QString csv = Results(stem + QStringLiteral(".csv"));
    const QString astm = Results(QStringLiteral("LIMS/") + stem + QStringLiteral(".astm"));
    const QString json = Results(QStringLiteral("JSON/") + stem + QStringLiteral(".json"));

    // SaveFinishedTest works on a clone, so of the stored test only isLisSaved changes. The
    // clone's cntPoints is 0, since CloneTest does not copy it, and that is why the JSON below has
    // empty point lists.
    ASSERT_TRUE(saver.SaveFinishedTest(stored));
    EXPECT_TRUE(stored.isLisSaved);
    EXPECT_EQ(stored.sample, FinishedTest().sample); // the stored test is not prepared
    EXPECT_TRUE(QFile::exists(csv));
    ASSERT_TRUE(QFile::exists(astm));
    // Written from the clone: no rows of the test.
    EXPECT_TRUE(FileBytes(json).contains(Utf16(QStringLiteral("\"channel1_points\": [],")).mid(2)));
    // The serializer was pointed at the clone, which is gone by now, so the pointer has to be
    // cleared after saving.
    EXPECT_EQ(lis->test, nullptr);

    // All three files are removed so that the second save shows which ones it writes again.
    ASSERT_TRUE(QFile::remove(csv) && QFile::remove(astm) && QFile::remove(json));
    logs.clear();
    // isLisSaved now keeps the LIMS and JSON files from being written a second time, while the
    // sample file is written again.
    ASSERT_TRUE(saver.SaveFinishedTest(stored));
    EXPECT_TRUE(QFile::exists(csv));
    EXPECT_FALSE(QFile::exists(astm));
    EXPECT_FALSE(QFile::exists(json));
    EXPECT_TRUE(Logged(QStringLiteral("::No need to save to lis - already saved!")));
}

TEST_F(Saving, PhoneSettingAndLisOffWriteOnlyTheSampleFile)
{
    settings.exportToLis = true;
    // The serializer exists in both rounds, so its absence cannot be what keeps the LIS files
    // away.
    MakeLis();
    // The first round has the phone setting with the export switched on; the second has neither.
    // Each condition alone must suppress the LIMS and JSON files.
    for (const bool phone : {true, false}) {
        QDir(Results()).removeRecursively();
        ble = phone;
        settings.exportToLis = phone;
        CompletedTests test = FinishedTest();
        ASSERT_TRUE(TestSaver(Context()).SaveTest(true, false, test));
        EXPECT_EQ(Files(Results()), QStringList{QStringLiteral("IPCResult_AB12_M-77_") + kDate
                                                + QStringLiteral(".csv")})
            << phone;
    }
}

TEST_F(Saving, MissingLisSerializerStillWritesTheJson)
{
    settings.exportToLis = true;
    // MakeLis() is not called, so the saver receives a null serializer. It has to log that, go on
    // with the JSON and still report success.
    CompletedTests test = FinishedTest();
    ASSERT_TRUE(TestSaver(Context()).SaveTest(true, false, test));
    EXPECT_TRUE(Logged(QStringLiteral(":::ERROR! Cant save to LIMS - singleton not inited")));
    EXPECT_TRUE(Files(Results(QStringLiteral("LIMS"))).isEmpty());
    EXPECT_EQ(Files(Results(QStringLiteral("JSON"))).size(), 1);
}

TEST_F(Saving, LisWriteErrorIsLoggedAndSavingGoesOn)
{
    settings.exportToLis = true;
    MakeLis();
    CompletedTests test = FinishedTest();
    TestSaver saver(Context());
    // Prepared first so that PathsFor gives the same .astm path that SaveTest will use.
    saver.PrepareSample(test);
    // A folder where the .astm should go makes its write fail.
    ASSERT_TRUE(QDir().mkpath(saver.PathsFor(test).lis));
    // A failed LIS export does not fail the save: the result stays true and the JSON is still
    // written.
    ASSERT_TRUE(saver.SaveTest(true, false, test));
    EXPECT_TRUE(Logged(QStringLiteral("::ERROR cant serialize LIS")));
    EXPECT_EQ(Files(Results(QStringLiteral("JSON"))).size(), 1);
}

TEST_F(Saving, NoSampleFailsWithTheErrorLabel)
{
    // The path of an earlier file. The error label has to show this one, since the failed save has
    // no path of its own.
    samples.FilePath = QStringLiteral("/previous/file.csv");
    CompletedTests test = FinishedTest();
    test.sample.reset();
    TestSaver saver(Context());
    EXPECT_FALSE(saver.SaveTest(true, true, test));
    EXPECT_TRUE(Logged(QStringLiteral("Can't save file! no sample data")));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0],
              std::make_pair(QStringLiteral("Error"), QStringLiteral("/previous/file.csv")));
    // The refusal comes before any folder is created.
    EXPECT_FALSE(QDir(Results()).exists());
}

TEST_F(Saving, EmptySavePathFailsWithoutWriting)
{
    settings.savePath.clear();
    settings.exportToLis = true;
    MakeLis();
    // With an empty save path, relative names would end up in the current folder. Moving that into
    // the temporary folder makes such files visible to the check below.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    CompletedTests test = FinishedTest();
    TestSaver saver(Context());
    // The result is kept so that the current folder can be put back before anything is checked.
    const bool saved = saver.SaveTest(true, true, test);
    QDir::setCurrent(cwd);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saver.LastError().isEmpty());
    EXPECT_TRUE(Files(dir.path()).isEmpty());
    // Unlike a missing sample, this failure sets no label.
    EXPECT_TRUE(labels.empty());
}

TEST_F(Saving, SampleFileWriteErrorIsReturned)
{
    // A plain file under the folder's name makes creating the folder fail on each platform.
    QFile blocker(Results());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    CompletedTests test = FinishedTest();
    TestSaver saver(Context());
    EXPECT_FALSE(saver.SaveTest(true, true, test));
    // The error text has to name the path, so the operator can tell which folder is meant.
    EXPECT_TRUE(saver.LastError().contains(Results())) << saver.LastError().toStdString();
    EXPECT_TRUE(labels.empty());
    CompletedTests stored = FinishedTest();
    // The automatic save returns the same failure and also logs a line meant for the user.
    EXPECT_FALSE(saver.SaveFinishedTest(stored));
    EXPECT_TRUE(Logged(QStringLiteral("Error! Unable to save results to file! Sorry.")));
}

TEST(TestCloner, CopiesTheListedMembersOnly)
{
    // Members are given values unlike their defaults, so that a member CloneTest copies can be
    // told from one it leaves out.
    CompletedTests test = FinishedTest();
    test.preset = WizardSelectedPreset{QStringLiteral("0011")};
    test.startDate = QStringLiteral("2024.3.5");
    test.startTime = QStringLiteral("9:7:2");
    test.deviceStatus.uTemp = 950;
    test.profileName = QStringLiteral("p");
    test.errorCode = 513;
    test.knownTest = test.showMarker = test.isLisSaved = true;
    test.ampTime = 40;
    test.type3 = AnalizType::MG;
    test.type4 = AnalizType::NG;
    test.points1 = QStringLiteral("1;2");
    test.points4 = QStringLiteral("4");
    // This member and the ones down to sampleNulls are not copied: the clone must show their
    // defaults. The sample's Time below is copied.
    test.res1 = 1;
    test.timeDateUnixAmplificationStarted = 77;
    test.myEmail = QStringLiteral("me@x");
    test.hasPoints = true;
    test.percent = 50;
    test.isErrorSaved = true;
    test.sampleNulls.states = true;
    test.sample->Time = DateTimeOffset::FromUtcTicks(5, 0);
    for (PointRow& row : test.sample->Points.Edit())
        row[2].X = 9; // X is renumbered

    const CompletedTests clone = TestCloner::CloneTest(test, QStringLiteral("u"), [] { return 0; });
    // Starts from defaults, so whatever is not assigned here must be left out by the clone. A
    // member added to CloneTest has to be added here as well.
    CompletedTests expected;
    expected.id = test.id;
    expected.preset = test.preset;
    expected.startDate = test.startDate;
    expected.startTime = test.startTime;
    expected.deviceID = test.deviceID;
    expected.cartridgeID = test.cartridgeID;
    expected.status = test.status;
    expected.deviceStatus = test.deviceStatus;
    expected.profileName = test.profileName;
    expected.timeDateUnix = test.timeDateUnix;
    expected.errorCode = test.errorCode;
    expected.treshhold = test.treshhold;
    expected.ampTime = test.ampTime;
    std::tie(expected.type1, expected.type2, expected.type3, expected.type4) =
        std::tie(test.type1, test.type2, test.type3, test.type4);
    std::tie(expected.points1, expected.points2, expected.points3, expected.points4) =
        std::tie(test.points1, test.points2, test.points3, test.points4);
    expected.knownTest = expected.showMarker = expected.isLisSaved = true;
    // The fresh sample has its rows numbered 0, 1, 2, which is what the X values of 9 must become.
    expected.sample = FinishedTest().sample;
    expected.sample->Time = test.sample->Time;
    EXPECT_EQ(clone, expected);
    EXPECT_EQ(clone.cntPoints, 0);
    EXPECT_EQ(clone.timeDateUnixAmplificationStarted, -1);
}

// A grid whose X already counts the rows is shared with the clone; any other is renumbered
// in a grid of the clone's own, and the source keeps its X.
TEST(TestCloner, SharesANumberedGridAndRenumbersAnother)
{
    Sample sample;
    // X is 0 throughout the first row and 1 throughout the second, so the grid counts as numbered
    // and needs no copy.
    sample.Points = PointRows{{Point{0, 1, 2}, Point{0, 3, 4}, Point{}, Point{}},
                              {Point{1, 5, 6}, Point{1}, Point{1}, Point{1}}};
    CompletedTests test;
    test.sample = std::move(sample);
    const CompletedTests same = TestCloner::CloneTest(test, QString(), {});
    EXPECT_TRUE(same.sample->Points.SharesWith(test.sample->Points));

    // Edit() gives this test rows of its own, because the grid is shared with the first clone. One
    // wrong X is enough to make the next clone renumber.
    test.sample->Points.Edit()[1][2].X = 9;
    const CompletedTests renumbered = TestCloner::CloneTest(test, QString(), {});
    EXPECT_FALSE(renumbered.sample->Points.SharesWith(test.sample->Points));
    EXPECT_EQ((*renumbered.sample->Points)[1][2].X, 1);
    EXPECT_EQ((*test.sample->Points)[1][2].X, 9);
    EXPECT_EQ((*same.sample->Points)[1][2].X, 1); // the earlier clone kept its rows
}

TEST(TestCloner, TestWithoutSampleGetsAStandIn)
{
    std::vector<QString> logs;
    CompletedTests test = FinishedTest();
    test.sample.reset();
    const CompletedTests clone = TestCloner::CloneTest(
        test, QStringLiteral("operator"), [] { return kExport; },
        [&logs](const QString& line) { logs.push_back(line); });
    // What CloneTest supplies when there is no sample: the start time from the clock, the id
    // ERROR_UID, the user name it was given and a grid that is present but has no rows.
    Sample expected;
    expected.DateTimeStart = DateTime::FromUnixSeconds(kExport);
    expected.Id = "ERROR_UID";
    expected.User = "operator";
    expected.Points = PointRows{};
    EXPECT_EQ(clone.sample, expected);
    // The start time is marked as UTC, while PrepareSample marks the one it sets as local.
    EXPECT_EQ(clone.sample->DateTimeStart->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(logs, std::vector<QString>{
                        QStringLiteral("::Fatal error: _myTest.sample = null at DETAILS")});
}

TEST(TestCloner, SampleWithoutGridGetsOneZeroRow)
{
    CompletedTests test = FinishedTest();
    test.sample->Points.reset();
    const CompletedTests clone = TestCloner::CloneTest(test, QString(), {});
    // A sample that merely lacks its grid gets one row of default points, not the empty grid of a
    // missing sample.
    EXPECT_EQ(clone.sample->Points, PointRows(1));
}

TEST(QuenrixUtilsSaving, ManufacturerDisplayName)
{
    StringDictionary<QString> names;
    names.Set(QStringLiteral("A"), QStringLiteral("00012345"));
    names.Set(QStringLiteral("B"), QStringLiteral("012"));
    // Once the padding is removed, M0 is left, which counts as not set and gives the text passed
    // as the third argument.
    names.Set(QStringLiteral("C"), QString::fromUtf16(u"M0\0\0\0", 5));
    // The literal is split because \0 followed by 01 would be read as one octal escape. The five
    // characters are 0, NUL, 0, 1, 2.
    names.Set(QStringLiteral("D"), QString::fromUtf16(u"0\0"
                                                      "012\0",
                                                      5));
    names.Set(QStringLiteral("E"), QString());
    names.Set(QStringLiteral("F"), QString::fromUtf16(u"M-77\0\0", 6));
    names.Set(QStringLiteral("G"), QStringLiteral("0000"));
    // A device without an entry is shown by its own id. Leading zeros are cut from A, D and G,
    // which leaves G empty, but the three-character 012 keeps its zero. An empty stored name stays
    // empty and is not replaced by "Not set".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("unknown"), QStringLiteral("unknown")},
        {QStringLiteral("A"), QStringLiteral("12345")},
        {QStringLiteral("B"), QStringLiteral("012")},
        {QStringLiteral("C"), QStringLiteral("Not set")},
        {QStringLiteral("D"), QStringLiteral("12")},
        {QStringLiteral("E"), QString()},
        {QStringLiteral("F"), QStringLiteral("M-77")},
        {QStringLiteral("G"), QString()},
    };
    for (const auto& [uid, name] : cases) {
        EXPECT_EQ(QuenrixUtils::ManufacturerDisplayName(names, uid, QStringLiteral("Not set")),
                  name)
            << uid.toStdString();
    }
}

TEST(QuenrixUtilsSaving, FileNameDateTime)
{
    // The day has no leading zero, while the month has two digits and the year four, as year 1
    // shows with 0001.
    const std::pair<DateTime, QString> cases[] = {
        {*DateTime::FromParts(2024, 3, 5, 9, 7, 2), QStringLiteral("5-03-2024_09-07-02")},
        {*DateTime::FromParts(2024, 12, 25, 23, 59, 59), QStringLiteral("25-12-2024_23-59-59")},
        {*DateTime::FromParts(1, 1, 1), QStringLiteral("1-01-0001_00-00-00")},
    };
    for (const auto& [time, text] : cases)
        EXPECT_EQ(QuenrixUtils::FileNameDateTime(time), text);
}

} // namespace
} // namespace Quenrix
