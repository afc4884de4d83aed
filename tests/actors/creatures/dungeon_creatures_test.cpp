/*
 * Checks how a dungeon is stocked: which creature kinds a style may hold, which weapon each
 * carries and how tiers are rolled. Generated layouts supply the spawn records, and each record's
 * slot is turned into a kind by the same layout. Weapons and tiers are checked apart from any
 * layout, with fixed cases and a count over many seeds.
 */
#include <gtest/gtest.h>
#include <stdexcept>

#include <array>
#include <set>

#include "actors/creatures/dungeon_creatures.h"
#include "rules/items/weighted_tier.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/dungeon/prefab_generator.h"

namespace vantrel {
namespace {

// The same kind and n give the same site, so a failure can be repeated; n changes both the id and
// the layout seed. Caves use layout version 1, the other kinds version 3.
DungeonLayout Layout(DungeonKind kind, uint64_t n) {
    DungeonSite site;
    site.id = 0x2000 + n;
    site.layoutSeed = 0xBADC0DEull * (n + 3);
    site.kind = kind;
    site.layoutVersion = kind == DungeonKind::Cave ? 1 : 3;
    site.levelCount = 2;
    site.backboneBudget = 14;
    site.moduleBudget = 50;
    return GenerateDungeonLayout(site, DungeonGenerationLimits{});
}

TEST(DungeonCreatures, RoomKindsByStyle) {
    const std::set<CreatureKind> undead{CreatureKind::Ghost, CreatureKind::VampireSwordsman,
                                        CreatureKind::VampireArcher, CreatureKind::VampireMage};
    const std::set<CreatureKind> vermin{CreatureKind::Rat, CreatureKind::Bat, CreatureKind::Snake,
                                        CreatureKind::Spider};
    const std::set<CreatureKind> bandits{CreatureKind::BanditWarrior, CreatureKind::BanditArcher,
                                         CreatureKind::BanditLeader};
    for (uint64_t n = 1; n <= 3; ++n) {
        for (DungeonKind kind : {DungeonKind::Cave, DungeonKind::Mine, DungeonKind::Crypt, DungeonKind::AbandonedFort}) {
            const DungeonLayout layout = Layout(kind, n);
            const auto& allowed = kind == DungeonKind::Crypt ? undead : kind == DungeonKind::Cave ? vermin : bandits;
            for (const CreatureSpawnRecord& s : DungeonCreatureSpawns(layout)) {
                const CreatureKind k = DungeonCreatureKindFor(layout, static_cast<uint32_t>(s.slot));
                EXPECT_TRUE(allowed.count(k)) << static_cast<int>(k);
            }
            if (kind == DungeonKind::Mine || kind == DungeonKind::AbandonedFort) {
                // Slots run one ahead of module indices, so tail + 1 names the tail module, where
                // mines and forts keep their leader.
                EXPECT_EQ(DungeonCreatureKindFor(layout, static_cast<uint32_t>(layout.tail + 1)),
                          CreatureKind::BanditLeader);
            }
        }
    }
    DungeonLayout broken = Layout(DungeonKind::Mine, 1);
    // One past the last module: with 50 modules the valid indices are 0 to 49, and a tail of 50
    // must throw even when slot 1 is asked for.
    broken.tail = static_cast<int32_t>(broken.modules.size());
    EXPECT_THROW(DungeonCreatureKindFor(broken, 1), std::out_of_range);
}

TEST(DungeonCreatures, WeaponsByKindArtAndTier) {
    struct Case {
        CreatureKind kind;
        int32_t tier;
        const char* art;
        const char* weapon;
    };
    // Tier 0 gives the plain weapon, a higher tier a ranked id holding the tier, such as
    // rank_axe_2_0. For bandit warriors the art set picks the weapon type; ghosts and wolves get
    // an empty id.
    const Case cases[] = {
        {CreatureKind::BanditWarrior, 0, "bandit_warrior_male_01b", "axe"},
        {CreatureKind::BanditWarrior, 2, "bandit_warrior_male_01b", "rank_axe_2_0"},
        {CreatureKind::BanditWarrior, 0, "bandit_warrior_female_01", "mace"},
        {CreatureKind::BanditWarrior, 0, "bandit_warrior_female_02", "axe"},
        {CreatureKind::BanditWarrior, 0, "bandit_warrior_male_02", "iron_sword"},
        {CreatureKind::BanditLeader, 0, "", "iron_sword"},
        {CreatureKind::VampireSwordsman, 4, "", "rank_sword_4_0"},
        {CreatureKind::VampireArcher, 0, "", "bow"},
        {CreatureKind::BanditArcher, 1, "", "rank_bow_1_0"},
        {CreatureKind::Ghost, 3, "", ""},
        {CreatureKind::Wolf, 0, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CreatureWeaponId(c.kind, c.tier, c.art), c.weapon) << c.art;
}

TEST(DungeonCreatures, TierRollWeights) {
    // Below level 3 only tier 1 exists.
    for (uint64_t seed = 0; seed < 200; ++seed) EXPECT_EQ(RollWeightedTier(seed, 2), 1);
    // From level 9 tiers 1..5 weigh 3, 5, 7, 9, 11 in 35.
    std::array<int, 6> counts{};
    // Tier 1 is due 3/35 of the rolls, about 3000 of 35000. The tolerance of 0.01 allows 350 rolls
    // either way. Index 0 of counts stays unused so that a tier is its own index.
    const int total = 35000;
    for (int seed = 0; seed < total; ++seed) ++counts[static_cast<size_t>(RollWeightedTier(static_cast<uint64_t>(seed), 9))];
    for (int tier = 1; tier <= 5; ++tier)
        EXPECT_NEAR(counts[static_cast<size_t>(tier)] / static_cast<double>(total), (2 * tier + 1) / 35.0, 0.01);
}


TEST(DungeonCreatures, BanditWarriorWithoutArtSetIsRefused) {
    // Only the warrior case needs the art set to choose a weapon; the archer gets its bow without
    // one.
    EXPECT_THROW(CreatureWeaponId(CreatureKind::BanditWarrior, 0, ""), std::invalid_argument);
    EXPECT_EQ(CreatureWeaponId(CreatureKind::BanditArcher, 0, ""), "bow");
}

}  // namespace
}  // namespace vantrel
