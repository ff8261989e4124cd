#include "app/supervision/Collectors.h"

#include "app/supervision/UpdaterLog.h"
#include "protocol/IQuenrix.h"

namespace Quenrix {

namespace {
constexpr int kAllPoints = 65535;

SAddress AddressOf(const QString& master, std::uint8_t address)
{
    return {master.toStdString(), address};
}
} // namespace

void PointsCollector::Init()
{
    std::lock_guard guard(lock);
    gadgetToCount.clear();
    gadgetToPoints.clear();
}

bool PointsCollector::CheckNewPointsCount(const QString& key, std::uint16_t count)
{
    std::lock_guard guard(lock);
    const auto [it, added] = gadgetToCount.try_emplace(key, count);
    if (added)
        return true;
    if (it->second == count)
        return false;
    it->second = count;
    return true;
}

void PointsCollector::CollectPointsFromThread(const QString& key, const QString& master,
                                              std::uint8_t address)
{
    const SAddress adr = AddressOf(master, address);
    access.SetPointCounter(adr, 0, 0);
    PointGrid points;
    int count = 0;
    access.GetPointsRemains(adr, 0, kAllPoints, points, count);
    // The multi-device layer queues the remains read for its worker and answers it empty;
    // its cache holds every point the worker has read, so take them from there.
    if (points.rows == 0)
        access.GetPoints(adr, 0, 0, kAllPoints, points, count);
    StoreData(key, std::move(points));
}

void PointsCollector::CollectPointsArt(const QString& key, const QString& master,
                                       std::uint8_t address, int count)
{
    PointGrid points;
    int read = 0;
    access.GetPoints(AddressOf(master, address), 0, 0, count, points, read);
    StoreData(key, std::move(points));
}

void PointsCollector::StoreData(const QString& key, PointGrid points)
{
    std::lock_guard guard(lock);
    gadgetToPoints[key] = std::move(points);
}

PointGrid PointsCollector::GetGadgetPoints(const QString& key) const
{
    {
        std::lock_guard guard(lock);
        const auto it = gadgetToPoints.find(key);
        if (it != gadgetToPoints.end())
            return it->second;
    }
    qCInfo(lcUpdater).noquote() << "Cant find any points at all! Didn't receive them.";
    return PointGrid{0, 4, {}};
}

void NvmCollector::Init()
{
    std::lock_guard guard(lock);
    gadgetNvmData.clear();
}

void NvmCollector::CollectData(const QString& key, const QString& master, std::uint8_t address)
{
    SNvmInfo info;
    access.GetNvmInfo(AddressOf(master, address), NvmType::Raw, info);
    StoreData(key, std::move(info));
}

void NvmCollector::StoreData(const QString& key, SNvmInfo info)
{
    std::lock_guard guard(lock);
    gadgetNvmData[key] = std::move(info);
}

std::optional<SNvmInfo> NvmCollector::GetNvm(const QString& key) const
{
    {
        std::lock_guard guard(lock);
        const auto it = gadgetNvmData.find(key);
        if (it != gadgetNvmData.end())
            return it->second;
    }
    qCInfo(lcUpdater).noquote() << "Cant find NVM data.";
    return std::nullopt;
}

void WarningReasonCollector::Init()
{
    storedWarnings.clear();
}

void WarningReasonCollector::CollectData(const QString& key, const QString& master,
                                         std::uint8_t address)
{
    std::int16_t reason = 0;
    access.Confirm(AddressOf(master, address), ConfirmType::GetReason, reason);
    StoreData(key, reason);
}

void WarningReasonCollector::StoreData(const QString& key, std::int16_t reason)
{
    storedWarnings[key] = reason;
}

void WarningReasonCollector::Forget(const QString& key)
{
    storedWarnings.erase(key);
}

std::int16_t WarningReasonCollector::GetData(const QString& key, const QString& master,
                                             std::uint8_t address)
{
    if (const auto it = storedWarnings.find(key); it != storedWarnings.end())
        return it->second;
    SendingQueueData request;
    request.command = SendingCommand::GetWarningBT;
    request.uid = master;
    request.element_uid = key;
    request.nAddress = address;
    sender.Add(std::move(request));
    qCInfo(lcUpdater).noquote() << "WarningReasonCollector::: Cant find warning data.";
    return -1;
}

} // namespace Quenrix
