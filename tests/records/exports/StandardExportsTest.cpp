// The standard exports: the target code table, the outcome every format reports, the HL7
// message read by python3-hl7, the RDML archive checked by xmllint against the consortium's
// schema and read back, and golden files of each format for the kinds of test a laboratory
// sees (positive, negative, invalid, device error, three covid channels).
#include "analysis/ChartSmooth.h"
#include "records/exports/ExportModel.h"
#include "records/exports/FhirWriter.h"
#include "records/exports/Hl7Writer.h"
#include "records/exports/RdmlWriter.h"
#include "records/exports/TargetCodes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <zip.h>

#include <map>
#include <tuple>
#include <vector>

// gtest finds PrintTo by argument-dependent lookup, so the overload has to sit in the namespace
// that declares QString. These macros open that namespace when Qt is built with one and expand to
// nothing otherwise. Without the overload a failed comparison would print a QString as a list of
// its characters instead of readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace Quenrix {
namespace {

constexpr std::int64_t kStart = 1709629622;  // 2024-03-05 09:07:02 UTC
// Context() hands this constant to the writers as their clock. The golden files and the expected
// HL7 fields contain the export time, so a real clock would make them differ on each run.
constexpr std::int64_t kExport = 1735812672; // 2025-01-02 10:11:12 UTC
// QX_EXPORT_FIXTURES comes from the build and must be a string literal. The folder has to hold
// golden/, rdml/RDML_v1_3_REC.xsd and hl7_fields.py, which the helpers below look up by these
// relative paths.
const QString kFixtures = QStringLiteral(QX_EXPORT_FIXTURES);

// An unreadable file gives a marker with its path, not empty bytes, so the comparison in
// ExpectGolden fails with a message that says which file is missing.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll()
                                          : QByteArray("<missing " + path.toUtf8() + ">");
}

// ASSERT_TRUE compiles only in a function returning void, and on failure it leaves just this
// helper: the caller goes on. The QFile is closed on return, so the bytes are on disk before
// python or xmllint is started on the path.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

ExportContext Context()
{
    ExportContext context;
    context.productWord = QStringLiteral("Quenrix");
    context.softwareName = QStringLiteral("quenrix-cli");
    context.softwareVersion = QStringLiteral("1.0.0");
    // DEV1 becomes M-77, which the HL7 test expects in OBX-18. Other keys come back unchanged.
    context.manufacturerName = [](const QString& key) {
        return key == QStringLiteral("DEV1") ? QStringLiteral("M-77") : key;
    };
    context.clock = [] { return kExport; };
    // These four names fill MSH-3 to MSH-6 in this order, as the expected MSH segment below shows.
    context.sendingApplication = QStringLiteral("Quenrix");
    context.sendingFacility = QStringLiteral("LAB1");
    context.receivingApplication = QStringLiteral("LIS");
    context.receivingFacility = QStringLiteral("LAB");
    return context;
}

// Six measurements per channel; channel c counts from 1000 + 100 c upwards.
CompletedTests MakeTest(std::array<AnalizType, 4> types, std::array<SampleState, 4> states,
                        TestStatus status = TestStatus::finished)
{
    CompletedTests t;
    t.id = QStringLiteral("T1");
    t.deviceID = QStringLiteral("DEV1");
    // The code is padded with four NUL characters. The RDML archive test expects plain S-0042 as
    // the sample id, so a writer that passed the padding through would fail there.
    t.cartridgeID = QStringLiteral("S-0042") + QString(4, QChar(u'\0'));
    t.status = status;
    t.timeDateUnix = static_cast<int>(kStart);
    // The test keeps its targets in four separate members, so the array is unpacked through a
    // tuple of references.
    std::tie(t.type1, t.type2, t.type3, t.type4) =
        std::tuple(types[0], types[1], types[2], types[3]);
    WizardSelectedPreset preset;
    preset.code = QStringLiteral("0011");
    t.preset = preset;
    Sample s;
    s.States = states;
    PointRows rows(6);
    // The third number of a Point is the raw value that RDML exports as fluor. A positive channel
    // climbs 250 a row and the others 3: channel 1 positive ends at 1000 + 5 * 250 = 2250, and
    // channel 4 negative at 1300 + 5 * 3 = 1315.
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < kChannels; ++c)
            rows[r][c] =
                Point{double(r), 0,
                      1000.0 + 100 * c + r * (states[c] == SampleState::Positive ? 250 : 3)};
    }
    s.Points = rows;
    // Only positive channels get a threshold time, 750, 810, 870 and 930 s for channels 1 to 4.
    // The others stay unset, which the exports show as a missing Cq. HL7 gives whole minutes (750
    // s is 12.5 min, written 12), and RDML gives cycles (26).
    for (int c = 0; c < kChannels; ++c) {
        if (states[c] == SampleState::Positive)
            s.ThresholdTimes[c] = ThresholdTimeAfter(12 * 60 + 30 + 60 * c);
    }
    t.sample = s;
    // The count is set by hand and has to match the number of rows built above.
    t.cntPoints = 6;
    return t;
}

