// One simulation step. The order below is the contract between the parts of
// the game: each reads what the earlier ones left in the same step.
#include <cmath>
#include <vector>

#include "actors/creatures/creature_entity.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "streaming/streamer/tile_streamer.h"

namespace vantrel {
namespace {

constexpr double kGameSecondsPerRealSecond = 60.0;  // at time scale 1 a real second is a game minute

// Wildlife keeps to the terrain after it moved.
void FollowGround(GameSession& session) {
    World& outdoor = session.world;
    if (!outdoor.groundHeight) return;
    for (const auto& [key, id] : session.trackedCreatures) {
        Entity* creature = outdoor.FindEntity(id);
        if (creature == nullptr) continue;
        WorldPosition p = creature->position;
        p.localY = outdoor.groundHeight(p);
        creature->SetPosition(p);
    }
}

// Outdoor items whose entity vanished while their tile stayed resident are
// forgotten and shown again.
void KeepWorldItemsShown(GameSession& session) {
    bool vanished = false;
    for (auto it = session.liveWorldItems.begin(); it != session.liveWorldItems.end();) {
        if (session.world.FindEntity(it->second) != nullptr) {
            ++it;
            continue;
        }
        const auto record = session.worldItems.find(it->first);
        if (record != session.worldItems.end() && session.streamer.Macro() != nullptr)
            session.streamer.DetachEntity(record->second.position.Tile(), it->second);
        it = session.liveWorldItems.erase(it);
        vanished = true;
    }
    if (!vanished) return;
    for (const auto& [id, record] : session.worldItems) {
        if (record.spaceKey != 0 || session.liveWorldItems.count(id) != 0) continue;
        if (!session.OutdoorTileResident(record.position.Tile())) continue;
        session.SpawnWorldItemEntity(record, session.itemStore.Find(id));
    }
}

}  // namespace

void GameSession::Update(float dt, float forward, float right) {
    // A LAN client's step replaces the local one; no game of this program
    // installs the hook.
    if (lanActionHook) {
        StepLanClient(dt, forward, right);
        return;
    }
    if (vitals.health <= 0 || !std::isfinite(dt) || dt < 0.0f || conversationPartner != 0 || bedInUse != 0) return;

    if (listenerHook) {
        if (const Entity* body = PlayerBody()) listenerHook(CurrentWorld(), body->position, body->yaw);
    }
    DiscoverNearbyDestinations(dt);
    const GameClock start = clock;
    UpdateJailEscape();
    UpdateGuardResponse(dt);
    UpdateMagicEffects(dt, true);
    UpdateCombatActions(dt);
    clock.SetTimeScale(static_cast<double>(timeScale) * kGameSecondsPerRealSecond);
    clock.AdvanceReal(dt);
    ApplyElapsedTime(start, false);
    UpdateCampsites();
    SyncResidents(false);
    UpdatePlayerMovement(forward, right, dt);
    CurrentWorld().Update(dt);

    if (currentInterior) {
        RecordTrackedActorStates();
        SyncResidents(false);
    } else {
        FollowGround(*this);
        RecordTrackedActorStates();
        if (Entity* body = world.FindEntity(playerId)) {
            if (streamer.Macro() != nullptr && streamer.HasWorker() && !streamer.IsPaused()) {
                if (streamer.FindResidentTile(body->position.Tile()) != nullptr) {
                    outdoorPosition = body->position;
                } else {
                    // Never stand on a tile whose ground and collision are
                    // not loaded: back to the last good position.
                    WorldPosition back = outdoorPosition;
                    if (back.Normalize()) body->SetPosition(back);
                    ++streamer.heldBackSteps;
                }
                // Centred where the body stands once held back: centred on
                // the tile it was refused, the neighbourhood let go of a row
                // of tiles around the player, to load them again the next
                // frame. The refused tile is a neighbour, wanted either way.
                streamer.UpdateFocus(body->position);
            } else {
                if (streamer.Macro() != nullptr) streamer.LoadAround(body->position);
                outdoorPosition = body->position;
            }
        }
        SyncResidents(false);
        SyncHorseEntities();
        UpdateCampsites();
        KeepWorldItemsShown(*this);
    }

    if (dt > 0.0f && statusTimer > 0.0f) {
        statusTimer -= dt;
        if (statusTimer <= 0.0f) statusMessage.clear();
    }
}

}  // namespace vantrel
