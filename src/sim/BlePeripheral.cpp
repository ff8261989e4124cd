#include "sim/BlePeripheral.h"

#include "base/ByteOrder.h"

#include <algorithm>

namespace Quenrix::Sim {

BlePeripheral::BlePeripheral(Simulator& simulator, std::string serial)
    : _serial(std::move(serial)), _port(simulator.OpenPort())
{
}

BlePeripheral::~BlePeripheral() = default;

std::optional<std::vector<std::uint8_t>>
BlePeripheral::Exchange(std::span<const std::uint8_t> written)
{
    if (written.size() < kPacketHeaderSize)
        return std::nullopt;
    Report request{};
    std::copy_n(written.begin(), std::min(written.size(), request.size()), request.begin());

    // Opened per exchange, like the host's transaction: a master that was unplugged and
    // plugged back in answers again, and nothing left over from an earlier request remains.
    if (!_port->Open(_serial))
        return std::nullopt;
    const std::optional<Answer> answer = Transact(request);
    _port->Close();
    if (!answer)
        return std::nullopt;

    const std::size_t total = answer->payload.size();
    const std::size_t chunk = std::min(total, kPacketDataSize);
    std::vector<std::uint8_t> packet(kPacketHeaderSize + chunk, 0);
    WriteLE<std::uint16_t>(packet, 2, static_cast<std::uint16_t>(total));
    packet[4] = static_cast<std::uint8_t>(chunk);
    packet[5] = answer->flags;
    packet[6] = answer->address;
    std::copy_n(answer->payload.begin(), chunk, packet.begin() + kPacketHeaderSize);
    return packet;
}

std::optional<BlePeripheral::Answer> BlePeripheral::Transact(const Report& request)
{
    constexpr std::size_t kHeader = kPacketHeaderSize;
    Report report{};
    if (!_port->Write(request) || !_port->Read(report))
        return std::nullopt;

    Answer answer;
    answer.flags = report[5];
    answer.address = report[6];
    answer.payload.assign(ReadLE<std::uint16_t>(report, 2), 0);
    const std::size_t total = answer.payload.size();
    std::size_t received = 0;
    for (;;) {
        // Each chunk goes where its offset says; the firmware sends them in order, so the
        // answer is whole once as many bytes as the total have arrived.
        const std::size_t offset = ReadLE<std::uint16_t>(report, 0);
        const std::size_t length = std::min<std::size_t>(report[4], kReportSize - kHeader);
        if (offset < total) {
            const std::size_t n = std::min(length, total - offset);
            std::copy_n(report.begin() + kHeader, n,
                        answer.payload.begin() + static_cast<std::ptrdiff_t>(offset));
        }
        received += length;
        if (received >= total)
            return answer;
        if (length == 0 || !_port->Read(report))
            return std::nullopt;
    }
}

} // namespace Quenrix::Sim
