// The real start-up, frame loop and window procedure in this process, driven
// by events pushed through SDL the way the window system delivers them.
// VANTREL_SNAPSHOT_DIR, when set, receives a PNG of each screen reached.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/primitives/ui_frame_state.h"
#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "core/progress/generation_progress.h"
#include "core/tuning/tuning_registry.h"
#include "devlab/lab_state.h"
#include "devlab/test_controls.h"
#include "platform/fs/executable_folder.h"
#include "platform/image/png_image.h"
#include "platform/input/virtual_keys.h"
#include "render/presentation/letterbox.h"
#include "render/presentation/palette_presenter.h"
#include "save/slots/save_slots.h"
#include "session/game_session.h"
#include "tests/app/shell/private_run_folder.h"
#include "tests/support/session_fixture.h"
#include "ui/input/input_state.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/front_end.h"
#include "ui/screens/travel/travel_map.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
const fs::path kBuildRunDir = VANTREL_TEST_RUN_DIR;
// A folder of its own, so that the game run by other tests at the same time
// keeps its own logs.
const fs::path& RunDir() {
    static const fs::path dir = testing::MakePrivateRunFolder(kBuildRunDir, "shell");
    return dir;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GameShellTest : public ::testing::Test {
protected:
    // One start-up for the suite: it loads every start-up texture.
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) return;
        // SDL's dummy driver stands in for a sound card, so the music thread runs.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // Held for the process, so that the leak checker at exit can still
        // name the system libraries (and apply their suppressions).
        static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)held;
        StartupOptions options;
        options.folder = RunDir();
        options.windowed = true;
        options.showDialogs = false;
        startExitCode_ = -1;
        shell_ = StartGameShell(options, startExitCode_);
    }
    static void TearDownTestSuite() {
        shell_.reset();
        if (std::getenv("DISPLAY") != nullptr) fs::remove_all(RunDir());
    }

    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
        ASSERT_TRUE(shell_) << startExitCode_;
        ASSERT_EQ(startExitCode_, 0);
        ResetToTitle();
    }

    void ResetToTitle() {
        FrontEndState& state = State();
        state.mode = AppMode::MainMenu;
        OpenScreen(state, ScreenId::Title);
        state.quitRequested = false;
        state.cancelRequested = false;
        shell_->appRunning = true;
    }

    FrontEndState& State() { return shell_->app->Screens(); }

    // Runs loop passes until one has drawn a frame (a pass that only waits
    // for the frame interval leaves the frame clock alone).
    void DrawOneFrame() {
        for (int i = 0; i < 1000; ++i) {
            const int64_t before = shell_->frameClock;
            ASSERT_TRUE(RunFramePass(*shell_));
            if (shell_->frameClock != before) return;
        }
        FAIL() << "no frame drawn";
    }

    void PushKey(int virtualKey, bool repeat = false, uint16_t mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFromVirtualKey(virtualKey));
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // A point of the 640 x 360 picture in window pixels.
    void WindowPoint(float ux, float uy, int32_t& x, int32_t& y) const {
        const LetterboxRect rect = FitLetterbox(shell_->clientWidth, shell_->clientHeight);
        x = rect.x + static_cast<int32_t>(ux * static_cast<float>(rect.width) / 640.0f);
        y = rect.y + static_cast<int32_t>(uy * static_cast<float>(rect.height) / 360.0f);
    }

    void PushMouse(float ux, float uy, bool press) {
        SDL_Event event{};
        int32_t x = 0;
        int32_t y = 0;
        WindowPoint(ux, uy, x, y);
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        if (!press) return;
        SDL_Event button{};
        button.type = SDL_MOUSEBUTTONDOWN;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = SDL_PRESSED;
        button.button.x = x;
        button.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&button), 1);
    }

    void PushText(const std::string& text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        ASSERT_LT(text.size(), sizeof(event.text.text));
        std::copy(text.begin(), text.end(), event.text.text);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    void PushWheel(int32_t notches) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // What the player sees, read back from the window after presenting.
    void Snapshot(const std::string& name) {
        const char* dir = std::getenv("VANTREL_SNAPSHOT_DIR");
        if (dir == nullptr) return;
        fs::create_directories(dir);
        shell_->app->RenderFrame();
        shell_->presenter->Present(shell_->clientWidth, shell_->clientHeight);
        RgbaImage image{static_cast<uint32_t>(shell_->clientWidth), static_cast<uint32_t>(shell_->clientHeight), {}};
        image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, shell_->clientWidth, shell_->clientHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        FlipRows(image);
        EXPECT_TRUE(WritePngFile(fs::path(dir) / (name + ".png"), image));
    }

    static inline std::unique_ptr<GameShell> shell_;
    int32_t handX_ = 0;  // where the hand has moved the mouse, in window pixels
    int32_t handY_ = 0;
    static inline int startExitCode_ = -1;
};

