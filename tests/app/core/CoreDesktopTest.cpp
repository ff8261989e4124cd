// The core's utilities, start-up and desktop test controls, with the real prioritized
// sender (its records are inspected, not executed) and a real data store.
#include "app/core/CoreDesktop.h"
#include "app/services/Scheduler.h"
#include "app/supervision/PrioritizedSender.h"
#include "protocol/QuenrixMultiThread.h"
#include "records/exports/LisSerializerCSV.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"
#include "records/store/StoreCodec.h"
#include "support/TimeZoneGuard.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace Quenrix {
namespace {

struct CountingUpdater final : IDesktopUpdater {
    void Init(const UpdaterCore&) override { ++inits; }
    void UpdateDevice() override { ++ticks; }
    void StartAutoUpdate() override {}
    void Shutdown() override { ++shutdowns; }
    int inits = 0, ticks = 0, shutdowns = 0;
};

// `selected` first, then `others` in selection order.
struct OneSelection final : IClusterSelection {
    GadgetElement* SingleSelected() const override { return others.empty() ? selected : nullptr; }
    bool AnySelected() const override { return !Selected().empty(); }
    std::vector<GadgetElement*> Selected() const override
    {
        std::vector<GadgetElement*> all;
        if (selected)
            all.push_back(selected);
        all.insert(all.end(), others.begin(), others.end());
        return all;
    }
    void ClickedGadget(GadgetElement& el) override
    {
        selected = &el;
        others.clear();
    }
    void DeselectAll() override
    {
        selected = nullptr;
        others.clear();
    }
    std::vector<GadgetElement*> Elements() const override { return Selected(); }
    GadgetElement* selected = nullptr;
    std::vector<GadgetElement*> others;
};

// The preset of code 0011: covid, fluB, fluA and IPC, threshold 120, 40 minutes.
WizardSelectedPreset Preset0011()
{
    return {QStringLiteral("1200010304020407"),
            AnalizType::covid,
            AnalizType::fluB,
            AnalizType::fluA,
            AnalizType::IPC,
            120,
            40,
            0,
            false,
            false};
}

class Core : public ::testing::Test {
protected:
    Core()
        : access([] { return std::shared_ptr<ITransacter>(); }, false), sender(access),
          store({folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}}),
          core({.scheduler = scheduler,
                .store = store,
                .samples = samples,
                .access = &access,
                .desktopUpdater = &updater,
                .prioritizedSender = &sender,
                .clusters = &selection,
                .productWord = QStringLiteral("Quenrix"),
                .lisSerializer = &lis,
                .translate = [](const QString& key) { return QStringLiteral("T:") + key; }})
    {
        element.uid = QStringLiteral("1A2B3C");
        element.master_uid = QStringLiteral("QXM0001");
        element.nAddress = 2;
    }

    std::vector<SendingQueueData> Queued() { return sender.GetData(); }

    const TimeZoneGuard zone{"UTC"};
    QTemporaryDir folder;
    ManualScheduler scheduler{1709629622.0};
    Samples samples;
    QuenrixMultiThread access;
    PrioritizedSender sender;
    CountingUpdater updater;
    OneSelection selection;
    LisSerializerCSV lis{{QStringLiteral("Quenrix"), [](const QString& uid) { return uid; },
                          [] { return std::int64_t{1709629622}; }}};
    MainDataStorage store;
    CoreDesktop core;
    GadgetElement element{core, false};
};

TEST_F(Core, StartUpWaitsForTheStoreAndTicksOnlyWhenLoggedIn)
{
    core.Init();
    EXPECT_EQ(CoreDesktop::Self(), nullptr);
    scheduler.Advance(0.35);
    EXPECT_EQ(updater.inits, 0);
    ASSERT_TRUE(store.Init());
    scheduler.Advance(0.1);
    EXPECT_EQ(CoreDesktop::Self(), &core);
    EXPECT_EQ(updater.inits, 1);
    scheduler.Advance(3.0);
    EXPECT_EQ(updater.ticks, 0);
    core.isLogged = true;
    scheduler.Advance(2.0);
    EXPECT_EQ(updater.ticks, 2);
    core.CloseApp();
    scheduler.Advance(2.0);
    EXPECT_EQ(updater.ticks, 2);
    EXPECT_EQ(updater.shutdowns, 1);
}

