/*
 * Names a building's surface textures and lays out the rails and posts of a paddock fence. The
 * texture functions pack the building's traits into one key and leave the choice to
 * BuildingSurfaceTexture. PaddockFenceParts first builds the fence with its gate towards -z and
 * flips the finished parts at the end if the building is turned.
 */
#include "sites/building/building_exterior.h"

#include <cmath>

#include "content/catalogue/surface_materials.h"

namespace vantrel {
namespace {

// One side of rails: two bars at knee and hip height.
void AddFenceRails(std::vector<ShellBox>& parts, float x, float z, float sizeX, float sizeZ) {
    for (float y : {0.48f, 1.05f}) parts.push_back({x, y, z, sizeX, 0.16f, sizeZ});
}

void AddFencePost(std::vector<ShellBox>& parts, float x, float z) {
    parts.push_back({x, 0.7f, z, 0.24f, 1.4f, 0.24f});
}

}  // namespace

std::string BuildingSurfaceTextureOf(const SettlementBuilding& building, std::string_view surface) {
    BuildingSurfaceKey key;
    key.kind = building.kind;
    key.guild_kind = building.guildBranch;
    key.no_interior = building.noInterior != 0;
    key.style_variant = static_cast<uint32_t>(building.style);
    return BuildingSurfaceTexture(key, surface);
}

std::string WallTextureName(const SettlementBuilding& building) { return BuildingSurfaceTextureOf(building, "wall"); }

std::string RoofTextureName(const SettlementBuilding& building) { return BuildingSurfaceTextureOf(building, "roof"); }

std::vector<ShellBox> PaddockFenceParts(const SettlementBuilding& building) {
    std::vector<ShellBox> parts;
    // Written as a negation so that a NaN width gives no fence, just as zero or less does.
    if (!(building.paddockWidth > 0.0f)) return parts;
    const float wp = building.paddockWidth;
    const float dp = building.paddockDepth;
    const float a = wp / 2.0f;
    const float b = dp / 2.0f;

    AddFenceRails(parts, -a, 0.0f, 0.18f, dp);
    AddFenceRails(parts, a, 0.0f, 0.18f, dp);
    AddFenceRails(parts, 0.0f, b, wp, 0.18f);
    // The front rails stop 2 short of the middle on each side: the gate.
    AddFenceRails(parts, -(a + 2.0f) / 2.0f, -b, a - 2.0f, 0.18f);
    AddFenceRails(parts, (a + 2.0f) / 2.0f, -b, a - 2.0f, 0.18f);

    for (int j = 0; j <= 4; ++j) {
        const float x = static_cast<float>(j) * wp / 4.0f - a;
        // A post nearer than 2 to the middle would stand in the gate. With a width of 12, x runs
        // -6, -3, 0, 3, 6 and the one at 0 is left out.
        if (std::fabs(x) >= 2.0f) AddFencePost(parts, x, -b);
        AddFencePost(parts, x, b);
    }
    // Runs from 1 to 3 because the loop above has already set the corner posts.
    for (int j = 1; j <= 3; ++j) {
        const float z = static_cast<float>(j) * dp / 4.0f - b;
        AddFencePost(parts, -a, z);
        AddFencePost(parts, a, z);
    }
    AddFencePost(parts, -2.0f, -b);
    AddFencePost(parts, 2.0f, -b);

    // The fence is the same on both sides of x = 0, so flipping z equals a half turn.
    if (std::fmod(building.rotation, 360.0f) == 180.0f) {
        for (ShellBox& box : parts) box.centreZ = -box.centreZ;
    }
    return parts;
}

}  // namespace vantrel
