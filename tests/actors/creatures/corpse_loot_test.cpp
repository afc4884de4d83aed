/*
 * Pins down what CorpseLoot yields for a creature kind, a key and a remaining arrow count. Exact
 * lists for chosen keys catch a change in the draws, and loops over hundreds of consecutive keys
 * check ranges, allowed items and rough odds. The keys are fixed, so a run gives the same result
 * each time. The tests share only the character art, which the suite loads before the first of
 * them.
 */
#include "actors/creatures/corpse_loot.h"

#include <gtest/gtest.h>

#include <set>

#include "core/math/hash.h"
#include "tests/support/character_art_fixture.h"

namespace vantrel {
namespace {

class CorpseLootTest : public ::testing::Test {
protected:
    // The art registry is one shared instance that other tests reload with a set left out, so the
    // full art is put back before this suite starts.
    static void SetUpTestSuite() { testing::LoadShippedCharacterArt(); }
};

TEST_F(CorpseLootTest, ContainerKeyGolden) {
    // With creature key 0 the result is the hash of the tag alone, which fixes the tag without
    // restating how another key is combined with it.
    EXPECT_EQ(CorpseContainerKey(0), HashMix64(TagValue("CORPSE01")));
    // The characters are packed as ASCII with the first in the highest byte: C is 0x43 and the
    // final 1 is 0x31.
    EXPECT_EQ(TagValue("CORPSE01"), 0x434F525053453031ull);
    EXPECT_NE(CorpseContainerKey(1), CorpseContainerKey(2));
}

TEST_F(CorpseLootTest, Goldens) {
    struct Case {
        CreatureKind kind;
        uint64_t key;
        int32_t arrowsLeft;
        CorpseLootList loot;
    };
    // Rows that share a key show what depends on the kind. Key 4 gives both bandits 2 gold, but a
    // mace to the warrior and an iron sword to the leader. The archer rows with key 1 differ only
    // in arrows left, and 0 or -3 removes the arrow entry and nothing else.
    const Case cases[] = {
        {CreatureKind::Deer, 1001, 12, {{"hide", 1}, {"meat", 2}}},
        {CreatureKind::Wolf, 1001, 12, {{"wolf_hide", 1}, {"wolf_meat", 2}}},
        {CreatureKind::Ghost, 1001, 12, {{"ectoplasm", 2}}},
        {CreatureKind::Human, 1001, 12, {}},
        {CreatureKind::Rabbit, 1001, 12, {{"rabbit_fur", 1}, {"rabbit_meat", 2}}},
        {CreatureKind::Rat, 1001, 12, {{"rat_meat", 1}}},
        {CreatureKind::Bat, 1001, 12, {{"bat_teeth", 2}}},
        {CreatureKind::Snake, 1001, 12, {{"meat", 2}}},
        {CreatureKind::GrizzlyBear, 1001, 12, {{"bear_hide", 1}, {"bear_meat", 3}}},
        {CreatureKind::Spider, 1001, 12, {}},
        {CreatureKind::VampireMage, 1001, 12, {{"bonemeal", 2}, {"gold", 6}}},
        {CreatureKind::VampireSwordsman, 1, 12, {{"bonemeal", 2}, {"gold", 4}, {"iron_sword", 1}, {"wooden_shield", 1}}},
        {CreatureKind::VampireArcher, 1, 12, {{"arrow", 8}, {"bonemeal", 2}, {"bow", 1}, {"gold", 4}}},
        {CreatureKind::BanditArcher, 1, 12, {{"arrow", 8}, {"bow", 1}, {"gold", 4}}},
        {CreatureKind::BanditArcher, 1, 0, {{"bow", 1}, {"gold", 4}}},
        {CreatureKind::BanditArcher, 1, -3, {{"bow", 1}, {"gold", 4}}},
        {CreatureKind::BanditArcher, 10, 12, {{"arrow", 2}, {"gold", 8}}},
        {CreatureKind::BanditWarrior, 1, 12, {{"axe", 1}, {"gold", 4}}},
        {CreatureKind::BanditWarrior, 4, 12, {{"gold", 2}, {"mace", 1}}},
        {CreatureKind::BanditLeader, 4, 12, {{"gold", 2}, {"iron_sword", 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CorpseLoot(c.kind, c.key, c.arrowsLeft), c.loot) << static_cast<int>(c.kind) << " key " << c.key;
}

TEST_F(CorpseLootTest, SameKeySameLootAndKindsKeepToTheirItems) {
    std::set<CorpseLootList> wolves;
    for (uint64_t key = 1; key <= 200; ++key) {
        EXPECT_EQ(CorpseLoot(CreatureKind::Wolf, key, 12), CorpseLoot(CreatureKind::Wolf, key, 12));
        wolves.insert(CorpseLoot(CreatureKind::Wolf, key, 12));

        const CorpseLootList mage = CorpseLoot(CreatureKind::VampireMage, key, 12);
        // Stops the test here if an entry is missing, because begin() on an empty list must not be
        // dereferenced.
        ASSERT_EQ(mage.size(), 2u);
        EXPECT_EQ(mage.begin()->first, "bonemeal");  // item-id order
        EXPECT_EQ(mage.at("bonemeal"), 2);
        EXPECT_GE(mage.at("gold"), 2);
        EXPECT_LE(mage.at("gold"), 8);

        const CorpseLootList snake = CorpseLoot(CreatureKind::Snake, key, 12);
        ASSERT_EQ(snake.size(), 1u);
        EXPECT_GE(snake.at("meat"), 1);
        EXPECT_LE(snake.at("meat"), 3);

        EXPECT_TRUE(CorpseLoot(CreatureKind::Spider, key, 12).empty());
        EXPECT_TRUE(CorpseLoot(CreatureKind::Human, key, 12).empty());

        for (CreatureKind bandit : {CreatureKind::BanditWarrior, CreatureKind::BanditLeader}) {
            for (const auto& [item, count] : CorpseLoot(bandit, key, 12)) {
                EXPECT_TRUE(item == "gold" || item == "iron_sword" || item == "mace" || item == "axe") << item;
                if (item != "gold") {
                    EXPECT_EQ(count, 1);
                }
            }
        }
    }
    // The set holds whole lists, so three members mean that each meat count turned up at least
    // once and nothing else varied.
    EXPECT_EQ(wolves.size(), 3u);  // 1 to 3 wolf meat, always one hide
}

TEST_F(CorpseLootTest, ArchersLeaveOnlyArrowsTheyHad) {
    int withArrows = 0;
    for (uint64_t key = 1; key <= 400; ++key) {
        const CorpseLootList full = CorpseLoot(CreatureKind::BanditArcher, key, 12);
        if (const auto it = full.find("arrow"); it != full.end()) {
            ++withArrows;
            EXPECT_GE(it->second, 1);
            EXPECT_LE(it->second, 12);
        }
        // Spent, or a broken negative count from an old save: no arrows, and
        // the rest of the loot is unchanged.
        for (int32_t left : {0, -1, -7, std::numeric_limits<int32_t>::min()}) {
            // The lowest int32 is among the counts because its negation does not fit the type.
            CorpseLootList none = CorpseLoot(CreatureKind::BanditArcher, key, left);
            EXPECT_EQ(none.count("arrow"), 0u) << left;
            CorpseLootList rest = full;
            // Erasing a missing item does nothing, so the comparison also holds for keys whose
            // full loot has no arrows.
            rest.erase("arrow");
            EXPECT_EQ(none, rest);
        }
        const CorpseLootList one = CorpseLoot(CreatureKind::VampireArcher, key, 1);
        if (one.count("arrow") != 0) {
            EXPECT_EQ(one.at("arrow"), 1);
        }
    }
    // The bounds are 220 and 300 of 400 keys, around an expected 260.
    EXPECT_GT(withArrows, 400 * 55 / 100);  // 65 in 100
    EXPECT_LT(withArrows, 400 * 75 / 100);
}

TEST_F(CorpseLootTest, AddLootCountIgnoresZero) {
    CorpseLootList loot;
    // A stored zero would make the list non-empty and unequal to one without the item.
    AddLootCount(loot, "gold", 0);
    EXPECT_TRUE(loot.empty());
    AddLootCount(loot, "gold", 3);
    AddLootCount(loot, "gold", 2);
    EXPECT_EQ(loot.at("gold"), 5);
}

}  // namespace
}  // namespace vantrel
