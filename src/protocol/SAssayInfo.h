#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Quenrix {

// The cartridge's 52-byte assay block. Every field is optional text (absent = null);
// characters are stored as their low byte.
class SAssayInfo {
public:
    static constexpr std::size_t kSize = 52;
    using Block = std::array<std::uint8_t, kSize>;

    std::optional<std::string> szSerial;           // offset 0, room 9
    std::optional<std::string> szExpiryDate;       // offset 9: dd?mm?yy -> 6 digits
    std::optional<std::string> szLot;              // offset 15, room 7
    std::optional<std::string> szCartridgeVersion; // offset 22, 2 characters
    std::optional<std::string> szDiseaseCode;      // offset 24, 2 characters
    std::optional<std::string> szStarted;          // offset 26, 1 character
    std::optional<std::string> szFinished;         // offset 27, 1 character
    std::optional<std::string> szResult;           // offset 28, room 4
    std::optional<std::string> szSampleId;         // offset 32, room 20

    // The block with absent fields left zero. Fails (nullopt) when a text does not fit its
    // room, or a fixed-width field is shorter than the characters it must supply.
    std::optional<Block> Serialize() const;
};

} // namespace Quenrix
