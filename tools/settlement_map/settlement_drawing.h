#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sites/settlement/settlement_world.h"

namespace vantrel::tools {

// An RGB picture, row-major from the top (north, -z) down.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
};

// Draws settlement `index` from above, `pixelsPerUnit` pixels to a unit:
// walk grid (cities), farm fields, streets, piers, buildings by kind with
// their doors, paddocks and yards.
Picture DrawSettlement(const SettlementWorld& world, size_t index, double pixelsPerUnit);

// Writes the picture as a PNG; false on failure.
bool WritePng(const Picture& picture, const std::string& path);

}  // namespace vantrel::tools
