// The device element: reports in, fetches, samples, the end of a run and what the cell shows.
#include "app/cluster/GadgetElement.h"
#include "app/services/Scheduler.h"
#include "records/codes/WizardCodeParser.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

// Drives a GadgetElement through made-up device reports and checks what it does in return. The
// fixture is itself the element's host: it answers with settings, points and device memory from
// plain fields and logs calls as strings, so a test can compare their number and order. A test
// usually binds an element with Bound, sets the fields the next call will read, calls
// UpdateElement or a page handler, then looks at the view, the current test, the log and the
// store. The store lives in a temporary folder, and timers run on a scheduler the test advances by
// hand.
const QString kUid = QStringLiteral("QX00A1");

// Percent is given in tenths: 500 means 50%, and 139 is shown as 13.9%. Points and percent are
// narrowed to 16 bits, so arguments have to lie between 0 and 65535; a larger or negative one
// would wrap without notice.
SDeviceStatus Report(DeviceStatus s, int points = 0, int percent = 0, Flag flags = Flag::None,
                     AssayStatus assay = AssayStatus::Used)
{
    SDeviceStatus r;
    r.status = s;
    r.uCntPoints = static_cast<std::uint16_t>(points);
    r.uPercentComplete = static_cast<std::uint16_t>(percent);
    r.Flags = flags;
    r.assayStatus = assay;
    return r;
}

// Each value tells its own place: row r, channel c holds 1000 + 10r + c, so row 2 is 1020, 1021,
// 1022, 1023. A shifted row or a swapped channel therefore fails a comparison. Zero rows give an
// empty list, which the runs that fail before any point rely on.
RawPoints Rising(int rows)
{
    RawPoints p(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            p[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                static_cast<std::uint16_t>(1000 + 10 * r + c);
    return p;
}

class Element : public ::testing::Test, public IGadgetHost {
protected:
    Element()
        : store({folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}})
    {
        store.Init();
    }

    // IGadgetHost
    bool IsBluetooth() const override { return phone; }
    bool SeveralDevices() const override { return several; }
    Scheduler& Timers() override { return scheduler; }
    double UnixNow() const override { return scheduler.UnixNow(); }
    MainDataStorage& Store() override { return store; }
    Samples& SharedSamples() override { return samples; }
    QString GetManuf(const QString&) const override { return manuf; }
    QString LoggedInUserName() const override { return user; }
    QString Translate(const QString& key) const override { return QStringLiteral("T:") + key; }
    bool IsLodrix(const QString&) const override { return lodrix; }
    void DebugPublish(const QString& text, bool flag) override
    {
        Note("debug " + text.toStdString() + (flag ? " !" : ""));
    }
    // As the core does: a fresh record from the identity, the two flags carried over.
    void TestStartedSaveResults(GadgetElement& el) override
    {
        Note("started");
        // Has to be read before SetCurTest below replaces it. The copied pointer keeps the old
        // record alive while its fields are carried over, and the null checks allow for an element
        // that had no test.
        const TestPtr old = el.CurTest();
        auto test = std::make_shared<CompletedTests>();
        test->id = test->deviceID = el.uid;
        test->cartridgeID = old ? old->cartridgeID : QString();
        test->preset = old ? old->preset : std::nullopt;
        test->knownTest = old && old->knownTest;
        test->isLisSaved = old && old->isLisSaved;
        test->timeDateUnix = static_cast<int>(UnixNow());
        Sample sample;
        // An empty grid, not an absent one: the sample exists from the start and later points fill
        // it.
        sample.Points = PointRows{};
        test->sample = sample;
        el.SetCurTest(test);
        // Element and store hold the same pointer, so points added to the current test are at once
        // in the stored entry as well. Two separate copies would drift apart after the next
        // report.
        store.progress.gadgetDict.Set(el.uid, test);
    }
    void ResendNVM(GadgetElement&) override { Note("nvm"); }
    void ReadFromDeviceBT(GadgetElement&) override { Note("read"); }
    // Returns how many pages the element has to wait for. No page comes from here: the test
    // delivers them itself through PointsReceivedBT, or holds them back to play a failed fetch.
    int GetPointsBT(GadgetElement&) override
    {
        Note("pages");
        return pagesToQueue;
    }
    void EnlightDevice(GadgetElement&, int ping) override
    {
        Note("enlight " + std::to_string(ping));
    }
    // Answers with whatever gadgetPoints holds at that moment, so a test has to set the field
    // before it sends the report that triggers the fetch.
    RawPoints GetGadgetPoints(const QString&) override
    {
        Note("fetch");
        return gadgetPoints;
    }
    std::optional<SNvmInfo> GetNvm(const QString&) override { return nvm; }
    void ClusterClickedGadget(GadgetElement&) override { Note("cluster click"); }
    bool AnyElementSelected() const override { return anySelected; }
    void DistribClickedGadget(GadgetElement&) override { Note("distrib click"); }
    void DistribPositionChanged(GadgetElement&) override { Note("distrib moved"); }
    bool ArchivesDesktopRuns() const override { return archivesDesktopRuns; }
    // Keeps a copy of the test as it was at the time of the call, so later changes to the live
    // record do not alter what is checked. Nothing is written to disk here, which the archive test
    // depends on when it reopens the folder.
    void SaveTestFiles(CompletedTests& test, bool copyArchived) override
    {
        Note("files");
        savedFiles.push_back(test);
        filesArchived.push_back(copyArchived);
    }
    void SendErrorReport(const SDeviceStatus&, const CompletedTests&, const QString& key) override
    {
        Note("error report " + key.toStdString());
    }
    void PhoneShowElement(GadgetElement&, bool isError) override
    {
        Note(std::string("show ") + (isError ? "error" : "ok"));
    }
    void PhoneArchived(const CompletedTests& copy) override
    {
        Note("archived");
        archived.push_back(copy);
    }

    void Note(std::string call) { calls.push_back(std::move(call)); }
    // Compares whole entries, so an argument that Note built into the text belongs to the search
    // string: "enlight 6000" is found, "enlight" alone is not.
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // A cluster element bound to kUid, with the given test as the device's stored entry.
    GadgetElement& Bound(TestPtr stored = nullptr, bool panel = false)
    {
        // Without a stored test the dictionary is left as it is, so an entry from an earlier case
        // is still found by the new element. Tests that need an empty store clear it first.
        if (stored)
            store.progress.gadgetDict.Set(kUid, stored);
        // The element of the previous case is destroyed by this assignment, so a reference
        // returned by an earlier Bound must not be used after it.
        element = std::make_unique<GadgetElement>(*this, panel);
        element->SetElement(kUid, QStringLiteral("QXM0001"), 3, 2, 1);
        return *element;
    }
    // A new record on each call, but with a fixed device and start time. Two calls therefore
    // describe the same run as far as the archive's duplicate check goes, which is why tests clear
    // completedTests between rows. The types covid and IPC also decide the channels when there is
    // no preset.
    static TestPtr KnownTest()
    {
        auto t = std::make_shared<CompletedTests>();
        t->id = t->deviceID = kUid;
        t->cartridgeID = QStringLiteral("PATIENT-7");
        t->knownTest = true;
        t->timeDateUnix = 1'700'000'000;
        t->type1 = AnalizType::covid;
        t->type2 = AnalizType::IPC;
        Sample s;
        s.Points = PointRows{};
        t->sample = s;
        return t;
    }

    // Must stay above store: members are built in the order they are declared, and the store's
    // constructor argument reads folder.path().
    QTemporaryDir folder;
    MainDataStorage store;
    ManualScheduler scheduler;
    Samples samples;
    bool phone = false;
    bool several = false;
    bool lodrix = false;
    // Starts as true so that an inserted cartridge does not select a cell by itself in tests that
    // are about something else.
    bool anySelected = true;
    int pagesToQueue = 0;
    QString manuf;
    QString user;
    RawPoints gadgetPoints;
    // Empty by default, so a desktop element finds no device memory and keeps the stored test
    // unless a test fills this in.
    std::optional<SNvmInfo> nvm;
    std::vector<std::string> calls;
    bool archivesDesktopRuns = true;
    std::vector<CompletedTests> savedFiles;
    std::vector<bool> filesArchived; // per SaveTestFiles: a copy went into the archive
    std::vector<CompletedTests> archived;
    // Declared last so that it is destroyed first, while the store, scheduler and samples it
    // reaches through the host still exist.
    std::unique_ptr<GadgetElement> element;
};

// Each row starts with the same two fetches, for 5 and for 7 points, so its own report either
// makes the count 3 or leaves it at 2. An unchanged 7 is fetched again only when the device goes
// from in progress to Available, Ready or Finished. Warning does not count as an end, and a fall
// from 7 to 6 asks for nothing.
TEST_F(Element, FetchesWhenTheCountGrowsOrTheRunHasJustEnded)
{
    struct Case {
        DeviceStatus second;
        int secondPoints;
        bool fetches;
    };
    // First 5 points in progress, then 7 in progress; then the case's report.
    const Case cases[] = {
        {DeviceStatus::InProgress, 7, false}, {DeviceStatus::Available, 7, true},
        {DeviceStatus::Ready, 7, true},       {DeviceStatus::Finished, 7, true},
        {DeviceStatus::Warning, 7, false},    {DeviceStatus::InProgress, 8, true},
        {DeviceStatus::InProgress, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.second));
        calls.clear();
        GadgetElement& el = Bound(KnownTest());
        gadgetPoints = Rising(5);
        el.UpdateElement(Report(DeviceStatus::InProgress, 5));
        gadgetPoints = Rising(7);
        el.UpdateElement(Report(DeviceStatus::InProgress, 7));
        EXPECT_EQ(Count("fetch"), 2);
        EXPECT_EQ(el.previousNumPoints, 7);
        // The host still hands out seven rows here, even for the row that reports 8; only the
        // number of fetches matters.
        el.UpdateElement(Report(c.second, c.secondPoints));
        EXPECT_EQ(Count("fetch"), c.fetches ? 3 : 2);
    }

    // Without a report in progress in between, 7 after 7 stays quiet even when Available.
    calls.clear();
    // The first report fetches because a count of 7 is new to this element. The second brings
    // neither a higher count nor the end of a run in progress, so the total stays at 1.
    GadgetElement& el = Bound(KnownTest());
    gadgetPoints = Rising(7);
    el.UpdateElement(Report(DeviceStatus::Available, 7));
    el.UpdateElement(Report(DeviceStatus::Available, 7));
    EXPECT_EQ(Count("fetch"), 1);
}

