#pragma once

#include "app/supervision/UpdaterInterfaces.h"
#include "protocol/Records.h"

#include <QString>

#include <map>

namespace Quenrix {

// The steps a data pass of the cluster updaters is made of, over the core's supervision
// state, shared by the family. Runs on whichever thread runs the pass.
class ClusterPass {
public:
    explicit ClusterPass(const UpdaterCore& parts) : core(parts) {}

    // The connected masters into the state's serials (a single empty one when the listing
    // throws or finds none); true when the first is not empty.
    bool ListMasters();
    // Lists the masters and records whether the fleet is connected; true when the masters
    // must be enumerated (their number changed, a device reported the changed cluster, or
    // the layer's device lists differ from the last enumeration).
    bool ConnectAndCheckFleet();
    // Enumerates every listed master into the state's cluster and cntDevices. A master that
    // fails gets an empty array, so cluster stays aligned with serials, and the next pass
    // enumerates again.
    void EnumerateMasters();
    // True when a master's devices differ from the last enumeration. The access layer
    // re-enumerates a cluster by itself when a device reports the changed cluster, and the
    // flag is gone from its statuses by then; its own device lists show the change.
    bool FleetChanged() const;
    // Device information of every enumerated device into the maps, then its memory record.
    // With `cache`, a device's information is read once per key.
    void ReadDeviceInfos(std::map<QString, SDeviceInfo>* cache);
    // The status of one device into the state's deviceStatus, with the cluster-changed flag
    // and the point collection; null when it cannot be told. A read that fails (the layer has
    // no answer of the device at hand) gives the device's last status read rather than an
    // empty record, which would show a run in progress as a device starting up.
    const SDeviceStatus* ReadStatus(const QString& master, const SDevice& device,
                                    const QString& key);

    // The view side: the distribution panel while it is active, the cluster view otherwise.
    bool PanelActive() const;
    void FlagAllDisconnected();
    void ShowStatus(const QString& key, const QString& master, std::uint8_t address,
                    const SDeviceStatus& status);
    void DataCollected();
    void RebuildPanelAndSave();

    const UpdaterCore& core;
    std::map<QString, SDeviceStatus> lastRead; // by device key; the pass's thread only
};

} // namespace Quenrix
