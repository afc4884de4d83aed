#include "ui/screens/travel/travel_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "session/game_session.h"
#include "tests/support/session_fixture.h"
#include "town/travel/travel_quote.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/front_end.h"
#include "ui/screens/travel/journeys.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// A flat game on the travel map, with a player body at the origin (the map
// centre, screen point (126, 154) at zoom 1) and hand-made destinations.
class TravelMap : public ::testing::Test {
protected:
    void SetUp() override {
        state_.runningGame = testing::MakeFlatSession();
        GameSession& game = Game();
        auto body = std::make_unique<Entity>(EntityType::PlayerBody);
        body->SetPosition(WorldPosition::FromWorldXZ(0.0, 0.0));
        Entity& held = *body;
        game.world.AddEntity(std::move(body));
        game.playerId = held.id;
        state_.mode = AppMode::Playing;
        OpenCharacterMenu(state_, 3);
        SetCharacterMenuSubpage(state_, 1);
    }
    GameSession& Game() { return *state_.runningGame; }
    TravelMapState& Map() { return state_.travelMap; }
    void Add(uint64_t id, double x, double z, bool discovered = true) {
        TravelDestination d;
        d.id = id;
        d.kind = kDestinationVillage;
        d.name = "Place " + std::to_string(id);
        d.sitePosition = WorldPosition::FromWorldXZ(x, z);
        d.arrivalPoint = WorldPosition::FromWorldXZ(x, z + 10.0);
        Game().travelDestinations.push_back(d);
        if (discovered) Game().discoveredDestinations.insert(id);
    }
    void Click(float x, float y) {
        HandleTravelMapMouse(state_, x, y, kTravelMapPress);
        HandleTravelMapMouse(state_, x, y, kTravelMapRelease);
    }

    FrontEndState state_;
};

TEST_F(TravelMap, PressDragAndZoomKeepTheViewOnTheMap) {
    // A press outside the square starts nothing.
    HandleTravelMapMouse(state_, 300.0f, 100.0f, kTravelMapPress);
    EXPECT_FALSE(Map().pressed);

    // At zoom 1 a drag moves nothing: the centre is held at the middle.
    HandleTravelMapMouse(state_, 100.0f, 100.0f, kTravelMapPress);
    EXPECT_TRUE(Map().pressed);
    HandleTravelMapMouse(state_, 103.0f, 100.0f, kTravelMapMove);
    EXPECT_FALSE(Map().dragged);
    HandleTravelMapMouse(state_, 160.0f, 100.0f, kTravelMapMove);
    EXPECT_TRUE(Map().dragged);
    EXPECT_DOUBLE_EQ(Map().centreX, 0.5);
    HandleTravelMapMouse(state_, 160.0f, 100.0f, kTravelMapRelease);
    EXPECT_FALSE(Map().pressed);

    // The wheel zooms over the map, not right of it.
    HandleMenuWheel(state_, 1, 250.0f, 154.0f);
    EXPECT_DOUBLE_EQ(Map().zoom, 1.0);
    HandleMenuWheel(state_, 1, 126.0f, 154.0f);
    EXPECT_NEAR(Map().zoom, 1.3, 1e-12);

    // Zooming at the map's centre keeps the centre; +20 notches stop at 24.
    ZoomTravelMap(state_, 126.0f, 154.0f, 20);
    EXPECT_DOUBLE_EQ(Map().zoom, 24.0);
    EXPECT_DOUBLE_EQ(Map().centreX, 0.5);
    EXPECT_DOUBLE_EQ(Map().centreY, 0.5);
    ZoomTravelMap(state_, 126.0f, 154.0f, -30);
    EXPECT_DOUBLE_EQ(Map().zoom, 0.5);

    // At zoom 2 the point under the pointer stays there, and a drag pans
    // within 0.25..0.75.
    Map().zoom = 1.0;
    ZoomTravelMap(state_, 183.0f, 154.0f, 1);
    EXPECT_NEAR(Map().zoom, 1.3, 1e-12);
    EXPECT_NEAR(Map().centreX, 0.5 + 0.25 - 0.25 / 1.3, 1e-12);
    Map().zoom = 2.0;
    HandleTravelMapMouse(state_, 20.0f, 100.0f, kTravelMapPress);
    HandleTravelMapMouse(state_, 230.0f, 100.0f, kTravelMapMove);
    EXPECT_DOUBLE_EQ(Map().centreX, 0.25);
    HandleTravelMapMouse(state_, 20.0f, 100.0f, kTravelMapMove);
    EXPECT_NEAR(Map().centreX, 0.25 + 210.0 / 228.0 / 2.0, 1e-9);
    HandleTravelMapMouse(state_, 20.0f, 100.0f, kTravelMapRelease);
    EXPECT_EQ(Map().marker, 0u);  // a drag is no click

    // Nothing of it works off the travel map, and a press there is forgotten.
    Map().pressed = true;
    SetCharacterMenuSubpage(state_, 0);
    HandleTravelMapMouse(state_, 100.0f, 100.0f, kTravelMapMove);
    EXPECT_FALSE(Map().pressed);
    ZoomTravelMap(state_, 126.0f, 154.0f, 1);
    EXPECT_DOUBLE_EQ(Map().zoom, 2.0);
}

