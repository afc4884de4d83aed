/*
 * Lays out a building's interior as textured boxes, floor rectangles, rooms and door spots, and
 * answers which floor lies under a point. Build derives the floor rectangles from the wings first,
 * since the later steps read them and take the first one as the main wing. It then sets the
 * arrival point, whose x tells BuildLevels on which side to put the stairs. Level 0 is the ground
 * floor and level -1 a cellar, which is built even where no stairs lead to it. FloorHeightAt
 * repeats the step sizes used in BuildLevels, so the two must change together.
 */
#include "sites/building/building_interior_layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/math/hash.h"
#include "sites/building/building_exterior.h"

namespace vantrel {
namespace {

constexpr float kWallThickness = 0.24f;
constexpr float kCeiling = 3.76f;
constexpr float kSlabThickness = 0.24f;
constexpr float kEpsilon = 0.001f;
// Mixed into the door keys so that room doors and the prison door of one building draw on
// different hash inputs.
constexpr uint64_t kTagRoomDoor = TagValue("ROOMDOOR");
constexpr uint64_t kTagPrison = TagValue("PRISON");

// Sorted edges with neighbours closer than 0.001 merged into the first.
std::vector<float> MergedEdges(std::vector<float> edges) {
    std::sort(edges.begin(), edges.end());
    std::vector<float> merged;
    for (float e : edges) {
        // Compares with the first edge of the group and not with the previous one, so a chain of
        // close edges cannot merge without end: of 0, 0.0006 and 0.0012, the first and the last
        // are kept.
        if (merged.empty() || e - merged.back() >= kEpsilon) merged.push_back(e);
    }
    return merged;
}

// The borders count as inside, so a point on the edge shared by two wings is in both and no gap
// opens between them.
bool RectContains(const InteriorRect& r, float x, float z) {
    return x >= r.minX && x <= r.maxX && z >= r.minZ && z <= r.maxZ;
}

}  // namespace

void BuildingInterior::Init() { *this = BuildingInterior{}; }

void BuildingInterior::AddBox(const Vec3& centre, const Vec3& size, const std::string& texture) {
    // Callers rely on this to drop pieces without extent, such as the floor strips beside a
    // stairwell that reaches the edge of a wing.
    if (size.x <= kEpsilon || size.y <= kEpsilon || size.z <= kEpsilon) return;
    boxes.push_back({centre, size, texture});
}

bool BuildingInterior::IsInStairwell(float x, float z, float margin) const {
    if (!hasStairwell) return false;
    return stairwell.minX - margin <= x && x <= stairwell.maxX + margin && stairwell.minZ - margin <= z &&
           z <= stairwell.maxZ + margin;
}

// Each corner may lie in a different wing, so a square across the seam of two wings passes. With
// margin 0 this is a plain point test, which is how the wall building uses it.
bool BuildingInterior::ContainsSquare(float x, float z, float margin) const {
    for (float cx : {x - margin, x + margin}) {
        for (float cz : {z - margin, z + margin}) {
            const bool inside = std::any_of(floors.begin(), floors.end(),
                                            [&](const InteriorRect& r) { return RectContains(r, cx, cz); });
            if (!inside) return false;
        }
    }
    return true;
}

void BuildingInterior::Build(const SettlementBuilding& building) {
    // Thrown before Init, so a refused building leaves the earlier layout untouched.
    if (!building.HasInterior() || building.id == 0) throw std::invalid_argument("Structure has no interior");
    Init();
    id = building.id;
    seed = building.InteriorSeed();
    width = building.width;
    depth = building.depth;
    ceiling = kCeiling;
    storeys = building.kind == kBuildingCastle ? 3 : (building.sizeClass != 0 ? 2 : 1);

    const std::string wallTexture = BuildingSurfaceTextureOf(building, "interior");
    const std::string floorTexture = BuildingSurfaceTextureOf(building, "floor");
    const std::string doorTexture = BuildingSurfaceTextureOf(building, "door");

    for (const BuildingWing& wing : building.ShapeWings()) {
        // Both offsets are negated, which turns the plan by half a turn and puts the street side
        // at +z. A wing at x = 3 with width 4 spans -5 to -1 here.
        floors.push_back({-wing.x - wing.width / 2.0f, -wing.z - wing.depth / 2.0f, -wing.x + wing.width / 2.0f,
                          -wing.z + wing.depth / 2.0f, 0.0f});
    }

    std::vector<float> wingHeights;
    // Kept in the same order as floors, since BuildGroundFloorWalls pairs the two by index.
    for (const BuildingWing& wing : building.ShapeWings()) wingHeights.push_back(wing.wallHeight);
    const float doorX = InteriorDoorX(building);
    BuildGroundFloorWalls(doorX, wingHeights, wallTexture);
    // The 0.12 in the centre is half the wall thickness, so the door stands in the middle of the
    // wall.
    AddBox({doorX, kStreetDoorHeight / 2.0f, depth / 2.0f - 0.12f}, {2.0f * kStreetDoorHalfWidth, kStreetDoorHeight, 0.12f},
           doorTexture);
    BuildRooms(building, wallTexture);

    const InteriorRect& main = floors.front();
    // Just inside the street door: the wall thickness plus 1.25 in from the front. It must be set
    // before BuildLevels, which reads its x.
    arrival = {doorX, 1.65f, main.maxZ - kWallThickness - 1.25f};
    BuildLevels(wallTexture, floorTexture);

    if (building.kind == kBuildingCastle) {
        InteriorDoorSpot cell;
        // The lowest bit is set so that the key can never be 0.
        cell.key = HashMix64(id ^ kTagPrison) | 1u;
        // This is the middle of the 2 wide opening that BuildLevels leaves in the cellar's cross
        // wall, at the same 0.3 of the depth. The door is 3 high and so spans -4 to -1.
        cell.centre = {(main.minX + main.maxX) / 2.0f, -2.5f, main.minZ + 0.3f * (main.maxZ - main.minZ)};
        cell.size = {2.0f, 3.0f, 0.16f};
        doors.push_back(cell);
    }
}

void BuildingInterior::BuildGroundFloorWalls(float doorX, const std::vector<float>& wingHeights,
                                             const std::string& wallTexture) {
    std::vector<float> xs;
    std::vector<float> zs;
    for (const InteriorRect& r : floors) {
        xs.insert(xs.end(), {r.minX, r.maxX});
        zs.insert(zs.end(), {r.minZ, r.maxZ});
    }
    // The edges of the wings cut the plan into a grid in which no wing edge runs through a cell,
    // so testing a cell's centre settles the whole cell. Merging close edges avoids cells of
    // hair's breadth.
    xs = MergedEdges(std::move(xs));
    zs = MergedEdges(std::move(zs));
    const int columns = static_cast<int>(xs.size()) - 1;
    const int rows = static_cast<int>(zs.size()) - 1;
    if (columns <= 0 || rows <= 0) return;

    // Wall-top height of each cell: the lowest storey ceiling of the wings
    // over it, 0 outside the building.
    std::vector<float> height(static_cast<size_t>(columns * rows), 0.0f);
    // Outside the grid the height is 0, so cells on the rim need no special case and get a full
    // wall there.
    auto heightAt = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= columns || r >= rows) return 0.0f;
        return height[static_cast<size_t>(r * columns + c)];
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float cx = (xs[c] + xs[c + 1]) / 2.0f;
            const float cz = (zs[r] + zs[r + 1]) / 2.0f;
            if (!ContainsSquare(cx, cz, 0.0f)) continue;
            float h = 0.0f;
            for (size_t i = 0; i < floors.size(); ++i) {
                // A tall wing counts as one storey, as this step walls only the ground floor, and
                // where wings overlap the higher value wins. A wing 3 high, if that is below
                // kStoreyHeight, gives 2.76.
                if (RectContains(floors[i], cx, cz)) h = std::max(h, std::min(kStoreyHeight, wingHeights[i]) - kWallThickness);
            }
            height[static_cast<size_t>(r * columns + c)] = h;
        }
    }

    const float half = kWallThickness / 2.0f;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float h = heightAt(c, r);
            if (h <= 0.0f) continue;
            const float x0 = xs[c], x1 = xs[c + 1], z0 = zs[r], z1 = zs[r + 1];
            const float cx = (x0 + x1) / 2.0f, cz = (z0 + z1) / 2.0f;
            // Fills the side from the neighbour's height s up to this cell's h. With h = 3.76 and
            // s = 2.76 it adds a strip 1 high centred at 3.26. An equal or higher neighbour gets
            // nothing, so a step between two cells is built once, from the higher one.
            auto wallBetween = [&](float s, const Vec3& at, const Vec3& size) {
                if (s < h - kEpsilon) AddBox({at.x, (s + h) / 2.0f, at.z}, {size.x, h - s, size.z}, wallTexture);
            };
            // Moved inwards by half the thickness, so the wall's outer face lies on the edge.
            wallBetween(heightAt(c - 1, r), {x0 + half, 0, cz}, {kWallThickness, 0, z1 - z0});
            wallBetween(heightAt(c + 1, r), {x1 - half, 0, cz}, {kWallThickness, 0, z1 - z0});
            wallBetween(heightAt(c, r - 1), {cx, 0, z0 + half}, {x1 - x0, 0, kWallThickness});

            const float beyond = heightAt(c, r + 1);
            // Both conditions are needed: a wing set back from the front also borders the outside
            // on this side, but gets a plain wall without a doorway.
            if (beyond <= 0.0f && std::fabs(z1 - depth / 2.0f) <= kEpsilon) {
                // The street wall, pierced by the door.
                const float wallZ = depth / 2.0f - half;
                auto piece = [&](float a, float b) {
                    if (b - a > kEpsilon) AddBox({(a + b) / 2.0f, h / 2.0f, wallZ}, {b - a, h, kWallThickness}, wallTexture);
                };
                // Clipped to the cell because the doorway may start or end in another one. For a
                // cell from 0 to 4 and a doorway from 1 to 2.4, the pieces run 0 to 1 and 2.4 to
                // 4, and the part above the door 1 to 2.4.
                piece(x0, std::min(x1, doorX - kStreetDoorHalfWidth));
                piece(std::max(x0, doorX + kStreetDoorHalfWidth), x1);
                const float a = std::max(x0, doorX - kStreetDoorHalfWidth);
                const float b = std::min(x1, doorX + kStreetDoorHalfWidth);
                if (b - a > kEpsilon && h - kStreetDoorHeight > kEpsilon) {
                    AddBox({(a + b) / 2.0f, (kStreetDoorHeight + h) / 2.0f, wallZ},
                           {b - a, h - kStreetDoorHeight, kWallThickness}, wallTexture);
                }
            } else {
                wallBetween(beyond, {cx, 0, z1 - half}, {x1 - x0, 0, kWallThickness});
            }
        }
    }
}

