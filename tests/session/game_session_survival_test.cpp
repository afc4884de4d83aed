/*
 * Checks the needs of the body as time passes: eating, hunger and rest over elapsed hours, skipped
 * days and the status line that shows them. ApplyElapsedTime works on the span from an earlier
 * clock to the session's current one, so a test advances the clock first and hands over the old
 * value. SkipTime does both and also fails quests that fall due. Items reach the inventory through
 * SurvivalGive, which returns the slot that EatFood expects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// Returns the first slot holding the item, which may be an older stack of the same kind. A failure
// returns 0, also a real slot, so only the failed expectation tells the two apart.
uint64_t SurvivalGive(GameSession& session, const std::string& item, uint32_t quantity = 1) {
    std::string error;
    // Quest items only come from quests, so they are put straight in.
    const bool added = item.starts_with("quest_")
                           ? session.inventory.AddNew(session.itemRegistry, item, quantity, error)
                           : session.GiveItem(item, quantity, error);
    EXPECT_TRUE(added) << error;
    for (const InventoryEntry& entry : session.inventory.List()) {
        if (session.itemStore.Find(entry.id)->definitionId == item) return entry.slot;
    }
    return 0;
}

TEST(GameSessionSurvival, EatingFillsHungerUpToAHundred) {
    auto session = MakeFlatSession();
    // Five points below the top, so the loaf's surplus is lost and hunger stops at 100. One loaf
    // of the two is used up.
    session->economy.hunger = 95.0f;
    const uint64_t slot = SurvivalGive(*session, "bread", 2);
    EXPECT_TRUE(session->EatFood(slot));
    EXPECT_FLOAT_EQ(session->economy.hunger, 100.0f);
    EXPECT_EQ(session->statusMessage, "Food eaten");
    EXPECT_FLOAT_EQ(session->statusTimer, 2.5f);
    EXPECT_EQ(session->inventory.ItemAt(static_cast<uint32_t>(slot))->quantity, 1u);
}

TEST(GameSessionSurvival, WhatIsNotFoodIsRefusedAndNothingChanges) {
    auto session = MakeFlatSession();
    session->economy.hunger = 50.0f;
    const uint64_t hide = SurvivalGive(*session, "hide");
    const uint64_t parcel = SurvivalGive(*session, "quest_parcel");
    const uint64_t bread = SurvivalGive(*session, "bread");
    const std::vector<InventoryEntry> before = session->inventory.List();
    // Two slots hold things that cannot be eaten; nothing was put in 19 and 1000. The message is
    // cleared on each pass so that an old one cannot satisfy the check.
    for (uint64_t slot : {hide, parcel, uint64_t{19}, uint64_t{1000}}) {
        session->statusMessage.clear();
        EXPECT_FALSE(session->EatFood(slot)) << slot;
        EXPECT_EQ(session->statusMessage, "This item is not food.") << slot;
    }
    // The bread would be edible, so being dead is the only reason left; the refusal uses the same
    // words.
    session->vitals.health = 0;
    EXPECT_FALSE(session->EatFood(bread));
    EXPECT_EQ(session->statusMessage, "This item is not food.");
    EXPECT_EQ(session->inventory.List(), before);
    EXPECT_FLOAT_EQ(session->economy.hunger, 50.0f);
}

TEST(GameSessionSurvival, ALanClientForwardsEating) {
    auto session = MakeFlatSession();
    std::vector<std::pair<std::string, uint64_t>> sent;
    session->lanActionHook = [&sent](const std::string& action, uint64_t value) { sent.emplace_back(action, value); };
    // With the hook set the action is only sent on. The session's own inventory is empty and the
    // call still returns true, which here means forwarded, not eaten.
    EXPECT_TRUE(session->EatFood(4));
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, uint64_t>>{{"food", 4}}));
}

TEST(GameSessionSurvival, ElapsedTimeMovesHungerAndSleepAndExhaustsAtZeroSleep) {
    auto session = MakeFlatSession();
    session->economy.hunger = 10.0f;
    session->economy.sleep = 30.0f;
    session->vitals.fatigue = 80;
    const GameClock start = session->clock;
    // Hunger of 10 lasts five of the eight hours, at 2 an hour, and the other three are spent
    // starving at 5 damage each. Rest runs out as well, which takes fatigue from 80 to 0.
    ASSERT_TRUE(session->clock.AdvanceHours(8));
    const int32_t health = session->vitals.health;
    session->ApplyElapsedTime(start, false);
    EXPECT_FLOAT_EQ(session->economy.hunger, 0.0f);
    EXPECT_FLOAT_EQ(session->economy.sleep, 0.0f);
    EXPECT_EQ(session->vitals.fatigue, 0);
    // Three starving hours deal 15, through the damage path like every hit:
    // the unarmoured body's rating of 4 takes floor(15 x 4 / 44) = 1 of it.
    EXPECT_EQ(session->vitals.health, health - 14);

    // Asleep: sleep comes back, hunger waits.
    const GameClock night = session->clock;
    ASSERT_TRUE(session->clock.AdvanceHours(8));
    session->ApplyElapsedTime(night, true);
    // Up from 0 by 8 hours x 12.
    EXPECT_FLOAT_EQ(session->economy.sleep, 96.0f);
    EXPECT_FLOAT_EQ(session->economy.hunger, 0.0f);
    EXPECT_EQ(session->vitals.health, health - 14);  // no starving in sleep

    // A clock that ran backwards passes no time.
    GameClock later = session->clock;
    // The start now lies a day after the session's clock. The span would be negative, and it is
    // treated as none.
    later.day += 1;
    session->ApplyElapsedTime(later, false);
    EXPECT_FLOAT_EQ(session->economy.sleep, 96.0f);
}

TEST(GameSessionSurvival, ElapsedTimeForgetsStoredQuantitiesOfVanishedItems) {
    auto session = MakeFlatSession();
    SurvivalGive(*session, "bread");
    const uint64_t kept = session->inventory.List().front().id;
    // The second id belongs to no item. Start and current clock are the same in the call below, so
    // the clean-up runs even when no time has passed.
    session->refinement.storedQuantities = {{kept, 1}, {kept + 100, 3}};
    session->ApplyElapsedTime(session->clock, false);
    EXPECT_EQ(session->refinement.storedQuantities, (std::map<uint64_t, uint32_t>{{kept, 1}}));
}

TEST(GameSessionSurvival, SkippingTimeAppliesItAndFailsOverdueQuests) {
    auto session = MakeFlatSession();
    session->economy.hunger = 80.0f;
    // Skipping nothing succeeds. `restoring` must be down again when SkipTime returns, after an
    // empty skip as after a long one.
    EXPECT_TRUE(session->SkipTime(0));
    EXPECT_FALSE(session->restoring);
    EXPECT_FLOAT_EQ(session->economy.hunger, 80.0f);

    // An active delivery due within the skip fails and its parcel goes.
    SurvivalGive(*session, "quest_parcel");
    const uint64_t parcel = session->inventory.List().front().id;
    Quest quest;
    quest.giverId = 1;
    // The objective carries the id of this very parcel, which ties the item to the quest that
    // takes it away on failing.
    quest.stages.push_back({"Deliver Parcel", {{kObjectiveDeliver, 2, 3, 4, "quest_parcel", 1, parcel, false}}});
    const uint64_t id = session->quests.Add(quest);
    ASSERT_TRUE(session->quests.Accept(id, {session->clock.day, session->clock.second}));
    const int64_t day = session->clock.day;
    EXPECT_TRUE(session->SkipTime(31ull * 86400));
    EXPECT_EQ(session->clock.day, day + 31);
    EXPECT_FALSE(session->restoring);
    EXPECT_FLOAT_EQ(session->economy.hunger, 0.0f);
    EXPECT_EQ(session->quests.Find(id)->state, QuestState::Failed);
    // Gone from both places: the inventory's entry and the item itself in the store.
    EXPECT_EQ(session->inventory.Find(parcel), nullptr);
    EXPECT_EQ(session->itemStore.Find(parcel), nullptr);
}

TEST(GameSessionSurvival, ASkipPastTheCalendarsEndChangesNothing) {
    auto session = MakeFlatSession();
    // One day below the largest value, so three more would overflow. The skip is refused before
    // the clock or hunger moves, and without a message.
    session->clock.day = std::numeric_limits<int64_t>::max() - 1;
    const GameClock before = session->clock;
    session->economy.hunger = 70.0f;
    session->statusMessage.clear();
    EXPECT_FALSE(session->SkipTime(3ull * 86400));
    EXPECT_EQ(session->clock.day, before.day);
    EXPECT_EQ(session->clock.second, before.second);
    EXPECT_FLOAT_EQ(session->economy.hunger, 70.0f);
    EXPECT_TRUE(session->statusMessage.empty());
}

TEST(GameSessionSurvival, StatusLineShowsPurseLoadAndNeeds) {
    auto session = MakeFlatSession();
    session->economy.gold = 250;
    session->economy.carryCapacity = 60.0f;
    session->economy.hunger = 79.6f;
    session->economy.sleep = 41.2f;
    SurvivalGive(*session, "bread", 3);
    // Needs are rounded to whole numbers, 79.6 to 80 and 41.2 to 41; weights keep one decimal,
    // here three loaves of 0.5.
    EXPECT_EQ(session->StatusLine(), "Gold: 250   Weight: 1.5 / 60.0   Hunger: 80   Sleep: 41");
}

}  // namespace
}  // namespace vantrel
