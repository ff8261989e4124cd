#pragma once

#include "sim/Simulator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quenrix::Sim {

// One master of a Simulator seen as a BLE peripheral: the phone writes one request report to
// the write characteristic and the device answers with one notification on the notify
// characteristic. The simulated central (SimulatedBleCentral) owns one per advertised device.
// Not thread-safe: one owner thread, like the simulator port underneath.
class BlePeripheral {
public:
    // The notification form: the report header, then at most 237 payload bytes.
    static constexpr std::size_t kPacketHeaderSize = 7;
    static constexpr std::size_t kPacketDataSize = 237;
    static constexpr std::size_t kPacketSize = kPacketHeaderSize + kPacketDataSize;

    // `serial` as Simulator::ListSerials gives it. The peripheral keeps the fleet alive.
    BlePeripheral(Simulator& simulator, std::string serial);
    ~BlePeripheral();
    BlePeripheral(const BlePeripheral&) = delete;
    BlePeripheral& operator=(const BlePeripheral&) = delete;

    const std::string& Serial() const { return _serial; }

    // Feeds one written request to the firmware and returns the notification that answers it:
    // offset 0, the answer's total payload length, the chunk length (at most 237), the flags
    // byte of the firmware's reports (error bit included), the answering address, then the
    // first chunk of the payload. `written` is the 64-byte report; a longer buffer (the
    // 65-byte one the engine hands over) is cut to 64 bytes, a shorter one is zero-padded.
    // nullopt when no whole answer is due now: the master is unplugged, the request is only
    // the first chunk of a longer one, a report was dropped, or `written` lacks a header.
    std::optional<std::vector<std::uint8_t>> Exchange(std::span<const std::uint8_t> written);

private:
    struct Answer {
        std::uint8_t flags = 0;
        std::uint8_t address = 0;
        std::vector<std::uint8_t> payload;
    };
    std::optional<Answer> Transact(const Report& request);

    std::string _serial;
    std::unique_ptr<Simulator::Port> _port;
};

} // namespace Quenrix::Sim
