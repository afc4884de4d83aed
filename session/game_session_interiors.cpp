/*
 * Moves the player between the open world and one generated building or dungeon, and between the
 * levels inside it. EnterInterior builds the space, parks the outdoor body at the doorway, pauses
 * the streamer and fills the space with actors, saved items and furniture; an exception during the
 * filling puts the outdoor state back. ExitInterior first secures a free spot outside, then
 * records the actors, clears the space and resumes the streamer. Both rely on currentInterior
 * naming the level that helpers act on, so LeaveLevel has to run before it changes for good and
 * ArriveInLevel after.
 */
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "core/world/sound_cue.h"
#include "core/world/world_item_entity.h"
#include "rules/items/item_registry.h"
#include "rules/items/world_item_look.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "session/records/world_item_record.h"
#include "sites/building/building_windows.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_site.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/interior/space_doorway.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// Keeps the heading but levels pitch and roll, so the body arrives upright and looking straight
// ahead. The position is normalised on a copy, so callers may pass one that lies beyond its tile.
void PlaceBody(Entity& body, const WorldPosition& at, float yaw) {
    WorldPosition p = at;
    p.Normalize();
    body.SetPosition(p);
    body.pitch = 0.0f;
    body.SetYaw(yaw);
    body.roll = 0.0f;
}

}  // namespace