// The scenarios share one start-up per test process: each begins on the
// title of the main menu.
class GameShellScenarios : public GameShellTest {
protected:
    void StartUpLogsContentThenTheMainMenu() {
        const std::string log = ReadText(RunDir() / "world-chapter15.log");
        EXPECT_EQ(log.rfind("Content loaded: ", 0), 0u) << log;
        EXPECT_NE(log.find("\nItems loaded: "), std::string::npos);
        EXPECT_NE(log.find("\nApplication starts at Main Menu; no gameplay World\n"), std::string::npos);
        EXPECT_NE(log.find("\nAudio: "), std::string::npos);
        EXPECT_NE(log.find("; music on"), std::string::npos) << log;
        EXPECT_EQ(State().mode, AppMode::MainMenu);
        EXPECT_EQ(State().screen, ScreenId::Title);
    }

    void KeysPushedThroughSdlWalkTheTitleMenu() {
        DrawOneFrame();
        Snapshot("title");
        for (int i = 0; i < 3; ++i) PushKey(vk::kDown);
        PushKey(vk::kDown, true);  // an auto-repeat issues no command
        DrawOneFrame();
        EXPECT_EQ(State().selection, 3u);
        Snapshot("title_credits_selected");
        PushKey(vk::kReturn);
        DrawOneFrame();
        EXPECT_EQ(State().screen, ScreenId::Credits);
        Snapshot("credits");
        PushKey(vk::kEscape);
        DrawOneFrame();
        EXPECT_EQ(State().screen, ScreenId::Title);
        EXPECT_EQ(State().selection, 0u);
        // Half a notch does nothing; two notches toward the user move down twice.
        PushWheel(-2);
        DrawOneFrame();
        EXPECT_EQ(State().selection, 2u);
    }

    void MouseHoverMarksARowAndAClickConfirmsIt() {
        DrawOneFrame();
        // Over the fourth row (CREDITS) at y 70 + 3 x 32.
        PushMouse(300.0f, 178.0f, false);
        DrawOneFrame();
        const UiFrameState& ui = TheUiFrameState();
        EXPECT_NEAR(ui.pointerX, 300.0f, 1.0f);
        EXPECT_NEAR(ui.pointerY, 178.0f, 1.0f);
        EXPECT_EQ(State().screen, ScreenId::Title);
        Snapshot("title_hover_credits");
        PushMouse(300.0f, 178.0f, true);
        DrawOneFrame();
        EXPECT_EQ(State().screen, ScreenId::Credits);
        // The credits' BACK row sits at y 305.
        PushMouse(300.0f, 315.0f, true);
        DrawOneFrame();
        EXPECT_EQ(State().screen, ScreenId::Title);
        // A press on the bar beside the picture runs nothing.
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = 0;
        press.button.y = 0;
        SDL_PushEvent(&press);
        DrawOneFrame();
        EXPECT_EQ(State().screen, ScreenId::Title);
    }

    void AFailingClickActionIsCaughtShownAndTheLoopGoesOn() {
        DrawOneFrame();
        TheUiFrameState().menuHitRegions.push_back(
            {0.0f, 0.0f, 640.0f, 360.0f, [](Application&) { throw std::runtime_error("broken button"); }, UiAction{}});
        PushMouse(320.0f, 180.0f, true);
        DrawOneFrame();
        EXPECT_EQ(State().statusMessage, "Runtime error: broken button");
        EXPECT_NE(ReadText(RunDir() / "world-chapter15.log").find("GAMEPLAY ERROR: broken button"), std::string::npos);
        Snapshot("title_runtime_error");
        DrawOneFrame();
    }

    void QuitRowEndsTheLoop() {
        DrawOneFrame();
        State().selection = 2;
        PushKey(vk::kReturn);
        EXPECT_FALSE(RunFramePass(*shell_) && RunFramePass(*shell_));
        EXPECT_TRUE(State().quitRequested);
    }

