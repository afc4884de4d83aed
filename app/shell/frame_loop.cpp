// The frame loop: events, pacing, the simulation steps and one drawn frame,
// with every failure of a frame or of an event handler caught, logged and
// shown so that the game goes on.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/shell/application.h"
#include "app/shell/developer_overlays.h"
#include "app/shell/frame_steps.h"
#include "app/shell/game_shell.h"
#include "audio/engine/audio.h"
#include "devlab/lab_session_binding.h"
#include "devlab/lab_state.h"
#include "platform/diagnostics/frame_record.h"
#include "platform/diagnostics/startup_diagnostics.h"
#include "platform/input/virtual_keys.h"
#include "platform/time/high_resolution_timer.h"
#include "platform/window/gl_window.h"
#include "render/presentation/palette_presenter.h"
#include "render/resources/render_resources.h"
#include "render/scene/first_person_view.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "ui/frame/world_frame.h"
#include "ui/input/input_state.h"
#include "ui/screens/world_build.h"

namespace vantrel {

namespace {

// Shared by failed frames and failed event handlers; the latter can run without an Application,
// hence the test. The clock restarts last, so the time spent on the failure is not simulated in
// the next frame.
void RecoverFromFrameError(GameShell& shell, const char* what) {
    LogStartupDiagnostic(std::string("GAMEPLAY ERROR: ") + what);
    shell.LogLine(std::string("GAMEPLAY ERROR: ") + what);
    if (shell.app) shell.app->ShowRuntimeError(what);
    SetMouseLook(false);
    shell.frameClock = CounterNow();
}

void LogFrameStage(const GameShell& shell, const char* stage) {
    // RunFramePass sets the countdown to 3 after a reset, so only the first frames after a load or
    // teleport are traced. The last stage written shows how far a frame got.
    if (shell.stageLogCountdown == 0 || !shell.app || !shell.app->Screens().runningGame) return;
    LogStartupDiagnostic(stage, SessionDiagnosticCounters(*shell.app->Screens().runningGame,
                                                          TheRenderResources().TileTextureCount()));
}

float HeldAxis(int positive, int negative) {
    const InputState& input = TheInputState();
    if (!input.mouseLookActive) return 0.0f;
    // Opposite keys cancel out: with W and S both held the result is 1 - 1 = 0.
    return static_cast<float>(input.heldKeys[static_cast<size_t>(positive)]) -
           static_cast<float>(input.heldKeys[static_cast<size_t>(negative)]);
}

// Space jumps once per press and rises while held (swimming, levitating);
// Shift sinks. Without mouse-look nothing is held; a jump already asked for
// stays for the next step.
void ReadHeldMovementKeys(GameSession& game) {
    const InputState& input = TheInputState();
    if (!input.mouseLookActive) {
        game.locomotion.ascendHeld = false;
        game.locomotion.descendHeld = false;
        return;
    }
    const bool space = input.heldKeys[vk::kSpace] != 0;
    // ascendHeld still has the previous frame's value here, which is what tells a new press from a
    // held key. Assigning it first would lose every jump.
    if (space && !game.locomotion.ascendHeld) game.locomotion.jumpRequest = true;
    game.locomotion.ascendHeld = space;
    game.locomotion.descendHeld = input.heldKeys[vk::kShift] != 0;
}

// Runs one frame in a fixed order: streaming, held keys, simulation, first-person view, drawing,
// presenting. Needs shell.app. An exception leaves the remaining stages out and is caught in
// RunFramePass.
void RunFrame(GameShell& shell, double dt) {
    Application& app = *shell.app;
    GameSession* game = app.Screens().runningGame.get();
    LogFrameStage(shell, "Gameplay frame streaming begin");
    // Terrain is streamed around the player only outdoors and in play, and before the steps, so it
    // uses the position the last frame ended with.
    if (game != nullptr && app.Screens().mode == AppMode::Playing && game->currentInterior == nullptr) {
        if (const Entity* player = game->world.FindEntity(game->playerId)) {
            const FramePartTimer timed("stream");
            TheRenderResources().StreamFrame(game->streamer, player->position);
        }
    }
    LogFrameStage(shell, "Gameplay frame streaming complete; update begin");
    if (game != nullptr) ReadHeldMovementKeys(*game);
    // The Lab follows the running game whether or not it is open; an open
    // Lab with the world paused holds the steps.
    Lab::SyncWithSession(TheLabState(), game);
    if (!DeveloperLabHoldsWorld()) {
        const FramePartTimer timed("step");
        // A dt of 0.12 s gives 3 steps of 0.04 s. The axes are read anew for each step, so if one
        // step ends mouse-look the next no longer moves the player.
        const FrameSteps steps = SliceFrame(dt);
        for (int64_t i = 0; i < steps.count; ++i) app.Tick(steps.step, HeldAxis('W', 'S'), HeldAxis('D', 'A'));
    }
    // Fetched again because a step may have ended or replaced the running game, which would leave
    // the earlier pointer dangling.
    game = app.Screens().runningGame.get();
    Lab::UpdatePreview(TheLabState(), game, static_cast<float>(dt));
    const bool overlaysClosed = AfterDeveloperSteps(static_cast<float>(dt));
    TheFirstPersonView().Update(game != nullptr ? FirstPersonFactsOf(*game) : FirstPersonFacts{}, static_cast<float>(dt),
                                app.Screens().mode == AppMode::Playing && overlaysClosed);
    LogFrameStage(shell, "Gameplay update complete; render begin");
    app.RenderFrame();
    PresentFrame(shell);
    LogFrameStage(shell, "Gameplay frame presented");
    // Counted down only after the last stage, so a frame that throws does not use up one of the
    // traced frames.
    if (shell.stageLogCountdown > 0) --shell.stageLogCountdown;
}

// What a frame of the record showed.
const char* FrameStateName(const GameShell& shell) {
    if (!shell.app) return "none";
    const FrontEndState& screens = shell.app->Screens();
    switch (screens.mode) {
        case AppMode::Playing: return "play";
        case AppMode::Loading: return "loading";
        case AppMode::InGameScreen: return "screen";
        default: return "menu";
    }
}

// Either the window's side (appRunning) or the game's own request to quit ends the loop.
bool LoopEnds(const GameShell& shell) { return !shell.appRunning || (shell.app && shell.app->Screens().quitRequested); }

}  // namespace

void PresentFrame(GameShell& shell) {
    if (shell.clientWidth <= 0 || shell.clientHeight <= 0 || !shell.presenter || !shell.window) return;
    {
        // The inner block ends this timer before the swap is timed, so the two parts do not
        // overlap.
        const FramePartTimer timed("present");
        shell.presenter->Present(shell.clientWidth, shell.clientHeight);
    }
    const FramePartTimer timed("swap");
    shell.window->SwapBuffers();
}

void PumpWindowEvents(GameShell& shell) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The try stands inside the loop, so one failing event does not keep the rest of the queue
        // from being handled. The Lab's teleport also comes through here, from inside a frame or
        // another event.
        try {
            HandleWindowEvent(shell, event);
        } catch (const std::exception& e) {
            RecoverFromFrameError(shell, e.what());
        }
    }
}

