// Crime and jail in a generated city, scripted on a session: a guard stops
// the player, a refused teleport commits nothing, the player goes to the
// castle's cell, serves the sentence at the prison bed and is released at
// the doorstep; then the fine, and the escape paths. One test: the world
// takes seconds to build in every test process.
#include <gtest/gtest.h>

#include "actors/people/human_entity.h"
#include "core/world/door_entity.h"
#include "devlab/lab_teleport.h"
#include "rules/locks/locks.h"
#include "session/interior/interior_space.h"
#include "tests/session/residents_city_fixture.h"
#include "town/survival/jail_cell.h"

namespace vantrel {
namespace {

constexpr uint64_t kYear = 31'104'000;

uint64_t Seconds(const GameClock& c) { return static_cast<uint64_t>(c.day) * 86400 + c.second; }

Entity& JailBody(GameSession& s) { return *s.CurrentWorld().FindEntity(s.ActivePlayerEntityId()); }

// A live guard of the faction in the current level, or null.
HumanEntity* FindGuard(GameSession& s, uint64_t faction) {
    for (const auto& [key, id] : s.level.trackedHumans) {
        auto* person = dynamic_cast<HumanEntity*>(s.CurrentWorld().FindEntity(id));
        if (person != nullptr && person->IsGuard() && person->health > 0 &&
            person->identity.settlementFactionId == faction)
            return person;
    }
    return nullptr;
}

// Stands the player 0.8 units beside the guard, so that it reaches them.
void StandBeside(testing::ResidentsCity& city, const HumanEntity& guard) {
    WorldPosition at = guard.position;
    at.localX += 0.8f;
    ASSERT_TRUE(at.Normalize());
    city.MovePlayer(at);
}

TEST(GameSessionJailCity, ArrestJailServeReleaseFineAndEscape) {
    testing::ResidentsCity city;
    GameSession& s = *city.session;
    Lab::InstallTeleport(s);
    ASSERT_GE(city.cityIndex, 0);
    const uint64_t faction = city.City().factionId;
    const uint64_t castleId = city.City().lordKeepId;
    ASSERT_NE(faction, 0u);
    ASSERT_NE(castleId, 0u);
    const SettlementBuilding& castle = *city.settlements->FindBuilding(castleId);
    JailCases& jail = s.refinement.jail;
    city.SetTime(12, 0);
    s.SyncResidents(false);

    // A strike opens the case; the next guard to reach the player demands
    // the arrest.
    s.NoteStrikeOnHuman(faction);
    HumanEntity* guard = FindGuard(s, faction);
    ASSERT_NE(guard, nullptr);
    StandBeside(city, *guard);
    s.UpdateJailEscape();
    ASSERT_EQ(jail.pendingArrestCase, faction);
    EXPECT_EQ(s.conversationPartner, guard->PersistentKey());
    ASSERT_NE(s.ConversationPartner(), nullptr);
    EXPECT_EQ(jail.PendingFine(), 50u);

    // Too little gold for the fine: the demand stays open.
    s.economy.gold = 49;
    EXPECT_FALSE(s.AnswerArrestDemand(1));
    EXPECT_EQ(s.statusMessage, "Not enough gold. Jail or resistance remain available.");
    EXPECT_EQ(jail.pendingArrestCase, faction);

    // A teleport that refuses commits nothing: no jail, no fine, no move.
    const WorldPosition before = JailBody(s).position;
    s.economy.gold = 500;
    s.horse.mounted = true;
    EXPECT_FALSE(s.AnswerArrestDemand(2));
    EXPECT_EQ(s.statusMessage, "Dismount before using a Lab teleport.");
    EXPECT_FALSE(s.AnswerArrestDemand(1));
    s.horse.mounted = false;
    EXPECT_EQ(jail.pendingArrestCase, faction);
    EXPECT_EQ(jail.cases.at(faction).state, JailCaseState::Demanded);
    EXPECT_EQ(jail.cases.at(faction).castle, 0u);
    EXPECT_EQ(s.economy.gold, 500u);
    EXPECT_FALSE(s.currentInterior);
    EXPECT_EQ(JailBody(s).position, before);

    // Jail: into the castle's cell at its arrival point, the prison bed
    // placed, the cell door shut.
    ASSERT_TRUE(s.AnswerArrestDemand(2)) << s.statusMessage;
    EXPECT_EQ(s.statusMessage,
              "In custody. Use the prison bed to serve time, or escape through the locked cell door.");
    ASSERT_TRUE(s.currentInterior);
    EXPECT_EQ(s.CurrentSpaceKey(), (SpaceKey{kSpaceKindBuilding, castleId}));
    WorldPosition arrival;
    ASSERT_TRUE(CellArrivalPoint(s.currentInterior->interior, arrival));
    EXPECT_EQ(JailBody(s).position, arrival);
    EXPECT_EQ(jail.cases.at(faction).state, JailCaseState::Jailed);
    EXPECT_EQ(jail.cases.at(faction).castle, castleId);
    EXPECT_EQ(jail.pendingArrestCase, 0u);
    EXPECT_EQ(s.conversationPartner, 0u);
    EXPECT_EQ(s.economy.gold, 500u);  // jail costs nothing
    const uint64_t prisonBed = PrisonBedId(castleId);
    ASSERT_EQ(s.beds.count(prisonBed), 1u);
    WorldPosition bedAt;
    ASSERT_TRUE(PrisonBedPosition(s.currentInterior->interior, bedAt));
    EXPECT_EQ(s.beds.at(prisonBed).position, bedAt);
    bool bedShown = false;
    for (const auto& entity : s.currentInterior->world.Entities()) {
        if (const auto* bed = dynamic_cast<const BedEntity*>(entity.get()); bed != nullptr && !bed->retired)
            bedShown = bedShown || bed->spot.bedId == prisonBed;
        if (const auto* door = dynamic_cast<const DoorEntity*>(entity.get());
            door != nullptr && door->DoorKey() == JailCellKey(castleId)) {
            EXPECT_EQ(door->State(), DoorState::Closed);
            EXPECT_TRUE(s.LockOf(*door).locked);
        }
    }
    EXPECT_TRUE(bedShown);
    s.UpdateJailEscape();
    EXPECT_EQ(jail.cases.at(faction).state, JailCaseState::Jailed) << "still in the cell";

    // Serving: a year at the prison bed, skills above 5 decay, released at
    // the doorstep.
    s.profile.skills[kSkillBlock].level = 7;
    s.economy.sleep = 10.0f;
    s.vitals.health = 3;
    s.bedInUse = prisonBed;
    EXPECT_TRUE(s.IsAtPrisonBed());
    EXPECT_EQ(s.JailedCaseSentence(), 1u);
    EXPECT_FALSE(s.Sleep(prisonBed, 8));
    EXPECT_EQ(s.statusMessage, "Choose Serve your time at this bed.");
    const uint64_t jailedAt = Seconds(s.clock);
    ASSERT_TRUE(s.ServeTimeAtPrisonBed()) << s.statusMessage;
    EXPECT_EQ(s.statusMessage, "Sentence served. You have been released.");
    EXPECT_EQ(Seconds(s.clock), jailedAt + kYear);
    EXPECT_FALSE(s.currentInterior);
    EXPECT_EQ(jail.cases.count(faction), 0u);
    EXPECT_EQ(s.bedInUse, 0u);
    EXPECT_LE(WorldPosition::PlanarDistance(JailBody(s).position, castle.DoorstepPoint(2.5f)), 32.0);
    EXPECT_EQ(s.profile.skills[kSkillBlock].level, 6);  // the only skill above 5
    EXPECT_EQ(jail.peakSkillLevels.at(kSkillBlock), 7);
    EXPECT_FLOAT_EQ(s.economy.sleep, 100.0f);
    EXPECT_EQ(s.vitals.health, s.vitals.maxHealth);

    // Paying: a second case, 3 offences, 150 gold with exactly 150 held.
    s.NoteStrikeOnHuman(faction);
    s.NoteStrikeOnHuman(faction);
    s.NoteStrikeOnHuman(faction);
    s.SyncResidents(false);
    guard = FindGuard(s, faction);
    ASSERT_NE(guard, nullptr);
    StandBeside(city, *guard);
    s.UpdateJailEscape();
    ASSERT_EQ(jail.pendingArrestCase, faction);
    EXPECT_EQ(jail.PendingFine(), 150u);
    s.economy.gold = 150;
    ASSERT_TRUE(s.AnswerArrestDemand(1)) << s.statusMessage;
    EXPECT_EQ(s.statusMessage, "Fine paid. Case resolved.");
    EXPECT_EQ(s.economy.gold, 0u);
    EXPECT_EQ(jail.cases.count(faction), 0u);
    EXPECT_LE(WorldPosition::PlanarDistance(JailBody(s).position, castle.DoorstepPoint(2.5f)), 32.0);

    // Escape: up the stairs out of the basement.
    s.NoteStrikeOnHuman(faction);
    jail.pendingArrestCase = faction;
    ASSERT_TRUE(s.JailAction(true, false)) << s.statusMessage;
    ASSERT_TRUE(s.currentInterior);
    // Within the unit of slack beyond the cell strip: still held.
    const InteriorRect& room = s.currentInterior->interior.rooms.front();
    WorldPosition step = JailBody(s).position;
    step.localZ = room.minZ + 0.3f * (room.maxZ - room.minZ) + 0.9f;
    JailBody(s).SetPosition(step);
    s.UpdateJailEscape();
    EXPECT_EQ(jail.cases.at(faction).state, JailCaseState::Jailed);
    step.localY = -1.9f;
    JailBody(s).SetPosition(step);
    s.UpdateJailEscape();
    EXPECT_EQ(jail.cases.at(faction).state, JailCaseState::Escaped);
    EXPECT_TRUE(s.IsFactionHostile(faction));

    // Leaving the castle by any means while jailed is an escape too.
    jail.cases.at(faction).state = JailCaseState::Jailed;
    ASSERT_TRUE(s.ExitInterior(-1)) << s.statusMessage;
    s.UpdateJailEscape();
    EXPECT_EQ(jail.cases.at(faction).state, JailCaseState::Escaped);

    // A guard's blow lands only while its faction is after the player and
    // no demand waits for an answer.
    s.SyncResidents(false);
    guard = FindGuard(s, faction);
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(guard->attackCallback);
    const struct {
        const char* name;
        bool hasCase;
        JailCaseState state;
        bool pending;
        bool lands;
    } blows[] = {
        {"no case", false, JailCaseState::Demanded, false, false},
        {"demanded", true, JailCaseState::Demanded, false, false},
        {"resisted", true, JailCaseState::Resisted, false, true},
        {"escaped", true, JailCaseState::Escaped, false, true},
        {"escaped, asked to surrender", true, JailCaseState::Escaped, true, false},
    };
    for (const auto& blow : blows) {
        SCOPED_TRACE(blow.name);
        jail.cases.clear();
        if (blow.hasCase) jail.cases[faction] = JailCase{blow.state, 1, 0, 1};
        jail.pendingArrestCase = blow.pending ? faction : 0;
        s.vitals.health = s.vitals.maxHealth;
        guard->attackCallback(10, guard->PersistentKey());
        EXPECT_EQ(s.vitals.health < s.vitals.maxHealth, blow.lands);
    }
}

}  // namespace
}  // namespace vantrel