    void ThePauseAndSettingsScreensOfARunningGame() {
        FrontEndState& state = State();
        state.runningGame = testing::MakeFlatSession();
        state.mode = AppMode::Playing;
        DrawOneFrame();
        // Losing the focus in play pauses the game.
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&focus);
        DrawOneFrame();
        EXPECT_EQ(state.mode, AppMode::Paused);
        EXPECT_EQ(state.screen, ScreenId::Paused);
        Snapshot("paused");
        for (int i = 0; i < 5; ++i) PushKey(vk::kDown);
        PushKey(vk::kReturn);
        DrawOneFrame();
        EXPECT_EQ(state.screen, ScreenId::Settings);
        PushKey(vk::kDown);
        DrawOneFrame();
        Snapshot("settings");
        PushKey(vk::kEscape);
        DrawOneFrame();
        EXPECT_EQ(state.screen, ScreenId::Paused);
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&focus);
        ReturnToMainMenu(state);
        DrawOneFrame();
        EXPECT_FALSE(state.runningGame);
    }

    // The character menu of a flat game by keys and the mouse, as SDL
    // delivers them: Tab, ] and [, Left and Right, E and D, the message box,
    // and on the travel map the wheel, a drag, a marker click and its quote.
    void TheCharacterMenuByKeysAndTheMouse() {
        FrontEndState& state = State();
        state.runningGame = testing::MakeFlatSession();
        GameSession& game = *state.runningGame;
        game.playerId = CreatePlayerEntity(game.world);
        std::string error;
        ASSERT_TRUE(game.GiveItem("iron_sword", 1, error)) << error;
        ASSERT_TRUE(game.GiveItem("bread", 2, error)) << error;
        TravelDestination place;
        place.id = 77;
        place.kind = kDestinationVillage;
        place.name = "Marsh End";
        place.sitePosition = WorldPosition::FromWorldXZ(1200.0, 0.0);
        place.arrivalPoint = WorldPosition::FromWorldXZ(1200.0, 10.0);
        game.travelDestinations.push_back(place);
        game.discoveredDestinations.insert(place.id);
        state.mode = AppMode::Playing;
        DrawOneFrame();

        PushKey(vk::kTab);
        DrawOneFrame();
        ASSERT_EQ(state.mode, AppMode::InGameScreen);
        EXPECT_EQ(state.screen, ScreenId::Inventory);
        Snapshot("menu_items");
        PushKey(vk::kOem6);  // ]
        DrawOneFrame();
        EXPECT_EQ(state.screen, ScreenId::Spellbook);
        PushKey(vk::kOem4);  // [
        PushKey(vk::kOem4);
        DrawOneFrame();
        EXPECT_EQ(state.screen, ScreenId::CharacterSheet);
        PushKey(vk::kRight);
        DrawOneFrame();
        EXPECT_EQ(state.characterMenu.subPage[0], 1);
        PushKey(vk::kLeft);
        PushKey(vk::kLeft);
        DrawOneFrame();
        EXPECT_EQ(state.characterMenu.subPage[0], 4);
        Snapshot("menu_stats_deeds");
        PushKey(vk::kOem6);  // back to Items

        PushKey('E');  // the sword
        DrawOneFrame();
        EXPECT_TRUE(game.equipment.IsEquipped(game.inventory.List()[0].id));
        if (state.characterMenu.messageOpen) PushKey(vk::kReturn);
        PushKey(vk::kDown);
        PushKey('D');  // the bread
        DrawOneFrame();
        EXPECT_EQ(game.inventory.List().size(), 1u);
        EXPECT_EQ(game.worldItems.size(), 1u);
        ASSERT_TRUE(state.characterMenu.messageOpen);
        Snapshot("menu_dropped");
        PushKey('E');  // the box takes it and does nothing
        PushKey(vk::kReturn);
        DrawOneFrame();
        EXPECT_FALSE(state.characterMenu.messageOpen);
        EXPECT_TRUE(IsCharacterMenuOpen(state));

        // The travel map: the wheel zooms at the pointer, a drag pans, a
        // click picks the marker and "Fast travel" quotes it.
        PushKey('Q');
        PushKey(vk::kLeft);
        PushKey(vk::kLeft);
        DrawOneFrame();
        ASSERT_EQ(state.characterMenu.subPage[3], 1);
        PushMouse(126.0f, 154.0f, false);
        PushWheel(2);
        DrawOneFrame();
        EXPECT_NEAR(state.travelMap.zoom, 1.69, 1e-9);
        PushMouse(100.0f, 100.0f, true);
        PushMouse(150.0f, 100.0f, false);
        PushRelease(150.0f, 100.0f);
        DrawOneFrame();
        EXPECT_LT(state.travelMap.centreX, 0.45);
        EXPECT_FALSE(state.travelMap.pressed);
        CentreTravelMapOnPlayer(state);
        float x = 0.0f;
        float y = 0.0f;
        TravelMapScreenPoint(state.travelMap, 1200.0 / 16384.0 + 0.5, 0.5, x, y);
        DrawOneFrame();
        PushMouse(x, y, true);
        PushRelease(x, y);
        DrawOneFrame();
        EXPECT_EQ(state.travelMap.marker, 77u);
        Snapshot("menu_travel_marker");
        PushMouse(337.0f, 234.0f, true);  // Fast travel
        DrawOneFrame();
        EXPECT_EQ(state.screen, ScreenId::ConfirmJourney);
        Snapshot("menu_confirm_journey");
        PushKey(vk::kEscape);
        DrawOneFrame();
        EXPECT_TRUE(IsCharacterMenuOpen(state));
        PushKey(vk::kTab);
        DrawOneFrame();
        EXPECT_EQ(state.mode, AppMode::Playing);
        ReturnToMainMenu(state);
        DrawOneFrame();
    }

    // The pointer as SDL reports a real mouse: every move carries the
    // movement since the last (xrel, yrel). While mouse-look holds it
    // (relative mode) the pointer is hidden and kept at the window's centre,
    // so the moves and presses carry that point, not where the hand went.
    void MovePointer(float ux, float uy) {
        int32_t x = 0;
        int32_t y = 0;
        WindowPoint(ux, uy, x, y);
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        event.motion.xrel = x - handX_;
        event.motion.yrel = y - handY_;
        handX_ = x;
        handY_ = y;
        PointerPosition(event.motion.x, event.motion.y);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    void ClickPointer() {
        for (const bool down : {true, false}) {
            SDL_Event button{};
            button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            button.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            button.button.button = SDL_BUTTON_LEFT;
            button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            button.button.clicks = 1;
            PointerPosition(button.button.x, button.button.y);
            ASSERT_EQ(SDL_PushEvent(&button), 1);
        }
    }

    void PointerPosition(int32_t& x, int32_t& y) const {
        const bool held = SDL_GetRelativeMouseMode() == SDL_TRUE;
        x = held ? shell_->clientWidth / 2 : handX_;
        y = held ? shell_->clientHeight / 2 : handY_;
    }

    // A hand moving the mouse to a point in steps of a few pixels.
    void GlidePointer(float ux, float uy) {
        int32_t x = 0;
        int32_t y = 0;
        WindowPoint(ux, uy, x, y);
        const int32_t fromX = handX_;
        const int32_t fromY = handY_;
        for (int i = 1; i <= 8; ++i) {
            const float t = static_cast<float>(i) / 8.0f;
            const LetterboxRect rect = FitLetterbox(shell_->clientWidth, shell_->clientHeight);
            const float px = static_cast<float>(fromX) + t * static_cast<float>(x - fromX);
            const float py = static_cast<float>(fromY) + t * static_cast<float>(y - fromY);
            MovePointer((px - static_cast<float>(rect.x)) * 640.0f / static_cast<float>(rect.width),
                        (py - static_cast<float>(rect.y)) * 360.0f / static_cast<float>(rect.height));
        }
    }

    // F8 in play frees the pointer for the Developer Lab: its tabs answer
    // clicks where the pointer is, the moves turn no one, and F8 again
    // captures the pointer for mouse-look. The test controls (F3) likewise.
    void TheDeveloperLabByAPointer() {
        FrontEndState& state = State();
        state.runningGame = testing::MakeFlatSession();
        GameSession& game = *state.runningGame;
        game.playerId = CreatePlayerEntity(game.world);
        state.mode = AppMode::Playing;
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        SDL_RaiseWindow(window);
        SDL_SetWindowInputFocus(window);
        for (int i = 0; i < 20 && SDL_GetKeyboardFocus() != window; ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        ASSERT_EQ(SDL_GetKeyboardFocus(), window) << "the window takes no keyboard focus";
        WindowPoint(320.0f, 180.0f, handX_, handY_);
        DrawOneFrame();
        ClickPointer();  // a click in the window captures the pointer for play
        DrawOneFrame();
        ASSERT_TRUE(TheInputState().mouseLookActive);
        ASSERT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
        const Entity& body = *game.world.FindEntity(game.playerId);

        PushKey(vk::kF1 + 7);  // F8
        DrawOneFrame();
        LabState& lab = TheLabState();
        ASSERT_TRUE(lab.open);
        EXPECT_FALSE(TheInputState().mouseLookActive);
        EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
        Snapshot("lab_open");
        const float yaw = body.yaw;
        GlidePointer(170.0f, 35.0f);  // the Teleport tab
        ClickPointer();
        DrawOneFrame();
        EXPECT_EQ(lab.section, kLabSectionTeleport);
        GlidePointer(260.0f, 35.0f);  // Changes / Save
        ClickPointer();
        DrawOneFrame();
        EXPECT_EQ(lab.section, kLabSectionChanges);
        EXPECT_EQ(body.yaw, yaw);
        Snapshot("lab_changes");

        PushKey(vk::kF1 + 7);
        DrawOneFrame();
        EXPECT_FALSE(lab.open);
        EXPECT_TRUE(TheInputState().mouseLookActive);
        EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
        GlidePointer(420.0f, 180.0f);  // in play the moves turn the player
        DrawOneFrame();
        EXPECT_NE(body.yaw, yaw);

        PushKey(vk::kF1 + 2);  // F3
        DrawOneFrame();
        EXPECT_TRUE(TheTestControlPanel().open);
        EXPECT_FALSE(TheInputState().mouseLookActive);
        EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
        PushKey(vk::kF1 + 2);  // F3
        DrawOneFrame();
        EXPECT_FALSE(TheTestControlPanel().open);
        EXPECT_TRUE(TheInputState().mouseLookActive);

        // The first frames after a load write their stage lines with the
        // counters of the game.
        shell_->resetFlag = true;
        DrawOneFrame();  // the pass that restarts the frame clock
        DrawOneFrame();
        const std::string diagnostics = ReadText(ExecutableFolder() / "startup-diagnostics.log");
        for (const char* stage : {"Gameplay frame streaming begin", "Gameplay frame presented"}) {
            const size_t at = diagnostics.rfind(std::string(" | ") + stage + " | ");
            ASSERT_NE(at, std::string::npos) << stage;
            const std::string line = diagnostics.substr(at, diagnostics.find('\n', at) - at);
            EXPECT_NE(line.find(" | tiles=0 entities=1 "), std::string::npos) << line;
        }
        ReturnToMainMenu(state);
        ResetInputState(state);
        DrawOneFrame();
    }

    void PushRelease(float ux, float uy) {
        int32_t x = 0;
        int32_t y = 0;
        WindowPoint(ux, uy, x, y);
        SDL_Event button{};
        button.type = SDL_MOUSEBUTTONUP;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = SDL_RELEASED;
        button.button.x = x;
        button.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&button), 1);
    }

    void LoadingReportsRedrawLogAndEscCancels() {
        FrontEndState& state = State();
        state.mode = AppMode::Loading;
        OpenScreen(state, ScreenId::LoadingWorld);
        state.progress.fraction = 0.0;
        state.cancelRequested = false;
        {
            ProgressSinkScope scope(&state.progress);
            ReportGenerationProgress("Generating terrain", 1, 2, 0.0, 1.0);
            EXPECT_DOUBLE_EQ(state.progress.fraction, 0.5);
            EXPECT_TRUE(shell_->resetFlag);
            Snapshot("loading");
            PushKey(vk::kEscape);
            EXPECT_THROW(ReportGenerationProgress("Generating terrain", 2, 2, 0.0, 1.0), GenerationCancelled);
            EXPECT_TRUE(state.cancelRequested);
        }
        EXPECT_EQ(CurrentGenerationProgress(), nullptr);
        const std::string diagnostics = ReadText(ExecutableFolder() / "startup-diagnostics.log");
        EXPECT_NE(diagnostics.find(" | Loading Generating terrain 1/2 50% | tiles=0"), std::string::npos) << diagnostics;
        // The next frame starts a fresh clock and logs nothing without a game.
        DrawOneFrame();
        EXPECT_FALSE(shell_->resetFlag);
        state.cancelRequested = false;
    }

    void ClosingTheWindowDuringALoadCancelsIt() {
        FrontEndState& state = State();
        state.mode = AppMode::Loading;
        OpenScreen(state, ScreenId::LoadingWorld);
        ProgressSinkScope scope(&state.progress);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        EXPECT_THROW(ReportGenerationProgress("Building", 0, 1, 0.0, 1.0), GenerationCancelled);
        EXPECT_FALSE(shell_->appRunning);
    }

    // NEW GAME with a fixed seed through the six pages by keys, into play;
    // then the slot lists: load, delete twice, and a load cancelled by Esc.
    void NewGameByKeysThenTheSlotLists() {
        FrontEndState& state = State();
        WorldBuildServices& services = state.services;
        const WorldBuildServices kept = services;
        // A flat world keeps the scenario short; the seed is the player's.
        services.terrain = false;
        services.civilisation = false;
        services.seedSource = [] { return uint64_t{20261214}; };
        const fs::path saves = services.savesDir;
        fs::remove_all(saves);

        DrawOneFrame();
        PushKey(vk::kReturn);  // NEW GAME
        DrawOneFrame();
        ASSERT_EQ(state.mode, AppMode::CharacterCreation);
        ASSERT_TRUE(state.preparedGame);
        EXPECT_EQ(state.preparedGame->seed, 20261214u);
        EXPECT_EQ(state.creationPage, 0);
        Snapshot("creation_name_empty");
        PushKey(vk::kReturn);  // nothing typed yet
        DrawOneFrame();
        EXPECT_EQ(state.statusMessage, "Please enter your character's name.");
        EXPECT_EQ(state.creationPage, 0);
        Snapshot("creation_name_refused");

        PushText("Mira");
        PushKey(vk::kBack);
        PushText("a");
        // The paste takes 24 units at most and skips those outside 32..126.
        ASSERT_EQ(SDL_SetClipboardText(" Vell\tof the Moor, the last of her line"), 0);
        PushKey('V', false, KMOD_LCTRL);
        DrawOneFrame();
        EXPECT_EQ(state.draftCharacter.name, "Mira Vellof the Moor, th");
        Snapshot("creation_name_typed");
        PushKey(vk::kDelete);  // clears the name
        DrawOneFrame();
        EXPECT_EQ(state.draftCharacter.name, "");
        PushText("Mira Vell");
        PushKey(vk::kReturn);
        DrawOneFrame();
        ASSERT_EQ(state.creationPage, 1);
        PushKey(vk::kDown);  // Female
        DrawOneFrame();
        Snapshot("creation_gender");
        PushKey(vk::kReturn);
        for (int i = 0; i < 3; ++i) PushKey(vk::kDown);
        DrawOneFrame();
        ASSERT_EQ(state.creationPage, 2);
        Snapshot("creation_sign");
        PushKey(vk::kReturn);
        PushKey(vk::kDown);
        DrawOneFrame();
        ASSERT_EQ(state.creationPage, 3);
        Snapshot("creation_power");
        PushKey(vk::kReturn);
        DrawOneFrame();
        ASSERT_EQ(state.creationPage, 4);
        Snapshot("creation_affinity");
        PushKey(vk::kReturn);
        DrawOneFrame();
        ASSERT_EQ(state.creationPage, 5);
        Snapshot("creation_review");
        // The new world's graphics lines count what was built (three
        // entities on flat ground).
        const std::string diagnostics = ReadText(ExecutableFolder() / "startup-diagnostics.log");
        for (const char* stage : {"Graphics finalization begin", "Graphics finalization complete"}) {
            const size_t at = diagnostics.rfind(std::string(" | ") + stage + " | ");
            ASSERT_NE(at, std::string::npos) << stage;
            const std::string line = diagnostics.substr(at, diagnostics.find('\n', at) - at);
            EXPECT_NE(line.find(" | tiles=0 entities=3 "), std::string::npos) << line;
        }
        PushKey(vk::kReturn);  // Start
        DrawOneFrame();
        ASSERT_EQ(state.mode, AppMode::Playing);
        ASSERT_TRUE(state.runningGame);
        EXPECT_FALSE(state.preparedGame);
        EXPECT_EQ(state.runningGame->seed, 20261214u);
        EXPECT_EQ(state.runningGame->profile.name, "Mira Vell");
        EXPECT_EQ(state.runningGame->profile.gender, 1);
        Snapshot("playing");

        // Esc pauses; SAVE GAME into slot 1.
        PushKey(vk::kEscape);
        DrawOneFrame();
        ASSERT_EQ(state.mode, AppMode::Paused);
        PushKey(vk::kDown);
        PushKey(vk::kReturn);  // SAVE GAME
        DrawOneFrame();
        ASSERT_EQ(state.screen, ScreenId::SaveGame);
        EXPECT_EQ(BuildMenuOptions(state)[0].label, "SLOT 1 - EMPTY");
        PushKey(vk::kReturn);
        DrawOneFrame();
        EXPECT_EQ(state.statusMessage, "GAME SAVED");
        EXPECT_EQ(BuildMenuOptions(state)[0].label, "SLOT 1 - Tile 0,0 - Seed 20261214");
        Snapshot("save_game_saved");
        SavedGame saved;
        state.runningGame->CaptureSavedGame(saved);
        GameSession* before = state.runningGame.get();

        // LOAD GAME slot 1, cancelled by Esc while it builds: the pause menu
        // with the old game.
        PushKey(vk::kEscape);
        PushKey(vk::kDown);
        PushKey(vk::kDown);
        PushKey(vk::kReturn);  // LOAD GAME
        DrawOneFrame();
        ASSERT_EQ(state.screen, ScreenId::LoadGame);
        Snapshot("load_game_saved");
        PushKey(vk::kReturn);
        PushKey(vk::kEscape);  // reaches the loading screen
        DrawOneFrame();
        EXPECT_EQ(state.mode, AppMode::Paused);
        EXPECT_EQ(state.screen, ScreenId::Paused);
        EXPECT_EQ(state.statusMessage, "World generation cancelled");
        EXPECT_EQ(state.runningGame.get(), before);
        Snapshot("load_cancelled");

        // Again, to the end: the loaded game's record is the saved one.
        PushKey(vk::kDown);
        PushKey(vk::kDown);
        PushKey(vk::kReturn);
        PushKey(vk::kReturn);
        DrawOneFrame();
        ASSERT_EQ(state.mode, AppMode::Playing);
        ASSERT_TRUE(state.runningGame);
        EXPECT_NE(state.runningGame.get(), before);
        SavedGame loaded;
        state.runningGame->CaptureSavedGame(loaded);
        EXPECT_TRUE(loaded == saved);
        EXPECT_EQ(loaded.character.name, "Mira Vell");

        // Delete twice removes slot 1; twice more finds it empty.
        PushKey(vk::kEscape);
        PushKey(vk::kDown);
        PushKey(vk::kDown);
        PushKey(vk::kReturn);
        PushKey(vk::kDelete);
        DrawOneFrame();
        EXPECT_EQ(state.statusMessage, "Click Delete or press DELETE again to delete slot 1");
        Snapshot("load_game_delete_pending");
        PushKey(vk::kDelete);
        DrawOneFrame();
        EXPECT_EQ(state.statusMessage, "SAVE DELETED");
        EXPECT_EQ(BuildMenuOptions(state)[0].label, "SLOT 1 - EMPTY");
        EXPECT_FALSE(fs::exists(SaveSlotPath(saves, 1)));
        PushKey(vk::kDelete);
        PushKey(vk::kDelete);
        DrawOneFrame();
        EXPECT_EQ(state.statusMessage, "Slot is empty");
        // Esc leaves the list for the pause menu, and QUIT TO MAIN MENU ends the game.
        PushKey(vk::kEscape);
        DrawOneFrame();
        EXPECT_EQ(state.screen, ScreenId::Paused);
        for (int i = 0; i < 3; ++i) PushKey(vk::kDown);
        PushKey(vk::kReturn);
        DrawOneFrame();
        EXPECT_EQ(state.screen, ScreenId::Title);
        EXPECT_FALSE(state.runningGame);
        // From the title, Esc on LOAD GAME returns to the title.
        PushKey(vk::kDown);
        PushKey(vk::kReturn);
        DrawOneFrame();
        ASSERT_EQ(state.screen, ScreenId::LoadGame);
        Snapshot("load_game_from_title");
        PushKey(vk::kEscape);
        DrawOneFrame();
        EXPECT_EQ(state.screen, ScreenId::Title);
        EXPECT_EQ(state.mode, AppMode::MainMenu);
        fs::remove_all(saves);
        services = kept;
    }

    void FullscreenEntersOnceAndRestoresOnce() {
        const fs::path log = fs::temp_directory_path() / ("vantrel_fullscreen_" + std::to_string(getpid()) + ".log");
        fs::remove(log);
        ExclusiveFullscreen& fullscreen = shell_->fullscreen;
        fullscreen.SetLogPath(log);
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        const bool entered = fullscreen.Enter(window);
        const std::string afterEnter = ReadText(log);
        EXPECT_NE(afterEnter.find("Mode test result=0 bits="), std::string::npos) << afterEnter;
        EXPECT_NE(afterEnter.find("Exclusive entry result="), std::string::npos) << afterEnter;
        EXPECT_EQ(fullscreen.Enter(window), entered);  // no second switch
        EXPECT_EQ(ReadText(log), afterEnter);
        // F11 toggles back.
        PushKey(vk::kF11);
        DrawOneFrame();
        EXPECT_FALSE(fullscreen.Active());
        if (entered) {
            EXPECT_NE(ReadText(log).find("Desktop restored result=0"), std::string::npos) << ReadText(log);
        }
        const std::string afterRestore = ReadText(log);
        fullscreen.Restore();  // not active: nothing, no line
        EXPECT_EQ(ReadText(log), afterRestore);
        fullscreen.SetLogPath("work/fullscreen.log");
        fs::remove(log);
    }
};