// A negative opening means the door; 0 and above index the building's windows. Up to the change of
// currentInterior a refusal is a plain return, and after it a failure has to be undone in the
// catch block.
bool GameSession::EnterInterior(const SpaceKey& key, int32_t opening) {
    if (horse.mounted) return ShowErrorNotice("Dismount before entering a building or dungeon.");
    // Spaces do not nest: the player must leave one before entering another.
    if (currentInterior || (key.kind != kSpaceKindBuilding && key.kind != kSpaceKindDungeon)) return false;

    WorldPosition doorway;
    float heading = 0.0f;
    // This is the point outside the entrance. It places the outdoor body, not the player's arrival
    // inside.
    if (!macroWorld || !SpaceDoorwayPoint(*macroWorld, key, doorway, heading, opening))
        return ShowErrorNotice("NO INTERIOR FOR THIS STRUCTURE");

    // Held in a local pointer until the way in is clear, so an early return simply drops the
    // space.
    std::shared_ptr<InteriorSpace> space;
    const SettlementBuilding* building = nullptr;
    try {
        if (key.kind == kSpaceKindDungeon) {
            const DungeonSite* site = DungeonWorldOf(*macroWorld)->FindSite(key.id);
            space = InteriorSpace::CreateDungeon(*site);
        } else {
            building = SettlementWorldOf(*macroWorld)->FindBuilding(key.id);
            space = InteriorSpace::CreateBuilding(*building);
        }
    } catch (const std::exception& error) {
        Log(std::string("Space generation failed: ") + error.what());
        return ShowErrorNotice("CANNOT GENERATE THIS INTERIOR");
    }

    if (opening >= 0) {
        if (building == nullptr) return false;
        const std::vector<WindowPlacement> windows = WindowPlacements(*building);
        // The index comes from the portal, so it is checked against the windows this building
        // really has.
        if (static_cast<size_t>(opening) >= windows.size()) return false;
        const WindowPlacement& window = windows[static_cast<size_t>(opening)];
        WorldPosition arrival = BuildingOpeningAnchor(window, 1.2f);
        // Rounds the window's height down to its storey and adds eye height. With a storey of 3, a
        // window at 4.2 gives 3 * floor(1.4) + 1.65 = 4.65.
        arrival.localY = kStoreyHeight * std::floor(window.y / kStoreyHeight) + 1.65f;
        // SettleOnFloor takes the arrival point as a variable and may refuse it. A player coming
        // through the door keeps the place the new space gave the body.
        if (!space->SettleOnFloor(arrival)) return ShowErrorNotice("WINDOW ARRIVAL IS OBSTRUCTED");
        if (Entity* body = space->world.FindEntity(space->playerId)) PlaceBody(*body, arrival, window.side);
    }

    // A return after a long absence finds the dungeon renewed, before the
    // space takes the doors' states.
    if (key.kind == kSpaceKindDungeon) RenewDungeonSite(key.id);

    space->world.logSink = logHook;
    space->BindDoorStates(&doorStates);

    // The outdoor body waits at the doorway while the player is inside.
    Entity* outdoorBody = world.FindEntity(playerId);
    // Kept for the catch block, which returns the body here if filling the space fails.
    const WorldPosition outdoorAt = outdoorBody != nullptr ? outdoorBody->position : doorway;
    if (outdoorBody != nullptr) {
        const WorldPosition saved = outdoorBody->position;
        WorldPosition parked = doorway;
        // A body's position lies scale.y above the ground it stands on: ground at 12 and a scale.y
        // of 0.9 give 12.9.
        parked.localY = (world.groundHeight ? world.groundHeight(doorway) : 0.0f) + outdoorBody->scale.y;
        parked.Normalize();
        outdoorBody->SetPosition(parked);
        // The body is moved first and tested in place, so a blocked doorway has to put it back
        // before returning.
        if (world.IsBlockedAt(playerId, parked, true)) {
            outdoorBody->SetPosition(saved);
            return ShowErrorNotice("EXTERIOR DOORWAY IS OBSTRUCTED");
        }
    } else {
        // Without an outdoor body, 1.65 stands in for its height, as it does in ExitInterior.
        doorway.localY = (world.groundHeight ? world.groundHeight(doorway) : 0.0f) + 1.65f;
        doorway.Normalize();
    }

    // Remembers whether this call did the pausing, so a failed entry does not resume a streamer
    // that was already paused.
    const bool pausedStreamer = streamer.Macro() != nullptr && !streamer.IsPaused();
    if (pausedStreamer) streamer.Pause();
    // Has to run while the outdoor actors still exist and no interior is current; DespawnResidents
    // follows below.
    RecordTrackedActorStates();
    const float outdoorYaw = outdoorBody != nullptr ? outdoorBody->yaw : 0.0f;
    const float outdoorPitch = outdoorBody != nullptr ? outdoorBody->pitch : 0.0f;
    const float outdoorRoll = outdoorBody != nullptr ? outdoorBody->roll : 0.0f;
    const WorldPosition exteriorBefore = exteriorPosition;
    if (outdoorBody != nullptr) {
        outdoorBody->pitch = 0.0f;
        outdoorBody->roll = 0.0f;
        outdoorBody->SetYaw(heading);
        exteriorPosition = outdoorBody->position;
    } else {
        exteriorPosition = doorway;
    }

    DespawnResidents();
    // Set before the filling starts because the steps below work on the current interior;
    // ValidateSavedInteriorItem throws without one.
    currentInterior = space;
    // Old notices go before the new space is peopled: what making it has to
    // say (encounters deferred, a chest it could not fill) is for the player
    // to read.
    statusMessage.clear();
    statusTimer = 0.0f;

    try {
        // Entries left over from the level outside would make the item loop below skip those ids
        // as already present.
        level.liveWorldItems.clear();
        SpawnInteriorEncounters();
        SyncResidents(true);
        for (const auto& [id, record] : worldItems) {
            // Records for different spaces share one map, so only those with this space's id are
            // taken, and an item that is already live is not made twice.
            if (record.spaceKey != key.id || level.liveWorldItems.count(id) != 0) continue;
            const ItemInstance* item = itemStore.Find(id);
            try {
                if (item == nullptr) throw std::invalid_argument("Missing item instance");
                ValidateSavedInteriorItem(record, *item);
            } catch (const std::exception& error) {
                // One bad record must not leave the player half inside: it
                // stays saved as it was, and the check after loading still
                // reports it.
                Log("Saved interior item " + std::to_string(id) + " skipped: " + error.what());
            }
        }

        if (key.kind == kSpaceKindBuilding) {
            World& inside = space->world;
            const EntityID body = ActivePlayerEntityId();
            Entity* entity = inside.FindEntity(body);
            // Tested only now that residents and items are in, since one of them may occupy the
            // arrival point. If no free spot is found, the body stays where it is.
            if (entity != nullptr && inside.IsBlockedAt(body, entity->position, false)) {
                WorldPosition spot;
                if (space->FindArrivalSpot(spot, entity->scale.y)) entity->SetPosition(spot);
            }
        }
        FurnishInterior();
    } catch (const std::exception& error) {
        // Whatever the space could not make (an encounter's art, a piece of
        // furniture), the player stays outside as if the door had not
        // opened: the space goes with everything made in it.
        for (const auto& [creatureKey, entityId] : level.trackedCreatures) level.encounterNumbers.erase(creatureKey);
        level.trackedCreatures.clear();
        level.liveWorldItems.clear();
        EndDialogue();
        CloseBed();
        CloseContainer();
        // Residents go while the space is still current; the SyncResidents call further down then
        // runs with no interior set and so applies to the outdoors.
        DespawnResidents();
        currentInterior.reset();
        beds.clear();
        if (outdoorBody != nullptr) {
            outdoorBody->SetPosition(outdoorAt);
            outdoorBody->SetYaw(outdoorYaw);
            outdoorBody->pitch = outdoorPitch;
            outdoorBody->roll = outdoorRoll;
        }
        exteriorPosition = exteriorBefore;
        if (pausedStreamer) streamer.Resume();
        SyncResidents(true);
        UpdateCampsites();
        Log(std::string("Space generation failed: ") + error.what());
        return ShowErrorNotice("CANNOT GENERATE THIS INTERIOR");
    }

    // What the player had going where they stood (the ally, shots in flight,
    // casts under way, the fire wave) ends only now that the way in is sure:
    // a refused entry changes nothing. That level is made current again for
    // it, as it was when the player left it by any other way.
    currentInterior.reset();
    LeaveLevel();
    // The local pointer kept the filled space alive while currentInterior was empty.
    currentInterior = space;

    // ArriveInLevel clears the status line, so a notice raised while the space was filled is
    // carried across it.
    const std::string notice = statusMessage;
    const float noticeSeconds = statusTimer;
    ArriveInLevel();
    statusMessage = notice;
    statusTimer = noticeSeconds;
    CueSink(opening < 0 ? "door.wood.open" : "item.cloth");
    Log("Enter " + InteriorDebugText());
    return true;
}

