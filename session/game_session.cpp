#include "session/game_session.h"

#include <stdexcept>

#include "core/progress/generation_progress.h"
#include "core/tuning/tuning_registry.h"
#include "rules/items/item_registry.h"
#include "session/interior/interior_space.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/history/world_history.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

GameSession::GameSession(const ObjectDefinitionRegistry& objectDefinitions, const SavedGame& saved, LogHook logHook,
                         const ItemRegistry& itemRegistry, bool withTerrain, bool withCivilisation, bool newGame)
    : dungeonLayoutVersion(saved.dungeonLayoutVersion),
      macroWorldVersion(saved.macroWorldVersion),
      itemRegistry(itemRegistry),
      logHook(logHook),
      worldState(saved.worldState),
      seed(saved.seed),
      objectDefinitions(objectDefinitions) {
    civilisationActive = withTerrain && withCivilisation;
    RestorePlayerState(saved);
    world.logSink = std::move(logHook);
    BuildWorld(saved, withTerrain);
    BuildTravelDestinations(saved, newGame);
    // A loaded game's containers and rentals must still fit the rebuilt world.
    if (!newGame) ValidateServiceRecords();
    Log("ItemStore restored: " + std::to_string(itemStore.Size()) + " items, next ID " +
        std::to_string(itemStore.NextId()));
}

GameSession::~GameSession() = default;

void GameSession::RestorePlayerState(const SavedGame& saved) {
    std::string error;
    if (!itemStore.Restore(saved.items, saved.nextItemId, itemRegistry, error)) throw std::invalid_argument(error);
    if (!inventory.Restore(saved.inventory, error)) throw std::invalid_argument(error);
    if (!equipment.Assign(saved.equipment, itemStore, itemRegistry, error)) throw std::invalid_argument(error);
    inventory.SetRemovalListener([this](uint64_t id) { OnItemLeftInventory(id); });

    wolfChance = GameplayTuning(tuning_keys::kWolfChance);
    for (const CreatureStateRecord& record : saved.creatureStates) creatureStates.emplace(record.key, record);
    for (const SavedContainer& container : saved.containers) containers.emplace(container.id, container);

    const RefinementState& r = saved.refinement;
    refinement = r.values;
    signPower = r.signs;
    levitationTimer = r.levitationTimer;
    slowfallTimer = r.slowfallTimer;
    breathAndUtility = r.breathAndUtility;
    locomotion.walking = r.stance.walking;
    locomotion.sneaking = r.stance.sneaking;
    locomotion.verticalSpeed = r.verticalSpeed;
    actorVitals = r.actorVitals;
    dispatchedGuards = r.dispatchedGuards;
    fleeingCivilians = r.fleeingCivilians;
    alarmBuilding = r.alarmBuilding;
    alarmSettlement = r.alarmSettlement;
    alarmTimer = r.alarmTimer;
    civilianAppearances = r.civilianAppearances;
    campsites = r.camps.campsites;
    nextCampsiteId = r.camps.nextCampsiteId;
    campBeds = r.camps.campBeds;
    // A standing recorded for another world starts over.
    if (r.standing.header == saved.seed) factionStanding = r.standing;
    factionStanding.header = saved.seed;
    horse = r.horse;
    quests = saved.quests;
    economy = saved.economy;
    factionMembership = saved.factionMembership;
    vitals = saved.vitals;
    spellbook = saved.spellbook;
    selectedSpell = saved.selectedSpell;
    weaponDrawn = saved.weaponDrawn;

    if (!clock.Restore(saved.clockDay, saved.clockSecond)) throw std::invalid_argument("Invalid saved clock");

    if (saved.hasCharacter) {
        profile = saved.character;
    } else {
        // Records without a character sheet keep their attributes in the vitals.
        profile = CharacterProfile();
        profile.attributes[0] = saved.vitals.strength;
        profile.attributes[1] = saved.vitals.endurance;
        profile.attributes[2] = saved.vitals.agility;
    }
    RecomputeDerivedStats();
}

void GameSession::BuildWorld(const SavedGame& saved, bool withTerrain) {
    ReportGenerationProgress("Generating terrain", 0, 1, 0.02, 0.28);
    if (withTerrain) {
        GetMacroWorld();
        GetWorldSites();
    }
    ReportGenerationProgress("Finalizing player and resident tiles", 0, 1, 0.92, 0.99);
    RestoreWorldItems(saved);
    for (const CreaturePlacement& placement : saved.creaturePlacements)
        creaturePlacements.emplace(placement.key, placement);
    ReportGenerationProgress("Finalizing player and resident tiles", 1, 1, 0.92, 0.99);
}

void GameSession::RestoreWorldItems(const SavedGame& saved) {
    for (const WorldItemRecord& record : saved.worldItems) {
        WorldItemRecord item = record;
        if (item.spaceKey != 0) {
            // Only a building or dungeon of the settlement and dungeon
            // worlds can hold an item, and without civilisation there is none.
            throw std::invalid_argument("Saved item interior no longer exists");
        }
        if (world.groundHeight) item.position.localY = world.groundHeight(item.position) + 0.175f + 0.02f;
        worldItems.emplace(item.id, item);
    }
}

}  // namespace vantrel
