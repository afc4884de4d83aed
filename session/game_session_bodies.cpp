/*
 * Builds the player's body and a test dummy, hands each to the given World and returns its id. The
 * World owns the body after that, so setup and the returned id go through a reference taken before
 * the move.
 */
#include <memory>

#include "actors/creatures/test_dummy_entity.h"
#include "actors/player/player_entity.h"
#include "session/game_session.h"

namespace vantrel {

EntityID CreatePlayerEntity(World& level) {
    auto body = std::make_unique<PlayerEntity>();
    PlayerEntity& ref = *body;
    WorldPosition start;
    start.localY = kPlayerStandingHeight;
    start.localZ = -2.7f;
    ref.SetPosition(start);
    ref.SetYaw(0.0f);
    ref.pitch = 0.0f;
    ref.roll = 0.0f;
    level.AddEntity(std::move(body));
    return ref.id;
}

EntityID SpawnTestDummy(World& level, const WorldPosition& position) {
    auto dummy = std::make_unique<TestDummyEntity>(position, position, 0, 180.0f);
    TestDummyEntity& ref = *dummy;
    level.AddEntity(std::move(dummy));
    SpawnProfile spawn;
    spawn.health = 100;
    ref.Bind(level, 0, {}, spawn, -1);
    CreatureProfile profile = DefaultCreatureProfile(CreatureKind::VampireSwordsman);
    // Replaces only the default health, to match the 100 given to Bind.
    profile.health = 100;
    ref.Configure(CreatureKind::VampireSwordsman, profile, {});
    return ref.id;
}

}  // namespace vantrel
