/*
 * Holds the desktop application's shared state and routes between the screens, the device queue,
 * the collectors and the data store. Init() waits for the data storage, resets the connection
 * state, starts the attached parts and then a periodic tick, which reaches the updater only while
 * a user is logged in. Device actions become entries in the prioritized sender's queue, and
 * TestStarted() gives the element a fresh record and saves the store. Result files go through
 * SaveFilesOnce(), which marks a record before writing. Parts such as the sender and the
 * collectors are optional and tested for null before use.
 */
#include "app/CoreDesktop.h"

#include "app/Collectors.h"
#include "app/ErrorMailLogger.h"
#include "app/PrioritizedSender.h"
#include "app/Scheduler.h"
#include "app/TestPreparator.h"
#include "protocol/IQuenrix.h"
#include "records/QuenrixUtils.h"
#include "records/TestCloner.h"
#include "records/TestSaver.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcCore, "quenrix.core")

namespace Quenrix {

namespace {

// Scheduling and cancelling must use the same key, as the destructor finds the tasks by these
// names.
const QString kInitTask = QStringLiteral("CoreDesktop.init");
const QString kTickTask = QStringLiteral("CoreDesktop.tick");

} // namespace

CoreDesktop::CoreDesktop(Parts coreParts) : parts(std::move(coreParts))
{
}

// Both tasks capture this, so they have to be cancelled before the object goes. self is cleared
// only while it still points here, which leaves another core that has taken its place untouched.
CoreDesktop::~CoreDesktop()
{
    parts.scheduler.Cancel(kInitTask);
    parts.scheduler.Cancel(kTickTask);
    if (self == this)
        self = nullptr;
}

void CoreDesktop::Init()
{
    // Until the storage exists nothing is set up and the same call is queued again, so Init() can
    // return with initialised still unset.
    if (!MainDataStorage::Self()) {
        parts.scheduler.RunOnce(kInitTask, 0.1, [this] { Init(); });
        return;
    }
    self = this;
    queueList.clear();
    // The connection state is reset before the parts are started, so that none of them starts from
    // values left by an earlier Init().
    state.isClusterChanged = false;
    state.isConnected = false;
    state.cntDevices = 0;
    isBluetooth = false;
    if (parts.prioritizedSender) {
        // The handler is set first so that it is in place when the sender starts.
        parts.prioritizedSender->SetStartedTestHandler(this);
        parts.prioritizedSender->Init();
    }
    if (parts.pointsCollector)
        parts.pointsCollector->Init();
    if (parts.nvmCollector)
        parts.nvmCollector->Init();
    if (parts.warningReasonCollector)
        parts.warningReasonCollector->Init();
    if (parts.desktopUpdater) {
        // The updater receives pointers to this object's own state and to the shared scheduler and
        // store, so it sees later changes to them and must not use them after they are gone.
        UpdaterCore core;
        core.access = parts.access;
        core.state = &state;
        core.scheduler = &parts.scheduler;
        core.store = &parts.store;
        core.points = parts.pointsCollector;
        core.nvm = parts.nvmCollector;
        core.warnings = parts.warningReasonCollector;
        core.sender = parts.prioritizedSender;
        core.clusterView = parts.clusterView;
        core.distributionPanel = parts.distributionPanel;
        core.mainMenu = parts.mainMenu;
        parts.desktopUpdater->Init(core);
    }
    // The tick starts after the updater has received its core, since UpdateDevice() calls straight
    // into it.
    parts.scheduler.RunEvery(kTickTask, 1.0, [this] { UpdateDevice(); });
    if (parts.clusterInit)
        parts.clusterInit();
    initialised = true;
}

void CoreDesktop::UpdateDevice()
{
    if (!isLogged || !parts.desktopUpdater)
        return;
    parts.desktopUpdater->UpdateDevice();
}

void CoreDesktop::CloseApp()
{
    // Stopping the tick first keeps UpdateDevice() from reaching an updater that has been shut
    // down.
    parts.scheduler.Cancel(kTickTask);
    if (parts.desktopUpdater)
        parts.desktopUpdater->Shutdown();
}

int CoreDesktop::GetCurrentUnixTime() const
{
    // The fraction is dropped, so 1700000000.9 becomes 1700000000.
    return static_cast<int>(std::trunc(UnixNow()));
}

double CoreDesktop::UnixNow() const
{
    return parts.scheduler.UnixNow();
}

QString CoreDesktop::GetManuf(const QString& uid) const
{
    // The worker may be adding a device to the map.
    const std::lock_guard lock(state.StoreMapsLock());
    return QuenrixUtils::ManufacturerDisplayName(parts.store.progress.uidToManufact, uid,
                                                 Translate(QStringLiteral("Not set")));
}

std::map<QString, QString> CoreDesktop::GetShortCodes() const
{
    const JsonWizardCoder& table = parts.store.basicCodes;
    std::map<QString, QString> codes;
    // Codes are paired by position; entries beyond the end of the shorter list are left out.
    for (std::size_t i = 0; i < table.shortCodes.size() && i < table.longCodes.size(); ++i)
        codes.emplace(table.shortCodes[i], table.longCodes[i]); // the first of a repeated one
    return codes;
}

void CoreDesktop::DebugPublish(const QString& text, bool showFlag)
{
    if (showFlag)
        qCInfo(lcCore).noquote() << QuenrixUtils::GetDateTimeString(GetCurrentUnixTime())
                                        + QStringLiteral(" ::REDLIGHT:: ") + text;
    else
        qCInfo(lcCore).noquote() << text;
}

QString CoreDesktop::LoggedInUserName() const
{
    const UserPtr& user = parts.store.progress.currentUser;
    return user ? user->username : QString();
}

QString CoreDesktop::Translate(const QString& key) const
{
    return parts.translate ? parts.translate(key) : key;
}

// Addresses the command by the master's uid and the element's address, with the element's own uid
// alongside. The entry carries a bare pointer to el, so el must outlive the entry's use of it.
// Without a sender the command is dropped.
void CoreDesktop::Prioritized(SendingCommand command, GadgetElement& el)
{
    if (!parts.prioritizedSender)
        return;
    SendingQueueData data;
    data.command = command;
    data.uid = el.master_uid;
    data.element_uid = el.uid;
    data.nAddress = el.nAddress;
    data.el = &el;
    parts.prioritizedSender->Add(std::move(data));
}

void CoreDesktop::StartTest(GadgetElement& el, int timeToTest)
{
    // The count is cleared even when there is no sender to take the command.
    el.cntPoints = 0;
    if (!parts.prioritizedSender)
        return;
    SendingQueueData data;
    data.command = SendingCommand::InitTestBT;
    data.uid = el.master_uid;
    data.element_uid = el.uid;
    data.nAddress = el.nAddress;
    data.el = &el;
    data.time = timeToTest;
    // The temperature comes from this object's selection, not from the test record.
    data.temperature = selectedTemperature;
    parts.prioritizedSender->Add(std::move(data));
}

void CoreDesktop::ClickedExternalStartTest()
{
    GadgetElement* el = SingleSelectedElement();
    if (!el || !el->CurTest()) {
        qCInfo(lcCore) << "No single selected element with a test to start";
        return;
    }
    startedTest = el->CurTest();
    startedTestElement = el;
    // currentTest is set before the start command is queued; TestStartedSaveResults() later puts a
    // fresh record in its place. An ampTime of 40 goes out as 2400.
    parts.store.progress.currentTest = startedTest;
    StartTest(*el, startedTest->ampTime * 60);
}

void CoreDesktop::SetReady(GadgetElement* el)
{
    if (el)
        Prioritized(SendingCommand::SetAssayStatusBT, *el);
}

void CoreDesktop::StopTest()
{
    GadgetElement* el = SingleSelectedElement();
    if (!el) {
        qCInfo(lcCore).noquote() << QuenrixUtils::GetDateTimeString(GetCurrentUnixTime())
                                        + QStringLiteral(" Error! Cant find element in stoptest");
        return;
    }
    StopTestDirect(*el);
}

void CoreDesktop::StopTestDirect(GadgetElement& el)
{
    // The status is set before saving so that the clone written to the files is made from an
    // aborted test. Without a current test the stop command is still queued.
    if (const TestPtr& test = el.CurTest()) {
        test->status = TestStatus::user_aborted;
        SaveFilesOnce(*test, el.uid);
    }
    Prioritized(SendingCommand::StopBT, el);
    if (state.IsLodrix(el.uid) && parts.prioritizedSender) {
        // A Lodrix device is made ready again through its own key.
        SendingQueueData ready;
        // Queued after the stop command. Unlike in Prioritized(), the entry is addressed by el.uid
        // with address 0, and element_uid is not filled in.
        ready.command = SendingCommand::SetAssayStatusBT;
        ready.uid = el.uid;
        ready.nAddress = 0;
        ready.el = &el;
        parts.prioritizedSender->Add(std::move(ready));
    }
}

void CoreDesktop::ResetErrors(GadgetElement* el)
{
    qCInfo(lcCore) << "Reset error clicked";
    // A null element stands for the selected one; if there is none either, nothing is sent.
    if (!el)
        el = SingleSelectedElement();
    if (el)
        Prioritized(SendingCommand::ResetErrorsBT, *el);
}

void CoreDesktop::ResendNVM(GadgetElement& el)
{
    Prioritized(SendingCommand::WriteToDeviceIphoneBT, el);
}

// Swaps the element's record for a fresh one that takes over the cartridge, the preset and two
// flags. isLisSaved has to be carried over, or SaveFilesOnce() would pass the record to SaveTest()
// as a first export again.
void CoreDesktop::TestStartedSaveResults(GadgetElement& el)
{
    const TestPtr& old = el.CurTest();
    const bool known = old && old->knownTest;
    const bool lisSaved = old && old->isLisSaved;
    TestPtr fresh =
        PrepareTest(el, old ? old->cartridgeID : QString(), old ? old->preset : std::nullopt);
    fresh->knownTest = known;
    fresh->isLisSaved = lisSaved;
    // Both places must be given the new record before the save below, so that the store is written
    // with the new test as the current one.
    el.SetCurTest(fresh);
    parts.store.progress.currentTest = fresh;
    qCInfo(lcCore).noquote() << QuenrixUtils::GetDateTimeString(GetCurrentUnixTime())
                                    + QStringLiteral(" Saved new test!");
    SaveGameProgress();
}

// Does nothing in Bluetooth mode, without device access or for an element that has no master. Only
// the low byte of pingTime is sent, so 300 goes out as 44.
void CoreDesktop::EnlightDevice(GadgetElement& el, int pingTime)
{
    if (isBluetooth || !parts.access || el.master_uid.isEmpty())
        return;
    // The device's ping-time field is one byte.
    parts.access->SetDisplayedData({el.master_uid.toStdString(), el.nAddress},
                                   DisplayType::PingTimeSec,
                                   static_cast<std::uint8_t>(pingTime & 0xFF), 0, 0, 0);
}

void CoreDesktop::ReadFromDeviceBT(GadgetElement&)
{
    // The phone setting's memory read travels through the BLE queue, not attached here.
}

int CoreDesktop::GetPointsBT(GadgetElement&)
{
    return 0;
}

RawPoints CoreDesktop::GetGadgetPoints(const QString& key)
{
    RawPoints rows;
    if (!parts.pointsCollector)
        return rows;
    const PointGrid grid = parts.pointsCollector->GetGadgetPoints(key);
    // A grid with fewer than four columns gives no rows at all; columns beyond the fourth are
    // ignored.
    if (grid.columns < 4)
        return rows;
    rows.resize(static_cast<std::size_t>(grid.rows));
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < 4; ++c)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = grid.At(r, c);
    return rows;
}