TEST_F(GameShellScenarios, FrontEndByKeysMouseWheelAndFailingActions) {
    {
        SCOPED_TRACE("StartUpLogsContentThenTheMainMenu");
        StartUpLogsContentThenTheMainMenu();
    }
    ResetToTitle();
    {
        SCOPED_TRACE("KeysPushedThroughSdlWalkTheTitleMenu");
        KeysPushedThroughSdlWalkTheTitleMenu();
    }
    ResetToTitle();
    {
        SCOPED_TRACE("MouseHoverMarksARowAndAClickConfirmsIt");
        MouseHoverMarksARowAndAClickConfirmsIt();
    }
    ResetToTitle();
    {
        SCOPED_TRACE("AFailingClickActionIsCaughtShownAndTheLoopGoesOn");
        AFailingClickActionIsCaughtShownAndTheLoopGoesOn();
    }
    ResetToTitle();
    {
        SCOPED_TRACE("QuitRowEndsTheLoop");
        QuitRowEndsTheLoop();
    }
}

// The new game and the slot lists run in this process, not one of their own:
// every process of this program writes the same startup-diagnostics.log, and
// the loading scenario reads it back.
TEST_F(GameShellScenarios, RunningGameNewGameSlotsLoadingAndFullscreen) {
    {
        SCOPED_TRACE("NewGameByKeysThenTheSlotLists");
        NewGameByKeysThenTheSlotLists();
    }
    ResetToTitle();
    {
        SCOPED_TRACE("ThePauseAndSettingsScreensOfARunningGame");
        ThePauseAndSettingsScreensOfARunningGame();
    }
    ResetToTitle();
    {
        SCOPED_TRACE("TheCharacterMenuByKeysAndTheMouse");
        TheCharacterMenuByKeysAndTheMouse();
    }
    ResetToTitle();
    {
        SCOPED_TRACE("TheDeveloperLabByAPointer");
        TheDeveloperLabByAPointer();
    }
    ResetToTitle();
    {
        SCOPED_TRACE("LoadingReportsRedrawLogAndEscCancels");
        LoadingReportsRedrawLogAndEscCancels();
    }
    ResetToTitle();
    {
        SCOPED_TRACE("ClosingTheWindowDuringALoadCancelsIt");
        ClosingTheWindowDuringALoadCancelsIt();
    }
    ResetToTitle();
    {
        SCOPED_TRACE("FullscreenEntersOnceAndRestoresOnce");
        FullscreenEntersOnceAndRestoresOnce();
    }
}

