/*
 * Turns a numeric error code into a fixed text tag by binary search in a constant table. A code
 * without a row, zero and negative ones included, yields "ErrorUnknown" and not a failure.
 */
#include "protocol/Errors.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Quenrix {

namespace {

// Rows must stay in ascending code order, and the array size must change with them. A size left
// too large adds zero-filled rows at the end, which break the order and stop the build.
constexpr std::array<std::pair<int, const char*>, 32> kTags{{
    {0x101, "ErrorNoConnectServomotor"},
    {0x102, "ErrorNoConnectHeater"},
    {0x103, "ErrorNoConnectOptical"},
    {0x104, "ErrorNoConnectRFID"},
    {0x105, "ErrorNoConnectTemperatureSensor"},
    {0x106, "ErrorNoConnectPressureSensor"},
    {0x107, "ErrorNoConnectChargeCircuit"},
    {0x108, "ErrorNoConnectPowerSupply"},
    {0x109, "ErrorNoConnectAccelerometer"},
    {0x10A, "ErrorNoConnectDisplay"},
    {0x201, "ErrorCurrentServomotor"},
    {0x202, "ErrorCurrentAccumulator"},
    {0x203, "ErrorCurrentCommonLine"},
    {0x301, "ErrorOverheatServomotor"},
    {0x302, "ErrorOverheatHeater"},
    {0x303, "ErrorOverheatHeaterAnalyse"},
    {0x401, "ErrorStartPositionServomotor"},
    {0x402, "ErrorStartPositionAccelerometer"},
    {0x403, "ErrorStartPositionRFID"},
    {0x501, "ErrorUnreachServomotor"},
    {0x502, "ErrorWrongPositionAccelerometer"},
    {0x503, "ErrorAssayRejectDuringTest"},
    {0x601, "ErrorPressureNotChanging"},
    {0x602, "ErrorPressureAreInsufficient"},
    {0x701, "ErrorLowTemperatureOnChannel"},
    {0x801, "ErrorIncorrectValuesOptical"},
    {0x901, "ErrorAssayRead"},
    {0x902, "ErrorAssayWrite"},
    {0xA01, "ErrorUpdate"},
    {0xB01, "ErrorBatteryOvervoltage"},
    {0xB02, "ErrorBatteryUndervoltage"},
    {0xB03, "ErrorBatteryState"},
}};

// The binary search depends on this order. Equal neighbours pass the check, and the lookup would
// then return the first of them.
static_assert(std::is_sorted(kTags.begin(), kTags.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));

} // namespace

std::string Errors::GetTag(int errorFromDevice)
{
    auto it = std::lower_bound(kTags.begin(), kTags.end(), errorFromDevice,
                               [](const auto& entry, int code) { return entry.first < code; });
    // The search gives the first row not below the code, so equality still has to be tested: 0x204
    // lands on 0x301. Codes above 0xB03 land on the end, which must not be dereferenced.
    if (it != kTags.end() && it->first == errorFromDevice)
        return it->second;
    return "ErrorUnknown";
}

} // namespace Quenrix
