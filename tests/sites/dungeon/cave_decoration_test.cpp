/*
 * Checks the planning and spawning of cave decorations against generated dungeon layouts. A layout
 * goes into PlanCaveDecorations, which picks catalogue rows and positions, and
 * SpawnCaveDecorations turns the same plan into world entities. The planning test recomputes each
 * placement rule from the layout, so it holds for whatever pieces are chosen and pins no
 * particular arrangement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/world/world.h"
#include "sites/dungeon/cave_decoration.h"
#include "sites/dungeon/prefab_generator.h"
#include "sites/dungeon/seeded_spots.h"
#include "tests/sites/dungeon_fixtures.h"

namespace vantrel {
namespace {

// Two levels ensure that the layout has lifts, which the planner must leave bare; the same n gives
// the same cave again.
DungeonLayout Cave(uint64_t n) {
    return GenerateDungeonLayout(testing_fixtures::MakeSite(DungeonKind::Cave, 1, 2, 12, 40, n),
                                 DungeonGenerationLimits{});
}

TEST(CaveDecoration, CatalogueRows) {
    const auto& rows = CaveDecorationCatalogue();
    // Plans refer to rows by index, so inserting or reordering rows would silently change which
    // sprite a planned piece shows. The first, a middle and the last row pin the order.
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(rows[0].name, "cavedecoA1");
    EXPECT_EQ(rows[13].name, "cavedecoA7");
    EXPECT_EQ(rows[13].category, 3);
    EXPECT_FLOAT_EQ(rows[13].baseHeight, 1.6f);
    EXPECT_EQ(rows[25].name, "cavedecoB9");
    EXPECT_EQ(rows[25].height, 37);
}

TEST(CaveDecoration, OnlyCavesAreDecorated) {
    for (DungeonKind kind : {DungeonKind::Mine, DungeonKind::Crypt, DungeonKind::AbandonedFort})
        EXPECT_TRUE(PlanCaveDecorations(GenerateDungeonLayout(testing_fixtures::MakeSite(kind, 1, 1, 12, 30),
                                                              DungeonGenerationLimits{}))
                        .empty());
}

TEST(CaveDecoration, PlansKeepTheirRules) {
    for (uint64_t n = 1; n <= 3; ++n) {
        const DungeonLayout layout = Cave(n);
        const auto plan = PlanCaveDecorations(layout);
        ASSERT_FALSE(plan.empty());
        // Planning twice must give equal results, because the spawn test plans again and compares
        // piece by piece.
        EXPECT_EQ(plan, PlanCaveDecorations(layout));
        const auto treasure = TreasureSpots(layout, 0.55f);
        const auto& catalogue = CaveDecorationCatalogue();
        std::map<int32_t, std::pair<int, int>> perModule;  // ceiling, floor
        for (const PlannedCaveDecoration& d : plan) {
            const CaveDecorationAsset& asset = catalogue[static_cast<size_t>(d.catalogueIndex)];
            ASSERT_GE(asset.category, 2);
            const int32_t index = layout.ModuleIndexAt(d.position);
            ASSERT_GE(index, 0);
            const DungeonModule& m = layout.modules[static_cast<size_t>(index)];
            EXPECT_NE(m.kind, DungeonModuleKind::DescendingLift);
            EXPECT_NE(m.kind, DungeonModuleKind::AscendingLift);
            // Categories 2 and 3 hang from the ceiling and higher ones stand on the floor.
            const bool ceiling = asset.category <= 3;
            (ceiling ? perModule[index].first : perModule[index].second)++;
            // The position marks the bottom of the sprite. A hanging piece of height 1.5 sits at
            // m.y + 2.5 so that its top meets the ceiling at m.y + 4.
            EXPECT_FLOAT_EQ(d.position.localY, ceiling ? m.y + 4.0f - d.height : m.y);
            EXPECT_FLOAT_EQ(d.width, static_cast<float>(asset.width) * d.height / static_cast<float>(asset.height));
            const double half = d.width / 2.0;
            for (const TreasureSpot& s : treasure) {
                // Modules on other levels can lie above or below this one, so only treasure on the
                // same floor height counts. A piece 1.0 wide must keep 0.5 + 1.7 = 2.2 away.
                if (s.position.localY == m.y) {
                    EXPECT_GE(WorldPosition::PlanarDistance(s.position, d.position), half + 1.7);
                }
            }
            if (m.kind == DungeonModuleKind::Entrance) {
                EXPECT_GE(std::hypot(d.position.WorldX(), d.position.WorldZ() - 5.5), half + 1.4);
            }
            if (!ceiling) {
                // Floor clusters gather around one corner (+-4.7, +-4.7).
                float ox = static_cast<float>(d.position.WorldX()) - m.x, oy = 0,
                      oz = static_cast<float>(d.position.WorldZ()) - m.z;
                // Turning by the remaining quarter turns completes a full circle and so undoes the
                // module's rotation: rotation 1 gets three more. Taking absolute values afterwards
                // folds the four corners into one.
                RotateQuarterTurns(ox, oy, oz, 4 - m.rotation);
                EXPECT_NEAR(std::fabs(ox), 4.7f, 1.66f);
                EXPECT_NEAR(std::fabs(oz), 4.7f, 1.66f);
            }
        }
        for (const auto& [module, counts] : perModule) {
            EXPECT_LE(counts.first, 4);
            EXPECT_LE(counts.second, 4);
            if (counts.second > 0) {
                EXPECT_EQ(counts.first, 4) << "floor pieces follow four ceiling pieces";
            }
        }
    }
}

TEST(CaveDecoration, SpawnsFlatSpritesThatDoNotCollide) {
    const DungeonLayout layout = Cave(2);
    World world;
    SpawnCaveDecorations(layout, world);
    const auto plan = PlanCaveDecorations(layout);
    ASSERT_EQ(world.Entities().size(), plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        // Entities are compared by index, which relies on the empty world and on spawning in plan
        // order.
        const Entity& e = *world.Entities()[i];
        EXPECT_EQ(e.type, EntityType::Scenery);
        EXPECT_EQ(e.position, plan[i].position);
        EXPECT_EQ(e.visual.kind, 6);
        EXPECT_EQ(e.visual.material,
                  "cave_decor/" + CaveDecorationCatalogue()[static_cast<size_t>(plan[i].catalogueIndex)].name);
        EXPECT_EQ(e.visual.spriteWidth, plan[i].width);
        EXPECT_EQ(e.visual.spriteHeight, plan[i].height);
        EXPECT_FALSE(e.collidable);
        EXPECT_FALSE(e.rayHittable);
    }
}

}  // namespace
}  // namespace vantrel
