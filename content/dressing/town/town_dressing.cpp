/*
 * Places props and furniture around and inside settlement buildings, repeatably, because the
 * scatter seeds come from building or interior values mixed with a fixed tag. Outside, candidates
 * in a strip along the front wall are filtered by a callback and then added as sprites. Inside,
 * each room gets furniture first, then floor clutter, then perhaps a table, so that each step sees
 * what the earlier ones put into the world. InteriorKeepouts holds the areas that must stay open
 * and is shared by all three steps. Tables are groups under their top's id, which is how the
 * removal function finds a whole table from any of its boxes.
 */
#include "content/dressing/town/town_dressing.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/dressing/scatter/decoration_scatter.h"
#include "content/dressing/scatter/dressing_entities.h"
#include "core/math/hash.h"
#include "core/world/world.h"
#include "sites/dungeon/seeded_spots.h"

namespace vantrel {
namespace {

// Mixed into the seeds so that frontage and interior scatters draw from separate sequences.
constexpr uint64_t kTagFrontage = TagValue("FRONTAGE");
constexpr uint64_t kTagDressing = TagValue("DRESSING");
constexpr const char* kOak = "pack/furniture_rough_oak_grain";

float Planar(float ax, float az, float bx, float bz) {
    return std::hypot(ax - bx, az - bz);
}

// Builds a point from coordinates in the interior's own frame, leaving the tile at its default
// before normalising.
WorldPosition InteriorPoint(float x, float y, float z) {
    WorldPosition p;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    p.Normalize();
    return p;
}

// What the blocking test reads of one interior, worked out once per dressing.
struct InteriorKeepouts {
    const SettlementBuilding& building;
    const BuildingInterior& interior;
    std::vector<WorldPosition> windowAnchors;
    bool hasBed = false;
    WorldPosition bed;

    InteriorKeepouts(const SettlementBuilding& b, const BuildingInterior& i,
                     const std::vector<WindowPlacement>& windows)
        : building(b), interior(i) {
        for (const WindowPlacement& w : windows) windowAnchors.push_back(BuildingOpeningAnchor(w, 1.2f));
        if (b.kind == kBuildingHouse || b.kind == kBuildingInn) {
            bed = BuildingGuestBedSpot(b).position;
            hasBed = true;
        }
    }

