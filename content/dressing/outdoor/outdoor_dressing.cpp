/*
 * Turns settlement structures and scattered props into the entities of one tile. DressTileOutdoors
 * first adds docks, hulls and carriages to the world, then runs the scatters, for which
 * OutdoorPropSpotTest judges terrain, roads and the room left in that world. Scattered props wait
 * in a list until the last scatter has run, so no scatter is influenced by the props of an earlier
 * one. Ids are collected in the order of creation.
 */
#include "content/dressing/outdoor/outdoor_dressing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/dressing/scatter/decoration_scatter.h"
#include "content/dressing/scatter/dressing_entities.h"
#include "core/math/hash.h"
#include "core/world/world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagRockClus = TagValue("ROCKCLUS");
constexpr uint64_t kTagSaplings = TagValue("SAPLINGS");
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;

// x runs across and z along the carriage, relative to the stop's pad; height is added to the
// ground under that point, not under the pad.
struct CarriagePart {
    float x, height, z;
    Vec3 size;
};

// Negative z is the front: the shafts, 4.3 long around -3.8, reach from -1.65, overlapping the
// bed's front edge at -1.8, out to -5.95, past the horses' centres at -4.8.
constexpr CarriagePart kCarriageParts[] = {
    {0.0f, 1.0f, 0.0f, {2.8f, 0.4f, 3.6f}},      // wagon bed
    {-1.3f, 1.6f, 0.0f, {0.2f, 1.2f, 3.6f}},     // left side board
    {1.3f, 1.6f, 0.0f, {0.2f, 1.2f, 3.6f}},      // right side board
    {0.0f, 1.6f, 1.7f, {2.8f, 1.2f, 0.2f}},      // back board
    {0.0f, 1.7f, -1.5f, {2.7f, 0.25f, 0.7f}},    // front bench
    {-1.5f, 0.8f, -3.8f, {0.15f, 0.15f, 4.3f}},  // shafts
    {1.5f, 0.8f, -3.8f, {0.15f, 0.15f, 4.3f}},
};

// Adds an entity and records its id for the tile.
Entity& Add(World& world, std::unique_ptr<Entity> entity, std::vector<EntityID>& made) {
    // The reference is taken before the move empties the pointer, and the id is read after the
    // world has taken the entity.
    Entity& e = *entity;
    world.AddEntity(std::move(entity));
    made.push_back(e.id);
    return e;
}

// p is a copy because Normalize edits it; when that fails the entity keeps its default position.
// Callers add the visual and may replace the collider shape.
std::unique_ptr<Entity> SolidYawBox(WorldPosition p, float yaw, const Vec3& size) {
    auto e = std::make_unique<Entity>(EntityType::Scenery);
    if (p.Normalize()) e->SetPosition(p);
    e->SetYaw(yaw);
    e->SetScale(size);
    e->SetColliderShape(ColliderShape::YawBox);
    e->SetCollidable(true);
    e->solid = true;
    return e;
}

// A point of a carriage's frame (across, along) on the ground.
WorldPosition CarriagePoint(const World& world, const WorldPosition& pad, float theta, float x, float z, float height) {
    WorldPosition p = pad;
    // Turns the point by theta about the vertical axis: at yaw 90 the point (0, -4.8) becomes the
    // offset (-4.8, 0).
    p.Offset({std::cos(theta) * x + std::sin(theta) * z, 0.0f, std::cos(theta) * z - std::sin(theta) * x});
    p.localY = (world.groundHeight ? world.groundHeight(p) : 0.0f) + height;
    return p;
}

void AddCarriage(World& world, const TravelStop& stop, const CharacterFrameSize& horse, std::vector<EntityID>& made) {
    const float theta = stop.yaw * kRadiansPerDegree;
    for (const CarriagePart& part : kCarriageParts) {
        auto box = SolidYawBox(CarriagePoint(world, stop.pad, theta, part.x, part.z, part.height), stop.yaw, part.size);
        box->visual.kind = kVisualKindBox;
        box->visual.material = "wood";
        Add(world, std::move(box), made);
    }
    for (float x : {-0.8f, 0.8f}) {
        auto animal = SolidYawBox(CarriagePoint(world, stop.pad, theta, x, -4.8f, 0.0f), stop.yaw, {1.0f, 2.1f, 2.4f});
        animal->visual.kind = kVisualKindCharacterSprite;
        animal->visual.spriteSet = "civilian/horse";
        animal->visual.material = "horse_idle";
        animal->visual.spriteFacing = stop.yaw;
        // Makes referenceHeight pixels span 2.1 units, the collider's height: with 42 pixels, one
        // pixel is 0.05 units and a 64-pixel frame is 3.2 wide. Zero skips this and the division
        // by it.
        if (horse.referenceHeight > 0) {
            const float unit = 2.1f / static_cast<float>(horse.referenceHeight);
            animal->visual.spriteWidth = static_cast<float>(horse.frameWidth) * unit;
            animal->visual.spriteHeight = static_cast<float>(horse.frameHeight) * unit;
        }
        Add(world, std::move(animal), made);
    }
}

}  // namespace