// Divides the main wing into a front hall and a band of up to four rooms at the back, each with
// its own door to the hall.
void BuildingInterior::BuildRooms(const SettlementBuilding& building, const std::string& wallTexture) {
    const InteriorRect& main = floors.front();
    const float x0 = main.minX + kWallThickness, x1 = main.maxX - kWallThickness;
    const float z0 = main.minZ + kWallThickness, z1 = main.maxZ - kWallThickness;

    int allowance = 0;
    switch (building.kind) {
        case kBuildingCastle: allowance = 4; break;
        case kBuildingGuildHall:
        case kBuildingInn: allowance = 2; break;
        case kBuildingShop:
        case kBuildingTemple: allowance = 1; break;
        // For the remaining kinds a larger building has one back room, and a small one has it or
        // not by the lowest bit of its seed, so the same building comes out the same each time.
        default: allowance = (building.sizeClass != 0 || (seed & 1u)) ? 1 : 0; break;
    }
    // A back room needs 2.5 of width: 6 units hold two, even where the allowance is 4.
    const int n = std::min(static_cast<int>((x1 - x0) / 2.5f), allowance);
    if (n <= 0) {
        rooms.push_back({x0, z0, x1, z1, 0.0f});
        return;
    }

    // The band takes the rear 32 percent: from -5 to 5 the partition stands at -1.8.
    const float zt = z0 + 0.32f * (z1 - z0);
    rooms.push_back({x0, zt, x1, z1, 0.0f});
    const float bandDepth = zt - z0;
    const float bandZ = (z0 + zt) / 2.0f;
    const std::vector<BuildingWing> wings = building.ShapeWings();
    if (wings.size() > 1) {
        // The side wing opens off the back band: close the band on its side.
        const float x = wings[0].x > wings[1].x ? x1 : x0;
        // The wing offsets are those of the outside plan, which is mirrored in here, so a side
        // wing with the smaller x lies towards x1.
        AddBox({x, kCeiling / 2.0f, bandZ}, {kWallThickness, kCeiling, bandDepth}, wallTexture);
    }
    const float roomWidth = (x1 - x0) / static_cast<float>(n);
    const float doorHalf = kStreetDoorHalfWidth;
    for (int i = 0; i < n; ++i) {
        const float xa = x0 + roomWidth * static_cast<float>(i);
        // The last room ends at x1 itself, so rounding in the sum cannot leave a slit at the wall.
        const float xb = i == n - 1 ? x1 : x0 + roomWidth * static_cast<float>(i + 1);
        const float xc = (xa + xb) / 2.0f;
        auto wall = [&](float a, float b) {
            if (b - a > kEpsilon) AddBox({(a + b) / 2.0f, kCeiling / 2.0f, zt}, {b - a, kCeiling, kWallThickness}, wallTexture);
        };
        wall(xa, xc - doorHalf);
        wall(xc + doorHalf, xb);
        AddBox({xc, (kStreetDoorHeight + kCeiling) / 2.0f, zt}, {2.0f * doorHalf, kCeiling - kStreetDoorHeight, kWallThickness},
               wallTexture);
        // The first room has the outer wall on its left, so partitions start with the second.
        if (i > 0) AddBox({xa, kCeiling / 2.0f, bandZ}, {kWallThickness, kCeiling, bandDepth}, wallTexture);
        rooms.push_back({xa, z0, xb, zt, 0.0f});

        InteriorDoorSpot door;
        door.key = HashMix64(HashMix64(static_cast<uint64_t>(i) + kTagRoomDoor) ^ id) | 1u;
        // The height 1.14 is half of 2.28, which sets the door on the floor.
        door.centre = {xc, 1.14f, zt};
        door.size = {1.36f, 2.28f, 0.12f};
        doors.push_back(door);
    }
}

