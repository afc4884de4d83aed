#include "ui/screens/save_slot_screens.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/definitions/object_definitions.h"
#include "core/progress/generation_progress.h"
#include "save/slots/save_slots.h"
#include "session/game_session.h"
#include "tests/rules/item_test_support.h"
#include "tests/save/legacy_save_builder.h"
#include "tests/support/session_fixture.h"
#include "ui/screens/front_end.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// A front end over a saves folder of its own whose worlds are flat.
class SaveSlotScreens : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vantrel_slots_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        WorldBuildServices& services = state_.services;
        services.objects = &ObjectDefinitionRegistry::BuiltIn();
        services.items = &testing::GameItems();
        services.savesDir = dir_;
        services.terrain = false;
        services.civilisation = false;
        services.log = [this](const std::string& line) { log_.push_back(line); };
    }
    void TearDown() override { fs::remove_all(dir_); }

    void WriteSlot(int slot, uint64_t seed) {
        SavedGame game;
        game.seed = seed;
        std::string message;
        ASSERT_TRUE(WriteSaveAtomically(SaveSlotPath(dir_, slot), game, message, testing::GameItems())) << message;
    }

    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const MenuOption& row : BuildMenuOptions(state_)) labels.push_back(row.label);
        return labels;
    }

    void Press(MenuCommand command, int times = 1) {
        for (int i = 0; i < times; ++i) HandleMenuCommand(state_, command);
    }

    fs::path dir_;
    FrontEndState state_;
    std::vector<std::string> log_;
};

TEST_F(SaveSlotScreens, RowsShowEmptySavedAndInvalidSlots) {
    WriteSlot(1, 77);
    fs::create_directories(dir_);
    std::ofstream(SaveSlotPath(dir_, 3)) << "not a save";
    Press(MenuCommand::Down);
    Press(MenuCommand::Confirm);  // LOAD GAME on the title
    ASSERT_EQ(state_.screen, ScreenId::LoadGame);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"SLOT 1 - Tile 0,0 - Seed 77", "SLOT 2 - EMPTY", "SLOT 3 - INVALID",
                                                  "BACK"}));
    // Loading the invalid slot shows the reader's message and stays.
    Press(MenuCommand::Up, 2);
    ASSERT_EQ(state_.selection, 2u);
    Press(MenuCommand::Confirm);
    EXPECT_EQ(state_.screen, ScreenId::LoadGame);
    EXPECT_EQ(state_.mode, AppMode::MainMenu);
    EXPECT_NE(state_.statusMessage, "");
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), "Load rejected: " + state_.statusMessage);
    // Esc (and the BACK row) leave the list for the title.
    Press(MenuCommand::Back);
    EXPECT_EQ(state_.screen, ScreenId::Title);
    OpenScreen(state_, ScreenId::LoadGame);
    Press(MenuCommand::Up);
    Press(MenuCommand::Confirm);
    EXPECT_EQ(state_.screen, ScreenId::Title);
    EXPECT_EQ(state_.mode, AppMode::MainMenu);
}

TEST_F(SaveSlotScreens, DeleteAsksTwiceForTheSameSlot) {
    WriteSlot(3, 5);
    state_.runningGame = testing::MakeFlatSession();
    state_.mode = AppMode::Paused;
    OpenScreen(state_, ScreenId::LoadGame);
    Press(MenuCommand::Down);
    Press(MenuCommand::Delete);
    EXPECT_EQ(state_.pendingDeleteSlot, 2);
    EXPECT_EQ(state_.statusMessage, "Click Delete or press DELETE again to delete slot 2");
    Press(MenuCommand::Down);
    Press(MenuCommand::Delete);  // the move cancelled slot 2; slot 3 is asked for
    EXPECT_EQ(state_.pendingDeleteSlot, 3);
    EXPECT_TRUE(fs::exists(SaveSlotPath(dir_, 3)));
    Press(MenuCommand::Delete);
    EXPECT_EQ(state_.statusMessage, "SAVE DELETED");
    EXPECT_EQ(state_.pendingDeleteSlot, 0);
    EXPECT_FALSE(fs::exists(SaveSlotPath(dir_, 3)));
    EXPECT_EQ(Labels()[2], "SLOT 3 - EMPTY");
    // An empty slot, twice.
    Press(MenuCommand::Delete, 2);
    EXPECT_EQ(state_.statusMessage, "Slot is empty");
    // Delete on BACK does nothing; the running game is never touched.
    Press(MenuCommand::Down);
    Press(MenuCommand::Delete);
    EXPECT_EQ(state_.pendingDeleteSlot, 0);
    EXPECT_TRUE(state_.runningGame);
    EXPECT_EQ(state_.mode, AppMode::Paused);
    EXPECT_FALSE(DeleteSlot(state_, 4));
    EXPECT_EQ(state_.statusMessage, "Invalid slot");
}

