#pragma once

#include "app/supervision/RawPoints.h"
#include "protocol/Records.h"
#include "protocol/SNvmInfo.h"
#include "records/store/StoreRecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// One cell of the cluster view (or of the manual-distribution panel): stands for one device
// position, shows the device's state and follows its current test from start to end. A
// presenter: what the cell shows is published in View; the widget renders it.
namespace Quenrix {

class GadgetElement;
class MainDataStorage;
class Samples;
class Scheduler;

// Everything an element needs from the rest of the application. The core implements it;
// tests implement it with fakes.
class IGadgetHost {
public:
    virtual ~IGadgetHost() = default;

    // The setting, the clock and deferred calls.
    virtual bool IsBluetooth() const = 0;
    // Phone setting: more than one device is shown (the label then names the device).
    virtual bool SeveralDevices() const = 0;
    virtual Scheduler& Timers() = 0;
    virtual double UnixNow() const = 0;

    // Shared state.
    virtual MainDataStorage& Store() = 0;
    virtual Samples& SharedSamples() = 0;
    virtual QString GetManuf(const QString& uid) const = 0;
    virtual QString LoggedInUserName() const = 0; // "" when nobody is logged in
    virtual QString Translate(const QString& key) const = 0;
    virtual bool IsLodrix(const QString& uid) const = 0; // dictOfType == 1
    virtual void DebugPublish(const QString& text, bool showFlag) = 0;

    // Test control (the core's operations).
    virtual void TestStartedSaveResults(GadgetElement& el) = 0;
    virtual void ResendNVM(GadgetElement& el) = 0;
    virtual void ReadFromDeviceBT(GadgetElement& el) = 0; // phone: queue a memory read
    virtual int GetPointsBT(GadgetElement& el) = 0;       // phone: queue page requests
    virtual void EnlightDevice(GadgetElement& el, int pingTime) = 0;

    // What the desktop cluster updater collected for a device key.
    virtual RawPoints GetGadgetPoints(const QString& key) = 0;
    virtual std::optional<SNvmInfo> GetNvm(const QString& key) = 0;

    // The cluster view and the manual-distribution panel.
    virtual void ClusterClickedGadget(GadgetElement& el) = 0;
    virtual bool AnyElementSelected() const = 0;
    virtual void DistribClickedGadget(GadgetElement& el) = 0;
    virtual void DistribPositionChanged(GadgetElement& el) = 0;

    // The end of a run: the saved files (desktop), the archive, the error report.
    // Desktop: whether a finished run also goes into the archive (a site setting).
    virtual bool ArchivesDesktopRuns() const = 0;
    // Desktop: writes the run's files; `archived`: a copy of the run was just appended to the
    // archive and waits for the store's save.
    virtual void SaveTestFiles(CompletedTests& storedTest, bool archived) = 0;
    virtual void SendErrorReport(const SDeviceStatus& status, const CompletedTests& test,
                                 const QString& uid) = 0;
    // Phone: refresh the selected-device screen, open the details of an archived copy and
    // make its certificate, refresh the archive marker.
    virtual void PhoneShowElement(GadgetElement& el, bool isError) = 0;
    virtual void PhoneArchived(const CompletedTests& copy) = 0;
};

class GadgetElement {
public:
    // Colours of the cell (RGB, opaque).
    // Red is an error, Yellow a warning waiting for an answer, Amber a run the operator stopped.
    enum class Colour { Grey, Blue, Lime, Red, Amber, Yellow };

    // What the cell shows.
    struct View {
        QString labelKey;    // localization key ("Available", "In progress", ...)
        QString labelPrefix; // phone with several devices: "ID: " + display name + line break
        bool labelBold = false;
        Colour background = Colour::Grey;
        double alpha = 1.0;
        bool progressVisible = false;
        QString percentText; // "13.9%"
        bool warningSign = false;
        bool cartridgeSign = false;
        bool selectionFrame = false;
        bool draggable = false;
        // The device's master stopped answering: the cell keeps the last state it showed.
        bool connectionLost = false;
    };

    GadgetElement(IGadgetHost& host, bool isOptionsGadget);
    // Deferred calls refer to this object: it is neither copied nor outlives them.
    ~GadgetElement();
    GadgetElement(const GadgetElement&) = delete;
    GadgetElement& operator=(const GadgetElement&) = delete;

