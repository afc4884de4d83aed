/*
 * Builds the fixed catalogue of prefab modules and provides the steps that turn its rows into a
 * linked dungeon plan. MakeDungeonModule copies a row's sockets into the layout frame,
 * ConnectModules joins two placed modules where free sockets meet, and a breadth-first walk then
 * writes link depths. Validate repeats that walk by itself and compares the result with the stored
 * depths, so depths must be computed after the last link is made. Links are module indices, so
 * reordering or erasing modules breaks every link made before.
 */
#include "sites/dungeon/dungeon_layout.h"

#include <cmath>
#include <deque>
#include <stdexcept>
#include <unordered_set>

namespace vantrel {
namespace {

struct ExtraVertical {
    bool present = false;
    float y = 0.0f;
    int32_t direction = 0;
};

// Each set bit d of mask adds a socket 10 units from the centre and a floor strip running from the
// centre to it, so the room's body joins its passages. Mask 5 has bits 0 and 2 and gives sockets
// at (0, -10) and (0, 10). Rectangles may overlap.
DungeonModuleDefinition AddModuleDefinition(DungeonModuleKind kind, const char* name, float hx, float hz,
                                            uint32_t mask, std::vector<FloorRect> extraRects = {},
                                            ExtraVertical vertical = {}) {
    DungeonModuleDefinition def;
    def.kind = kind;
    def.name = name;
    def.floorRects.push_back({-hx, -hz, hx, hz});
    // Listed in direction order, because bit d picks both the strip and the step in kDirectionDx
    // and kDirectionDz. The strips are 3.5 wide, equal to a socket's default width.
    static constexpr FloorRect kStrip[4] = {
        {-1.75f, -10.0f, 1.75f, 0.0f},
        {0.0f, -1.75f, 10.0f, 1.75f},
        {-1.75f, 0.0f, 1.75f, 10.0f},
        {-10.0f, -1.75f, 0.0f, 1.75f},
    };
    for (int32_t d = 0; d < 4; ++d) {
        if ((mask & (1u << d)) == 0) continue;
        DungeonSocket s;
        s.x = static_cast<float>(kDirectionDx[d]) * 10.0f;
        s.z = static_cast<float>(kDirectionDz[d]) * 10.0f;
        s.direction = d;
        def.sockets.push_back(s);
        def.floorRects.push_back(kStrip[d]);
    }
    for (const FloorRect& r : extraRects) def.floorRects.push_back(r);
    // The vertical socket keeps x and z at 0, so a turn of the module leaves it in place and lifts
    // on neighbouring levels meet when their centres share x and z.
    if (vertical.present) {
        DungeonSocket s;
        s.y = vertical.y;
        s.direction = vertical.direction;
        s.connector = DungeonConnector::Vertical;
        def.sockets.push_back(s);
    }
    return def;
}

// Rows must stay in the order of the DungeonModuleKind values, since DungeonModuleCatalogue uses
// the kind as an index. A new kind needs its row at the matching place and a larger
// kDungeonModuleKindCount.
std::vector<DungeonModuleDefinition> BuildCatalogue() {
    using K = DungeonModuleKind;
    std::vector<DungeonModuleDefinition> rows;
    rows.push_back(AddModuleDefinition(K::Entrance, "Entrance", 5, 7, 1));
    rows.push_back(AddModuleDefinition(K::StraightCorridor, "Straight corridor", 1.75f, 1.75f, 5));
    rows.push_back(AddModuleDefinition(K::CornerCorridor, "Corner corridor", 1.75f, 1.75f, 3));
    // 11 is bits 0, 1 and 3, so the side toward +z is closed until the module is turned.
    rows.push_back(AddModuleDefinition(K::TJunction, "T junction", 1.75f, 1.75f, 11));
    rows.push_back(AddModuleDefinition(K::FourWay, "Four way", 1.75f, 1.75f, 15));
    rows.push_back(AddModuleDefinition(K::SmallChamber, "Small chamber", 4, 4, 15));
    rows.push_back(AddModuleDefinition(K::MediumChamber, "Medium chamber", 6, 5, 15));
    rows.push_back(AddModuleDefinition(K::LargeChamber, "Large chamber", 8, 7, 15));
    rows.push_back(AddModuleDefinition(K::BrokenCavern, "Broken cavern", 6, 5, 15,
                                       {{-8, -2, -5, 7}, {3, -7, 7, -4}}));
    rows.push_back(AddModuleDefinition(K::DeadEnd, "Dead end", 4, 5, 4));
    rows.push_back(AddModuleDefinition(K::TerminalChamber, "Terminal chamber", 8, 8, 4, {{-9, -3, 9, 3}}));
    // The offsets of -8 and +8 are half the level spacing. A descending lift on level 0 has its
    // socket at y = -8, and an ascending lift on level 1 has its own at -16 + 8 = -8, so the two
    // can mate.
    rows.push_back(AddModuleDefinition(K::DescendingLift, "Descending lift", 4, 6, 4, {},
                                       {true, -8.0f, kDirectionDown}));
    rows.push_back(AddModuleDefinition(K::AscendingLift, "Ascending lift", 4, 6, 1, {},
                                       {true, 8.0f, kDirectionUp}));
    return rows;
}

}  // namespace

// Up and down are handled first because the masked sum would turn them into horizontal directions:
// (4 + 2) & 3 is 2.
int32_t OppositeDirection(int32_t direction) {
    if (direction == kDirectionUp) return kDirectionDown;
    if (direction == kDirectionDown) return kDirectionUp;
    return (direction + 2) & 3;
}

// Both old values are copied first, since each result needs the other coordinate. With r = 1 the
// point (0, -10) becomes (10, 0), which takes direction 0 to direction 1 and so agrees with the
// direction sum in MakeDungeonModule.
void RotateQuarterTurns(float& x, float& y, float& z, int32_t r) {
    (void)y;
    const float ox = x;
    const float oz = z;
    // The second modulo brings negative turns into 0..3: -1 % 4 is -1 in C++, and adding 4 gives
    // 3.
    switch (((r % 4) + 4) % 4) {
        case 1: x = -oz; z = ox; break;
        case 2: x = -ox; z = -oz; break;
        case 3: x = oz; z = -ox; break;
        default: break;
    }
}

const DungeonModuleDefinition& DungeonModuleCatalogue(int32_t kind) {
    static const std::vector<DungeonModuleDefinition> catalogue = BuildCatalogue();
    // Checked before the cast, where a negative kind would become a huge index.
    if (kind < 0 || kind >= kDungeonModuleKindCount) throw std::out_of_range("Unknown dungeon module kind");
    return catalogue[static_cast<size_t>(kind)];
}

DungeonModule MakeDungeonModule(DungeonModuleKind kind, const Vec3& centre, int32_t level, int32_t rotation,
                                int32_t index, bool onMainPath) {
    DungeonModule m;
    m.id = index + 1;
    m.kind = kind;
    m.x = centre.x;
    m.y = centre.y;
    m.z = centre.z;
    m.rotation = rotation;
    m.level = level;
    m.onMainPath = onMainPath;
    for (const DungeonSocket& def : DungeonModuleCatalogue(static_cast<int32_t>(kind)).sockets) {
        DungeonSocket s = def;
        float x = def.x, y = def.y, z = def.z;
        RotateQuarterTurns(x, y, z, rotation);
        s.x = centre.x + x;
        s.y = centre.y + y;
        s.z = centre.z + z;
        // Horizontal directions turn with the module and wrap, so 3 turned twice gives 1. Up and
        // down are left alone, as a turn about the vertical axis does not change them.
        if (def.direction < 4) s.direction = (def.direction + rotation) & 3;
        s.target = -1;
        m.sockets.push_back(s);
    }
    return m;
}

// Positions get a tolerance because they are sums of a centre and an offset and may round
// differently on the two sides. Width and height are copied unchanged from the catalogue, so exact
// comparison works for them.
bool SocketsMate(const DungeonSocket& a, const DungeonSocket& b) {
    return a.connector == b.connector && b.direction == OppositeDirection(a.direction) && a.width == b.width &&
           a.height == b.height && std::fabs(a.x - b.x) < 0.001f && std::fabs(a.y - b.y) < 0.001f &&
           std::fabs(a.z - b.z) < 0.001f;
}

// Sockets already linked are passed over, so a repeated call for the same pair cannot overwrite a
// link; it returns false unless another free pair mates. Both ends are written together, which is
// the pairing Validate demands.
bool DungeonLayout::ConnectModules(int32_t i, int32_t j) {
    const auto count = static_cast<int32_t>(modules.size());
    if (i < 0 || j < 0 || i >= count || j >= count || i == j) return false;
    for (DungeonSocket& a : modules[static_cast<size_t>(i)].sockets) {
        if (a.target >= 0) continue;
        for (DungeonSocket& b : modules[static_cast<size_t>(j)].sockets) {
            if (b.target >= 0) continue;
            if (SocketsMate(a, b)) {
                a.target = j;
                b.target = i;
                return true;
            }
        }
    }
    return false;
}

void DungeonLayout::ComputeDepths() {
    std::vector<int32_t> parents;
    ComputeDepthsAndParents(parents);
}

// Walks the links breadth first, so the first time a module is reached is also by the fewest
// links. Old depths are cleared beforehand because a depth of 0 or more doubles as the visited
// mark.
void DungeonLayout::ComputeDepthsAndParents(std::vector<int32_t>& parents) {
    parents.assign(modules.size(), -1);
    for (DungeonModule& m : modules) m.depth = -1;
    if (modules.empty()) return;
    modules[0].depth = 0;
    std::deque<int32_t> queue{0};
    while (!queue.empty()) {
        const int32_t at = queue.front();
        queue.pop_front();
        const DungeonModule& m = modules[static_cast<size_t>(at)];
        for (const DungeonSocket& s : m.sockets) {
            // Free sockets and targets outside the list are skipped here; Validate is what reports
            // the latter.
            if (s.target < 0 || s.target >= static_cast<int32_t>(modules.size())) continue;
            DungeonModule& t = modules[static_cast<size_t>(s.target)];
            if (t.depth >= 0) continue;
            t.depth = m.depth + 1;
            parents[static_cast<size_t>(s.target)] = at;
            queue.push_back(s.target);
        }
    }
}

bool DungeonLayout::Validate(std::string& message) const {
    const auto count = static_cast<int32_t>(modules.size());
    if (count == 0 || tail < 0 || tail >= count || modules[0].kind != DungeonModuleKind::Entrance ||
        modules[static_cast<size_t>(tail)].kind != DungeonModuleKind::TerminalChamber) {
        message = "Missing Top or Tail";
        return false;
    }
    // Distances are counted afresh instead of trusting the stored depths, so depths left stale by
    // a later link are caught below.
    std::vector<int32_t> distance(modules.size(), -1);
    distance[0] = 0;
    std::deque<int32_t> queue{0};
    while (!queue.empty()) {
        const int32_t at = queue.front();
        queue.pop_front();
        for (const DungeonSocket& s : modules[static_cast<size_t>(at)].sockets) {
            if (s.target < 0) continue;
            if (s.target >= count) {
                message = "Invalid socket target";
                return false;
            }
            bool paired = false;
            // A link must hold from both ends: some socket of the target has to point back to this
            // module and also mate with this one in place, size and direction.
            for (const DungeonSocket& back : modules[static_cast<size_t>(s.target)].sockets) {
                if (back.target == at && SocketsMate(s, back)) {
                    paired = true;
                    break;
                }
            }
            if (!paired) {
                message = "Unpaired or misaligned socket";
                return false;
            }
            if (distance[static_cast<size_t>(s.target)] < 0) {
                distance[static_cast<size_t>(s.target)] = distance[static_cast<size_t>(at)] + 1;
                queue.push_back(s.target);
            }
        }
    }
    std::unordered_set<int32_t> seenIds;
    const int32_t tailDepth = modules[static_cast<size_t>(tail)].depth;
    for (int32_t i = 0; i < count; ++i) {
        const DungeonModule& m = modules[static_cast<size_t>(i)];
        // An unreached module fails on its distance of -1, even though its stored depth of -1
        // would match. In version 1 no module may lie deeper than the tail, though others may
        // equal it.
        if (!seenIds.insert(m.id).second || m.id != i + 1 || distance[static_cast<size_t>(i)] < 0 ||
            distance[static_cast<size_t>(i)] != m.depth || (version == 1 && tailDepth < m.depth)) {
            message = "Invalid identity, connectivity or terminal depth";
            return false;
        }
        if (version == 1) {
            for (int32_t e = 0; e < i; ++e) {
                const DungeonModule& o = modules[static_cast<size_t>(e)];
                // Prefab cells are 20 units wide, so neighbours exactly 20 apart must pass despite
                // rounding. Centres (0, 0) and (20, 0) are accepted, while (0, 0) and (10, 10) on
                // the same level overlap on both axes and fail.
                if (o.level == m.level && std::fabs(o.x - m.x) < 19.99f && std::fabs(o.z - m.z) < 19.99f) {
                    message = "Overlapping module volumes";
                    return false;
                }
            }
        }
        for (const DungeonSocket& s : m.sockets) {
            // A free passage socket is allowed, but a lift must lead somewhere.
            if (s.connector == DungeonConnector::Vertical && s.target < 0) {
                message = "Unpaired vertical connector";
                return false;
            }
        }
    }
    // Adding 1 to k, not subtracting from the size, keeps an empty path from wrapping the unsigned
    // size; paths of zero or one module pass.
    for (size_t k = 0; k + 1 < mainPath.size(); ++k) {
        const int32_t from = mainPath[k];
        const int32_t to = mainPath[k + 1];
        bool linked = false;
        if (from >= 0 && from < count) {
            for (const DungeonSocket& s : modules[static_cast<size_t>(from)].sockets) {
                if (s.target == to) {
                    linked = true;
                    break;
                }
            }
        }
        if (!linked) {
            message = "Broken main path";
            return false;
        }
    }
    message.clear();
    return true;
}

}  // namespace vantrel
