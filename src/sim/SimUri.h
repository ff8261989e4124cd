#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The shape the simulator's transport addresses share: "scheme:COUNT?NAME=VALUE&NAME=VALUE",
// with the checks every such address makes of its speed and seed. Errors are one line,
// "'URI': reason", as the command line prints them. The options of each address are listed
// where it is read: `sim:` (clusters, devices, standalone masters, speed, seed, faults,
// scenario) in sim/SimConfig.h.
namespace Quenrix::Sim::Uri {

struct Parts {
    std::string_view count;
    std::vector<std::pair<std::string_view, std::string_view>> parameters;
};

// Nullopt (and the reason in `error`) for another scheme or a parameter without "=".
std::optional<Parts> Split(std::string_view uri, std::string_view scheme, std::string* error);

// "'URI': why" into `error` (when given).
void Fail(std::string_view uri, const std::string& why, std::string* error);

// The whole text as a number of T.
template <typename T>
bool ParseNumber(std::string_view text, T& value)
{
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Device time per real time: above 0, up to a million. The reason when not.
std::optional<std::string> ParseSpeed(std::string_view text, double& speed);
std::optional<std::string> ParseSeed(std::string_view text, std::uint64_t& seed);

// A value with %XX escapes decoded; nullopt for a broken escape.
std::optional<std::string> PercentDecode(std::string_view text);

} // namespace Quenrix::Sim::Uri
