#pragma once

#include <cstdint>

namespace vantrel {

// One wing of a building: a box of walls with a gabled roof, in
// building-local units (x across the width, z across the depth, door on -z).
struct BuildingWing {
    float x = 0.0f;
    float z = 0.0f;
    float width = 0.0f;
    float depth = 0.0f;
    float wallHeight = 0.0f;
    float roofHeight = 0.0f;  // ridge above the walls
    uint8_t main = 0;         // 1 for the main body, 0 for a side wing
};

// One solid part of a building's shell: centre and full size, building-local,
// y measured up from the floor.
struct ShellBox {
    float centreX = 0.0f;
    float centreY = 0.0f;
    float centreZ = 0.0f;
    float sizeX = 0.0f;
    float sizeY = 0.0f;
    float sizeZ = 0.0f;
};

}  // namespace vantrel
