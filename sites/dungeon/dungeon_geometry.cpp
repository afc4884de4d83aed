// Solid geometry of a dungeon layout and the point queries over it.
#include "sites/dungeon/dungeon_layout.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace vantrel {
namespace {

constexpr const char* kTimber = "dungeon_timber";
// The opening the entrance wall of a dungeon other than a cave leaves for
// its exit door, through the whole 0.2 of the wall.
constexpr float kDoorwayHalfWidth = 0.692f;
constexpr float kDoorwayHeight = 2.292f;

struct Textures {
    std::string wall;
    std::string floor;
    std::string ceiling;
};

// The style number becomes the name suffix, so style 1 uses dungeon_wall1, dungeon_floor1 and
// dungeon_ceiling1.
Textures TexturesOf(int32_t style) {
    const std::string n = std::to_string(style);
    return {"dungeon_wall" + n, "dungeon_floor" + n, "dungeon_ceiling" + n};
}

// Takes the centre and full sizes of a box already in layout coordinates, and drops a box with no
// extent on some axis.
void AddPart(std::vector<DungeonGeometryPart>& parts, float x, float y, float z, float sx, float sy, float sz,
             const std::string& texture) {
    if (sx <= 0.0f || sy <= 0.0f || sz <= 0.0f) return;
    parts.push_back({DungeonPoint(x, y, z), sx, sy, sz, texture});
}

// A box given in the module's frame, turned and moved into the layout.
void AddModuleGeometryPart(std::vector<DungeonGeometryPart>& parts, const DungeonModule& m, float ox, float oy,
                           float oz, float sx, float sy, float sz, const std::string& texture) {
    RotateQuarterTurns(ox, oy, oz, m.rotation);
    // Parts carry no rotation, so an odd number of quarter turns is expressed by swapping the
    // sides: 3.0 by 0.4 becomes 0.4 by 3.0.
    if (m.rotation & 1) std::swap(sx, sz);
    parts.push_back({DungeonPoint(m.x + ox, m.y + oy, m.z + oz), sx, sy, sz, texture});
}

// One straight stretch of floor boundary in the module's frame: `fixed` is its coordinate across
// the side, and `from` to `to` is its range along it.
struct Edge {
    int32_t side;  // 0 toward -z, 1 toward +x, 2 toward +z, 3 toward -x
    float fixed;
    float from;
    float to;
};

// Sockets store directions in the layout, so the module's side is turned first: side 3 with
// rotation 2 gives 5 & 3 = 1. A passage socket without a target does not count, and its opening
// gets walled.
bool HasLinkedPassage(const DungeonModule& m, int32_t side) {
    const int32_t direction = (side + m.rotation) & 3;
    for (const DungeonSocket& s : m.sockets)
        if (s.connector == DungeonConnector::Passage && s.direction == direction && s.target >= 0) return true;
    return false;
}

// Cuts the module along every rectangle edge into an uneven grid, marks which grid cells are
// floor, then derives slabs from the rows and walls from the floor's outline. Overlapping
// rectangles therefore merge into one floor, with no doubled slabs or inner walls.
void BuildPrefabModule(const DungeonLayout& layout, const DungeonModule& m, const Textures& tex,
                       std::vector<DungeonGeometryPart>& parts) {
    const std::vector<FloorRect> rects = layout.ModuleFloorRects(m);
    std::vector<float> xs, zs;
    for (const FloorRect& r : rects) {
        xs.push_back(r.minX);
        xs.push_back(r.maxX);
        zs.push_back(r.minZ);
        zs.push_back(r.maxZ);
    }
    std::sort(xs.begin(), xs.end());
    // Only exactly equal coordinates collapse; two edges that differ slightly would leave a sliver
    // column between them.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
    if (xs.size() < 2 || zs.size() < 2) return;
    const size_t nx = xs.size() - 1;
    const size_t nz = zs.size() - 1;
    std::vector<bool> floor(nx * nz, false);
    for (size_t zi = 0; zi < nz; ++zi) {
        for (size_t xi = 0; xi < nx; ++xi) {
            // Testing the centre is enough, because every rectangle edge is a grid line, so a grid
            // cell lies wholly inside or wholly outside each rectangle.
            const float cx = (xs[xi] + xs[xi + 1]) * 0.5f;
            const float cz = (zs[zi] + zs[zi + 1]) * 0.5f;
            for (const FloorRect& r : rects) {
                if (cx > r.minX && cx < r.maxX && cz > r.minZ && cz < r.maxZ) {
                    floor[zi * nx + xi] = true;
                    break;
                }
            }
        }
    }
    // Indices outside the grid count as no floor, which is what gives the outermost cells their
    // walls.
    auto isFloor = [&](long xi, long zi) {
        if (xi < 0 || zi < 0 || xi >= static_cast<long>(nx) || zi >= static_cast<long>(nz)) return false;
        return static_cast<bool>(floor[static_cast<size_t>(zi) * nx + static_cast<size_t>(xi)]);
    };

    for (size_t zi = 0; zi < nz; ++zi) {
        const float midZ = (zs[zi] + zs[zi + 1]) * 0.5f;
        const float rowDepth = zs[zi + 1] - zs[zi];
        size_t xi = 0;
        while (xi < nx) {
            if (!isFloor(static_cast<long>(xi), static_cast<long>(zi))) {
                ++xi;
                continue;
            }
            // Joins neighbouring floor cells of a row into one slab each for floor and ceiling.
            // The floor's top lies at 0 and the ceiling's underside at 4, matching the 4.0 high
            // walls.
            size_t end = xi;
            while (end + 1 < nx && isFloor(static_cast<long>(end + 1), static_cast<long>(zi))) ++end;
            const float midX = (xs[xi] + xs[end + 1]) * 0.5f;
            const float length = xs[end + 1] - xs[xi];
            AddModuleGeometryPart(parts, m, midX, -0.125f, midZ, length, 0.25f, rowDepth, tex.floor);
            AddModuleGeometryPart(parts, m, midX, 4.125f, midZ, length, 0.25f, rowDepth, tex.ceiling);
            xi = end + 1;
        }
    }

    std::vector<Edge> edges;
    for (size_t zi = 0; zi < nz; ++zi) {
        for (size_t xi = 0; xi < nx; ++xi) {
            const long x = static_cast<long>(xi), z = static_cast<long>(zi);
            if (!isFloor(x, z)) continue;
            if (!isFloor(x, z - 1)) edges.push_back({0, zs[zi], xs[xi], xs[xi + 1]});
            if (!isFloor(x + 1, z)) edges.push_back({1, xs[xi + 1], zs[zi], zs[zi + 1]});
            if (!isFloor(x, z + 1)) edges.push_back({2, zs[zi + 1], xs[xi], xs[xi + 1]});
            if (!isFloor(x - 1, z)) edges.push_back({3, xs[xi], zs[zi], zs[zi + 1]});
        }
    }
    // The merge below compares an edge only with the last one kept, so pieces of the same line
    // must come out next to each other and in ascending order.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        if (a.side != b.side) return a.side < b.side;
        if (a.fixed != b.fixed) return a.fixed < b.fixed;
        return a.from < b.from;
    });
    std::vector<Edge> merged;
    for (const Edge& e : edges) {
        // Extends the previous edge when this one starts exactly where it ended: -8.75 to -1.75
        // and -1.75 to 1.75 become -8.75 to 1.75. A gap starts a new edge.
        if (!merged.empty() && merged.back().side == e.side && merged.back().fixed == e.fixed &&
            merged.back().to == e.from) {
            merged.back().to = e.to;
        } else {
            merged.push_back(e);
        }
    }

    const bool cave = layout.style == 0;
    for (const Edge& e : merged) {
        // Leaves the mouth of a linked passage open on the module's border. The test sees merged
        // edges, so a border edge reaching beyond 1.75 is walled even if the side is linked.
        if (std::fabs(e.fixed) == 10.0f && e.from >= -1.75f && e.to <= 1.75f && HasLinkedPassage(m, e.side)) continue;
        // Splits the entrance's back wall around the exit door. An edge from -7 to 7 gives side
        // pieces 6.308 long, centred at -3.846 and 3.846, and a 1.384 wide lintel from 2.292 up to
        // 4. The min and max calls also handle an edge that covers only part of the doorway.
        if (e.side == 2 && m.kind == DungeonModuleKind::Entrance && std::fabs(e.fixed - 7.0f) <= 0.01f && !cave) {
            const float z = 6.9f;
            const float leftEnd = std::min(-kDoorwayHalfWidth, e.to);
            if (leftEnd - e.from > 0.0f)
                AddModuleGeometryPart(parts, m, (e.from + leftEnd) * 0.5f, 2.0f, z, leftEnd - e.from, 4.0f, 0.2f,
                                      tex.wall);
            const float rightStart = std::max(kDoorwayHalfWidth, e.from);
            if (e.to - rightStart > 0.0f)
                AddModuleGeometryPart(parts, m, (rightStart + e.to) * 0.5f, 2.0f, z, e.to - rightStart, 4.0f, 0.2f,
                                      tex.wall);
            const float lintelFrom = std::max(e.from, -kDoorwayHalfWidth);
            const float lintelTo = std::min(e.to, kDoorwayHalfWidth);
            if (lintelTo - lintelFrom > 0.0f)
                AddModuleGeometryPart(parts, m, (lintelFrom + lintelTo) * 0.5f, 3.146f, z, lintelTo - lintelFrom,
                                      1.708f, 0.2f, tex.wall);
            continue;
        }
        const float length = e.to - e.from;
        const float mid = (e.from + e.to) * 0.5f;
        // Each wall is moved 0.1 inward, half its thickness, so its outer face lies on the floor's
        // boundary and it does not reach into a neighbouring module.
        switch (e.side) {
            case 0: AddModuleGeometryPart(parts, m, mid, 2.0f, e.fixed + 0.1f, length, 4.0f, 0.2f, tex.wall); break;
            case 1: AddModuleGeometryPart(parts, m, e.fixed - 0.1f, 2.0f, mid, 0.2f, 4.0f, length, tex.wall); break;
            case 2: AddModuleGeometryPart(parts, m, mid, 2.0f, e.fixed - 0.1f, length, 4.0f, 0.2f, tex.wall); break;
            default: AddModuleGeometryPart(parts, m, e.fixed + 0.1f, 2.0f, mid, 0.2f, 4.0f, length, tex.wall); break;
        }
    }

    if (m.kind == DungeonModuleKind::TerminalChamber && !cave) {
        for (const auto& [px, pz] : {std::pair{-5.0f, -5.0f}, {-5.0f, 5.0f}, {5.0f, -5.0f}, {5.0f, 5.0f}})
            AddModuleGeometryPart(parts, m, px, 2.0f, pz, 0.8f, 4.0f, 0.8f, tex.wall);
    }
    if (layout.style == 1 && m.kind == DungeonModuleKind::StraightCorridor) {
        AddModuleGeometryPart(parts, m, -1.4f, 1.8f, 0.0f, 0.25f, 3.6f, 0.4f, kTimber);
        AddModuleGeometryPart(parts, m, 1.4f, 1.8f, 0.0f, 0.25f, 3.6f, 0.4f, kTimber);
        AddModuleGeometryPart(parts, m, 0.0f, 3.6f, 0.0f, 3.0f, 0.25f, 0.4f, kTimber);
    }
}