TEST_F(Core, ManufacturerNamesAndShortCodes)
{
    ASSERT_TRUE(store.Init());
    auto& map = store.progress.uidToManufact;
    map.Set(QStringLiteral("A"), QStringLiteral("00012345"));
    map.Set(QStringLiteral("B"), QStringLiteral("012"));
    map.Set(QStringLiteral("C"), QString::fromUtf16(u"12\u0000\u0000\u00003", 6));
    map.Set(QStringLiteral("D"), QString::fromUtf16(u"0M\u000077", 5));
    EXPECT_EQ(core.GetManuf(QStringLiteral("unknown")), QStringLiteral("unknown"));
    EXPECT_EQ(core.GetManuf(QStringLiteral("A")), QStringLiteral("12345"));
    EXPECT_EQ(core.GetManuf(QStringLiteral("B")), QStringLiteral("012"));
    EXPECT_EQ(core.GetManuf(QStringLiteral("C")), QStringLiteral("T:Not set"));
    EXPECT_EQ(core.GetManuf(QStringLiteral("D")), QStringLiteral("M77"));
    const auto codes = core.GetShortCodes();
    EXPECT_EQ(codes.size(), 50u);
    EXPECT_EQ(codes.at(QStringLiteral("0011")), QStringLiteral("1200010304020407"));
    EXPECT_EQ(core.GetCurrentUnixTime(), 1709629622);
}

TEST_F(Core, ControlsQueuePrioritizedRecords)
{
    ASSERT_TRUE(store.Init());
    core.Init();
    core.StartTest(element, 2400);
    core.SetReady(&element);
    core.ResetErrors(&element);
    core.ResendNVM(element);
    const auto records = Queued();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].command, SendingCommand::InitTestBT);
    EXPECT_EQ(records[0].time, 2400);
    EXPECT_EQ(records[0].temperature, 6700);
    EXPECT_EQ(records[1].command, SendingCommand::SetAssayStatusBT);
    EXPECT_EQ(records[2].command, SendingCommand::ResetErrorsBT);
    EXPECT_EQ(records[3].command, SendingCommand::WriteToDeviceIphoneBT);
    for (const SendingQueueData& record : records) {
        EXPECT_EQ(record.uid, QStringLiteral("QXM0001"));
        EXPECT_EQ(record.nAddress, 2);
        EXPECT_EQ(record.el, &element);
    }

    // The operator's start takes the single selected element and its amplification time.
    core.ClickedExternalStartTest(); // nothing selected
    EXPECT_TRUE(Queued().empty());
    selection.selected = &element;
    auto test = std::make_shared<CompletedTests>();
    test->ampTime = 30;
    element.SetCurTest(test);
    core.ClickedExternalStartTest();
    const auto start = Queued();
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].time, 1800);
    EXPECT_EQ(core.startedTestElement, &element);
    EXPECT_EQ(store.progress.currentTest, test);
}

