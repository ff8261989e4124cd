#pragma once

#include "app/ClusterInterfaces.h"
#include "app/GadgetElement.h"
#include "app/SendingQueueData.h"
#include "app/SupervisionState.h"
#include "app/UpdaterInterfaces.h"
#include "app/WizardController.h"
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
// only the supervision state, under its lock. The phone setting's queue and BLE engine are
// not attached yet: their operations here are the desktop's.
namespace Quenrix {

class ErrorMailLogger;
class IQuenrix;
class LisSerializerCSV;
class MainDataStorage;
class NvmCollector;
class PointsCollector;
class PrioritizedSender;
class Samples;
class Scheduler;
class TestSaver;
class WarningReasonCollector;

class CoreDesktop final : public IGadgetHost,
                          public IWizardHost,
                          public IStartedTestHandler,
                          public IClusterHost {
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
        // Gives the distribution panel's element operations (click, moved) to the panel.
        std::function<void(GadgetElement&)> distribClicked = {};
        std::function<void(GadgetElement&)> distribPositionChanged = {};
        ErrorMailLogger* errorMail = nullptr;
        // Saving finished tests as files (the core makes a TestSaver with these).
        QString productWord = {};
        LisSerializerCSV* lisSerializer = nullptr;
        std::function<QString(const QString&)> translate = {}; // identity when empty
        std::function<void()> hideAllButMenuAndWorkingScreens = {};
        // Phone setting: the queue manager's check (after every append), the selected-device
        // screen's error display switch and its warning-reason text.
        std::function<void()> checkQueue = {};
        std::function<void(bool)> setDisplayError = {};
        std::function<void(const QString&)> gotReasonBT = {};
        std::function<void()> selectionChanged = {};
    };

    explicit CoreDesktop(Parts parts);
    ~CoreDesktop() override;
    CoreDesktop(const CoreDesktop&) = delete;
    CoreDesktop& operator=(const CoreDesktop&) = delete;

    static CoreDesktop* Self() { return self; }

    // The start-up sequence of the desktop setting: waits (0.1 s steps) for the data store,
    // then wires the updater, the sender and the collectors and starts the 1 s tick.
    void Init();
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
    void ResultDeviceStartOrStopBT(Result r, int code);
    void ResultSetAssayStatusBT(Result r);
    void ResultResetErrorsBT(Result r);
    void ResultWriteToDevice(Result r);
    void ResultConfirmBT(Result r, std::int16_t reason, ConfirmType ct);
    void ResultReadFromDeviceBT(Result r, const SNvmInfo& nvmInfo);
    void ResultPointsBT(Result r, const RawPoints& points, int cntPoints);

    // State.
    bool isBluetooth = false;
    bool isSingleMobile = true;
    bool isLogged = false;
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

    // IGadgetHost
    bool IsBluetooth() const override { return isBluetooth; }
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
    void SaveTestFiles(CompletedTests& storedTest) override;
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
    // the files of a clone; the LIS/LIMS export only when it was not marked before.
    void SaveFilesOnce(CompletedTests& test, const QString& key);

    Parts parts;
    std::unique_ptr<TestSaver> saver;
    bool initialised = false;

    static inline CoreDesktop* self = nullptr;
};

} // namespace Quenrix