    // Placement and appearance.
    void SetElement(const QString& uid, const QString& master_serial, std::uint8_t addr,
                    int positionInCluster, int clusterPosition);
    void SetAssigned();
    void SetUnassigned();
    void SetOffline();
    // The master went away: offline, but the device and its run stay with the cell (last
    // state shown, marked) until the master returns or the cluster view gives the cell up.
    void SetConnectionLost();
    // Binds this cell to `from`'s device and takes over the run it follows (test, points,
    // where the fetches and the end handling stand), so that nothing is fetched or saved
    // twice; `from` is left without a test. For a device that was followed off the grid.
    void TakeOver(GadgetElement& from, int positionInCluster, int clusterPosition);
    void Select();
    void Deselect();
    void Clicked();
    void StartDragging();
    void EndDragging();
    void SetNewPosition();
    // The application's options screen opens and closes.
    void OnVisitingOptions();
    void OnLeavingOptions();

    // Test run.
    void UpdateElement(const SDeviceStatus& status);
    void LookForSavedData();
    void CollectPoints();
    void PreparePoints();
    void CollectedPointsManageCompletedTest();
    void CheckForWarning();
    void SetWarning();
    void PointsReceivedBT(const RawPoints& page, int cntPoints);
    void PointsCancelledBT();
    void CalledEndCollectAndSavePoints();

    const TestPtr& CurTest() const { return curTest; }
    void SetCurTest(TestPtr test) { curTest = std::move(test); }
    const View& GetView() const { return view; }
    // Told whenever the view changes.
    std::function<void()> viewChanged;

    // Fields (names as the rest of the application uses them).
    QString uid;
    QString master_uid;
    std::uint8_t nAddress = 0;
    bool isFinished = false;
    int previousNumPoints = 0;
    bool isRegisteredSave = false;
    SDeviceStatus deviceStatus;
    DeviceStatus oldStatus = DeviceStatus::Initialization;
    int positionInCluster = -1;
    bool isAssigned = false;
    int clusterPosition = 0;
    bool isOnline = false;
    bool isSelected = false;
    int cntPoints = 0;
    RawPoints points{RawPointRow{}};
    std::optional<SNvmInfo> sinfo;
    const bool isOptionsGadget;
    bool _isError = false;
    int numPacketsCollected = 0;
    int numPacketsToCollect = 0;
    bool isTransactingPoints = false;
    // Over BLE: the run has ended and its last points are being fetched. A page refused or
    // never answered leaves it set, so later reports fetch again until the run is archived.
    bool finalPointsPending = false;
    int finalPointsAttempts = 0;
    int reportsSinceFinalFetch = 0;
    std::vector<RawPoints> pointsPackets;
    std::vector<int> pointsPacketsLength;
    int readSendCounter = 0;
    bool isReadyToStart = false;
    AssayStatus prevAssayStatus = AssayStatus::Injected;
    bool oldReadyToStart = false;
    // Followed for its run's result without a cell of the grid (its master found no column):
    // never selected.
    bool isOffGrid = false;
    // When the run in progress was first and last reported (the scheduler's clock) and its run
    // seconds then: how fast the device's run clock goes, to tell when a run out of reach ends.
    struct RunClock {
        double firstAt = -1; // -1: no run reported since the binding
        double firstSeconds = 0;
        double lastAt = 0;
        double lastSeconds = 0;
        // Run seconds per second of the scheduler's clock; 1 until it has been seen a while.
        double Rate() const;
    };
    RunClock runClock;

private:
    // Reports a fetch of the ended run's points may stay unanswered before it is tried again;
    // the quick attempts before retrying only every kSlowFinalEvery reports.
    static constexpr int kStaleFetchReports = 5;
    static constexpr int kQuickFinalAttempts = 3;
    static constexpr int kSlowFinalEvery = 10;
    static bool IsRunEnd(DeviceStatus s);
    void RetryFinalPoints();
    void Changed();
    void SetLabel(const QString& key);
    void ApplyStatusLabel();
    void RestoreFromNvm();
    void ArchiveCopy();
    // The archive holds this run already (same device, same start).
    bool IsArchived(const CompletedTests& test) const;
    // Appends a clone of the run to the archive (not saved yet); the stored copy.
    const CompletedTests& AppendArchiveCopy();
    QString UserName() const;
    QString Stamp() const;

    IGadgetHost& host;
    TestPtr curTest;
    View view;
    // The name of this element's pending SetNewPosition in the host's scheduler.
    QString positionTask;
};

} // namespace Quenrix
