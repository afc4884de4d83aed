/*
 * Picks positions and sizes for rock sprites in cave layouts and turns them into scenery entities.
 * Planning is rejection sampling: each module that is not a lift draws candidates from its own
 * hash stream and drops those that miss the floor, crowd the arrival point or stand too near
 * treasure or an earlier piece. Spawning runs the planner again and looks up each result in the
 * shared catalogue by index, so the two must agree on row order.
 */
#include "sites/dungeon/cave_decoration.h"

#include <cmath>
#include <memory>

#include "core/math/hash.h"
#include "core/world/world.h"
#include "sites/dungeon/dungeon_geometry.h"
#include "sites/dungeon/seeded_spots.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagCaveDeco = TagValue("CAVEDECO");
constexpr uint64_t kStep = 0x9E3779B97F4A7C15ull;

// Row order matters: a plan stores row indices and a draw picks the nth row of a category, so
// reordering or adding rows changes existing caves. Categories 2 to 5 must each keep at least one
// row, or the planner's modulo by rows.size() divides by zero.
std::vector<CaveDecorationAsset> BuildCatalogue() {
    return {
        {"cavedecoA1", 2, 1.45f, 19, 10, 20, 43},  {"cavedecoA10", 4, 0.5f, 7, 30, 46, 28},
        {"cavedecoA11", 5, 0.6f, 11, 31, 45, 30},  {"cavedecoA12", 1, 1.4f, 8, 25, 47, 35},
        {"cavedecoA13", 0, 0.65f, 7, 33, 45, 29},  {"cavedecoA14", 0, 0.65f, 8, 29, 44, 31},
        {"cavedecoA15", 0, 0.65f, 8, 24, 49, 34},  {"cavedecoA16", 0, 0.65f, 6, 27, 50, 31},
        {"cavedecoA2", 1, 1.4f, 16, 8, 30, 45},    {"cavedecoA3", 2, 1.45f, 13, 12, 27, 37},
        {"cavedecoA4", 1, 1.4f, 1, 1, 44, 54},     {"cavedecoA5", 2, 1.45f, 17, 14, 23, 39},
        {"cavedecoA6", 1, 1.4f, 14, 12, 32, 39},   {"cavedecoA7", 3, 1.6f, 10, 0, 44, 59},
        {"cavedecoA8", 3, 1.6f, 22, 0, 20, 56},    {"cavedecoA9", 5, 0.45f, 9, 26, 45, 32},
        {"cavedecoB1", 4, 0.27f, 16, 18, 29, 27},  {"cavedecoB10", 5, 0.6f, 16, 16, 30, 31},
        {"cavedecoB2", 4, 0.27f, 20, 25, 25, 18},  {"cavedecoB3", 4, 0.27f, 23, 31, 16, 8},
        {"cavedecoB4", 4, 0.27f, 20, 30, 20, 11},  {"cavedecoB5", 4, 0.27f, 20, 24, 23, 19},
        {"cavedecoB6", 5, 0.6f, 11, 21, 40, 21},   {"cavedecoB7", 5, 0.6f, 2, 24, 56, 22},
        {"cavedecoB8", 5, 0.6f, 6, 18, 56, 35},    {"cavedecoB9", 5, 0.6f, 6, 16, 46, 37},
    };
}

double Fraction(uint64_t v) { return static_cast<double>(v % 100000) / 100000.0; }

// The 0.35 inset applies to each rectangle separately, so a point close to the seam between two
// adjoining rectangles fails unless another one covers it.
bool StrictlyOnFloor(const std::vector<FloorRect>& rects, float x, float z) {
    for (const FloorRect& r : rects)
        if (x > r.minX + 0.35f && x < r.maxX - 0.35f && z > r.minZ + 0.35f && z < r.maxZ - 0.35f) return true;
    return false;
}

}  // namespace

const std::vector<CaveDecorationAsset>& CaveDecorationCatalogue() {
    static const std::vector<CaveDecorationAsset> catalogue = BuildCatalogue();
    return catalogue;
}

