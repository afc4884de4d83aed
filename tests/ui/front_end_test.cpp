/*
 * Menu commands, wheel steps and typed characters are fed to a FrontEndState, and the tests read
 * back its screen, mode, selection and request flags. Confirm acts on the selected row, so a test
 * first steps to a row or sets the selection directly. Quitting and cancelling are recorded as
 * flags on the state. The settings tests also change the graphics level and its file path, which
 * are shared by the whole process, and set them again at the end.
 */
#include "ui/screens/front_end.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include <filesystem>
#include <fstream>

#include "audio/engine/audio.h"
#include "core/settings/graphics_level.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"
#include "tests/ui/ui_test_support.h"

namespace vantrel {
namespace {

using testing::Labels;

constexpr MenuCommand kUp = MenuCommand::Up, kDown = MenuCommand::Down, kConfirm = MenuCommand::Confirm,
                      kBack = MenuCommand::Back, kTab = MenuCommand::Tab;

TEST(FrontEnd, TitleRowsWrapAndBackDoesNothing) {
    FrontEndState state;
    EXPECT_EQ(Labels(state), (std::vector<std::string>{"NEW GAME", "LOAD GAME", "QUIT", "CREDITS"}));
    // With four rows, Up from row 0 lands on row 3 and Down from there returns to row 0.
    HandleMenuCommand(state, kUp);
    EXPECT_EQ(state.selection, 3u);
    HandleMenuCommand(state, kDown);
    EXPECT_EQ(state.selection, 0u);
    HandleMenuCommand(state, kBack);
    EXPECT_EQ(state.screen, ScreenId::Title);
    EXPECT_EQ(ScreenTitle(state.screen), "Vantrel: Embermoor");
    EXPECT_EQ(ScreenTitle(ScreenId::Credits), "CREDITS");
    EXPECT_EQ(ScreenTitle(ScreenId::Settings), "SETTINGS - LEFT / RIGHT TO ADJUST");
    // A screen number without a title gives an empty string instead of failing.
    EXPECT_EQ(ScreenTitle(static_cast<ScreenId>(29)), "");
}

TEST(FrontEnd, DownThreeTimesAndConfirmOpensCreditsAndEachLeavingKeyReturns) {
    for (MenuCommand leave : {kBack, kConfirm, kTab}) {
        FrontEndState state;
        // Three steps go from row 0 to row 3, CREDITS. Opening the screen then sets the selection
        // back to 0.
        for (int i = 0; i < 3; ++i) HandleMenuCommand(state, kDown);
        HandleMenuCommand(state, kConfirm);
        ASSERT_EQ(state.screen, ScreenId::Credits);
        EXPECT_EQ(state.selection, 0u);
        HandleMenuCommand(state, kDown);  // does nothing on the credits
        EXPECT_EQ(state.screen, ScreenId::Credits);
        HandleMenuCommand(state, leave);
        EXPECT_EQ(state.screen, ScreenId::Title) << static_cast<int>(leave);
    }
}

TEST(FrontEnd, QuitRowRequestsQuitAndUnassignedCodesDoNothing) {
    FrontEndState state;
    // Row 2 of the title is QUIT. The two casts below pass numbers that must change neither the
    // selection nor the quit flag.
    state.selection = 2;
    HandleMenuCommand(state, static_cast<MenuCommand>(9));
    HandleMenuCommand(state, static_cast<MenuCommand>(11));
    EXPECT_FALSE(state.quitRequested);
    EXPECT_EQ(state.selection, 2u);
    HandleMenuCommand(state, kConfirm);
    EXPECT_TRUE(state.quitRequested);
}

TEST(FrontEnd, PauseMenuResumesAndQuitsToTheTitle) {
    FrontEndState state;
    state.runningGame = testing::MakeFlatSession();
    state.mode = AppMode::Playing;
    HandleMenuCommand(state, kBack);  // Esc in play pauses
    ASSERT_EQ(state.mode, AppMode::Paused);
    ASSERT_EQ(state.screen, ScreenId::Paused);
    EXPECT_EQ(Labels(state).size(), 6u);
    HandleMenuCommand(state, kBack);  // and Esc on the pause menu resumes
    EXPECT_EQ(state.mode, AppMode::Playing);

    // An error during play pauses the game and keeps the session; it is let go when the player
    // quits to the title.
    ShowRuntimeError(state, "boom");
    EXPECT_EQ(state.mode, AppMode::Paused);
    EXPECT_EQ(state.statusMessage, "Runtime error: boom");
    state.selection = 3;  // QUIT TO MAIN MENU
    HandleMenuCommand(state, kConfirm);
    EXPECT_EQ(state.mode, AppMode::MainMenu);
    EXPECT_EQ(state.screen, ScreenId::Title);
    EXPECT_FALSE(state.runningGame);
}

TEST(FrontEnd, RuntimeErrorWithoutAGameOnlyShowsTheMessage) {
    FrontEndState state;
    // A screen other than the title is opened first, so that a jump back to the title would be
    // noticed.
    OpenScreen(state, ScreenId::Credits);
    ShowRuntimeError(state, "bad");
    EXPECT_EQ(state.mode, AppMode::MainMenu);
    EXPECT_EQ(state.screen, ScreenId::Credits);
    EXPECT_EQ(state.statusMessage, "Runtime error: bad");
}

// graphics.hm is replaced whole: a link in its place is not followed out of
// the run folder, and a pipe there does not hold the game.
TEST(FrontEnd, DistantTerrainReplacesALinkOrAPipeInsteadOfWritingThroughIt) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vantrel_settings_hostile_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "run");
    const std::filesystem::path settings = dir / "run" / "graphics.hm";
    const std::filesystem::path outside = dir / "outside.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // anything reads it.
    std::ofstream(outside) << "not the game's";
    std::filesystem::create_symlink(outside, settings);
    SetGraphicsSettingsPath(settings);
    SetGraphicsLevel(0);
    CycleDistantTerrainLevel(1);
    std::ifstream kept(outside);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "not the game's");
    // symlink_status looks at the entry itself. Following the link would find outside.txt, a
    // regular file, and the check would pass even with the link still in place.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(settings)));
    std::ifstream written(settings);
    std::getline(written, text);
    EXPECT_EQ(text, "1");

    std::filesystem::remove(settings);
    ASSERT_EQ(::mkfifo(settings.c_str(), 0644), 0);
    const auto start = std::chrono::steady_clock::now();
    // Opening a pipe for writing normally waits for a reader, and there is none here, so writing
    // straight to the path would hang.
    CycleDistantTerrainLevel(1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(settings)));
    // One entry means that no temporary file stays behind beside the settings.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "run"), std::filesystem::directory_iterator()), 1);
    // The path is cleared before the folder is removed, so later tests do not go on using a file
    // in it.
    SetGraphicsSettingsPath({});
    SetGraphicsLevel(1);
    std::filesystem::remove_all(dir);
}