// Two devices selected: what acts on "the current device" takes the first; a start, a stop and
// an error reset act on no device rather than on one of several.
TEST_F(Core, WithSeveralSelectedOnlyHarmlessActionsTakeTheFirst)
{
    ASSERT_TRUE(store.Init());
    core.Init();
    GadgetElement second{core, false};
    second.uid = QStringLiteral("4D5E6F");
    second.master_uid = QStringLiteral("QXM0001");
    second.nAddress = 5;
    for (GadgetElement* el : {&element, &second}) {
        auto test = std::make_shared<CompletedTests>();
        test->ampTime = 30;
        el->SetCurTest(test);
    }
    struct Case {
        const char* name;
        bool phone;
        std::function<void()> act;
        std::optional<int> address; // of the one record sent; none: nothing is sent
    };
    const Case cases[] = {
        {"operator's start", false, [&] { core.ClickedExternalStartTest(); }, std::nullopt},
        {"stop", false, [&] { core.StopTest(); }, std::nullopt},
        {"error reset", false, [&] { core.ResetErrors(nullptr); }, std::nullopt},
        {"phone's automatic error reset", true, [&] { core.AutoResetErrorsBT(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection.selected = &element;
        selection.others = {&second};
        core.isBluetooth = c.phone;
        core.queueList.clear();
        c.act();
        const std::vector<SendingQueueData> sent = c.phone ? core.queueList : Queued();
        if (!c.address) {
            EXPECT_TRUE(sent.empty()) << sent.size();
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].nAddress, *c.address);
    }
    EXPECT_EQ(core.startedTestElement, nullptr);
    EXPECT_NE(element.CurTest()->status, TestStatus::user_aborted);
    EXPECT_NE(second.CurTest()->status, TestStatus::user_aborted);
    EXPECT_EQ(selection.FirstSelected(), &element);
}

TEST_F(Core, StartedTestGetsAFreshSavedRecord)
{
    ASSERT_TRUE(store.Init());
    auto old = std::make_shared<CompletedTests>();
    old->cartridgeID = QStringLiteral("P-17");
    old->knownTest = true;
    old->isLisSaved = true;
    old->preset = Preset0011();
    element.SetCurTest(old);
    element.isFinished = true;
    core.TestStarted(&element);
    const TestPtr& fresh = element.CurTest();
    ASSERT_TRUE(fresh && fresh != old);
    EXPECT_FALSE(element.isFinished);
    EXPECT_EQ(element.previousNumPoints, -1);
    EXPECT_EQ(fresh->cartridgeID, QStringLiteral("P-17"));
    EXPECT_TRUE(fresh->knownTest);
    EXPECT_TRUE(fresh->isLisSaved);
    EXPECT_EQ(fresh->ampTime, 40);
    EXPECT_EQ(fresh->timeDateUnix, 1709629622);
    EXPECT_EQ(store.progress.currentTest, fresh);
    EXPECT_EQ(*store.progress.gadgetDict.Find(element.uid), fresh);
    QString error;
    ASSERT_TRUE(store.Flush());
    const auto onDisk = StoreCodec::ReadGameProgress(
        [&] {
            QFile file(folder.filePath(QStringLiteral("gp.dat")));
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }(),
        &error);
    ASSERT_TRUE(onDisk) << error.toStdString();
    ASSERT_TRUE(onDisk->gadgetDict.Find(element.uid));
    EXPECT_EQ((*onDisk->gadgetDict.Find(element.uid))->cartridgeID, QStringLiteral("P-17"));
}

TEST_F(Core, StopSavesTheFilesAndExportsOnce)
{
    ASSERT_TRUE(store.Init());
    const QString results = folder.filePath(QStringLiteral("results"));
    store.basicParamsData.savePath = results;
    store.basicParamsData.exportToLis = true;
    auto test = std::make_shared<CompletedTests>();
    test->id = test->deviceID = element.uid;
    test->cartridgeID = QStringLiteral("AB12");
    test->timeDateUnix = 1709629622;
    test->sample = Sample{};
    test->sample->Points = PointRows(3);
    element.SetCurTest(test);
    store.progress.gadgetDict.Set(element.uid, test);

    core.StopTestDirect(element);
    EXPECT_EQ(test->status, TestStatus::user_aborted);
    EXPECT_TRUE(test->isLisSaved);
    const auto records = Queued();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].command, SendingCommand::StopBT);
    const QStringList csv = QDir(results).entryList({QStringLiteral("*.csv")}, QDir::Files);
    ASSERT_EQ(csv.size(), 1);
    EXPECT_EQ(QDir(results + QStringLiteral("/LIMS")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(QDir(results + QStringLiteral("/JSON")).entryList(QDir::Files).size(), 1);

    // Stopped again: the sample file once more, no second export.
    QDir(results + QStringLiteral("/LIMS")).removeRecursively();
    QDir(results + QStringLiteral("/JSON")).removeRecursively();
    QFile::remove(results + QLatin1Char('/') + csv[0]);
    core.StopTestDirect(element);
    EXPECT_EQ(QDir(results).entryList({QStringLiteral("*.csv")}, QDir::Files).size(), 1);
    EXPECT_FALSE(QDir(results + QStringLiteral("/LIMS")).exists());
    EXPECT_FALSE(QDir(results + QStringLiteral("/JSON")).exists());
}

} // namespace
} // namespace Quenrix

