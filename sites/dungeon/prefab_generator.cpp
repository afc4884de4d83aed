/*
 * Builds a dungeon's module layout from its seed: a winding main path that goes down level by
 * level, branches off it, then a few extra links that close loops. GenerateDungeonLayout checks
 * the inputs, hands newer non-cave sites to the constructed generator, and otherwise runs the
 * three steps in that order on one layout and one random stream. Branches need the finished main
 * path and its tail, and loops join whatever modules exist by then. Because the stream is shared,
 * adding, dropping or reordering a draw changes everything generated after it.
 */
#include "sites/dungeon/prefab_generator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/math/hash.h"
#include "sites/dungeon/constructed_generator.h"

namespace vantrel {
namespace {

// Weights of prefab kinds 1..8 by style.
constexpr int32_t kPrefabWeights[4][8] = {
    {2, 7, 3, 2, 3, 4, 3, 10},  // cave
    {10, 3, 9, 2, 2, 1, 1, 0},  // mine
    {4, 2, 4, 3, 8, 5, 1, 0},   // crypt
    {3, 3, 4, 4, 1, 8, 8, 0},   // abandoned fort
};

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool UnitChance(float c) { return std::isfinite(c) && c >= 0.0f && c <= 1.0f; }

void CheckInputs(const DungeonSite& site, const DungeonGenerationLimits& limits) {
    const int32_t levels = site.levelCount;
    // Cast to unsigned, a negative kind becomes huge and fails the same test as one above 3. Four
    // backbone cells per level give each level a separate first and last cell, and a module budget
    // no smaller than the backbone keeps the remainder in AddBranches from going negative.
    const bool bad = static_cast<uint32_t>(site.kind) > 3u || !UnitChance(limits.branchChance) ||
                     !UnitChance(limits.loopChance) || site.id == 0 || levels < 1 || levels > 3 ||
                     site.backboneBudget < 4 * levels || site.backboneBudget > 80 ||
                     site.moduleBudget < site.backboneBudget || site.moduleBudget > 120 ||
                     !InRange(limits.gridRadius, 4, 20) || !InRange(limits.backboneAttempts, 1, 256) ||
                     !InRange(limits.branchTries, 0, 4096) || !InRange(limits.branchLimit, 0, 128) ||
                     !InRange(limits.branchLength, 1, 8) || !InRange(limits.loopLimit, 0, 64);
    if (bad) throw std::invalid_argument("Invalid dungeon generation limits");
    if (site.layoutVersion < 1 || site.layoutVersion > 3)
        throw std::invalid_argument("Unsupported dungeon layout version");
}

// A step of the main path in grid units: i runs along x, k along z, and level counts downward from
// 0 at the entrance.
struct BackboneCell {
    int32_t i = 0;
    int32_t k = 0;
    int32_t level = 0;
};

// Direction from centre a toward centre b.
int32_t DirectionToward(const DungeonModule& a, float bx, float bz) {
    // Directions are 0 for -z, 1 for +x, 2 for +z and 3 for -x. The x test comes first, and its
    // 0.1 slack absorbs rounding between centres in the same column.
    if (bx > a.x + 0.1f) return 1;
    if (bx < a.x - 0.1f) return 3;
    return bz > a.z ? 2 : 0;
}

// One attempt at the main path; false when it runs into a dead end.
bool TryBackbone(const DungeonSite& site, const DungeonGenerationLimits& limits, DungeonDrawStream& stream,
                 std::vector<BackboneCell>& cells) {
    // A failed attempt leaves a partial path behind. The stream is not rewound, so the next
    // attempt draws new numbers and takes another route.
    cells.clear();
    const int32_t levels = site.levelCount;
    const int32_t budget = site.backboneBudget;
    // The position carries over between levels, so a level starts directly below the cell where
    // the previous one ended and the two lifts line up. The visited set is per level, so a path
    // may cross beneath an upper one.
    int32_t ci = 0, ck = 0;
    for (int32_t n = 0; n < levels; ++n) {
        std::set<std::pair<int32_t, int32_t>> visited;
        visited.insert({ci, ck});
        cells.push_back({ci, ck, n});
        // The first levels take the remainder: a budget of 14 over 3 levels gives 5, 5 and 4
        // cells.
        const int32_t count = budget / levels + (n < budget % levels ? 1 : 0);
        for (int32_t step = 1; step < count; ++step) {
            int32_t dirs[4] = {0, 1, 2, 3};
            // A shuffle of the four directions in exactly three draws. They are also spent on the
            // forced first step, so every step costs the same.
            std::swap(dirs[3], dirs[stream.Next() % 4]);
            std::swap(dirs[2], dirs[stream.Next() % 3]);
            std::swap(dirs[1], dirs[stream.Next() % 2]);
            // The path always leaves the entrance toward -z.
            if (n == 0 && step == 1) dirs[0] = dirs[1] = dirs[2] = dirs[3] = 0;
            bool moved = false;
            for (int32_t d : dirs) {
                const int32_t ni = ci + kDirectionDx[d];
                const int32_t nk = ck + kDirectionDz[d];
                if (std::abs(ni) > limits.gridRadius || std::abs(nk) > limits.gridRadius) continue;
                if (visited.count({ni, nk})) continue;
                ci = ni;
                ck = nk;
                visited.insert({ci, ck});
                cells.push_back({ci, ck, n});
                moved = true;
                break;
            }
            // There is no backtracking: a cell with no free neighbour inside the grid fails the
            // whole attempt.
            if (!moved) return false;
        }
    }
    return true;
}

Vec3 CellCentre(int32_t i, int32_t k, int32_t level) {
    return {20.0f * static_cast<float>(i), -kDungeonLevelSpacing * static_cast<float>(level),
            20.0f * static_cast<float>(k)};
}

// Turns the first successful path into modules, choosing each kind from whether its neighbours in
// the path share its level. Modules are appended in path order, so on the main path the module
// index, the path position and the initial depth are the same number.
void BuildBackbone(const DungeonSite& site, const DungeonGenerationLimits& limits, DungeonDrawStream& stream,
                   DungeonLayout& layout) {
    std::vector<BackboneCell> cells;
    bool found = false;
    for (int32_t a = 0; a < limits.backboneAttempts && !found; ++a) found = TryBackbone(site, limits, stream, cells);
    if (!found) throw std::runtime_error("Dungeon backbone attempt limit reached");

    const auto count = static_cast<int32_t>(cells.size());
    for (int32_t c = 0; c < count; ++c) {
        const BackboneCell& cell = cells[static_cast<size_t>(c)];
        const Vec3 centre = CellCentre(cell.i, cell.k, cell.level);
        DungeonModule probe;
        probe.x = centre.x;
        probe.z = centre.z;
        const bool prevSame = c > 0 && cells[static_cast<size_t>(c - 1)].level == cell.level;
        const bool nextSame = c + 1 < count && cells[static_cast<size_t>(c + 1)].level == cell.level;
        // w points back to the previous cell and v on to the next; each is meaningful only when
        // that neighbour is on the same level.
        int32_t w = 0, v = 0;
        if (prevSame) {
            const Vec3 p = CellCentre(cells[c - 1].i, cells[c - 1].k, cell.level);
            w = DirectionToward(probe, p.x, p.z);
        }
        if (nextSame) {
            const Vec3 p = CellCentre(cells[c + 1].i, cells[c + 1].k, cell.level);
            v = DirectionToward(probe, p.x, p.z);
        }
        DungeonModuleKind kind;
        int32_t rotation = 0;
        if (c == 0) {
            kind = DungeonModuleKind::Entrance;
        } else if (c == count - 1) {
            kind = DungeonModuleKind::TerminalChamber;
            // Rotation adds to a socket's direction, so this turns a socket that faces 2 when
            // unturned back toward the previous cell: for w = 3 the rotation is 1, and 2 + 1 = 3.
            rotation = (w + 2) & 3;
        } else if (prevSame && nextSame) {
            // The prefab must open both ways. Arriving from direction 0 and leaving by 2 gives the
            // mask 1 | 4 = 5.
            const auto pick = ChooseDungeonPrefab(layout.style, (1u << w) | (1u << v), stream);
            kind = pick.first;
            rotation = pick.second;
        } else if (prevSame) {
            // The last cell of a level that has another below it; the first cell of that lower
            // level gets the ascending lift.
            kind = DungeonModuleKind::DescendingLift;
            rotation = (w + 2) & 3;
        } else {
            kind = DungeonModuleKind::AscendingLift;
            rotation = v;
        }
        DungeonModule m = MakeDungeonModule(kind, centre, cell.level, rotation, c, true);
        // AddBranches reads this depth in its first round, before ComputeDepths has run.
        m.depth = c;
        layout.modules.push_back(std::move(m));
        layout.mainPath.push_back(c);
        if (c > 0 && !layout.ConnectModules(c - 1, c)) throw std::runtime_error("Backbone socket mismatch");
    }
    layout.tail = count - 1;
}

// Centres are 20 apart, so the limit of 19.99 catches a module in the same cell but not its
// neighbours. Other levels are ignored, as modules may lie above one another.
bool CellTaken(const DungeonLayout& layout, int32_t level, float x, float z) {
    for (const DungeonModule& m : layout.modules) {
        if (m.level == level && std::fabs(m.x - x) < 19.99f && std::fabs(m.z - z) < 19.99f) return true;
    }
    return false;
}

void AddBranches(const DungeonSite& site, const DungeonGenerationLimits& limits, DungeonDrawStream& stream,
                 DungeonLayout& layout) {
    const int32_t budget = site.moduleBudget;
    const float edge = 20.0f * static_cast<float>(limits.gridRadius);
    int32_t made = 0;
    for (int32_t round = 0; round < limits.branchTries; ++round) {
        if (static_cast<int32_t>(layout.modules.size()) >= budget || made >= limits.branchLimit) break;
        // The range stops one short of the path's end, so the terminal chamber never grows a
        // branch. The number serves directly as a module index because the main path fills the
        // first indices.
        const int32_t root =
            static_cast<int32_t>(stream.Next() % static_cast<uint64_t>(layout.mainPath.size() - 1));
        // Even a branch of full length must end shallower than the tail: with a tail of 20 and a
        // length of 4, the deepest root allowed is 15. The chance is drawn only for roots that
        // pass this test.
        if (layout.modules[static_cast<size_t>(root)].depth + limits.branchLength < layout.tail &&
            static_cast<double>(limits.branchChance) > UnitFromHash(stream.Next())) {
            int32_t planned = static_cast<int32_t>(stream.Next() % static_cast<uint64_t>(limits.branchLength)) + 1;
            // The check at the top of the round guarantees at least one free place in the budget,
            // so planned stays at 1 or more.
            planned = std::min(planned, budget - static_cast<int32_t>(layout.modules.size()));
            int32_t current = root;
            int32_t added = 0;
            for (int32_t e = 1; e <= planned; ++e) {
                // This reference points into the vector that grows below, so it must not be used
                // after the push_back; the next step looks the module up again by index.
                const DungeonModule& cur = layout.modules[static_cast<size_t>(current)];
                std::vector<DungeonSocket> candidates;
                for (const DungeonSocket& s : cur.sockets) {
                    if (s.connector == DungeonConnector::Passage && s.target < 0) candidates.push_back(s);
                }
                bool placed = false;
                int32_t socketDirection = 0;
                Vec3 centre;
                // Tries the free sockets in random order, each at most once, until one leads to an
                // empty cell inside the grid.
                while (!candidates.empty()) {
                    const size_t pick = static_cast<size_t>(stream.Next() % candidates.size());
                    const DungeonSocket s = candidates[pick];
                    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
                    const float nx = cur.x + 20.0f * static_cast<float>(kDirectionDx[s.direction]);
                    const float nz = cur.z + 20.0f * static_cast<float>(kDirectionDz[s.direction]);
                    if (std::fabs(nx) > edge || std::fabs(nz) > edge) continue;
                    if (CellTaken(layout, cur.level, nx, nz)) continue;
                    socketDirection = s.direction;
                    centre = {nx, cur.y, nz};
                    placed = true;
                    break;
                }
                // A boxed-in branch stops here, and its last module stays an ordinary prefab
                // instead of a dead end.
                if (!placed) break;
                const int32_t d = OppositeDirection(socketDirection);
                DungeonModuleKind kind;
                int32_t rotation;
                if (e == planned) {
                    kind = DungeonModuleKind::DeadEnd;
                    rotation = (d + 2) & 3;
                } else {
                    // Only the opening back to the parent is required; any others let the branch
                    // continue or may later be joined by AddLoops.
                    const auto pick = ChooseDungeonPrefab(layout.style, 1u << d, stream);
                    kind = pick.first;
                    rotation = pick.second;
                }
                const auto index = static_cast<int32_t>(layout.modules.size());
                DungeonModule m = MakeDungeonModule(kind, centre, cur.level, rotation, index, false);
                m.depth = cur.depth + 1;
                layout.modules.push_back(std::move(m));
                if (!layout.ConnectModules(current, index)) throw std::runtime_error("Branch socket mismatch");
                current = index;
                ++added;
            }
            // A branch counts once it added anything, even when cut short.
            if (added > 0) ++made;
        }
        layout.ComputeDepths();
    }
}

// Undoes a trial link by marking the sockets on both sides free again, with the same negative
// target that AddBranches looks for.
void Unlink(DungeonLayout& layout, int32_t i, int32_t j) {
    for (DungeonSocket& s : layout.modules[static_cast<size_t>(i)].sockets)
        if (s.target == j) s.target = -1;
    for (DungeonSocket& s : layout.modules[static_cast<size_t>(j)].sockets)
        if (s.target == i) s.target = -1;
}

// Visits pairs with the lower index first. A pair on one level costs one draw whether or not its
// modules can be joined, while pairs across levels cost none.
void AddLoops(const DungeonGenerationLimits& limits, DungeonDrawStream& stream, DungeonLayout& layout) {
    int32_t loops = 0;
    const auto count = static_cast<int32_t>(layout.modules.size());
    for (int32_t i = 0; i < count && loops < limits.loopLimit; ++i) {
        for (int32_t j = i + 1; j < count && loops < limits.loopLimit; ++j) {
            if (layout.modules[static_cast<size_t>(i)].level != layout.modules[static_cast<size_t>(j)].level) continue;
            if (!(static_cast<double>(limits.loopChance) > UnitFromHash(stream.Next()))) continue;
            if (!layout.ConnectModules(i, j)) continue;
            layout.ComputeDepths();
            const int32_t tailDepth = layout.modules[static_cast<size_t>(layout.tail)].depth;
            bool deeper = false;
            for (const DungeonModule& m : layout.modules) deeper = deeper || m.depth > tailDepth;
            // A shortcut may bring the tail nearer than some other module, say from depth 11 to 7
            // while a branch end stays at 8. Such a link is taken back and the depths recomputed,
            // so the next pair is judged on correct values; ties are accepted.
            if (deeper) {
                Unlink(layout, i, j);
                layout.ComputeDepths();
            } else {
                ++loops;
            }
        }
    }
}

}  // namespace

uint64_t DungeonDrawStream::Next() {
    h = HashMix64(h + 0x9E3779B97F4A7C15ull);
    return h;
}

// Lists each fitting kind and rotation as many times as its weight, then draws once from the list.
// The list order decides what a draw means, so reordering the kinds or rotations changes existing
// layouts.
std::pair<DungeonModuleKind, int32_t> ChooseDungeonPrefab(int32_t style, uint32_t mask, DungeonDrawStream& stream) {
    std::vector<std::pair<DungeonModuleKind, int32_t>> candidates;
    const int32_t row = std::clamp(style, 0, 3);
    for (int32_t kind = 1; kind <= 8; ++kind) {
        uint32_t turnedBase = 0;
        // Directions of 4 and above are not among the four sides and stay out of the mask.
        for (const DungeonSocket& s : DungeonModuleCatalogue(kind).sockets)
            if (s.direction < 4) turnedBase |= 1u << s.direction;
        for (int32_t r = 0; r < 4; ++r) {
            uint32_t turned = 0;
            for (int32_t d = 0; d < 4; ++d)
                if (turnedBase & (1u << d)) turned |= 1u << ((d + r) & 3);
            // Extra openings are allowed. A prefab open on all four sides fits in every rotation,
            // so a weight of 4 gives it 16 entries; a weight of 0 excludes the kind.
            if ((turned & mask) != mask) continue;
            for (int32_t w = 0; w < kPrefabWeights[row][kind - 1]; ++w)
                candidates.emplace_back(static_cast<DungeonModuleKind>(kind), r);
        }
    }
    if (candidates.empty()) throw std::runtime_error("No compatible dungeon prefab");
    return candidates[static_cast<size_t>(stream.Next() % candidates.size())];
}

DungeonLayout GenerateDungeonLayout(const DungeonSite& site, const DungeonGenerationLimits& limits) {
    CheckInputs(site, limits);
    if (site.kind != DungeonKind::Cave && site.layoutVersion >= 2) return GenerateConstructedDungeon(site, limits);

    DungeonLayout layout;
    layout.siteId = site.id;
    layout.seed = site.layoutSeed;
    layout.style = static_cast<int32_t>(site.kind);
    layout.levelCount = site.levelCount;

    DungeonDrawStream stream{site.layoutSeed};
    BuildBackbone(site, limits, stream, layout);
    AddBranches(site, limits, stream, layout);
    AddLoops(limits, stream, layout);

    std::string message;
    if (!layout.Validate(message)) throw std::runtime_error(message);
    return layout;
}

}  // namespace vantrel
