/*
 * Builds coarse triangle models of buildings for the far landscape, along with the plain colours
 * and lighting normals that go with them. BuildFarDetailBoxes turns shell parts or wings into
 * boxes through AppendFarDetailBox and puts a gabled roof on each wing. The facets carry a colour
 * index and a facing number rather than actual values; PlainFarColours and FarFacingNormal
 * translate these.
 */
#include "render/far/far_detail_model.h"

#include <cmath>
#include <numbers>

#include "sites/building/settlement_building.h"

namespace vantrel {
namespace {

// Facings: 1 +x, 3 +z, 5 -x, 7 -z.
constexpr uint8_t kFacingPlusX = 1, kFacingPlusZ = 3, kFacingMinusX = 5, kFacingMinusZ = 7;

// Splits along the a to c diagonal, so the corners must be passed in order around the edge.
void Quad(std::vector<FarFacet>& out, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, uint8_t colour,
          uint8_t facing) {
    out.push_back({a, b, c, colour, facing});
    out.push_back({a, c, d, colour, facing});
}

// The wing's x and z are its centre, and the roof ends flush with the walls. A wing at the origin,
// 8 wide and 6 deep with walls of 3 and a roof of 2, has its ridge along x from (-4, 5, 0) to (4,
// 5, 0) and its eaves at y = 3, z = -3 and 3. The gable triangles take the wall colour because
// they continue the walls.
void AppendWingRoof(std::vector<FarFacet>& out, const BuildingWing& w, bool ridgeAlongX) {
    const float x0 = w.x - w.width / 2, x1 = w.x + w.width / 2;
    const float z0 = w.z - w.depth / 2, z1 = w.z + w.depth / 2;
    const float eaves = w.wallHeight, ridge = w.wallHeight + w.roofHeight;
    if (ridgeAlongX) {
        Quad(out, {x0, eaves, z0}, {x1, eaves, z0}, {x1, ridge, w.z}, {x0, ridge, w.z}, kFarRoofColour, kFacingMinusZ);
        Quad(out, {x1, eaves, z1}, {x0, eaves, z1}, {x0, ridge, w.z}, {x1, ridge, w.z}, kFarRoofColour, kFacingPlusZ);
        out.push_back({{x0, eaves, z1}, {x0, eaves, z0}, {x0, ridge, w.z}, kFarWallColour, kFacingMinusX});
        out.push_back({{x1, eaves, z0}, {x1, eaves, z1}, {x1, ridge, w.z}, kFarWallColour, kFacingPlusX});
    } else {
        Quad(out, {x0, eaves, z1}, {x0, eaves, z0}, {w.x, ridge, z0}, {w.x, ridge, z1}, kFarRoofColour, kFacingMinusX);
        Quad(out, {x1, eaves, z0}, {x1, eaves, z1}, {w.x, ridge, z1}, {w.x, ridge, z0}, kFarRoofColour, kFacingPlusX);
        out.push_back({{x0, eaves, z0}, {x1, eaves, z0}, {w.x, ridge, z0}, kFarWallColour, kFacingMinusZ});
        out.push_back({{x1, eaves, z1}, {x0, eaves, z1}, {w.x, ridge, z1}, kFarWallColour, kFacingPlusZ});
    }
}

}  // namespace

const FarColourTable& PlainFarColours() {
    // The order is the colour index: entries 6, 7 and 8 must stay walls, roofs and trees to match
    // the constants.
    static const FarColourTable table = {{
        {0.65f, 0.58f, 0.43f},
        {0.26f, 0.36f, 0.12f},
        {0.39f, 0.40f, 0.37f},
        {0.48f, 0.43f, 0.32f},
        {0.48f, 0.47f, 0.42f},
        {0.48f, 0.47f, 0.42f},
        {0.48f, 0.44f, 0.37f},
        {0.30f, 0.22f, 0.17f},
        {0.10f, 0.22f, 0.14f},
    }};
    return table;
}

Vec3 FarFacingNormal(uint8_t facing) {
    if (facing == 0) return {0.0f, 1.0f, 0.0f};
    // Facing 3 gives 90 degrees and the normal (0, 0.8, 0.6). The factors 0.6 and 0.8 keep the
    // length at 1 for each angle.
    const double a = (facing - 1) * std::numbers::pi / 4.0;
    return {static_cast<float>(0.6 * std::cos(a)), 0.8f, static_cast<float>(0.6 * std::sin(a))};
}

void AppendFarDetailBox(std::vector<FarFacet>& facets, const Vec3& centre, const Vec3& size) {
    const float x0 = centre.x - size.x / 2, x1 = centre.x + size.x / 2;
    const float y0 = centre.y - size.y / 2, y1 = centre.y + size.y / 2;
    const float z0 = centre.z - size.z / 2, z1 = centre.z + size.z / 2;
    Quad(facets, {x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, kFarWallColour, kFacingMinusZ);
    Quad(facets, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, kFarWallColour, kFacingPlusZ);
    Quad(facets, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, kFarWallColour, kFacingMinusX);
    Quad(facets, {x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, kFarWallColour, kFacingPlusX);
    // Facing 0 gives the top an upright normal.
    Quad(facets, {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, kFarWallColour, 0);
}

std::vector<FarFacet> BuildFarDetailBoxes(const SettlementBuilding& building) {
    std::vector<FarFacet> facets;
    // Both branches work in the building's own frame, but only the wings get roofs.
    if (!building.HasInterior()) {
        for (const ShellBox& part : building.ShellParts()) {
            AppendFarDetailBox(facets, {part.centreX, part.centreY, part.centreZ}, {part.sizeX, part.sizeY, part.sizeZ});
        }
        return facets;
    }
    const float foundation = building.foundationDepth;
    for (const BuildingWing& wing : building.ShapeWings()) {
        // With a foundation of 1 and walls of 3 the centre is at y = 1 and the height is 4, so the
        // box runs from -1 to 3 and the roof starts where it ends.
        AppendFarDetailBox(facets, {wing.x, (wing.wallHeight - foundation) / 2, wing.z},
                           {wing.width, foundation + wing.wallHeight, wing.depth});
        // One flag sets the ridge direction for all wings of the building.
        AppendWingRoof(facets, wing, building.roofTurned != 0);
    }
    return facets;
}

}  // namespace vantrel
