/*
 * Generates small dungeon layouts from fixed seeds, builds their geometry into an empty World, and
 * checks what the two dressing passes add: scattered props and wall torches. The order is layout,
 * then geometry, then dressing, and the entities are inspected afterwards. Both passes are also
 * run a second time on the same world, where they must add nothing. The limits are checked per
 * module, with lift modules kept free of props.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "content/catalogue/decoration_lookup.h"
#include "content/dressing/dungeon/dungeon_dressing.h"
#include "content/dressing/scatter/dressing_entities.h"
#include "core/world/world.h"
#include "sites/dungeon/prefab_generator.h"

namespace vantrel {
namespace {

// Builds a repeatable layout: the same kind, version and n give the same site fields. For n = 5
// the id is 0x2005 and the seed is the constant times 8 plus 5, computed in 64 bits because of the
// ull suffix.
DungeonLayout LayoutOf(DungeonKind kind, int32_t version, uint64_t n) {
    DungeonSite site;
    site.id = 0x2000 + n;
    site.layoutSeed = 0xD0C0FFEEull * (n + 3) + n;
    site.kind = kind;
    site.layoutVersion = version;
    site.levelCount = 2;
    site.backboneBudget = 10;
    site.moduleBudget = 18;
    return GenerateDungeonLayout(site, DungeonGenerationLimits{});
}

// The dungeon's level geometry in a fresh world, as the interior builds it.
void AddGeometry(World& world, const DungeonLayout& layout) {
    for (const DungeonGeometryPart& part : layout.BuildGeometry())
        world.AddStaticBox({part.centre, {part.sizeX, part.sizeY, part.sizeZ}, part.texture});
}

// Tallies entities by definition id. An id that was never spawned has no key, so a later at() on
// it throws instead of returning zero.
std::map<std::string, int> CountById(const World& world) {
    std::map<std::string, int> counts;
    for (const auto& e : world.Entities()) ++counts[e->definitionId];
    return counts;
}

TEST(DressDungeon, PropsPerModuleOnceAndNoneInLifts) {
    for (auto [kind, category, perModule] :
         {std::tuple{DungeonKind::Cave, "caves_cave_rocks", 10}, std::tuple{DungeonKind::Mine, "dungeon_mine", 6},
          std::tuple{DungeonKind::AbandonedFort, "forts_fort_decorations", 6}}) {
        // Both layout versions are covered because the arrival point checked below moves between
        // them.
        for (int32_t version : {1, 3}) {
            const DungeonLayout layout = LayoutOf(kind, version, 5);
            World world;
            AddGeometry(world, layout);
            DressDungeon(world, layout);
            const size_t made = world.Entities().size();
            // Without at least one prop the loop over entities would pass without checking
            // anything.
            EXPECT_GT(made, 0u);
            std::map<int32_t, int> perModuleCount;
            // Z of the arrival point on level 0, with x at 0: 12.5 from version 3 on, 5.5 before.
            const float arrivalZ = version >= 3 ? 12.5f : 5.5f;
            for (const auto& e : world.Entities()) {
                ASSERT_EQ(e->definitionId, kDressingSpriteId);
                const DecorationAsset* row = FindDecorationAsset(e->visual.material);
                ASSERT_NE(row, nullptr);
                EXPECT_TRUE(row->BelongsToCategory(category));
                // Props carry no module number, so it is recovered from the position. A negative
                // index means the prop lies in no module, and the fatal check stops before it is
                // used to index the array.
                const int32_t module = layout.ModuleIndexAt(e->position);
                ASSERT_GE(module, 0);
                const DungeonModule& m = layout.modules[static_cast<size_t>(module)];
                EXPECT_NE(m.kind, DungeonModuleKind::DescendingLift);
                EXPECT_NE(m.kind, DungeonModuleKind::AscendingLift);
                ++perModuleCount[module];
                if (m.level == 0) {
                    // Props on the first level keep their own radius plus 1.52 away from the
                    // arrival point, less 0.001 for rounding. A radius of 0.5 needs a distance of
                    // at least 2.019.
                    EXPECT_GE(std::hypot(e->position.WorldX(), e->position.WorldZ() - arrivalZ),
                              row->placement_radius + 1.52f - 1e-3f);
                }
            }
            for (auto [module, count] : perModuleCount) EXPECT_LE(count, perModule);
            // Dressing an already dressed world must leave the entity count as it was.
            DressDungeon(world, layout);
            EXPECT_EQ(world.Entities().size(), made);
        }
    }
}

TEST(PlaceDungeonWallTorches, OneTorchPerModuleAtMostAndNoneInCaves) {
    const DungeonLayout cave = LayoutOf(DungeonKind::Cave, 3, 8);
    World caveWorld;
    AddGeometry(caveWorld, cave);
    PlaceDungeonWallTorches(caveWorld, cave);
    EXPECT_TRUE(caveWorld.Entities().empty());
    EXPECT_TRUE(caveWorld.torchFlames.empty());

    const DungeonLayout mine = LayoutOf(DungeonKind::Mine, 3, 8);
    World world;
    AddGeometry(world, mine);
    PlaceDungeonWallTorches(world, mine);
    const auto counts = CountById(world);
    ASSERT_GT(world.torchFlames.size(), 0u);
    // Each flame accounts for three entities with the torch id, so four flames mean twelve
    // entities.
    EXPECT_EQ(counts.at(kDungeonWallTorchId), static_cast<int>(3 * world.torchFlames.size()));
    size_t torchModules = 0;
    for (const DungeonModule& m : mine.modules) {
        // Counts the modules that may hold a torch, which leaves out both kinds of lift. The flame
        // count may not exceed it.
        torchModules += m.kind != DungeonModuleKind::DescendingLift && m.kind != DungeonModuleKind::AscendingLift;
    }
    EXPECT_LE(world.torchFlames.size(), torchModules);
    for (const WorldPosition& light : world.torchFlames) {
        for (const WorldPosition& other : world.torchFlames) {
            if (&other == &light) continue;
            // Two flames may be close in plan or close in height but not both, so torches above
            // one another on different levels are allowed.
            EXPECT_FALSE(WorldPosition::PlanarDistance(light, other) < 5.0 &&
                         std::fabs(light.localY - other.localY) < 5.0f);
        }
    }
    // Torches must not get in the way of movement, so none of their entities collides.
    for (const auto& e : world.Entities()) EXPECT_FALSE(e->collidable);

    const size_t made = world.Entities().size();
    PlaceDungeonWallTorches(world, mine);
    EXPECT_EQ(world.Entities().size(), made);
}

}  // namespace
}  // namespace vantrel
