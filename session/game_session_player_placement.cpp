#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "content/dressing/town/town_dressing.h"
#include "core/world/player_body_hooks.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/interior/interior_portals.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

constexpr float kMountedEyeHeight = 2.65f;

// The body's height is its eye height: its reference point is the eye.
void SetEyeHeight(Entity& body, float eye) { body.SetScale(Vec3{body.scale.x, eye, body.scale.z}); }

// Whether the place itself (walls, furniture, fixtures) stands where the
// body would be at p. Creatures and townspeople are left out: they stood
// wherever the fight or the crowd put them when the game was saved, and one
// rebuilt at its own spot beside the player is no reason to move the player
// away, or (in a dungeon) to refuse the save.
bool SpotObstructedByThePlace(const World& level, Entity& body, const WorldPosition& p) {
    auto* hooks = dynamic_cast<PlayerBodyHooks*>(&body);
    if (hooks == nullptr) return level.IsBlockedAt(body.id, p, false);
    std::function<bool(EntityID)> kept = std::move(hooks->collisionExemption);
    hooks->collisionExemption = [&level](EntityID other) {
        const Entity* e = level.FindEntity(other);
        return e != nullptr && e->type == EntityType::Creature;
    };
    const bool blocked = level.IsBlockedAt(body.id, p, false);
    hooks->collisionExemption = std::move(kept);
    return blocked;
}

// Moves a body to p when p can be normalised; the body keeps its place else.
void MoveBody(Entity& body, WorldPosition p) {
    if (p.Normalize()) body.SetPosition(p);
}

}  // namespace

void GameSession::PlacePlayer(const SavedGame& saved, bool newGame) {
    streamer.Diagnostic("Player spawn begin", &world, 0);
    playerId = CreatePlayerEntity(world);
    streamer.Diagnostic("Player spawned", &world, 0);
    Entity& body = *world.FindEntity(playerId);
    const float eye = saved.refinement.stance.eyeHeight;
    SetEyeHeight(body, eye);

    WorldPosition spawn = saved.playerPosition;
    if (newGame && civilisationActive && sites && !sites->sites.empty()) {
        // A new game's record holds an offset from the layout's first site.
        const WorldPosition& first = sites->sites.front().position;
        spawn = WorldPosition::FromWorldXZ(saved.playerPosition.WorldX() + first.WorldX(),
                                           saved.playerPosition.WorldZ() + first.WorldZ());
    }
    const SettlementWorld* settlements = SettlementWorldOf(*macroWorld);
    if (saved.spaceKind == kSpaceBuilding) {
        const SettlementBuilding* building = settlements ? settlements->FindBuilding(saved.spaceId) : nullptr;
        if (building == nullptr || !building->HasInterior())
            throw std::invalid_argument("Saved interior no longer exists");
        spawn = building->DoorstepPoint(1.25f);
    } else if (saved.spaceKind == kSpaceDungeon) {
        const std::shared_ptr<const DungeonWorld> dungeons = DungeonWorldOf(*macroWorld);
        const DungeonSite* site = dungeons ? dungeons->FindSite(saved.spaceId) : nullptr;
        if (site == nullptr) throw std::invalid_argument("Saved dungeon no longer exists");
        spawn = site->EntranceFrontPoint(1.25f);
    }

    MoveBody(body, spawn);
    body.pitch = saved.playerPitch;
    body.SetYaw(saved.playerYaw);
    body.roll = 0.0f;
    WorldPosition standing = body.position;
    standing.localY = world.groundHeight(standing) + body.scale.y;
    MoveBody(body, standing);

    if (!streamer.LoadAround(body.position)) throw std::invalid_argument("Cannot load player neighborhood");

    if (settlements != nullptr && !settlements->settlements.empty() &&
        world.IsBlockedAtLocal(playerId, body.position.localX, body.position.localZ)) {
        // Something now stands where the player was put: the nearest
        // settlement's centre is open ground.
        const Settlement* nearest = nullptr;
        double best = std::numeric_limits<double>::infinity();
        for (const Settlement& settlement : settlements->settlements) {
            const double dx = settlement.centre.WorldX() - body.position.WorldX();
            const double dz = settlement.centre.WorldZ() - body.position.WorldZ();
            const double d = dx * dx + dz * dz;
            if (d < best) {
                best = d;
                nearest = &settlement;
            }
        }
        WorldPosition centre = nearest->centre;
        centre.localY = world.groundHeight(centre) + body.scale.y;
        MoveBody(body, centre);
        streamer.LoadAround(body.position);
    }

    outdoorPosition = body.position;
    restoring = true;

    bool migrated = false;
    if (saved.spaceKind != kSpaceOutdoors) {
        migrated = RestoreInteriorArrival(saved);
    } else if (!newGame) {
        // A player saved on a bridge or a roof stays there; one saved in the
        // ground is stood on it.
        WorldPosition at = saved.playerPosition;
        const float ground = world.groundHeight(at);
        if (at.Normalize() && at.localY >= ground + body.scale.y - 0.1f && !world.IsBlockedAt(playerId, at, false)) {
            body.SetPosition(at);
            streamer.LoadAround(at);
            outdoorPosition = at;
        }
    }

    const RefinementState& r = saved.refinement;
    Entity* active = PlayerBody();
    if (!migrated && active != nullptr &&
        (r.verticalSpeed != 0.0f || r.levitationTimer != 0.0f || r.slowfallTimer != 0.0f)) {
        // Saved in mid-air: the fall or the float goes on from there, at
        // the saved speed (entering a saved interior cancelled it).
        WorldPosition air = active->position;
        air.localY = saved.playerPosition.localY;
        active->SetPosition(air);
        locomotion.verticalSpeed = r.verticalSpeed;
    }

    if (civilisationActive) ListHorseStables();
    ValidateSavedHorse();
    if (horse.mounted) {
        SetEyeHeight(body, kMountedEyeHeight);
        WorldPosition seat = body.position;
        seat.localY = world.groundHeight(seat) + kMountedEyeHeight;
        body.SetPosition(seat);
        body.pitch = std::clamp(body.pitch, -35.0f, 40.0f);
        outdoorPosition = body.position;
    }
    SyncHorseEntities();
    if (!horse.mounted && active != nullptr) {
        SetEyeHeight(*active, eye);
        WorldPosition top = active->position;
        top.localY = std::max(top.localY, GroundUnderFeet(*active) + eye);
        active->SetPosition(top);
    }

    streamer.Diagnostic("Quest and NPC finalization begin", &world, 0);
    refinement.allySeconds = r.values.allySeconds;
    refinement.allyStrength = r.values.allyStrength;
    restoring = false;
    RestoreSavedAlly();
    SyncPlayerPowerHook();
    UpdateStance(0.0f);
    ExpireQuests();
    SyncResidents(false);
    UpdateCampsites();
    BuildTravelDestinations(saved, newGame);
    streamer.Diagnostic("Quest and NPC finalization complete", &world, 0);
    UpdateStance(0.0f);
}

