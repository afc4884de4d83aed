/*
 * Fills a dungeon with scattered props and wall torches, module by module, skipping lifts. Props
 * come from a seeded scatter whose candidates are tested by a callback against floor, sockets,
 * treasure and the arrival point. Torches come from rays cast at the walls already in the world,
 * so the geometry has to be there first. Both passes derive their seeds from the layout seed and
 * module id, and both return early when their earlier output is found in the world.
 */
#include "content/dressing/dungeon/dungeon_dressing.h"

#include <cmath>

#include "content/dressing/scatter/decoration_scatter.h"
#include "content/dressing/scatter/dressing_entities.h"
#include "core/math/hash.h"
#include "core/world/world.h"
#include "sites/dungeon/seeded_spots.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagDeco = TagValue("DECO");
constexpr const char* kIron = "pack/clutter_forged_tool_iron";

bool IsLift(const DungeonModule& module) {
    return module.kind == DungeonModuleKind::DescendingLift || module.kind == DungeonModuleKind::AscendingLift;
}

float Distance3(const Vec3& a, const Vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A dungeon-space point as coordinates of tile (0, 0).
Vec3 Local(const WorldPosition& p) {
    return {static_cast<float>(p.WorldX()), p.localY, static_cast<float>(p.WorldZ())};
}

// Rectangles are tested one by one, each shrunk by 0.3, so a point near the seam of two adjoining
// rectangles is refused although there is floor on both sides. With a seam at x = 2, nothing from
// 1.7 to 2.3 passes.
bool InsideShrunk(const std::vector<FloorRect>& rects, float x, float z) {
    for (const FloorRect& r : rects) {
        if (x > r.minX + 0.3f && x < r.maxX - 0.3f && z > r.minZ + 0.3f && z < r.maxZ - 0.3f) return true;
    }
    return false;
}

void AddTorchBox(World& world, WorldPosition p, const Vec3& size, const char* texture) {
    auto box = std::make_unique<Entity>(EntityType::Scenery);
    if (p.Normalize()) box->SetPosition(p);
    box->definitionId = kDungeonWallTorchId;
    box->SetScale(size);
    box->visual.kind = kVisualKindBox;
    box->visual.material = texture;
    box->SetCollidable(false);
    world.AddEntity(std::move(box));
}

}  // namespace

void DressDungeon(World& world, const DungeonLayout& layout) {
    // Makes a repeated call harmless: one live dressing sprite is enough to stop. Retired ones do
    // not count.
    for (const auto& owned : world.Entities()) {
        if (!owned->retired && owned->definitionId == kDressingSpriteId) return;
    }
    const std::vector<TreasureSpot> treasure = TreasureSpots(layout, 0.55f);
    const char* category = layout.style == 0   ? "caves_cave_rocks"
                           : layout.style == 1 ? "dungeon_mine"
                           : layout.style == 2 ? "dungeon_crypt"
                                               : "forts_fort_decorations";
    const int count = layout.style == 0 ? 10 : 6;
    const Vec3 arrival{0.0f, 1.65f, layout.version >= 3 ? 12.5f : 5.5f};

    for (const DungeonModule& module : layout.modules) {
        if (IsLift(module)) continue;
        const std::vector<FloorRect> rects = layout.ModuleFloorRects(module);
        // The id goes through uint32_t so that a negative one does not spread sign bits over the
        // upper half of the seed. The tag keeps this stream apart from the torch hashes below,
        // which mix the same id and seed.
        const uint64_t seed =
            HashMix64(static_cast<uint64_t>(static_cast<uint32_t>(module.id)) ^ layout.seed ^ kTagDeco);
        const auto placements = ScatterDecorations(
            seed, category, false, {-9.0f, -9.0f, 9.0f, 9.0f}, count,
            [&](float x, float z, const DecorationAsset& a, WorldPosition& out) {
                // The footprint is tested at nine points, the centre and c to either side on both
                // axes. A placement radius of 0.5 gives c = 0.62.
                const float c = a.placement_radius + 0.12f;
                for (int i = -1; i <= 1; ++i) {
                    for (int j = -1; j <= 1; ++j) {
                        if (!InsideShrunk(rects, x + static_cast<float>(i) * c, z + static_cast<float>(j) * c)) {
                            return false;
                        }
                    }
                }
                // Here x and z are still in the module's unrotated frame, where the centre lines
                // are the axes. With c = 0.62 a tall prop must stay 1.42 away from both.
                if (a.pivot_y * a.height > 1.1f && (std::fabs(x) < c + 0.8f || std::fabs(z) < c + 0.8f)) return false;
                float rx = x, ry = 0.0f, rz = z;
                // The floor rectangles are compared before this turn; the arrival point, sockets
                // and treasure are in dungeon space and need the rotated point.
                RotateQuarterTurns(rx, ry, rz, module.rotation);
                const Vec3 p{module.x + rx, module.y, module.z + rz};
                if (module.level == 0 && std::hypot(p.x - arrival.x, p.z - arrival.z) < c + 1.4f) return false;
                for (const DungeonSocket& socket : module.sockets) {
                    if (Distance3({socket.x, socket.y, socket.z}, p) < c + 1.1f) return false;
                }
                for (const TreasureSpot& spot : treasure) {
                    const Vec3 s = Local(spot.position);
                    // The height check keeps treasure on another storey from blocking a prop that
                    // merely lies above or below it.
                    if (std::hypot(s.x - p.x, s.z - p.z) < c + 1.4f && std::fabs(s.y - p.y) < 1.0f) return false;
                }
                // The point is written as an offset from tile (0, 0), and Normalize then carries
                // it into the tile it really lies in.
                out = WorldPosition{};
                out.localX = p.x;
                out.localY = p.y;
                out.localZ = p.z;
                out.Normalize();
                return true;
            });
        for (const DecorationPlacement& placement : placements) AddDecorationSprite(world, placement, 0);
    }
}

