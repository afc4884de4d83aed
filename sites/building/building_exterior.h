#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sites/building/building_shell.h"
#include "sites/building/settlement_building.h"

namespace vantrel {

// The texture of one surface of a building ("wall", "roof", "window", "door",
// "interior", "floor", "ceiling"), chosen by its kind, guild branch and style.
std::string BuildingSurfaceTextureOf(const SettlementBuilding& building, std::string_view surface);
std::string WallTextureName(const SettlementBuilding& building);
std::string RoofTextureName(const SettlementBuilding& building);

// The rails and posts of a stable's paddock fence, relative to the paddock's
// centre on world axes (the paddock is never turned): empty without a
// paddock. The 4-unit gate gap faces -z, or +z for a building turned 180.
std::vector<ShellBox> PaddockFenceParts(const SettlementBuilding& building);

}  // namespace vantrel