constexpr auto P = SampleState::Positive;
constexpr auto N = SampleState::Negative;
constexpr auto I = SampleState::Invalid;
constexpr auto covid = AnalizType::covid;
constexpr auto ipc = AnalizType::IPC;
// A channel with this type has no target and yields no entry in the outcome: the types covid, ipc,
// fluA, none give three results, not four.
constexpr auto none = AnalizType::none;

// A run smoothed as every finished run is: covid and the control rise steadily by 10 counts a
// measurement over 20 measurements and cross the threshold 120 at 390 s.
CompletedTests ExplainedTest(TestStatus status = TestStatus::finished)
{
    // MakeTest supplies the identity, targets and states. Its six-row grid is replaced below, and
    // its threshold times are handed to the smoother together with the new rows.
    CompletedTests t =
        MakeTest({AnalizType::covid, AnalizType::IPC, AnalizType::none, AnalizType::none},
                 {SampleState::Positive, SampleState::Positive, SampleState::Negative,
                  SampleState::Negative},
                 status);
    Sample& s = *t.sample;
    // The same 120 is passed to Smooth below, and the expected explanation quotes it. Change them
    // together.
    s.Threshold = 120;
    PointRows rows(20);
    // Channels 1 and 2 rise from 1000 to 1190, while 3 and 4 stay flat at 1000. Above the base,
    // row 12 reaches exactly 120 and row 13 is the first beyond it with 130. At 30 s a row that is
    // 390 s.
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < kChannels; ++c)
            rows[r][c] = Point{double(r), 0, 1000.0 + (c < 2 ? 10.0 * r : 0.0)};
    }
    s.Points = rows;
    // Running the real smoother is what gives this sample its explanation. Samples straight from
    // MakeTest never pass through it and export the note "Smoothing: none, the results as the file
    // stores them" instead.
    ChartSmoothQuest().Smooth(s.Points.Edit(), s.States, s.ThresholdTimes, 120, s.Channels);
    t.cntPoints = 20;
    return t;
}

// The name becomes the stem of the golden files, one per format. The rule is copied into the
// ExportContext by the golden test, and a case that leaves it out gets 0.
struct Case {
    const char* name;
    CompletedTests test;
    int threeCovidRule = 0;
};

// The order matters: the RDML archive test picks the positive case by index 0 and the three-covid
// case by index 4. Add new cases at the end.
std::vector<Case> GoldenCases()
{
    // Channel 1 is positive although the run ended in an error, so a writer that ignored the
    // status would put a detection into the golden files.
    CompletedTests error = MakeTest({covid, ipc, none, none}, {P, N, N, N}, TestStatus::error);
    error.errorCode = 21;
    return {
        {"positive", MakeTest({covid, ipc, AnalizType::fluA, AnalizType::GBS}, {P, P, N, N})},
        {"negative", MakeTest({covid, ipc, none, none}, {N, P, N, N})},
        {"invalid", MakeTest({covid, ipc, none, none}, {N, N, N, N})},
        {"error", error},
        {"three-covid", MakeTest({covid, covid, covid, ipc}, {P, N, P, P}), 2},
        {"explained", ExplainedTest()},
    };
}

// The golden file's bytes; with QX_UPDATE_GOLDEN set, the file is written from `actual`.
void ExpectGolden(const QString& name, const QByteArray& actual)
{
    const QString path = kFixtures + QStringLiteral("/golden/") + name;
    // With the variable set the comparison below reads back what was just written, so it passes
    // whatever the writers produced. The new files have to be read by a person, and the tests run
    // again without the variable.
    if (qEnvironmentVariableIsSet("QX_UPDATE_GOLDEN"))
        WriteAll(path, actual);
    // Both sides are turned into std::string so that gtest prints a mismatch as text.
    EXPECT_EQ(ReadAll(path).toStdString(), actual.toStdString()) << name.toStdString();
}

// Reduces a test to its results in channel order, so the cases below can be written as short
// lists. The rule is the number that selects how covid channels are judged together.
std::vector<ChannelResult> Results(const CompletedTests& test, int rule = 0)
{
    ExportContext context = Context();
    context.threeCovidRule = rule;
    std::vector<ChannelResult> results;
    for (const ChannelOutcome& channel : OutcomeOf(test, context).channels)
        results.push_back(channel.result);
    return results;
}

using R = ChannelResult;

TEST(TargetCodes, BuiltInTableGivesLoincOnlyWhereMappedAndLocalCodesWithANoteElsewhere)
{
    const TargetCodes codes = TargetCodes::BuiltIn();
    const TargetCode covidCode = codes.CodeOf(covid);
    EXPECT_EQ(covidCode.system, TargetCode::System::Loinc);
    EXPECT_EQ(covidCode.code, QStringLiteral("94500-6"));
    EXPECT_TRUE(covidCode.note.isEmpty());
    // These targets have no LOINC mapping, so CodeOf has to return exactly the local code and a
    // note saying so. The HL7 test below shows that note being sent as an NTE for MG.
    for (AnalizType target : {AnalizType::GBS, AnalizType::MTB, AnalizType::MG}) {
        const TargetCode local = codes.CodeOf(target);
        EXPECT_EQ(local.system, TargetCode::System::Local);
        EXPECT_EQ(local.code, TargetCodes::LocalCode(target).code);
        EXPECT_FALSE(local.note.isEmpty());
    }
    EXPECT_EQ(codes.CodeOf(ipc).system, TargetCode::System::Local);
    // A local code is the prefix QX- followed by the target's name.
    EXPECT_EQ(codes.CodeOf(AnalizType::GBS).code, QStringLiteral("QX-GBS"));
}