TEST_F(SaveSlotScreens, ASlotThatCannotBeRemovedSaysWhy) {
    fs::create_directories(SaveSlotPath(dir_, 1) / "inside");
    RefreshSlotSummaries(state_);
    EXPECT_FALSE(DeleteSlot(state_, 1));
    EXPECT_EQ(state_.statusMessage.rfind("Could not delete save: ", 0), 0u) << state_.statusMessage;
    EXPECT_TRUE(fs::exists(SaveSlotPath(dir_, 1)));
}

TEST_F(SaveSlotScreens, LoadingBuildsTheSavedGameAndACancelKeepsTheOldOne) {
    WriteSlot(2, 91);
    state_.runningGame = testing::MakeFlatSession();
    state_.characterMenu.trackedQuestId = 4;
    GameSession* old = state_.runningGame.get();
    state_.mode = AppMode::Paused;
    OpenScreen(state_, ScreenId::LoadGame);
    // Esc during the build: back to the pause menu with the old game.
    int reports = 0;
    state_.progress.callback = [this, &reports](const GenerationProgress&) {
        ++reports;
        EXPECT_EQ(state_.mode, AppMode::Loading);
        state_.cancelRequested = true;
        throw GenerationCancelled();
    };
    Press(MenuCommand::Down);
    Press(MenuCommand::Confirm);
    EXPECT_GT(reports, 0);
    EXPECT_EQ(state_.mode, AppMode::Paused);
    EXPECT_EQ(state_.screen, ScreenId::Paused);
    EXPECT_EQ(state_.statusMessage, "World generation cancelled");
    EXPECT_EQ(state_.runningGame.get(), old);
    EXPECT_EQ(state_.characterMenu.trackedQuestId, 4u);  // still the old game's quest
    // A second load runs: the earlier Esc does not cancel it.
    state_.progress.callback = nullptr;
    EXPECT_TRUE(LoadSlot(state_, 2));
    EXPECT_EQ(state_.mode, AppMode::Playing);
    EXPECT_EQ(state_.screen, ScreenId::Inventory);
    ASSERT_TRUE(state_.runningGame);
    EXPECT_NE(state_.runningGame.get(), old);
    EXPECT_EQ(state_.runningGame->seed, 91u);
    EXPECT_EQ(state_.progress.stage, "World ready");
    EXPECT_EQ(state_.characterMenu.trackedQuestId, 0u);  // quest ids start over in the loaded game
    // Without a game to go back to, a failed build ends on the title.
    state_.runningGame.reset();
    state_.progress.callback = [](const GenerationProgress&) { throw std::runtime_error("Disk gone"); };
    EXPECT_FALSE(LoadSlot(state_, 2));
    EXPECT_EQ(state_.mode, AppMode::MainMenu);
    EXPECT_EQ(state_.screen, ScreenId::Title);
    EXPECT_EQ(state_.statusMessage, "Disk gone");
}

