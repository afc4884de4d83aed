/*
 * Moves the player to a spot outdoors, in a building or in a dungeon, and undoes the move when it
 * fails. Teleport checks the request, records where the player stands, then runs StagedMove; after
 * a failure it runs StagedMove again towards the recorded place. Each move goes through the
 * outdoor world, even from one interior to another: leave the interior, load terrain, find free
 * ground, place the outdoor body, then enter. The stage text is set ahead of the work it names, so
 * a false return tells which step stopped.
 */
#include "devlab/lab_teleport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_site.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel::Lab {
namespace {

constexpr float kArrivalDistance = 2.0f;    // in front of a door or a dungeon entrance
constexpr float kDryMargin = 0.2f;          // an arrival's ground must be this far above the water
constexpr float kClimbRegrabCooldown = 0.35f;  // as a climb leaves it
// Tried in order, so the nearest usable spot wins: the point itself, then 8 rings of 12, at most
// 97 candidates.
constexpr std::array<float, 9> kRingRadii = {0.0f, 0.75f, 1.5f, 3.0f, 5.0f, 8.0f, 12.0f, 20.0f, 32.0f};
constexpr int kRingPoints = 12;  // every 30 degrees

// Null without a macro world, which callers treat as a building that does not exist.
const SettlementWorld* SettlementsOf(const GameSession& game) {
    return game.macroWorld ? SettlementWorldOf(*game.macroWorld) : nullptr;
}

const DungeonSite* FindDungeonSite(const GameSession& game, uint64_t id) {
    if (!game.macroWorld) return nullptr;
    const auto dungeons = DungeonWorldOf(*game.macroWorld);
    return dungeons ? dungeons->FindSite(id) : nullptr;
}

// Asked before anything moves, so a refused destination leaves the player and the loaded terrain
// untouched.
bool DestinationExists(const GameSession& game, const SpaceKey& destination, const WorldPosition& position) {
    switch (destination.kind) {
        case 0: return MacroMapUV(position).has_value();
        case kSpaceKindBuilding: {
            const SettlementWorld* settlements = SettlementsOf(game);
            const SettlementBuilding* building =
                settlements != nullptr ? settlements->FindBuilding(destination.id) : nullptr;
            return building != nullptr && building->HasInterior();
        }
        case kSpaceKindDungeon: return FindDungeonSite(game, destination.id) != nullptr;
        default: return false;
    }
}

// Ground outdoors that a body may arrive on: resident, on the map and dry.
bool IsArrivalGround(const GameSession& game, const WorldPosition& p, float ground) {
    if (!game.OutdoorTileResident(p.Tile()) || !MacroMapUV(p).has_value()) return false;
    // With water at 10 the ground must be above 10.2. The negated comparison also refuses a ground
    // height that is not a number. Games without a macro world or terrain skip the water test.
    if (game.macroWorld && !game.noTerrain && !(ground > game.macroWorld->WaterLevel(p) + kDryMargin)) return false;
    return true;
}

void Face(Entity& body, const Vec3& facing) {
    body.pitch = facing.x;
    body.SetYaw(facing.y);
    body.roll = facing.z;
}

// The player stops whatever they were doing, as after any change of place.
void MakeIdle(GameSession& game) {
    game.CancelPlayerActions();
    ClimbState& climb = game.locomotion.climb;
    climb.climbing = false;
    climb.pushTimer = 0.0f;
    climb.gripLossTimer = 0.0f;
    climb.cooldown = kClimbRegrabCooldown;
    game.EndDialogue();
    game.CloseBed();
    game.CloseContainer();
}

}  // namespace

