#include <cmath>

#include "actors/player/lan_replica_entity.h"
#include "session/game_session.h"

namespace vantrel {

namespace {

// The local move of a LAN client runs at the stance's own factor; the host
// owns everything else about the body.
constexpr float kLanSneakFactor = 1.5f;
constexpr float kLanWalkFactor = 1.0f;
constexpr float kLanRunFactor = 2.0f;

}  // namespace

void GameSession::StepLanClient(float dt, float forward, float right) {
    // A step of no time or of a broken clock moves nothing.
    if (!std::isfinite(dt) || dt < 0.0f) return;
    World& level = CurrentWorld();
    for (const auto& [key, id] : lanReplicas) {
        if (auto* replica = dynamic_cast<LanReplicaEntity*>(level.FindEntity(id))) StepLanReplica(*replica, dt);
    }

    const bool suspended = conversationPartner != 0 || bedInUse != 0;
    if (vitals.health > 0 && !suspended && level.FindEntity(ActivePlayerEntityId()) != nullptr) {
        const float factor = locomotion.sneaking ? kLanSneakFactor : locomotion.walking ? kLanWalkFactor : kLanRunFactor;
        // MoveEntity takes the axes as a direction only, so the stance goes
        // in as its distance factor.
        level.MoveEntity(ActivePlayerEntityId(), forward, right, dt, factor, false);
    }

    if (currentInterior == nullptr && streamer.Macro() != nullptr) {
        if (const Entity* body = world.FindEntity(playerId)) {
            if (streamer.HasWorker() && !streamer.IsPaused()) {
                streamer.UpdateFocus(body->position);
            } else {
                streamer.LoadAround(body->position);
            }
        }
    }

    if (level.effects) level.effects->Advance(dt);
    combat.action.elapsed += dt;
}

}  // namespace vantrel
