#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quenrix {

// One report as it crossed the wire, with the command of the transaction it belongs to.
struct TracedReport {
    std::uint64_t seq = 0;    // process-wide order of recording
    std::int64_t tMicros = 0; // microseconds on the trace's clock
    std::string link;         // the master's serial (without NUL) or the BLE address
    std::uint8_t address = 0; // device address behind the master
    bool out = false;         // host to device
    std::uint8_t command = 0; // the transaction's command code
    std::vector<std::uint8_t> bytes;

    friend bool operator==(const TracedReport&, const TracedReport&) = default;
};

// The name of a command code as the command set spells it; "0x.." for an unknown code.
std::string CommandName(std::uint8_t code);
// The command code of a name; nullopt when no command has it.
std::optional<std::uint8_t> CommandCode(std::string_view name);
// Upper-case hexadecimal without separators.
std::string HexText(std::span<const std::uint8_t> bytes);

// Collects the reports of one command on one QuenrixMobile (or the BLE engine) while it is
// installed: the console's raw request and answer. Used by one thread at a time.
class ReportCapture {
public:
    std::vector<TracedReport> reports;
};

// The report trace: a ring of the last `Capacity()` reports per link, in both directions,
// time-stamped. Off by default. The recording sites test Active() first, one relaxed atomic
// load, so that a trace that is off costs the traffic nothing more.
//
// Thread-safe: masters' workers record concurrently; readers (console, CLI) copy out.
class ReportTrace {
public:
    static constexpr std::size_t kDefaultCapacity = 2000;

    // The process's trace, which QuenrixMobile and the BLE engine record into.
    static ReportTrace& Global();

    // True when something wants reports: the trace is on or some capture is installed.
    static bool Active() { return _active.load(std::memory_order_relaxed) != 0; }

    void SetEnabled(bool on);
    bool Enabled() const { return _enabled.load(std::memory_order_relaxed); }
    void SetCapacity(std::size_t perLink);
    std::size_t Capacity() const;
    // Microseconds; a steady clock since the first use unless replaced (tests: a virtual
    // clock). Set it before traffic starts.
    void SetClock(std::function<std::int64_t()> micros);
    std::int64_t NowMicros() const;

    // Records one report when the trace is on; also into `capture` when given.
    void Record(std::string_view link, std::uint8_t address, bool out, std::uint8_t command,
                std::span<const std::uint8_t> bytes, ReportCapture* capture = nullptr);

    // Every kept report in recording order; only those of `link` when it is not empty.
    std::vector<TracedReport> Snapshot(std::string_view link = {}) const;
    // Kept reports recorded after `afterSeq`, in order (a live view's increment).
    std::vector<TracedReport> Since(std::uint64_t afterSeq, std::string_view link = {}) const;
    std::vector<std::string> Links() const;
    void Clear();

    // Capture bookkeeping: Active() stays true while a capture is installed.
    static void CaptureInstalled() { _active.fetch_add(1, std::memory_order_relaxed); }
    static void CaptureRemoved() { _active.fetch_sub(1, std::memory_order_relaxed); }

    // One line of text: time in seconds, link, address, direction, command, hex.
    static std::string TextLine(const TracedReport& r);
    // One JSON object (without newline): seq, t, link, address, dir, command, hex.
    static std::string JsonLine(const TracedReport& r);

private:
    struct Ring {
        std::deque<TracedReport> reports;
    };

    static std::atomic<int> _active;
    std::atomic<bool> _enabled{false};
    std::atomic<std::uint64_t> _seq{0};
    mutable std::mutex _lock; // guards everything below
    std::size_t _capacity = kDefaultCapacity;
    std::map<std::string, Ring, std::less<>> _rings;
    std::function<std::int64_t()> _clock;
};

// Installs a capture on the process trace's bookkeeping for its lifetime.
class CaptureScope {
public:
    explicit CaptureScope(ReportCapture*& slot, ReportCapture& capture) : _slot(slot)
    {
        _slot = &capture;
        ReportTrace::CaptureInstalled();
    }
    ~CaptureScope()
    {
        _slot = nullptr;
        ReportTrace::CaptureRemoved();
    }
    CaptureScope(const CaptureScope&) = delete;
    CaptureScope& operator=(const CaptureScope&) = delete;

private:
    ReportCapture*& _slot;
};

} // namespace Quenrix
