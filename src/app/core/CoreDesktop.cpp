#include "app/core/CoreDesktop.h"

#include "app/core/IntroDatabaseChecker.h"
#include "app/services/JsonDownloader.h"
#include "records/audit/AuditTrail.h"

#include "app/core/TestPreparator.h"
#include "app/phone/QueueMobileManager.h"
#include "app/services/ErrorMailLogger.h"
#include "app/services/Scheduler.h"
#include "app/supervision/Collectors.h"
#include "app/supervision/PrioritizedSender.h"
#include "protocol/IQuenrix.h"
#include "records/QuenrixUtils.h"
#include "records/codes/WizardCodeParser.h"
#include "records/exports/TestCloner.h"
#include "records/exports/TestSaver.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcCore, "quenrix.core")

namespace Quenrix {

namespace {

const QString kInitTask = QStringLiteral("CoreDesktop.init");
const QString kTickTask = QStringLiteral("CoreDesktop.tick");
const QString kStopCheckTask = QStringLiteral("CoreDesktop.CheckStop");

// Pages of a phone points fetch.
constexpr int kPointsPage = 20;
// From this firmware revision on, the last point of a fetch is complete and is requested.
constexpr int kWholeLastPointRevision = 5060;

} // namespace

CoreDesktop::CoreDesktop(Parts coreParts) : parts(std::move(coreParts))
{
}

CoreDesktop::~CoreDesktop()
{
    parts.scheduler.Cancel(kInitTask);
    parts.scheduler.Cancel(kTickTask);
    parts.scheduler.Cancel(kStopCheckTask);
    CancelPhoneTasks();
    if (self == this)
        self = nullptr;
}

void CoreDesktop::Start()
{
    if (parts.jsonDownloader)
        parts.jsonDownloader->DownloadData();
    Init();
}

void CoreDesktop::Init()
{
    isSingleMobile = true;
    if (!MainDataStorage::Self()) {
        parts.scheduler.RunOnce(kInitTask, 0.1, [this] { Init(); });
        return;
    }
    self = this;
    queueList.clear();
    state.isClusterChanged = false;
    state.isConnected = false;
    state.cntDevices = 0;
    isBluetooth = false;
    if (!parts.transBlue) {
        InitDesktop();
    } else {
        isBluetooth = true;
        if (parts.qxad) {
            parts.qxad->SetTransacter(parts.transBlue);
            parts.qxad->SetResults(this);
        }
        SetScreenState(ScreenState::Connection);
    }
    if (parts.clusterInit)
        parts.clusterInit();
    if (parts.queueManager && parts.qxad)
        parts.queueManager->Init(*this, *parts.qxad);
    if (parts.transBlue)
        parts.transBlue->FirstInit();
    initialised = true;
    if (parts.introDatabaseChecker)
        parts.introDatabaseChecker->Init();
}

void CoreDesktop::InitDesktop()
{
    if (parts.prioritizedSender) {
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
    parts.scheduler.RunEvery(kTickTask, 1.0, [this] { UpdateDevice(); });
}

bool CoreDesktop::LogIn(const QString& username)
{
    for (const UserPtr& user : parts.store.progress.users) {
        if (user && user->username == username) {
            parts.store.progress.currentUser = user;
            AuditTrail::Record(AuditAction::kLogin, AuditTrail::AccountObject(username));
            SetLogged(true);
            return true;
        }
    }
    return false;
}

void CoreDesktop::SetLogged(bool logged)
{
    isLogged = logged;
    if (logged)
        supervising = true;
}

void CoreDesktop::UpdateDevice()
{
    if (!Supervising() || !parts.desktopUpdater)
        return;
    parts.desktopUpdater->UpdateDevice();
}

void CoreDesktop::CloseApp()
{
    parts.scheduler.Cancel(kTickTask);
    if (parts.desktopUpdater)
        parts.desktopUpdater->Shutdown();
}

int CoreDesktop::GetCurrentUnixTime() const
{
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

SendingQueueData CoreDesktop::Request(SendingCommand command, std::uint8_t address,
                                      GadgetElement* el)
{
    SendingQueueData data;
    data.command = command;
    data.nAddress = address;
    data.el = el;
    return data;
}

SendingQueueData CoreDesktop::Request(SendingCommand command, GadgetElement& el)
{
    SendingQueueData data = Request(command, el.nAddress, &el);
    data.uid = el.master_uid;
    data.element_uid = el.uid;
    return data;
}

void CoreDesktop::Prioritized(SendingQueueData data)
{
    if (parts.prioritizedSender)
        parts.prioritizedSender->Add(std::move(data));
}

void CoreDesktop::StartTest(GadgetElement& el, int timeToTest)
{
    AuditTrail::Record(AuditAction::kTestStarted,
                       el.CurTest() ? AuditTrail::TestObject(*el.CurTest())
                                    : AuditTrail::DeviceObject(el.uid),
                       {}, {{QStringLiteral("seconds"), timeToTest}});
    el.cntPoints = 0;
    if (isBluetooth) {
        el.previousNumPoints = -1;
        StartTestBT(timeToTest, &el);
        return;
    }
    SendingQueueData data = Request(SendingCommand::InitTestBT, el);
    data.time = timeToTest;
    data.temperature = selectedTemperature;
    Prioritized(std::move(data));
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
    parts.store.progress.currentTest = startedTest;
    StartTest(*el, startedTest->ampTime * 60);
}

void CoreDesktop::SetReady(GadgetElement* el)
{
    if (isBluetooth) {
        isPendingReady = true;
        Queue(Request(SendingCommand::SetAssayStatusBT, el ? el->nAddress : 0));
        return;
    }
    if (el)
        Prioritized(Request(SendingCommand::SetAssayStatusBT, *el));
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
    AuditTrail::Record(AuditAction::kTestStopped, el.CurTest()
                                                      ? AuditTrail::TestObject(*el.CurTest())
                                                      : AuditTrail::DeviceObject(el.uid));
    if (isBluetooth) {
        if (const TestPtr& test = el.CurTest())
            test->status = TestStatus::user_aborted;
        // What was measured is fetched and judged once the device has stopped.
        GadgetElement* stopped = &el;
        parts.scheduler.RunOnce({}, 3.0, [stopped] { stopped->CalledEndCollectAndSavePoints(); });
        StopTestBT(el.nAddress);
        return;
    }
    if (const TestPtr& test = el.CurTest()) {
        test->status = TestStatus::user_aborted;
        SaveFilesOnce(*test, el.uid, false);
    }
    Prioritized(Request(SendingCommand::StopBT, el));
    if (state.IsLodrix(el.uid)) {
        // A Lodrix device is made ready again through its own key.
        SendingQueueData ready = Request(SendingCommand::SetAssayStatusBT, 0, &el);
        ready.uid = el.uid;
        Prioritized(std::move(ready));
    }
}

void CoreDesktop::ResetErrors(GadgetElement* el)
{
    if (parts.setDisplayError)
        parts.setDisplayError(false);
    qCInfo(lcCore) << "Reset error clicked";
    if (!el)
        el = SingleSelectedElement();
    if (isBluetooth)
        ResetErrorsBT(el ? el->nAddress : 0);
    else if (el)
        Prioritized(Request(SendingCommand::ResetErrorsBT, *el));
}

void CoreDesktop::ResendNVM(GadgetElement& el)
{
    if (isBluetooth)
        WriteDeviceIphoneBT(el);
    else
        Prioritized(Request(SendingCommand::WriteToDeviceIphoneBT, el));
}

void CoreDesktop::TestStartedSaveResults(GadgetElement& el)
{
    const TestPtr& old = el.CurTest();
    const bool known = old && old->knownTest;
    const bool lisSaved = old && old->isLisSaved;
    TestPtr fresh =
        PrepareTest(el, old ? old->cartridgeID : QString(), old ? old->preset : std::nullopt);
    fresh->knownTest = known;
    fresh->isLisSaved = lisSaved;
    el.SetCurTest(fresh);
    parts.store.progress.currentTest = fresh;
    qCInfo(lcCore).noquote() << QuenrixUtils::GetDateTimeString(GetCurrentUnixTime())
                                    + QStringLiteral(" Saved new test!");
    SaveGameProgress();
}

void CoreDesktop::EnlightDevice(GadgetElement& el, int pingTime)
{
    if (isBluetooth || !parts.access || el.master_uid.isEmpty())
        return;
    // The device's ping-time field is one byte.
    parts.access->SetDisplayedData({el.master_uid.toStdString(), el.nAddress},
                                   DisplayType::PingTimeSec,
                                   static_cast<std::uint8_t>(pingTime & 0xFF), 0, 0, 0);
}

void CoreDesktop::ReadFromDeviceBT(GadgetElement& el)
{
    ReadFromDeviceBT(el.nAddress, &el);
}

void CoreDesktop::Queue(SendingQueueData data, bool check)
{
    queueList.push_back(std::move(data));
    if (check)
        CheckQueue();
}

void CoreDesktop::GetDeviceStatusBT(std::uint8_t addr)
{
    qCInfo(lcCore).noquote() << "queuing status dev addr " + QString::number(addr);
    Queue(Request(SendingCommand::GetDeviceStatusBT, addr));
}

void CoreDesktop::GetDeviceInfoBT(std::uint8_t addr)
{
    Queue(Request(SendingCommand::GetDeviceInfoBT, addr));
}

void CoreDesktop::GetWarningBT(std::uint8_t addr)
{
    Queue(Request(SendingCommand::GetWarningBT, addr));
}

void CoreDesktop::ConfirmBT(std::uint8_t addr, int com)
{
    SendingQueueData data = Request(SendingCommand::ConfirmBT, addr);
    data.cnt = com;
    Queue(std::move(data));
}

void CoreDesktop::ResetErrorsBT(std::uint8_t nAddress)
{
    Queue(Request(SendingCommand::ResetErrorsBT, nAddress));
}

void CoreDesktop::AutoResetErrorsBT()
{
    // The screen shows an available device: the current one, the first of a selection.
    GadgetElement* el = parts.clusters ? parts.clusters->FirstSelected() : nullptr;
    ResetErrorsBT(el ? el->nAddress : 0);
}

void CoreDesktop::StopTestBT(std::uint8_t nAddress)
{
    qCInfo(lcCore) << "---Stop test clicked";
    isPendingStop = true;
    parts.scheduler.Cancel(kStopCheckTask);
    parts.scheduler.RunOnce(kStopCheckTask, timeToCheck, [this] { CheckStop(); });
    Queue(Request(SendingCommand::StopBT, nAddress));
}

void CoreDesktop::CheckStop()
{
    // An unanswered stop goes again, to address 0, until a stop answer arrives.
    if (isPendingStop)
        StopTestBT(0);
}

void CoreDesktop::StartTestBT(int secTime, GadgetElement* el)
{
    const std::uint8_t address = el ? el->nAddress : 0;
    if (el)
        startedTestElement = el;
    if (parts.setDisplayError)
        parts.setDisplayError(false);
    qCInfo(lcCore) << "---StartingTest clicked";
    for (const SendingCommand command :
         {SendingCommand::ResetErrorsBT, SendingCommand::SetAssayStatusBT,
          SendingCommand::InitTestBT}) {
        SendingQueueData data = Request(command, address);
        if (command == SendingCommand::InitTestBT) {
            data.time = secTime;
            data.temperature = selectedTemperature;
        }
        Queue(std::move(data), false);
    }
    CheckQueue();
}

void CoreDesktop::ReadFromDeviceBT(std::uint8_t addr, GadgetElement* elem)
{
    qCInfo(lcCore) << "queuing ReadDev";
    Queue(Request(SendingCommand::ReadFromDeviceBT, addr, elem));
}

void CoreDesktop::WriteDeviceIphoneBT(GadgetElement& el)
{
    const TestPtr& test = el.CurTest();
    if (!test)
        return;
    SNvmInfo image;
    image.ID = test->cartridgeID.toStdU16String();
    image.TimeUTC = static_cast<std::uint32_t>(test->timeDateUnix);
    image.QrCode = test->preset ? test->preset->code.toStdString() : std::string("0");
    const std::optional<SNvmInfo::Block> bytes = image.Serialize();
    if (!bytes) {
        qCWarning(lcCore) << "::::Error writing to device! The test's identity does not fit";
        return;
    }
    constexpr std::size_t kChunk = SNvmInfo::kSize / 2;
    for (std::size_t from = 0; from < SNvmInfo::kSize; from += kChunk) {
        SendingQueueData data = Request(SendingCommand::WriteToDeviceIphoneBT, el.nAddress, &el);
        data.from = static_cast<int>(from);
        data.bytes.assign(bytes->begin() + static_cast<std::ptrdiff_t>(from),
                          bytes->begin() + static_cast<std::ptrdiff_t>(from + kChunk));
        Queue(std::move(data), false);
    }
    CheckQueue();
}

int CoreDesktop::GetPointsBT(GadgetElement& el)
{
    const std::optional<int> revision = state.FirmwareOf(el.uid);
    // Older firmware still fills the last point while it is read: leave it for the next fetch.
    const bool dropLast = !revision || *revision < kWholeLastPointRevision;
    qCInfo(lcCore) << "::Starting to collect points BT";
    gElementToUpdatePoints = &el;
    const int n = el.deviceStatus.uCntPoints;
    if (n == 0) {
        qCInfo(lcCore) << "::No points to collect, nothing sent";
        return 0;
    }
    auto page = [this, &el](int from, int count) {
        SendingQueueData data = Request(SendingCommand::GetPointsBT, el.nAddress, &el);
        data.from = from;
        data.cnt = count;
        Queue(std::move(data), false);
    };
    int pages = 0;
    if (n <= kPointsPage) {
        if (n < 2)
            return 0;
        page(0, dropLast ? n - 1 : n);
        pages = 1;
    } else {
        const int full = n / kPointsPage;
        for (int i = 0; i < full; ++i)
            page(kPointsPage * i, kPointsPage);
        pages = full;
        const int rest = n - kPointsPage * full;
        if (rest > 1) {
            page(kPointsPage * full, dropLast ? rest - 1 : rest);
            ++pages;
        }
    }
    CheckQueue();
    return pages;
}

void CoreDesktop::ResultDeviceStartOrStopBT(Result r, int code)
{
    if (r != Result::Success)
        return; // a pending stop stays pending and goes again
    if (code == 2) {
        isPendingReady = false;
        isPendingStop = false;
        parts.scheduler.Cancel(kStopCheckTask);
        qCInfo(lcCore) << "Completed stop test";
        return;
    }
    if (code != 1) {
        qCWarning(lcCore) << "ERROR:: Start stop test unknown error";
        return;
    }
    isPendingReady = false;
    GadgetElement* el = startedTestElement;
    if (!el) {
        qCWarning(lcCore) << "========= ERROR! el ==null";
        return;
    }
    el->isFinished = false;
    if (!el->CurTest()) {
        qCWarning(lcCore) << "=== el.curTest==null";
        el->SetCurTest(startedTest);
    }
    startedTestElement = nullptr;
    TestStartedSaveResults(*el);
    WriteDeviceIphoneBT(*el);
}

void CoreDesktop::ResultSetAssayStatusBT(Result r)
{
    if (r != Result::Success)
        return;
    qCInfo(lcCore) << "Completed Set assay status";
    isPendingReady = false;
}

void CoreDesktop::ResultResetErrorsBT(Result r)
{
    if (r != Result::Success)
        return;
    qCInfo(lcCore) << "Completed Reset Errors bt";
    isPendingResetErrors = false;
}

void CoreDesktop::ResultWriteToDevice(Result r)
{
    if (r == Result::Success)
        qCInfo(lcCore) << "::::Completed write to device";
    else
        qCWarning(lcCore) << "::::Error writing to device!";
}

void CoreDesktop::ResultConfirmBT(Result r, std::int16_t reason, ConfirmType ct)
{
    if (r != Result::Success) {
        qCWarning(lcCore) << "::::Error confirmBT";
        return;
    }
    if (ct == ConfirmType::GetReason && parts.gotReasonBT)
        parts.gotReasonBT(QStringLiteral("W")
                          + QString::number(static_cast<std::uint16_t>(reason), 16).toUpper());
}

void CoreDesktop::ResultReadFromDeviceBT(Result r, const SNvmInfo& nvmInfo)
{
    GadgetElement* el = currentElemToRead;
    if (!el) {
        qCWarning(lcCore) << "::::::ERROR! GE IS NOT SELECTED";
        return;
    }
    if (r != Result::Success) {
        qCWarning(lcCore) << "::::Error reading from device! Retrying";
        if (++el->readSendCounter > 2) {
            qCWarning(lcCore) << "::::::ERROR CANT GET DATA FROM THE DEVICE!";
            return;
        }
        ReadFromDeviceBT(el->nAddress, el);
        return;
    }
    qCInfo(lcCore) << "::::Completed reading from device";
    QString id = QString::fromStdU16String(nvmInfo.ID);
    QString code = QString::fromStdString(nvmInfo.QrCode);
    id.remove(QChar(u'\0'));
    code.remove(QChar(u'\0'));
    WizardCodeParser parser;
    parser.Init(parts.store.basicCodes, parts.store.basicParamsData.isManual);
    WizardSelectedPreset preset;
    const TestPtr& test = el->CurTest();
    if (nvmInfo.TimeUTC == 0 || !test || !parser.CheckValidity(code)
        || !parser.ParseCode(code, preset)) {
        qCWarning(lcCore) << ":: ERROR! Got incorrect data from the device! Can't update data";
        return;
    }
    const QString oldId = test->cartridgeID;
    const int oldTime = test->timeDateUnix;
    preset.code = code;
    TakePreset(*test, preset);
    test->timeDateUnix = static_cast<int>(nvmInfo.TimeUTC);
    test->cartridgeID = id;
    if (oldId != id || oldTime != test->timeDateUnix)
        test->knownTest = el->deviceStatus.status == DeviceStatus::InProgress
                          || el->deviceStatus.status == DeviceStatus::Finished;
    qCInfo(lcCore) << ":: Got correct data from the device! Updating local save";
    parts.store.progress.gadgetDict.Set(el->uid, test);
    SaveGameProgress();
}

void CoreDesktop::ResultPointsBT(Result r, const RawPoints& points, int cntPoints)
{
    GadgetElement* el = gElementToUpdatePoints;
    if (r != Result::Success) {
        if (el)
            el->PointsCancelledBT();
        qCWarning(lcCore) << "====CANT READ POINTS! GOT ERROR!";
        return;
    }
    qCInfo(lcCore).noquote() << QStringLiteral("::Got %1 values, count %2, result %3")
                                    .arg(points.size() * 4)
                                    .arg(cntPoints)
                                    .arg(static_cast<int>(r));
    if (el)
        el->PointsReceivedBT(points, cntPoints);
}

RawPoints CoreDesktop::GetGadgetPoints(const QString& key)
{
    RawPoints rows;
    if (!parts.pointsCollector)
        return rows;
    const PointGrid grid = parts.pointsCollector->GetGadgetPoints(key);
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
    if (!saver) {
        TestSaver::Context context;
        context.settings = &parts.store.basicParamsData;
        context.isBle = [this] { return isBluetooth; };
        context.productWord = parts.productWord;
        context.currentUserName = [this] { return LoggedInUserName(); };
        context.manufacturerName = [this](const QString& uid) { return GetManuf(uid); };
        context.hardwareType = [this](const QString& uid) { return state.TypeOf(uid).value_or(0); };
        context.clock = [this] { return static_cast<std::int64_t>(GetCurrentUnixTime()); };
        context.log = [](const QString& line) { qCInfo(lcCore).noquote() << line; };
        context.lisSerializer = [this] { return parts.lisSerializer; };
        context.autoExport = parts.autoExport;
        context.samples = &parts.samples;
        saver = std::make_unique<TestSaver>(std::move(context));
    }
    return *saver;
}

void CoreDesktop::SaveFilesOnce(CompletedTests& test, const QString& key, bool archived)
{
    const bool wasExported = test.isLisSaved;
    const auto& archive = parts.store.progress.completedTests;
    CompletedTests* archivedCopy = archived && !archive.empty() ? archive.back().get() : nullptr;
    if (!wasExported) {
        test.isLisSaved = true;
        if (TestPtr* stored = parts.store.progress.gadgetDict.Find(key); stored && *stored)
            (*stored)->isLisSaved = true;
        // The copy was taken a moment before: it tells the same about the export.
        if (archivedCopy)
            archivedCopy->isLisSaved = true;
    }
    if (!wasExported || archivedCopy)
        SaveGameProgress();
    if (archivedCopy && onTestArchived)
        onTestArchived(*archivedCopy);
    CompletedTests clone = TestCloner::CloneTest(
        test, LoggedInUserName(),
        [this] { return static_cast<std::int64_t>(GetCurrentUnixTime()); },
        [](const QString& line) { qCInfo(lcCore).noquote() << line; });
    const bool saved = Saver().SaveTest(!wasExported, false, clone);
    if (!saved)
        qCWarning(lcCore).noquote()
            << "Error! Unable to save results to file! Sorry. " + Saver().LastError();
    if (onTestFilesSaved)
        onTestFilesSaved(test, saved);
}

void CoreDesktop::SaveTestFiles(CompletedTests& storedTest, bool archived)
{
    SaveFilesOnce(storedTest, storedTest.id, archived);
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

void CoreDesktop::PhoneShowElement(GadgetElement& el, bool isError)
{
    if (parts.phoneShowElement)
        parts.phoneShowElement(el, isError);
}

void CoreDesktop::PhoneArchived(const CompletedTests& copy)
{
    if (parts.phoneArchived)
        parts.phoneArchived(copy);
    if (onTestArchived)
        onTestArchived(copy);
}

// Exactly one: a start, a stop, an error reset or the wizard never takes one of several.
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
    return TestPreparator::PrepareTest(
        el, newAssayId, preset,
        {parts.store, [this] { return UnixNow(); }, isBluetooth, LoggedInUserName()});
}

void CoreDesktop::SaveGameProgress()
{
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
    el->previousNumPoints = -1;
    TestStartedSaveResults(*el);
}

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
