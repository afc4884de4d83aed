/*
 * Pins the values a new game starts from and the rules by which saved records count as equal or
 * default. The expected defaults are written as literal numbers, so changing one in the code fails
 * here instead of passing unnoticed. The comparison tests matter because some fields are
 * deliberately left out of equality, and a difference in those goes unseen.
 */
#include "session/records/saved_game.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(SavedGame, DefaultIsTheStartOfANewGame) {
    const SavedGame saved;
    EXPECT_EQ(saved.saveVersion, 36u);
    EXPECT_EQ(saved.worldGenerationVersion, 7u);
    EXPECT_EQ(saved.seed, 1u);
    EXPECT_EQ(saved.macroWorldVersion, 5);
    EXPECT_EQ(saved.dungeonLayoutVersion, 3);
    EXPECT_EQ(saved.clockDay, 0);
    EXPECT_EQ(saved.clockSecond, 28800u);  // 08:00
    EXPECT_EQ(saved.playerPosition, (WorldPosition{0, 0, 0.0f, 1.65f, -2.7f}));
    EXPECT_EQ(saved.spaceKind, kSpaceOutdoors);
    EXPECT_EQ(saved.vitals, (PlayerVitals{100, 100, 10, 10, 10, 100, 100, 100, 100}));
    EXPECT_TRUE(saved.items.empty());
    EXPECT_TRUE(saved.inventory.empty());
    EXPECT_TRUE(saved.equipment.empty());
    EXPECT_TRUE(saved.worldItems.empty());
    EXPECT_FALSE(saved.hasCharacter);
    EXPECT_EQ(saved.character, CharacterProfile());
    // The starting spells are not a continuous range: 8 and 9 are absent.
    EXPECT_EQ(saved.spellbook, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14}));
    EXPECT_EQ(saved.selectedSpell, 0u);
    EXPECT_EQ(saved.factionMembership, 0);
    EXPECT_EQ(saved.nextItemId, 1u);
    EXPECT_EQ(saved.economy, EconomyState());
    EXPECT_EQ(saved.economy.carryCapacity, 60.0f);
    EXPECT_TRUE(saved.quests.quests.empty());
    EXPECT_EQ(saved.quests.nextId, 1u);
}

TEST(SavedGame, RefinementValuesCompareWhatASaveCarries) {
    RefinementValues a;
    RefinementValues b;
    // These two fields differ from a, yet the records still compare equal, so a comparison cannot
    // reveal that either was lost.
    b.jail.pendingArrestCase = 9;
    b.effectTimers.ready[2] = true;
    EXPECT_EQ(a, b);
    b.jail.cases[9].serial = 1;
    EXPECT_NE(a, b);
    // Copying a removes the jail difference, leaving the timer as the only possible cause of the
    // next inequality.
    b = a;
    b.effectTimers.timers[6].wasActive = true;
    EXPECT_NE(a, b);
}

TEST(SavedGame, DefaultRefinementState) {
    const RefinementState state;
    EXPECT_EQ(state.signs.version, 1u);
    EXPECT_FALSE(state.signs.Running());
    EXPECT_EQ(state.values.jail.nextCaseSerial, 1u);
    // Timers start at 2 seconds, not zero, so a zero-filled timer is not a default one.
    for (const EffectEndTimer& timer : state.values.effectTimers.timers) EXPECT_EQ(timer.secondsSinceActive, 2.0);
    EXPECT_EQ(state.stance.eyeHeight, 1.65f);
    EXPECT_EQ(state.breathAndUtility.breath, 1.0f);
    EXPECT_EQ(state.camps.nextCampsiteId, 1u);
    // Settlement -1 stands for none, since 0 is a usable index. It is the sixth number on the
    // first line of the text form.
    EXPECT_EQ(state.alarmSettlement, -1);
    EXPECT_EQ(state.alarmBuilding, 0u);
    EXPECT_EQ(state.horse.id, 0u);
    EXPECT_EQ(state.standing, FactionStanding());
}

TEST(SavedContainer, KindNames) {
    EXPECT_EQ(SavedContainer().kind, kContainerStorage);
    EXPECT_EQ(ContainerKindName(0), "CORPSE");
    EXPECT_EQ(ContainerKindName(1), "CHEST");
    EXPECT_EQ(ContainerKindName(2), "STORAGE");
    EXPECT_EQ(ContainerKindName(3), "MERCHANT");
    // An unknown kind falls back to STORAGE, which is also the default kind, instead of failing.
    EXPECT_EQ(ContainerKindName(200), "STORAGE");
}

TEST(ActorCondition, OnlyFrostBurnAndManaMakeItDiffer) {
    ActorCondition condition;
    EXPECT_TRUE(condition.IsDefault());
    // Who caused a burn and its leftover fraction do not count by themselves, whereas losing half
    // a point of mana does.
    condition.burnerId = 7;
    condition.burnRemainder = 0.5f;
    EXPECT_TRUE(condition.IsDefault());
    condition.mana = 99.5f;
    EXPECT_FALSE(condition.IsDefault());
}

}  // namespace
}  // namespace vantrel
