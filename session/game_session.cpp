/*
 * Turns a SavedGame into a running session. The constructor sets up the members the streamer
 * needs, RestorePlayerState copies the saved state in, and BuildWorld then raises the world around
 * it. A record that fails a check ends construction with an exception carrying the reason.
 */
#include "session/game_session.h"

#include <stdexcept>

#include "core/progress/generation_progress.h"
#include "core/tuning/tuning_registry.h"
#include "rules/character/legacy_attributes.h"
#include "rules/items/item_registry.h"
#include "session/interior/interior_space.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/history/world_history.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

// Members are initialised in declared order, and `streamer` comes before `seed` and
// `objectDefinitions`. It is therefore given the parameters, since the members of those names are
// not set yet.
GameSession::GameSession(const ObjectDefinitionRegistry& objectDefinitions, const SavedGame& saved, LogHook logHook,
                         const ItemRegistry& itemRegistry, bool withTerrain, bool withCivilisation, bool newGame)
    : dungeonLayoutVersion(saved.dungeonLayoutVersion),
      macroWorldVersion(saved.macroWorldVersion),
      itemRegistry(itemRegistry),
      logHook(logHook),
      worldState(saved.worldState),
      streamer(world, objectDefinitions, saved.seed,
               [this](Entity& entity, const TileData& tile) { BindTileObject(entity, tile); },
               [this](TileCoord tile, bool resident) { OnTileResidencyChanged(tile, resident); }),
      seed(saved.seed),
      objectDefinitions(objectDefinitions) {
    civilisationActive = withTerrain && withCivilisation;
    RestorePlayerState(saved);
    // Here `logHook` is the parameter, which hides the member. The member took its own copy in the
    // initialiser list, so Log keeps working after this move.
    world.logSink = std::move(logHook);
    BuildWorld(saved, withTerrain, newGame);
    Log("ItemStore restored: " + std::to_string(itemStore.Size()) + " items, next ID " +
        std::to_string(itemStore.NextId()));
}

void GameSession::RestorePlayerState(const SavedGame& saved) {
    std::string error;
    // The store comes first because the inventory is built over it and the equipment is checked
    // against it.
    if (!itemStore.Restore(saved.items, saved.nextItemId, itemRegistry, error)) throw std::invalid_argument(error);
    if (!inventory.Restore(saved.inventory, error)) throw std::invalid_argument(error);
    if (!equipment.Assign(saved.equipment, itemStore, itemRegistry, error)) throw std::invalid_argument(error);
    // Installed only after the slots are filled, so the restore itself cannot reach
    // OnItemLeftInventory through it.
    inventory.SetRemovalListener([this](uint64_t id) { OnItemLeftInventory(id); });

    wolfChance = GameplayTuning(tuning_keys::kWolfChance);
    // Should a key occur twice, emplace keeps the first record and ignores the later one.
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
    // Needed in both cases: with seed 7 and a standing headed 9, the fresh standing must carry 7,
    // or the comparison above would reject it on the next load.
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
        // Records without a character sheet keep their attributes in the
        // vitals, by the rule an old save's migration uses: the game must be
        // able to save what it loaded.
        profile = ProfileFromLegacyAttributes(saved.vitals.strength, saved.vitals.endurance, saved.vitals.agility);
    }
    // Has to follow the choice of profile, which the maxima are derived from, and the restored
    // vitals, which it lowers to those maxima.
    RecomputeDerivedStats();
}

}  // namespace vantrel