TEST_F(SaveSlotScreens, SavingThenLoadingGivesBackTheSameRecord) {
    state_.runningGame = testing::MakeFlatSession();
    std::string error;
    ASSERT_TRUE(state_.runningGame->GiveItem("health_potion", 2, error)) << error;
    state_.runningGame->profile.name = "Mira Vell";
    // Only a paused game is saved.
    state_.mode = AppMode::Playing;
    EXPECT_FALSE(SaveSlot(state_, 1));
    EXPECT_EQ(state_.statusMessage, "Pause before saving");
    state_.mode = AppMode::Paused;
    EXPECT_FALSE(SaveSlot(state_, 0));
    EXPECT_EQ(state_.statusMessage, "Invalid slot");
    EXPECT_FALSE(fs::exists(dir_));

    OpenScreen(state_, ScreenId::SaveGame);
    EXPECT_EQ(Labels()[0], "SLOT 1 - EMPTY");
    Press(MenuCommand::Confirm);
    EXPECT_EQ(state_.statusMessage, "GAME SAVED");
    EXPECT_EQ(state_.mode, AppMode::Paused);
    EXPECT_EQ(state_.screen, ScreenId::SaveGame);
    EXPECT_EQ(log_.back(), "Saved game and inventory to slot 1");
    EXPECT_EQ(Labels()[0], "SLOT 1 - Tile 0,0 - Seed 1");
    SavedGame saved;
    state_.runningGame->CaptureSavedGame(saved);

    Press(MenuCommand::Back);
    ASSERT_EQ(state_.screen, ScreenId::Paused);
    OpenScreen(state_, ScreenId::LoadGame);
    Press(MenuCommand::Confirm);
    ASSERT_EQ(state_.mode, AppMode::Playing);
    SavedGame loaded;
    state_.runningGame->CaptureSavedGame(loaded);
    EXPECT_TRUE(loaded == saved);
    EXPECT_EQ(loaded.character.name, "Mira Vell");

    // A save the writer refuses leaves the slot and says why.
    state_.mode = AppMode::Paused;
    fs::remove(SaveSlotPath(dir_, 2));
    fs::create_directories(SaveSlotPath(dir_, 2) / "inside");
    EXPECT_FALSE(SaveSlot(state_, 2));
    EXPECT_NE(state_.statusMessage, "GAME SAVED");
    EXPECT_EQ(log_.back(), "Save failed: " + state_.statusMessage);
}

// Saves edited by hand, their checksum made right, that would put the player
// off the map or far above any ground, or turn them far beyond a turn (a
// game where the player never moves again): LOAD GAME refuses each with the
// reader's message, the slot lists as INVALID, and the running game stays.
TEST_F(SaveSlotScreens, HandEditedSavesThatWouldTrapThePlayerAreNotLoaded) {
    WriteSlot(1, 33);
    std::ifstream in(SaveSlotPath(dir_, 1), std::ios::binary);
    const std::vector<uint8_t> good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    state_.runningGame = testing::MakeFlatSession();
    GameSession* running = state_.runningGame.get();
    state_.mode = AppMode::Paused;
    const auto bits = [](float value) {
        uint64_t out = 0;
        std::memcpy(&out, &value, 4);
        return out;
    };
    const struct {
        size_t offset;  // in the header
        size_t width;
        uint64_t value;
        const char* message;
    } cases[] = {
        {24, 8, 1000, "Player tile outside the continent"},        // tile x
        {44, 4, bits(1e30f), "Player height outside any ground"},  // local y
        {52, 4, bits(3e38f), "Invalid player orientation"},        // yaw
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = good;
        for (size_t i = 0; i < c.width; ++i) file[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
        testing::Reseal(file);
        std::ofstream(SaveSlotPath(dir_, 1), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        OpenScreen(state_, ScreenId::LoadGame);
        EXPECT_EQ(Labels()[0], "SLOT 1 - INVALID") << c.message;
        Press(MenuCommand::Confirm);
        EXPECT_EQ(state_.statusMessage, c.message);
        EXPECT_EQ(log_.back(), std::string("Load rejected: ") + c.message);
        EXPECT_EQ(state_.runningGame.get(), running);
        EXPECT_EQ(state_.mode, AppMode::Paused);
    }
}

}  // namespace
}  // namespace vantrel