TEST_F(Element, FirstPointRebuildsTheRecordOnce)
{
    GadgetElement& el = Bound(KnownTest());
    // A report in progress with no points yet must leave the stored record alone; the first point
    // is what marks the start.
    el.UpdateElement(Report(DeviceStatus::InProgress, 0));
    EXPECT_EQ(Count("started"), 0);
    for (int n = 1; n <= 3; ++n) {
        gadgetPoints = Rising(n);
        el.UpdateElement(Report(DeviceStatus::InProgress, n));
    }
    EXPECT_EQ(Count("fetch"), 3);
    EXPECT_EQ(Count("started"), 1);
    EXPECT_EQ(Count("nvm"), 1);
    std::vector<std::string> order;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(order),
                 [](const std::string& s) { return s == "fetch" || s == "started" || s == "nvm"; });
    // Counts alone would not show the order. The log is filtered to these three names to prove
    // that the record is rebuilt after the first fetch and before the nvm call, and that the
    // second and third points only fetch.
    EXPECT_EQ(order, (std::vector<std::string>{"fetch", "started", "nvm", "fetch", "fetch"}));
    // The rebuilt record kept the identity and now holds the later points.
    ASSERT_TRUE(el.CurTest());
    EXPECT_EQ(el.CurTest()->cartridgeID, QStringLiteral("PATIENT-7"));
    EXPECT_TRUE(el.CurTest()->knownTest);
    EXPECT_EQ(el.CurTest()->cntPoints, 3);
}

