#pragma once

#include "app/cluster/ClusterInterfaces.h"
#include "app/cluster/GadgetElement.h"
#include "app/core/WizardController.h"
#include "app/phone/CoreMobile.h"
#include "app/phone/QueueMobileManager.h"
#include "app/phone/TransacterBluetooth.h"
#include "app/supervision/SendingQueueData.h"
#include "app/supervision/SupervisionState.h"
#include "app/supervision/UpdaterInterfaces.h"
#include "records/store/StoreRecords.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The application's root object: the shared supervision state, the desktop tick and the
// test-control operations by which the operator, the wizard and the device elements act on
// the devices. It is the host the elements, the wizard, the cluster view and the prioritized
// sender work through. Everything runs on the UI thread; the cluster updater's worker writes
// only the supervision state, under its lock. In the phone setting (a BLE link manager in
// the parts) it also runs the single-device poll loop and takes the BLE engine's answers
// (CoreDesktopPhone.cpp).
namespace Quenrix {

class ErrorMailLogger;
class IHostPlugin;
class IQuenrix;
class LisSerializerCSV;
class MainDataStorage;
class NvmCollector;
class PointsCollector;
class PrioritizedSender;
class QueueMobileManager;
class Samples;
class IntroDatabaseChecker;
class JsonDownloader;
class Scheduler;
class TestSaver;
class WarningReasonCollector;

class CoreDesktop final : public IGadgetHost,
                          public IWizardHost,
                          public IStartedTestHandler,
                          public IClusterHost,
                          public IMobileResults,
                          public IBleLinkHost,
                          public IQueueHost {
public:
    // The collaborators, made by the composition root; every reference outlives the core.
    struct Parts {
        Scheduler& scheduler;
        MainDataStorage& store;
        Samples& samples;
        IQuenrix* access = nullptr; // the multi-device access layer
        IDesktopUpdater* desktopUpdater = nullptr;
        PrioritizedSender* prioritizedSender = nullptr;
        PointsCollector* pointsCollector = nullptr;
        NvmCollector* nvmCollector = nullptr;
        WarningReasonCollector* warningReasonCollector = nullptr;
        IClusterSelection* clusters = nullptr;
        IClusterStatusSink* clusterView = nullptr; // usually the same object as `clusters`
        IDistributionPanel* distributionPanel = nullptr;
        IConnectionIndicator* mainMenu = nullptr;
        std::function<void()> clusterInit = {}; // ClusterDesktop.Init at the end of start-up
        // The code table's download, started with the core; null: none is configured.
        JsonDownloader* jsonDownloader = nullptr;
        // The start screen's code-table line, started at the end of start-up.
        IntroDatabaseChecker* introDatabaseChecker = nullptr;
        // Gives the distribution panel's element operations (click, moved) to the panel.
        std::function<void(GadgetElement&)> distribClicked = {};
        std::function<void(GadgetElement&)> distribPositionChanged = {};
        ErrorMailLogger* errorMail = nullptr;
        // Saving finished tests as files (the core makes a TestSaver with these).
        QString productWord = {};
        LisSerializerCSV* lisSerializer = nullptr;
        // The site's automatic exports in the laboratory formats (TestSaver::Context).
        std::function<void(const CompletedTests&)> autoExport = {};
        // The desktop's finished runs also go into the archive (site key archive/desktopRuns).
        bool archiveDesktopRuns = true;
        std::function<QString(const QString&)> translate = {}; // identity when empty
        std::function<void()> hideAllButMenuAndWorkingScreens = {};
        // Phone setting: the queue manager's check (after every append), the selected-device
        // screen's error display switch and its warning-reason text.
        std::function<void()> checkQueue = {};
        std::function<void(bool)> setDisplayError = {};
        std::function<void(const QString&)> gotReasonBT = {};
        std::function<void()> selectionChanged = {};
        // The phone setting: its presence (the link manager) selects it. The engine, the
        // queue manager and the host plugin come with it.
        TransacterBluetooth* transBlue = nullptr;
        CoreMobile* qxad = nullptr;
        QueueMobileManager* queueManager = nullptr;
        IHostPlugin* hostPlugin = nullptr;
        std::function<bool()> isDebug = {}; // the options' debug mode
        // The phone's screens, as far as the core drives them.
        std::function<void()> hideSelectedGraphs = {};
        std::function<void()> hideUpdatingSign = {};
        std::function<void()> showBottomDetails = {};
        std::function<void()> showMultiMobile = {};
        std::function<void()> mainMenuDisconnect = {}; // MainMenuDesktop.ClickedDisconnect
        std::function<void(bool)> showNoLocationSign = {};
        std::function<void()> restartConnectionAnimation = {};
        std::function<void(ScreenState)> setScreenState = {};
        // The phone's end of a run: the selected-device screen shows the element, and the
        // archived copy goes on to the details screen, its certificate and its mail.
        std::function<void(GadgetElement&, bool isError)> phoneShowElement = {};
        std::function<void(const CompletedTests&)> phoneArchived = {};
    };

    explicit CoreDesktop(Parts parts);
    ~CoreDesktop() override;
    CoreDesktop(const CoreDesktop&) = delete;
    CoreDesktop& operator=(const CoreDesktop&) = delete;

    static CoreDesktop* Self() { return self; }

    // The application's start: the code table's download begins (on the event loop, never
    // waiting for it), then Init.
    void Start();
    // The start-up sequence of the desktop setting: waits (0.1 s steps) for the data store,
    // then wires the updater, the sender and the collectors and starts the 1 s tick.
    void Init();
    // Makes the data store's user of that name the current one and lets the tick work.
    bool LogIn(const QString& username);
    // isLogged, as the login screen sets it. Once an operator has logged in, the tick keeps
    // supervising the devices while nobody is logged in (the window is only locked): a run
    // that ends then is still collected and saved, not left to the next login.
    void SetLogged(bool logged);
    bool Supervising() const { return isLogged || supervising; }
    // The desktop tick: the cluster updater's cycle while an operator is logged in.
    void UpdateDevice();
    // Application end: the updater's worker stops and the access layer is cleared.
    void CloseApp();

    // Shared utilities.
    int GetCurrentUnixTime() const;
    QString GetManuf(const QString& uid) const override;
    std::map<QString, QString> GetShortCodes() const;
    void DebugPublish(const QString& text, bool showFlag) override;

    // Test control.
    void StartTest(GadgetElement& el, int timeToTest) override;
    void ClickedExternalStartTest();
    void SetReady(GadgetElement* el) override;
    void StopTest();
    void StopTestDirect(GadgetElement& el) override;
    void ResetErrors(GadgetElement* el);
    void ResendNVM(GadgetElement& el) override;
    void TestStartedSaveResults(GadgetElement& el) override;
    void EnlightDevice(GadgetElement& el, int pingTime) override;

    // The phone setting: requests queued for the BLE engine in queueList (the queue manager
    // drains it, one transaction at a time), and the engine's answers.
    void GetDeviceStatusBT(std::uint8_t addr);
    void GetDeviceInfoBT(std::uint8_t addr);
    void GetWarningBT(std::uint8_t addr);
    void ConfirmBT(std::uint8_t addr, int com);
    void ResetErrorsBT(std::uint8_t nAddress);
    void AutoResetErrorsBT();
    void StopTestBT(std::uint8_t nAddress);
    void CheckStop();
    void StartTestBT(int secTime, GadgetElement* el);
    void ReadFromDeviceBT(std::uint8_t addr, GadgetElement* elem);
    void WriteDeviceIphoneBT(GadgetElement& el);
    void ResultDeviceStartOrStopBT(Result r, int code) override;
    void ResultSetAssayStatusBT(Result r) override;
    void ResultResetErrorsBT(Result r) override;
    void ResultWriteToDevice(Result r) override;
    void ResultConfirmBT(Result r, std::int16_t reason, ConfirmType ct) override;
    void ResultReadFromDeviceBT(Result r, const SNvmInfo& nvmInfo) override;
    void ResultPointsBT(Result r, const RawPoints& points, int cntPoints) override;

    // The phone setting's poll loop and its handlers (CoreDesktopPhone.cpp).
    void StartUpdateBT();
    // Phone: the poll period; the desktop ignores it.
    void SetUpdateTimer(double time);
    void EnumerateBT();
    void CheckEnumeration();
    void CheckIfGeoChanged();
    void PleaseAllowBluetooth();
    void PleaseEnableGPS();
    // One poll of the loop.
    void PollBT();

    // IMobileResults (the engine's answers; the others are declared above)
    void ResultDeviceStatusBT(Result r, const SDeviceStatus& ds) override;
    void ResultEnumerateBT(Result r, int cntDevices, const std::vector<SDevice>& devices) override;
    void ResultDeviceInfoBT(Result r, const SDeviceInfo& devInfo) override;
    void CheckQueue() override;
    void ShowDebugLine(const QString& text) override;

    // IBleLinkHost
    bool CanConnect() const override { return canConnect; }
    void SetCanConnect(bool value) override { canConnect = value; }
    void SetCoreConnected(bool value) override { state.isConnected = value; }
    void ClearQueue() override;
    void ClearDevices() override;
    void SetScreenState(ScreenState screen) override;
    void RestartConnectionAnimation() override;
    void ShowNoLocationSign(bool shown) override;
    void StartGeoCheck() override;

    // IQueueHost
    bool IsQueueConnected() const override { return state.isConnected; }
    std::vector<SendingQueueData>& QueueList() override { return queueList; }
    int& IsFreeCounter() override { return isFreeCounter; }
    void SetCurrentElemToRead(GadgetElement* el) override { currentElemToRead = el; }

    // State.
    static inline bool canConnect = false;
    bool isBluetooth = false;
    bool isSingleMobile = true;
    bool isLogged = false;
    bool supervising = false; // an operator has logged in since the start
    SupervisionState state;
    TestPtr startedTest;
    GadgetElement* startedTestElement = nullptr;
    GadgetElement* gElementToUpdatePoints = nullptr;
    GadgetElement* currentElemToRead = nullptr;
    bool isPendingReady = false;
    bool isPendingStop = false;
    bool isPendingResetErrors = false;
    double timeToCheck = 2.0;
    int selectedTemperature = 6700;
    std::vector<SendingQueueData> queueList;
    // The phone poll loop's state.
    int isFreeCounter = 0;
    double currentUpdateTime = 3.0;
    bool updateDeviceBTStarted = false;
    int missedStatusCounter = 0;
    bool isEnumerating = false;
    QString masterName = QStringLiteral("unnamedMaster");
    int deviceIndex = 0;
    QString curDeviceGettingStatusUID;
    ScreenState screenState = ScreenState::Connection;

    // IGadgetHost
    // The layout decides the setting: with a link manager in the parts it is the phone's
    // from the start, also for the objects built before Init.
    bool IsBluetooth() const override { return isBluetooth || parts.transBlue != nullptr; }
    bool SeveralDevices() const override { return !isSingleMobile; }
    Scheduler& Timers() override { return parts.scheduler; }
    double UnixNow() const override;
    MainDataStorage& Store() override { return parts.store; }
    Samples& SharedSamples() override { return parts.samples; }
    QString LoggedInUserName() const override;
    QString Translate(const QString& key) const override;
    bool IsLodrix(const QString& uid) const override { return state.IsLodrix(uid); }
    void ReadFromDeviceBT(GadgetElement& el) override;
    int GetPointsBT(GadgetElement& el) override;
    RawPoints GetGadgetPoints(const QString& key) override;
    std::optional<SNvmInfo> GetNvm(const QString& key) override;
    void ClusterClickedGadget(GadgetElement& el) override;
    bool AnyElementSelected() const override;
    void DistribClickedGadget(GadgetElement& el) override;
    void DistribPositionChanged(GadgetElement& el) override;
    bool ArchivesDesktopRuns() const override { return parts.archiveDesktopRuns; }
    void SaveTestFiles(CompletedTests& storedTest, bool archived) override;
    void SendErrorReport(const SDeviceStatus& status, const CompletedTests& test,
                         const QString& uid) override;
    void PhoneShowElement(GadgetElement& el, bool isError) override;
    void PhoneArchived(const CompletedTests& copy) override;

    // IWizardHost
    GadgetElement* SingleSelectedElement() override;
    void HideAllButMenuAndWorkingScreens() override;
    TestPtr PrepareTest(GadgetElement& el, const QString& newAssayId,
                        const std::optional<WizardSelectedPreset>& preset) override;
    void SaveGameProgress() override;
    void SetCurrentTest(const TestPtr& test) override;
    void ShowSelectedDevice() override {}

    // IStartedTestHandler
    void TestStarted(GadgetElement* el) override;
    const CompletedTests* TestOf(GadgetElement* el) const override;

    // IClusterHost
    IGadgetHost& ElementHost() override { return *this; }
    void SelectionChanged() override;
    int DeviceType(const QString& uid) const override { return state.TypeOf(uid).value_or(-1); }
    void ReinitNvmCollector() override;
    // Keys held on the keyboard, told by the window (the presenters read them on clicks).
    bool LeftControlHeld() const override { return leftControl; }
    bool AnyControlHeld() const override { return leftControl || rightControl; }
    bool leftControl = false;
    bool rightControl = false;

    // Told after the files of a finished or stopped test were written (ok) or failed.
    std::function<void(const CompletedTests&, bool ok)> onTestFilesSaved;
    // Told after a finished test was copied into the archive (phone, and desktop runs).
    std::function<void(const CompletedTests&)> onTestArchived;

    TestSaver& Saver();

private:
    // A request for an address (the phone's one master), or for an element's device behind
    // its master (the desktop's prioritized commands).
    static SendingQueueData Request(SendingCommand command, std::uint8_t address,
                                    GadgetElement* el = nullptr);
    static SendingQueueData Request(SendingCommand command, GadgetElement& el);
    void Prioritized(SendingQueueData data);
    void Queue(SendingQueueData data, bool check = true);
    // Marks a stored test (and its entry in gadgetDict) exported, saves the store, and writes
    // the files of a clone; the LIS/LIMS export only when it was not marked before. `archived`:
    // the archive's newest entry is this run's copy, not saved yet: one save covers both.
    void SaveFilesOnce(CompletedTests& test, const QString& key, bool archived);
    void InitDesktop();
    // The poll loop's steps (CoreDesktopPhone.cpp).
    void PollLoopStep();
    void CancelPhoneTasks();
    void MainMenuDisconnect();

    Parts parts;
    std::unique_ptr<TestSaver> saver;
    bool initialised = false;

    static inline CoreDesktop* self = nullptr;
};

} // namespace Quenrix
