#include "protocol/ReportTrace.h"

#include "protocol/Enums.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace Quenrix {

namespace {

constexpr std::array<std::pair<COMMAND, const char*>, 23> kNames{{
    {COMMAND::GET_DEVICE_INFO, "GET_DEVICE_INFO"},
    {COMMAND::GET_DEVICE_STATUS, "GET_DEVICE_STATUS"},
    {COMMAND::GET_PD_DATA, "GET_PD_DATA"},
    {COMMAND::SET_TEST_STATE, "SET_TEST_STATE"},
    {COMMAND::GET_HEATER_DATA, "GET_HEATER_DATA"},
    {COMMAND::GET_HEATER_PARAM, "GET_HEATER_PARAM"},
    {COMMAND::SET_HEATER_PARAM, "SET_HEATER_PARAM"},
    {COMMAND::HEAT_CONTROL, "HEAT_CONTROL"},
    {COMMAND::GET_RAW_DETECTOR_DATA, "GET_RAW_DETECTOR_DATA"},
    {COMMAND::DETECTOR_CONTROL, "DETECTOR_CONTROL"},
    {COMMAND::ENUMERATE, "ENUMERATE"},
    {COMMAND::GET_ASSAY_INFO, "GET_ASSAY_INFO"},
    {COMMAND::WRITE_ASSAY, "WRITE_ASSAY"},
    {COMMAND::SET_ASSAY_STATUS, "SET_ASSAY_STATUS"},
    {COMMAND::GET_INCLINATION, "GET_INCLINATION"},
    {COMMAND::GET_NVM_DATA, "GET_NVM_DATA"},
    {COMMAND::SET_NVM_DATA, "SET_NVM_DATA"},
    {COMMAND::CONFIRM, "CONFIRM"},
    {COMMAND::GET_ERRORS, "GET_ERRORS"},
    {COMMAND::SET_DISPLAYED_DATA, "SET_DISPLAYED_DATA"},
    {COMMAND::GET_POWER_INFO, "GET_POWER_INFO"},
    {COMMAND::GET_DEVICE_STATUS_BUFFERED, "GET_DEVICE_STATUS_BUFFERED"},
    {COMMAND::ERROR_RESET, "ERROR_RESET"},
}};

void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

std::atomic<int> ReportTrace::_active{0};

std::string CommandName(std::uint8_t code)
{
    for (const auto& [c, name] : kNames)
        if (static_cast<std::uint8_t>(c) == code)
            return name;
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

std::optional<std::uint8_t> CommandCode(std::string_view name)
{
    for (const auto& [c, n] : kNames)
        if (name == n)
            return static_cast<std::uint8_t>(c);
    return std::nullopt;
}

std::string HexText(std::span<const std::uint8_t> bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

ReportTrace& ReportTrace::Global()
{
    static ReportTrace trace;
    return trace;
}

void ReportTrace::SetEnabled(bool on)
{
    std::lock_guard lock(_lock);
    if (_enabled.load(std::memory_order_relaxed) == on)
        return;
    _enabled.store(on, std::memory_order_relaxed);
    if (on)
        _active.fetch_add(1, std::memory_order_relaxed);
    else
        _active.fetch_sub(1, std::memory_order_relaxed);
}

void ReportTrace::SetCapacity(std::size_t perLink)
{
    std::lock_guard lock(_lock);
    _capacity = std::max<std::size_t>(perLink, 1);
    for (auto& [link, ring] : _rings)
        while (ring.reports.size() > _capacity)
            ring.reports.pop_front();
}

std::size_t ReportTrace::Capacity() const
{
    std::lock_guard lock(_lock);
    return _capacity;
}

void ReportTrace::SetClock(std::function<std::int64_t()> micros)
{
    std::lock_guard lock(_lock);
    _clock = std::move(micros);
}

std::int64_t ReportTrace::NowMicros() const
{
    {
        std::lock_guard lock(_lock);
        if (_clock)
            return _clock();
    }
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now()
                                                                 - start)
        .count();
}

void ReportTrace::Record(std::string_view link, std::uint8_t address, bool out,
                         std::uint8_t command, std::span<const std::uint8_t> bytes,
                         ReportCapture* capture)
{
    const bool keep = Enabled();
    if (!keep && !capture)
        return;
    TracedReport r;
    r.tMicros = NowMicros();
    r.link = std::string(link.substr(0, link.find('\0')));
    r.address = address;
    r.out = out;
    r.command = command;
    r.bytes.assign(bytes.begin(), bytes.end());
    if (capture)
        capture->reports.push_back(r);
    if (!keep)
        return;
    std::lock_guard lock(_lock);
    // Numbered under the lock, so that every ring is in order of seq.
    r.seq = ++_seq;
    Ring& ring = _rings[r.link];
    ring.reports.push_back(std::move(r));
    while (ring.reports.size() > _capacity)
        ring.reports.pop_front();
}

std::vector<TracedReport> ReportTrace::Since(std::uint64_t afterSeq, std::string_view link) const
{
    std::vector<TracedReport> out;
    {
        std::lock_guard lock(_lock);
        for (const auto& [name, ring] : _rings) {
            if (!link.empty() && name != link)
                continue;
            auto it = std::upper_bound(
                ring.reports.begin(), ring.reports.end(), afterSeq,
                [](std::uint64_t seq, const TracedReport& r) { return seq < r.seq; });
            out.insert(out.end(), it, ring.reports.end());
        }
    }
    std::sort(out.begin(), out.end(),
              [](const TracedReport& a, const TracedReport& b) { return a.seq < b.seq; });
    return out;
}

std::vector<TracedReport> ReportTrace::Snapshot(std::string_view link) const
{
    return Since(0, link);
}

std::vector<std::string> ReportTrace::Links() const
{
    std::lock_guard lock(_lock);
    std::vector<std::string> links;
    for (const auto& [name, ring] : _rings)
        links.push_back(name);
    return links;
}

void ReportTrace::Clear()
{
    std::lock_guard lock(_lock);
    _rings.clear();
}

std::string ReportTrace::TextLine(const TracedReport& r)
{
    char head[96];
    std::snprintf(head, sizeof head, "%12.6f %-3s ", static_cast<double>(r.tMicros) / 1e6,
                  r.out ? "out" : "in");
    std::string line = head;
    line += r.link.empty() ? std::string("-") : r.link;
    line += '/';
    line += std::to_string(r.address);
    line += ' ';
    line += CommandName(r.command);
    line += ' ';
    line += HexText(r.bytes);
    return line;
}

std::string ReportTrace::JsonLine(const TracedReport& r)
{
    char t[32];
    std::snprintf(t, sizeof t, "%.6f", static_cast<double>(r.tMicros) / 1e6);
    std::string line = "{\"seq\":" + std::to_string(r.seq) + ",\"t\":" + t + ",\"link\":";
    AppendJsonString(line, r.link);
    line += ",\"address\":" + std::to_string(r.address) + ",\"dir\":\"";
    line += r.out ? "out" : "in";
    line += "\",\"command\":";
    AppendJsonString(line, CommandName(r.command));
    line += ",\"hex\":\"" + HexText(r.bytes) + "\"}";
    return line;
}

} // namespace Quenrix
