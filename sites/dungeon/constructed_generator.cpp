/*
 * Generates multi-level dungeons by placing rooms on a cell grid first and then cutting corridors
 * between them. For each level the builder fills a ConstructedLevelGrid, whose cells record which
 * room or corridor owns them, and converts it into modules, cells and sockets of one shared
 * DungeonLayout. Levels are built top down because each one links to the lift chosen on the level
 * above. One random stream runs through all levels, so the order of draws is part of the result.
 * The main path, corridor kinds and version 3 scaling need the finished layout and come last,
 * followed by validation.
 */
#include "sites/dungeon/constructed_generator.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>
#include <stdexcept>
#include <string>
#include <tuple>

#include "core/math/hash.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagRoomFirst = TagValue("ROOMFIRS");
constexpr uint64_t kStreamStep = 0x9E3779B97F4A7C15ull;

}  // namespace

// Advances the caller's stream by one step and reduces the new state modulo n, so n must not be 0.
// Each call changes what every later call on the same state returns.
uint32_t NextRandomBelow(uint64_t& state, uint32_t n) {
    state = HashMix64(state + kStreamStep);
    return static_cast<uint32_t>(state % n);
}

// The grid reaches past the area where room centres are drawn, which leaves space for corridors to
// go round. A span of 16 gives x from -21 to 21 and z from -23 to 3, or 43 * 27 = 1161 cells.
// Members are initialised in declaration order, so the bounds must be declared before width_ and
// depth_, and those before owner_.
ConstructedLevelGrid::ConstructedLevelGrid(int32_t span, int32_t kind, uint64_t seed)
    : span_(span),
      kind_(kind),
      seed_(seed),
      minX_(-span - 5),
      maxX_(span + 5),
      minZ_(-span - 7),
      maxZ_(3),
      width_(maxX_ - minX_ + 1),
      depth_(maxZ_ - minZ_ + 1),
      owner_(static_cast<size_t>(width_) * static_cast<size_t>(depth_), kEmpty) {}

bool ConstructedLevelGrid::InBounds(int32_t x, int32_t z) const {
    return x >= minX_ && x <= maxX_ && z >= minZ_ && z <= maxZ_;
}

// Cells are stored column by column, with z running fastest. There is no range check: a z one past
// maxZ_ would land in the next column, so callers must stay within bounds. The path search
// reverses this formula to recover x and z.
size_t ConstructedLevelGrid::IndexOf(int32_t x, int32_t z) const {
    return static_cast<size_t>(x - minX_) * static_cast<size_t>(depth_) + static_cast<size_t>(z - minZ_);
}

// Reading outside the grid gives kEmpty, which lets neighbour checks run over the edge without
// tests of their own. Set has no such guard.
int32_t ConstructedLevelGrid::At(int32_t x, int32_t z) const {
    return InBounds(x, z) ? owner_[IndexOf(x, z)] : kEmpty;
}

void ConstructedLevelGrid::Set(int32_t x, int32_t z, int32_t owner) { owner_[IndexOf(x, z)] = owner; }

// Collects the cells first and writes them only after all have passed, so a rejected room leaves
// the grid unchanged. The centre cell must belong to the room, because corridors are routed from
// centre to centre; half extents of at least 1 ensure that for all three shapes.
bool ConstructedLevelGrid::PlaceConstructedRoom(int32_t x, int32_t z, int32_t hw, int32_t hd, int32_t shape) {
    ConstructedRoom room{x, z, hw, hd, shape, {}};
    for (int32_t cz = z - hd; cz <= z + hd; ++cz) {
        for (int32_t cx = x - hw; cx <= x + hw; ++cx) {
            const int32_t ox = cx - x;
            const int32_t oz = cz - z;
            // Shape 1 drops the four corner cells, so half extents of 1 and 1 leave a plus of 5
            // cells. Shape 2 drops the quadrant towards +x and +z, leaving an L.
            if (shape == 1 && std::abs(ox) == hw && std::abs(oz) == hd) continue;
            if (shape == 2 && ox > 0 && oz > 0) continue;
            room.cells.emplace_back(cx, cz);
        }
    }
    for (const auto& [cx, cz] : room.cells) {
        // A room must fit the level's bounds with a free ring around it.
        if (!InBounds(cx, cz)) return false;
        for (int32_t dz = -1; dz <= 1; ++dz)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (At(cx + dx, cz + dz) != kEmpty) return false;
    }
    // The room's position in rooms_ doubles as its owner value in the grid. Owners of 0 or more
    // are read as rooms elsewhere, so kEmpty and kCorridor have to be negative.
    const auto index = static_cast<int32_t>(rooms_.size());
    for (const auto& [cx, cz] : room.cells) Set(cx, cz, index);
    rooms_.push_back(std::move(room));
    return true;
}

