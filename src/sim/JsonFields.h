#pragma once

#include "protocol/Enums.h"
#include "sim/CurveModel.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Members of the simulator's JSON, control lines and scenario files alike, read with one
// syntax and one set of reasons. A field reader gives the value, or 0 and, while `why` is
// still empty, the reason (so a line reports its first fault).
namespace Quenrix::Sim {

using Json = nlohmann::json;

// "'KEY' must be a string"
std::string StringField(const Json& object, const char* key, std::string& why);
// A JSON integer, an integral number, or a string holding a decimal or 0x-prefixed hexadecimal
// integer, within low..high: "'KEY' must be an integer from LOW to HIGH".
std::int64_t IntField(const Json& object, const char* key, std::int64_t low, std::int64_t high,
                      std::string& why);
// A JSON number within low..high: "'KEY' must be a number from LOW to HIGH", the bounds as
// std::to_string writes them (0.000000).
double NumberField(const Json& object, const char* key, double low, double high, std::string& why);

// {"model": "positive" | "negative" | "invalid", "cq": [4 numbers 0..240]} (cq optional, in
// minutes, 0: no crossing), its shape varied by `variant`. Sets `why` on failure.
std::optional<CurveModel> CurveFromJson(const Json& entry, std::uint64_t variant, std::string& why);

// The names are the enumerators' own, case-sensitive ("Injected", "Maintenance").
std::optional<AssayStatus> AssayFromName(std::string_view name);
// A state's name, or any number from 0 to 255.
std::optional<DeviceStatus> DeviceStatusFromJson(const Json& value);

} // namespace Quenrix::Sim
