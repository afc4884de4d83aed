#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "actors/creatures/creature_entity.h"
#include "actors/people/human_entity.h"
#include "session/game_session.h"
#include "tests/session/residents_city_fixture.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

// A flat session on level ground with the player's body standing at the
// origin of tile (0, 0).
std::unique_ptr<GameSession> GroundedSession() {
    testing::LoadShippedCharacterArt();
    auto session = testing::MakeFlatSession();
    session->world.groundHeight = [](const WorldPosition&) { return 0.0f; };
    session->playerId = CreatePlayerEntity(session->world);
    WorldPosition eye;
    eye.localY = 1.65f;
    session->world.FindEntity(session->playerId)->SetPosition(eye);
    return session;
}

size_t LiveWolves(const GameSession& session) {
    size_t n = 0;
    for (const auto& e : session.world.Entities())
        n += !e->retired && e->type == EntityType::Creature && dynamic_cast<const CreatureEntity*>(e.get()) == nullptr;
    return n;
}

TEST(SessionAlly, ANewSummonReplacesTheOld) {
    const auto session = GroundedSession();
    EXPECT_FALSE(session->IsEffectActive(kEffectKindSummon));
    ASSERT_TRUE(session->SummonAlliedWolf(8, 40.0f));
    const EntityID first = session->ally.id;
    EXPECT_TRUE(session->IsEffectActive(kEffectKindSummon));
    EXPECT_EQ(session->ally.level, 8);
    EXPECT_EQ(session->ally.seconds, 40.0f);
    // Straight ahead along +z, on the ground.
    const Entity& wolf = *session->world.FindEntity(first);
    EXPECT_NEAR(wolf.position.localZ, 2.0f, 1e-5f);
    EXPECT_NEAR(wolf.position.localY, 0.0f, 1e-5f);

    ASSERT_TRUE(session->SummonAlliedWolf(12, 20.0f));
    EXPECT_NE(session->ally.id, first);
    EXPECT_EQ(session->world.FindEntity(first), nullptr);
    session->world.Update(0.05);
    EXPECT_EQ(LiveWolves(*session), 1u);
}

TEST(SessionAlly, TheAllyGoesWhenItsTimeEndsOrOnDismissal) {
    const auto session = GroundedSession();
    ASSERT_TRUE(session->SummonAlliedWolf(8, 0.2f));
    session->UpdateMagicEffects(0.1f, true);
    EXPECT_TRUE(session->IsEffectActive(kEffectKindSummon));
    session->UpdateMagicEffects(0.1f, true);
    EXPECT_FALSE(session->IsEffectActive(kEffectKindSummon));
    EXPECT_FALSE(session->ally.Exists());

    ASSERT_TRUE(session->SummonAlliedWolf(8, 30.0f));
    const EntityID wolf = session->ally.id;
    session->DismissAlly();
    EXPECT_EQ(session->world.FindEntity(wolf), nullptr);
    EXPECT_FALSE(session->ally.Exists());

    ASSERT_TRUE(session->SummonAlliedWolf(8, 30.0f));
    session->ClearEffectsOnDeath();
    EXPECT_FALSE(session->IsEffectActive(kEffectKindSummon));
}

TEST(SessionAlly, ASummonSkipsSpotsOffTheLedgeOrBlocked) {
    const auto session = GroundedSession();
    // A cliff: everything with z above 1 lies 3 units down.
    session->world.groundHeight = [](const WorldPosition& p) { return p.localZ > 1.0f ? -3.0f : 0.0f; };
    WorldPosition spot;
    ASSERT_TRUE(session->FindSummonSpot(spot));
    // The directions at 0, 22.5 and 45 degrees from +z fall off; 67.5 is
    // the first on the ledge.
    EXPECT_NEAR(spot.localX, 2.0f * std::sin(1.1780972f), 1e-4f);
    EXPECT_NEAR(spot.localZ, 2.0f * std::cos(1.1780972f), 1e-4f);

    session->world.groundHeight = [](const WorldPosition&) { return -3.0f; };
    EXPECT_FALSE(session->FindSummonSpot(spot));
    EXPECT_FALSE(session->SummonAlliedWolf(8, 30.0f));

    session->world.groundHeight = {};
    EXPECT_FALSE(session->FindSummonSpot(spot));  // no ground anywhere
}