// Each row sends the same error twice. The first may report; the second must not, because
// isErrorSaved is set on the test by then. The mark is set even when UserInterrupted holds the
// report back, and UserInterrupted wins when both flags are present.
TEST_F(Element, ErrorReportOncePerTestAndNotForAnOperatorStop)
{
    struct Case {
        Flag flags;
        int reports;
    };
    const Case cases[] = {
        {Flag::None, 1},
        {Flag::ErrorInterrupted, 1},
        {Flag::UserInterrupted, 0},
        {Flag::UserInterrupted | Flag::ErrorInterrupted, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        calls.clear();
        GadgetElement& el = Bound(KnownTest());
        el.UpdateElement(Report(DeviceStatus::Error, 3, 500, c.flags));
        el.UpdateElement(Report(DeviceStatus::Error, 3, 500, c.flags));
        EXPECT_EQ(Count("error report " + kUid.toStdString()), c.reports);
        EXPECT_TRUE(el.CurTest()->isErrorSaved);
    }
    // A test that already reported (stored flag) does not report again after a rebinding.
    calls.clear();
    auto reported = KnownTest();
    reported->isErrorSaved = true;
    Bound(reported).UpdateElement(Report(DeviceStatus::Error));
    EXPECT_EQ(Count("error report " + kUid.toStdString()), 0);
}

TEST_F(Element, LabelAndColourByStatus)
{
    using C = GadgetElement::Colour;
    struct Case {
        // A plain number, cast to DeviceStatus when the report is built, so the table can run
        // through the values in order and then jump to 200.
        int status;
        const char* label; // nullptr: the previous label ("Available") stays
        C colour;
    };
    const Case cases[] = {
        {0, nullptr, C::Grey},
        {1, "Available", C::Blue},
        {2, "Ready", C::Blue},
        {3, "In progress", C::Lime},
        {4, "Completed", C::Grey},
        {5, "Error", C::Red},
        {6, nullptr, C::Grey},
        {7, nullptr, C::Grey},
        {8, "Warning", C::Yellow}, // not the red of an error
        {9, "short warming up", C::Grey},
        {200, "short warming up", C::Grey},
    };
    GadgetElement& el = Bound(KnownTest());
    int changes = 0;
    el.viewChanged = [&] { ++changes; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Available is sent before each row, so that a row without a label of its own has a known
        // one to keep. The change counter is cleared after it, so only the row's own report can
        // raise it.
        el.UpdateElement(Report(DeviceStatus::Available));
        changes = 0;
        el.UpdateElement(Report(static_cast<DeviceStatus>(c.status)));
        EXPECT_EQ(el.GetView().labelKey, QString::fromLatin1(c.label ? c.label : "Available"));
        EXPECT_EQ(el.GetView().background, c.colour);
        EXPECT_EQ(el.GetView().labelBold, c.status == 5);
        EXPECT_EQ(el.GetView().progressVisible, c.status == 3);
        EXPECT_GE(changes, 1);
    }

    // Ready names the cartridge only on the desktop and only when there is one.
    el.CurTest()->cartridgeID.clear();
    el.UpdateElement(Report(DeviceStatus::Ready));
    EXPECT_EQ(el.GetView().labelKey, QStringLiteral("Available"));
    // With the cartridge back in place, the phone setting is the only thing left that can turn the
    // next Ready label into "Available".
    el.CurTest()->cartridgeID = QStringLiteral("X");
    phone = true;
    el.UpdateElement(Report(DeviceStatus::Ready));
    EXPECT_EQ(el.GetView().labelKey, QStringLiteral("Available"));

    // Phone with several devices: the display name leads, when there is one.
    several = true;
    manuf = QStringLiteral("12345");
    el.UpdateElement(Report(DeviceStatus::Available));
    EXPECT_EQ(el.GetView().labelPrefix, QStringLiteral("ID: 12345\n"));
    manuf.clear();
    el.UpdateElement(Report(DeviceStatus::Available));
    EXPECT_EQ(el.GetView().labelPrefix, QString());
}

TEST_F(Element, PercentAndTheResultWarning)
{
    struct Case {
        int percent;
        const char* text;
        bool warning;
    };
    // Percent is in tenths and a zero after the point is dropped: 140 reads 14%, 5 reads 0.5%.
    // While the run is in progress the warning shows at 140 and above in these rows; 139, a tenth
    // of a percent lower, does not show it although the same target is positive.
    const Case cases[] = {
        {140, "14%", true}, {139, "13.9%", false}, {1000, "100%", true}, {5, "0.5%", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        auto test = KnownTest();
        // Two rows are enough to make the grid non-empty, which the warning needs besides a
        // positive state. State 0 belongs to the first channel, covid in KnownTest, and state 1 to
        // the second, IPC.
        test->sample->Points = PointRows(2);
        test->sample->States[0] = SampleState::Positive; // covid detected
        GadgetElement& el = Bound(test);
        el.UpdateElement(Report(DeviceStatus::InProgress, 0, c.percent));
        EXPECT_EQ(el.GetView().percentText, QString::fromLatin1(c.text));
        EXPECT_EQ(el.GetView().warningSign, c.warning);
        EXPECT_EQ(el.oldStatus, DeviceStatus::InProgress);
    }
    // No target detected, or no points: no warning even where the check runs.
    auto negative = KnownTest();
    negative->sample->Points = PointRows(2);
    negative->sample->States[1] = SampleState::Positive; // only the internal control
    Bound(negative).UpdateElement(Report(DeviceStatus::Finished));
    EXPECT_FALSE(element->GetView().warningSign);
    auto empty = KnownTest();
    empty->sample->States[0] = SampleState::Positive;
    Bound(empty).UpdateElement(Report(DeviceStatus::Error));
    EXPECT_FALSE(element->GetView().warningSign);
}

TEST_F(Element, SavedTestIsTakenOncePerBindingAndGivenASample)
{
    // The record has no sample at all, so the id, user and start time checked below can only come
    // from the sample the element made.
    auto stored = std::make_shared<CompletedTests>();
    stored->cartridgeID = QStringLiteral("C1");
    user = QStringLiteral("nurse");
    GadgetElement& el = Bound(stored);
    el.UpdateElement(Report(DeviceStatus::InProgress));
    // Compares pointers, not contents: the element works on the stored record itself, so the
    // sample it adds can be read through stored in the next lines.
    ASSERT_EQ(el.CurTest(), stored);
    ASSERT_TRUE(stored->sample && stored->sample->Points);
    EXPECT_TRUE(stored->sample->Points->empty());
    EXPECT_EQ(stored->sample->Id, std::optional<std::string>(kUid.toStdString()));
    EXPECT_EQ(stored->sample->User, std::optional<std::string>("nurse"));
    EXPECT_EQ(stored->sample->DateTimeStart->ToUnixSeconds(), 1'700'000'000);
    EXPECT_EQ(stored->sample->DateTimeStart->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Count("started"), 0);
    EXPECT_TRUE(el.isRegisteredSave);

    // Later reports keep the element's test; a new binding looks again.
    store.progress.gadgetDict.Set(kUid, KnownTest());
    el.UpdateElement(Report(DeviceStatus::InProgress));
    EXPECT_EQ(el.CurTest(), stored);
    el.SetElement(kUid, QStringLiteral("QXM0001"), 3, 2, 1);
    el.UpdateElement(Report(DeviceStatus::InProgress));
    EXPECT_EQ(el.CurTest(), *store.progress.gadgetDict.Find(kUid));

    // Nobody logged in: "User".
    user.clear();
    store.progress.gadgetDict.Set(kUid, std::make_shared<CompletedTests>());
    Bound().UpdateElement(Report(DeviceStatus::Available));
    EXPECT_EQ(element->CurTest()->sample->User, std::optional<std::string>("User"));
}

TEST_F(Element, NewTestWhenNothingIsStored)
{
    struct Case {
        DeviceStatus status;
        bool known;
    };
    // Only a run that is going on or finished makes the new record a known test. Available and
    // Error create a record too, but leave it unknown, which later decides whether such a run may
    // be archived.
    const Case cases[] = {{DeviceStatus::InProgress, true},
                          {DeviceStatus::Finished, true},
                          {DeviceStatus::Available, false},
                          {DeviceStatus::Error, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        // The previous row left its new record in the dictionary; without this the next element
        // would find it and start nothing.
        store.progress.gadgetDict.Clear();
        calls.clear();
        GadgetElement& el = Bound();
        el.UpdateElement(Report(c.status));
        EXPECT_EQ(Count("started"), 1);
        ASSERT_TRUE(el.CurTest());
        // The host's Translate puts "T:" before the key, so the prefix shows that the placeholder
        // name went through translation.
        EXPECT_EQ(el.CurTest()->cartridgeID, QStringLiteral("T:Not set"));
        EXPECT_EQ(el.CurTest()->knownTest, c.known);
        EXPECT_EQ(*store.progress.gadgetDict.Find(kUid), el.CurTest());
        // Stays at -1 rather than 0 although a report has come in, so the first report with points
        // counts as growth and is fetched.
        EXPECT_EQ(el.previousNumPoints, -1);
    }
    // The phone asks the device's memory instead of the collector.
    phone = true;
    calls.clear();
    // Any number but zero would do: it only has to be visible that asking for the device's memory
    // sets the counter back to 0.
    Bound(KnownTest()).readSendCounter = 4;
    element->UpdateElement(Report(DeviceStatus::InProgress));
    EXPECT_EQ(Count("read"), 1);
    EXPECT_EQ(element->readSendCounter, 0);
}

TEST_F(Element, DesktopRestoresTheRunningTestFromTheDeviceMemory)
{
    // Both codes go through the real parser before the table uses them, so a row cannot pass or
    // fail because of a wrong belief about which code is valid. The preset parsed here is also
    // what the restored test is compared with.
    WizardCodeParser parser;
    parser.Init(store.basicCodes, store.basicParamsData.isManual);
    const QString good = store.basicCodes.longCodes.front();
    WizardSelectedPreset preset;
    ASSERT_TRUE(parser.ParseCode(good, preset));
    WizardSelectedPreset ignored;
    const QString bad = QStringLiteral("0000000000000001");
    ASSERT_FALSE(parser.ParseCode(bad, ignored));

    struct Case {
        DeviceStatus status;
        int percent;
        Flag flags;
        std::uint32_t time;
        QString code;
        bool restored;
        bool keepsNvm;
    };
    // In progress and Finished restore even at 0 percent, Warning only once the percent is above
    // 0, and Error only when the operator stopped the run. A status that does not fit leaves the
    // test alone but keeps the memory record in sinfo. A zero time or a code that does not parse
    // drops that record altogether.
    const Case cases[] = {
        {DeviceStatus::InProgress, 0, Flag::None, 1'699'999'000, good, true, true},
        {DeviceStatus::Finished, 0, Flag::None, 1'699'999'000, good, true, true},
        {DeviceStatus::Warning, 10, Flag::None, 1'699'999'000, good, true, true},
        {DeviceStatus::Warning, 0, Flag::None, 1'699'999'000, good, false, true},
        {DeviceStatus::Error, 10, Flag::UserInterrupted, 1'699'999'000, good, true, true},
        {DeviceStatus::Error, 10, Flag::None, 1'699'999'000, good, false, true},
        {DeviceStatus::Available, 0, Flag::None, 1'699'999'000, good, false, true},
        {DeviceStatus::InProgress, 0, Flag::None, 0, good, false, false},
        {DeviceStatus::InProgress, 0, Flag::None, 1'699'999'000, bad, false, false},
    };
    for (const Case& c : cases) {
        // Joins status and percent into one number: Warning at 10 gives 8 * 100 + 10 = 810,
        // Warning at 0 gives 800. The two Error rows share a number, as they differ only in their
        // flags.
        SCOPED_TRACE(static_cast<int>(c.status) * 100 + c.percent);
        SNvmInfo info;
        // The ID ends in two zero characters and the code below in one. The element has to cope
        // with both: the cartridge and sinfo->ID are later compared with a plain CART-9, and the
        // code still has to parse.
        info.ID = std::u16string(u"CART-9") + u'\0' + u'\0';
        info.QrCode = c.code.toStdString() + '\0';
        info.TimeUTC = c.time;
        nvm = info;
        auto test = KnownTest();
        // Starting without a preset makes has_value a sure sign of whether the restore took place.
        test->preset.reset();
        GadgetElement& el = Bound(test);
        el.UpdateElement(Report(c.status, 0, c.percent, c.flags));
        EXPECT_EQ(test->cartridgeID,
                  c.restored ? QStringLiteral("CART-9") : QStringLiteral("PATIENT-7"));
        EXPECT_EQ(test->preset.has_value(), c.restored);
        EXPECT_EQ(el.sinfo.has_value(), c.keepsNvm);
        if (c.restored) {
            EXPECT_EQ(test->preset, preset);
            // The start time is taken from the device memory as well: 1'699'999'000 replaces the
            // 1'700'000'000 that KnownTest put in.
            EXPECT_EQ(test->timeDateUnix, 1'699'999'000);
            EXPECT_EQ(test->treshhold, preset.threshold);
            EXPECT_EQ(test->ampTime, preset.ampTime);
            EXPECT_EQ(test->type1, preset.channel1);
            EXPECT_EQ(test->type4, preset.channel4);
            EXPECT_EQ(el.sinfo->ID, u"CART-9");
        }
    }
    // A record without an identity is ignored.
    nvm = SNvmInfo{};
    auto test = KnownTest();
    Bound(test).UpdateElement(Report(DeviceStatus::InProgress));
    EXPECT_EQ(test->cartridgeID, QStringLiteral("PATIENT-7"));
}

TEST_F(Element, PreparePointsBuildsAndSmoothsTheSample)
{
    struct Case {
        bool withPreset;
        ChannelType first;
        bool published;
    };
    // With a preset the channels follow it, GBS first and MG second. Without one they match the
    // test's own type1 and type2, covid and IPC, and a debug line is published.
    const Case cases[] = {{true, ChannelType::GBS, false}, {false, ChannelType::Covid19, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withPreset);
        calls.clear();
        auto test = KnownTest();
        test->treshhold = 50;
        if (c.withPreset) {
            WizardSelectedPreset p;
            p.channel1 = AnalizType::GBS;
            p.channel2 = AnalizType::MG;
            p.channel3 = AnalizType::MTB;
            p.channel4 = AnalizType::IPC;
            test->preset = p;
        }
        GadgetElement& el = Bound(test);
        // This report makes the element take up the stored test. The points are then set by hand,
        // so that PreparePoints is tried alone, without a fetch.
        el.UpdateElement(Report(DeviceStatus::InProgress, 0));
        el.points = Rising(40);
        el.PreparePoints();

        EXPECT_EQ(el.cntPoints, 40);
        EXPECT_EQ(test->cntPoints, 40);
        ASSERT_TRUE(el.CurTest()->sample && el.CurTest()->sample->Points);
        const Sample& s = *el.CurTest()->sample;
        ASSERT_EQ(s.Points->size(), 40u);
        for (std::size_t r = 0; r < 40; ++r)
            for (std::size_t ch = 0; ch < 4; ++ch) {
                // X is the row number and RawY the reading exactly as it came in. Smoothing may
                // only show in Y, which is compared further down.
                EXPECT_EQ((*s.Points)[r][ch].X, static_cast<double>(r));
                EXPECT_EQ((*s.Points)[r][ch].RawY, el.points[r][ch]);
            }
        EXPECT_EQ(s.Threshold, 50);
        EXPECT_EQ(s.Channels[0], c.first);
        if (c.withPreset)
            EXPECT_EQ(s.Channels[1], ChannelType::MG);
        else
            EXPECT_EQ(s.Channels[1], ChannelType::IPC);
        EXPECT_EQ(Count("debug curTest.preset = null!!!!!!! !"), c.published ? 1 : 0);
        // Smoothing the sample must leave nothing behind in the list the host shares.
        EXPECT_TRUE(samples.Instances.empty());

        // The same sample smoothed directly gives the same result.
        Sample raw = s;
        // raw is a copy of the finished sample, so its Y values and states are set back before it
        // is smoothed again. Otherwise the reference could simply inherit the result it is meant
        // to confirm.
        for (auto& row : raw.Points.Edit())
            for (auto& p : row)
                p.Y = 0;
        raw.States = Sample{}.States;
        Samples reference;
        reference.Add(raw);
        ASSERT_TRUE(reference.Smooth(0));
        EXPECT_EQ(reference.Instances.front(), s);
    }

    // Nothing new: the sample keeps what it has; an empty sample gets an empty grid.
    GadgetElement& el = *element;
    // The element is still the one from the last row, with 40 rows in its sample. Empty points
    // must not wipe them.
    el.points.clear();
    el.PreparePoints();
    EXPECT_EQ(el.CurTest()->sample->Points->size(), 40u);
    el.CurTest()->sample->Points.reset();
    el.PreparePoints();
    ASSERT_TRUE(el.CurTest()->sample->Points);
    EXPECT_TRUE(el.CurTest()->sample->Points->empty());
    EXPECT_EQ(el.cntPoints, 0);
    // No sample, no test: nothing happens.
    el.CurTest()->sample.reset();
    el.points = Rising(3);
    el.PreparePoints();
    EXPECT_FALSE(el.CurTest()->sample);
    el.SetCurTest(nullptr);
    // There is nothing to compare here: the call only has to return when the element has no test.
    el.PreparePoints();
}

TEST_F(Element, DesktopEndOfRunSavesFilesOnce)
{
    struct Case {
        const char* name;
        DeviceStatus last;
        int lastPoints;
        bool lodrixDevice;
        bool aborted;
        TestStatus expected;
        int points;
    };
    const Case cases[] = {
        {"finished", DeviceStatus::Finished, 9, false, false, TestStatus::completed, 9},
        // A device error ends the run as failed, with or without points.
        {"error with points", DeviceStatus::Error, 9, false, false, TestStatus::error, 9},
        {"error before points", DeviceStatus::Error, 0, false, false, TestStatus::error, 0},
        {"stopped", DeviceStatus::Finished, 9, false, true, TestStatus::user_aborted, 9},
        {"back to available", DeviceStatus::Available, 9, true, false, TestStatus::completed, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        savedFiles.clear();
        lodrix = c.lodrixDevice;
        auto test = KnownTest();
        // Starts at 2 so that it can be seen to change: the end of the run sets it to 0 before the
        // files are saved.
        test->res1 = 2;
        if (c.aborted)
            test->status = TestStatus::user_aborted;
        GadgetElement& el = Bound(test);
        // Rows with points first show a run in progress with 4 of them. "error before points"
        // skips this, so the very first report it sends is the error, and the run has to end all
        // the same.
        if (c.lastPoints > 0) {
            gadgetPoints = Rising(4);
            el.UpdateElement(Report(DeviceStatus::InProgress, 4));
            EXPECT_EQ(Count("files"), 0);
        }
        gadgetPoints = Rising(c.lastPoints);
        el.UpdateElement(Report(c.last, c.lastPoints));
        // The end repeated, then the end with one point more: neither may save the files a second
        // time, since isFinished is already set.
        el.UpdateElement(Report(c.last, c.lastPoints));
        el.UpdateElement(Report(c.last, c.lastPoints + 1));
        ASSERT_EQ(Count("files"), 1);
        EXPECT_TRUE(el.isFinished);
        const CompletedTests& saved = savedFiles.front();
        EXPECT_EQ(saved.status, c.expected);
        EXPECT_EQ(saved.cntPoints, c.points);
        EXPECT_EQ(saved.res1, 0);
        EXPECT_FALSE(el._isError); // the mark belongs to the run that ended
    }
    // An unknown test that fails before any point is not ended.
    calls.clear();
    // The counterpart of "error before points" above, where the same report ends a known test and
    // saves its files. Here knownTest is the only difference.
    auto unknown = KnownTest();
    unknown->knownTest = false;
    Bound(unknown).UpdateElement(Report(DeviceStatus::Error));
    EXPECT_EQ(Count("files"), 0);
    // A new first point after a reset fetches again (start of the next run).
    lodrix = false;
    calls.clear();
    GadgetElement& el = Bound(KnownTest());
    gadgetPoints = Rising(3);
    el.UpdateElement(Report(DeviceStatus::Finished, 3));
    EXPECT_EQ(Count("files"), 1);
    // Both fields have to be put back. isFinished is the mark that the end was handled, and with
    // previousNumPoints left at 3 a count of 1 would be a fall, which fetches nothing.
    el.isFinished = false;
    el.previousNumPoints = -1;
    gadgetPoints = Rising(1);
    el.UpdateElement(Report(DeviceStatus::InProgress, 1));
    EXPECT_EQ(Count("fetch"), 2);
    EXPECT_EQ(Count("started"), 1);
}

// A desktop run goes into the archive once, with the status it ended with, in the store save
// of its files; with the site setting off only the files are written.
TEST_F(Element, DesktopEndOfRunArchivesOnce)
{
    struct Case {
        const char* name;
        DeviceStatus last;
        int lastPoints;
        bool aborted;
        bool archiving;
        TestStatus expected;
    };
    const Case cases[] = {
        {"finished", DeviceStatus::Finished, 9, false, true, TestStatus::completed},
        {"stopped", DeviceStatus::Finished, 9, true, true, TestStatus::user_aborted},
        {"error with points", DeviceStatus::Error, 9, false, true, TestStatus::error},
        {"error before points", DeviceStatus::Error, 0, false, true, TestStatus::error},
        {"setting off", DeviceStatus::Finished, 9, false, false, TestStatus::completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        savedFiles.clear();
        filesArchived.clear();
        store.progress.completedTests.clear();
        archivesDesktopRuns = c.archiving;
        auto other = std::make_shared<CompletedTests>(); // same device, an earlier run
        other->deviceID = kUid;
        other->timeDateUnix = 1'600'000'000;
        store.progress.completedTests.push_back(other);
        auto test = KnownTest();
        if (c.aborted)
            test->status = TestStatus::user_aborted;
        GadgetElement& el = Bound(test);
        if (c.lastPoints > 0) {
            gadgetPoints = Rising(4);
            el.UpdateElement(Report(DeviceStatus::InProgress, 4));
        }
        gadgetPoints = Rising(c.lastPoints);
        const Flag flags = c.aborted ? Flag::UserInterrupted : Flag::None;
        el.UpdateElement(Report(c.last, c.lastPoints, 1000, flags));

        ASSERT_EQ(Count("files"), 1);
        EXPECT_EQ(filesArchived.front(), c.archiving);
        EXPECT_EQ(Count("archived"), 0); // the phone's follow-up stays the phone's
        const auto& archive = store.progress.completedTests;
        // One entry is the earlier run put in above, so archiving gives 1 + 1 = 2, and 1 when it
        // is off. The earlier run has the same device but another start time and must not pass for
        // this one.
        ASSERT_EQ(archive.size(), c.archiving ? 2u : 1u);
        if (c.archiving) {
            const CompletedTests& copy = *archive.back();
            EXPECT_NE(archive.back(), test); // a copy, not the device's record
            EXPECT_EQ(copy.status, c.expected);
            EXPECT_EQ(copy.cartridgeID, test->cartridgeID);
            EXPECT_EQ(copy.deviceID, kUid);
            EXPECT_EQ(copy.timeDateUnix, test->timeDateUnix);
            ASSERT_TRUE(copy.sample && copy.sample->Points);
            EXPECT_EQ(copy.sample->Points->size(), static_cast<std::size_t>(c.lastPoints));
            // The flags came with the last report only, so finding them in the copy shows that the
            // final device status was written to the test before it was archived.
            EXPECT_EQ(copy.deviceStatus.Flags, flags);
            EXPECT_TRUE(copy.showMarker);
        }

        // The same run ending again writes its files, but is not archived twice.
        el.isFinished = false;
        el.CollectedPointsManageCompletedTest();
        ASSERT_EQ(Count("files"), 2);
        EXPECT_FALSE(filesArchived.back());
        EXPECT_EQ(archive.size(), c.archiving ? 2u : 1u);
    }
    // The store was not saved by the element: the host's file save does it once.
    MainDataStorage reread(
        {folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), true, {}});
    // The fixture's SaveTestFiles only logs, so an archived run found in the folder now would have
    // been written by the element itself.
    reread.Init();
    EXPECT_TRUE(reread.progress.completedTests.empty());
}

TEST_F(Element, PhoneSaveDecision)
{
    struct Case {
        const char* name;
        bool withPoints;
        bool known;
        bool saveAll;
        bool duplicate;
        bool archivedExpected;
    };
    // A run already in the archive is not added again. Otherwise a known test is archived with or
    // without points, while an unknown one needs both points and the save-all setting: "unknown
    // without points" has the setting on and is still left out.
    const Case cases[] = {
        {"known with points", true, true, false, false, true},
        {"unknown, save all", true, false, true, false, true},
        {"unknown", true, false, false, false, false},
        {"duplicate with points", true, true, true, true, false},
        {"known without points", false, true, false, false, true},
        {"unknown without points", false, false, true, false, false},
        {"duplicate without points", false, true, false, true, false},
    };
    phone = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        archived.clear();
        store.progress.completedTests.clear();
        store.basicParamsData.saveAllTests = c.saveAll;
        auto test = KnownTest();
        test->knownTest = c.known;
        if (c.withPoints) {
            test->sample->Points = PointRows(5);
        }
        if (c.duplicate) {
            auto old = std::make_shared<CompletedTests>();
            old->deviceID = test->deviceID;
            old->timeDateUnix = test->timeDateUnix;
            store.progress.completedTests.push_back(old);
        }
        // Starts one second later on the same device, which makes it a different run. It is
        // present in each row to show that the device alone does not make a duplicate.
        auto other = std::make_shared<CompletedTests>(); // same device, another run
        other->deviceID = test->deviceID;
        other->timeDateUnix = test->timeDateUnix + 1;
        store.progress.completedTests.push_back(other);
        const std::size_t before = store.progress.completedTests.size();

        GadgetElement& el = Bound(test);
        el.UpdateElement(Report(DeviceStatus::Available));
        // The report before this makes the element take up the stored test. The final status is
        // then written straight into the element, so the end handling can be called without a page
        // fetch in between.
        el.deviceStatus = Report(DeviceStatus::Finished, 5, 1000);
        el.CollectedPointsManageCompletedTest();

        EXPECT_EQ(Count("show ok"), 1);
        EXPECT_EQ(test->status, TestStatus::completed);
        EXPECT_EQ(test->deviceStatus, el.deviceStatus);
        // The count follows the rows in the sample, not the report: the status says 5 points in
        // each row, yet a test with an empty grid ends with 0.
        EXPECT_EQ(test->cntPoints, c.withPoints ? 5 : 0);
        EXPECT_EQ(Count("archived"), c.archivedExpected ? 1 : 0);
        ASSERT_EQ(store.progress.completedTests.size(), before + (c.archivedExpected ? 1 : 0));
        if (c.archivedExpected) {
            const CompletedTests& copy = *store.progress.completedTests.back();
            EXPECT_TRUE(copy.showMarker);
            EXPECT_EQ(copy.cartridgeID, test->cartridgeID);
            EXPECT_EQ(copy.timeDateUnix, test->timeDateUnix);
            EXPECT_EQ(copy.status, TestStatus::completed);
            EXPECT_EQ(copy, archived.front());
            EXPECT_NE(store.progress.completedTests.back(), test); // a copy, not the record
        }
        EXPECT_EQ(Count("files"), 0);
    }
    // The archive reached the disk.
    MainDataStorage reread(
        {folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), true, {}});
    // No row called SaveTestFiles, so on the phone the element itself must have had the store
    // written; a second store on the same folder has to find the archived runs.
    reread.Init();
    ASSERT_FALSE(reread.progress.completedTests.empty());
}

TEST_F(Element, PhoneShowsTheEndOnTheSelectedDeviceScreen)
{
    phone = true;
    struct Case {
        bool severalDevices;
        bool selected;
        bool error;
        int shown;
    };
    // With a single device the end is shown whether or not it is selected; with several, only on
    // the selected one. An error changes which screen is shown and the status the test ends with.
    const Case cases[] = {{false, false, false, 1},
                          {true, false, false, 0},
                          {true, true, false, 1},
                          {false, false, true, 1}};
    for (const Case& c : cases) {
        several = c.severalDevices;
        GadgetElement& el = Bound(KnownTest());
        el.UpdateElement(Report(DeviceStatus::Available));
        ASSERT_TRUE(el.CurTest());
        // Cleared after the report that binds the test, so that only what the end handling shows
        // is counted.
        calls.clear();
        el.isSelected = c.selected;
        el._isError = c.error;
        el.CollectedPointsManageCompletedTest();
        EXPECT_EQ(Count(c.error ? "show error" : "show ok"), c.shown);
        EXPECT_EQ(el.CurTest()->status, c.error ? TestStatus::error : TestStatus::completed);
    }
}

TEST_F(Element, PhonePagesAssembleAtRowsOfTwenty)
{
    phone = true;
    struct Case {
        std::vector<int> pages;
        int rows;
    };
    // Page k starts at row 20k and the size is the sum of the pages. For 20, 10 and 5 that is 35
    // rows: the second page fills rows 20 to 29, row 30 stays zero, and the third would start at
    // row 40, past the end, so the comparison loop below leaves it out.
    const Case cases[] = {{{20, 20, 5}, 45}, {{3}, 3}, {{20, 10, 5}, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        calls.clear();
        archived.clear();
        store.progress.completedTests.clear(); // same device and start time: a duplicate
        GadgetElement& el = Bound(KnownTest());
        pagesToQueue = static_cast<int>(c.pages.size());
        el.UpdateElement(Report(DeviceStatus::InProgress, 2));
        el.PointsReceivedBT(Rising(20), 20); // the first fetch is abandoned
        el.PointsCancelledBT();
        el.PointsReceivedBT(Rising(20), 20); // ignored
        // The page that came before the cancel was counted, the one after it was not. The next
        // fetch has to start again from 0 and not add to this 1.
        EXPECT_EQ(el.numPacketsCollected, 1);
        el.UpdateElement(Report(DeviceStatus::Finished, c.rows));
        ASSERT_TRUE(el.isTransactingPoints);
        EXPECT_EQ(el.numPacketsToCollect, static_cast<int>(c.pages.size()));
        EXPECT_EQ(el.numPacketsCollected, 0);

        std::vector<RawPoints> sent;
        for (std::size_t k = 0; k < c.pages.size(); ++k) {
            RawPoints page = Rising(c.pages[k]);
            // Rising starts each page with the same numbers, so channel 0 is overwritten with 100,
            // 200 or 300 to tell the pages apart; a page put in the wrong place then fails.
            for (auto& row : page)
                row[0] = static_cast<std::uint16_t>(100 * (k + 1));
            sent.push_back(page);
            // Checked before each page is handed over, the last one included: the run must not be
            // archived from an incomplete set of points.
            EXPECT_EQ(Count("archived"), 0);
            el.PointsReceivedBT(page, c.pages[k]);
        }
        EXPECT_FALSE(el.isTransactingPoints);
        EXPECT_EQ(el.pointsPacketsLength, c.pages);
        ASSERT_EQ(el.points.size(), static_cast<std::size_t>(c.rows));
        EXPECT_EQ(el.cntPoints, c.rows);
        for (std::size_t k = 0; k < sent.size(); ++k)
            for (std::size_t r = 0; r < sent[k].size() && 20 * k + r < el.points.size(); ++r)
                EXPECT_EQ(el.points[20 * k + r], sent[k][r]) << k << "/" << r;
        ASSERT_TRUE(el.CurTest()->sample->Points);
        EXPECT_EQ(el.CurTest()->sample->Points->size(), static_cast<std::size_t>(c.rows));
        // Finished: the end handling ran and archived the known test.
        EXPECT_TRUE(el.isFinished);
        EXPECT_EQ(Count("archived"), 1);
    }
    // A short page before the last leaves zeros behind it.
    const RawPoints& pts = element->points;
    EXPECT_EQ(pts[30], RawPointRow{});
    // A page while no fetch runs changes nothing.
    element->PointsReceivedBT(Rising(20), 20);
    // Still 35 rows from the last case; a late page must not be laid over the finished points or
    // lengthen them.
    EXPECT_EQ(element->points.size(), 35u);
}

// The last pages of an ended run over BLE: one refused by the device, or one never answered
// (the queue gives the transaction up without a handler). Later reports fetch them again, at
// once a few times and then every tenth report, until the run is archived, once.
TEST_F(Element, PhoneFinalPagesRefusedOrUnansweredAreFetchedAgainUntilArchivedOnce)
{
    phone = true;
    struct Case {
        const char* name;
        bool refused; // else never answered
    };
    for (const Case& c : {Case{"refused", true}, Case{"never answered", false}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        archived.clear();
        store.progress.completedTests.clear();
        GadgetElement& el = Bound(KnownTest());
        pagesToQueue = 2;
        el.UpdateElement(Report(DeviceStatus::InProgress, 20));
        el.PointsReceivedBT(Rising(20), 20);
        // Drops the fetch made during the run, so that the page requests counted from here on
        // belong to the end of the run.
        calls.clear();
        el.UpdateElement(Report(DeviceStatus::Finished, 25)); // the end: two pages
        ASSERT_TRUE(el.isTransactingPoints);
        EXPECT_EQ(Count("pages"), 1);

        // Five failures: the first two fetched again on the next report (or, unanswered,
        // once six reports have passed), the later ones on the tenth.
        for (int f = 0; f < 5; ++f) {
            el.PointsReceivedBT(Rising(20), 20); // the first page comes, the second fails
            // In the other case nothing is called at all, so the fetch stays open and the element
            // can notice the loss only by counting reports.
            if (c.refused)
                el.PointsCancelledBT();
            const int before = Count("pages");
            int reports = 0;
            // The limit of 50 makes a fetch that never comes show up as a wrong number of reports
            // instead of an endless loop.
            while (Count("pages") == before && reports < 50) {
                el.UpdateElement(Report(DeviceStatus::Finished, 25));
                ++reports;
            }
            // f counts from 0. For f = 1 the test is 2 < 3, still the quick retry after 1 or 6
            // reports; for f = 2 it is 3 < 3, which is false, so the third failure is the first to
            // wait for ten reports.
            const int expected = f + 1 < 3 ? (c.refused ? 1 : 6) : 10;
            EXPECT_EQ(reports, expected) << "failure " << f;
            EXPECT_FALSE(el.isFinished);
            EXPECT_EQ(Count("archived"), 0);
            ASSERT_TRUE(el.isTransactingPoints);
            EXPECT_EQ(el.numPacketsCollected, 0) << "a fetch again starts from its first page";
        }
        const int fetches = Count("pages");
        // A report during a fetch still open (and not yet stale) asks for nothing more.
        el.UpdateElement(Report(DeviceStatus::Finished, 25));
        EXPECT_EQ(Count("pages"), fetches);

        el.PointsReceivedBT(Rising(20), 20);
        el.PointsReceivedBT(Rising(5), 5);
        EXPECT_TRUE(el.isFinished);
        EXPECT_EQ(Count("archived"), 1);
        EXPECT_EQ(el.CurTest()->sample->Points->size(), 25u);
        // Thirty reports cover three of the ten-report waits, so a retry left pending after the
        // archiving would be seen here.
        for (int r = 0; r < 30; ++r)
            el.UpdateElement(Report(DeviceStatus::Finished, 25));
        EXPECT_EQ(Count("pages"), fetches);
        EXPECT_EQ(Count("archived"), 1);
    }
}

TEST_F(Element, PhoneEndAfterTheOperatorStops)
{
    phone = true;
    auto test = KnownTest();
    GadgetElement& el = Bound(test);
    el.UpdateElement(Report(DeviceStatus::Available));
    // Set before the run ends: the end handling must keep this status and not overwrite it with
    // completed.
    test->status = TestStatus::user_aborted;
    el.CalledEndCollectAndSavePoints(); // no points reported: nothing
    EXPECT_FALSE(el.isFinished);
    // Count and points are set directly and not through a report, so no page fetch starts and the
    // call below is alone responsible for ending the run.
    el.deviceStatus.uCntPoints = 2;
    el.points = Rising(2);
    el.CalledEndCollectAndSavePoints();
    EXPECT_TRUE(el.isFinished);
    EXPECT_EQ(test->status, TestStatus::user_aborted);
    EXPECT_EQ(test->cntPoints, 2);
    EXPECT_EQ(Count("archived"), 1);
}

TEST_F(Element, CartridgeInsertionSelectsOnTheDesktop)
{
    struct Case {
        bool phoneSetting;
        bool panel;
        bool selected;
        int clicks;
        bool sign;
    };
    // The cell is clicked for the operator only on the desktop, in the cluster and while nothing
    // is selected. A rejected cartridge puts up the sign on the phone as well, but not in the
    // panel.
    const Case cases[] = {
        {false, false, false, 1, true},
        {false, false, true, 0, true},
        {true, false, false, 0, true},
        {false, true, false, 0, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        phone = c.phoneSetting;
        anySelected = c.selected;
        GadgetElement& el = Bound(KnownTest(), c.panel);
        // Rejected comes first so that the element has a state to compare with. The change to
        // Injected causes the click, and the repeated Injected must not cause another.
        el.UpdateElement(Report(DeviceStatus::Available, 0, 0, Flag::None, AssayStatus::Rejected));
        EXPECT_EQ(el.GetView().cartridgeSign, c.sign);
        el.UpdateElement(Report(DeviceStatus::Available, 0, 0, Flag::None, AssayStatus::Injected));
        el.UpdateElement(Report(DeviceStatus::Available, 0, 0, Flag::None, AssayStatus::Injected));
        EXPECT_FALSE(el.GetView().cartridgeSign);
        EXPECT_EQ(Count("cluster click"), c.clicks);
    }
    // Bound with a cartridge already in: no selection.
    calls.clear();
    phone = false;
    anySelected = false;
    Bound(KnownTest())
        .UpdateElement(Report(DeviceStatus::Available, 0, 0, Flag::None, AssayStatus::Injected));
    EXPECT_EQ(Count("cluster click"), 0);
}

TEST_F(Element, PlacementSelectionAndOffline)
{
    GadgetElement& el = Bound(KnownTest());
    el.isReadyToStart = true;
    el.SetElement(kUid, QStringLiteral("QXM0001"), 3, 2, 1);
    EXPECT_FALSE(el.isReadyToStart);
    // In progress turns the progress display on, so its absence after SetOffline is a real change
    // and not just the starting state.
    el.UpdateElement(Report(DeviceStatus::InProgress, 0, 500));
    el.Select();
    EXPECT_TRUE(el.GetView().selectionFrame);
    EXPECT_EQ(Count("enlight 6000"), 1);

    el.SetOffline();
    EXPECT_FALSE(el.isOnline);
    EXPECT_FALSE(el.isSelected);
    // Going offline has to end the selection too: selecting sent 6000 to the device and this sends
    // 0, which must happen while the element still knows its device, as the uid is empty
    // afterwards.
    EXPECT_EQ(Count("enlight 0"), 1);
    EXPECT_EQ(el.GetView().labelKey, QStringLiteral("Offline"));
    EXPECT_EQ(el.GetView().alpha, 0.5);
    EXPECT_FALSE(el.GetView().progressVisible);
    EXPECT_TRUE(el.uid.isEmpty());
    EXPECT_EQ(el.nAddress, 0);
    EXPECT_FALSE(el.CurTest());
    EXPECT_FALSE(el.isRegisteredSave);

    // An assigned cell keeps its device.
    GadgetElement& kept = Bound(KnownTest());
    kept.isAssigned = true;
    kept.SetOffline();
    EXPECT_EQ(kept.uid, kUid);
    EXPECT_EQ(kept.nAddress, 3);
    kept.SetUnassigned();
    EXPECT_FALSE(kept.isAssigned);
    EXPECT_EQ(kept.GetView().labelKey, QStringLiteral("Unassigned"));

    // Clicks: offline ignored on the desktop; on the phone only without a device.
    calls.clear();
    kept.Clicked();
    EXPECT_EQ(Count("cluster click"), 0);
    phone = true;
    several = true;
    kept.Clicked();
    // The cell is offline but still has its uid, so the phone accepts the click. The order counts:
    // the element is shown first, then the cluster is told.
    EXPECT_EQ(calls, (std::vector<std::string>{"show ok", "cluster click"}));
    kept.uid.clear();
    calls.clear();
    kept.Clicked();
    EXPECT_TRUE(calls.empty());
}

TEST_F(Element, PanelElementDragsAndNeverTouchesATest)
{
    GadgetElement& el = Bound(KnownTest(), true);
    EXPECT_TRUE(el.GetView().draggable);
    el.UpdateElement(Report(DeviceStatus::InProgress, 5, 500));
    // A stored test and five reported points are both there, yet a panel element neither takes the
    // test nor fetches; only its label follows the status.
    EXPECT_FALSE(el.CurTest());
    EXPECT_EQ(Count("fetch"), 0);
    EXPECT_FALSE(el.GetView().progressVisible);
    EXPECT_EQ(el.GetView().labelKey, QStringLiteral("In progress"));

    el.Clicked();
    EXPECT_EQ(Count("distrib click"), 1);

    el.EndDragging(); // not assigned: nothing
    el.isAssigned = true;
    el.SetAssigned();
    EXPECT_EQ(el.GetView().alpha, 0.5);
    el.EndDragging();
    // The move is reported after a short delay: nothing yet at 0.04, and exactly one report by
    // 0.04 + 0.02 = 0.06.
    scheduler.Advance(0.04);
    EXPECT_EQ(Count("distrib moved"), 0);
    scheduler.Advance(0.02);
    EXPECT_EQ(Count("distrib moved"), 1);

    // A pending move dies with the element.
    el.EndDragging();
    // A timer left running would reach a destroyed element during the Advance below; the count
    // staying at 1 shows that it does not fire.
    element.reset();
    scheduler.Advance(1);
    EXPECT_EQ(Count("distrib moved"), 1);
}

TEST_F(Element, OptionsScreenKeepsReadinessAndForcesAFetch)
{
    GadgetElement& el = Bound(KnownTest());
    el.isReadyToStart = true;
    el.OnVisitingOptions();
    // Changed between the two calls, so that true afterwards can only be the value remembered when
    // the options were opened.
    el.isReadyToStart = false;
    el.previousNumPoints = 7;
    el.OnLeavingOptions();
    EXPECT_TRUE(el.isReadyToStart);
    // -1 is below any number of points, so even an unchanged count of 7 in the next report is
    // treated as growth and fetched.
    EXPECT_EQ(el.previousNumPoints, -1);
}

} // namespace
} // namespace Quenrix