std::optional<SNvmInfo> CoreDesktop::GetNvm(const QString& key)
{
    return parts.nvmCollector ? parts.nvmCollector->GetNvm(key) : std::nullopt;
}

void CoreDesktop::ClusterClickedGadget(GadgetElement& el)
{
    if (parts.clusters)
        parts.clusters->ClickedGadget(el);
}

bool CoreDesktop::AnyElementSelected() const
{
    return parts.clusters && parts.clusters->AnySelected();
}

void CoreDesktop::DistribClickedGadget(GadgetElement& el)
{
    if (parts.distribClicked)
        parts.distribClicked(el);
}

void CoreDesktop::DistribPositionChanged(GadgetElement& el)
{
    if (parts.distribPositionChanged)
        parts.distribPositionChanged(el);
}

TestSaver& CoreDesktop::Saver()
{
    // Built on first use and then reused. The lambdas look up the user, mode, manufacturer and
    // clock when they are called, so a login after this point is still seen. They capture this, so
    // the saver must not outlive the core.
    if (!saver) {
        TestSaver::Context context;
        context.settings = &parts.store.basicParamsData;
        context.isBle = [this] { return isBluetooth; };
        context.productWord = parts.productWord;
        context.currentUserName = [this] { return LoggedInUserName(); };
        context.manufacturerName = [this](const QString& uid) { return GetManuf(uid); };
        // A device whose type is not known is reported as 0.
        context.hardwareType = [this](const QString& uid) { return state.TypeOf(uid).value_or(0); };
        context.clock = [this] { return static_cast<std::int64_t>(GetCurrentUnixTime()); };
        context.log = [](const QString& line) { qCInfo(lcCore).noquote() << line; };
        context.lisSerializer = [this] { return parts.lisSerializer; };
        context.samples = &parts.samples;
        saver = std::make_unique<TestSaver>(std::move(context));
    }
    return *saver;
}