// Ends what belongs to the level being left. Call it while that level is still the current one,
// and only once the move can no longer be refused.
void GameSession::LeaveLevel() {
    fireWave = FireWave();
    DismissAlly();
    RemovePlayerProjectiles();
}

// The counterpart of LeaveLevel, called once currentInterior names the new level, or is empty for
// the outdoors. It wipes the status line, so a message meant to survive the move must be set
// afterwards.
void GameSession::ArriveInLevel() {
    SyncPlayerPowerHook();
    UpdateStance(0.0f);
    CancelPlayerActions();
    statusMessage.clear();
    statusTimer = 0.0f;
    if (stopSoundsHook) stopSoundsHook();
}

// The refusals all come before the body is moved or anything inside is cleared, so a failed exit
// leaves the player in the space.
bool GameSession::ExitInterior(int32_t opening) {
    if (!currentInterior) return false;
    // A copy, because the key is still needed for the log after the space has been released.
    const SpaceKey key = currentInterior->Key();
    WorldPosition point;
    float heading = 0.0f;
    if (!macroWorld || !SpaceDoorwayPoint(*macroWorld, key, point, heading, opening)) return false;

    Entity* outdoorBody = world.FindEntity(playerId);
    const float bodyHeight = outdoorBody != nullptr ? outdoorBody->scale.y : 1.65f;
    if (opening >= 0) {
        // Swaps a built-in height of 1.8 for the body's own: a point at 5.0 with a scale.y of 0.9
        // becomes 4.1. A door takes the ground height instead, which would put someone leaving by
        // an upper window at street level.
        point.localY = point.localY - 1.8f + bodyHeight;
    } else {
        point.localY = (world.groundHeight ? world.groundHeight(point) : 0.0f) + bodyHeight;
    }
    point.Normalize();

    // The streamer was paused on the way in, so the tile outside may not be loaded. Without a
    // macro world in the streamer there is nothing to load and the test is skipped.
    if (streamer.Macro() != nullptr && streamer.FindResidentTile(point.Tile()) == nullptr && !streamer.LoadAround(point))
        return ShowErrorNotice("EXTERIOR NOT AVAILABLE");
    if (world.IsBlockedAt(playerId, point, true)) return ShowErrorNotice("EXTERIOR DOORWAY IS OBSTRUCTED");

    if (outdoorBody != nullptr) PlaceBody(*outdoorBody, point, heading);
    exteriorPosition = point;

    if (key.kind == kSpaceKindDungeon) {
        // try_emplace leaves an existing entry and its count alone; the -1 and 0 apply only to a
        // first visit. The time of leaving is written in both cases.
        auto [visit, added] = refinement.dungeonVisits.try_emplace(key.id, ScheduledCount{-1.0, 0});
        visit->second.time = AbsoluteGameTime();
    }

    // Must come before the tracked list is cleared and the residents are removed, or there would
    // be no actors left to record.
    RecordTrackedActorStates();
    if (key.kind == kSpaceKindDungeon && currentInterior->layout) ForgetDungeonTierMarks(*currentInterior->layout);
    for (const auto& [creatureKey, entityId] : level.trackedCreatures) level.encounterNumbers.erase(creatureKey);
    level.trackedCreatures.clear();
    EndDialogue();
    CloseBed();
    CloseContainer();
    beds.clear();
    // Runs before currentInterior is reset, so the ally and the projectiles are removed from the
    // space they are in.
    LeaveLevel();
    DespawnResidents();
    ClearGuardResponse();
    level.liveWorldItems.clear();

    // From here on the session counts as outdoors, which SyncResidents and UpdateCampsites below
    // depend on.
    currentInterior.reset();
    if (streamer.Macro() != nullptr) streamer.Resume();
    SyncResidents(true);
    UpdateCampsites();

    ArriveInLevel();
    CueSink(opening < 0 ? "door.wood.close" : "item.cloth");
    Log("Exit space " + std::to_string(key.id));
    return true;
}

