// The developer overlays in the shell. Neither is part of ordinary play:
// F8 opens the Lab and F3 the test controls, in play only, and the same key
// closes each again (the overlays' own captions name those keys).
#include "app/shell/developer_overlays.h"

#include <SDL2/SDL.h>

#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "core/tuning/tuning_registry.h"
#include "devlab/lab_arms.h"
#include "devlab/lab_editing.h"
#include "devlab/lab_scene_aids.h"
#include "devlab/lab_state.h"
#include "devlab/lab_teleport_runner.h"
#include "devlab/lab_window.h"
#include "devlab/test_controls.h"
#include "platform/input/virtual_keys.h"
#include "render/presentation/letterbox.h"
#include "render/presentation/palette_presenter.h"
#include "render/scene/first_person_view.h"
#include "session/game_session.h"
#include "ui/frame/lab_regions.h"
#include "ui/input/input_state.h"

namespace vantrel {

namespace {

constexpr int kLabKey = vk::kF1 + 7;            // F8
constexpr int kTestControlsKey = vk::kF1 + 2;   // F3

// Both conditions matter: callers hand the running game on without a further null check,
// DrawDeveloperOverlays even dereferences it.
bool InPlay(const Application& app) {
    const FrontEndState& state = app.Screens();
    return state.mode == AppMode::Playing && state.runningGame != nullptr;
}

// The window point in UI units, also beyond the picture (a slider held
// while the pointer leaves it keeps following).
void ToUi(const GameShell& shell, int32_t x, int32_t y, float& ux, float& uy) {
    // The picture is 640 by 360 UI units whatever the window's size. With a picture 1280 pixels
    // wide that begins at x 0, window x 320 gives 320 * 640 / 1280 = 160, and x -20 gives -10. A
    // picture without width or height gives -1, a point outside it, instead of a division by zero.
    const LetterboxRect rect = FitLetterbox(shell.clientWidth, shell.clientHeight);
    ux = rect.width > 0 ? static_cast<float>(x - rect.x) * 640.0f / static_cast<float>(rect.width) : -1.0f;
    uy = rect.height > 0 ? static_cast<float>(y - rect.y) * 360.0f / static_cast<float>(rect.height) : -1.0f;
}

// Used for both directions, so an unfinished edit or a held slider never survives a toggle.
// lab.open is written first: whatever asks the pointer query from InstallDeveloperOverlays during
// the reset already gets the new answer.
void SetLabOpen(Application& app, bool open) {
    LabState& lab = TheLabState();
    lab.open = open;
    lab.editMode = kLabEditNone;
    EndSliderDrag();
    // The pointer works the Lab's controls while it is open; closing it
    // captures the pointer for play again.
    SetMouseLook(false);
    ResetInputState(app.Screens());
}

// Takes nearly all input while the Lab is open. True keeps the event from the normal handling;
// what is not listed here, such as a quit event, still goes there.
bool RouteLabEvent(GameShell& shell, const SDL_Event& event) {
    LabState& lab = TheLabState();
    switch (event.type) {
        case SDL_KEYDOWN: {
            const int key = VirtualKeyFromScancode(event.key.keysym.scancode);
            const bool ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
            if (key == kLabKey) {
                // A held key sends repeats, and those of the press that opened the Lab arrive
                // here. Without this test they would close it again at once; they are still
                // swallowed.
                if (event.key.repeat == 0) SetLabOpen(*shell.app, false);
            } else if (key == vk::kBack) {
                // Backspace produces no SDL text event, so it is passed on as character code 8.
                Lab::HandleCharacter(lab, 8);
            } else {
                Lab::HandleKey(lab, TuningRegistry::Instance(), key, ctrl);
            }
            return true;
        }
        case SDL_KEYUP:
        case SDL_MOUSEWHEEL: return true;
        case SDL_TEXTINPUT:
            // SDL delivers UTF-8, and each byte goes in by itself: an e with an acute accent makes
            // two calls, 195 and 169. The cast keeps bytes above 127 from turning negative where
            // char is signed.
            for (const char* c = event.text.text; *c != '\0'; ++c) {
                Lab::HandleCharacter(lab, static_cast<unsigned char>(*c));
            }
            return true;
        case SDL_MOUSEMOTION: {
            float ux = 0.0f;
            float uy = 0.0f;
            ToUi(shell, event.motion.x, event.motion.y, ux, uy);
            DragSlider(ux);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                float ux = 0.0f;
                float uy = 0.0f;
                ToUi(shell, event.button.x, event.button.y, ux, uy);
                BeginUiPointerPress(ux, uy);
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) EndSliderDrag();
            return true;
        case SDL_WINDOWEVENT:
            // Other window events, such as a resize, belong to the normal handling. On lost focus
            // the button's release may never arrive, so the drag ends here. worldPaused makes
            // DeveloperLabHoldsWorld stop the steps, and nothing here clears it when the focus
            // returns.
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            EndSliderDrag();
            lab.worldPaused = true;
            SetMouseLook(false);
            return true;
        default: return false;
    }
}

// Takes less than the Lab does: pointer motion, key releases and window events go on to the normal
// handling. The caller has checked InPlay, so there is a running game.
bool RouteTestControlsEvent(GameShell& shell, const SDL_Event& event) {
    TestControlPanel& panel = TheTestControlPanel();
    GameSession* game = shell.app->Screens().runningGame.get();
    switch (event.type) {
        case SDL_KEYDOWN: {
            const int key = VirtualKeyFromScancode(event.key.keysym.scancode);
            if (key == kTestControlsKey) {
                if (event.key.repeat == 0) {
                    panel.open = false;
                    ResetInputState(shell.app->Screens());
                }
            } else {
                panel.HandleKey(key, event.key.repeat != 0, game);
            }
            return true;
        }
        // No attack and no block while the panel is up, and its clicks
        // reach no menu region.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return true;
        default: return false;
    }
}

// The Lab's teleport pumps events through its hook while it is still at work, so input arriving
// then must not start anything else. Quit, resize and close events are let through.
bool IsDroppedWhileBusy(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return true;
        case SDL_WINDOWEVENT: return event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
        default: return false;
    }
}

}  // namespace

