#pragma once

#include "protocol/Records.h"

#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace Quenrix {

class MainDataStorage;

// The device key: the 64-bit serial in upper-case hexadecimal without leading zeros.
QString DeviceKey(std::uint64_t serial);

// The core's supervision fields, the working storage of the cluster updaters.
//
// Threads. During a data pass the updater's worker writes the plain fields (serials,
// cluster, devices, deviceInfo, deviceStatus); the UI thread reads them only after the pass
// has been handed over (the updater's flag handshake). The scalars are atomics because the
// UI may also look at them while a pass runs. The per-device maps (dictOfFirmware,
// dictOfType) and the data store's uidToManufact and uidToFirmwareGeneration are written by
// the worker and read by the UI at any time: they sit behind one mutex, StoreMapsLock().
// The accessors below take it; whoever touches those two store maps directly — also every
// save of the store, which reads uidToManufact — holds it for the duration.
class SupervisionState {
public:
    std::vector<QString> serials;              // connected masters, as listed
    std::vector<std::vector<SDevice>> cluster; // enumeration per master, order of serials
    std::vector<SDevice> devices;              // last enumeration result
    std::atomic<int> cntDevices{0};
    std::atomic<bool> isConnected{false};
    std::atomic<int> curConnectedClusters{0};
    std::atomic<bool> isClusterChanged{false};
    SDeviceInfo deviceInfo;     // last record read
    SDeviceStatus deviceStatus; // last record read
    int selectedTemperature = 6700;

    // The worker's write of one device's information: firmware revision, Lodrix type (the
    // desktop's only) and, when `store` is given, its manufacturer serial and hardware
    // generation.
    void RecordDeviceInfo(const QString& key, const SDeviceInfo& info, MainDataStorage* store,
                          bool recordType = true);

    std::optional<int> FirmwareOf(const QString& key) const;
    std::optional<int> TypeOf(const QString& key) const;
    bool IsLodrix(const QString& key) const { return TypeOf(key) == 1; }
    void SetFirmware(const QString& key, int revision);
    void SetType(const QString& key, int type);
    // Copies, for screens that list every device.
    std::map<QString, int> DictOfFirmware() const;
    std::map<QString, int> DictOfType() const;

    // The store's maps under the same lock.
    std::optional<QString> ManufacturerOf(const MainDataStorage& store, const QString& key) const;
    std::optional<QString> FirmwareGenerationOf(const MainDataStorage& store,
                                                const QString& key) const;
    // Saves the store's progress holding the lock (the worker may be adding a device).
    bool SaveGameProgress(MainDataStorage& store) const;

    std::mutex& StoreMapsLock() const { return mapsLock; }

private:
    mutable std::mutex mapsLock; // guards the two maps below and the store's two maps
    std::map<QString, int> dictOfFirmware;
    std::map<QString, int> dictOfType;
};

} // namespace Quenrix
