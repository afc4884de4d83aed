#pragma once

#include <array>
#include <vector>

#include "streaming/distant/distant_chunk.h"

namespace vantrel {

struct SettlementBuilding;

// Colour indices of the far landscape: 0..5 the surface classes of terrain
// facets, then walls, roofs and trees.
inline constexpr uint8_t kFarWallColour = 6;
inline constexpr uint8_t kFarRoofColour = 7;
inline constexpr uint8_t kFarTreeColour = 8;

using FarColourTable = std::array<std::array<float, 3>, 9>;

// The plain colours, used when distant views are not vivid (and for walls,
// roofs and trees whenever no texture colour replaces them).
const FarColourTable& PlainFarColours();

// The lighting normal of a facing: straight up for 0, else tilted 37
// degrees towards (facing - 1) x 45 degrees from +x towards +z.
Vec3 FarFacingNormal(uint8_t facing);

// Appends the five faces of a box (no bottom) in wall colour: -z, +z, -x, +x
// and the top, two triangles each.
void AppendFarDetailBox(std::vector<FarFacet>& facets, const Vec3& centre, const Vec3& size);

// The far model of a building in its own frame, y = 0 at the floor: its
// shell boxes when it has no interior, else each wing as a box down to the
// foundation with a gabled roof whose ridge follows the roof-turned flag.
std::vector<FarFacet> BuildFarDetailBoxes(const SettlementBuilding& building);

}  // namespace vantrel