void BuildingInterior::BuildLevels(const std::string& wallTexture, const std::string& floorTexture) {
    const InteriorRect main = floors.front();
    const float xm = (main.minX + main.maxX) / 2.0f;

    if (storeys > 1) {
        // Away from the street door, so the stairs never face the entrance.
        if (arrival.x > xm) {
            stairwell.minX = main.minX + 0.4f;
            stairwell.maxX = main.minX + 4.0f;
        } else {
            stairwell.minX = main.maxX - 4.0f;
            stairwell.maxX = main.maxX - 0.4f;
        }
        // The well is 5.4 long, exactly the landing of 1.4 plus ten steps of 0.4. Changing one of
        // these means changing the others, here and in FloorHeightAt.
        stairwell.minZ = main.maxZ - 7.0f;
        stairwell.maxZ = main.maxZ - 1.6f;
        hasStairwell = true;
    }

    auto slab = [&](float ax, float bx, float az, float bz, float top) {
        AddBox({(ax + bx) / 2.0f, top - kSlabThickness / 2.0f, (az + bz) / 2.0f}, {bx - ax, kSlabThickness, bz - az},
               floorTexture);
    };
    // Level -1 is the cellar floor and level storeys the ceiling of the top storey. Those two stay
    // whole, while the slabs between them are cut open for the stairs.
    for (int n = -1; n <= storeys; ++n) {
        const float top = kStoreyHeight * static_cast<float>(n);
        for (const InteriorRect& r : floors) {
            const InteriorStairwell& s = stairwell;
            const bool holed = hasStairwell && n >= 0 && n < storeys && r.minX < s.maxX && r.maxX > s.minX &&
                               r.minZ < s.maxZ && r.maxZ > s.minZ;
            if (!holed) {
                slab(r.minX, r.maxX, r.minZ, r.maxZ, top);
                continue;
            }
            // Four strips surround the hole: two at the sides over the full depth, then two that
            // close the rest before and behind it.
            const float hx0 = std::max(r.minX, s.minX), hx1 = std::min(r.maxX, s.maxX);
            slab(r.minX, hx0, r.minZ, r.maxZ, top);
            slab(hx1, r.maxX, r.minZ, r.maxZ, top);
            slab(hx0, hx1, r.minZ, std::max(r.minZ, s.minZ), top);
            slab(hx0, hx1, std::min(r.maxZ, s.maxZ), r.maxZ, top);
        }
    }

    const float half = kWallThickness / 2.0f;
    for (int n = -1; n <= storeys - 1; ++n) {
        // The ground floor has its walls from BuildGroundFloorWalls already.
        if (n == 0) continue;
        const float base = kStoreyHeight * static_cast<float>(n);
        const float wallY = base + kCeiling / 2.0f;
        for (const InteriorRect& r : floors) {
            // Walls stand where a side borders the outside; where another
            // wing continues the floor the side stays open. A side is walled
            // piece by piece: the main wing's side is only partly covered by
            // the side wing, and its uncovered rest must not open onto the void.
            AddOuterWalls(r, true, r.minX, r.minX + half, -0.18f, wallY, wallTexture);
            // The sign of 0.18 points away from the floor, so the probe for a neighbouring wing
            // lands just past this side.
            AddOuterWalls(r, true, r.maxX, r.maxX - half, 0.18f, wallY, wallTexture);
            AddOuterWalls(r, false, r.minZ, r.minZ + half, -0.18f, wallY, wallTexture);
            AddOuterWalls(r, false, r.maxZ, r.maxZ - half, 0.18f, wallY, wallTexture);
        }
        rooms.push_back({main.minX + 0.35f, main.minZ + 0.35f, main.maxX - 0.35f, main.maxZ - 0.35f, base});
        if (storeys > 1) {
            const float z = main.minZ + 0.3f * (main.maxZ - main.minZ);
            const float a = xm - 1.0f, b = xm + 1.0f;
            AddBox({(main.minX + a) / 2.0f, wallY, z}, {a - main.minX, kCeiling, kWallThickness}, wallTexture);
            AddBox({(b + main.maxX) / 2.0f, wallY, z}, {main.maxX - b, kCeiling, kWallThickness}, wallTexture);
            // Closes the opening from 3.04 above the floor up to the ceiling at 3.76.
            AddBox({xm, base + 3.4f, z}, {2.0f, 0.72f, kWallThickness}, wallTexture);
        }
    }

    if (!hasStairwell) return;
    const InteriorStairwell& s = stairwell;
    const float sx = (s.minX + s.maxX) / 2.0f;
    // Each pass joins level h to the one above it with two flights and a landing halfway, starting
    // from the cellar.
    for (int h = -1; h <= storeys - 2; ++h) {
        const float l = kStoreyHeight * static_cast<float>(h);
        slab(s.minX, s.maxX, s.minZ, s.minZ + 1.4f, l + 2.0f);
        for (int j = 0; j < 10; ++j) {
            const float za = s.minZ + 1.4f + 0.4f * static_cast<float>(j);
            const float zc = za + 0.2f;
            // The flight on the minX side climbs towards the landing, from l + 0.2 at j = 9 to l +
            // 2.0 at j = 0. The other one turns back and goes on from l + 2.2 at j = 0 to l + 4.0
            // at j = 9.
            const float down = l + 0.2f * static_cast<float>(10 - j);
            const float up = l + 2.0f + 0.2f * static_cast<float>(j + 1);
            slab(s.minX, sx, za, za + 0.4f, down);
            slab(sx, s.maxX, za, za + 0.4f, up);
            AddBox({s.minX, down + 0.5f, zc}, {0.1f, 1.0f, 0.4f}, wallTexture);
            AddBox({s.maxX, up + 0.5f, zc}, {0.1f, 1.0f, 0.4f}, wallTexture);
        }
        // Parts the two flights. It starts at 1.4, where the landing ends, so the way round stays
        // open.
        AddBox({sx, l + 2.0f, s.minZ + 3.4f}, {0.12f, 4.0f, 4.0f}, wallTexture);
    }
}

