/*
 * Checks both jobs of RestoreSavedAlly: bringing older records forward, which refinement.migrated
 * limits to one time, and returning the saved ally or dismissing it. The first test fills
 * containers, creatures and skills and lets the call derive the newer records from them. The
 * second sets migrated beforehand, so only the ally is in play, and compares a session that has a
 * player body with one that has none.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/player/player_entity.h"
#include "session/game_session.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

// Gives the session flat ground at height 0 and a player whose position is raised to standing
// height above it.
std::unique_ptr<GameSession> RestoreGroundedSession() {
    testing::LoadShippedCharacterArt();
    auto session = testing::MakeFlatSession();
    session->world.groundHeight = [](const WorldPosition&) { return 0.0f; };
    session->playerId = CreatePlayerEntity(session->world);
    WorldPosition eye;
    eye.localY = kPlayerStandingHeight;
    session->world.FindEntity(session->playerId)->SetPosition(eye);
    return session;
}

TEST(SessionRestore, OlderRecordsAreBroughtForwardOnce) {
    auto session = RestoreGroundedSession();
    ASSERT_TRUE(session->clock.Restore(4, 3600));
    // Day 4 at second 3600 makes 345600 + 3600 = 349200, the time against which the new schedules
    // are dated.
    const double now = 4.0 * 86400 + 3600;
    std::string error;
    const uint64_t gold = session->itemStore.Create(session->itemRegistry, "gold", 12, error);
    const uint64_t arrows = session->itemStore.Create(session->itemRegistry, "arrow", 5, error);
    ASSERT_NE(arrows, 0u) << error;
    SavedContainer chest;
    chest.id = 31;
    chest.kind = kContainerChest;
    chest.spaceKind = 2;
    chest.spaceId = 700;
    chest.contents = {{0, gold}};
    // The copy keeps the chest's space, so the kind is what sets the two apart: the chest gets a
    // renewal date and the corpse none, though the contents of both are counted.
    SavedContainer corpse = chest;
    corpse.id = 33;
    corpse.kind = kContainerCorpse;
    corpse.contents = {{0, arrows}};
    session->containers = {{chest.id, chest}, {corpse.id, corpse}};
    CreatureStateRecord encounter;
    encounter.key = 91;
    encounter.dungeonId = 700;
    session->creatureStates[encounter.key] = encounter;
    session->profile.skills[kSkillBlock].level = 37;

    session->RestoreSavedAlly();
    EXPECT_TRUE(session->refinement.migrated);
    // The renewal falls 360 days of 86400 seconds after now, at 31453200.
    EXPECT_EQ(session->refinement.chestRenewal.at(31), (ScheduledCount{now + 31104000.0, 0}));
    EXPECT_EQ(session->refinement.chestRenewal.count(33), 0u);
    EXPECT_EQ(session->refinement.storedQuantities.at(gold), 12u);
    EXPECT_EQ(session->refinement.storedQuantities.at(arrows), 5u);
    // The containers and the encounter all name 700, so this does not show which of them the visit
    // came from.
    EXPECT_EQ(session->refinement.dungeonVisits.at(700), (ScheduledCount{now, 0}));
    EXPECT_EQ(session->refinement.jail.peakSkillLevels.at(kSkillBlock), 37);

    // A later build leaves the migrated records alone.
    session->refinement.chestRenewal.clear();
    // Chest 31 is still among the containers, so a second migration would put its renewal back
    // into the cleared map.
    session->RestoreSavedAlly();
    EXPECT_TRUE(session->refinement.chestRenewal.empty());
}

TEST(SessionRestore, TheSavedAllyComesBackOrIsDismissedWithANotice) {
    auto session = RestoreGroundedSession();
    session->refinement.migrated = true;
    session->refinement.allySeconds = 25.0f;
    session->refinement.allyStrength = 24;
    session->RestoreSavedAlly();
    ASSERT_TRUE(session->ally.Exists());
    EXPECT_EQ(session->ally.seconds, 25.0f);
    EXPECT_EQ(session->ally.level, 24);

    auto cramped = testing::MakeFlatSession();  // no body: no room for it
    cramped->refinement.migrated = true;
    cramped->refinement.allySeconds = 25.0f;
    cramped->refinement.allyStrength = 24;
    // An arbitrary ready time, set so that the last check can show the dismissal left it alone.
    cramped->signPower.readyTime = 500.0;
    cramped->RestoreSavedAlly();
    EXPECT_FALSE(cramped->ally.Exists());
    EXPECT_EQ(cramped->refinement.allySeconds, 0.0f);
    EXPECT_EQ(cramped->combatMessage, "Saved ally dismissed: no safe space. Daily cooldown unchanged.");
    EXPECT_EQ(cramped->signPower.readyTime, 500.0);
}

}  // namespace
}  // namespace vantrel
