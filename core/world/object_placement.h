#pragma once

namespace vantrel {

// Where and how large to place an object relative to an anchor tile.
struct ObjectPlacement {
    // Metres from the anchor tile's centre, y up; any size (normalisation
    // carries it into the tile numbers).
    float localX = 0.0f;
    float localY = 0.0f;
    float localZ = 0.0f;
    // Degrees.
    float pitch = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;
    // Multipliers of the definition's size.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float scaleZ = 1.0f;
};

}  // namespace vantrel