void BuildingInterior::AddOuterWalls(const InteriorRect& r, bool alongZ, float edge, float wallCentre, float beyond,
                                     float wallY, const std::string& wallTexture) {
    // The side runs along z (an x side) or along x (a z side) from lo to hi;
    // the edges of the other floors cut it into spans tested one by one.
    const float lo = alongZ ? r.minZ : r.minX;
    const float hi = alongZ ? r.maxZ : r.maxX;
    std::vector<float> cuts = {lo, hi};
    for (const InteriorRect& f : floors) {
        const float a = alongZ ? f.minZ : f.minX;
        const float b = alongZ ? f.maxZ : f.maxX;
        for (float c : {a, b}) {
            if (c > lo && c < hi) cuts.push_back(c);
        }
    }
    cuts = MergedEdges(std::move(cuts));
    auto open = [&](float along) {
        // The cuts leave no floor edge inside a span, so probing its middle answers for its whole
        // length.
        return alongZ ? ContainsSquare(edge + beyond, along, 0.0f) : ContainsSquare(along, edge + beyond, 0.0f);
    };
    auto wall = [&](float a, float b) {
        const float mid = (a + b) / 2.0f;
        if (alongZ) {
            AddBox({wallCentre, wallY, mid}, {kWallThickness, kCeiling, b - a}, wallTexture);
        } else {
            AddBox({mid, wallY, wallCentre}, {b - a, kCeiling, kWallThickness}, wallTexture);
        }
    };
    float start = 0.0f;
    bool walling = false;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        // Neighbouring closed spans grow into one box. On a side from 0 to 10 with another wing
        // along 0 to 4, the cuts are 0, 4 and 10: the first span stays open, and the wall from 4
        // to 10 is added after the loop.
        const bool closed = !open((cuts[i] + cuts[i + 1]) / 2.0f);
        if (closed && !walling) start = cuts[i];
        if (!closed && walling) wall(start, cuts[i]);
        walling = closed;
    }
    if (walling) wall(start, cuts.back());
}