// Writes `position` only for a building or dungeon that was found; outdoors and on failure the
// caller's value stays.
bool ExteriorArrivalPoint(GameSession& game, const SpaceKey& destination, WorldPosition& position) {
    switch (destination.kind) {
        case 0: return true;
        case kSpaceKindBuilding: {
            const SettlementWorld* settlements = SettlementsOf(game);
            const SettlementBuilding* building =
                settlements != nullptr ? settlements->FindBuilding(destination.id) : nullptr;
            if (building == nullptr || !building->HasInterior()) return false;
            position = building->DoorstepPoint(kArrivalDistance);
            return true;
        }
        case kSpaceKindDungeon: {
            const DungeonSite* site = FindDungeonSite(game, destination.id);
            if (site == nullptr) return false;
            position = site->EntranceFrontPoint(kArrivalDistance);
            return true;
        }
        default: return false;
    }
}

bool StagedMove(GameSession& game, const SpaceKey& destination, const WorldPosition& position, const Vec3& facing,
                bool exact, std::string& stage) {
    // Kept apart from `position`: for an interior this becomes the point outside the door, while
    // `position` is still needed for the exact arrival inside.
    WorldPosition arrivalPoint = position;
    if (!ExteriorArrivalPoint(game, destination, arrivalPoint)) {
        stage = "find destination entrance";
        return false;
    }
    if (game.currentInterior && !game.ExitInterior(-1)) {
        stage = "leave the current interior";
        return false;
    }

    stage = "load destination terrain";
    TileStreamer& streamer = game.streamer;
    if (streamer.Macro() != nullptr) {
        // Paused, the streamer loads synchronously, and with its remembered
        // centre forgotten it loads even when the arrival lies in the tile
        // loaded last.
        streamer.Pause();
        streamer.ClearLoaded();
        if (!streamer.LoadAround(arrivalPoint)) return false;
    }

    stage = "find safe exterior arrival";
    World& outdoor = game.world;
    Entity* body = outdoor.FindEntity(game.playerId);
    if (body == nullptr) return false;
    bool found = false;
    WorldPosition arrival;
    for (const float radius : kRingRadii) {
        // At radius 0 all twelve points would coincide, so one is enough.
        const int points = radius == 0.0f ? 1 : kRingPoints;
        for (int k = 0; k < points && !found; ++k) {
            WorldPosition p = arrivalPoint;
            if (radius > 0.0f) {
                // Point k = 3 lies at 90 degrees: on the ring of radius 5 it is offset by about 0
                // in x and 5 in z.
                const double angle = static_cast<double>(k) * 30.0 * 3.14159265358979323846 / 180.0;
                p.localX += radius * static_cast<float>(std::cos(angle));
                p.localZ += radius * static_cast<float>(std::sin(angle));
            }
            if (!p.Normalize()) continue;
            const float ground = outdoor.groundHeight ? outdoor.groundHeight(p) : 0.0f;
            if (!IsArrivalGround(game, p, ground)) continue;
            // The body's position sits scale.y above the ground: ground 12 with scale.y 0.9 gives
            // 12.9.
            p.localY = ground + body->scale.y;
            // Keeps a player who stood on something higher from being dropped to the terrain: a
            // requested height of 20 over 12.9 stays 20. Ring points use the ground height, since
            // the requested one belongs to another spot.
            if (exact && destination.kind == 0 && radius == 0.0f) p.localY = std::max(p.localY, arrivalPoint.localY);
            if (outdoor.IsBlockedAt(game.playerId, p, false)) continue;
            arrival = p;
            found = true;
        }
        if (found) break;
    }
    if (!found) return false;
    // A ring point across a tile edge stands in a neighbourhood loaded about
    // another tile: the player arrives with their own tile's loaded instead
    // of a row missing on one side, streamed in only after the move.
    if (streamer.Macro() != nullptr && !(arrival.Tile() == arrivalPoint.Tile()) && !streamer.LoadAround(arrival)) {
        return false;
    }
    // The body moves only once its terrain is loaded and the spot is accepted. A failure before
    // this leaves the body in place but the streamer already reloaded elsewhere, which is why
    // Teleport has to restore even then.
    body->SetPosition(arrival);
    Face(*body, facing);
    game.outdoorPosition = arrival;
    game.exteriorPosition = arrival;

    if (destination.kind == kSpaceKindBuilding || destination.kind == kSpaceKindDungeon) {
        stage = "enter destination";
        if (!game.EnterInterior(destination, -1)) {
            // The game's own notice follows the stage name, so the player reads why the entry was
            // refused.
            stage += ": " + game.statusMessage;
            return false;
        }
        // Without `exact` the player keeps the place and facing that entering gave them.
        if (exact) {
            stage = "validate exact interior arrival";
            // A scratch copy: settling only proves that there is a floor for this position, and
            // the player is then put at the unchanged `position`.
            WorldPosition settled = position;
            if (!game.currentInterior->SettleOnFloor(settled)) return false;
            Entity* inside = game.currentInterior->world.FindEntity(game.currentInterior->playerId);
            if (inside == nullptr) return false;
            inside->SetPosition(position);
            Face(*inside, facing);
        }
    } else if (streamer.Macro() != nullptr) {
        // Streaming resumes only for an outdoor arrival; inside an interior the streamer stays
        // paused.
        streamer.Resume();
    }

    MakeIdle(game);
    game.world.PurgeRetired();
    if (game.currentInterior) game.currentInterior->world.PurgeRetired();
    return true;
}

