#pragma once

#include <array>
#include <cstdint>

namespace vantrel {

// World-map colour of a terrain height: blue by depth below 0 (deepest at -8
// and below), green to pale by height above (palest at 60 and above). Each
// channel is computed in float and truncated to a byte.
std::array<uint8_t, 3> HeightRampColour(float height);

}  // namespace vantrel
