#pragma once

#include <cstdint>
#include <vector>

#include "core/math/world_position.h"

namespace vantrel {

class MacroWorld;

// A place on a north- or south-facing coast where a town or harbour can
// stand: flat land set back from the shoreline with deep water in front.
struct ShoreSite {
    WorldPosition position;  // y = 0
    int32_t side = 1;        // -1: water toward smaller z, +1: toward larger z
    int32_t landmass = 0;    // landform landmass id, 1 and up
    int32_t landmassCells = 0;
    bool large = false;      // landmass of 500 cells or more
};

// Shore sites of a macro world, best first: flat ground near 4 units above
// the sea, at most 1 per small and 8 per large landmass, spaced 500 (small)
// or 700 (large) units from every site chosen before. Empty below version 3.
// Reads only the plain height map and the landform.
std::vector<ShoreSite> ScanShoreSites(const MacroWorld& world);

}  // namespace vantrel