void BuildConstructedGeometry(const DungeonLayout& layout, const Textures& tex,
                              std::vector<DungeonGeometryPart>& parts) {
    // Cell (x, z) is centred on (x * c, z * c), so its sides lie h away from that point; the point
    // queries below use the same convention.
    const float c = layout.version == 2 ? 2.0f : 4.0f;
    const float h = c / 2.0f;
    // Leaves `out` untouched when there is no such cell; the wall loop relies on this to read a
    // missing neighbour as height 0.
    auto heightAt = [&](int32_t x, int32_t z, int32_t level, float& out) {
        const auto it = layout.cellIndex.find({x, z, level});
        if (it == layout.cellIndex.end()) return false;
        out = layout.cells[static_cast<size_t>(it->second)].height;
        return true;
    };

    std::set<DungeonCellKey> covered;
    for (const DungeonLayoutCell& cell : layout.cells) {
        if (covered.count({cell.x, cell.z, cell.level})) continue;
        int32_t b = cell.x;
        covered.insert({cell.x, cell.z, cell.level});
        float next = 0.0f;
        // A strip has a single ceiling slab, so it grows toward +x only while the cell height
        // stays exactly equal.
        while (heightAt(b + 1, cell.z, cell.level, next) && next == cell.height) {
            ++b;
            covered.insert({b, cell.z, cell.level});
        }
        const float base = -kDungeonLevelSpacing * static_cast<float>(cell.level);
        // The middle of the first and last cell centres: with c = 4 and cells 1 to 3 this is 4 * 2
        // = 8, and the length of 12 covers 2 to 14.
        const float cx = static_cast<float>(cell.x + b) * h;
        const float cz = static_cast<float>(cell.z) * c;
        const float length = static_cast<float>(b - cell.x + 1) * c;
        AddPart(parts, cx, base - 0.125f, cz, length, 0.25f, c, tex.floor);
        AddPart(parts, cx, base + cell.height + 0.125f, cz, length, 0.25f, c, tex.ceiling);
    }

    for (const DungeonLayoutCell& cell : layout.cells) {
        const float H = cell.height;
        const float base = -kDungeonLevelSpacing * static_cast<float>(cell.level);
        const float x = static_cast<float>(cell.x) * c;
        const float z = static_cast<float>(cell.z) * c;
        for (int32_t d = 0; d < 4; ++d) {
            // Only the +z side of cell (0, 3) on level 0, and only when module 0 owns it, gets the
            // exit doorway; EntranceDoorway looks up the same cell.
            const bool doorway = d == 2 && cell.level == 0 && cell.x == 0 && cell.z == 3 && cell.module == 0;
            if (doorway) {
                const float edge = 3.0f * c + h;
                // With c = 4 each side piece is 1.308 wide and centred 1.346 from the middle,
                // filling 0.692 to 2.
                for (float sign : {-1.0f, 1.0f})
                    AddPart(parts, sign * (h + kDoorwayHalfWidth) / 2.0f, base + H / 2.0f, edge - 0.1f,
                            h - kDoorwayHalfWidth, H, 0.2f, tex.wall);
                if (H > kDoorwayHeight)
                    AddPart(parts, 0.0f, base + (H + kDoorwayHeight) / 2.0f, edge - 0.1f, 2.0f * kDoorwayHalfWidth,
                            H - kDoorwayHeight, 0.2f, tex.wall);
                continue;
            }
            float M = 0.0f;
            heightAt(cell.x + kDirectionDx[d], cell.z + kDirectionDz[d], cell.level, M);
            // The higher cell alone builds the wall between two cells, covering just the step
            // between their ceilings: heights 4 and 3 give a piece 1 high centred at 3.5. Equal
            // heights give none, and a missing neighbour gives a full wall.
            if (!(H > M)) continue;
            const auto dx = static_cast<float>(kDirectionDx[d]);
            const auto dz = static_cast<float>(kDirectionDz[d]);
            const bool alongZ = d == 1 || d == 3;
            AddPart(parts, x + dx * h - 0.1f * dx, base + M + (H - M) / 2.0f, z + dz * h - 0.1f * dz,
                    alongZ ? 0.2f : c, H - M, alongZ ? c : 0.2f, tex.wall);
        }
    }
}

}  // namespace