TEST(TargetCodes, SiteTableOverridesPerAssayAndBadTablesAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("codes.json"));
    // The first GBS entry names no assay and serves as the default; the second applies to assay
    // 0077 alone. So 0011 gets 1-8 and 0077 gets L-GBS, although both entries match the target.
    WriteAll(path, R"({"targets": [
        {"target": "GBS", "system": "LOINC", "code": "1-8", "display": "General"},
        {"target": "GBS", "assay": "0077", "system": "local", "code": "L-GBS", "display": "Site"}]})");
    QString error;
    const std::optional<TargetCodes> site = TargetCodes::Load(path, &error);
    ASSERT_TRUE(site) << error.toStdString();
    EXPECT_EQ(site->CodeOf(AnalizType::GBS, QStringLiteral("0011")).code, QStringLiteral("1-8"));
    EXPECT_EQ(site->CodeOf(AnalizType::GBS, QStringLiteral("0077")).code, QStringLiteral("L-GBS"));
    // A loaded table replaces the built-in one as a whole. Covid has a LOINC code in BuiltIn(),
    // but here it falls back to its local code.
    EXPECT_EQ(site->CodeOf(covid).system, TargetCode::System::Local); // the site names no covid

    // One broken table for each rule: empty text, a root that is no object, targets that is no
    // array, an entry that is no object, the target none, an unknown system, a blank code, and an
    // assay that is no string. A single bad entry refuses the whole table, and a reason must be
    // given.
    for (
        const char* bad :
        {"", "[]", R"({"targets": {}})", R"({"targets": [1]})",
         R"({"targets": [{"target": "none", "system": "local", "code": "x", "display": "y"}]})",
         R"({"targets": [{"target": "covid", "system": "SCT", "code": "x", "display": "y"}]})",
         R"({"targets": [{"target": "covid", "system": "LOINC", "code": " ", "display": "y"}]})",
         R"({"targets": [{"target": "covid", "system": "LOINC", "code": "x", "display": "y", "assay": 7}]})"}) {
        QString why;
        EXPECT_FALSE(TargetCodes::Parse(bad, &why)) << bad;
        EXPECT_FALSE(why.isEmpty()) << bad;
    }
    EXPECT_FALSE(TargetCodes::Load(dir.filePath(QStringLiteral("missing.json")), &error));
}

// Only a completed run has results; a failed internal control never reads as not detected.
TEST(ExportOutcome, ChannelResultsFollowTheRunAndTheControl)
{
    // The control sits in channel 2 and channel 4 has no target, so each expected list has three
    // entries: covid, control, fluA.
    const std::array<AnalizType, 4> types{covid, ipc, AnalizType::fluA, none};
    EXPECT_EQ(Results(MakeTest(types, {P, P, N, N})),
              (std::vector{R::Detected, R::Detected, R::NotDetected}));
    // With a positive control a negative channel may be reported as not detected, while an invalid
    // channel stays invalid on its own account.
    EXPECT_EQ(Results(MakeTest(types, {N, P, I, N})),
              (std::vector{R::NotDetected, R::Detected, R::Invalid}));
    // Nothing rose, not even the control. The two targets become Invalid, since their silence
    // proves nothing, while the control itself is reported as NotDetected.
    EXPECT_EQ(Results(MakeTest(types, {N, N, N, N})),
              (std::vector{R::Invalid, R::NotDetected, R::Invalid}));
    // A detected target stands even when the control failed. Only the negative fluA turns Invalid.
    EXPECT_EQ(Results(MakeTest(types, {P, N, N, N})),
              (std::vector{R::Detected, R::NotDetected, R::Invalid}));
    // The states say positive and the control is good, yet each of these statuses has to give
    // NotDone for all targeted channels.
    for (TestStatus status : {TestStatus::error, TestStatus::user_aborted, TestStatus::stopped,
                              TestStatus::in_progress}) {
        EXPECT_EQ(Results(MakeTest(types, {P, P, N, N}, status)),
                  (std::vector{R::NotDone, R::NotDone, R::NotDone}));
    }
    // A finished test without a sample has targets but no states to judge, so its channels are
    // reported as NotDone and none is left out.
    CompletedTests noSample = MakeTest(types, {P, P, N, N});
    noSample.sample.reset();
    EXPECT_EQ(Results(noSample), (std::vector{R::NotDone, R::NotDone, R::NotDone}));
    // The three-covid rule decides covid over its channels together.
    const std::array<AnalizType, 4> three{covid, covid, covid, ipc};
    // Under rules 1 and 2 one positive covid channel out of three is not enough, and the channel
    // that rose is itself reported as NotDetected. The control in channel 4 is judged separately.
    EXPECT_EQ(Results(MakeTest(three, {P, N, N, P}), 2),
              (std::vector{R::NotDetected, R::NotDetected, R::NotDetected, R::Detected}));
    EXPECT_EQ(Results(MakeTest(three, {P, N, N, P}), 1),
              (std::vector{R::NotDetected, R::NotDetected, R::NotDetected, R::Detected}));
    // Two positives out of three satisfy rule 1, and the negative third channel is then reported
    // as Detected with them.
    EXPECT_EQ(Results(MakeTest(three, {P, P, N, P}), 1),
              (std::vector{R::Detected, R::Detected, R::Detected, R::Detected}));
    // Rule 0 applies no joint decision: the same states as above now give one result per channel.
    EXPECT_EQ(Results(MakeTest(three, {P, N, N, P}), 0),
              (std::vector{R::Detected, R::NotDetected, R::NotDetected, R::Detected}));
}

