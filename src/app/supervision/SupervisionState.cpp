/*
 * Keeps what is known of each device under its key: firmware revision and type in two maps of its
 * own, manufacturer serial and hardware generation in the data store. RecordDeviceInfo fills them
 * from one information record, and the accessors look them up or copy them out. Every member
 * function here locks mapsLock for itself; as that mutex is not recursive, a caller already
 * holding StoreMapsLock() must not call them.
 */
#include "app/supervision/SupervisionState.h"

#include "records/store/MainDataStorage.h"

namespace Quenrix {

namespace {
constexpr std::uint16_t kLodrixBit = 0x1000;

// An absent key gives nullopt and is not inserted, as operator[] would do. It takes no lock
// itself, so the caller must hold mapsLock.
std::optional<int> Lookup(const std::map<QString, int>& map, const QString& key)
{
    const auto it = map.find(key);
    return it == map.end() ? std::nullopt : std::optional<int>(it->second);
}
} // namespace

QString DeviceKey(std::uint64_t serial)
{
    // toUpper fixes one spelling, since keys compare case-sensitively: serial 48879 gives "BEEF",
    // and zero gives "0".
    return QString::number(static_cast<qulonglong>(serial), 16).toUpper();
}

void SupervisionState::RecordDeviceInfo(const QString& key, const SDeviceInfo& info,
                                        MainDataStorage* store, bool recordType)
{
    // Built outside the lock: the UI reads these maps on every repaint.
    QString manufacturer = QString::fromLatin1(info.szMfgSerial.data(),
                                               static_cast<qsizetype>(info.szMfgSerial.size()));
    QString generation = QString::number(info.nHardwareVersion, 16).toUpper();
    // A hardware version of 0x1203 has the bit set and gives type 1 with generation "1203"; 0x0203
    // gives type 0 and "203".
    const int type = (info.nHardwareVersion & kLodrixBit) != 0 ? 1 : 0;
    std::lock_guard lock(mapsLock);
    if (store) {
        store->progress.uidToManufact.Set(key, std::move(manufacturer));
        store->uidToFirmwareGeneration[key] = std::move(generation);
    }
    dictOfFirmware[key] = static_cast<int>(info.nRevision);
    if (recordType)
        dictOfType[key] = type;
}

std::optional<int> SupervisionState::FirmwareOf(const QString& key) const
{
    std::lock_guard lock(mapsLock);
    return Lookup(dictOfFirmware, key);
}

std::optional<int> SupervisionState::TypeOf(const QString& key) const
{
    std::lock_guard lock(mapsLock);
    return Lookup(dictOfType, key);
}

void SupervisionState::SetFirmware(const QString& key, int revision)
{
    std::lock_guard lock(mapsLock);
    dictOfFirmware[key] = revision;
}

void SupervisionState::SetType(const QString& key, int type)
{
    std::lock_guard lock(mapsLock);
    dictOfType[key] = type;
}

std::map<QString, int> SupervisionState::DictOfFirmware() const
{
    std::lock_guard lock(mapsLock);
    return dictOfFirmware;
}

std::map<QString, int> SupervisionState::DictOfType() const
{
    std::lock_guard lock(mapsLock);
    return dictOfType;
}

std::optional<QString> SupervisionState::ManufacturerOf(const MainDataStorage& store,
                                                        const QString& key) const
{
    std::lock_guard lock(mapsLock);
    const QString* found = store.progress.uidToManufact.Find(key);
    // The string is copied before the lock is released, since the worker may replace the entry
    // right after.
    return found ? std::optional<QString>(*found) : std::nullopt;
}

std::optional<QString> SupervisionState::FirmwareGenerationOf(const MainDataStorage& store,
                                                              const QString& key) const
{
    std::lock_guard lock(mapsLock);
    const auto it = store.uidToFirmwareGeneration.find(key);
    return it == store.uidToFirmwareGeneration.end() ? std::nullopt
                                                     : std::optional<QString>(it->second);
}

bool SupervisionState::SaveGameProgress(MainDataStorage& store) const
{
    std::lock_guard lock(mapsLock);
    return store.SaveGameProgress();
}

} // namespace Quenrix
