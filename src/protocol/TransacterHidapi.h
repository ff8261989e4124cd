#pragma once

#include "protocol/ITransacter.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// hidapi's own types, declared here so that users of the SDK need no hidapi headers.
struct hid_device_;
struct hid_device_info;

namespace Quenrix {

// ITransacter over hidapi: the transport of the desktop setting. Each access-layer worker owns
// one instance and with it at most one open unit (`_handle`), which the instance owns and closes
// in Close(), in Open() before opening another, in Exit() and in its destructor.
//
// Serials are listed as the unit's serial-number text in UTF-8 followed by one NUL character
// ("AB12" is listed as "AB12\0"); a unit without a serial string is listed as "" and one with
// an empty serial as "\0". Open() takes the listed form back.
//
// Results: Init() returns hid_init()'s result (0 success, -1 failure). List() returns the
// number of serials (0 when enumeration fails or finds nothing). Open() returns 0 when a handle
// was obtained, else 1. Write() and Read() return 0 when more than 0 bytes moved, else -1
// (also without an open unit or, for Write(), when the span is not 65 bytes). Nothing throws.
//
// Threads: one instance serves one thread at a time. List() of all instances is serialized by
// `_lockList`. hidapi's initialization and exit are process-wide and not thread-safe: call
// Init() and Exit() while no other instance is in use; Exit() ends the library for every
// instance until the next Init().
class TransacterHidapi final : public ITransacter {
public:
    TransacterHidapi() = default;
    // Closes an open unit; leaves the library initialized (other instances may still use it).
    ~TransacterHidapi() override;

    TransacterHidapi(const TransacterHidapi&) = delete;
    TransacterHidapi& operator=(const TransacterHidapi&) = delete;

    int Init() override;
    // Closes this instance's unit, then hid_exit().
    void Exit() override;
    int List(std::uint16_t vid, std::uint16_t pid, std::vector<std::string>& serials) override;
    int Open(std::uint16_t vid, std::uint16_t pid, const std::string& serial = {}) override;
    void Close() override;
    int Write(std::span<const std::uint8_t> bytes) override;
    int Read(Report& bytes, std::uint32_t nTimeout) override;

    // The listed serials of an enumeration (a hidapi linked list, not taken over), sorted.
    // Pure, so that hand-built nodes can stand in for attached units.
    static std::vector<std::string> SerialsOf(const hid_device_info* list);
    // The wide serial that hid_open() receives for a listed serial: its UTF-8 text up to the
    // first NUL; malformed UTF-8 becomes U+FFFD.
    static std::wstring WideSerialOf(std::string_view serial);

private:
    hid_device_* _handle = nullptr;
    // Serializes enumeration across all instances: the discovery thread lists while workers
    // run, and not every hidapi backend enumerates safely from several threads at once.
    static std::mutex _lockList;
};

} // namespace Quenrix
