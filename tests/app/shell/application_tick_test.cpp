/*
 * Calls Application::Tick directly, with no frame loop around it, and checks what a tick may
 * change in each mode. Each test plants a flat session in the front-end state, sets the mode and,
 * for LAN, the session fields, then ticks and reads that state back. In local play a tick advances
 * the game clock or opens a conversation for a pending arrest. In a LAN session it counts input
 * messages and moves the body, but leaves the clock alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/shell/application.h"
#include "core/definitions/object_definitions.h"
#include "session/game_session.h"
#include "tests/rules/item_test_support.h"
#include "tests/support/session_fixture.h"
#include "ui/input/input_state.h"
#include "ui/screens/front_end.h"
#include "ui/screens/lan_screens.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class ApplicationTick : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's saves.
    ApplicationTick()
        : dir_(fs::temp_directory_path() / ("vantrel_tick_" + std::to_string(getpid()))),
          app_(ObjectDefinitionRegistry::BuiltIn(), dir_ / "saves", {}, testing::GameItems(), false, {}) {}
    ~ApplicationTick() override { fs::remove_all(dir_); }

    FrontEndState& State() { return app_.Screens(); }
    // Dereferences runningGame unchecked, so a test must set it first.
    GameSession& Game() { return *State().runningGame; }

    // Declared before app_, since members are built in declaration order and app_ takes its saves
    // path from dir_.
    fs::path dir_;
    Application app_;
};

TEST_F(ApplicationTick, OnlyAGameInPlaySteps) {
    FrontEndState& state = State();
    app_.Tick(0.05f, 1.0f, 0.0f);  // no game: nothing
    state.runningGame = testing::MakeFlatSession();
    const uint32_t start = Game().clock.second;
    for (AppMode mode : {AppMode::Paused, AppMode::InGameScreen, AppMode::MainMenu, AppMode::Loading}) {
        state.mode = mode;
        app_.Tick(0.05f, 1.0f, 0.0f);
        EXPECT_EQ(Game().clock.second, start) << static_cast<int>(mode);
    }
    state.mode = AppMode::Playing;
    // 40 ticks of 0.05 s make 2 s, enough to show in a clock read in seconds.
    for (int i = 0; i < 40; ++i) app_.Tick(0.05f, 0.0f, 0.0f);
    EXPECT_GT(Game().clock.second, start);
    EXPECT_EQ(state.mode, AppMode::Playing);
}

TEST_F(ApplicationTick, AnOpenArrestDemandOpensTheGuardsConversation) {
    FrontEndState& state = State();
    state.runningGame = testing::MakeFlatSession();
    state.mode = AppMode::Playing;
    // A line left from earlier talk: the size of 1 below shows that the transcript is replaced,
    // not added to.
    state.transcript.push_back({"Old", "line", ""});
    Game().refinement.jail.pendingArrestCase = 3;
    app_.Tick(0.05f, 0.0f, 0.0f);
    EXPECT_EQ(state.mode, AppMode::InGameScreen);
    EXPECT_EQ(state.screen, ScreenId::Conversation);
    ASSERT_EQ(state.transcript.size(), 1u);
    EXPECT_EQ(state.transcript[0].speaker, "Guard");
    EXPECT_EQ(state.transcript[0].text, state.replyText);
    EXPECT_EQ(state.transcript[0].extra, "");
    EXPECT_EQ(state.replyText, Game().ConversationGreeting());
}

TEST_F(ApplicationTick, ALanSessionSendsInputAtMostEveryFiftyMilliseconds) {
    FrontEndState& state = State();
    state.runningGame = testing::MakeFlatSession();
    Game().lanActionHook = [](const std::string&, uint64_t) {};
    state.lan.sessionToken = "token";
    ASSERT_TRUE(IsLanSessionActive(state));
    state.mode = AppMode::Playing;
    const uint32_t start = Game().clock.second;
    // Not connected: the timer runs, nothing is sent.
    app_.Tick(0.06f, 1.0f, 0.0f);
    EXPECT_EQ(state.lan.inputSequence, 0u);
    // Connected: one message per 0.05 s, and a late tick sends one, not two.
    state.lan.connected = true;
    // Clears what the unconnected tick of 0.06 left, which could otherwise make the first 0.03
    // tick due.
    state.lan.inputSendTimer = 0.0f;
    app_.Tick(0.03f, 1.0f, 0.0f);
    EXPECT_EQ(state.lan.inputSequence, 0u);
    app_.Tick(0.03f, 1.0f, 0.0f);
    EXPECT_EQ(state.lan.inputSequence, 1u);
    // 0.03 + 0.03 passes 0.05 by 0.01, and that excess is dropped, not carried into the next
    // interval.
    EXPECT_EQ(state.lan.inputSendTimer, 0.0f);
    app_.Tick(0.2f, 1.0f, 0.0f);
    EXPECT_EQ(state.lan.inputSequence, 2u);
    // A paused LAN game still reports, with input inactive.
    state.mode = AppMode::Paused;
    app_.Tick(0.05f, 1.0f, 0.0f);
    EXPECT_EQ(state.lan.inputSequence, 3u);
    // The local step never runs under a host.
    EXPECT_EQ(Game().clock.second, start);
}

TEST_F(ApplicationTick, ALanSessionMovesTheBodyOnlyWhileInputIsActive) {
    FrontEndState& state = State();
    state.runningGame = testing::MakeFlatSession();
    Game().playerId = CreatePlayerEntity(Game().world);
    Game().lanActionHook = [](const std::string&, uint64_t) {};
    state.lan.sessionToken = "token";
    auto moved = [this](float forward) {
        // Copied before the tick, and the body is looked up again by id after it, so no entity
        // pointer is held across the step.
        const WorldPosition start = Game().world.FindEntity(Game().playerId)->position;
        app_.Tick(0.05f, forward, 0.0f);
        return WorldPosition::PlanarDistance(start, Game().world.FindEntity(Game().playerId)->position);
    };
    state.mode = AppMode::Playing;
    EXPECT_EQ(moved(1.0f), 0.0);  // not connected
    state.lan.connected = true;
    // More than 0.4 in 0.05 s means a speed above 8 units a second.
    EXPECT_GT(moved(1.0f), 0.4);
    state.mode = AppMode::Paused;
    EXPECT_EQ(moved(1.0f), 0.0);  // connected but not playing
}

}  // namespace
}  // namespace vantrel