// Writes the files on each call. What happens once per record is the true passed as SaveTest()'s
// first argument, which depends on isLisSaved.
void CoreDesktop::SaveFilesOnce(CompletedTests& test, const QString& key)
{
    const bool wasExported = test.isLisSaved;
    // The mark is set and the store saved before the files are written, so a failed write does not
    // count as a first export next time. The record found under key may be a different object from
    // test, so it is marked too.
    if (!wasExported) {
        test.isLisSaved = true;
        if (TestPtr* stored = parts.store.progress.gadgetDict.Find(key); stored && *stored)
            (*stored)->isLisSaved = true;
        SaveGameProgress();
    }
    CompletedTests clone = TestCloner::CloneTest(
        test, LoggedInUserName(),
        [this] { return static_cast<std::int64_t>(GetCurrentUnixTime()); },
        [](const QString& line) { qCInfo(lcCore).noquote() << line; });
    const bool saved = Saver().SaveTest(!wasExported, false, clone);
    if (!saved)
        qCWarning(lcCore).noquote()
            << "Error! Unable to save results to file! Sorry. " + Saver().LastError();
    // The listener gets the original test, not the clone, and is told of failures as well.
    if (onTestFilesSaved)
        onTestFilesSaved(test, saved);
}

void CoreDesktop::SaveTestFiles(CompletedTests& storedTest)
{
    // The record's own id serves as the gadgetDict key here, where StopTestDirect() passes the
    // element's uid. If nothing is stored under it, just the passed record is marked.
    SaveFilesOnce(storedTest, storedTest.id);
}

