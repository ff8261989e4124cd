#pragma once

#include "protocol/ITransacter.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// libusb's own types, declared here so that users of the SDK need no libusb headers.
struct libusb_context;
struct libusb_device_handle;

namespace Quenrix {

// ITransacter over libusb-1.0 bulk transfers (OUT endpoint 0x01, IN endpoint 0x81, interface 0).
// An alternative to the HID transport that no setting selects by default.
//
// Ownership: the instance owns its libusb context (`_cntx`, from Init() until Exit()) and every
// unit that List() opened (`_handles`, interface 0 claimed), which stay open until the next
// List(), Exit() or the destructor. Open() only chooses one of them (`_handle`); Close() does
// nothing. Serials are the units' string descriptor 3 as ASCII, without a trailing NUL.
//
// Results: Init() returns libusb_init()'s result (0 or a negative LIBUSB_ERROR_* code). List()
// returns the number of units opened (0 without a context). Open() returns 0 when a listed unit
// matches, else 1. Write() and Read() return libusb's result: 0 on success, a negative
// LIBUSB_ERROR_* code on failure or time-out, also without a chosen unit or, for Write(), when
// the span is not 65 bytes. Without a context every operation fails this way. Nothing throws.
//
// Threads: one instance serves one thread at a time; instances share nothing, so several may
// run on different threads at once.
class TransacterLibusb final : public ITransacter {
public:
    // `settleDelay`: how long Init() waits after creating the context, so that units the
    // system is still attaching are in the first List().
    explicit TransacterLibusb(std::chrono::milliseconds settleDelay = std::chrono::seconds(2));
    // Exit().
    ~TransacterLibusb() override;

    TransacterLibusb(const TransacterLibusb&) = delete;
    TransacterLibusb& operator=(const TransacterLibusb&) = delete;

    // Creates the context (releasing any previous one first), then waits the settle delay,
    // even when libusb failed.
    int Init() override;
    // Releases and closes all listed units, then the context. Harmless when repeated.
    void Exit() override;
    int List(std::uint16_t vid, std::uint16_t pid, std::vector<std::string>& serials) override;
    int Open(std::uint16_t vid, std::uint16_t pid, const std::string& serial = {}) override;
    void Close() override;
    int Write(std::span<const std::uint8_t> bytes) override;
    // A time-out of 0 waits 1 ms: libusb reads 0 as "wait forever".
    int Read(Report& bytes, std::uint32_t nTimeout) override;

    // Which listed unit Open() chooses: the first for an empty serial, else the first whose
    // serial equals `serial`; -1 when none (or nothing is listed).
    static int SelectUnit(const std::vector<std::string>& serials, const std::string& serial);

private:
    void ReleaseUnits();

    std::chrono::milliseconds _settleDelay;
    libusb_context* _cntx = nullptr;
    int _cntDevices = 0;
    std::vector<libusb_device_handle*> _handles;
    std::vector<std::string> _serials;
    libusb_device_handle* _handle = nullptr;
};

} // namespace Quenrix
