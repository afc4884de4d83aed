// A journey started from the travel map of a whole world: the marker is
// clicked, "Fast travel" and "Confirm journey" pressed, and the game is
// built anew at the destination behind the loading screen. Two worlds are
// built, so it is one test.
#include "ui/screens/travel/journeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/primitives/ui_frame_state.h"
#include "core/definitions/object_definitions.h"
#include "core/progress/generation_progress.h"
#include "session/game_session.h"
#include "tests/rules/item_test_support.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/gl_test_window.h"
#include "ui/frame/click_dispatch.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/front_end.h"
#include "ui/screens/travel/travel_map.h"
#include "worldgen/terrain/macro_world.h"
#include "tests/ui/ui_test_support.h"

namespace vantrel {
namespace {

using testing::NoApplication;

constexpr uint64_t kSeed = 0x5EED0F3A11CE5EEDull;

class JourneyFromTheMap : public testing::GlTest {};

TEST_F(JourneyFromTheMap, AClickedMarkerTravelsAndTheNewGameRuns) {
    testing::LoadShippedCharacterArtOnce();
    FrontEndState state;
    WorldBuildServices& services = state.services;
    services.objects = &ObjectDefinitionRegistry::BuiltIn();
    services.items = &testing::GameItems();
    std::vector<std::string> stages;
    state.progress.callback = [&stages](const GenerationProgress& p) {
        if (stages.empty() || stages.back() != p.stage) stages.push_back(p.stage);
    };
    {
        ProgressSinkScope scope(&state.progress);
        SavedGame saved;
        saved.seed = kSeed;
        state.runningGame = std::make_unique<GameSession>(*services.objects, saved, services.log, *services.items,
                                                          true, true, true);
    }
    GameSession& first = *state.runningGame;
    const uint64_t firstSerial = first.serial;
    const Entity& body = *first.world.FindEntity(first.playerId);
    // The nearest city not yet discovered becomes known.
    const TravelDestination* target = nullptr;
    for (const TravelDestination& d : first.travelDestinations) {
        if (d.kind != kDestinationCity || first.discoveredDestinations.count(d.id) != 0) continue;
        if (target == nullptr || WorldPosition::PlanarDistance(body.position, d.sitePosition) <
                                     WorldPosition::PlanarDistance(body.position, target->sitePosition)) {
            target = &d;
        }
    }
    ASSERT_NE(target, nullptr);
    first.discoveredDestinations.insert(target->id);
    const uint64_t targetId = target->id;
    const WorldPosition arrival = target->arrivalPoint;

    state.mode = AppMode::Playing;
    HandleMenuCommand(state, MenuCommand::KeyQ);
    SetCharacterMenuSubpage(state, 1);
    ASSERT_TRUE(IsTravelMapOpen(state));
    state.travelMap.zoom = 4.0;
    const std::optional<MacroMapCoord> uv = MacroMapUV(target->sitePosition);
    ASSERT_TRUE(uv);
    state.travelMap.centreX = ClampTravelMapCentre(uv->u, 4.0);
    state.travelMap.centreY = ClampTravelMapCentre(uv->v, 4.0);
    float x = 0.0f;
    float y = 0.0f;
    TravelMapScreenPoint(state.travelMap, uv->u, uv->v, x, y);
    HandleTravelMapMouse(state, x, y, kTravelMapPress);
    HandleTravelMapMouse(state, x, y, kTravelMapRelease);
    ASSERT_EQ(state.travelMap.marker, targetId);

    // The drawn page offers "Fast travel" for the quoted marker.
    BeginFrameRegions(state);
    DrawCharacterMenu(state);
    DispatchUiClick(NoApplication(), state, 337 * 2, 234 * 2, 1280, 720, true);
    ASSERT_EQ(state.screen, ScreenId::ConfirmJourney) << state.statusMessage;
    ASSERT_TRUE(state.pendingJourney);
    EXPECT_EQ(state.pendingJourney->destinationId, targetId);

    stages.clear();
    state.characterMenu.trackedQuestId = 3;
    HandleMenuCommand(state, MenuCommand::Confirm);
    ASSERT_EQ(state.mode, AppMode::Playing) << state.statusMessage;
    ASSERT_TRUE(state.runningGame);
    GameSession& next = *state.runningGame;
    EXPECT_NE(next.serial, firstSerial);
    EXPECT_EQ(state.screen, ScreenId::Inventory);
    EXPECT_FALSE(state.pendingJourney);
    EXPECT_TRUE(state.transcript.empty());
    EXPECT_EQ(state.characterMenu.trackedQuestId, 3u);  // the same game goes on, and its quest
    EXPECT_EQ(state.progress.stage, "World ready");
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), "Preparing your world");
    // The view is back to the whole map, and the player stands by the city.
    EXPECT_DOUBLE_EQ(state.travelMap.zoom, 1.0);
    EXPECT_EQ(state.travelMap.marker, 0u);
    const Entity* arrived = next.world.FindEntity(next.playerId);
    ASSERT_NE(arrived, nullptr);
    EXPECT_LE(WorldPosition::PlanarDistance(arrived->position, arrival), 7.5);
    EXPECT_EQ(next.discoveredDestinations.count(targetId), 1u);
}

}  // namespace
}  // namespace vantrel