TEST(Hl7Writer, EscapesEverySeparatorAndLineBreak)
{
    // The backslash has to be escaped in the same pass as the other characters. Doing it
    // afterwards would also escape the backslashes of the sequences just inserted. CR, LF and
    // other control characters become \X, two hex digits and a closing backslash.
    EXPECT_EQ(Hl7Writer::Escape(QStringLiteral("a|b^c~d\\e&f\rg\nh\x01")),
              QStringLiteral("a\\F\\b\\S\\c\\R\\d\\E\\e\\T\\f\\X0D\\g\\X0A\\h\\X01\\"));
    // Letters outside ASCII pass unchanged, which fits the UNICODE UTF-8 that the message declares
    // in MSH-18.
    EXPECT_EQ(Hl7Writer::Escape(QStringLiteral("Müller 5")), QStringLiteral("Müller 5"));
}

TEST(Hl7Writer, ControlIdIsStablePerTestAndDiffersBetweenTests)
{
    CompletedTests a = MakeTest({covid, ipc, none, none}, {P, P, N, N});
    CompletedTests b = a;
    // One second is the only difference between the two tests, so the id has to depend on the
    // start time. Sending the same test again must repeat the id, which lets a receiver recognise
    // the message.
    b.timeDateUnix += 1;
    EXPECT_EQ(Hl7Writer::ControlId(a), Hl7Writer::ControlId(a));
    EXPECT_NE(Hl7Writer::ControlId(a), Hl7Writer::ControlId(b));
    EXPECT_EQ(Hl7Writer::ControlId(a).size(), 20);
}

