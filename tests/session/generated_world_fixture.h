#pragma once

// A flat session holding a whole generated civilisation: the continent of a
// seed with its layout, settlements, wilderness dungeons and townspeople, as
// a new game builds them, but no resident tiles and no history. The player's
// body stands at the origin of tile (0, 0), looking along -z, and talks to
// anyone brought before it. Building the world takes seconds (more under the
// sanitizers): keep the tests that use it few, each checking much.

#include <gtest/gtest.h>

#include <memory>

#include "actors/people/human_entity.h"
#include "actors/player/player_entity.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/settlement_world.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel::testing {

struct GeneratedWorld {
    LogLines log;
    std::unique_ptr<GameSession> session;
    const SettlementWorld* settlements = nullptr;
    std::shared_ptr<const DungeonWorld> dungeons;

    explicit GeneratedWorld(uint64_t seed) {
        LoadShippedCharacterArtOnce();
        SavedGame saved;
        saved.seed = seed;
        session = MakeFlatSession(saved, log.Hook());
        session->macroWorld = std::make_unique<MacroWorld>(seed, 5, false);
        session->sites = std::make_shared<const WorldSites>(*session->macroWorld, CivilisationCounts{});
        settlements = BuildSettlementWorld(*session->macroWorld, *session->sites).get();
        DungeonPlacementLimits limits;
        limits.layoutVersion = session->dungeonLayoutVersion;
        dungeons = BuildDungeonWorld(*session->macroWorld, *session->sites, limits);
        session->population = std::make_unique<SettlementPopulation>(*settlements, session->populationConfig);
        session->playerId = CreatePlayerEntity(session->world);
        session->world.FindEntity(session->playerId)->SetPosition({0, 0, 0.0f, kPlayerStandingHeight, 0.0f});
        session->clock.day = 3;
        session->clock.second = 12 * 3600;
    }

    // Brings the person's body 2 units before the player, on the ground the
    // player stands on, and opens the conversation; the body of anyone
    // talked to before is retired.
    bool Talk(const HumanIdentity& person) {
        GameSession& s = *session;
        s.EndDialogue();
        for (const auto& [key, id] : s.level.trackedHumans) s.world.RetireEntity(id);
        s.level.trackedHumans.clear();
        auto body = std::make_unique<HumanEntity>(person, WorldPosition{0, 0, 0.0f, 0.0f, -2.0f}, 0, 30, s.world,
                                                  s.playerId, CreatureStandingTest{}, person.outdoorSpot, 8.0f,
                                                  s.populationConfig);
        HumanEntity& added = *body;
        s.world.AddEntity(std::move(body));
        added.SetScale({0.6f, 1.85f, 0.6f});
        added.SetColliderOffset({0.0f, 0.5f, 0.0f});
        added.SetCollidable(true);
        s.level.trackedHumans[person.id] = added.id;
        return s.BeginConversation(person.id);
    }
};

}  // namespace vantrel::testing