bool RouteDeveloperOverlayEvent(GameShell& shell, const SDL_Event& event) {
    if (!shell.app) return false;
    // Asked before the open flags, and its answer is final: otherwise F8 could close the Lab in
    // the middle of its own teleport.
    if (TheLabState().busy) return IsDroppedWhileBusy(event);
    // An overlay's flag may still be set when the game has left play. InPlay then keeps it from
    // swallowing the events of the menus.
    if (TheLabState().open && InPlay(*shell.app)) return RouteLabEvent(shell, event);
    if (TheTestControlPanel().open && InPlay(*shell.app)) return RouteTestControlsEvent(shell, event);
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0 || !InPlay(*shell.app)) return false;
    const int key = VirtualKeyFromScancode(event.key.keysym.scancode);
    if (key == kLabKey) {
        SetLabOpen(*shell.app, true);
        return true;
    }
    if (key == kTestControlsKey) {
        TheTestControlPanel().open = true;
        SetMouseLook(false);
        ResetInputState(shell.app->Screens());
        return true;
    }
    return false;
}

void InstallDeveloperOverlays(GameShell& shell) {
    // The hooks set below live in process-wide state and refer to the shell, so the shell must
    // still exist whenever one of them runs.
    SetPointerOverlayQuery([] { return TheLabState().open || TheTestControlPanel().open; });
    Lab::TeleportScreenHooks& hooks = Lab::TheTeleportScreenHooks();
    hooks.pumpMessages = [&shell] { PumpWindowEvents(shell); };
    hooks.beginScene = [&shell] {
        if (shell.presenter) shell.presenter->BeginScene();
    };
    hooks.present = [&shell] { PresentFrame(shell); };
    hooks.afterTeleport = [&shell] {
        // Makes RunFramePass restart the frame clock. Otherwise a teleport of 3 s would be
        // simulated afterwards as 60 steps of 0.05 s.
        shell.resetFlag = true;
        if (shell.app) ResetInputState(shell.app->Screens());
    };
}

bool DeveloperLabHoldsWorld() {
    const LabState& lab = TheLabState();
    // A pause left set in a closed Lab does not hold the game.
    return lab.open && lab.worldPaused;
}

bool AfterDeveloperSteps(float elapsed) {
    LabState& lab = TheLabState();
    // Runs with the Lab open or closed, and also while it holds the world, so the clip follows
    // frame time and not simulation steps.
    Lab::StepArmsClip(lab, TheFirstPersonArmsCatalogue(), elapsed);
    TheFirstPersonView().motionTest = Lab::ArmsMotionTestActive(lab);
    return !lab.open && !TheTestControlPanel().open;
}

bool DeveloperOverlayReplacesHud(const Application& app) {
    return InPlay(app) && (TheLabState().open || TheTestControlPanel().open);
}

void DrawDeveloperOverlays(Application& app) {
    if (!InPlay(app)) return;
    GameSession* game = app.Screens().runningGame.get();
    // The Lab comes first here as in RouteDeveloperOverlayEvent, so the overlay that is seen is
    // also the one that gets the input.
    if (TheLabState().open) {
        Lab::DrawWindow(TheLabState(), game, TuningRegistry::Instance());
    } else if (TheTestControlPanel().open) {
        TheTestControlPanel().Draw(*game);
    }
}

SceneDeveloperAids DeveloperSceneAids() { return Lab::SceneAids(TheLabState(), TheFirstPersonArmsCatalogue()); }

}  // namespace vantrel