// Does more than check: a record that passes becomes an entity in the space, and its id is
// returned. A bad record throws before anything is added, and EnterInterior catches that for each
// item.
EntityID GameSession::ValidateSavedInteriorItem(const WorldItemRecord& record, const ItemInstance& item) {
    // Refusing an item that is already live keeps it to one entity per instance.
    if (!currentInterior || currentInterior->interior.id != record.spaceKey || level.liveWorldItems.count(item.id) != 0)
        throw std::invalid_argument("Invalid interior item location");
    InteriorSpace& space = *currentInterior;
    WorldPosition position = record.position;
    if (space.DungeonStyle() == static_cast<int32_t>(DungeonKind::Cave) && worldItems.count(record.id) != 0 &&
        space.ContainsPosition(position)) {
        // Cave floors are uneven; an item saved a little above them settles.
        const float rest = space.FloorAt(position) + kWorldItemRestHeight;
        // Works on the local copy, so the saved record is unchanged. An item 0.8 above or below
        // its rest height is moved onto it; one 1.5 away is left alone and fails the next test.
        if (std::fabs(position.localY - rest) <= 1.1f) position.localY = rest;
    }
    // The negated comparison also rejects a height that is not a number.
    if (!space.ContainsPosition(position) ||
        !(std::fabs(position.localY - (space.FloorAt(position) + kWorldItemRestHeight)) <= 0.1f))
        throw std::invalid_argument("Saved interior item is outside a room or level");
    const ItemDefinition* definition = itemRegistry.Find(item.definitionId);
    if (definition == nullptr) throw std::invalid_argument("Missing item definition");

    auto entity = std::make_unique<WorldItemEntity>(item.id, position, WorldItemPictureOf(definition->category));
    // The reference stays usable after the pointer is moved into the world, because the entity
    // itself does not move.
    WorldItemEntity& added = *entity;
    ApplyMaterialTint(added, *definition);
    auto tint = [&added](float r, float g, float b) {
        added.visual.tint[0] = r;
        added.visual.tint[1] = g;
        added.visual.tint[2] = b;
    };
    // Comes after the material tint so that a potion's colour replaces it: green for stamina, blue
    // for mana, red for other potions. Items that are not potions keep the material tint.
    if (definition->potionKind == kPotionStamina) {
        tint(0.15f, 1.0f, 0.2f);
    } else if (definition->potionKind == kPotionMana) {
        tint(0.15f, 0.35f, 1.0f);
    } else if (definition->potionKind != kPotionNone) {
        tint(1.0f, 0.18f, 0.15f);
    }
    space.world.AddEntity(std::move(entity));
    level.liveWorldItems.try_emplace(item.id, added.id);
    return added.id;
}

