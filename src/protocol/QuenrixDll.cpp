/*
 * Forwards calls to a native device library that is loaded at run time with dlopen instead of
 * being linked in. A call first asks Resolve for the symbol's address; Resolve loads the library
 * through Load when needed, looks the name up with dlsym and keeps the address in _entries, so
 * later calls skip the lock. The address is then cast to the function type declared in the C
 * header and called. Without an address the caller gets a fixed failure value, and several
 * wrappers also clear their outputs around the call. Load and Resolve share _lock and _error,
 * which Error() reads.
 */
#include "protocol/QuenrixDll.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

namespace Quenrix {

namespace {

// Indexed by the numeric value of Entry, so the order must match the enum exactly: GetPoints is 8
// and kNames[8] is "QX_GetPoints". A new entry needs a name at the same position; a name too few
// would leave a null pointer at the end, which still compiles.
constexpr const char* kNames[QuenrixDll::kEntries] = {"QX_Open",
                                                      "QX_Close",
                                                      "QX_GetClusters",
                                                      "QX_GetCluster",
                                                      "QX_GetDeviceInfo",
                                                      "QX_Enumerate",
                                                      "QX_GetDeviceStatus",
                                                      "QX_SetPointCounter",
                                                      "QX_GetPoints",
                                                      "QX_GetPointsRemains",
                                                      "QX_ResetErrors",
                                                      "QX_SetDisplayedData",
                                                      "QX_GetAssayInfoRaw",
                                                      "QX_GetAssayInfo",
                                                      "QX_WriteAssayRaw",
                                                      "QX_WriteAssay",
                                                      "QX_SetAssayStatus",
                                                      "QX_Start",
                                                      "QX_Stop"};

constexpr const char* kLibraryName = "libquenrix.so.0";

std::size_t IndexOf(QuenrixDll::Entry entry)
{
    return static_cast<std::size_t>(entry);
}

// Zeroes the whole array, so the caller reads "" even when the library is never reached. A null
// pointer is accepted and left alone.
void ClearText(QX_Text* text)
{
    if (text)
        std::memset(text->text, 0, sizeof text->text);
}

} // namespace

// Entry::Count and anything above it have no name and give "".
const char* QuenrixDll::NameOf(Entry entry)
{
    return IndexOf(entry) < kEntries ? kNames[IndexOf(entry)] : "";
}

// For "/opt/app/bin/" the candidates are "/opt/app/bin/../lib/", the architecture and the file
// name, then the same without the architecture; the first readable one wins. Only read access is
// tested here, so the later dlopen can still fail.
std::string QuenrixDll::LibraryBeside(const std::string& exeFolder)
{
    std::vector<std::string> candidates;
    if (std::string_view(QX_LIBRARY_ARCHITECTURE).size() > 0)
        candidates.push_back(exeFolder + "../lib/" + QX_LIBRARY_ARCHITECTURE + "/" + kLibraryName);
    candidates.push_back(exeFolder + "../lib/" + kLibraryName);
    for (const std::string& path : candidates)
        if (access(path.c_str(), R_OK) == 0)
            return path;
    return {};
}

std::string QuenrixDll::DefaultLibraryPath()
{
    char exe[PATH_MAX];
    // readlink adds no terminating NUL, so the string is built from the returned length. Erasing
    // after the last slash turns "/opt/app/bin/tool" into "/opt/app/bin/", keeping the slash
    // LibraryBeside relies on.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string folder(exe, static_cast<std::size_t>(n));
        folder.erase(folder.find_last_of('/') + 1);
        if (std::string beside = LibraryBeside(folder); !beside.empty())
            return beside;
    }
    // A name without a slash makes dlopen use the system's search path.
    return kLibraryName;
}

QuenrixDll::QuenrixDll(std::string path) : _path(path.empty() ? DefaultLibraryPath() : path)
{
}

// A load is attempted once per object: success keeps _handle, failure sets _loadFailed, and later
// calls return that outcome without touching the file system again.
bool QuenrixDll::Load()
{
    std::lock_guard lock(_lock);
    if (_handle)
        return true;
    if (_loadFailed)
        return false;
    // Drops an older pending message, so the text read after a failure belongs to this dlopen.
    dlerror();
    // RTLD_NOW reports unresolved functions here, where they become an ordinary load failure,
    // rather than at the first call into the library. RTLD_LOCAL keeps its symbols out of the
    // lookup for libraries loaded later.
    _handle = dlopen(_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* why = dlerror();
        _loadFailed = true;
        _error = "cannot load the native device library " + _path + ": "
                 + (why ? why : "unknown reason");
    }
    return _handle != nullptr;
}

