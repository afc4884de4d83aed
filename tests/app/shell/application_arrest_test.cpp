// The arrest demand a play step leaves open, answered on the conversation
// screen the application tick opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/application.h"
#include "core/definitions/object_definitions.h"
#include "session/game_session.h"
#include "tests/rules/item_test_support.h"
#include "tests/support/session_fixture.h"
#include "ui/screens/front_end.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

TEST(ApplicationArrest, TheTickOpensTheThreeAnswers) {
    const fs::path dir = fs::temp_directory_path() / ("vantrel_arrest_" + std::to_string(getpid()));
    {
        Application app(ObjectDefinitionRegistry::BuiltIn(), dir / "saves", {}, testing::GameItems(), false, {});
        FrontEndState& state = app.Screens();
        state.runningGame = testing::MakeFlatSession();
        state.mode = AppMode::Playing;
        GameSession& game = *state.runningGame;
        game.refinement.jail.cases[3].offences = 3;
        game.refinement.jail.pendingArrestCase = 3;
        game.economy.gold = 150;
        app.Tick(0.05f, 0.0f, 0.0f);
        ASSERT_EQ(state.mode, AppMode::InGameScreen);
        ASSERT_EQ(state.screen, ScreenId::Conversation);
        const std::vector<MenuOption> rows = BuildMenuOptions(state);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].label, "Resist arrest");
        EXPECT_EQ(rows[1].label, "Pay fine - 150 gold");
        EXPECT_TRUE(rows[1].enabled);  // exactly the fine
        EXPECT_EQ(rows[2].label, "Go to jail");
        HandleMenuCommand(state, MenuCommand::Down);
        HandleMenuCommand(state, MenuCommand::Down);
        EXPECT_EQ(state.selection, 2u);
        HandleMenuCommand(state, MenuCommand::Down);
        EXPECT_EQ(state.selection, 0u);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vantrel