TEST_F(TravelMap, ClicksCycleThroughAClusterAndAMissClears) {
    // Three discovered markers 0, 2 and 4 pixels right of the click, and an
    // undiscovered one on the click itself.
    Add(30, 300.0, 0.0);
    Add(10, 0.0, 0.0);
    Add(20, 150.0, 0.0);
    Add(40, 0.0, 0.0, false);
    const uint64_t expected[] = {10, 20, 30, 10};
    for (const uint64_t id : expected) {
        Click(126.0f, 154.0f);
        EXPECT_EQ(Map().marker, id);
    }
    // A move of 4 pixels or less is still a click.
    HandleTravelMapMouse(state_, 126.0f, 154.0f, kTravelMapPress);
    HandleTravelMapMouse(state_, 129.0f, 156.0f, kTravelMapMove);
    HandleTravelMapMouse(state_, 126.0f, 154.0f, kTravelMapRelease);
    EXPECT_EQ(Map().marker, 20u);
    Click(60.0f, 60.0f);
    EXPECT_EQ(Map().marker, 0u);
}

TEST_F(TravelMap, CentreOnPlayerAndTheLimits) {
    EXPECT_DOUBLE_EQ(ClampTravelMapCentre(0.1, 1.0), 0.5);
    EXPECT_DOUBLE_EQ(ClampTravelMapCentre(0.1, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(ClampTravelMapCentre(0.1, 2.0), 0.25);
    EXPECT_DOUBLE_EQ(ClampTravelMapCentre(0.9, 4.0), 0.875);
    CentreTravelMapOnPlayer(state_);
    EXPECT_DOUBLE_EQ(Map().centreX, 0.5);
    Game().world.FindEntity(Game().playerId)->SetPosition(WorldPosition::FromWorldXZ(-6144.0, 2048.0));
    Map().zoom = 4.0;
    CentreTravelMapOnPlayer(state_);
    EXPECT_DOUBLE_EQ(Map().centreX, 0.125);
    EXPECT_DOUBLE_EQ(Map().centreY, 0.625);
    EXPECT_DOUBLE_EQ(Map().zoom, 4.0);
}

// From a marker to the confirmation and back; a journey whose quote went
// stale is refused there with "Cancel" selected, and confirming again does
// nothing.
TEST_F(TravelMap, AQuotedMarkerOpensTheConfirmationAndARefusalStaysThere) {
    Add(10, 600.0, 0.0);
    EXPECT_EQ(JourneyMinutes(61), 2u);
    EXPECT_EQ(JourneyMinutes(60), 1u);
    TravelQuote option;
    option.name = "Harbour";
    option.price = 12;
    option.seconds = 61;
    EXPECT_EQ(JourneyOptionLabel(option), "Harbour / 12g / 2 min");

    QuoteJourney(state_, 10, kTravelWalking);
    ASSERT_TRUE(state_.pendingJourney);
    EXPECT_EQ(state_.screen, ScreenId::ConfirmJourney);
    EXPECT_FALSE(IsCharacterMenuOpen(state_));
    const uint64_t minutes = JourneyMinutes(state_.pendingJourney->seconds);
    EXPECT_EQ(state_.statusMessage, "Place 10 / 0 Gold / " + std::to_string(minutes) + " game minutes");
    std::vector<MenuOption> rows = BuildMenuOptions(state_);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, "Confirm journey");

    // Cancel returns to the travel map.
    HandleMenuCommand(state_, MenuCommand::Down);
    HandleMenuCommand(state_, MenuCommand::Confirm);
    EXPECT_TRUE(IsTravelMapOpen(state_));
    EXPECT_FALSE(state_.pendingJourney);

    // The player walks on after the quote: the journey is refused.
    QuoteJourney(state_, 10, kTravelWalking);
    Game().world.FindEntity(Game().playerId)->SetPosition(WorldPosition::FromWorldXZ(-400.0, 0.0));
    HandleMenuCommand(state_, MenuCommand::Confirm);
    EXPECT_EQ(state_.screen, ScreenId::ConfirmJourney);
    EXPECT_EQ(state_.mode, AppMode::InGameScreen);
    EXPECT_EQ(state_.selection, 1u);
    EXPECT_EQ(state_.statusMessage, "Journey changed; choose it again.");
    EXPECT_FALSE(state_.pendingJourney);
    ConfirmJourney(state_);
    EXPECT_EQ(state_.screen, ScreenId::ConfirmJourney);

    // A destination not yet discovered is refused at the quote.
    Add(11, 900.0, 0.0, false);
    HandleMenuCommand(state_, MenuCommand::Back);
    QuoteJourney(state_, 11, kTravelWalking);
    EXPECT_EQ(state_.statusMessage, "Discover this location before fast travel.");
    EXPECT_EQ(state_.characterMenu.message, "Discover this location before fast travel.");
    EXPECT_TRUE(state_.characterMenu.messageOpen);
    EXPECT_TRUE(IsTravelMapOpen(state_));
}

}  // namespace
}  // namespace vantrel