void* QuenrixDll::Resolve(Entry entry)
{
    const std::size_t i = IndexOf(entry);
    // The acquire pairs with the release store below; a resolved address needs no lock.
    if (void* address = _entries[i].load(std::memory_order_acquire))
        return address;
    // Load takes _lock itself and the mutex is not recursive, so it has to return before the lock
    // is taken here.
    if (!Load())
        return nullptr;
    std::lock_guard lock(_lock);
    // _resolved separates "not looked up yet" from "looked up and absent", since both leave a null
    // in _entries. dlsym therefore runs once per entry, while _error is written again on each call
    // to an absent one.
    if (!_resolved[i]) {
        _resolved[i] = true;
        _entries[i].store(dlsym(_handle, kNames[i]), std::memory_order_release);
    }
    void* address = _entries[i].load(std::memory_order_acquire);
    if (!address)
        _error = "the native device library " + _path + " has no entry point " + kNames[i];
    return address;
}

bool QuenrixDll::Has(Entry entry)
{
    return Resolve(entry) != nullptr;
}

std::vector<QuenrixDll::Entry> QuenrixDll::MissingDeviceEntries()
{
    std::vector<Entry> missing;
    // Relies on Open and Close being the first two enumerators. If the library cannot be loaded at
    // all, the other 17 entries are all reported missing.
    for (std::size_t i = IndexOf(Entry::GetClusters); i < kEntries; ++i) {
        if (!Has(static_cast<Entry>(i)))
            missing.push_back(static_cast<Entry>(i));
    }
    return missing;
}

std::string QuenrixDll::Error() const
{
    std::lock_guard lock(_lock);
    return _error;
}

// R is deduced from `missing`, so callers pass a value of the exact return type, such as
// std::int32_t{1} rather than a plain literal. Fn must be the symbol's true signature, because the
// cast is unchecked.
template <typename Fn, typename R, typename... Args>
R QuenrixDll::Invoke(Entry entry, R missing, Args... args)
{
    void* address = Resolve(entry);
    if (!address)
        return missing;
    return reinterpret_cast<Fn>(address)(args...);
}