bool GameSession::RestoreInteriorArrival(const SavedGame& saved) {
    if (!EnterInterior(SpaceKey{saved.spaceKind, saved.spaceId}, -1))
        throw std::invalid_argument("Cannot restore interior");
    InteriorSpace& space = *currentInterior;
    Entity* body = space.world.FindEntity(space.playerId);
    if (body == nullptr) throw std::invalid_argument("Cannot restore interior");
    const float eye = saved.refinement.stance.eyeHeight;

    WorldPosition q = saved.playerPosition;
    const bool inside = space.ContainsPosition(q);
    if (space.DungeonStyle() == static_cast<int32_t>(DungeonKind::Cave) && inside) {
        // Cave floors are uneven: a player saved a little below the floor
        // stands on it.
        const float stand = space.FloorAt(q) + eye;
        if (stand > q.localY && stand - q.localY < 1.1f) q.localY = stand;
    }
    RemoveDressingTablesAt(space.world, q);
    SetEyeHeight(*body, eye);
    // Tested standing there: the test places the body's feet by shifting
    // its bounds from where it stands now, and from the arrival's standing
    // height that shift could leave a crouching player's feet a hair into
    // the floor, and a game saved crouching in a house loaded at its door.
    if (inside) MoveBody(*body, q);

    bool migrated = false;
    if (!inside || SpotObstructedByThePlace(space.world, *body, q)) {
        if (space.kind == kSpaceKindDungeon) throw std::invalid_argument("Saved dungeon position is obstructed");
        if (!space.FindArrivalSpot(q, eye)) throw std::invalid_argument("No safe arrival in saved building");
        locomotion.verticalSpeed = 0.0f;
        migrated = true;
        Log("Building floor migration: moved to the same building entrance");
    }
    MoveBody(*body, q);
    body->pitch = saved.playerPitch;
    body->SetYaw(saved.playerYaw);
    body->roll = 0.0f;
    return migrated;
}

}  // namespace vantrel
