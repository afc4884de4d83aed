/*
 * Feeds key presses to the test control panel and checks what they do to the panel's own row and
 * equipment set and to the speeds kept in the session. The rows' text is built from both, and the
 * equipment set goes into the session's inventory.
 */
#include "devlab/test_controls.h"

#include <gtest/gtest.h>

#include "platform/input/virtual_keys.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

TEST(TestControls, KeysMoveRowsAndClampTheValues) {
    const auto game = testing::MakeFlatSession();
    TestControlPanel panel;
    panel.open = true;
    panel.HandleKey(vk::kUp, false, game.get());
    // The selection wraps over three rows: up from row 0 gives 2, and down from 2 gives 0.
    EXPECT_EQ(panel.row, 2);
    panel.HandleKey(vk::kDown, false, game.get());
    EXPECT_EQ(panel.row, 0);
    panel.HandleKey(vk::kLeft, false, game.get());
    // 1.0 is already the lowest player speed, so left changes nothing.
    EXPECT_FLOAT_EQ(game->moveScale, 1.0f);
    game->moveScale = 9.75f;
    panel.HandleKey(vk::kRight, false, game.get());
    panel.HandleKey(vk::kRight, false, game.get());
    // 9.75 lies less than two steps below the top, so the second press has to stop at 10.
    EXPECT_FLOAT_EQ(game->moveScale, 10.0f);
    panel.HandleKey(vk::kRight, true, game.get());  // an auto-repeat changes nothing
    panel.row = 1;
    game->timeScale = 60.0f;
    panel.HandleKey(vk::kRight, false, game.get());
    EXPECT_FLOAT_EQ(game->timeScale, 60.0f);
    game->timeScale = 0.0f;
    panel.HandleKey(vk::kLeft, false, game.get());
    EXPECT_FLOAT_EQ(game->timeScale, 0.0f);
    panel.row = 2;
    panel.HandleKey(vk::kLeft, false, game.get());
    // The equipment set wraps instead of clamping: left from 0 gives 5, the last of six.
    EXPECT_EQ(panel.equipmentSet, 5);
    // A held escape is ignored like other repeats; only a fresh press closes the panel.
    panel.HandleKey(vk::kEscape, true, game.get());
    EXPECT_TRUE(panel.open);
    panel.HandleKey(vk::kEscape, false, game.get());
    EXPECT_FALSE(panel.open);
}

TEST(TestControls, RowsShowBarsAndNumbers) {
    const auto game = testing::MakeFlatSession();
    TestControlPanel panel;
    panel.equipmentSet = 5;
    panel.row = 2;
    game->moveScale = 1.0f;
    game->timeScale = 1.0f;
    auto rows = TestControlRows(panel, *game);
    // The bar has 20 cells: 1 of 10 fills two, while a time speed of 1 of 60 is a third of a cell
    // and shows none.
    EXPECT_EQ(rows[0], "  Player Speed   [##------------------] 1.00x");
    EXPECT_EQ(rows[1], "  Time Speed     [--------------------] 1.000x");
    // Sets are counted from 1 on screen, so index 5 reads 6/6.
    EXPECT_EQ(rows[2], "> FPS kit 6/6 [ENTER add]");
    game->moveScale = 10.0f;
    game->timeScale = 60.0f;
    rows = TestControlRows(panel, *game);
    EXPECT_EQ(rows[0], "  Player Speed   [####################] 10.0x");
    EXPECT_EQ(rows[1], "  Time Speed     [####################] 60.00x");
}

TEST(TestControls, EquipmentSetGivesWhatIsMissingOnce) {
    const auto game = testing::MakeFlatSession();
    GiveTestEquipmentSet(*game, 3);
    const size_t given = game->inventory.List().size();
    EXPECT_EQ(given, TestEquipmentSet(3).size());
    GiveTestEquipmentSet(*game, 3);
    EXPECT_EQ(game->inventory.List().size(), given);
}

}  // namespace
}  // namespace vantrel
