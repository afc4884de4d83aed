/*
 * Builds the session's world in dependency order: terrain and sites, settlements, dungeons,
 * population, history, then saved items, creature placements and the player. Later stages read
 * what earlier ones made through macroWorld, sites and population, so the order cannot be changed
 * freely. Saved records are checked against the generated world along the way, and an item or
 * appearance that no longer fits throws std::invalid_argument.
 */
#include <stdexcept>
#include <string>

#include "actors/art/character_art_registry.h"
#include "actors/creatures/distant_creatures.h"
#include "core/progress/generation_progress.h"
#include "core/settings/graphics_level.h"
#include "session/game_session.h"
#include "session/records/world_item_record.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/distant/distant_landscape.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/history/world_history.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

// Guards wear their post's own art, so they take no civilian appearance.
bool IsGuard(const HumanIdentity& person) { return person.postKind == kPostGuard || person.role == kRoleGuard; }

}  // namespace

void GameSession::BuildWorld(const SavedGame& saved, bool withTerrain, bool newGame) {
    world.keepsWalkingWhenFar = KeepsWalkingWhenFar;
    // The last two numbers are the stage's share of the whole progress bar; the stages from
    // settlements to finalizing join end to end, such as 0.58 to 0.74 and then 0.74 to 0.80.
    ReportGenerationProgress("Generating terrain", 0, 1, 0.02, 0.28);
    if (withTerrain) {
        // Both report their own progress up to "Civilisation layout complete".
        MacroWorld& macro = GetMacroWorld();
        const WorldSites& layout = *GetWorldSites();
        streamer.SetMacroWorld(&macro);
        streamer.SetWorldSites(&layout);
        // Has to be set before RestoreWorldItems, which uses it to put outdoor items on the
        // ground. The lambda holds this, so the session must outlive its use.
        world.groundHeight = [this](const WorldPosition& p) { return OutdoorGroundHeight(p); };
    }
    if (civilisationActive) {
        ReportGenerationProgress("Fabricating settlements", 0, 1, 0.58, 0.74);
        // macroWorld and sites must both exist by this point, as they are dereferenced without a
        // test.
        BuildSettlementWorld(*macroWorld, *sites);
        ReportGenerationProgress("Placing wilderness dungeons", 0, 1, 0.74, 0.80);
        DungeonPlacementLimits limits;
        limits.layoutVersion = dungeonLayoutVersion;
        BuildDungeonWorld(*macroWorld, *sites, limits);
        ReportGenerationProgress("Placing wilderness dungeons", 1, 1, 0.74, 0.80);
        ReportGenerationProgress("Generating population", 0, 1, 0.80, 0.86);
        BuildPopulation();
        ReportGenerationProgress("Generating population", 1, 1, 0.80, 0.86);
        ReportGenerationProgress("Generating recorded history", 0, 1, 0.86, 0.92);
        BuildHistory();
    }

    ReportGenerationProgress("Finalizing player and resident tiles", 0, 1, 0.92, 0.99);
    // Runs after settlements and dungeons are built, because items kept indoors are looked up in
    // both.
    RestoreWorldItems(saved);
    // Where wild creatures last stood is kept in every world: they come back
    // there when their tile does.
    for (const CreaturePlacement& placement : saved.creaturePlacements)
        creaturePlacements.emplace(placement.key, placement);
    if (withTerrain) {
        PlacePlayer(saved, newGame);
        ReportGenerationProgress("Preparing distant landscape", 0, 1, 0.97, 0.99);
        UpdateSwimming(0.0f, 0.0f, 0.0f);
        BuildDistantLandscape();
    } else {
        // A world without terrain (the flat test world) has no place for the
        // player to be put; its caller stands a body where it needs one.
        BuildTravelDestinations(saved, newGame);
        if (!newGame) ValidateServiceRecords();
    }
    ReportGenerationProgress("Finalizing player and resident tiles", 1, 1, 0.92, 0.99);
}