TEST(FrontEnd, SettingsAdjustMusicAndDistantTerrain) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vantrel_settings_test";
    std::filesystem::remove_all(dir);
    // The folder has just been removed and is not made again here, so saving the level has to
    // create it.
    SetGraphicsSettingsPath(dir / "graphics.hm");
    SetGraphicsLevel(0);
    Audio::SetVolume(1, 0.5f);

    FrontEndState state;
    state.runningGame = testing::MakeFlatSession();
    state.mode = AppMode::Paused;
    OpenScreen(state, ScreenId::Settings);
    EXPECT_EQ(Labels(state), (std::vector<std::string>{"MUSIC: 50", "DISTANT TERRAIN: Off",
                                                       "SOUND EFFECTS: DISABLED", "BACK"}));
    EXPECT_FALSE(BuildMenuOptions(state)[2].enabled);
    HandleMenuCommand(state, MenuCommand::Right);
    EXPECT_NEAR(Audio::GetVolume(1), 0.6f, 1e-6f);
    // One step is 0.1, so six more from 0.6 would reach 1.2 without a limit.
    for (int i = 0; i < 6; ++i) HandleMenuCommand(state, MenuCommand::Right);
    EXPECT_EQ(Audio::GetVolume(1), 1.0f);  // the engine clamps
    EXPECT_EQ(Labels(state)[0], "MUSIC: 100");

    HandleMenuCommand(state, kDown);
    // The levels form a ring from 0 to 2, so one step left of Off (0) is Full, stored as 2.
    HandleMenuCommand(state, MenuCommand::Left);  // Off -> Full, written at once
    EXPECT_EQ(DistantTerrainLevelName(), "Full");
    std::ifstream written(dir / "graphics.hm");
    std::string text;
    std::getline(written, text);
    EXPECT_EQ(text, "2");
    HandleMenuCommand(state, MenuCommand::Right);  // Full -> Off
    EXPECT_EQ(DistantTerrainLevelName(), "Off");

    // This moves from row 1 to row 2, SOUND EFFECTS, which is disabled.
    HandleMenuCommand(state, kDown);
    HandleMenuCommand(state, kConfirm);  // the disabled row does nothing
    EXPECT_EQ(state.screen, ScreenId::Settings);
    HandleMenuCommand(state, kUp);
    HandleMenuCommand(state, kUp);
    HandleMenuCommand(state, kUp);  // masking wraps 0 -> 3
    EXPECT_EQ(state.selection, 3u);
    // Row 3 is BACK, which returns to the pause menu and leaves the game paused.
    HandleMenuCommand(state, kConfirm);
    EXPECT_EQ(state.screen, ScreenId::Paused);
    EXPECT_EQ(state.mode, AppMode::Paused);
    SetGraphicsSettingsPath({});
    SetGraphicsLevel(1);
    std::filesystem::remove_all(dir);
}