QJsonArray ParsedByPythonHl7(const QByteArray& er7)
{
    // The folder is deleted when this function returns, so python has to be finished with the file
    // by then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.hl7"));
    WriteAll(path, er7);
    QProcess python;
    python.start(QStringLiteral(QX_DEBIAN_PYTHON),
                 {kFixtures + QStringLiteral("/hl7_fields.py"), path});
    // waitForFinished also returns false when the interpreter cannot be started. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value. After a failure the
    // function still returns whatever could be parsed, possibly an empty array.
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// A segment as python3-hl7 reads it: the name, then each field's components.
QJsonArray Seg(const QString& name, const std::vector<QStringList>& fields)
{
    // With the name at index 0, field n of a segment sits at index n, so OBR-25 is segment[25]. In
    // MSH the separator itself counts as field 1, which is why its expected list starts with "|".
    QJsonArray segment{name};
    for (const QStringList& field : fields)
        segment.append(QJsonArray::fromStringList(field));
    return segment;
}

TEST(Hl7Writer, PythonHl7ReadsEveryFieldBackIncludingASampleNameFullOfSeparators)
{
    CompletedTests test = MakeTest({covid, ipc, none, AnalizType::MG}, {P, P, N, N});
    // The name holds the separators, the escape character and both line breaks. A raw CR would end
    // the segment early, and a raw | would shift the fields after it. It has to come back
    // unchanged in SPM-2.
    const QString nasty = QStringLiteral("A|B^C~D\\E&F\rG\nH");
    test.cartridgeID = nasty;
    // The second member is expected back in PID-3, and its own ^ and | must survive as text.
    ExportTest input{&test, QStringLiteral("P^1|2"), {}};
    const QJsonArray messages = ParsedByPythonHl7(Hl7Writer(Context()).Message(input));
    ASSERT_EQ(messages.size(), 1);
    // Device and start time together name the run. The same key appears in OBR-3 and as the second
    // component of SPM-2.
    const QString key = QStringLiteral("DEV1/1709629622");
    const QString start = QStringLiteral("20240305090702+0000");
    const QString now = QStringLiteral("20250102101112+0000");
    const QString control = Hl7Writer::ControlId(test);
    // An empty field is read as one empty component. The runs of e below keep later fields at
    // their HL7 positions, so adding or dropping one shifts everything after it.
    const QStringList e{QString()};
    // Channel 3 has no target and gets no OBX, so MG keeps 4 in OBX-4 while the set ids run from 1
    // to 5 without a gap. A channel with a threshold time gets a second, numeric OBX with its Cq:
    // 750 s gives 12 and 810 s gives 13 minutes. Detected covid is flagged A, but the detected
    // control is flagged N. The NTE numbering starts again at 1 after each result.
    const QJsonArray expected{
        Seg("MSH", {{"|"},
                    {"^~\\&"},
                    {"Quenrix"},
                    {"LAB1"},
                    {"LIS"},
                    {"LAB"},
                    {now},
                    e,
                    {"ORU", "R01", "ORU_R01"},
                    {control},
                    {"P"},
                    {"2.5.1"},
                    e,
                    e,
                    {"AL"},
                    {"NE"},
                    e,
                    {"UNICODE UTF-8"}}),
        Seg("PID", {{"1"}, e, {"P^1|2"}}),
        Seg("OBR", {{"1"},
                    e,
                    {key, "Quenrix"},
                    {"0011", "Amplification test", "99QX"},
                    e,
                    e,
                    {start},
                    e,
                    e,
                    e,
                    e,
                    e,
                    e,
                    e,
                    e,
                    e,
                    e,
                    e,
                    e,
                    e,
                    e,
                    {now},
                    e,
                    e,
                    {"F"}}),
        Seg("NTE", {{"1"}, {"L"}, {"Positive: covid detected"}}),
        Seg("NTE", {{"2"}, {"L"}, {"Smoothing: none, the results as the file stores them"}}),
        Seg("NTE", {{"3"}, {"L"}, {"Internal control: channel 2 is positive, the run is valid"}}),
        Seg("NTE", {{"4"}, {"L"}, {"Verdict: positive, detected: SARS-CoV-2"}}),
        Seg("OBX", {{"1"},
                    {"CWE"},
                    {"94500-6", TargetCodes::BuiltIn().CodeOf(covid).display, "LN"},
                    {"1"},
                    {"260373001", "Detected", "SCT"},
                    e,
                    e,
                    {"A"},
                    e,
                    e,
                    {"F"},
                    e,
                    e,
                    {start},
                    e,
                    e,
                    e,
                    {"M-77", "Quenrix"},
                    {now}}),
        Seg("NTE", {{"1"}, {"L"}, {"Channel 1 (red)"}}),
        Seg("NTE", {{"2"}, {"L"}, {"Channel 1 (SARS-CoV-2): Positive"}}),
        Seg("NTE", {{"3"}, {"L"}, {"the result as the file stores it"}}),
        Seg("OBX", {{"2"},
                    {"NM"},
                    {"QX-CQ-covid", "Cq of covid", "99QX"},
                    {"1"},
                    {"12"},
                    {"min", "minute", "UCUM"},
                    e,
                    e,
                    e,
                    e,
                    {"F"},
                    e,
                    e,
                    {start},
                    e,
                    e,
                    e,
                    {"M-77", "Quenrix"},
                    {now}}),
        Seg("OBX", {{"3"},
                    {"CWE"},
                    {"QX-IPC", "Internal positive control", "99QX"},
                    {"2"},
                    {"260373001", "Detected", "SCT"},
                    e,
                    e,
                    {"N"},
                    e,
                    e,
                    {"F"},
                    e,
                    e,
                    {start},
                    e,
                    e,
                    e,
                    {"M-77", "Quenrix"},
                    {now}}),
        Seg("NTE", {{"1"}, {"L"}, {"Channel 2 (yellow)"}}),
        Seg("NTE", {{"2"}, {"L"}, {"Channel 2 (IPC): Positive"}}),
        Seg("NTE", {{"3"}, {"L"}, {"the result as the file stores it"}}),
        Seg("OBX", {{"4"},
                    {"NM"},
                    {"QX-CQ-IPC", "Cq of IPC", "99QX"},
                    {"2"},
                    {"13"},
                    {"min", "minute", "UCUM"},
                    e,
                    e,
                    e,
                    e,
                    {"F"},
                    e,
                    e,
                    {start},
                    e,
                    e,
                    e,
                    {"M-77", "Quenrix"},
                    {now}}),
        Seg("OBX", {{"5"},
                    {"CWE"},
                    {"QX-MG", "MG", "99QX"},
                    {"4"},
                    {"260415000", "Not detected", "SCT"},
                    e,
                    e,
                    {"N"},
                    e,
                    e,
                    {"F"},
                    e,
                    e,
                    {start},
                    e,
                    e,
                    e,
                    {"M-77", "Quenrix"},
                    {now}}),
        Seg("NTE", {{"1"}, {"L"}, {"Channel 4 (green)"}}),
        Seg("NTE",
            {{"2"}, {"L"}, {"No laboratory code is mapped for target MG; local code QX-MG used"}}),
        Seg("NTE", {{"3"}, {"L"}, {"Channel 4 (MG): Negative"}}),
        Seg("NTE", {{"4"}, {"L"}, {"the result as the file stores it"}}),
        Seg("SPM", {{"1"}, {nasty, key}, e, {"QX-SAMPLE", "Sample", "99QX"}}),
    };
    const QJsonArray actual = messages[0].toArray();
    // The sizes must agree before the loop, which indexes both arrays by the same number. On
    // failure the whole message is printed.
    ASSERT_EQ(actual.size(), expected.size())
        << QJsonDocument(actual).toJson(QJsonDocument::Compact).toStdString();
    // Comparing segment by segment makes a failure point to the one that differs.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i])
            << "segment " << i << ": "
            << QJsonDocument(actual[i].toArray()).toJson(QJsonDocument::Compact).toStdString();
    }
}

