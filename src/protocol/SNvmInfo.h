#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Quenrix {

// The device's 80-byte non-volatile record of the test it runs, written at the start so a
// running test can be picked up again after a reconnection.
//
// Layout: 0 TimeUTC (u32 big-endian), 4 ID (UTF-16LE, 16 characters), 36 QrCode (i64
// little-endian), 44 QrAdditional (UTF-16LE, 18 characters).
class SNvmInfo {
public:
    static constexpr std::size_t kSize = 80;
    static constexpr std::size_t kIdChars = 16;
    static constexpr std::size_t kAdditionalChars = 18;
    using Block = std::array<std::uint8_t, kSize>;

    std::array<std::uint8_t, 4> Channels{}; // not part of the record on the device
    std::uint32_t TimeUTC = 0;              // test start, Unix seconds
    std::u16string ID;                      // cartridge identifier
    std::string QrCode;                     // the test code in decimal digits
    std::u16string QrAdditional;

    // Fails (nullopt) when QrCode is not a signed 64-bit decimal integer, or ID or
    // QrAdditional is longer than its room (it would overrun the next field).
    std::optional<Block> Serialize() const;

    // Reads the first 80 bytes; shorter input leaves the record unchanged. ID and
    // QrAdditional keep their trailing NULs; QrCode reads back with at least 16 digits.
    void Deserialize(std::span<const std::uint8_t> bytes);

    std::string ToString() const;
};

} // namespace Quenrix
