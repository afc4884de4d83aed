/*
 * Checks which creature a guild basement contract puts below the contract's house, by entering
 * that house in a village session and asking for its basement creatures. The contract's state, its
 * senior terms and any stored death record decide the outcome together.
 */
#include <gtest/gtest.h>

#include "actors/creatures/creature_entity.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/interior/interior_portals.h"
#include "tests/session/interiors_fixture.h"
#include "tests/support/character_art_fixture.h"

namespace vantrel {
namespace {

using testing::VillageSession;

// The designated creature's key ties the contract to both the spawned entity in trackedCreatures
// and a death record in creatureStates.
Quest BasementContract(uint64_t house, uint64_t creature, QuestState state, uint32_t senior) {
    Quest quest;
    quest.id = 7;
    quest.kind = kContractGuildBasement;
    quest.state = state;
    quest.targetId = house;
    quest.seniorTerms = senior;
    quest.designatedCreatures = {creature};
    quest.deadlineAt = {1000, 0};
    return quest;
}

TEST(SessionBasement, TheCreatureWaitsBelowWhileTheContractRuns) {
    testing::LoadShippedCharacterArt();
    struct Case {
        QuestState state;
        uint32_t senior;
        bool killed;
        bool live;
        CreatureKind kind;
    };
    // Senior terms turn the rat into a vampire swordsman. A completed contract spawns nothing
    // unless the creature was killed, in which case its dead body is put back.
    for (const Case c : {Case{QuestState::Active, 0, false, true, CreatureKind::Rat},
                         Case{QuestState::Active, 1, false, true, CreatureKind::VampireSwordsman},
                         Case{QuestState::Completed, 0, false, false, CreatureKind::Rat},
                         Case{QuestState::Completed, 0, true, true, CreatureKind::Rat}}) {
        VillageSession v;
        GameSession& s = *v.session;
        constexpr uint64_t kCreature = 0x5151;
        s.quests.quests.push_back(BasementContract(v.ids.house, kCreature, c.state, c.senior));
        // The death record must be in place before the house is entered, so that the spawn can
        // find it.
        if (c.killed) {
            CreatureStateRecord dead;
            dead.key = kCreature;
            dead.health = 0;
            dead.position = WorldPosition{0, 0, 0.0f, -4.0f, 0.0f};
            s.creatureStates[kCreature] = dead;
        }
        ASSERT_TRUE(s.EnterInterior({kSpaceKindBuilding, v.ids.house}, -1)) << s.statusMessage;
        // Called after entering, since the tracked creatures and the world searched below belong
        // to the interior.
        s.SpawnBasementCreatures();
        ASSERT_EQ(s.level.trackedCreatures.count(kCreature), c.live ? 1u : 0u);
        // "live" means present in the level, not alive: the killed rat is tracked too, with no
        // health left.
        if (!c.live) continue;
        const auto* creature =
            dynamic_cast<const CreatureEntity*>(s.currentInterior->world.FindEntity(s.level.trackedCreatures.at(kCreature)));
        ASSERT_NE(creature, nullptr);
        EXPECT_EQ(creature->kind, c.kind);
        EXPECT_EQ(creature->health > 0, !c.killed);
        // Spawned once per entry.
        s.SpawnBasementCreatures();
        EXPECT_EQ(s.level.trackedCreatures.size(), 1u);
    }
}

}  // namespace
}  // namespace vantrel