TEST(Hl7Writer, AFailedRunIsSentWithoutResultsNeverAsNotDetected)
{
    // Covid is negative and the control positive, so in a finished run this would be reported as
    // not detected. The error status has to prevent that.
    CompletedTests test = MakeTest({covid, ipc, none, none}, {N, P, N, N}, TestStatus::error);
    const QByteArray message = Hl7Writer(Context()).Message({&test, {}, {}});
    const QJsonArray segments = ParsedByPythonHl7(message)[0].toArray();
    int observations = 0;
    for (const QJsonValue& value : segments) {
        const QJsonArray segment = value.toArray();
        // OBR-25 and OBX-11 must both carry X instead of the F of a finished run, and the value in
        // OBX-5 must be empty.
        if (segment[0] == QStringLiteral("OBR")) {
            EXPECT_EQ(segment[25].toArray()[0], QStringLiteral("X"));
        }
        if (segment[0] != QStringLiteral("OBX"))
            continue;
        ++observations;
        EXPECT_EQ(segment[5].toArray(), QJsonArray{QString()});
        EXPECT_EQ(segment[11].toArray()[0], QStringLiteral("X"));
    }
    // One OBX for each of the two targets: they are still listed, and the control's threshold time
    // does not add a Cq result.
    EXPECT_EQ(observations, 2);
    // 260415000 is the code sent with "Not detected" in the message expected above. Searching the
    // raw bytes covers the notes as well as the results.
    EXPECT_FALSE(message.contains("260415000"));
}

// The document inside an .rdml archive, read with libzip.
QByteArray Unzipped(const QByteArray& archive, const char* name)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It still belongs to the caller's archive, which
    // has to outlive the zip handle.
    zip_source_t* source = zip_source_buffer_create(archive.constData(), archive.size(), 0, &error);
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse to open
    // it when they disagree.
    zip_t* zip =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    // A successful open takes ownership of the source. Only after a failure does it have to be
    // freed here, and libzip accepts null if it was never created.
    if (!zip) {
        zip_source_free(source);
        return QByteArray("<not a zip>");
    }
    QByteArray bytes("<no member>");
    zip_stat_t stat;
    // The archive must hold exactly one member, under the given name. Anything else leaves the
    // "<no member>" text, which then fails the schema check.
    if (zip_get_num_entries(zip, 0) == 1 && zip_stat(zip, name, 0, &stat) == 0) {
        zip_file_t* file = zip_fopen(zip, name, 0);
        bytes = QByteArray(static_cast<qsizetype>(stat.size), '\0');
        // zip_fread returns the number of bytes read or -1, so a short read is treated like an
        // error.
        if (!file
            || zip_fread(file, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            bytes = "<unreadable>";
        if (file)
            zip_fclose(file);
    }
    // zip_discard closes the archive without writing and frees the source it owns.
    zip_discard(zip);
    return bytes;
}

// xmllint's verdict on the document against RDML_v1_3_REC.xsd: "" when valid.
QString SchemaErrors(const QByteArray& document)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rdml_data.xml"));
    WriteAll(path, document);
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--noout"), QStringLiteral("--schema"),
                   kFixtures + QStringLiteral("/rdml/RDML_v1_3_REC.xsd"), path});
    // This is also false when xmllint is not installed. The text returned then fails the caller's
    // comparison with an empty string.
    if (!xmllint.waitForFinished(30000))
        return QStringLiteral("xmllint did not finish");
    // The exit code decides, not the error stream: xmllint writes a line there for a valid
    // document too.
    return xmllint.exitCode() == 0 ? QString() : QString::fromUtf8(xmllint.readAllStandardError());
}

