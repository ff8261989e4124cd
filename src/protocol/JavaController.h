#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quenrix {

// The hexadecimal text form in which reports cross the host plugin (IHostPlugin). Pure
// functions; safe from any thread. The plugin's message receiver is part of the application
// layer.
class JavaController final {
public:
    JavaController() = delete;

    // Two lower-case hexadecimal digits per byte, in order.
    static std::string ByteArrayToString(std::span<const std::uint8_t> bytes);
    // The bytes of each pair of digits (upper or lower case) from the start; nullopt when the
    // text has odd length or any character that is not a hexadecimal digit. "" gives no bytes.
    static std::optional<std::vector<std::uint8_t>> StringToByteArray(std::string_view text);
};

} // namespace Quenrix