// Finds a cheap route between the two room centres with a Dijkstra search and marks its empty
// cells as corridor. Returns false for a bad index or when no route exists, and the grid is then
// unchanged. Cells of any third room are impassable.
bool ConstructedLevelGrid::ConnectConstructedRooms(int32_t a, int32_t b) {
    const auto roomCount = static_cast<int32_t>(rooms_.size());
    if (a < 0 || b < 0 || a >= roomCount || b >= roomCount) return false;
    const ConstructedRoom& ra = rooms_[static_cast<size_t>(a)];
    const ConstructedRoom& rb = rooms_[static_cast<size_t>(b)];
    const bool entranceInvolved = a == 0 || b == 0;
    const int32_t turnCost = kind_ == 1 ? 2 : 6;

    auto otherRoom = [&](int32_t owner) { return owner >= 0 && owner != a && owner != b; };

    const size_t cellCount = owner_.size();
    std::vector<int32_t> cost(cellCount, -1);
    std::vector<int32_t> predecessor(cellCount, -1);  // flat index of the previous cell
    using Entry = std::tuple<int32_t, int32_t, int32_t>;  // cost, x, z
    // Entries are ordered by cost, then x, then z, so ties are settled the same way on every run.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;

    const size_t start = IndexOf(ra.x, ra.z);
    const size_t goal = IndexOf(rb.x, rb.z);
    cost[start] = 0;
    open.emplace(0, ra.x, ra.z);
    bool reached = false;
    while (!open.empty()) {
        const auto [c, x, z] = open.top();
        open.pop();
        const size_t here = IndexOf(x, z);
        // A cell is pushed again whenever a cheaper way to it turns up; older entries no longer
        // match its cost and are skipped here.
        if (c != cost[here]) continue;
        if (here == goal) {
            reached = true;
            break;
        }
        const int64_t mixed = (static_cast<int64_t>(x) + 1024) * 4096 ^ (static_cast<int64_t>(z) + 1024);
        const uint64_t q = HashMix64(static_cast<uint64_t>(mixed) ^ seed_) % 4;
        int32_t px = x, pz = z;
        const bool hasPredecessor = predecessor[here] >= 0;
        if (hasPredecessor) {
            const auto p = static_cast<size_t>(predecessor[here]);
            px = minX_ + static_cast<int32_t>(p / static_cast<size_t>(depth_));
            pz = minZ_ + static_cast<int32_t>(p % static_cast<size_t>(depth_));
        }
        for (uint64_t i = 0; i < 4; ++i) {
            const auto d = static_cast<int32_t>((q + i) % 4);
            const int32_t nx = x + kDirectionDx[d];
            const int32_t nz = z + kDirectionDz[d];
            // These limits repeat the bounds set in the constructor. Keep the two in step, because
            // IndexOf below does not check its arguments.
            if (std::abs(nx) > span_ + 5 || nz < -span_ - 7 || nz > 3) continue;
            const int32_t owner = At(nx, nz);
            if (otherRoom(owner)) continue;
            // Room 0 covers x from -2 to 2 and z from -3 to 3. Refusing new cells along its sides
            // makes a fresh corridor leave it through the -z edge, at z = -4.
            if (entranceInvolved && owner == kEmpty && std::abs(nx) <= 3 && nz >= -3) continue;
            int32_t step;
            // Walking through either end room or an existing corridor costs 2 against 8 for a new
            // cell, so routes tend to merge. Each side that touches a third room adds 80: a new
            // cell next to one such room costs 88, which makes long detours cheaper than brushing
            // past it.
            if (owner != kEmpty) {
                step = 2;
            } else {
                step = 8;
                static constexpr int32_t kRing[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
                for (const auto& r : kRing)
                    if (otherRoom(At(nx + r[0], nz + r[1]))) step += 80;
            }
            // A turn is judged against the recorded predecessor of this cell, and the start has
            // none, so the first step is free to go any way.
            if (hasPredecessor && (x - px != kDirectionDx[d] || z - pz != kDirectionDz[d])) step += turnCost;
            const size_t there = IndexOf(nx, nz);
            const int32_t next = c + step;
            if (cost[there] < 0 || next < cost[there]) {
                cost[there] = next;
                predecessor[there] = static_cast<int32_t>(here);
                open.emplace(next, nx, nz);
            }
        }
    }
    if (!reached) return false;
    // Walks back from goal to start. Only empty cells are claimed, so rooms and earlier corridors
    // keep their owner. The walk ends because every step costs at least 2, which means the start's
    // cost of 0 is never improved and it never gets a predecessor.
    for (size_t at = goal;;) {
        if (owner_[at] == kEmpty) owner_[at] = kCorridor;
        if (at == start) break;
        at = static_cast<size_t>(predecessor[at]);
    }
    return true;
}

namespace {

// Connects a level's grid to the layout: roomModules[i] is the module index of grid room i, and
// firstRoomModule is the module of room 0.
struct LevelBuild {
    int32_t firstRoomModule = 0;
    std::vector<int32_t> roomModules;
};

int32_t ModuleOfCell(const DungeonLayout& layout, int32_t x, int32_t z, int32_t level) {
    const auto it = layout.cellIndex.find({x, z, level});
    if (it == layout.cellIndex.end()) return -1;
    return layout.cells[static_cast<size_t>(it->second)].module;
}

// Throws std::out_of_range when the cell does not exist, so check with ModuleOfCell first.
float CellHeight(const DungeonLayout& layout, int32_t x, int32_t z, int32_t level) {
    return layout.cells[static_cast<size_t>(layout.cellIndex.at({x, z, level}))].height;
}

// Ceiling heights of the corridor cells of one level grid, -1 elsewhere.
class CorridorHeights {
public:
    explicit CorridorHeights(const ConstructedLevelGrid& grid)
        : minX_(grid.MinX()),
          minZ_(grid.MinZ()),
          width_(static_cast<size_t>(grid.MaxZ() - grid.MinZ() + 1)),
          heights_(static_cast<size_t>(grid.MaxX() - grid.MinX() + 1) * width_, -1.0f) {}

    // Unchecked, so ask the grid first: a cell it reports as corridor is within bounds.
    float& At(int32_t x, int32_t z) {
        return heights_[static_cast<size_t>(x - minX_) * width_ + static_cast<size_t>(z - minZ_)];
    }

private:
    int32_t minX_;
    int32_t minZ_;
    // The number of z values in a column. It must stay declared before heights_, whose size is
    // computed from it.
    size_t width_;
    std::vector<float> heights_;
};

// One constructed dungeon, level by level from its single random stream, in
// the order the steps below are listed; then the whole-layout passes.
class ConstructedDungeonBuilder {
public:
    // The span is twice the grid radius, held between 16 and 36: a radius of 5 gives 16, 12 gives
    // 24 and 30 gives 36. Site and limits are kept by reference and must outlive the builder.
    ConstructedDungeonBuilder(const DungeonSite& site, const DungeonGenerationLimits& limits)
        : site_(site),
          limits_(limits),
          levels_(site.levelCount),
          span_(std::clamp(2 * limits.gridRadius, 16, 36)),
          r_(HashMix64(site.layoutSeed ^ kTagRoomFirst)) {
        layout_.version = 2;
        layout_.siteId = site.id;
        layout_.seed = site.layoutSeed;
        layout_.style = static_cast<int32_t>(site.kind);
        layout_.levelCount = site.levelCount;
    }

    // Call this once per builder, since it moves the layout out. Room placement, loops and
    // corridor heights all draw from r_, so swapping those steps changes every dungeon. Throws
    // std::runtime_error when rooms cannot be placed or connected, or when validation fails.
    DungeonLayout Run() {
        for (int32_t n = 0; n < levels_; ++n) {
            ConstructedLevelGrid grid = PlaceRooms();
            ConnectRooms(grid);
            AddLoops(grid);
            const LevelBuild build = AddRoomModules(grid, n);
            CorridorHeights heights = ChooseCorridorHeights(grid, build);
            // Taken before this level's cells are added, so that sockets are created for the new
            // cells only.
            const size_t firstCell = layout_.cells.size();
            AddCellsAndCorridors(grid, build, heights, n);
            AddPassageSockets(firstCell, n);
            // The link has to exist before the next call, which measures depth through the sockets
            // and replaces liftAbove_ with this level's own lift.
            if (n > 0) LinkLiftFromAbove(build);
            PlaceLiftOrTerminal(grid, build, n);
        }
        TraceMainPath();
        ClassifyCorridorsAndCount();
        if (site_.layoutVersion == 3) ScaleToVersion3();
        std::string message;
        if (!layout_.Validate(message)) throw std::runtime_error(message);
        return std::move(layout_);
    }

private:
    float RoomHeight(const LevelBuild& build, int32_t roomIndex) const {
        return layout_.modules[static_cast<size_t>(build.roomModules[static_cast<size_t>(roomIndex)])].height;
    }

    ConstructedLevelGrid PlaceRooms() {
        ConstructedLevelGrid grid(span_, static_cast<int32_t>(site_.kind), site_.layoutSeed);
        // This fixed room takes no random draws and becomes room 0. It is 5 by 7 cells, and its
        // last row lies on the grid's +z edge.
        grid.PlaceConstructedRoom(0, 0, 2, 3, 0);
        // A third of the module budget is spread over the levels, rounded up, with at least 5
        // rooms each. A budget of 100 on 3 levels gives (33 + 2) / 3 = 11, room 0 included.
        const auto target = static_cast<size_t>(std::max(5, ((site_.moduleBudget / 3) + levels_ - 1) / levels_));
        for (int32_t tries = 0; tries < 1000 && grid.Rooms().size() < target; ++tries) {
            // Each try uses five draws whether or not the room fits. Keep them as separate
            // statements: inside the call's argument list their order would be unspecified.
            const auto t = static_cast<int32_t>(NextRandomBelow(r_, 4));
            const auto u = static_cast<int32_t>(NextRandomBelow(r_, 4));
            const auto v = static_cast<int32_t>(NextRandomBelow(r_, static_cast<uint32_t>(span_ - 5)));
            const auto g = static_cast<int32_t>(NextRandomBelow(r_, static_cast<uint32_t>(span_ - 8)));
            const auto s = NextRandomBelow(r_, 5);
            const int32_t shape = s < 3 ? 0 : (s == 3 ? 1 : 2);
            // With a span of 16 the centres fall on even x from -10 to 10 and on z from -8 to -15.
            // Half extents run from 1 to 4, so rooms are 3 to 9 cells across.
            grid.PlaceConstructedRoom((v - (span_ - 5) / 2) * 2, -8 - g, t + 1, u + 1, shape);
        }
        if (grid.Rooms().size() < 3) throw std::runtime_error("Constructed dungeon room placement exhausted");
        return grid;
    }

    // Joins every room to the network, nearest pairs first.
    static void ConnectRooms(ConstructedLevelGrid& grid) {
        const auto roomCount = static_cast<int32_t>(grid.Rooms().size());
        std::vector<bool> connected(static_cast<size_t>(roomCount), false);
        connected[0] = true;
        // Grows the network from room 0, one room per pass. The pairs are rebuilt each time
        // because the room just joined may be nearer to the rest. If a pair cannot be linked the
        // next nearest is tried, and equal distances are settled by room index.
        for (int32_t joined = 1; joined < roomCount; ++joined) {
            std::vector<std::tuple<int32_t, int32_t, int32_t>> pairs;  // distance, c, j
            for (int32_t j = 0; j < roomCount; ++j) {
                if (connected[static_cast<size_t>(j)]) continue;
                for (int32_t c = 0; c < roomCount; ++c) {
                    if (!connected[static_cast<size_t>(c)]) continue;
                    const ConstructedRoom& rj = grid.Rooms()[static_cast<size_t>(j)];
                    const ConstructedRoom& rc = grid.Rooms()[static_cast<size_t>(c)];
                    pairs.emplace_back(std::abs(rj.x - rc.x) + std::abs(rj.z - rc.z), c, j);
                }
            }
            std::sort(pairs.begin(), pairs.end());
            bool linked = false;
            for (const auto& [distance, c, j] : pairs) {
                if (grid.ConnectConstructedRooms(c, j)) {
                    connected[static_cast<size_t>(j)] = true;
                    linked = true;
                    break;
                }
            }
            if (!linked) throw std::runtime_error("Constructed dungeon cannot connect rooms");
        }
    }

    void AddLoops(ConstructedLevelGrid& grid) {
        const auto roomCount = static_cast<uint32_t>(grid.Rooms().size());
        // The limit counts attempts, not loops. A pair of equal rooms is skipped before the third
        // draw, and a failed link is ignored because all rooms are already connected.
        for (int32_t k = 0; k < limits_.loopLimit; ++k) {
            const auto a = static_cast<int32_t>(NextRandomBelow(r_, roomCount));
            const auto b = static_cast<int32_t>(NextRandomBelow(r_, roomCount));
            if (a == b) continue;
            const uint32_t c = NextRandomBelow(r_, 1000);
            // The chance is compared in thousandths: 0.25 accepts draws from 0 to 249.
            if (c < static_cast<uint32_t>(limits_.loopChance * 1000.0f)) grid.ConnectConstructedRooms(a, b);
        }
    }

    LevelBuild AddRoomModules(const ConstructedLevelGrid& grid, int32_t n) {
        LevelBuild build;
        build.firstRoomModule = static_cast<int32_t>(layout_.modules.size());
        const auto roomCount = static_cast<int32_t>(grid.Rooms().size());
        for (int32_t ri = 0; ri < roomCount; ++ri) {
            const ConstructedRoom& room = grid.Rooms()[static_cast<size_t>(ri)];
            DungeonModule m;
            const auto index = static_cast<int32_t>(layout_.modules.size());
            // Ids start at 1 while sockets, parents and the main path use the zero-based index, so
            // do not mix the two.
            m.id = index + 1;
            m.x = 2.0f * static_cast<float>(room.x);
            m.y = -kDungeonLevelSpacing * static_cast<float>(n);
            m.z = 2.0f * static_cast<float>(room.z);
            m.level = n;
            m.room = true;
            const size_t cellCount = room.cells.size();
            if (ri == 0) {
                m.kind = n == 0 ? DungeonModuleKind::Entrance : DungeonModuleKind::AscendingLift;
            } else {
                m.kind = cellCount < 20   ? DungeonModuleKind::SmallChamber
                         : cellCount < 40 ? DungeonModuleKind::MediumChamber
                                          : DungeonModuleKind::LargeChamber;
            }
            // Ceiling height has its own threshold, apart from the chamber kind: 27 cells make a
            // medium chamber 4 high, 35 cells one that is 7 high. Later steps compare against
            // exactly 4 and 7.
            m.height = cellCount >= 30 ? 7.0f : 4.0f;
            build.roomModules.push_back(index);
            layout_.modules.push_back(std::move(m));
        }
        return build;
    }

    // Each connected corridor region draws one ceiling height; low rooms then
    // pull the corridor ceilings next to them down.
    CorridorHeights ChooseCorridorHeights(const ConstructedLevelGrid& grid, const LevelBuild& build) {
        CorridorHeights heights(grid);
        for (int32_t x = grid.MinX(); x <= grid.MaxX(); ++x) {
            for (int32_t z = grid.MinZ(); z <= grid.MaxZ(); ++z) {
                if (grid.At(x, z) != ConstructedLevelGrid::kCorridor || heights.At(x, z) >= 0.0f) continue;
                // One draw per region, made when the scan meets its first unvisited cell. Rooms
                // separate regions, so corridors on two sides of a room can differ in height.
                r_ = HashMix64(r_ + kStreamStep);
                const float h = (r_ & 1) ? 5.0f : 3.0f;
                std::vector<std::pair<int32_t, int32_t>> stack{{x, z}};
                heights.At(x, z) = h;
                while (!stack.empty()) {
                    const auto [cx, cz] = stack.back();
                    stack.pop_back();
                    for (int32_t d = 0; d < 4; ++d) {
                        const int32_t nx = cx + kDirectionDx[d];
                        const int32_t nz = cz + kDirectionDz[d];
                        if (grid.At(nx, nz) != ConstructedLevelGrid::kCorridor) continue;
                        if (heights.At(nx, nz) >= 0.0f) continue;
                        // Setting the height before pushing marks the cell as visited, so it
                        // enters the stack once.
                        heights.At(nx, nz) = h;
                        stack.emplace_back(nx, nz);
                    }
                }
            }
        }
        // Looks only at the grid and room heights, not at corridor heights, so the pass below
        // gives the same result in any scan order.
        auto besideLowRoom = [&](int32_t x, int32_t z) {
            for (int32_t d = 0; d < 4; ++d) {
                const int32_t owner = grid.At(x + kDirectionDx[d], z + kDirectionDz[d]);
                if (owner >= 0 && RoomHeight(build, owner) == 4.0f) return true;
            }
            return false;
        };
        for (int32_t x = grid.MinX(); x <= grid.MaxX(); ++x) {
            for (int32_t z = grid.MinZ(); z <= grid.MaxZ(); ++z) {
                if (grid.At(x, z) != ConstructedLevelGrid::kCorridor) continue;
                float& h = heights.At(x, z);
                // Only corridors drawn at 5 go further. Next to a room 4 high they drop to 4, and
                // one cell further out to 4.5, so the ceiling steps 5, 4.5, 4 on the way in.
                if (h <= 4.0f) continue;
                if (besideLowRoom(x, z)) {
                    h = 4.0f;
                    continue;
                }
                for (int32_t d = 0; d < 4; ++d) {
                    const int32_t nx = x + kDirectionDx[d];
                    const int32_t nz = z + kDirectionDz[d];
                    if (grid.At(nx, nz) == ConstructedLevelGrid::kCorridor && besideLowRoom(nx, nz)) {
                        h = std::min(4.5f, h);
                        break;
                    }
                }
            }
        }
        return heights;
    }

    // Cells and corridor modules, in grid order.
    void AddCellsAndCorridors(const ConstructedLevelGrid& grid, const LevelBuild& build, CorridorHeights& heights,
                              int32_t n) {
        for (int32_t x = grid.MinX(); x <= grid.MaxX(); ++x) {
            for (int32_t z = grid.MinZ(); z <= grid.MaxZ(); ++z) {
                const int32_t owner = grid.At(x, z);
                if (owner == ConstructedLevelGrid::kEmpty) continue;
                int32_t moduleIndex;
                float height;
                if (owner == ConstructedLevelGrid::kCorridor) {
                    DungeonModule m;
                    moduleIndex = static_cast<int32_t>(layout_.modules.size());
                    m.id = moduleIndex + 1;
                    m.kind = DungeonModuleKind::StraightCorridor;
                    height = heights.At(x, z);
                    m.height = height;
                    m.x = 2.0f * static_cast<float>(x);
                    m.y = -kDungeonLevelSpacing * static_cast<float>(n);
                    m.z = 2.0f * static_cast<float>(z);
                    m.level = n;
                    layout_.modules.push_back(std::move(m));
                } else {
                    moduleIndex = build.roomModules[static_cast<size_t>(owner)];
                    height = RoomHeight(build, owner);
                }
                // Looked up by index after the push above, since adding a module can reallocate
                // the vector and invalidate earlier references.
                DungeonModule& m = layout_.modules[static_cast<size_t>(moduleIndex)];
                const float fx = 2.0f * static_cast<float>(x) - m.x;
                const float fz = 2.0f * static_cast<float>(z) - m.z;
                // A cell is 2 units wide and its rectangle is relative to the module centre. For a
                // room centred on cell x = 4, cell 6 gives fx = 12 - 8 = 4, so the rectangle runs
                // from 3 to 5.
                m.floorRects.push_back({fx - 1.0f, fz - 1.0f, fx + 1.0f, fz + 1.0f});
                // The index is the size before the push, so this line must stay ahead of it.
                layout_.cellIndex[{x, z, n}] = static_cast<int32_t>(layout_.cells.size());
                layout_.cells.push_back({x, z, n, moduleIndex, height});
            }
        }
    }

    // Sockets on shared edges between cells of different modules.
    void AddPassageSockets(size_t firstCell, int32_t n) {
        const size_t lastCell = layout_.cells.size();
        for (size_t ci = firstCell; ci < lastCell; ++ci) {
            const DungeonLayoutCell cell = layout_.cells[ci];
            // Two directions are enough because both sockets of an edge are written here; scanning
            // all four would add each pair twice.
            for (int32_t d : {1, 2}) {
                const int32_t nx = cell.x + kDirectionDx[d];
                const int32_t nz = cell.z + kDirectionDz[d];
                const int32_t other = ModuleOfCell(layout_, nx, nz, n);
                if (other < 0 || other == cell.module) continue;
                // An opening is as high as the lower ceiling: between a room of 7 and a corridor
                // of 5 it is 5.
                const float height = std::min(cell.height, CellHeight(layout_, nx, nz, n));
                DungeonSocket s;
                s.x = 2.0f * static_cast<float>(cell.x) + static_cast<float>(kDirectionDx[d]);
                s.y = -kDungeonLevelSpacing * static_cast<float>(n);
                s.z = 2.0f * static_cast<float>(cell.z) + static_cast<float>(kDirectionDz[d]);
                s.width = 2.0f;
                s.height = height;
                s.connector = DungeonConnector::Passage;
                s.direction = d;
                s.target = other;
                layout_.modules[static_cast<size_t>(cell.module)].sockets.push_back(s);
                s.direction = OppositeDirection(d);
                s.target = cell.module;
                layout_.modules[static_cast<size_t>(other)].sockets.push_back(s);
            }
        }
    }

    // The lift of the level above comes down into this level's first room.
    void LinkLiftFromAbove(const LevelBuild& build) {
        DungeonModule& above = layout_.modules[static_cast<size_t>(liftAbove_)];
        DungeonSocket s;
        s.x = above.x;
        s.y = above.y - 8.0f;
        s.z = above.z;
        s.width = 3.5f;
        s.height = 4.0f;
        s.connector = DungeonConnector::Vertical;
        s.direction = kDirectionDown;
        s.target = build.firstRoomModule;
        above.sockets.push_back(s);
        s.direction = kDirectionUp;
        s.target = liftAbove_;
        layout_.modules[static_cast<size_t>(build.firstRoomModule)].sockets.push_back(s);
    }

    // The deepest room becomes the lift down, or on the last level the end.
    void PlaceLiftOrTerminal(const ConstructedLevelGrid& grid, const LevelBuild& build, int32_t n) {
        std::vector<int32_t> parents;
        // Called for the depths it refreshes; the parents are not used here.
        layout_.ComputeDepthsAndParents(parents);
        const auto roomCount = static_cast<int32_t>(grid.Rooms().size());
        auto deepest = [&](bool liftShapesOnly) {
            int32_t best = -1;
            // Room 0 is left out because it is the way in. PlaceRooms guarantees at least three
            // rooms, so the search without the shape filter finds one. Equal depths keep the lower
            // room index.
            for (int32_t ri = 1; ri < roomCount; ++ri) {
                const ConstructedRoom& room = grid.Rooms()[static_cast<size_t>(ri)];
                if (liftShapesOnly && (room.shape != 0 || room.halfDepth < 3)) continue;
                const int32_t mi = build.roomModules[static_cast<size_t>(ri)];
                if (best < 0 ||
                    layout_.modules[static_cast<size_t>(mi)].depth > layout_.modules[static_cast<size_t>(best)].depth) {
                    best = mi;
                }
            }
            return best;
        };
        if (n + 1 < levels_) {
            // Prefers a full rectangle at least 7 cells deep, and takes the deepest room of any
            // shape if the level has none.
            int32_t lift = deepest(true);
            if (lift < 0) lift = deepest(false);
            layout_.modules[static_cast<size_t>(lift)].kind = DungeonModuleKind::DescendingLift;
            liftAbove_ = lift;
        } else {
            const int32_t end = deepest(false);
            layout_.modules[static_cast<size_t>(end)].kind = DungeonModuleKind::TerminalChamber;
            layout_.tail = end;
        }
    }

    void TraceMainPath() {
        std::vector<int32_t> parents;
        layout_.ComputeDepthsAndParents(parents);
        // Follows parents from the final room back to module 0, the entrance, then reverses the
        // list so that it reads from entrance to end.
        for (int32_t at = layout_.tail; at >= 0; at = parents[static_cast<size_t>(at)]) {
            layout_.mainPath.push_back(at);
            if (at == 0) break;
        }
        std::reverse(layout_.mainPath.begin(), layout_.mainPath.end());
        for (int32_t at : layout_.mainPath) layout_.modules[static_cast<size_t>(at)].onMainPath = true;
    }

    // Corridor kinds by socket count; dead ends and loops are counted.
    void ClassifyCorridorsAndCount() {
        size_t socketTotal = 0;
        for (DungeonModule& m : layout_.modules) {
            const size_t sockets = m.sockets.size();
            socketTotal += sockets;
            if (!m.room) {
                // A corridor cell with two sockets counts as straight even where it bends.
                m.kind = sockets > 3    ? DungeonModuleKind::FourWay
                         : sockets == 3 ? DungeonModuleKind::TJunction
                                        : DungeonModuleKind::StraightCorridor;
            }
            // Rooms count here too, but a module on the main path, such as the final room, does
            // not.
            if (sockets == 1 && !m.onMainPath) ++layout_.deadEndCount;
        }
        // Each link owns two sockets, and a connected layout without loops has one link fewer than
        // modules. So 10 modules with 22 sockets have 11 links and 11 - 10 + 1 = 2 loops.
        layout_.loopCount = static_cast<int32_t>(socketTotal / 2) - static_cast<int32_t>(layout_.modules.size()) + 1;
    }

    // Version 3 doubles every horizontal measure and lowers tall ceilings.
    void ScaleToVersion3() {
        layout_.version = 3;
        auto fixHeight = [](float& h) {
            if (h == 7.0f) h = 6.0f;
        };
        for (DungeonModule& m : layout_.modules) {
            m.x *= 2.0f;
            m.z *= 2.0f;
            fixHeight(m.height);
            for (FloorRect& f : m.floorRects) f = {f.minX * 2.0f, f.minZ * 2.0f, f.maxX * 2.0f, f.maxZ * 2.0f};
            for (DungeonSocket& s : m.sockets) {
                s.x *= 2.0f;
                s.z *= 2.0f;
                // Lift openings keep their width of 3.5 while passages go from 2 to 4.
                if (s.connector == DungeonConnector::Passage) s.width *= 2.0f;
                fixHeight(s.height);
            }
        }
        // Cell coordinates stay as grid indices, so in version 3 one cell step means 4 units
        // instead of 2. Heights are changed here as well to keep cells in line with their modules.
        for (DungeonLayoutCell& c : layout_.cells) fixHeight(c.height);
    }

    const DungeonSite& site_;
    const DungeonGenerationLimits& limits_;
    const int32_t levels_;
    const int32_t span_;
    uint64_t r_;  // the layout's random stream
    int32_t liftAbove_ = -1;
    DungeonLayout layout_;
};

}  // namespace

// The builder lives only for this expression, so its references to both arguments stay valid.
// Exceptions from Run reach the caller.
DungeonLayout GenerateConstructedDungeon(const DungeonSite& site, const DungeonGenerationLimits& limits) {
    return ConstructedDungeonBuilder(site, limits).Run();
}

}  // namespace vantrel