bool Teleport(GameSession& game, const SpaceKey& destination, const WorldPosition& position, const Vec3& facing,
              bool exact, std::string& message) {
    if (game.horse.mounted) {
        message = "Dismount before using a Lab teleport.";
        return false;
    }
    // Normalized on a copy, so the caller's position is never altered.
    WorldPosition target = position;
    if (!target.Normalize() || !std::isfinite(facing.x) || !std::isfinite(facing.y)) {
        message = "Invalid destination.";
        return false;
    }
    Vec3 turned = facing;
    // fmod keeps the sign, hence the second step: 725 becomes 5, and -90 stays -90 until 360 is
    // added, giving 270.
    turned.y = std::fmod(facing.y, 360.0f);
    if (turned.y < 0.0f) turned.y += 360.0f;
    if (!DestinationExists(game, destination, target)) {
        message = "Destination does not exist in this world.";
        return false;
    }

    // Recorded before the first stage, because StagedMove overwrites the outdoor position and may
    // leave the interior. The body's own position is preferred, as indoors it is the place within
    // the interior; the outdoor position serves only when no body is found.
    const SpaceKey restoreSpace = game.CurrentSpaceKey();
    WorldPosition restorePosition = game.outdoorPosition;
    Vec3 restoreFacing;
    if (const Entity* body = game.CurrentWorld().FindEntity(game.ActivePlayerEntityId())) {
        restorePosition = body->position;
        restoreFacing = {body->pitch, body->yaw, body->roll};
    }

    std::string stage;
    try {
        if (StagedMove(game, destination, target, turned, exact, stage)) {
            message.clear();
            return true;
        }
        message = "Cannot " + stage + "; restoring prior location.";
    } catch (const std::exception& error) {
        // An exception reports its own text in place of the stage.
        message = std::string("Teleport failed: ") + error.what();
    }

    // The way back is the same staged move, exact so that an interior spot is restored as it was.
    // It has its own try block, so a second failure is added to the message instead of escaping.
    // Even a successful restoration returns false, since the requested move did not happen.
    try {
        std::string restoreStage;
        if (!StagedMove(game, restoreSpace, restorePosition, restoreFacing, true, restoreStage))
            message += " Previous location could not be restored.";
    } catch (const std::exception&) {
        message += " Restoration failed.";
    }
    // Either attempt may have stopped after pausing the streamer; outdoors it must run again or no
    // new tiles would stream in as the player walks.
    if (!game.currentInterior && game.streamer.Macro() != nullptr) game.streamer.Resume();
    return false;
}

void InstallTeleport(GameSession& game) {
    // Captures nothing and works on the session passed in, so the stored hook holds no reference
    // to `game`.
    game.teleportHook = [](GameSession& session, const SpaceKey& destination, const WorldPosition& position,
                           const Vec3& facing, bool exact, std::string& message) {
        return Teleport(session, destination, position, facing, exact, message);
    };
}

}  // namespace vantrel::Lab
