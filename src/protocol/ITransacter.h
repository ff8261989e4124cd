#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Quenrix {

// Size of one report on the wire and of its USB HID form (report number 0 first).
inline constexpr std::size_t kReportSize = 64;
inline constexpr std::size_t kHidReportSize = kReportSize + 1;

using Report = std::array<std::uint8_t, kReportSize>;

// The byte transport under QuenrixMobile::Transact: moves whole 64-byte reports to and
// from one unit (a master) at a time.
//
// Contract for every implementation:
// - Results are signed 32-bit; no operation throws.
// - Not safe for concurrent use: one instance serves one thread at a time. Callers that
//   serve several threads give each its own instance.
// - Serials are UTF-8 text. Listed serials carry one trailing NUL character where the
//   transport's native serial text has one (hidapi, the report bridge); the listed form,
//   NUL included, is what Open() takes back.
class ITransacter {
public:
    virtual ~ITransacter() = default;

    // Prepares the transport library; called once when the transport is attached.
    virtual int Init() = 0;
    // Releases the transport library; called when the transport is replaced.
    virtual void Exit() = 0;
    // Replaces `serials` with the serials of all attached units with this vendor and
    // product id and returns the transport's count (see each implementation).
    virtual int List(std::uint16_t vid, std::uint16_t pid, std::vector<std::string>& serials) = 0;
    // Opens the unit with this serial; 0 on success, nonzero on failure.
    virtual int Open(std::uint16_t vid, std::uint16_t pid, const std::string& serial = {}) = 0;
    // Closes the unit opened last; harmless when nothing is open.
    virtual void Close() = 0;
    // Sends one report in its 65-byte form (report number 0, then the 64-byte report);
    // 0 on success, nonzero on failure.
    virtual int Write(std::span<const std::uint8_t> bytes) = 0;
    // Receives one 64-byte report into `bytes` (always fully overwritten, zero on failure),
    // waiting at most `nTimeout` milliseconds; 0 on success, nonzero on failure or time-out
    // (-1, or the library's own negative code where the transport says so).
    virtual int Read(Report& bytes, std::uint32_t nTimeout) = 0;
};

} // namespace Quenrix