void GameSession::BuildPopulation() {
    population = std::make_unique<SettlementPopulation>(*SettlementWorldOf(*macroWorld), populationConfig);
    const CharacterArtRegistry& art = CharacterArtRegistry::Instance();
    // Choices are gathered apart from the live data, so the check below can throw before any
    // appearance in the population or in civilianAppearances is changed.
    std::map<uint64_t, std::string> chosen;
    for (const auto& [id, person] : population->Identities()) {
        if (IsGuard(person)) continue;
        const auto saved = civilianAppearances.find(id);
        // An empty preference is passed for a person with no saved appearance.
        const std::string preferred = saved != civilianAppearances.end() ? saved->second : std::string();
        chosen.emplace(id, art.PickTownRoleAppearance(id, person.female, preferred, person.roleKey));
    }
    // A saved appearance must still belong to somebody who wears one.
    for (const auto& [id, name] : civilianAppearances) {
        // Guards are left out of chosen, so a saved appearance under a guard's id is rejected just
        // like one whose person is gone.
        if (chosen.count(id) == 0) throw std::invalid_argument("Saved civilian appearance has no civilian identity");
    }
    for (const auto& [id, name] : chosen) {
        population->SetAppearance(id, name);
        // Written back so that new picks become the preference the next time the population is
        // built.
        civilianAppearances[id] = name;
    }
    level.residentClock = clock;

    // These checks come last, once the population and its appearances are in place.
    ValidateSavedCreatures();
    ValidateGuardResponse();
    ValidateServiceRecords();
    ValidateQuestReferences();
}

void GameSession::BuildHistory() {
    // Reads settlements, dungeons and people together, so all three must be built first.
    history = std::make_unique<WorldHistory>(seed, *sites, *SettlementWorldOf(*macroWorld),
                                             *DungeonWorldOf(*macroWorld), *population, HistoryDensity{});
    Log("History validated: " + std::to_string(history->Events().size()) + " events through Year " +
        std::to_string(history->PresentYear()));
}

void GameSession::BuildDistantLandscape() {
    // The old landscape is released first, so that two never exist at once.
    distantLandscape.reset();
    distantLandscape = std::make_unique<DistantLandscape>(*macroWorld, *sites);
    const int32_t graphics = GraphicsLevel();
    // At level 0 the object still exists, but nothing is built around the player. Level 1 uses a
    // radius of 768 and higher levels 1536.
    if (graphics == 0) return;
    const Entity* body = world.FindEntity(playerId);
    const TileCoord centre = body != nullptr ? body->position.Tile() : outdoorPosition.Tile();
    distantLandscape->BuildAround(centre, graphics == 1 ? 768.0f : 1536.0f);
}

void GameSession::RestoreWorldItems(const SavedGame& saved) {
    // Without a macro world both lookups stay null, and any item saved indoors is then refused.
    const SettlementWorld* settlements = macroWorld ? SettlementWorldOf(*macroWorld) : nullptr;
    const std::shared_ptr<const DungeonWorld> dungeons = macroWorld ? DungeonWorldOf(*macroWorld) : nullptr;
    for (const WorldItemRecord& record : saved.worldItems) {
        WorldItemRecord item = record;
        if (item.spaceKey != 0) {
            const SettlementBuilding* building = settlements ? settlements->FindBuilding(item.spaceKey) : nullptr;
            const bool inBuilding = building != nullptr && building->HasInterior();
            // A key is accepted if it names a building that has an interior or a known dungeon
            // site; a building without an interior is not enough.
            if (!inBuilding && (dungeons == nullptr || dungeons->FindSite(item.spaceKey) == nullptr))
                throw std::invalid_argument("Saved item interior no longer exists");
        } else if (world.groundHeight) {
            // The saved height is replaced, so the item rests on the ground as it is now. A world
            // with no groundHeight keeps the saved height.
            item.position.localY = world.groundHeight(item.position) + kWorldItemRestHeight;
        }
        worldItems.emplace(item.id, item);
    }
}

}  // namespace vantrel
