#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Quenrix {

// Raw points as the devices send them: one row per point, one column per optical channel.
using RawPointRow = std::array<std::uint16_t, 4>;
using RawPoints = std::vector<RawPointRow>;

} // namespace Quenrix
