#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "content/dressing/town/town_dressing.h"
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

constexpr float kBelowStandingSlack = 0.1f;  // a saved eye this far under the terrain's standing height stands on it
constexpr float kLiftStep = 0.02f;           // the search over an outdoor spot that is not clear

// The loader's rule for a saved spot outdoors: at or above the terrain's
// standing height, and clear to stand (World::IsClearToStand, movers left
// out: creatures rebuilt at their own spots, townspeople and horses brought
// in later, are no reason to move the player). A spot that is not clear
// gives way to the nearest clear height over it, within the body's own
// height: the deck, step or roof the saved feet sank into. Nullopt: the
// body stays on the terrain below.
std::optional<WorldPosition> OutdoorStandingSpot(const World& level, EntityID body, const WorldPosition& saved,
                                                 float eye) {
    WorldPosition at = saved;
    if (!at.Normalize()) return std::nullopt;
    const float ground = level.groundHeight ? level.groundHeight(at) : 0.0f;
    if (!(at.localY >= ground + eye - kBelowStandingSlack)) return std::nullopt;
    const int steps = static_cast<int>(std::ceil(eye / kLiftStep));
    for (int i = 0; i <= steps; ++i) {
        WorldPosition lifted = at;
        lifted.localY = at.localY + kLiftStep * static_cast<float>(i);
        if (level.IsClearToStand(body, lifted, eye, false)) return lifted;
    }
    return std::nullopt;
}

// The loader's rule for a saved spot inside: in a cave, whose floors are
// uneven, a body saved a little below the floor stands on it; then the body
// must lie inside the space (over its plan, between its lowest floor and its
// ceiling) and be clear to stand (movers left out, as outdoors). `q` comes
// back lifted; `inside` tells whether the body lay inside.
bool InteriorSpotStands(const InteriorSpace& space, EntityID body, WorldPosition& q, float eye, bool& inside) {
    inside = space.ContainsPosition(q);
    if (space.DungeonStyle() == static_cast<int32_t>(DungeonKind::Cave) && inside) {
        const float stand = space.FloorAt(q) + eye;
        if (stand > q.localY && stand - q.localY < 1.1f) q.localY = stand;
    }
    inside = inside && space.HoldsBody(q, eye);
    return inside && space.world.IsClearToStand(body, q, eye, false);
}

// A dungeon spot that is not clear gives way to the nearest clear one
// inside, within two hands of it on the same level: a game saved standing
// in the exit door's opening, from the days when that opening let a body
// in, loads just inside it instead of not at all. Rings of 16 directions,
// nearest first; false when none stands.
bool NearbyDungeonSpot(const InteriorSpace& space, EntityID body, WorldPosition& q, float eye) {
    constexpr int kRings = 4;
    constexpr float kRingStep = 0.15f;
    for (int ring = 1; ring <= kRings; ++ring) {
        const float radius = kRingStep * static_cast<float>(ring);
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 8.0f;
            WorldPosition candidate = q;
            candidate.localX += radius * std::sin(angle);
            candidate.localZ += radius * std::cos(angle);
            if (!candidate.Normalize()) continue;
            bool inside = false;
            if (InteriorSpotStands(space, body, candidate, eye, inside)) {
                q = candidate;
                return true;
            }
        }
    }
    return false;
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
        // A player saved on a bridge, a deck or a roof stays there; one saved
        // in the ground is stood on it.
        if (const std::optional<WorldPosition> at = OutdoorStandingSpot(world, playerId, saved.playerPosition, eye)) {
            body.SetPosition(*at);
            streamer.LoadAround(*at);
            outdoorPosition = *at;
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
    bool inside = false;
    InteriorSpotStands(space, body->id, q, eye, inside);  // first for the cave's lift
    RemoveDressingTablesAt(space.world, q);
    SetEyeHeight(*body, eye);

    bool migrated = false;
    if (!InteriorSpotStands(space, body->id, q, eye, inside)) {
        if (space.kind == kSpaceKindDungeon && !inside) {
            // Outside the dungeon: a game saved after a walk out through its
            // exit door, which that door once let a body take, or a body
            // under its floor. The entrance the way in stood the player at
            // is theirs again.
            q = body->position;
            q.localY = space.FloorAt(q) + eye;
            locomotion.verticalSpeed = 0.0f;
            migrated = true;
            Log("Dungeon position migration: moved to the same dungeon entrance");
        } else if (space.kind == kSpaceKindDungeon) {
            if (!NearbyDungeonSpot(space, body->id, q, eye))
                throw std::invalid_argument("Saved dungeon position is obstructed");
            Log("Dungeon position migration: moved clear of what stands at the saved spot");
        } else {
            if (!space.FindArrivalSpot(q, eye)) throw std::invalid_argument("No safe arrival in saved building");
            locomotion.verticalSpeed = 0.0f;
            migrated = true;
            Log("Building floor migration: moved to the same building entrance");
        }
    }
    MoveBody(*body, q);
    body->pitch = saved.playerPitch;
    body->SetYaw(saved.playerYaw);
    body->roll = 0.0f;
    return migrated;
}

GameSession::SavedSpotVerdict GameSession::JudgeSavedPlayerSpot(const SavedGame& saved) const {
    SavedSpotVerdict verdict;
    const float eye = saved.refinement.stance.eyeHeight;
    if (saved.spaceKind != kSpaceOutdoors) {
        if (!currentInterior || !(currentInterior->Key() == SpaceKey{saved.spaceKind, saved.spaceId})) {
            verdict.kind = SavedSpotVerdict::Refused;
            verdict.message = "Cannot restore interior";
            return verdict;
        }
        // The running space is the one a load builds, less the dressing
        // tables a load clears from under the player, which no body stands
        // in while playing.
        const InteriorSpace& space = *currentInterior;
        WorldPosition q = saved.playerPosition;
        bool inside = false;
        if (InteriorSpotStands(space, space.playerId, q, eye, inside)) return verdict;
        if (space.kind == kSpaceKindDungeon) {
            if (!inside || NearbyDungeonSpot(space, space.playerId, q, eye)) {
                verdict.kind = SavedSpotVerdict::Moved;
            } else {
                verdict.kind = SavedSpotVerdict::Refused;
                verdict.message = "Saved dungeon position is obstructed";
            }
        } else if (WorldPosition entrance; !space.FindArrivalSpot(entrance, eye)) {
            verdict.kind = SavedSpotVerdict::Refused;
            verdict.message = "No safe arrival in saved building";
        } else {
            verdict.kind = SavedSpotVerdict::Moved;
        }
        return verdict;
    }
    // Seated, or in the middle of a jump, a fall or a float, a load puts the
    // player back at the saved height whatever stands there.
    const RefinementState& r = saved.refinement;
    if (r.horse.mounted || r.verticalSpeed != 0.0f || r.levitationTimer != 0.0f || r.slowfallTimer != 0.0f)
        return verdict;
    const std::optional<WorldPosition> at = OutdoorStandingSpot(world, playerId, saved.playerPosition, eye);
    WorldPosition exact = saved.playerPosition;
    if (!at || !exact.Normalize() || !(*at == exact)) verdict.kind = SavedSpotVerdict::Moved;
    return verdict;
}

}  // namespace vantrel