std::vector<PlannedCaveDecoration> PlanCaveDecorations(const DungeonLayout& layout) {
    std::vector<PlannedCaveDecoration> plan;
    if (layout.style != 0) return plan;
    const std::vector<CaveDecorationAsset>& catalogue = CaveDecorationCatalogue();
    const std::vector<TreasureSpot> treasure = TreasureSpots(layout, 0.55f);
    const float arrivalZ = layout.version == 3 ? 12.5f : 5.5f;

    for (const DungeonModule& m : layout.modules) {
        if (m.kind == DungeonModuleKind::DescendingLift || m.kind == DungeonModuleKind::AscendingLift) continue;
        // Mixing in the module id gives each module its own stream, so rejected draws in one do
        // not shift the candidates of the next. Within a module, adding or removing a draw changes
        // everything after it.
        uint64_t v = HashMix64(HashMix64(static_cast<uint64_t>(static_cast<int64_t>(m.id))) ^ layout.seed ^ kTagCaveDeco);
        auto draw = [&v] {
            v = HashMix64(v + kStep);
            return v;
        };
        const float cornerX = (draw() & 1) ? 4.7f : -4.7f;
        const float cornerZ = (draw() & 1) ? 4.7f : -4.7f;
        // At 0 or 1 the floor cluster uses category 4 or 5; at 2 or 3 the loop stops after the
        // ceiling pieces, so about half the modules get no cluster.
        const uint64_t b = draw() % 4;
        const int32_t clusterCategory = b == 0 ? 4 : 5;
        const std::vector<FloorRect> rects = layout.ModuleFloorRects(m);

        int placed = 0;
        // Floor pieces start only once four ceiling pieces are placed, so a cramped module that
        // spends its 180 attempts before then gets none.
        for (int attempt = 0; attempt < 180 && placed < 8; ++attempt) {
            const bool ceiling = placed < 4;
            if (!ceiling && b >= 2) break;
            const int32_t category = ceiling ? ((draw() % 3) != 0 ? 2 : 3) : clusterCategory;
            std::vector<size_t> rows;
            for (size_t i = 0; i < catalogue.size(); ++i)
                if (catalogue[i].category == category) rows.push_back(i);
            const size_t index = rows[static_cast<size_t>(draw() % rows.size())];
            const CaveDecorationAsset& asset = catalogue[index];
            // Height varies from 0.8 to just under 1.2 of the base, and width follows the sprite's
            // pixel ratio: cavedecoA1 at its base 1.45 is 20 * 1.45 / 43, about 0.67 wide.
            const auto h = static_cast<float>((Fraction(draw()) * 0.4 + 0.8) * static_cast<double>(asset.baseHeight));
            const float wd = static_cast<float>(asset.width) * h / static_cast<float>(asset.height);
            const float half = wd / 2.0f;
            float t, u;
            if (ceiling) {
                t = static_cast<float>((Fraction(draw()) - 0.5) * 17.0);
                u = static_cast<float>((Fraction(draw()) - 0.5) * 17.0);
                // Ceiling pieces keep off the module's centre lines.
                if (std::fabs(t) < half + 0.8f || std::fabs(u) < half + 0.8f) continue;
            } else {
                t = static_cast<float>((Fraction(draw()) - 0.5) * 3.3) + cornerX;
                u = static_cast<float>((Fraction(draw()) - 0.5) * 3.3) + cornerZ;
            }
            bool onFloor = true;
            for (float dx : {-half, 0.0f, half})
                for (float dz : {-half, 0.0f, half}) onFloor = onFloor && StrictlyOnFloor(rects, t + dx, u + dz);
            if (!onFloor) continue;

            float ox = t, oy = 0.0f, oz = u;
            RotateQuarterTurns(ox, oy, oz, m.rotation);
            const WorldPosition at = DungeonPoint(m.x + ox, m.y, m.z + oz);
            if (m.kind == DungeonModuleKind::Entrance &&
                std::hypot(at.WorldX(), at.WorldZ() - arrivalZ) < static_cast<double>(half + 1.4f))
                continue;
            bool nearTreasure = false;
            for (const TreasureSpot& s : treasure)
                if (std::fabs(s.position.localY - m.y) < 1.0f &&
                    WorldPosition::PlanarDistance(s.position, at) < static_cast<double>(half + 1.7f))
                    nearTreasure = true;
            if (nearTreasure) continue;
            WorldPosition placedAt = at;
            // The position is the sprite's foot, so a hanging piece 1.45 high starts 2.55 above
            // the module floor and its top reaches 4.0.
            placedAt.localY = category == 2 || category == 3 ? m.y + 4.0f - h : m.y;
            bool crowded = false;
            // Only pieces whose feet differ by less than 1.6 in height compete. The tallest
            // ceiling piece, 1.6 * 1.2 = 1.92, still has its foot 2.08 up, so hanging and standing
            // pieces over the same floor height do not exclude each other.
            for (const PlannedCaveDecoration& o : plan)
                if (std::fabs(o.position.localY - placedAt.localY) < 1.6f &&
                    WorldPosition::PlanarDistance(o.position, placedAt) <
                        static_cast<double>((wd + o.width) / 2.0f + 0.15f))
                    crowded = true;
            if (crowded) continue;
            plan.push_back({index, placedAt, wd, h});
            ++placed;
        }
    }
    return plan;
}

void SpawnCaveDecorations(const DungeonLayout& layout, World& world) {
    const std::vector<CaveDecorationAsset>& catalogue = CaveDecorationCatalogue();
    for (const PlannedCaveDecoration& d : PlanCaveDecorations(layout)) {
        auto e = std::make_unique<Entity>(EntityType::Scenery);
        e->SetPosition(d.position);
        e->visual.kind = 6;  // flat sprite
        e->visual.material = "cave_decor/" + catalogue[static_cast<size_t>(d.catalogueIndex)].name;
        e->visual.spriteWidth = d.width;
        e->visual.spriteHeight = d.height;
        // Pure dressing: neither collides nor stops rays.
        e->SetCollidable(false);
        e->rayHittable = false;
        world.AddEntity(std::move(e));
    }
}

}  // namespace vantrel
