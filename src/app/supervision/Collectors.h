#pragma once

#include "app/supervision/UpdaterInterfaces.h"
#include "protocol/Records.h"
#include "protocol/SNvmInfo.h"

#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace Quenrix {

class IQuenrix;

// What the cluster updaters collect per device, keyed by device key. The points and memory
// collectors are filled by the updater's worker and read by the UI at any time, so each
// guards its maps; the warning collector lives on the UI thread.

class PointsCollector final : public IPointsCollector {
public:
    explicit PointsCollector(IQuenrix& layer) : access(layer) {}

    void Init();
    // false when `count` is the count stored for the key; otherwise stores it (the first
    // call for a key is always true).
    bool CheckNewPointsCount(const QString& key, std::uint16_t count);
    // Every point of the device from point 0.
    void CollectPointsFromThread(const QString& key, const QString& master, std::uint8_t address);
    void CollectPointsArt(const QString& key, const QString& master, std::uint8_t address,
                          int count);
    void StoreData(const QString& key, PointGrid points);
    PointGrid GetGadgetPoints(const QString& key) const override;

private:
    IQuenrix& access;
    mutable std::mutex lock; // guards both maps
    std::map<QString, std::uint16_t> gadgetToCount;
    std::map<QString, PointGrid> gadgetToPoints;
};

class NvmCollector final : public INvmCollector {
public:
    explicit NvmCollector(IQuenrix& layer) : access(layer) {}

    void Init();
    // Reads the raw memory record and stores it, whatever the result.
    void CollectData(const QString& key, const QString& master, std::uint8_t address);
    void StoreData(const QString& key, SNvmInfo info);
    std::optional<SNvmInfo> GetNvm(const QString& key) const override;

private:
    IQuenrix& access;
    mutable std::mutex lock; // guards gadgetNvmData
    std::map<QString, SNvmInfo> gadgetNvmData;
};

class WarningReasonCollector final : public IWarningReasonCollector {
public:
    WarningReasonCollector(IQuenrix& layer, IPrioritizedSender& queue)
        : access(layer), sender(queue)
    {
    }

    void Init();
    // Asks the device why it warns (a confirm of type GetReason) and stores the reason.
    void CollectData(const QString& key, const QString& master, std::uint8_t address);
    void StoreData(const QString& key, std::int16_t reason);
    std::int16_t GetData(const QString& key, const QString& master, std::uint8_t address) override;
    // The device no longer warns: its next warning is asked about afresh, not shown with the
    // reason of the last one.
    void Forget(const QString& key);

private:
    IQuenrix& access;
    IPrioritizedSender& sender;
    std::map<QString, std::int16_t> storedWarnings;
};

} // namespace Quenrix