WorldPosition DungeonPoint(float x, float y, float z) {
    WorldPosition p;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    p.Normalize();
    return p;
}

std::vector<DungeonGeometryPart> DungeonLayout::BuildGeometry() const {
    std::vector<DungeonGeometryPart> parts;
    const Textures tex = TexturesOf(style);
    if (version == 1) {
        for (const DungeonModule& m : modules) BuildPrefabModule(*this, m, tex, parts);
    } else {
        BuildConstructedGeometry(*this, tex, parts);
    }
    // Groups the parts by texture; the stable sort keeps build order within a texture, so the same
    // layout yields the same list.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const DungeonGeometryPart& a, const DungeonGeometryPart& b) { return a.texture < b.texture; });
    return parts;
}

int32_t DungeonLayout::LevelAt(const WorldPosition& p) const {
    if (!std::isfinite(p.localY)) return 0;
    // Level n has its floor n spacings down, and the nearest one wins: 0.4 of a spacing down is
    // level 0, 0.6 is level 1. Clamping before the cast keeps huge heights from overflowing the
    // integer and points above ground on level 0.
    const double level = std::round(-static_cast<double>(p.localY) / kDungeonLevelSpacing);
    return static_cast<int32_t>(std::clamp(level, 0.0, static_cast<double>(std::max(levelCount - 1, 0))));
}