bool RunFramePass(GameShell& shell) {
    if (LoopEnds(shell)) return false;
    // Measured now but added to the record further down, since only a pass that really draws a
    // frame opens a record.
    const int64_t eventsStart = CounterNow();
    PumpWindowEvents(shell);
    const int64_t eventsEnd = CounterNow();
    if (LoopEnds(shell)) return false;
    // Checked after the events, because handling one may have loaded a world. The time that took
    // is dropped, and the pass normally goes on to wait, as dt is now close to 0.
    if (shell.resetFlag) {
        shell.frameClock = CounterNow();
        shell.resetFlag = false;
        shell.stageLogCountdown = 3;
        if (shell.app) ResetInputState(shell.app->Screens());
    }
    const double dt = static_cast<double>(CounterNow() - shell.frameClock) / static_cast<double>(CounterFrequency());
    if (const int64_t wait = FramePacingWait(dt); wait > 0) {
        // The clock is left alone, so dt keeps growing over the waiting passes and the events are
        // pumped again before the frame. If the precise wait fails, a plain 1 ms sleep keeps the
        // loop from spinning.
        if (!WaitHundredNanoseconds(wait)) SleepMilliseconds(1);
        return true;
    }
    // Restarted before the frame runs, so the frame's own duration counts towards the next dt.
    shell.frameClock = CounterNow();
    const bool minimised =
        shell.window && (SDL_GetWindowFlags(shell.window->Handle()) & SDL_WINDOW_MINIMIZED) != 0;
    // A minimised window's step is guarded like a frame's: its failure must
    // not end the game either.
    try {
        if (minimised) {
            // Nothing is drawn and no keys count, but the game goes on. The sleep of 40 ms below
            // keeps this to about 25 passes a second; a longer gap counts as 0.1 s at most.
            shell.app->Tick(static_cast<float>(std::min(dt, 0.1)), 0.0f, 0.0f);
        } else {
            FrameRecord::BeginFrame();
            FrameRecord::AddPart("events", static_cast<double>(eventsEnd - eventsStart) * 1e3 /
                                               static_cast<double>(CounterFrequency()));
            RunFrame(shell, dt);
            FrameRecord::EndFrame(FrameStateName(shell));
        }
    } catch (const std::exception& e) {
        RecoverFromFrameError(shell, e.what());
    }
    // Failures collected by the audio side reach the main log here, on the loop's own thread.
    for (const std::string& line : Audio::TakeThreadFailures()) shell.LogLine(line);
    if (minimised) SleepMilliseconds(40);
    return true;
}

}  // namespace vantrel
