/*
 * Decides whether an aquatic plant has room to stand by testing an upright box against the world's
 * solid things, and keeps the answer by tile and plant seed. The answers hold for one flora scale,
 * so a call with another scale empties them before looking.
 */
#include <cmath>

#include "core/world/query_filter.h"
#include "core/world/static_box.h"
#include "core/world/world.h"
#include "render/resources/render_resources.h"
#include "streaming/water/tile_water.h"

namespace vantrel {

size_t PlantSeedHasher::operator()(uint64_t seed) const noexcept {
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < 8; ++i) {
        hash ^= (seed >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

bool RenderResources::IsAquaticPlantClear(const World& world, EntityID filterValue, TileCoord reference,
                                          const AquaticPlant& plant, float floraScale) {
    CheckOwnerThread();
    if (floraScale != clearanceScale_ || std::isnan(floraScale) || std::isnan(clearanceScale_)) {
        for (auto& [tile, plants] : clearanceCache_) plants.clear();
        clearanceScale_ = floraScale;
    }
    auto& plants = clearanceCache_[plant.position.Tile()];
    if (const auto hit = plants.find(plant.seed); hit != plants.end()) return hit->second;

    bool clear = false;
    Vec3 at;
    if (plant.position.InTileFrame(reference, at)) {
        const float s = floraScale * plant.height;
        const float h = 0.22f * s;
        const float k = AquaticPlantCatalogue().at(plant.kind).standFraction;
        // With scale 1 and height 2, s is 2 and h 0.44: the box is 0.88 wide and runs from 0.03
        // above at.y to 2 x standFraction above it.
        const Aabb box{at.x - h, at.y + 0.03f, at.z - h, at.x + h, at.y + s * k, at.z + h};
        clear = world.OverlapBox(MakeQueryFilter(filterValue, QueryMode::Solid), box, reference).empty();
    }
    plants[plant.seed] = clear;
    return clear;
}

}  // namespace vantrel