namespace Quenrix {
namespace {

std::vector<std::pair<int, int>> Pages(const std::vector<SendingQueueData>& queue)
{
    std::vector<std::pair<int, int>> pages;
    for (const SendingQueueData& data : queue)
        if (data.command == SendingCommand::GetPointsBT)
            pages.emplace_back(data.from, data.cnt);
    return pages;
}

TEST_F(Core, PhonePointPagesDropTheLastPointOnOldFirmware)
{
    core.isBluetooth = true;
    struct Case {
        int points;
        int revision;
        std::vector<std::pair<int, int>> pages;
    };
    const Case cases[] = {
        {0, 5136, {}},
        {1, 5136, {}},
        {2, 4000, {{0, 1}}},
        {15, 4000, {{0, 14}}},
        {15, 5060, {{0, 15}}},
        {40, 4000, {{0, 20}, {20, 20}}},
        {41, 5136, {{0, 20}, {20, 20}}},
        {45, 4000, {{0, 20}, {20, 20}, {40, 4}}},
        {45, 5060, {{0, 20}, {20, 20}, {40, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        core.queueList.clear();
        core.state.SetFirmware(element.uid, c.revision);
        element.deviceStatus.uCntPoints = static_cast<std::uint16_t>(c.points);
        EXPECT_EQ(core.GetPointsBT(element), static_cast<int>(c.pages.size()));
        EXPECT_EQ(Pages(core.queueList), c.pages);
    }
}

TEST_F(Core, PhoneStopIsSentAgainToAddressZeroUntilAnswered)
{
    ASSERT_TRUE(store.Init());
    core.isBluetooth = true;
    element.SetCurTest(std::make_shared<CompletedTests>());
    core.StopTestDirect(element);
    EXPECT_EQ(element.CurTest()->status, TestStatus::user_aborted);
    ASSERT_EQ(core.queueList.size(), 1u);
    EXPECT_EQ(core.queueList[0].nAddress, 2);
    scheduler.Advance(2.0);
    scheduler.Advance(2.0);
    ASSERT_EQ(core.queueList.size(), 3u);
    EXPECT_EQ(core.queueList[1].command, SendingCommand::StopBT);
    EXPECT_EQ(core.queueList[1].nAddress, 0);
    EXPECT_EQ(core.queueList[2].nAddress, 0);
    core.ResultDeviceStartOrStopBT(Result::Success, 2);
    EXPECT_FALSE(core.isPendingStop);
    scheduler.Advance(10.0);
    EXPECT_EQ(core.queueList.size(), 3u);
}

TEST_F(Core, PhoneStartAnswerRecordsTheTestAndWritesItsIdentity)
{
    ASSERT_TRUE(store.Init());
    core.isBluetooth = true;
    auto test = std::make_shared<CompletedTests>();
    test->cartridgeID = QStringLiteral("P-9");
    test->preset = Preset0011();
    element.SetCurTest(test);
    core.StartTest(element, 2400);
    ASSERT_EQ(core.queueList.size(), 3u);
    EXPECT_EQ(core.queueList[0].command, SendingCommand::ResetErrorsBT);
    EXPECT_EQ(core.queueList[1].command, SendingCommand::SetAssayStatusBT);
    EXPECT_EQ(core.queueList[2].command, SendingCommand::InitTestBT);
    EXPECT_EQ(core.queueList[2].time, 2400);
    EXPECT_EQ(core.startedTestElement, &element);
    core.queueList.clear();
    core.ResultDeviceStartOrStopBT(Result::TransactError, 1); // a failed answer changes nothing
    EXPECT_EQ(core.startedTestElement, &element);
    core.ResultDeviceStartOrStopBT(Result::Success, 1);
    EXPECT_EQ(core.startedTestElement, nullptr);
    ASSERT_NE(element.CurTest(), test);
    EXPECT_EQ(element.CurTest()->cartridgeID, QStringLiteral("P-9"));
    ASSERT_EQ(core.queueList.size(), 2u);
    SNvmInfo written;
    std::vector<std::uint8_t> image = core.queueList[0].bytes;
    image.insert(image.end(), core.queueList[1].bytes.begin(), core.queueList[1].bytes.end());
    EXPECT_EQ(core.queueList[1].from, 40);
    written.Deserialize(image);
    EXPECT_EQ(QString::fromStdU16String(written.ID).remove(QChar(u'\0')), QStringLiteral("P-9"));
    EXPECT_EQ(written.TimeUTC, static_cast<std::uint32_t>(1709629622));
}

TEST_F(Core, PhoneMemoryReadRestoresTheTestOrRetriesThreeTimes)
{
    ASSERT_TRUE(store.Init());
    core.isBluetooth = true;
    auto test = std::make_shared<CompletedTests>();
    test->cartridgeID = QStringLiteral("Not set");
    element.SetCurTest(test);
    element.deviceStatus.status = DeviceStatus::InProgress;
    core.currentElemToRead = &element;

    SNvmInfo record;
    record.ID = u"PATIENT-4";
    record.QrCode = "1200010304020407";
    record.TimeUTC = 0; // no start time: nothing changes
    core.ResultReadFromDeviceBT(Result::Success, record);
    EXPECT_EQ(test->cartridgeID, QStringLiteral("Not set"));

    record.TimeUTC = 1709620000;
    core.ResultReadFromDeviceBT(Result::Success, record);
    EXPECT_EQ(test->cartridgeID, QStringLiteral("PATIENT-4"));
    EXPECT_EQ(test->timeDateUnix, 1709620000);
    EXPECT_EQ(test->ampTime, 40);
    EXPECT_EQ(test->type1, AnalizType::covid);
    EXPECT_TRUE(test->knownTest);
    EXPECT_EQ(*store.progress.gadgetDict.Find(element.uid), test);

    element.readSendCounter = 0;
    core.queueList.clear();
    for (int i = 0; i < 3; ++i)
        core.ResultReadFromDeviceBT(Result::TransactError, record);
    EXPECT_EQ(core.queueList.size(), 2u); // two retries after the first read: three in all
}

} // namespace
} // namespace Quenrix