TEST(RdmlWriter, ArchiveHoldsOneDocumentValidAgainstTheSchemaWithTheValuesReadBack)
{
    std::vector<Case> cases = GoldenCases();
    // These are references into the vector, and the ExportTests below hold pointers to the same
    // tests, so the vector must not grow or go away before the archive is written.
    CompletedTests& positive = cases[0].test;
    CompletedTests& three = cases[4].test;
    // An hour later gives the second run its own id, DEV1/1709633222 instead of DEV1/1709629622.
    three.timeDateUnix += 3600;
    three.cartridgeID = QStringLiteral("S-0042"); // the same sample run again
    QString error;
    const QByteArray archive =
        RdmlWriter(Context()).Archive({{&positive, {}, {}}, {&three, {}, {}}}, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
    // PK followed by the bytes 3 and 4 is the signature of a zip's first local file header.
    ASSERT_TRUE(archive.startsWith("PK\x03\x04"));
    const QByteArray document = Unzipped(archive, "rdml_data.xml");
    EXPECT_EQ(SchemaErrors(document), QString());

    // Every data element: run, target, dye of its target, cq, and the points.
    struct Data {
        QString run, target, cq;
        std::vector<std::pair<QString, QString>> points;
    };
    std::vector<Data> data;
    std::map<QString, QString> dyeOfTarget;
    QStringList samples, runSamples;
    QXmlStreamReader xml(document);
    // These three carry state from one element to the next: an empty run means the definitions are
    // still being read, target waits for the dyeId inside it, and cyc waits for the fluor that
    // follows it.
    QString run, target, cyc;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The view points into the reader's own data and is no longer valid once the reader moves
        // on. The chain below ends at its first match, so name is not used after readElementText.
        const QStringView name = xml.name();
        const QString id = xml.attributes().value(QStringLiteral("id")).toString();
        // The element name sample serves twice: before the first run it defines a sample, and
        // inside a run it refers to one.
        if (name == u"sample")
            (run.isEmpty() ? samples : runSamples) << id;
        else if (name == u"target")
            target = id;
        else if (name == u"dyeId")
            dyeOfTarget[target] = id;
        else if (name == u"run")
            run = id;
        else if (name == u"data")
            data.push_back({run, {}, {}, {}});
        else if (name == u"tar")
            data.back().target = id;
        else if (name == u"cq")
            data.back().cq = xml.readElementText();
        else if (name == u"cyc")
            cyc = xml.readElementText();
        else if (name == u"fluor")
            data.back().points.emplace_back(cyc, xml.readElementText());
    }
    // The loop also ends at a parse error, so without this check a damaged document would look
    // like a short one.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Two runs of one sample share a single definition, and each run refers to it.
    EXPECT_EQ(samples, QStringList{QStringLiteral("S-0042")});
    EXPECT_EQ(runSamples, (QStringList{QStringLiteral("S-0042"), QStringLiteral("S-0042")}));
    // Two runs with four targeted channels each. The loop below indexes data by the expected rows,
    // hence the assertion.
    ASSERT_EQ(data.size(), 8u);
    // covid and IPC are measured through several colours in this file: one target per colour.
    const std::vector<std::tuple<QString, QString, QString, QString>> expected{
        {"DEV1/1709629622", "covid (red)", "red", "26"},
        {"DEV1/1709629622", "IPC (yellow)", "yellow", "28"},
        {"DEV1/1709629622", "fluA", "blue", ""},
        {"DEV1/1709629622", "GBS", "green", ""},
        {"DEV1/1709633222", "covid (red)", "red", "26"},
        {"DEV1/1709633222", "covid (yellow)", "yellow", ""},
        {"DEV1/1709633222", "covid (blue)", "blue", "30"},
        {"DEV1/1709633222", "IPC (green)", "green", "32"},
    };
    // Cq is 1 + seconds / 30: 750 s gives 26, 810 gives 28, 870 gives 30 and 930 gives 32.
    // Negative channels have no cq element but still carry all six points.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [runId, targetId, dye, cq] = expected[i];
        EXPECT_EQ(data[i].run, runId) << i;
        EXPECT_EQ(data[i].target, targetId) << i;
        EXPECT_EQ(dyeOfTarget[targetId], dye) << i;
        EXPECT_EQ(data[i].cq, cq) << i;
        ASSERT_EQ(data[i].points.size(), 6u) << i;
    }
    // cyc counts measurements from 1; fluor is the raw value as measured.
    EXPECT_EQ(data[0].points[0], std::pair(QStringLiteral("1"), QStringLiteral("1000")));
    EXPECT_EQ(data[0].points[5], std::pair(QStringLiteral("6"), QStringLiteral("2250")));
    EXPECT_EQ(data[3].points[5], std::pair(QStringLiteral("6"), QStringLiteral("1315")));
}

// Markup and control characters in a sample name neither break the document nor the bundle.
TEST(RdmlWriter, ASampleNameWithMarkupAndControlCharactersStaysValid)
{
    CompletedTests test = MakeTest({covid, ipc, none, none}, {P, P, N, N});
    // The literal is split because B is a hex digit: written together, \x1bB would be read as one
    // character code.
    test.cartridgeID = QStringLiteral("A<&>\"\x01\x1b"
                                      "B");
    const QByteArray document = RdmlWriter(Context()).Document({{&test, {}, {}}});
    EXPECT_EQ(SchemaErrors(document), QString());
    QXmlStreamReader xml(document);
    QStringList samples;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sample")
            samples << xml.attributes().value(QStringLiteral("id")).toString();
    }
    // The markup characters come back as they were and the two control characters are dropped. The
    // id appears twice, in the definition and in the run's reference, and both have to change in
    // the same way.
    EXPECT_EQ(samples, (QStringList{QStringLiteral("A<&>\"B"), QStringLiteral("A<&>\"B")}));
    const QByteArray bundle = FhirWriter(Context()).Bundle({{&test, {}, {}}});
    EXPECT_TRUE(bundle.contains(R"("value": "A<&>\"B")")) << bundle.toStdString();
}

TEST(RdmlWriter, CqCountsMeasurementPeriodsFromCycleOne)
{
    // Time zero is cycle 1 and each 30 s adds one, so 750 s is 1 + 25 = 26. The half period at 765
    // s stays a fraction and is not rounded.
    EXPECT_DOUBLE_EQ(RdmlWriter::CqCycles(0), 1);
    EXPECT_DOUBLE_EQ(RdmlWriter::CqCycles(750), 26);
    EXPECT_DOUBLE_EQ(RdmlWriter::CqCycles(765), 26.5);
}