int32_t DungeonLayout::ModuleIndexAt(const WorldPosition& p) const {
    const double x = p.WorldX();
    const double z = p.WorldZ();
    const int32_t level = LevelAt(p);
    if (version == 1) {
        for (size_t i = 0; i < modules.size(); ++i) {
            const DungeonModule& m = modules[i];
            // Tests only the module's 20 by 20 square, not its floor, so a point inside solid wall
            // still finds a module. On a shared border the earlier module wins.
            if (m.level == level && std::fabs(x - m.x) <= 10.0 && std::fabs(z - m.z) <= 10.0)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    // Must precede the integer casts below, which are undefined for NaN or values out of range.
    if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > 256.0 || std::fabs(z) > 256.0) return -1;
    const double c = version == 2 ? 2.0 : 4.0;
    // Adding half a cell makes each cell own its lower border: with c = 4, x = -2 and 1.9 fall in
    // cell 0, while x = 2 falls in cell 1.
    const auto cx = static_cast<int32_t>(std::floor((x + c / 2.0) / c));
    const auto cz = static_cast<int32_t>(std::floor((z + c / 2.0) / c));
    const auto it = cellIndex.find({cx, cz, level});
    if (it == cellIndex.end()) return -1;
    return cells[static_cast<size_t>(it->second)].module;
}

bool DungeonLayout::ContainsPoint(const WorldPosition& p) const {
    if (version != 1) return ModuleIndexAt(p) != -1;
    const int32_t level = LevelAt(p);
    const double x = p.WorldX();
    const double z = p.WorldZ();
    // Goes on through all modules of the level instead of stopping at the first square that holds
    // the point, since a border point may have floor in only one of the two modules.
    for (const DungeonModule& m : modules) {
        if (m.level != level) continue;
        auto ox = static_cast<float>(x - m.x);
        float oy = 0.0f;
        auto oz = static_cast<float>(z - m.z);
        // Undoes the module's rotation, because the floor rectangles are in its own frame:
        // rotation 1 needs three more quarter turns, and rotation 0 needs none.
        RotateQuarterTurns(ox, oy, oz, (4 - m.rotation % 4) % 4);
        if (std::fabs(ox) > 10.0f || std::fabs(oz) > 10.0f) continue;
        for (const FloorRect& r : ModuleFloorRects(m))
            if (ox >= r.minX && ox <= r.maxX && oz >= r.minZ && oz <= r.maxZ) return true;
    }
    return false;
}

float DungeonLayout::CeilingHeightAt(const WorldPosition& p) const {
    // Returns 0 off the floor. For constructed layouts this check also guarantees that the cell
    // exists, so the `at` lookup below does not throw.
    if (!ContainsPoint(p)) return 0.0f;
    if (version == 1) {
        const int32_t index = ModuleIndexAt(p);
        return index < 0 ? 0.0f : modules[static_cast<size_t>(index)].height;
    }
    const double c = version == 2 ? 2.0 : 4.0;
    const auto cx = static_cast<int32_t>(std::floor((p.WorldX() + c / 2.0) / c));
    const auto cz = static_cast<int32_t>(std::floor((p.WorldZ() + c / 2.0) / c));
    return cells[static_cast<size_t>(cellIndex.at({cx, cz, LevelAt(p)}))].height;
}

// Gives the box of the opening left in the entrance wall, and leaves `out` unchanged when it
// returns false, as it does for style 0, whose back wall has no opening.
bool DungeonLayout::EntranceDoorway(DungeonGeometryPart& out) const {
    if (style == 0 || modules.empty()) return false;
    const float width = 2.0f * kDoorwayHalfWidth;
    if (version == 1) {
        const DungeonModule& m = modules.front();
        if (m.kind != DungeonModuleKind::Entrance) return false;
        std::vector<DungeonGeometryPart> parts;
        // Uses the wall's own 6.9 plane and the same rotation helper, so the box fills the gap for
        // every module rotation.
        AddModuleGeometryPart(parts, m, 0.0f, kDoorwayHeight / 2.0f, 6.9f, width, kDoorwayHeight, 0.2f, "");
        out = parts.front();
        return true;
    }
    const float c = version == 2 ? 2.0f : 4.0f;
    const auto it = cellIndex.find({0, 3, 0});
    if (it == cellIndex.end() || cells[static_cast<size_t>(it->second)].module != 0) return false;
    const float height = std::min(kDoorwayHeight, cells[static_cast<size_t>(it->second)].height);
    // The same plane as the constructed wall, 3 * c + h - 0.1: 6.9 for version 2, otherwise 13.9.
    // The height is capped by the cell's ceiling, so a cell 2 high gives a doorway 2 high.
    out = {DungeonPoint(0.0f, height / 2.0f, 3.5f * c - 0.1f), width, height, 0.2f, ""};
    return true;
}

std::vector<FloorRect> DungeonLayout::ModuleFloorRects(const DungeonModule& module) const {
    if (version != 1) return module.floorRects;
    // Works on a copy, so the square added for caves does not alter the catalogue's list.
    std::vector<FloorRect> rects = DungeonModuleCatalogue(static_cast<int32_t>(module.kind)).floorRects;
    const bool lift = module.kind == DungeonModuleKind::DescendingLift || module.kind == DungeonModuleKind::AscendingLift;
    // Widens cave modules to a 17.5 square floor on top of the catalogue shape; the overlap is
    // harmless because callers treat the rectangles as a union.
    if (style == 0 && module.kind != DungeonModuleKind::Entrance && !lift)
        rects.push_back({-8.75f, -8.75f, 8.75f, 8.75f});
    return rects;
}

}  // namespace vantrel
