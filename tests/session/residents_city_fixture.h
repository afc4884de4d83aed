#pragma once

// A flat session holding a real generated continent with its settlements and
// population, the player standing in the first city with the 5 x 5 tiles
// around it resident. Building the world takes seconds (more under the
// sanitizers), and every test runs in a process of its own: keep the tests
// that use it few, each checking much.

#include <iostream>
#include <memory>

#include "actors/people/human_entity.h"
#include "actors/player/player_entity.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel::testing {

inline constexpr uint64_t kResidentsWorldSeed = 0x5EED0F3A11CE5EEDull;

struct ResidentsCity {
    LogLines log;
    std::unique_ptr<GameSession> session;
    std::shared_ptr<const WorldSites> sites;
    const SettlementWorld* settlements = nullptr;
    int32_t cityIndex = -1;

    ResidentsCity() {
        LoadShippedCharacterArtOnce();
        SavedGame saved;
        saved.seed = kResidentsWorldSeed;
        session = MakeFlatSession(saved, log.Hook());
        session->macroWorld = std::make_unique<MacroWorld>(kResidentsWorldSeed, 5, false);
        sites = std::make_shared<const WorldSites>(*session->macroWorld, CivilisationCounts{});
        settlements = BuildSettlementWorld(*session->macroWorld, *sites).get();
        session->population = std::make_unique<SettlementPopulation>(*settlements, session->populationConfig);
        const MacroWorld* macro = session->macroWorld.get();
        session->world.groundHeight = [macro](const WorldPosition& p) { return macro->SampleHeight(p); };
        for (size_t i = 0; i < settlements->settlements.size() && cityIndex < 0; ++i)
            if (settlements->settlements[i].IsCity()) cityIndex = static_cast<int32_t>(i);

        const EntityID body = CreatePlayerEntity(session->world);
        session->playerId = body;
        MovePlayer(City().centre);
        session->streamer.LoadAround(City().centre);
    }

    const Settlement& City() const { return settlements->settlements[static_cast<size_t>(cityIndex)]; }

    void MovePlayer(WorldPosition at) {
        at.localY = session->world.groundHeight(at) + kPlayerStandingHeight;
        session->world.FindEntity(session->playerId)->SetPosition(at);
    }

    void SetTime(uint32_t hour, uint32_t minute) { session->clock.second = hour * 3600 + minute * 60; }

    HumanEntity* Live(uint64_t id) const {
        const auto found = session->level.trackedHumans.find(id);
        if (found == session->level.trackedHumans.end()) return nullptr;
        return dynamic_cast<HumanEntity*>(session->CurrentWorld().FindEntity(found->second));
    }
};

}  // namespace vantrel::testing