// decltype of the declared entry points gives each call's exact C signature; nothing here
// links against the library itself.
#define QX_INVOKE(name, missing, ...)                                                              \
    Invoke<decltype(&::QX_##name)>(Entry::name, missing, __VA_ARGS__)

std::int32_t QuenrixDll::Open(const char* transport, QX_Text* error)
{
    ClearText(error);
    return QX_INVOKE(Open, std::int32_t{1}, transport, error);
}

void QuenrixDll::Close()
{
    // A void function has no failure value to hand to Invoke, so the address is tested directly.
    // Close resolves like the others, and as the first call it would load the library.
    if (void* address = Resolve(Entry::Close))
        reinterpret_cast<decltype(&::QX_Close)>(address)();
}

std::uint32_t QuenrixDll::GetClusters(QX_Text* ids, std::uint32_t capacity)
{
    return QX_INVOKE(GetClusters, std::uint32_t{0}, ids, capacity);
}

void QuenrixDll::GetCluster(std::uint8_t nCluster, QX_Text* sbId)
{
    ClearText(sbId);
    if (void* address = Resolve(Entry::GetCluster))
        reinterpret_cast<decltype(&::QX_GetCluster)>(address)(nCluster, sbId);
}

QX_Result QuenrixDll::GetDeviceInfo(QX_SAddress adr, QX_SDeviceInfo* di)
{
    // Cleared before the call, so an absent entry point leaves a zero record instead of the
    // caller's old contents.
    if (di)
        *di = {};
    return QX_INVOKE(GetDeviceInfo, QX_Result{QX_ERROR_IO}, adr, di);
}

QX_Result QuenrixDll::Enumerate(QX_SAddress adr, QX_SDevice* records, std::uint8_t* cnt)
{
    const QX_Result r = QX_INVOKE(Enumerate, QX_Result{QX_ERROR_IO}, adr, records, cnt);
    // The count is zeroed after any failure, including one the library reports itself; `records`
    // is left as it is, so only the count says what is valid.
    if (r != QX_SUCCESS && cnt)
        *cnt = 0;
    return r;
}

QX_Result QuenrixDll::GetDeviceStatus(QX_SAddress adr, QX_SDeviceStatus* ds)
{
    if (ds)
        *ds = {};
    return QX_INVOKE(GetDeviceStatus, QX_Result{QX_ERROR_IO}, adr, ds);
}

QX_Result QuenrixDll::SetPointCounter(QX_SAddress adr, std::uint8_t uRow, std::uint16_t uCounter)
{
    return QX_INVOKE(SetPointCounter, QX_Result{QX_ERROR_IO}, adr, uRow, uCounter);
}

QX_Result QuenrixDll::GetPoints(QX_SAddress adr, std::uint8_t uRow, std::uint16_t from,
                                std::uint16_t cnt, QX_Point* points, std::uint16_t* cntReaded)
{
    if (cntReaded)
        *cntReaded = 0;
    return QX_INVOKE(GetPoints, QX_Result{QX_ERROR_IO}, adr, uRow, from, cnt, points, cntReaded);
}

QX_Result QuenrixDll::GetPointsRemains(QX_SAddress adr, std::uint8_t uRow, std::uint16_t cnt,
                                       QX_Point* points, std::uint16_t* cntReaded)
{
    if (cntReaded)
        *cntReaded = 0;
    return QX_INVOKE(GetPointsRemains, QX_Result{QX_ERROR_IO}, adr, uRow, cnt, points, cntReaded);
}

QX_Result QuenrixDll::ResetErrors(QX_SAddress adr)
{
    return QX_INVOKE(ResetErrors, QX_Result{QX_ERROR_IO}, adr);
}

QX_Result QuenrixDll::SetDisplayedData(QX_SAddress adr, std::uint8_t dt, std::uint8_t nPingTime,
                                       std::uint16_t nLineNumber, std::uint8_t nVolume,
                                       std::uint8_t nDuration)
{
    return QX_INVOKE(SetDisplayedData, QX_Result{QX_ERROR_IO}, adr, dt, nPingTime, nLineNumber,
                     nVolume, nDuration);
}

QX_Result QuenrixDll::GetAssayInfoRaw(QX_SAddress adr, std::uint16_t from, std::uint16_t cnt,
                                      std::uint8_t* bytesOut, std::uint16_t* cntReaded)
{
    if (cntReaded)
        *cntReaded = 0;
    return QX_INVOKE(GetAssayInfoRaw, QX_Result{QX_ERROR_IO}, adr, from, cnt, bytesOut, cntReaded);
}

QX_Result QuenrixDll::GetAssayInfo(QX_SAddress adr, QX_Text* sbResult, QX_Text* sbSampleId)
{
    ClearText(sbResult);
    ClearText(sbSampleId);
    return QX_INVOKE(GetAssayInfo, QX_Result{QX_ERROR_IO}, adr, sbResult, sbSampleId);
}

QX_Result QuenrixDll::WriteAssayRaw(QX_SAddress adr, std::uint16_t from, std::uint16_t cnt,
                                    const std::uint8_t* bytes, std::uint16_t* cntWritted)
{
    if (cntWritted)
        *cntWritted = 0;
    return QX_INVOKE(WriteAssayRaw, QX_Result{QX_ERROR_IO}, adr, from, cnt, bytes, cntWritted);
}

QX_Result QuenrixDll::WriteAssay(QX_SAddress adr, const QX_SAssayInfo* ai)
{
    return QX_INVOKE(WriteAssay, QX_Result{QX_ERROR_IO}, adr, ai);
}

QX_Result QuenrixDll::SetAssayStatus(QX_SAddress adr, std::uint8_t stat)
{
    return QX_INVOKE(SetAssayStatus, QX_Result{QX_ERROR_IO}, adr, stat);
}

QX_Result QuenrixDll::Start(QX_SAddress adr, std::uint16_t uSecTime)
{
    return QX_INVOKE(Start, QX_Result{QX_ERROR_IO}, adr, uSecTime);
}

QX_Result QuenrixDll::Stop(QX_SAddress adr)
{
    return QX_INVOKE(Stop, QX_Result{QX_ERROR_IO}, adr);
}

#undef QX_INVOKE

} // namespace Quenrix
