/*
 * Reads and checks members of JSON objects, reporting bad input through a reason string or an
 * empty optional. The field readers write `why` only while it is empty, so a caller can read
 * several members in a row and test `why` once; a returned 0 or empty string does not show failure
 * by itself. CurveFromJson builds on StringField and needs `why` empty on entry, because it takes
 * a non-empty one as its own failure. No state is kept between calls.
 */
#include "sim/JsonFields.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace Quenrix::Sim {

namespace {

struct StatusName {
    DeviceStatus status;
    std::string_view name;
};
constexpr StatusName kStatusNames[] = {
    {DeviceStatus::Initialization, "Initialization"},
    {DeviceStatus::Available, "Available"},
    {DeviceStatus::Ready, "Ready"},
    {DeviceStatus::InProgress, "InProgress"},
    {DeviceStatus::Finished, "Finished"},
    {DeviceStatus::Error, "Error"},
    {DeviceStatus::Maintenance, "Maintenance"},
    {DeviceStatus::FirmwareUpdate, "FirmwareUpdate"},
    {DeviceStatus::Warning, "Warning"},
};

struct AssayName {
    AssayStatus status;
    std::string_view name;
};
constexpr AssayName kAssayNames[] = {
    {AssayStatus::Rejected, "Rejected"},
    {AssayStatus::Injected, "Injected"},
    {AssayStatus::Ready, "Ready"},
    {AssayStatus::Used, "Used"},
    {AssayStatus::Expired, "Expired"},
    {AssayStatus::Error, "Error"},
    {AssayStatus::UnsupportedFirmware, "UnsupportedFirmware"},
    {AssayStatus::UnsupportedSoftware, "UnsupportedSoftware"},
};

// Gives the same value for 1793, 1793.0 and "0x701", and nothing for 80.5, "" or "12x". The caller
// checks the range.
std::optional<std::int64_t> IntegerOf(const Json& value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 9e15 lies just under 2^53, so a double below it holds whole numbers exactly and the cast
        // cannot overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15)
            return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    std::string_view digits = text;
    int base = 10;
    // The prefix counts only with something after it: a bare "0x" is parsed as decimal, stops at
    // the 'x' and is refused below.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    std::int64_t result = 0;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), result, base);
    // from_chars stops at the first character it cannot use without calling that an error, so
    // `end` must be compared with the end of the text to refuse trailing characters. A value too
    // large for 64 bits shows up in `ec`.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return result;
}

} // namespace

std::string StringField(const Json& object, const char* key, std::string& why)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        if (why.empty())
            why = std::string("'") + key + "' must be a string";
        return {};
    }
    return it->get<std::string>();
}

std::int64_t IntField(const Json& object, const char* key, std::int64_t low, std::int64_t high,
                      std::string& why)
{
    const auto it = object.find(key);
    const auto value = it == object.end() ? std::nullopt : IntegerOf(*it);
    // A missing member, a wrong type and a value out of range all end here and share one reason.
    if (!value || *value < low || *value > high) {
        if (why.empty())
            why = std::string("'") + key + "' must be an integer from " + std::to_string(low)
                  + " to " + std::to_string(high);
        return 0;
    }
    return *value;
}

double NumberField(const Json& object, const char* key, double low, double high, std::string& why)
{
    const auto it = object.find(key);
    // The negated comparisons make a NaN fail as well. Unlike IntField, this refuses a number
    // written as a string.
    if (it == object.end() || !it->is_number() || !(it->get<double>() >= low)
        || !(it->get<double>() <= high)) {
        if (why.empty())
            why = std::string("'") + key + "' must be a number from " + std::to_string(low) + " to "
                  + std::to_string(high);
        return 0;
    }
    return it->get<double>();
}

std::optional<CurveModel> CurveFromJson(const Json& entry, std::uint64_t variant, std::string& why)
{
    if (!entry.is_object()) {
        why = "a curve must be an object with 'model' and optional 'cq'";
        return std::nullopt;
    }
    const std::string model = StringField(entry, "model", why);
    if (!why.empty())
        return std::nullopt;
    const auto kind = CurveKindFromName(model);
    if (!kind) {
        why = "unknown curve model '" + model + "' (positive, negative, invalid)";
        return std::nullopt;
    }
    CurveModel curve = CurveModel::Make(*kind, variant);
    // Without `cq` the values from Make stand; with it, all four are replaced. A bad value returns
    // nothing, so a half-replaced curve never reaches the caller.
    if (const auto it = entry.find("cq"); it != entry.end()) {
        if (!it->is_array() || it->size() != 4) {
            why = "'cq' must be an array of 4 numbers (minutes, 0: none)";
            return std::nullopt;
        }
        for (std::size_t c = 0; c < 4; ++c) {
            const Json& q = (*it)[c];
            if (!q.is_number() || !(q.get<double>() >= 0) || !(q.get<double>() <= 240)) {
                why = "'cq' values must be numbers from 0 to 240";
                return std::nullopt;
            }
            curve.cq[c] = q.get<double>();
        }
    }
    return curve;
}

std::optional<AssayStatus> AssayFromName(std::string_view name)
{
    for (const AssayName& a : kAssayNames)
        if (a.name == name)
            return a.status;
    return std::nullopt;
}

std::optional<DeviceStatus> DeviceStatusFromJson(const Json& value)
{
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        for (const StatusName& s : kStatusNames)
            if (s.name == name)
                return s.status;
    }
    // Numbers are not looked up in the name table, so the result may be a state without a name
    // there. A number in quotes, such as "3", was compared with the names above and is refused
    // here.
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n >= 0 && n <= 255)
            return static_cast<DeviceStatus>(n);
    }
    return std::nullopt;
}

} // namespace Quenrix::Sim