TEST(StandardExports, GoldenFilesOfEachKindOfTest)
{
    for (Case& c : GoldenCases()) {
        ExportContext context = Context();
        context.threeCovidRule = c.threeCovidRule;
        // ExportTest holds a pointer to the case's test, which lives in the temporary vector for
        // as long as the loop runs.
        const std::vector<ExportTest> tests{
            {&c.test, {}, {QStringLiteral("351"), QStringLiteral("305")}}};
        const QString name = QString::fromLatin1(c.name);
        const QByteArray hl7 = Hl7Writer(context).Messages(tests);
        ExpectGolden(name + QStringLiteral(".hl7"), hl7);
        ExpectGolden(name + QStringLiteral(".fhir.json"), FhirWriter(context).Bundle(tests));
        const QByteArray rdml = RdmlWriter(context).Document(tests);
        ExpectGolden(name + QStringLiteral(".rdml.xml"), rdml);
        // A golden file written from wrong output would still match itself. The schema and the
        // python parser therefore judge the same bytes independently.
        EXPECT_EQ(SchemaErrors(rdml), QString()) << c.name;
        EXPECT_EQ(ParsedByPythonHl7(hl7).size(), 1) << c.name;
    }
}

TEST(StandardExports, EveryFormatCarriesWhyTheResultReadsSo)
{
    CompletedTests test = ExplainedTest();
    const std::vector<ExportTest> tests{{&test, {}, {}}};
    const QString hl7 = QString::fromUtf8(Hl7Writer(Context()).Messages(tests));
    const QString fhir = QString::fromUtf8(FhirWriter(Context()).Bundle(tests));
    const QString rdml = QString::fromUtf8(RdmlWriter(Context()).Document(tests));
    // The numbers follow from ExplainedTest: 390 s is 6.5 minutes, written as 6, and the maximum
    // above the base is 10 * 19 = 190.
    const QString channelRule =
        QStringLiteral("the sustained rise passed the threshold 120 at 390 s (Cq 6 min); its "
                       "maximum is 190");
    const QString verdictRule = QStringLiteral("Verdict: positive, detected: SARS-CoV-2");
    const QString smoother = QStringLiteral("Smoothing: ChartSmoothQuest, version 1");
    // HL7: the channel's NTE after its OBX, the verdict's after the OBR.
    EXPECT_TRUE(hl7.contains(QStringLiteral("|L|") + channelRule + u'\r')) << hl7.toStdString();
    // The notes after the OBR are numbered, and the smoother's is the second, as in the message
    // expected above.
    EXPECT_TRUE(hl7.contains(QStringLiteral("NTE|2|L|") + smoother + u'\r'));
    EXPECT_TRUE(hl7.contains(QStringLiteral("|L|") + verdictRule + u'\r'));
    EXPECT_LT(hl7.indexOf(QStringLiteral("OBX|1|")), hl7.indexOf(channelRule));
    // FHIR: the Observation's notes.
    const QJsonDocument bundle = QJsonDocument::fromJson(fhir.toUtf8());
    // The notes of all Observations are pooled, so the checks below show that a text is in the
    // bundle, not which Observation carries it.
    QStringList notes;
    for (const QJsonValue entry : bundle[QStringLiteral("entry")].toArray()) {
        const QJsonObject resource = entry[QStringLiteral("resource")].toObject();
        if (resource[QStringLiteral("resourceType")].toString() != QStringLiteral("Observation"))
            continue;
        for (const QJsonValue note : resource[QStringLiteral("note")].toArray())
            notes << note[QStringLiteral("text")].toString();
    }
    EXPECT_TRUE(notes.contains(channelRule)) << notes.join(u'|').toStdString();
    EXPECT_TRUE(notes.contains(verdictRule));
    EXPECT_TRUE(notes.contains(
        QStringLiteral("Internal control: channel 2 is positive, the run is valid")));
    // RDML: the run's description.
    EXPECT_TRUE(rdml.contains(channelRule));
    EXPECT_TRUE(rdml.contains(verdictRule));
    // The explanation goes into the run's description, so the document is validated again with
    // that text in it.
    EXPECT_EQ(SchemaErrors(rdml.toUtf8()), QString());

    // A stopped run gives no reason beyond its having been stopped; off, nothing is added.
    CompletedTests stopped = ExplainedTest(TestStatus::user_aborted);
    const QString stoppedHl7 =
        QString::fromUtf8(Hl7Writer(Context()).Messages({{&stopped, {}, {}}}));
    // The grid still contains the rise and the smoother did find it. The aborted status alone has
    // to keep the reason and the verdict out.
    EXPECT_FALSE(stoppedHl7.contains(QStringLiteral("sustained rise")));
    EXPECT_FALSE(stoppedHl7.contains(QStringLiteral("Verdict:")));
    ExportContext off = Context();
    // Context() leaves explain at its default, and the checks above depend on that default being
    // on.
    off.explain = false;
    EXPECT_FALSE(QString::fromUtf8(Hl7Writer(off).Messages(tests)).contains(channelRule));
}

} // namespace
} // namespace Quenrix