void PlaceDungeonWallTorches(World& world, const DungeonLayout& layout) {
    if (layout.style == 0 || !world.torchFlames.empty()) return;
    for (const DungeonModule& module : layout.modules) {
        if (IsLift(module)) continue;
        for (uint64_t i = 0; i < 8; ++i) {
            // Eight independent tries, each choosing one of eight directions 45 degrees apart, so
            // a direction can come up twice and another not at all. A low value of 2 gives 90
            // degrees, straight along +z.
            const uint64_t h =
                HashMix64((i + 735) ^ static_cast<uint64_t>(static_cast<uint32_t>(module.id)) ^ layout.seed);
            const float a = static_cast<float>(h & 7u) * 45.0f * (3.1415927f / 180.0f);
            WorldPosition origin;
            origin.localX = module.x;
            origin.localY = module.y + 2.35f;
            origin.localZ = module.z;
            origin.Normalize();
            Ray ray;
            ray.originX = origin.localX;
            ray.originY = origin.localY;
            ray.originZ = origin.localZ;
            ray.dirX = std::cos(a);
            ray.dirY = 0.0f;
            ray.dirZ = std::sin(a);
            ray.tile = origin.Tile();
            RayHit hit;
            if (!world.RayCast(ray, 9.5f, hit, MakeQueryFilter(0, QueryMode::Solid))) continue;
            // Refuses walls closer than 1 unit and surfaces that face noticeably up or down, such
            // as floors and ceilings.
            if (hit.distance < 1.0f || std::fabs(hit.normalY) > 0.2f) continue;
            WorldPosition wall = origin;
            wall.localX = hit.pointX;
            wall.localY = hit.pointY;
            wall.localZ = hit.pointZ;
            // The hit is relative to the ray's tile, so it is converted before being compared with
            // socket and layout coordinates.
            const Vec3 H = Local(wall);
            if (module.level == 0 && std::fabs(H.x) < 1.6f && std::fabs(H.z - 6.74f) < 1.2f) continue;
            bool crowded = false;
            for (const DungeonSocket& socket : module.sockets) {
                crowded = crowded || Distance3({socket.x, socket.y, socket.z}, H) < 2.0f;
            }
            // The list grows as modules are handled, so torches of earlier modules hold later ones
            // at a distance and the module order affects the result.
            for (const WorldPosition& light : world.torchFlames) {
                const Vec3 L = Local(light);
                crowded = crowded || (std::hypot(L.x - H.x, L.z - H.z) < 5.0f && std::fabs(L.y - H.y) < 5.0f);
            }
            if (crowded) continue;
            const float nx = hit.normalX, nz = hit.normalZ;
            WorldPosition torch = wall;
            torch.localX += 0.22f * nx;
            torch.localZ += 0.22f * nz;
            torch.Normalize();
            world.torchFlames.push_back(torch);
            WorldPosition handle = torch, head = torch, bracket = torch;
            handle.localY -= 0.29f;
            head.localY -= 0.03f;
            bracket.localY -= 0.34f;
            // The torch stands 0.22 off the wall, and this moves the bracket back to 0.10 from it.
            bracket.localX -= 0.12f * nx;
            bracket.localZ -= 0.12f * nz;
            AddTorchBox(world, handle, {0.085f, 0.58f, 0.085f}, "wood");
            AddTorchBox(world, head, {0.2f, 0.16f, 0.2f}, kIron);
            // The bracket is long along the wall normal: for normal (1, 0) it measures 0.44 by
            // 0.08 by 0.1.
            AddTorchBox(world, bracket, {std::fabs(nx) * 0.34f + 0.1f, 0.08f, std::fabs(nz) * 0.34f + 0.1f}, kIron);
            break;
        }
    }
}

}  // namespace vantrel
