/*
 * Moves 64-byte reports over USB bulk transfers with units that are opened while they are being
 * listed. Init() makes the context, List() opens every matching unit it can and stores its handle
 * and serial at the same index of two vectors, Open() turns a serial into that index, and Write()
 * and Read() use the handle chosen there. Each List() closes the earlier handles and drops the
 * choice, so Open() has to follow it before the next transfer.
 */
#include "protocol/TransacterLibusb.h"

#include <libusb.h>

#include <algorithm>
#include <exception>
#include <thread>

namespace Quenrix {

namespace {

constexpr unsigned char kEndpointOut = 0x01;
constexpr unsigned char kEndpointIn = 0x81;
constexpr unsigned int kWriteTimeoutMs = 1200;
constexpr std::uint8_t kSerialDescriptor = 3;
// Room for 510 characters and libusb's terminating NUL.
constexpr int kSerialBuffer = 511;

} // namespace

TransacterLibusb::TransacterLibusb(std::chrono::milliseconds settleDelay)
    : _settleDelay(settleDelay)
{
}

TransacterLibusb::~TransacterLibusb()
{
    Exit();
}

int TransacterLibusb::Init()
{
    // A repeated Init() would otherwise overwrite `_cntx` and leak the old context together with
    // its open units.
    Exit();
    const int result = libusb_init(&_cntx);
    if (result != LIBUSB_SUCCESS)
        _cntx = nullptr;
    if (_settleDelay.count() > 0)
        std::this_thread::sleep_for(_settleDelay);
    return result;
}

void TransacterLibusb::Exit()
{
    // libusb wants all handles closed before libusb_exit(), so the units go first.
    ReleaseUnits();
    if (_cntx != nullptr) {
        libusb_exit(_cntx);
        _cntx = nullptr;
    }
}

// Resets the handles, serials, count and choice together: `_handle` is a copy of an entry in
// `_handles` and would dangle once that entry is closed.
void TransacterLibusb::ReleaseUnits()
{
    for (libusb_device_handle* handle : _handles) {
        libusb_release_interface(handle, 0);
        libusb_close(handle);
    }
    _handles.clear();
    _serials.clear();
    _cntDevices = 0;
    _handle = nullptr;
}

int TransacterLibusb::List(std::uint16_t vid, std::uint16_t pid, std::vector<std::string>& serials)
{
    ReleaseUnits();
    serials.clear();
    if (_cntx == nullptr)
        return 0;

    libusb_device** devices = nullptr;
    // A negative count is an error code: the loop is then skipped, and the list is not freed
    // because none was allocated.
    const ssize_t count = libusb_get_device_list(_cntx, &devices);
    libusb_device_handle* pending = nullptr; // opened, not yet in _handles
    try {
        for (ssize_t i = 0; i < count; ++i) {
            libusb_device_descriptor descriptor{};
            if (libusb_get_device_descriptor(devices[i], &descriptor) != LIBUSB_SUCCESS)
                continue;
            if (descriptor.idVendor != vid || descriptor.idProduct != pid)
                continue;
            if (libusb_open(devices[i], &pending) != LIBUSB_SUCCESS) {
                pending = nullptr;
                continue;
            }
            // Claiming fails when, for example, another program holds the interface; such a unit
            // is closed and left out of the list.
            if (libusb_claim_interface(pending, 0) != LIBUSB_SUCCESS) {
                libusb_close(pending);
                pending = nullptr;
                continue;
            }
            unsigned char text[kSerialBuffer] = {};
            const int length =
                libusb_get_string_descriptor_ascii(pending, kSerialDescriptor, text, kSerialBuffer);
            // A unit whose serial cannot be read stays usable, under the empty serial.
            std::string serial;
            if (length > 0)
                serial.assign(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(length));
            _handles.push_back(pending);
            // Cleared only once `_handles` holds the handle. If a step before this throws, the
            // catch block closes `pending`; if storing the serial throws, ReleaseUnits() does, so
            // the handle is closed exactly once.
            pending = nullptr;
            _serials.push_back(std::move(serial));
        }
        serials = _serials;
    } catch (const std::exception&) {
        if (pending != nullptr) {
            libusb_release_interface(pending, 0);
            libusb_close(pending);
        }
        ReleaseUnits();
        serials.clear();
    }
    // Dropping the list's device references is fine here, since an open handle keeps its own.
    if (count >= 0)
        libusb_free_device_list(devices, 1);
    _cntDevices = static_cast<int>(_handles.size());
    return _cntDevices;
}

int TransacterLibusb::SelectUnit(const std::vector<std::string>& serials, const std::string& serial)
{
    if (serials.empty())
        return -1;
    // With serials "A1", "" and "B2", asking for "B2" gives 2, while asking for "" gives 0, not 1.
    if (serial.empty())
        return 0;
    const auto found = std::find(serials.begin(), serials.end(), serial);
    return found == serials.end() ? -1 : static_cast<int>(found - serials.begin());
}

int TransacterLibusb::Open(std::uint16_t, std::uint16_t, const std::string& serial)
{
    // A failed Open() must not leave the previous unit chosen for the next Write().
    const int index = SelectUnit(_serials, serial);
    _handle = index < 0 ? nullptr : _handles[static_cast<std::size_t>(index)];
    return index < 0 ? 1 : 0;
}

void TransacterLibusb::Close()
{
}

int TransacterLibusb::Write(std::span<const std::uint8_t> bytes)
{
    if (_handle == nullptr)
        return LIBUSB_ERROR_NO_DEVICE;
    if (bytes.size() != kHidReportSize)
        return LIBUSB_ERROR_INVALID_PARAM;
    // libusb wants a mutable buffer even for OUT transfers.
    Report report{};
    // Byte 0 is the HID report number, which a bulk transfer does not carry; the other 64 bytes
    // fill the report.
    std::copy(bytes.begin() + 1, bytes.end(), report.begin());
    int transferred = 0;
    return libusb_bulk_transfer(_handle, kEndpointOut, report.data(),
                                static_cast<int>(report.size()), &transferred, kWriteTimeoutMs);
}

int TransacterLibusb::Read(Report& bytes, std::uint32_t nTimeout)
{
    bytes.fill(0);
    if (_handle == nullptr)
        return LIBUSB_ERROR_NO_DEVICE;
    int transferred = 0;
    const int result =
        libusb_bulk_transfer(_handle, kEndpointIn, bytes.data(), static_cast<int>(bytes.size()),
                             &transferred, std::max<unsigned int>(nTimeout, 1));
    // A transfer that times out may already have stored some bytes; callers must not see a partial
    // report.
    if (result != LIBUSB_SUCCESS)
        bytes.fill(0);
    return result;
}

} // namespace Quenrix
