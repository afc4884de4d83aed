#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/player/lan_replica_entity.h"
#include "actors/player/player_entity.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

// A flat session with the player at the origin, under a LAN host.
std::unique_ptr<GameSession> LanSession() {
    auto session = testing::MakeFlatSession();
    session->playerId = CreatePlayerEntity(session->world);
    WorldPosition p;
    p.localY = kPlayerStandingHeight;
    session->world.FindEntity(session->playerId)->SetPosition(p);
    session->lanActionHook = [](const std::string&, uint64_t) {};
    return session;
}

double Moved(GameSession& session, float forward) {
    const WorldPosition start = session.world.FindEntity(session.playerId)->position;
    session.Update(0.05f, forward, 0.0f);
    return WorldPosition::PlanarDistance(start, session.world.FindEntity(session.playerId)->position);
}

TEST(SessionLanStep, UnderAHostTheBodyMovesAtTheStanceFactorAndNothingLocalRuns) {
    auto session = LanSession();
    const uint32_t second = session->clock.second;
    // 0.05 s x 4.2 units x the factor.
    EXPECT_NEAR(Moved(*session, 1.0f), 0.42, 1e-3);
    session->locomotion.sneaking = true;
    EXPECT_NEAR(Moved(*session, 1.0f), 0.315, 1e-3);
    session->locomotion.sneaking = false;
    session->locomotion.walking = true;
    EXPECT_NEAR(Moved(*session, 1.0f), 0.21, 1e-3);
    // The host keeps the clock, not the client.
    EXPECT_EQ(session->clock.second, second);
    EXPECT_NEAR(session->combat.action.elapsed, 0.15f, 1e-5f);
}

TEST(SessionLanStep, AConversationABedOrDeathHoldTheBodyButNotTheReplicas) {
    auto session = LanSession();
    auto replica = std::make_unique<LanReplicaEntity>();
    LanReplicaEntity* glide = replica.get();
    glide->targetPosition.localX = 10.0f;
    session->world.AddEntity(std::move(replica));
    session->lanReplicas[7] = glide->id;
    session->lanReplicas[8] = 9999;  // gone from the world: skipped

    session->conversationPartner = 42;
    EXPECT_EQ(Moved(*session, 1.0f), 0.0);
    session->conversationPartner = 0;
    session->bedInUse = 5;
    EXPECT_EQ(Moved(*session, 1.0f), 0.0);
    session->bedInUse = 0;
    session->vitals.health = 0;
    EXPECT_EQ(Moved(*session, 1.0f), 0.0);
    // Three steps of 0.05 s: the glide ended at its target after two.
    EXPECT_NEAR(glide->position.localX, 10.0f, 1e-4f);
    EXPECT_NEAR(glide->timeAccumulator, 0.15f, 1e-5f);
}

}  // namespace
}  // namespace vantrel
