/*
 * Turns a terrain height into a colour through two linear ramps, one below 0 and one from 0 up.
 */
#include "worldgen/map/world_map_colours.h"

#include <algorithm>

namespace vantrel {

std::array<uint8_t, 3> HeightRampColour(float height) {
    auto byte = [](float v) { return static_cast<uint8_t>(v); };
    if (height < 0.0f) {
        const float t = std::clamp((height + 8.0f) * 0.125f, 0.0f, 1.0f);
        return {byte(18.0f * t + 12.0f), byte(47.0f * t + 28.0f), byte(58.0f * t + 48.0f)};
    }
    // Height 60 gives t = 1 and (220, 218, 183).
    const float t = std::clamp(height / 60.0f, 0.0f, 1.0f);
    return {byte(148.0f * t + 72.0f), byte(113.0f * t + 105.0f), byte(121.0f * t + 62.0f)};
}

}  // namespace vantrel