    // True when a circle of radius r around p would reach into a kept area. The stairwell, arrival
    // point, doors and windows are tested on x and z alone, so they block the same spot on every
    // storey; only the bed also looks at height.
    bool Blocked(const WorldPosition& p, float r) const {
        const float x = p.localX, z = p.localZ;
        if (interior.IsInStairwell(x, z, r + 0.5f)) return true;
        if (Planar(x, z, interior.arrival.x, interior.arrival.z) < r + 1.1f) return true;
        for (const InteriorDoorSpot& door : interior.doors) {
            if (Planar(x, z, door.centre.x, door.centre.z) < r + 1.5f) return true;
        }
        for (const WorldPosition& a : windowAnchors) {
            if (WorldPosition::PlanarDistance(a, p) < r + 0.8f) return true;
        }
        // The guest bed keeps its own storey clear, not the rooms above and
        // below it (the corner it stands in is where their furniture goes).
        return hasBed && std::fabs(bed.localY - p.localY) < kStoreyHeight / 2.0f &&
               WorldPosition::PlanarDistance(bed, p) < r + 1.5f;
    }
};

void PlaceFurniture(World& world, const InteriorKeepouts& keepouts, const std::string& kind, float x, float z,
                    float y) {
    // Both checks run before the first box is added; later they would find the piece's own boxes.
    // The fixed radius 1.0 and height 2.5 stand for every kind of furniture.
    if (keepouts.Blocked(InteriorPoint(x, y, z), 1.0f)) return;
    if (!IsDressingSpotFree(world, InteriorPoint(x, y, z), 1.0f, 2.5f, true)) return;
    // Offsets give the centre of each box, measured from the floor point. The boxes are not
    // attached to one another, so RemoveDressingTablesAt treats each as a group of its own.
    auto piece = [&](float dx, float dy, float dz, Vec3 size, const char* texture) {
        AddDressingBox(world, InteriorPoint(x + dx, y + dy, z + dz), size, texture);
    };
    if (kind == "altar") {
        // The base spans heights 0 to 0.7 and the slab 0.69 to 0.87, a slight overlap that leaves
        // no gap.
        piece(0, 0.35f, 0, {1.5f, 0.7f, 1.4f}, "stone");
        piece(0, 0.78f, 0, {1.7f, 0.18f, 1.5f}, kOak);
    } else if (kind == "throne") {
        piece(0, 0.35f, 0, {1.5f, 0.7f, 1.4f}, "stone");
        piece(0, 1.3f, 0.55f, {1.5f, 1.9f, 0.15f}, kOak);
    } else if (kind == "shelves") {
        for (float h : {0.2f, 0.85f, 1.5f, 2.1f}) piece(0, h, 0, {1.6f, 0.13f, 0.65f}, kOak);
        for (float side : {-0.73f, 0.73f}) piece(side, 1.1f, 0, {0.12f, 2.2f, 0.65f}, "wood");
        // Five blocks at x offsets -0.55 to 0.45. They span heights 0.91 to 1.41, so they rest on
        // the second board, whose top is at 0.915, and stay under the third, which begins at
        // 1.435.
        for (int i = 0; i < 5; ++i) {
            piece(-0.55f + 0.25f * static_cast<float>(i), 1.16f, 0, {0.16f, 0.5f, 0.45f},
                  "pack/furniture_blue_striped_bedding");
        }
    } else if (kind == "bunk") {
        piece(0, 0.35f, 0, {1.25f, 0.65f, 1.9f}, "wood");
        piece(0, 0.73f, 0, {1.2f, 0.18f, 1.85f}, "pack/furniture_straw_linen_bedding");
    } else {
        // Any other kind, which here means "storage", becomes a single crate.
        piece(0, 0.5f, 0, {1.4f, 1.0f, 1.0f}, kOak);
    }
}

// Picks by storey first: rooms below ground get storage and rooms above it bunks in every
// building, so the building's kind matters only at height 0. Null means no furniture, and the
// caller must test for it before building a string from it.
const char* FurnitureKind(const SettlementBuilding& building, float floorHeight) {
    if (floorHeight < 0.0f) return "storage";
    if (floorHeight > 0.0f) return "bunk";
    switch (building.kind) {
        case kBuildingTemple: return "altar";
        case kBuildingCastle: return "throne";
        case kBuildingGuildHall: return building.guildBranch == kGuildMages ? "shelves" : "storage";
        default: return nullptr;  // houses, shops and inns keep their ground floor free
    }
}

// One table against a long wall of a ground-floor room, built only when its
// top gets clutter. True when a table was made.
bool TryTable(World& world, const InteriorKeepouts& keepouts, const InteriorRect& room, const std::string& category,
              uint64_t roomSeed, int i, uint64_t& h) {
    // `h` belongs to the caller and is advanced twice before any return, so a failed try still
    // moves the next one to a new wall and position.
    h = HashMix64(h + 0x9E3779B97F4A7C15ull);
    const bool nearWall = (h & 1u) != 0;
    h = HashMix64(h + 0x9E3779B97F4A7C15ull);
    const float r = static_cast<float>(h % 100000) / 100000.0f;
    // Keeps the table's centre 1.1 from both end walls: a room from 0 to 6 gives x from 1.1 up to
    // 4.9, and the top reaches 0.9 to each side. A room narrower than 2.2 always gives minX + 1.1,
    // which the corner test below may then refuse.
    const float x = room.minX + 1.1f + r * std::max(0.0f, room.maxX - room.minX - 2.2f);
    const float z = nearWall ? room.minZ + 0.7f : room.maxZ - 0.7f;
    const BuildingInterior& interior = keepouts.interior;
    // The four corners of the top plus a margin of 0.05 must lie inside the interior, which
    // matters where the rooms do not fill their rectangle.
    for (float dx : {-0.95f, 0.95f}) {
        for (float dz : {-0.5f, 0.5f}) {
            if (!interior.ContainsSquare(x + dx, z + dz, 0.02f)) return false;
        }
    }
    const WorldPosition p = InteriorPoint(x, 0.0f, z);
    if (keepouts.Blocked(p, 1.0f)) return false;
    const Aabb box{x - 0.95f, 0.04f, z - 0.5f, x + 0.95f, 1.3f, z + 0.5f};
    if (!world.OverlapBox(MakeQueryFilter(0, QueryMode::Solid), box, p.Tile()).empty()) return false;
    // The box query above covers the table's real outline; this call adds the sprites and mobiles
    // near its centre.
    if (!IsDressingSpotFree(world, p, 0.5f, 1.3f, true)) return false;
    // The clutter is chosen before anything is built, so an empty result leaves no bare table
    // behind. The try number is mixed into the seed to vary the choice between tries.
    const auto top = ScatterDecorations(
        HashMix64(static_cast<uint64_t>(i) + 53) ^ roomSeed, category, true, {x - 0.8f, z - 0.4f, x + 0.8f, z + 0.4f},
        3, [x, z](float px, float pz, const DecorationAsset& a, WorldPosition& out) {
            // 0.86 is the upper face of the top: centre 0.8 plus half of its 0.12 thickness. The
            // limits keep a prop's whole radius on the top, so one of radius 0.2 may lie less than
            // 0.66 from the centre along x and less than 0.22 along z.
            out = InteriorPoint(px, 0.86f, pz);
            return a.placement_radius < 0.35f && std::fabs(px - x) + a.placement_radius < 0.86f &&
                   std::fabs(pz - z) + a.placement_radius < 0.42f && a.pivot_y * a.height < 1.05f;
        });
    if (top.empty()) return false;
    const EntityID tableTop = AddDressingBox(world, InteriorPoint(x, 0.8f, z), {1.8f, 0.12f, 0.9f}, kOak).id;
    for (float dx : {-0.74f, 0.74f}) {
        for (float dz : {-0.3f, 0.3f}) {
            const EntityID leg =
                AddDressingBox(world, InteriorPoint(x + dx, 0.37f, z + dz), {0.13f, 0.74f, 0.13f}, kOak).id;
            // Legs and clutter all get the top as parent, so hitting any leg leads
            // RemoveDressingTablesAt to the whole table.
            world.Attach(leg, tableTop);
        }
    }
    for (const DecorationPlacement& placement : top) AddDecorationSprite(world, placement, tableTop);
    return true;
}

}  // namespace

// DressInterior uses this for the ground floor and, in guild halls, for the upper floors too.
// Every guild branch other than the mages shares the fighters' category.
std::string BuildingClutterCategory(const SettlementBuilding& building) {
    switch (building.kind) {
        case kBuildingShop: return "town_shop_clutter";
        case kBuildingInn: return "town_inn_clutter";
        case kBuildingTemple: return "town_temple_clutter";
        case kBuildingGuildHall:
            return building.guildBranch == kGuildMages ? "town_mages_guild_clutter" : "town_fighters_guild_clutter";
        case kBuildingCastle: return "town_castle_clutter";
        default: return "town_interior_clutter";
    }
}

void DressTownExterior(World& world, const SettlementBuilding& building, EntityID parent) {
    if (!building.HasInterior()) return;
    const float w = building.width;
    const float d = building.depth;
    const float theta = building.rotation * 0.017453292f;
    const float doorX = building.doorOffset;
    const float floorY = building.position.localY;
    std::vector<WorldPosition> windowFronts;
    for (const WindowPlacement& window : WindowPlacements(building)) {
        windowFronts.push_back(BuildingLocalToWorld(building, window, 1.25f));
    }
    // In the building's own frame the front faces negative z. A building 10 wide and 8 deep gives
    // x from -4.2 to 4.2 and z from -5.6 to -4.5.
    const ScatterRect strip{0.8f - w / 2.0f, -d / 2.0f - 1.6f, w / 2.0f - 0.8f, -d / 2.0f - 0.5f};
    const auto placements = ScatterDecorations(
        building.id ^ kTagFrontage, "town_exterior", false, strip, 3,
        [&](float x, float z, const DecorationAsset& a, WorldPosition& out) {
            const float c = a.placement_radius + 0.15f;
            // With the 0.15 margin included, c above 0.85 rules out props with a radius over 0.7.
            if (std::fabs(x - doorX) < c + 1.3f || a.height > 2.0f || c > 0.85f) return false;
            WorldPosition p = building.position;
            // Turns the local point by the building's rotation: at 90 degrees, local (0, -5)
            // becomes an offset of (-5, 0).
            p.Offset({std::cos(theta) * x + std::sin(theta) * z, 0.0f, std::cos(theta) * z - std::sin(theta) * x});
            for (const WorldPosition& front : windowFronts) {
                if (WorldPosition::PlanarDistance(p, front) < c + 0.8f) return false;
            }
            const float g = world.groundHeight ? world.groundHeight(p) : 0.0f;
            // Refuses spots where the ground differs from the building's floor by more than 0.3,
            // as on a slope. Without a ground callback the ground counts as 0.
            if (std::fabs(g - floorY) > 0.3f) return false;
            // Set before the free-spot test, which compares heights and builds its box from
            // localY.
            p.localY = g;
            if (!IsDressingSpotFree(world, p, c, a.pivot_y * a.height, true)) return false;
            for (const auto& owned : world.Entities()) {
                const Entity& e = *owned;
                if (e.retired || !e.IsInteractable()) continue;
                if (std::fabs(e.position.localY - p.localY) <= 3.0f &&
                    WorldPosition::PlanarDistance(e.position, p) < c + 1.3f) {
                    return false;
                }
            }
            out = p;
            return true;
        });
    // Added only after the scatter has finished, because the callback walks the world's entity
    // list. Props accepted in the same scatter are therefore unknown to IsDressingSpotFree.
    for (const DecorationPlacement& placement : placements) AddDecorationSprite(world, placement, parent);
}

void DressInterior(World& world, const SettlementBuilding& building, const BuildingInterior& interior) {
    for (const auto& owned : world.Entities()) {
        if (!owned->retired && owned->definitionId == kDressingSpriteId) return;
    }
    const InteriorKeepouts keepouts(building, interior, WindowPlacements(building));
    const std::string category = BuildingClutterCategory(building);
    int tables = 0;
    // Counts the rooms so that each gets its own seed from the one interior seed; reordering the
    // rooms changes their props.
    uint64_t k = 0;
    for (const InteriorRect& room : interior.rooms) {
        const float y = room.floorHeight;
        if (const char* kind = FurnitureKind(building, y)) {
            PlaceFurniture(world, keepouts, kind, room.minX + 1.5f, room.minZ + 1.5f, y);
        }
        ++k;
        const uint64_t seed = HashMix64(k ^ interior.seed ^ kTagDressing);
        std::string floorCategory = category;
        // Cellars use shop clutter whatever the building is; upper floors use the general set
        // except in guild halls.
        if (y < 0.0f) {
            floorCategory = "town_shop_clutter";
        } else if (y > 0.0f && building.kind != kBuildingGuildHall) {
            floorCategory = "town_interior_clutter";
        }
        const auto clutter = ScatterDecorations(
            seed, floorCategory, false, {room.minX, room.minZ, room.maxX, room.maxZ}, 5,
            [&](float x, float z, const DecorationAsset& a, WorldPosition& out) {
                // A prop of radius 0.4 needs 0.5 of room on each side, so in a room from 0 to 6 it
                // must lie strictly between 0.5 and 5.5.
                const float e = a.placement_radius + 0.1f;
                out = InteriorPoint(x, y, z);
                if (!(room.minX + e < x && x < room.maxX - e && room.minZ + e < z && z < room.maxZ - e)) return false;
                if (!interior.ContainsSquare(x, z, e) || keepouts.Blocked(out, e)) return false;
                return IsDressingSpotFree(world, out, e, a.pivot_y * a.height, true);
            });
        for (const DecorationPlacement& placement : clutter) AddDecorationSprite(world, placement, 0);
        // Tables stand at height 0 only, so other storeys stop here. The exact comparison expects
        // ground-floor rooms to store precisely 0.
        if (y != 0.0f) continue;
        uint64_t h = seed;
        // Up to 16 tries for one table per room, with the count of two shared by the whole
        // building.
        for (int i = 0; i < 16 && tables < 2; ++i) {
            if (TryTable(world, keepouts, room, category, seed, i, h)) {
                ++tables;
                break;
            }
        }
    }
}

void RemoveDressingTablesAt(World& world, const WorldPosition& position) {
    WorldPosition p = position;
    p.Normalize();
    // The position is the top of the body, not its feet: at localY 1.64 the box reaches from 0 to
    // 1.64.
    const Aabb body{p.localX - 0.3f, p.localY - 1.64f, p.localZ - 0.3f, p.localX + 0.3f, p.localY, p.localZ + 0.3f};
    // A set, because the body can touch several boxes of one table and the group must be retired
    // just once.
    std::set<EntityID> groups;
    for (EntityID id : world.OverlapBox(MakeQueryFilter(0, QueryMode::Solid), body, p.Tile())) {
        const Entity* e = id != 0 ? world.FindEntity(id) : nullptr;
        if (!e || e->definitionId != kDressingTableId) continue;
        groups.insert(e->parentId != 0 ? e->parentId : e->id);
    }
    for (EntityID id : groups) world.RetireEntity(id);
    if (!groups.empty()) world.PurgeRetired();
}

}  // namespace vantrel