// Start-up with a tuning file that does not load: logged, shown on the
// title, and the game starts with the defaults.
TEST(GameShellStartup, ABadTuningFileStartsWithTheDefaults) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    const fs::path dir = testing::MakePrivateRunFolder(kBuildRunDir, "badtuning", {"data"});
    fs::copy(kBuildRunDir / "data", dir / "data", fs::copy_options::recursive);
    
    {
        std::ofstream bad(dir / "data" / "developer_tuning.hm");
        bad << "gameplay walk_speed fast\n";
    }
    StartupOptions options;
    options.folder = dir;
    options.windowed = true;
    options.showDialogs = false;
    int exitCode = -1;
    std::unique_ptr<GameShell> shell = StartGameShell(options, exitCode);
    ASSERT_TRUE(shell);
    EXPECT_EQ(exitCode, 0);
    const std::string status = shell->app->Screens().statusMessage;
    EXPECT_EQ(status.rfind("Tuning file not loaded; defaults in use: Invalid tuning row 1", 0), 0u) << status;
    EXPECT_EQ(shell->app->labMessage, status);
    EXPECT_NE(ReadText(dir / "world-chapter15.log").find(status), std::string::npos);
    EXPECT_TRUE(TuningRegistry::Instance().WorkingValues().empty());
    shell.reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vantrel
