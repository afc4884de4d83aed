/*
 * Checks the treasure spots and creature spawns computed from a dungeon layout. Hand-built layouts
 * of one room pin exact results, such as the gold range, while generated layouts check the rules
 * that hold between spots: spacing, how many a room takes and which rooms qualify. The tests tie
 * each result back to its room through module ids that start at 1, so lookups in the module list
 * subtract 1.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/dungeon/prefab_generator.h"
#include "sites/dungeon/seeded_spots.h"
#include "tests/sites/dungeon_fixtures.h"

namespace vantrel {
namespace {

using K = DungeonModuleKind;

// A lone terminal chamber at the given depth.
DungeonLayout LoneChamber(uint64_t siteId, int32_t depth) {
    DungeonLayout layout;
    layout.siteId = siteId;
    layout.style = 2;
    layout.modules.push_back(MakeDungeonModule(K::TerminalChamber, {0, 0, 0}, 0, 0, 0, true));
    layout.modules[0].depth = depth;
    return layout;
}

TEST(TreasureSpots, GoldRangeGrowsWithDepthUpToTwenty) {
    struct Case {
        int32_t depth;
        int32_t maxGold;
    };
    // The ceilings follow 32 + min(depth, 20): depth 10 gives 42, and depth 35 stops at the same
    // 52 as depth 20.
    for (const Case& c : {Case{0, 32}, Case{10, 42}, Case{20, 52}, Case{35, 52}}) {
        int32_t lo = 1000, hi = 0;
        // Only the site id changes between draws. Both ends of the range are compared exactly
        // below, so the loop must be long enough for each to turn up; a shorter one could fail
        // with a correct range.
        for (uint64_t id = 1; id <= 300; ++id) {
            const auto spots = TreasureSpots(LoneChamber(id, c.depth), 0.55f);
            ASSERT_EQ(spots.size(), 1u) << "a terminal chamber with room always gets its spot";
            const TreasureSpot& s = spots[0];
            EXPECT_EQ(s.key & 1, 1u);
            EXPECT_EQ(s.moduleId, 1);
            EXPECT_TRUE(s.vaseCount == 1 || s.vaseCount == 2);
            EXPECT_TRUE(s.goblet == 0 || s.goblet == 1);
            lo = std::min(lo, s.gold);
            hi = std::max(hi, s.gold);
        }
        EXPECT_EQ(lo, 7) << c.depth;
        EXPECT_EQ(hi, c.maxGold) << c.depth;
    }
}

TEST(TreasureSpots, CrampedChamberGetsNoneWithoutError) {
    // A constructed terminal chamber of a single 2 x 2 cell: no candidate fits.
    DungeonLayout layout;
    layout.version = 2;
    layout.siteId = 5;
    DungeonModule m;
    m.id = 1;
    m.kind = K::TerminalChamber;
    m.depth = 4;
    m.floorRects = {{-1, -1, 1, 1}};
    layout.modules.push_back(m);
    layout.cells = {{0, 0, 0, 0, 4.0f}};
    layout.cellIndex = {{{0, 0, 0}, 0}};
    EXPECT_TRUE(TreasureSpots(layout, 0.55f).empty());
}

TEST(TreasureSpots, GeneratedSpotsKeepTheirDistances) {
    size_t large = 0;
    for (uint64_t n = 1; n <= 12; ++n) {
        // The kind cycles by 4 and the version by 3, so twelve rounds meet each pairing of the two
        // once.
        const auto kind = static_cast<DungeonKind>(n % 4);
        const DungeonLayout layout = GenerateDungeonLayout(
            testing_fixtures::MakeSite(kind, 1 + static_cast<int32_t>(n % 3), 2, 12, 50, n), DungeonGenerationLimits{});
        const auto spots = TreasureSpots(layout, 0.55f);
        EXPECT_EQ(spots, TreasureSpots(layout, 0.55f));
        const auto creatures = DungeonCreatureSpawns(layout);
        // The extra entry lets module ids index directly; entry 0 stays unused.
        std::vector<int32_t> perModule(layout.modules.size() + 1, 0);
        for (size_t i = 0; i < spots.size(); ++i) {
            const TreasureSpot& s = spots[i];
            const DungeonModule& m = layout.modules[static_cast<size_t>(s.moduleId - 1)];
            EXPECT_EQ(layout.ModuleIndexAt(s.position) + 1, s.moduleId);
            // Counted when a module reaches its second spot, so a chamber adds at most one.
            if (++perModule[static_cast<size_t>(s.moduleId)] == 2) ++large;
            EXPECT_LE(perModule[static_cast<size_t>(s.moduleId)], m.kind == K::LargeChamber ? 2 : 1);
            for (const CreatureSpawnRecord& c : creatures) {
                // Only spots at exactly the same height are compared, so rooms on different levels
                // may overlap in plan.
                if (c.position.localY == s.position.localY) {
                    EXPECT_GE(WorldPosition::PlanarDistance(c.position, s.position), 2.6);
                }
            }
            for (size_t j = 0; j < i; ++j) {
                if (spots[j].position.localY == s.position.localY) {
                    EXPECT_GE(WorldPosition::PlanarDistance(spots[j].position, s.position), 2.5);
                }
            }
        }
        // A chance of 0 leaves only the terminal chambers.
        for (const TreasureSpot& s : TreasureSpots(layout, 0.0f))
            EXPECT_EQ(layout.modules[static_cast<size_t>(s.moduleId - 1)].kind, K::TerminalChamber);
    }
    // Without this, the limit of two would pass even if no chamber ever got a second spot.
    EXPECT_GT(large, 0u) << "some large chamber should hold two spots";
}

TEST(DungeonCreatureSpots, RoomsDeepEnoughHoldCreatures) {
    const DungeonLayout cave = GenerateDungeonLayout(
        testing_fixtures::MakeSite(DungeonKind::Cave, 1, 1, 14, 50, 3), DungeonGenerationLimits{});
    const auto spawns = DungeonCreatureSpawns(cave);
    ASSERT_FALSE(spawns.empty());
    for (const CreatureSpawnRecord& s : spawns) {
        // A spawn's slot holds the module id, unlike the slot from GhostSlotFromId, which numbers
        // the spots within a module.
        const DungeonModule& m = cave.modules[static_cast<size_t>(s.slot - 1)];
        const auto kind = static_cast<int32_t>(m.kind);
        EXPECT_TRUE((kind >= 5 && kind <= 8) || kind == 10);
        EXPECT_GT(m.depth, 2);
        EXPECT_TRUE(cave.ContainsPoint(s.position));
        // A result of 4 means the key matches no spot of this module, as the 12345 check below
        // shows, so anything lower ties the key to this site and module.
        const int32_t slot = GhostSlotFromId(s.key, cave.siteId, static_cast<uint32_t>(m.id));
        EXPECT_LT(slot, 4);
        EXPECT_GE(s.yaw, 0.0f);
        EXPECT_LT(s.yaw, 360.0f);
    }
    EXPECT_EQ(GhostSlotFromId(12345, cave.siteId, 1), 4);
    EXPECT_NE(GhostCreatureId(1, 2, 0), GhostCreatureId(1, 2, 1));
    // Outside caves only the centre is used.
    const DungeonLayout crypt = GenerateDungeonLayout(
        testing_fixtures::MakeSite(DungeonKind::Crypt, 1, 1, 14, 50, 3), DungeonGenerationLimits{});
    for (const CreatureSpawnRecord& s : DungeonCreatureSpawns(crypt))
        EXPECT_EQ(GhostSlotFromId(s.key, crypt.siteId, static_cast<uint32_t>(s.slot)), 0);
}

}  // namespace
}  // namespace vantrel