// Inside a dungeon the text follows the module under the player. Elsewhere it describes the
// building the player is in or, outdoors, the target of a portal within reach.
std::string GameSession::InteriorDebugText() {
    auto number = [](auto value) { return std::to_string(value); };
    if (currentInterior && currentInterior->kind == kSpaceKindDungeon) {
        const DungeonLayout& layout = *currentInterior->layout;
        const Entity* body = currentInterior->world.FindEntity(ActivePlayerEntityId());
        const WorldPosition p = body != nullptr ? body->position : WorldPosition{};
        // Negative when the position is in no module. Shown with 1 added, so index 4 of 12 reads
        // 5/12 and no module reads 0/12.
        const int32_t module = layout.ModuleIndexAt(p);
        const int32_t depth = module >= 0 ? layout.modules[static_cast<size_t>(module)].depth : 0;
        std::string text = std::string(DungeonKindName(layout.style)) + " | ID " + number(layout.siteId) + " | LEVEL " +
                           number(layout.LevelAt(p) + 1) + "/" + number(layout.levelCount) + " | MODULE " +
                           number(module + 1) + "/" + number(layout.modules.size()) + " | DEPTH " + number(depth);
        if (module >= 0 && module == layout.tail) text += " | TAIL";
        return text;
    }

    uint64_t subject = 0;
    if (currentInterior) {
        subject = currentInterior->interior.id;
    } else {
        RayHit hit;
        if (world.FindInteractionTarget(playerId, hit, 2.5)) {
            if (const auto* portal = dynamic_cast<const PortalEntity*>(world.FindEntity(hit.id)))
                subject = portal->targetId;
        }
    }
    std::string text = currentInterior ? "INTERIOR" : "EXTERIOR";
    // A subject of 0 means that no portal was found, which leaves just the bare word.
    if (subject == 0 || !macroWorld) return text;
    const auto dungeons = DungeonWorldOf(*macroWorld);
    // The id alone does not tell a dungeon from a building, so dungeons are asked first and
    // settlements second.
    if (const DungeonSite* site = dungeons ? dungeons->FindSite(subject) : nullptr) {
        return text + " | " + DungeonKindName(static_cast<int32_t>(site->kind)) + " | ID " + number(subject);
    }
    const SettlementWorld* settlements = SettlementWorldOf(*macroWorld);
    if (const SettlementBuilding* b = settlements ? settlements->FindBuilding(subject) : nullptr) {
        text += " | " + b->DisplayName() + " size " + number(b->sizeClass) + " | ID " + number(subject) + " | seed " +
                number(b->InteriorSeed());
    }
    return text;
}

// Searches for the lift itself instead of relying on the caller, so the move happens only if a
// lift to that module is targeted now.
bool GameSession::TakeDungeonLevelPortal(int32_t moduleId) {
    if (!currentInterior || currentInterior->kind != kSpaceKindDungeon) return false;
    InteriorSpace& space = *currentInterior;
    const DungeonLayout& layout = *space.layout;
    const EntityID body = ActivePlayerEntityId();
    RayHit hit;
    if (!space.world.FindInteractionTarget(body, hit, 2.5)) return false;
    const auto* portal = dynamic_cast<const DungeonLevelPortal*>(space.world.FindEntity(hit.id));
    if (portal == nullptr || portal->siteId != layout.siteId || portal->target != moduleId || moduleId <= 0 ||
        static_cast<size_t>(moduleId) > layout.modules.size())
        return false;
    // Module ids start at 1, so id 1 is index 0; the test above has already ruled out 0 and ids
    // beyond the last module.
    const DungeonModule& module = layout.modules[static_cast<size_t>(moduleId - 1)];
    WorldPosition destination;
    destination.localX = module.x;
    destination.localY = module.y + 1.65f;
    destination.localZ = module.z;
    destination.Normalize();
    if (!space.SettleOnFloor(destination)) return false;

    Entity* entity = space.world.FindEntity(body);
    if (entity == nullptr) return false;
    // Held back until the landing and the body are both certain, so a refused ride keeps the ally
    // and the shots in flight.
    LeaveLevel();
    entity->SetPosition(destination);
    // Turns the player to face a passage that leads somewhere: direction 3 gives a yaw of 270. If
    // several qualify the last one decides, and if none does the old heading stays.
    for (const DungeonSocket& socket : module.sockets) {
        if (socket.connector != DungeonConnector::Passage || socket.target < 0) continue;
        entity->SetYaw(90.0f * static_cast<float>(socket.direction));
        entity->pitch = 0.0f;
        entity->roll = 0.0f;
    }
    CancelPlayerActions();
    return true;
}

// Moves the body within the same space without calling LeaveLevel, so the ally and projectiles
// remain, unlike on a dungeon lift.
bool GameSession::UseBuildingLevelPortal(const BuildingLevelPortal& portal) {
    if (!currentInterior) return false;
    // A copy, because SettleOnFloor works on a variable and the portal is const.
    WorldPosition destination = portal.destination;
    Entity* body = currentInterior->world.FindEntity(ActivePlayerEntityId());
    if (body == nullptr || !currentInterior->SettleOnFloor(destination))
        return ShowErrorNotice("Stair landing is obstructed");
    body->SetPosition(destination);
    CancelPlayerActions();
    return true;
}

}  // namespace vantrel