TEST(FrontEnd, LoadingTakesOnlyBackAsCancel) {
    FrontEndState state;
    state.mode = AppMode::Loading;
    OpenScreen(state, ScreenId::LoadingWorld);
    // While loading, Down and Confirm must leave the selection and the cancel flag as they are.
    HandleMenuCommand(state, kDown);
    HandleMenuCommand(state, kConfirm);
    EXPECT_FALSE(state.cancelRequested);
    EXPECT_EQ(state.selection, 0u);
    HandleMenuCommand(state, kBack);
    EXPECT_TRUE(state.cancelRequested);
}

TEST(FrontEnd, WheelAndRowSelection) {
    FrontEndState state;
    HandleMenuWheel(state, -2, 300, 100);  // two notches toward the user
    EXPECT_EQ(state.selection, 2u);
    HandleMenuWheel(state, 0, 300, 100);
    EXPECT_EQ(state.selection, 2u);
    // The rows are 0 to 3. A row past the end is ignored, not clamped to 3, so the selection stays
    // at 2.
    SelectMenuRow(state, 4, -1);  // beyond the four rows
    EXPECT_EQ(state.selection, 2u);
    SelectMenuRow(state, 1, -1);
    EXPECT_EQ(state.selection, 1u);
    // Neither the pointer nor the wheel may move the selection while a world loads.
    state.mode = AppMode::Loading;
    SelectMenuRow(state, 0, -1);
    HandleMenuWheel(state, 1, 300, 100);
    EXPECT_EQ(state.selection, 1u);
}

TEST(FrontEnd, TypingTheNameKeepsPrintableCharactersUpToTwentyFour) {
    FrontEndState state;
    state.draftCharacter.name.clear();
    state.statusMessage = "old";
    // Plain char may be signed, so the cast keeps codes above 127 from turning negative. The tab
    // is dropped without ending the input, and typing clears the old status message.
    for (char c : std::string("Ab\tc")) TypeCharacterName(state, static_cast<unsigned char>(c));
    EXPECT_EQ(state.draftCharacter.name, "Abc");
    EXPECT_TRUE(state.statusMessage.empty());
    // Code 8 is backspace and takes off the last character.
    TypeCharacterName(state, 8);
    EXPECT_EQ(state.draftCharacter.name, "Ab");
    // The name holds 2 characters, so 22 of the 30 fit and the other 8 are dropped.
    for (int i = 0; i < 30; ++i) TypeCharacterName(state, 'x');
    EXPECT_EQ(state.draftCharacter.name.size(), 24u);
}

}  // namespace
}  // namespace vantrel
