#include "protocol/TransacterHidapi.h"

#include "base/Utf16.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <climits>
#include <exception>

namespace Quenrix {

namespace {

// hidapi's wide strings are UTF-32 on Linux and macOS and UTF-16 on Windows.
std::string Utf8OfWide(const wchar_t* text)
{
    const std::wstring_view wide(text);
    if constexpr (sizeof(wchar_t) == 2)
        return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
    else
        return Utf16ToUtf8(Utf32ToUtf16(std::u32string(wide.begin(), wide.end())));
}

} // namespace

std::mutex TransacterHidapi::_lockList;

TransacterHidapi::~TransacterHidapi()
{
    Close();
}

int TransacterHidapi::Init()
{
    return hid_init();
}

void TransacterHidapi::Exit()
{
    // Some backends free their handles' resources in hid_exit(); close ours while we may.
    Close();
    hid_exit();
}

std::vector<std::string> TransacterHidapi::SerialsOf(const hid_device_info* list)
{
    std::vector<std::string> serials;
    for (const hid_device_info* node = list; node != nullptr; node = node->next) {
        if (node->serial_number == nullptr) {
            serials.emplace_back();
            continue;
        }
        std::string serial = Utf8OfWide(node->serial_number);
        serial.push_back('\0');
        serials.push_back(std::move(serial));
    }
    // Ordinal byte order (std::string's operator<) is our choice for "the platform's default
    // string comparison": it is the same on every platform and locale, so cluster order is too.
    std::sort(serials.begin(), serials.end());
    return serials;
}

std::wstring TransacterHidapi::WideSerialOf(std::string_view serial)
{
    const std::u16string text = Utf8ToUtf16(serial.substr(0, serial.find('\0')));
    if constexpr (sizeof(wchar_t) == 2) {
        return std::wstring(text.begin(), text.end());
    } else {
        const std::u32string points = Utf16ToUtf32(text);
        return std::wstring(points.begin(), points.end());
    }
}

int TransacterHidapi::List(std::uint16_t vid, std::uint16_t pid, std::vector<std::string>& serials)
{
    std::lock_guard lock(_lockList);
    hid_device_info* found = hid_enumerate(vid, pid);
    try {
        serials = SerialsOf(found);
    } catch (const std::exception&) {
        serials.clear();
    }
    hid_free_enumeration(found);
    return static_cast<int>(serials.size());
}

int TransacterHidapi::Open(std::uint16_t vid, std::uint16_t pid, const std::string& serial)
{
    Close();
    try {
        const std::wstring wide = WideSerialOf(serial);
        _handle = hid_open(vid, pid, wide.empty() ? nullptr : wide.c_str());
    } catch (const std::exception&) {
        _handle = nullptr;
    }
    return _handle != nullptr ? 0 : 1;
}

void TransacterHidapi::Close()
{
    if (_handle != nullptr) {
        hid_close(_handle);
        _handle = nullptr;
    }
}

int TransacterHidapi::Write(std::span<const std::uint8_t> bytes)
{
    if (_handle == nullptr || bytes.size() != kHidReportSize)
        return -1;
    return hid_write(_handle, bytes.data(), bytes.size()) > 0 ? 0 : -1;
}

int TransacterHidapi::Read(Report& bytes, std::uint32_t nTimeout)
{
    bytes.fill(0);
    if (_handle == nullptr)
        return -1;
    // hidapi takes a signed time-out where -1 means "forever"; clamp instead of wrapping.
    const int timeout =
        nTimeout > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(nTimeout);
    if (hid_read_timeout(_handle, bytes.data(), bytes.size(), timeout) > 0)
        return 0;
    bytes.fill(0);
    return -1;
}

} // namespace Quenrix
