#include "protocol/TransacterHidapi.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <climits>
#include <exception>

namespace Quenrix {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalar(char32_t cp)
{
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (!IsScalar(cp))
        cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendWide(std::wstring& out, char32_t cp)
{
    if constexpr (sizeof(wchar_t) == 2) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(cp));
}

// hidapi's wide strings are UTF-32 on Linux and macOS and UTF-16 on Windows.
std::string Utf8OfWide(const wchar_t* text)
{
    std::string out;
    for (std::size_t i = 0; text[i] != L'\0'; ++i) {
        auto cp = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            const auto next = static_cast<char32_t>(text[i + 1]);
            if (cp >= 0xD800 && cp <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// One code point from `text` at `pos`, advancing `pos`; malformed input (overlong forms,
// surrogates, truncation, stray continuation bytes) yields U+FFFD for one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07u, least = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (text.size() - pos < length) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[pos + k]);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    if (cp < least || !IsScalar(cp)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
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
    serial = serial.substr(0, serial.find('\0'));
    std::wstring wide;
    for (std::size_t pos = 0; pos < serial.size();)
        AppendWide(wide, DecodeUtf8(serial, pos));
    return wide;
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
    const int timeout = nTimeout > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX
                                                                       : static_cast<int>(nTimeout);
    if (hid_read_timeout(_handle, bytes.data(), bytes.size(), timeout) > 0)
        return 0;
    bytes.fill(0);
    return -1;
}

} // namespace Quenrix