void CoreDesktop::SendErrorReport(const SDeviceStatus& status, const CompletedTests& test,
                                  const QString& uid)
{
    if (parts.errorMail)
        parts.errorMail->SendError(status, test, uid);
    else
        qCWarning(lcCore).noquote()
            << "No error reporter: the error of " + uid + " is not reported";
}

void CoreDesktop::PhoneShowElement(GadgetElement&, bool)
{
}

void CoreDesktop::PhoneArchived(const CompletedTests&)
{
}

GadgetElement* CoreDesktop::SingleSelectedElement()
{
    return parts.clusters ? parts.clusters->SingleSelected() : nullptr;
}

void CoreDesktop::HideAllButMenuAndWorkingScreens()
{
    if (parts.hideAllButMenuAndWorkingScreens)
        parts.hideAllButMenuAndWorkingScreens();
}

TestPtr CoreDesktop::PrepareTest(GadgetElement& el, const QString& newAssayId,
                                 const std::optional<WizardSelectedPreset>& preset)
{
    // The Bluetooth mode and user name are read at this call, while the time is handed over as a
    // function.
    return TestPreparator::PrepareTest(
        el, newAssayId, preset,
        {parts.store, [this] { return UnixNow(); }, isBluetooth, LoggedInUserName()});
}

void CoreDesktop::SaveGameProgress()
{
    // A failed save is logged and not reported to the caller, which carries on with the change
    // held in memory.
    if (!state.SaveGameProgress(parts.store))
        qCWarning(lcCore).noquote() << "Cannot save the data store: " + parts.store.LastError();
}

void CoreDesktop::SetCurrentTest(const TestPtr& test)
{
    parts.store.progress.currentTest = test;
}

void CoreDesktop::TestStarted(GadgetElement* el)
{
    if (!el)
        return;
    el->isFinished = false;
    // No real point count equals -1, so the first count after the start differs from it.
    el->previousNumPoints = -1;
    TestStartedSaveResults(*el);
}

// The pointer is borrowed: it must not be kept past the element's current record, which
// TestStartedSaveResults() replaces.
const CompletedTests* CoreDesktop::TestOf(GadgetElement* el) const
{
    return el ? el->CurTest().get() : nullptr;
}

void CoreDesktop::ReinitNvmCollector()
{
    if (parts.nvmCollector)
        parts.nvmCollector->Init();
}

void CoreDesktop::SelectionChanged()
{
    if (parts.selectionChanged)
        parts.selectionChanged();
}

} // namespace Quenrix