// Returns the highest surface that is at most 0.25 above the given height. Steps rise by 0.2, so
// someone walking is lifted by one step at a time but never by two. With nothing that low the
// cellar floor is the answer.
float BuildingInterior::FloorHeightAt(const WorldPosition& p) const {
    const float x = p.localX, y = p.localY, z = p.localZ;
    const float limit = y + 0.25f;
    float best = -kStoreyHeight;
    bool found = false;
    auto consider = [&](float surface) {
        if (surface <= limit && (!found || surface > best)) {
            best = surface;
            found = true;
        }
    };
    if (IsInStairwell(x, z, 0.0f)) {
        const float s0 = stairwell.minZ;
        const float xm = (stairwell.minX + stairwell.maxX) / 2.0f;
        for (int h = -1; h <= storeys - 2; ++h) {
            const float g = kStoreyHeight * static_cast<float>(h);
            if (z < s0 + 1.4f) {
                consider(g + 2.0f);
                continue;
            }
            // Turns the distance past the landing into a step from 0 to 9; the clamp keeps the far
            // edge on the last one. At 2.5 from the start of the well, 1.1 * 0.25 * 10 is 2.75, so
            // k = 2 and the surface is g + 1.6 on the first flight or g + 2.6 on the second, as
            // BuildLevels builds them.
            const int k = std::min(9, static_cast<int>(10.0f * std::clamp((z - s0 - 1.4f) * 0.25f, 0.0f, 0.9999f)));
            consider(x < xm ? g + 0.2f * static_cast<float>(10 - k) : g + 2.0f + 0.2f * static_cast<float>(k + 1));
        }
    } else {
        // Outside the well the answer depends on the height alone; x and z are not tested against
        // the floors.
        for (int n = -1; n <= storeys - 1; ++n) consider(kStoreyHeight * static_cast<float>(n));
    }
    return found ? best : -kStoreyHeight;
}

}  // namespace vantrel
