#pragma once

// A flat session with the hand-made quest town installed in its macro world,
// the townspeople generated for it, and the player's body at the origin:
// enough for offers, quests and contracts without generating a world.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "actors/people/human_entity.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/population/settlement_population.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"
#include "tests/town/quests/town_quest_fixture.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel::testing {

inline std::unique_ptr<MacroWorld>& SpareQuestMacroWorld() {
    static std::unique_ptr<MacroWorld> spare;
    return spare;
}

struct QuestSession {
    QuestTownPeople town;  // its buildings; the people are generated below
    std::unique_ptr<GameSession> session;
    EntityID body = 0;

    QuestSession() : session(MakeFlatSession()) {
        // Townspeople stand only on ground raised above the water.
        // Shaping the height map takes seconds under the sanitizers, so one
        // shaped macro world is lent to each fixture in turn; the town is
        // the same every time. A macro world takes its dungeons once, so one
        // that has them is not lent again.
        std::unique_ptr<MacroWorld>& spare = SpareQuestMacroWorld();
        if (spare && spare->Seed() == session->seed) {
            session->macroWorld = std::move(spare);
        } else {
            session->GetMacroWorld().ShapeForSettlements(town.world);
        }
        PopulationConfig config;
        config.guardsPerCity = config.guardsPerOther = config.guardsPerCastle = 0;
        config.density = 1.0f;
        session->population = std::make_unique<SettlementPopulation>(*Settlements(), config);
        auto player = std::make_unique<Entity>(EntityType::PlayerBody);
        Entity& added = *player;
        session->world.AddEntity(std::move(player));
        body = added.id;
        added.SetScale({0.6f, 1.65f, 0.6f});
        added.SetPosition(PositionAtWorld(0.0, 0.0, 1.65f));
        added.SetCollidable(true);
        session->playerId = body;
        session->clock.day = 3;
        session->clock.second = 28800;
    }
    ~QuestSession() {
        if (session->macroWorld && session->macroWorld->Settlements() && !DungeonWorldOf(*session->macroWorld))
            SpareQuestMacroWorld() = std::move(session->macroWorld);
    }
    QuestSession(const QuestSession&) = delete;
    QuestSession& operator=(const QuestSession&) = delete;

    const SettlementWorld* Settlements() { return SettlementWorldOf(session->GetMacroWorld()); }

    // The first generated townsperson of that role and post at the building.
    const HumanIdentity& Person(uint64_t building, uint32_t role, uint32_t post = kPostStaff) const {
        for (const auto& [id, person] : session->population->Identities()) {
            if (person.homeBuildingId == building && person.role == role && person.postKind == post) return person;
        }
        throw std::logic_error("no such townsperson");
    }

    // Opens a conversation with the person standing 2 units north, ending
    // any other; their body stays in the world.
    void Talk(const HumanIdentity& person) {
        session->conversationPartner = 0;
        if (session->LiveEntityForKey(person.id) == 0) {
            LoadShippedCharacterArtOnce();
            auto entity = std::make_unique<HumanEntity>(person, PositionAtWorld(0.0, -2.0, 0.0f), 0, 30, session->world, body,
                                                         CreatureStandingTest{}, person.outdoorSpot, 8.0f, session->populationConfig);
            HumanEntity& added = *entity;
            session->world.AddEntity(std::move(entity));
            added.SetScale({0.6f, 1.85f, 0.6f});
            added.SetColliderOffset({0.0f, 0.5f, 0.0f});
            added.SetCollidable(true);
            session->level.trackedHumans[person.id] = added.id;
        }
        for (const auto& [key, entity] : session->level.trackedHumans) {
            Entity* placed = session->world.FindEntity(entity);
            placed->SetPosition(PositionAtWorld(key == person.id ? 0.0 : 50.0, key == person.id ? -2.0 : 50.0, 0.0f));
        }
        EXPECT_TRUE(session->BeginConversation(person.id)) << session->statusMessage;
    }
};

}  // namespace vantrel::testing