bool OutdoorPropSpotTest(const World& world, TileCoord tile, const MacroWorld& macro, const WorldSites* sites,
                         bool farmland, float x, float z, const DecorationAsset& asset, WorldPosition& out) {
    // Footprint plus margin must stay within 63.9: a radius of 0.8 gives r = 1, so |x| may reach
    // 62.9.
    const float r = asset.placement_radius + 0.2f;
    if (std::fabs(x) + r > 63.9f || std::fabs(z) + r > 63.9f) return false;
    WorldPosition p;
    p.tileX = tile.x;
    p.tileZ = tile.z;
    p.localX = x;
    p.localZ = z;
    if (!macro.IsOpenGround(p)) return false;
    const SettlementWorld* settlements = SettlementWorldOf(macro);
    if (settlements && settlements->IsOnQuayOrPier(p, r)) return false;
    // The clearing weights are not tested for farmland, so a field inside a clearing can still
    // take props. Without settlements there are no fields and the spot fails.
    if (farmland) {
        if (!settlements || !settlements->FindFarmFieldAt(p, r)) return false;
    } else {
        if (settlements && settlements->ClearingWeight(p, nullptr) > 0.05f) return false;
        if (const auto& d = macro.Dungeons(); d && d->ClearingWeight(p, nullptr) > 0.01f) return false;
    }
    if (sites && sites->RoadKindAt(p, true, r + 0.7f) != 0) return false;
    float lowest = 0.0f, highest = 0.0f;
    // Nine samples, r apart, give the spread in height. The first one sets both extremes, since
    // starting from zero would count zero as a height.
    bool first = true;
    for (float i : {-r, 0.0f, r}) {
        for (float j : {-r, 0.0f, r}) {
            WorldPosition q = p;
            q.Offset({i, 0.0f, j});
            const float h = macro.GroundHeight(q, sites);
            lowest = first ? h : std::min(lowest, h);
            highest = first ? h : std::max(highest, h);
            first = false;
        }
    }
    if (highest - lowest > 0.22f) return false;
    p.localY = macro.GroundHeight(p, sites);
    if (!IsDressingSpotFree(world, p, r, asset.pivot_y * asset.height, false)) return false;
    out = p;
    return true;
}

std::vector<EntityID> DressTileOutdoors(World& world, TileCoord tile, uint64_t tileHash, const MacroWorld& macro,
                                        const WorldSites* sites, const CharacterFrameSize& horse) {
    std::vector<EntityID> made;
    const SettlementWorld* settlements = SettlementWorldOf(macro);
    if (settlements) {
        for (const StaticBox& part : settlements->pierBoxes) {
            WorldPosition p = part.centre;
            // The normalised centre decides the owner, so a dock that crosses a tile border is
            // made by one tile, not by both.
            if (!p.Normalize() || p.Tile() != tile) continue;
            auto dock = SolidYawBox(p, 0.0f, part.size);
            dock->SetColliderShape(ColliderShape::Box);
            dock->definitionId = kPortDockId;
            dock->visual.kind = kVisualKindBox;
            dock->visual.material = part.material;
            Add(world, std::move(dock), made);
        }
        for (const BoatMooring& boat : settlements->boatMoorings) {
            WorldPosition p = boat.position;
            if (!p.Normalize() || p.Tile() != tile) continue;
            auto hull = SolidYawBox(p, boat.yaw, {6.0f, 2.4f, boat.length});
            hull->visual.kind = 0;
            Add(world, std::move(hull), made);
        }
        for (const TravelStop& stop : settlements->travelStops) {
            WorldPosition p = stop.pad;
            // Stops with a non-zero port get no carriage. p serves the ownership test alone; parts
            // that reach over the border still belong to this tile's list.
            if (stop.port != 0 || !p.Normalize() || p.Tile() != tile) continue;
            AddCarriage(world, stop, horse, made);
        }
    }

    std::vector<DecorationPlacement> props;
    auto wild = [&](float x, float z, const DecorationAsset& a, WorldPosition& out) {
        return a.size_class == 1 && OutdoorPropSpotTest(world, tile, macro, sites, false, x, z, a, out);
    };
    const ScatterRect whole{-63.0f, -63.0f, 63.0f, 63.0f};
    // Props become entities only once every scatter is done.
    auto place = [&](const std::vector<DecorationPlacement>& placements) {
        props.insert(props.end(), placements.begin(), placements.end());
    };
    // The tags split the tile hash into separate streams; with one seed both scatters would draw
    // the same anchor.
    place(ScatterDecorations(tileHash ^ kTagRockClus, "wilderness_rocks", false, whole, 8, wild));
    place(ScatterDecorations(tileHash ^ kTagSaplings, "wilderness_trees", false, whole, 4, wild));
    if (settlements) {
        // Visits 64 points, 16 apart. A point on a field gets a patch 10 units wide, so
        // neighbouring patches stay 6 apart.
        for (int z = -56; z <= 56; z += 16) {
            for (int x = -56; x <= 56; x += 16) {
                WorldPosition p;
                p.tileX = tile.x;
                p.tileZ = tile.z;
                p.localX = static_cast<float>(x);
                p.localZ = static_cast<float>(z);
                if (!settlements->FindFarmFieldAt(p, 0.0f)) continue;
                // One x step adds 2192 while z spans 112, so the 64 points have different keys,
                // from 1104 at (-56, -56) to 16560 at (56, 56).
                const auto key = static_cast<uint64_t>(static_cast<int64_t>(137 * x + z + 8832));
                const uint64_t seed = HashMix64(HashMix64(key) ^ tileHash);
                const ScatterRect field{static_cast<float>(x) - 5.0f, static_cast<float>(z) - 5.0f,
                                        static_cast<float>(x) + 5.0f, static_cast<float>(z) + 5.0f};
                place(ScatterDecorations(seed, "town_exterior_farmland", false, field, 2,
                                         [&](float px, float pz, const DecorationAsset& a, WorldPosition& out) {
                                             return OutdoorPropSpotTest(world, tile, macro, sites, true, px, pz, a,
                                                                        out);
                                         }));
            }
        }
    }
    for (const DecorationPlacement& placement : props) made.push_back(AddDecorationSprite(world, placement, 0));
    return made;
}

}  // namespace vantrel
