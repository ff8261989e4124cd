#pragma once

#include "native/quenrix.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Quenrix {

// The entry points of a native device library with the C interface of quenrix.h: our own
// libquenrix by default, or another file a site names. The library is loaded, and each entry
// point resolved by name, on its first use.
//
// A library that cannot be loaded, or lacks the entry point a call needs, never crashes the
// caller: the call answers QX_ERROR_IO (1) with empty outputs (0 clusters, "" for a cluster
// id, nonzero from Open), and Error() names the file and the missing entry point.
//
// Threads: every member may be called from any thread, also concurrently; the entry points'
// own thread safety is the library's (ours: every entry point). The library stays loaded for
// the life of the process, so no function pointer handed out ever dangles.
class QuenrixDll {
public:
    enum class Entry : std::uint8_t {
        Open,
        Close,
        GetClusters,
        GetCluster,
        GetDeviceInfo,
        Enumerate,
        GetDeviceStatus,
        SetPointCounter,
        GetPoints,
        GetPointsRemains,
        ResetErrors,
        SetDisplayedData,
        GetAssayInfoRaw,
        GetAssayInfo,
        WriteAssayRaw,
        WriteAssay,
        SetAssayStatus,
        Start,
        Stop,
        Count
    };
    static constexpr std::size_t kEntries = static_cast<std::size_t>(Entry::Count);

    // The exported name of an entry point ("QX_GetDeviceStatus").
    static const char* NameOf(Entry entry);
    // Our own library: libquenrix.so.0 beside the executable's folder when it is there (the
    // installation's ../lib/<multiarch triplet>, then a build tree's ../lib), otherwise by name
    // through the system's library search.
    static std::string DefaultLibraryPath();
    // The same search from the folder `exeFolder` (ending in '/'); "" when neither is there.
    static std::string LibraryBeside(const std::string& exeFolder);

    // Nothing is loaded yet; `path` empty means DefaultLibraryPath().
    explicit QuenrixDll(std::string path = {});
    QuenrixDll(const QuenrixDll&) = delete;
    QuenrixDll& operator=(const QuenrixDll&) = delete;

    const std::string& Path() const { return _path; }
    // Loads the library if it is not loaded; false, with Error() saying why, when it cannot.
    bool Load();
    // Whether the library has this entry point (loading it first).
    bool Has(Entry entry);
    // The device entry points (all but Open and Close) the library lacks, in table order.
    std::vector<Entry> MissingDeviceEntries();
    // The last problem: the library cannot be loaded, or lacks an entry point; "" when none.
    std::string Error() const;

    std::int32_t Open(const char* transport, QX_Text* error);
    void Close();
    std::uint32_t GetClusters(QX_Text* ids, std::uint32_t capacity);
    void GetCluster(std::uint8_t nCluster, QX_Text* sbId);
    QX_Result GetDeviceInfo(QX_SAddress adr, QX_SDeviceInfo* di);
    QX_Result Enumerate(QX_SAddress adr, QX_SDevice* records, std::uint8_t* cnt);
    QX_Result GetDeviceStatus(QX_SAddress adr, QX_SDeviceStatus* ds);
    QX_Result SetPointCounter(QX_SAddress adr, std::uint8_t uRow, std::uint16_t uCounter);
    QX_Result GetPoints(QX_SAddress adr, std::uint8_t uRow, std::uint16_t from, std::uint16_t cnt,
                        QX_Point* points, std::uint16_t* cntReaded);
    QX_Result GetPointsRemains(QX_SAddress adr, std::uint8_t uRow, std::uint16_t cnt,
                               QX_Point* points, std::uint16_t* cntReaded);
    QX_Result ResetErrors(QX_SAddress adr);
    QX_Result SetDisplayedData(QX_SAddress adr, std::uint8_t dt, std::uint8_t nPingTime,
                               std::uint16_t nLineNumber, std::uint8_t nVolume,
                               std::uint8_t nDuration);
    QX_Result GetAssayInfoRaw(QX_SAddress adr, std::uint16_t from, std::uint16_t cnt,
                              std::uint8_t* bytesOut, std::uint16_t* cntReaded);
    QX_Result GetAssayInfo(QX_SAddress adr, QX_Text* sbResult, QX_Text* sbSampleId);
    QX_Result WriteAssayRaw(QX_SAddress adr, std::uint16_t from, std::uint16_t cnt,
                            const std::uint8_t* bytes, std::uint16_t* cntWritted);
    QX_Result WriteAssay(QX_SAddress adr, const QX_SAssayInfo* ai);
    QX_Result SetAssayStatus(QX_SAddress adr, std::uint8_t stat);
    QX_Result Start(QX_SAddress adr, std::uint16_t uSecTime);
    QX_Result Stop(QX_SAddress adr);

private:
    // The entry point's address, resolved on first use; null (with Error() set) when the
    // library or the entry point is missing.
    void* Resolve(Entry entry);
    template <typename Fn, typename R, typename... Args>
    R Invoke(Entry entry, R missing, Args... args);

    const std::string _path;
    // Guards _handle, _loadFailed, _resolved and _error; entry addresses are published
    // through _entries once resolved.
    mutable std::mutex _lock;
    void* _handle = nullptr;
    bool _loadFailed = false;
    std::array<bool, kEntries> _resolved{};
    std::array<std::atomic<void*>, kEntries> _entries{};
    std::string _error;
};

} // namespace Quenrix
