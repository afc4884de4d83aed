#pragma once

// The conversation screens on a real generated city: the residents fixture's
// continent, the player inside the city's first inn at noon with the
// innkeeper standing in front of them, the game in play under the screen
// controller. Building the world takes seconds: one scene per process.
// Shared by the scripted test and by tools/screen_snapshot.

#include <cmath>
#include <stdexcept>
#include <string>

#include "session/interior/interior_space.h"
#include "sites/interior/interior_portals.h"
#include "tests/session/residents_city_fixture.h"
#include "town/services/conversation.h"
#include "ui/screens/front_end.h"

namespace vantrel::testing {

struct TalkCityScene {
    ResidentsCity city;
    FrontEndState state;
    const SettlementBuilding* inn = nullptr;
    uint64_t innkeeper = 0;

    TalkCityScene() {
        GameSession& game = *city.session;
        city.SetTime(12, 0);
        game.economy.gold = 500;
        // The first inn of the city whose innkeeper lives: several inns in
        // a city make the "Directions: Inn" topic ask which.
        for (uint64_t index : city.City().buildingIndices) {
            const SettlementBuilding& b = city.settlements->buildings[index];
            if (b.kind != kBuildingInn || !b.HasInterior()) continue;
            for (uint64_t id : game.population->OccupantsOf(b.id)) {
                const HumanIdentity* person = game.population->Find(id);
                if (person != nullptr && person->role == kRoleInnkeeper) {
                    inn = &b;
                    innkeeper = id;
                    break;
                }
            }
            if (inn != nullptr) break;
        }
        if (inn == nullptr) throw std::runtime_error("the city has no inn with an innkeeper");
        if (!game.EnterInterior(SpaceKey{kSpaceKindBuilding, inn->id}, -1))
            throw std::runtime_error("cannot enter the inn: " + game.statusMessage);
        game.SyncResidents(true);
        StandInFront(innkeeper);
        state.runningGame = std::move(city.session);
        state.mode = AppMode::Playing;
    }
    ~TalkCityScene() { city.session = std::move(state.runningGame); }
    TalkCityScene(const TalkCityScene&) = delete;
    TalkCityScene& operator=(const TalkCityScene&) = delete;

    GameSession& Game() { return state.runningGame ? *state.runningGame : *city.session; }

    // Moves the person's body 2 units ahead of the player's view, on the
    // floor the player stands on.
    void StandInFront(uint64_t person) {
        GameSession& game = Game();
        World& level = game.CurrentWorld();
        Entity* body = level.FindEntity(game.ActivePlayerEntityId());
        const auto tracked = game.level.trackedHumans.find(person);
        if (body == nullptr || tracked == game.level.trackedHumans.end())
            throw std::runtime_error("no body for the player or the person");
        Entity* other = level.FindEntity(tracked->second);
        body->pitch = 0.0f;
        const float yaw = body->yaw * 0.017453292f;
        WorldPosition at = body->position;
        at.localX += 2.0f * std::sin(yaw);
        at.localZ -= 2.0f * std::cos(yaw);
        at.localY = body->position.localY - body->scale.y;
        at.Normalize();
        other->SetPosition(at);
    }

    void Command(MenuCommand command, int times = 1) {
        for (int i = 0; i < times; ++i) HandleMenuCommand(state, command);
    }

    // Selects the first row with that label and confirms it; false when no
    // row has it.
    bool Choose(const std::string& label) {
        const std::vector<MenuOption> rows = BuildMenuOptions(state);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].label != label) continue;
            state.selection = i;
            Command(MenuCommand::Confirm);
            return true;
        }
        return false;
    }
};

}  // namespace vantrel::testing