// The Summon spell cast with the cast key, then the session's own steps: the
// wolf runs to a hostile wolf near the player and bites it to death, the
// kill credited to the player; a deer beside it is left alone.
TEST(SessionAlly, TheSummonedWolfKillsAHostileWolf) {
    const auto session = GroundedSession();
    const auto add = [&](CreatureKind kind, float x, float z, uint64_t key) -> CreatureEntity& {
        WorldPosition p;
        p.localX = x;
        p.localZ = z;
        auto owned = std::make_unique<CreatureEntity>(p, p, key, 0.0f);
        CreatureEntity& creature = *owned;
        session->world.AddEntity(std::move(owned));
        creature.Bind(session->world, 0, {}, SpawnProfile{}, -1);
        creature.Configure(kind, DefaultCreatureProfile(kind), {});
        return creature;
    };
    CreatureEntity& prey = add(CreatureKind::Wolf, 6.0f, 6.0f, 901);
    prey.health = 20;
    CreatureEntity& deer = add(CreatureKind::Deer, -5.0f, 4.0f, 902);
    const int32_t deerHealth = deer.health;
    session->vitals.health = 10000;  // the hostile wolf bites back meanwhile

    ASSERT_TRUE(session->SelectSpell(10));  // Summon, level 8
    ASSERT_TRUE(session->BeginSpellCast());
    for (int i = 0; i < 40 && !session->ally.Exists(); ++i) session->Update(0.05f, 0.0f, 0.0f);
    ASSERT_TRUE(session->ally.Exists());
    EXPECT_EQ(session->ally.level, 8);
    EXPECT_EQ(session->combatMessage, "Allied spirit wolf summoned");

    float seconds = 0.0f;
    while (prey.health > 0 && seconds < 20.0f) {
        session->Update(0.05f, 0.0f, 0.0f);
        seconds += 0.05f;
    }
    EXPECT_LE(prey.health, 0);
    // Three bites of 8, 1.2 s apart, after the run there.
    EXPECT_GE(seconds, 2.4f);
    EXPECT_EQ(prey.attackerId, session->playerId);
    EXPECT_EQ(session->combatMessage, prey.DisplayName() + " killed");
    EXPECT_EQ(deer.health, deerHealth);
    EXPECT_TRUE(session->ally.Exists());
}

// In a generated city, after the player resisted arrest: the guard beside
// the player is hostile, and so is a wolf a little further off. The summoned
// wolf kills the wolf and never bites the guard, so the case keeps its one
// offence.
TEST(SessionAlly, TheSummonedWolfLeavesAHostileGuardAlone) {
    testing::ResidentsCity city;
    GameSession& s = *city.session;
    ASSERT_GE(city.cityIndex, 0);
    const uint64_t faction = city.City().factionId;
    city.SetTime(12, 0);
    s.SyncResidents(false);
    s.NoteStrikeOnHuman(faction);
    HumanEntity* guard = nullptr;
    for (const auto& [key, id] : s.level.trackedHumans) {
        auto* person = dynamic_cast<HumanEntity*>(s.CurrentWorld().FindEntity(id));
        if (person != nullptr && person->IsGuard() && person->health > 0 &&
            person->identity.settlementFactionId == faction) {
            guard = person;
            break;
        }
    }
    ASSERT_NE(guard, nullptr);
    WorldPosition beside = guard->position;
    beside.localX += 0.8f;
    ASSERT_TRUE(beside.Normalize());
    city.MovePlayer(beside);
    s.UpdateJailEscape();
    ASSERT_EQ(s.refinement.jail.pendingArrestCase, faction);
    ASSERT_TRUE(s.AnswerArrestDemand(0));  // resist
    ASSERT_TRUE(guard->IsHostile());
    const int32_t guardHealth = guard->health;
    const uint64_t guardKey = guard->identity.id;
    ASSERT_EQ(s.refinement.jail.cases.at(faction).offences, 1);

    WorldPosition at = beside;
    at.localX += 3.0f;
    ASSERT_TRUE(at.Normalize());
    at.localY = s.world.groundHeight(at);
    auto owned = std::make_unique<CreatureEntity>(at, at, 903, 0.0f);
    CreatureEntity& prey = *owned;
    s.world.AddEntity(std::move(owned));
    prey.Bind(s.world, 0, {}, SpawnProfile{}, -1);
    prey.Configure(CreatureKind::Wolf, DefaultCreatureProfile(CreatureKind::Wolf), {});
    prey.health = 20;
    s.vitals.health = 10000;  // the guard and the wolf strike meanwhile

    ASSERT_TRUE(s.SelectSpell(10));  // Summon, level 8
    ASSERT_TRUE(s.BeginSpellCast());
    for (int i = 0; i < 40 && !s.ally.Exists(); ++i) s.Update(0.05f, 0.0f, 0.0f);
    ASSERT_TRUE(s.ally.Exists());
    float seconds = 0.0f;
    while (prey.health > 0 && seconds < 20.0f) {
        s.Update(0.05f, 0.0f, 0.0f);
        seconds += 0.05f;
    }
    EXPECT_LE(prey.health, 0);
    EXPECT_EQ(prey.attackerId, s.playerId);
    guard = city.Live(guardKey);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->health, guardHealth);
    EXPECT_EQ(s.refinement.jail.cases.at(faction).offences, 1);
}

}  // namespace
}  // namespace vantrel
