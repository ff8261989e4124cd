#pragma once

#include "app/supervision/SendingQueueData.h"
#include "protocol/Records.h"
#include "protocol/SNvmInfo.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace Quenrix {

class GadgetElement;
class IQuenrix;
class MainDataStorage;
class Scheduler;
class SupervisionState;
class PointsCollector;
class NvmCollector;
class WarningReasonCollector;
struct CompletedTests;

// The cluster view (ClusterDesktop): the elements of every cluster. UI thread.
class IClusterStatusSink {
public:
    virtual ~IClusterStatusSink() = default;
    // Marks every element offline until a status arrives in this poll cycle.
    virtual void FlagAllDisconnected() = 0;
    virtual void UpdateElement(const QString& key, const QString& master, std::uint8_t address,
                               const SDeviceStatus& status, bool isLodrix) = 0;
    // Closes the poll cycle: elements without a status in it stay offline.
    virtual void DataCollectedManagingDevices() = 0;
    // Ends the signalling of elements no longer selected (after a change of the fleet).
    virtual void ResetDeselectedEnlight() {}
};

// The manual-distribution panel (OptionsManualDistrib): while active it takes the statuses
// instead of the cluster view. UI thread.
class IDistributionPanel {
public:
    virtual ~IDistributionPanel() = default;
    virtual bool IsActive() const = 0;
    // Rebuilds the panel from the enumerated fleet.
    virtual void Init() = 0;
    virtual void FlagAllDisconnected() = 0;
    virtual void UpdateElement(const QString& key, const QString& master, std::uint8_t address,
                               const SDeviceStatus& status) = 0;
    virtual void DataCollectedManagingDevices() = 0;
};

// The main menu's connection indicator (MainMenuDesktop). UI thread.
class IConnectionIndicator {
public:
    virtual ~IConnectionIndicator() = default;
    virtual void DisplayConnectionStatus() = 0;
};

// What the prioritized sender needs of the core and the element for a start. UI thread.
class IStartedTestHandler {
public:
    virtual ~IStartedTestHandler() = default;
    // The device accepted the start: clear the element's isFinished, set its
    // previousNumPoints to -1 and TestStartedSaveResults(el).
    virtual void TestStarted(GadgetElement* el) = 0;
    // The element's current test (nullptr without one); its cartridge identity, start time
    // and preset code go into the device memory.
    virtual const CompletedTests* TestOf(GadgetElement* el) const = 0;
};

// The prioritized sender: device commands the UI queues between cycles. UI thread.
class IPrioritizedSender {
public:
    virtual ~IPrioritizedSender() = default;
    virtual void Init() = 0;
    virtual void Add(SendingQueueData data) = 0;
    // Executes every record queued so far, in order.
    virtual void HandlePrioritizedData() = 0;
};

// Reading sides of the collectors, as the device elements and screens use them.
class IPointsCollector {
public:
    virtual ~IPointsCollector() = default;
    // One row per point, one column per optical channel; empty when nothing was stored.
    virtual PointGrid GetGadgetPoints(const QString& key) const = 0;
};

class INvmCollector {
public:
    virtual ~INvmCollector() = default;
    virtual std::optional<SNvmInfo> GetNvm(const QString& key) const = 0;
};

class IWarningReasonCollector {
public:
    virtual ~IWarningReasonCollector() = default;
    // The stored reason, or -1 after requesting one for the next cycle.
    virtual std::int16_t GetData(const QString& key, const QString& master,
                                 std::uint8_t address) = 0;
};

// The parts of CoreDesktop an updater works with. The core fills it at start-up; every
// pointer outlives the updater. The view pointers may be null (nothing is shown then), as
// may `store` (nothing is recorded in or saved to it).
struct UpdaterCore {
    IQuenrix* access = nullptr; // the multi-device access layer
    SupervisionState* state = nullptr;
    Scheduler* scheduler = nullptr; // UI thread's
    MainDataStorage* store = nullptr;
    PointsCollector* points = nullptr;
    NvmCollector* nvm = nullptr;
    WarningReasonCollector* warnings = nullptr;
    IPrioritizedSender* sender = nullptr;
    IClusterStatusSink* clusterView = nullptr;
    IDistributionPanel* distributionPanel = nullptr;
    IConnectionIndicator* mainMenu = nullptr;
};

// A cluster updater: the core ticks it every second while an operator is logged in.
class IDesktopUpdater {
public:
    virtual ~IDesktopUpdater() = default;
    virtual void Init(const UpdaterCore& core) = 0;
    // One tick; dropped while a cycle runs.
    virtual void UpdateDevice() = 0;
    // A self-driven tick every 0.3 s (the core's tick drives the application).
    virtual void StartAutoUpdate() = 0;
    // Application end: stops any worker and clears the access layer.
    virtual void Shutdown() = 0;
};

} // namespace Quenrix
