#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/exclusive_fullscreen.h"

union SDL_Event;

namespace vantrel {

class Application;
class GlWindow;
class ItemRegistry;
class ObjectDefinitionRegistry;
class PalettePresenter;
struct SkySprites;

struct StartupOptions {
    std::filesystem::path folder;  // the run folder: data/, font/, art, logs
    bool windowed = false;         // the command line was exactly "--windowed"
    bool hiddenWindow = false;     // tools draw without showing the window
    bool showDialogs = true;       // start-up failures also in a box
};

// Everything the running game owns beside the Application: the window and
// its GL context, the palette presentation, the registries, the main log,
// and the loop's state. One per process, on the main thread; destroying it
// runs the shutdown in its fixed order.
struct GameShell {
    GameShell();
    ~GameShell();
    GameShell(const GameShell&) = delete;
    GameShell& operator=(const GameShell&) = delete;

    std::filesystem::path folder;
    std::filesystem::path logPath;
    bool logOpen = false;
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<PalettePresenter> presenter;
    std::unique_ptr<ObjectDefinitionRegistry> objects;
    std::unique_ptr<ItemRegistry> items;
    std::unique_ptr<SkySprites> sky;
    bool audioStarted = false;
    bool fontsLoaded = false;
    ExclusiveFullscreen fullscreen;
    std::unique_ptr<Application> app;  // destroyed first at shutdown

    // The loop's state.
    bool appRunning = true;
    bool resetFlag = false;        // a load reported progress: restart the frame clock
    int32_t stageLogCountdown = 0;  // frames whose stages go to the diagnostics log
    int64_t frameClock = 0;
    int32_t clientWidth = 1280;
    int32_t clientHeight = 720;

    // One line of the main log (nothing when the log could not be opened).
    void LogLine(const std::string& text) const;
};

// Start-up: content, window and GL context, palette, audio, art, tuning,
// fonts, the log and the Application. Null after a failure, which has been
// shown, logged, and left `exitCode` at 1.
std::unique_ptr<GameShell> StartGameShell(const StartupOptions& options, int& exitCode);

// The frame loop until the window closes or the game asks to quit.
void RunFrameLoop(GameShell& shell);

// One pass of the loop: pumps the events, paces, and runs at most one frame.
// False once the loop is to end.
bool RunFramePass(GameShell& shell);

// Handles every queued event; a quit event clears appRunning.
void PumpWindowEvents(GameShell& shell);

// The window procedure: one event of the game's window.
void HandleWindowEvent(GameShell& shell, const SDL_Event& event);

// Presents the scene into the window and swaps, when the window has a size.
void PresentFrame(GameShell& shell);

// The loading callback and the graphics finaliser, installed on the
// Application: pumps the window while a world builds, cancels on Esc or a
// closed window, logs each new stage and redraws at most every 32 ms.
void InstallLoadingCallbacks(GameShell& shell);

// The menu commands given by the game's key codes, through the window
// procedure's rules (repeat filtering, the loading screen, the name page).
void HandleKeyDown(GameShell& shell, int virtualKey, bool repeat, bool ctrl);

// The whole command line of a process (the arguments after the program name
// joined by single spaces).
std::string JoinArguments(int argc, char** argv);

}  // namespace vantrel
