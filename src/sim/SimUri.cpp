#include "sim/SimUri.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace Quenrix::Sim::Uri {

void Fail(std::string_view uri, const std::string& why, std::string* error)
{
    if (error != nullptr)
        *error = "'" + std::string(uri) + "': " + why;
}

std::optional<Parts> Split(std::string_view uri, std::string_view scheme, std::string* error)
{
    if (uri.substr(0, scheme.size()) != scheme) {
        Fail(uri, "the address starts with " + std::string(scheme), error);
        return std::nullopt;
    }
    const std::string_view rest = uri.substr(scheme.size());
    const std::size_t q = rest.find('?');
    Parts parts;
    parts.count = rest.substr(0, q);
    std::string_view query = q == std::string_view::npos ? std::string_view() : rest.substr(q + 1);
    // A trailing '&' leaves nothing to read and is accepted, but an empty pair between two '&' has
    // no '=' and fails. Only the first '=' splits, so a value may contain more of them.
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            Fail(uri, "'" + std::string(pair) + "' is not NAME=VALUE", error);
            return std::nullopt;
        }
        parts.parameters.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    }
    return parts;
}

std::optional<std::string> ParseSpeed(std::string_view text, double& speed)
{
    // The number parser also reads "inf" and "nan", hence the finite check.
    if (!ParseNumber(text, speed) || !std::isfinite(speed) || !(speed > 0) || speed > 1e6)
        return "speed must be a number above 0 (up to 1000000)";
    return std::nullopt;
}

std::optional<std::string> ParseSeed(std::string_view text, std::uint64_t& seed)
{
    if (!ParseNumber(text, seed))
        return "seed must be an unsigned 64-bit integer";
    return std::nullopt;
}

std::optional<std::string> PercentDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size()
            || std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr
                   != text.data() + i + 3)
            return std::nullopt;
        out.push_back(static_cast<char>(value));
        i += 2;
    }
    return out;
}

} // namespace Quenrix::Sim::Uri
