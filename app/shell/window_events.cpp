// The window procedure: keys, text, the mouse, focus and size of the game's
// window, as SDL reports them.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "app/shell/application.h"
#include "app/shell/developer_overlays.h"
#include "app/shell/game_shell.h"
#include "app/primitives/ui_frame_state.h"
#include "app/shell/menu_keys.h"
#include "audio/engine/audio.h"
#include "core/world/world.h"
#include "platform/input/virtual_keys.h"
#include "platform/window/gl_window.h"
#include "platform/window/message_box.h"
#include "render/presentation/letterbox.h"
#include "session/game_session.h"
#include "ui/frame/click_dispatch.h"
#include "ui/input/input_state.h"
#include "ui/screens/front_end.h"
#include "ui/screens/interact_with_target.h"
#include "ui/screens/travel/travel_map.h"

namespace vantrel {

namespace {

// Scales relative mouse motion to degrees: a move of 100 counts turns the view by 12 degrees.
constexpr float kLookDegreesPerCount = 0.12f;

// Player actions are cancelled and mouse-look is dropped before the window changes, so neither
// carries over into the new size. Without a window nothing is entered, but mouse-look still ends.
void ToggleFullscreen(GameShell& shell) {
    if (shell.app && shell.app->Screens().runningGame) shell.app->Screens().runningGame->CancelPlayerActions();
    SetMouseLook(false);
    if (shell.fullscreen.Active()) {
        shell.fullscreen.Restore();
    } else if (shell.window) {
        shell.fullscreen.Enter(shell.window->Handle());
    }
}

// Relative motion turns the player while mouse-look is on.
void LookAround(FrontEndState& state, float dx, float dy) {
    // Motion is ignored unless mouse-look is on and a world is active, and the player is looked up
    // again on each call, so an id no longer in that world does nothing.
    const InputState& input = TheInputState();
    if (!input.mouseLookActive || input.activeWorld == nullptr) return;
    Entity* player = input.activeWorld->FindEntity(input.activePlayerId);
    if (player == nullptr) return;
    // In the saddle the horse turns and the rider's view has its own limits.
    if (state.runningGame != nullptr && state.runningGame->horse.mounted) {
        state.runningGame->ApplyMountedMouseLook(dx, dy);
        return;
    }
    // fmod keeps the sign of its input, so yaw stays between -360 and 360 rather than wrapping to
    // 0..360: 350 plus 100 counts gives 362 and becomes 2, while 5 minus 12 stays at -7.
    player->SetYaw(std::fmod(player->yaw + dx * kLookDegreesPerCount, 360.0f));
    // Pitch stops 5 degrees short of straight up or down, where turning on would flip the view
    // over.
    player->pitch = std::clamp(player->pitch + dy * kLookDegreesPerCount, -85.0f, 85.0f);
}

// The limit of 24 counts bytes read, not characters accepted. A clipboard that starts with 10 tabs
// followed by 20 letters gives 14 letters, since the skipped tabs use up the allowance. Bytes
// above 126, and so every byte of a non-ASCII UTF-8 character, are dropped.
void PasteName(FrontEndState& state) {
    const std::string text = ClipboardText();
    size_t taken = 0;
    for (const char c : text) {
        if (taken == 24) break;
        ++taken;
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code <= 126) TypeCharacterName(state, code);
    }
}

void LeftPress(GameShell& shell, int32_t x, int32_t y) {
    float ux = 0.0f;
    float uy = 0.0f;
    // A press on the bars around the picture ends here, so it neither clicks the UI nor attacks.
    if (!WindowToVirtual(FitLetterbox(shell.clientWidth, shell.clientHeight), x, y, ux, uy)) return;
    Application& app = *shell.app;
    FrontEndState& state = app.Screens();
    HandleTravelMapMouse(state, ux, uy, kTravelMapPress);
    // The map's handler above gives no result to test, so the same press is offered to the UI as
    // well. This call takes raw window coordinates with the client size, not the virtual ones
    // worked out above. Only a press the UI leaves alone reaches the game.
    if (DispatchUiClick(app, state, x, y, shell.clientWidth, shell.clientHeight, true)) return;
    if (state.mode != AppMode::Playing) return;
    // The press that turns mouse-look on does not attack.
    if (!TheInputState().mouseLookActive) {
        SetMouseLook(true);
    } else if (state.runningGame != nullptr) {
        state.runningGame->PressAttack();
    }
}

// The play keys that act at once rather than being held for the steps; true
// when the key acted.
bool HandlePlayKey(FrontEndState& state, int key, bool repeat) {
    GameSession* game = state.runningGame.get();
    // False makes HandleKeyDown go on and record the key as held, so an auto-repeat never fires
    // one of these actions twice.
    if (repeat || game == nullptr) return false;
    // Walk and sneak toggle with or without mouse-look. The other keys need it, and without it
    // they do nothing at all, because HandleKeyDown records held keys only while mouse-look is on.
    const bool looking = TheInputState().mouseLookActive;
    switch (key) {
        case vk::kCapital:
        case vk::kControl: {
            const bool walk = key == vk::kCapital;
            // When the hook is set, the toggle is handed to it and the local flags are left
            // untouched here; otherwise each press flips the flag.
            if (game->lanActionHook) {
                game->lanActionHook(walk ? "walk" : "sneak", 0);
            } else if (walk) {
                game->locomotion.walking = !game->locomotion.walking;
            } else {
                game->locomotion.sneaking = !game->locomotion.sneaking;
            }
            return true;
        }
        case 'L':
        case 'O':
            if (!looking) return false;
            game->UnlockTarget(key == 'L' ? 1 : 2);  // lockpick or force
            return true;
        case 'C':
            if (!looking) return false;
            game->BeginSpellCast();
            return true;
        case 'F':
            if (!looking) return false;
            game->ToggleWeaponSheathed();
            return true;
        case 'E':
            if (!looking || TheInputState().activeWorld == nullptr) return false;
            InteractWithTarget(state);
            ResetInputState(state);
            return true;
        default: return false;
    }
}

// The travel map follows a held press: moves pan it, the release clicks
// (outside the picture it only lets go).
bool TravelMapPointer(GameShell& shell, int32_t x, int32_t y, bool release) {
    // The result tells the mouse-motion case whether the map has claimed the pointer; when it has,
    // the motion is not passed on as a UI hover.
    FrontEndState& state = shell.app->Screens();
    if (!state.travelMap.pressed) return false;
    float ux = 0.0f;
    float uy = 0.0f;
    // Outside the picture a move is swallowed but the press stays active, so panning resumes when
    // the pointer comes back. A release there must clear the flag itself, because the map's
    // handler is not called.
    if (!WindowToVirtual(FitLetterbox(shell.clientWidth, shell.clientHeight), x, y, ux, uy)) {
        if (release) state.travelMap.pressed = false;
        return true;
    }
    HandleTravelMapMouse(state, ux, uy, release ? kTravelMapRelease : kTravelMapMove);
    return true;
}

// The wheel acts on menus only. Steps can be zero for a purely sideways scroll, which is ignored.
// The pointer position comes from the UI frame state, not from the event.
void Wheel(GameShell& shell, int32_t steps) {
    FrontEndState& state = shell.app->Screens();
    if (state.mode == AppMode::Playing || state.mode == AppMode::Loading || steps == 0) return;
    const UiFrameState& ui = TheUiFrameState();
    HandleMenuWheel(state, steps, ui.pointerX, ui.pointerY);
}

}  // namespace

// Each stage below returns once it takes a key, so the order sets priority: loading, the name
// page, a LAN field's backspace, Tab and Escape, menus, and last the keys of play. Moving a stage
// changes what a key means in the modes that follow it.
void HandleKeyDown(GameShell& shell, int key, bool repeat, bool ctrl) {
    if (!shell.app) return;
    FrontEndState& state = shell.app->Screens();
    if (state.mode == AppMode::Loading) {
        // Only a flag is set, because the build is still running on this thread. OnLoadingProgress
        // checks the flag right after pumping events and throws GenerationCancelled.
        if (key == vk::kEscape) state.cancelRequested = true;
        return;
    }
    // On the name page letters must not act as menu commands: W or S typed into a name would
    // otherwise move the selection. The letters themselves arrive through SDL_TEXTINPUT. Only
    // Return and Escape pass on to the menu; the rest, Tab included, end here.
    if (state.mode == AppMode::CharacterCreation && state.creationPage == 0 && key != vk::kReturn &&
        key != vk::kEscape) {
        if ((ctrl && key == 'A') || key == vk::kDelete) {
            state.draftCharacter.name.clear();
        } else if (ctrl && key == 'V') {
            PasteName(state);
        } else if (key == vk::kBack) {
            // Backspace produces no text event, so it is passed in as character code 8.
            TypeCharacterName(state, 8);
        }
        return;
    }
    if (state.lan.editing != LanField::None && key == vk::kBack) {
        TypeIntoLanField(state.lan, 8);
        return;
    }
    if (key == vk::kTab || key == vk::kEscape) {
        // These two reach the menu in every mode that gets this far, play included. Repeats are
        // dropped so that a held Escape gives one Back, yet the input state is reset each time.
        if (!repeat) HandleMenuCommand(state, key == vk::kTab ? MenuCommand::Tab : MenuCommand::Back);
        ResetInputState(state);
        return;
    }
    if (state.mode != AppMode::Playing) {
        if (!repeat) {
            if (const std::optional<int> command = MenuCommandForKey(key)) {
                HandleMenuCommand(state, static_cast<MenuCommand>(*command));
            }
        }
        ResetInputState(state);
        return;
    }
    // Play does not consult MenuCommandForKey, which would take W and S for Up and Down; just
    // these three letters give menu commands here.
    if (!repeat && (key == 'J' || key == 'Q' || key == 'H')) {
        HandleMenuCommand(state, key == 'J' ? MenuCommand::KeyJ : key == 'Q' ? MenuCommand::KeyQ : MenuCommand::KeyH);
        ResetInputState(state);
        return;
    }
    if (HandlePlayKey(state, key, repeat)) return;
    // Everything else in play is held for the movement of the next steps.
    InputState& input = TheInputState();
    // The range check keeps the index inside the table and leaves slot 0 unused. Key-up clears a
    // slot even with mouse-look off, so a key let go in a menu does not stay held.
    if (input.mouseLookActive && key > 0 && key < 256) input.heldKeys[static_cast<size_t>(key)] = 1;
}

void HandleWindowEvent(GameShell& shell, const SDL_Event& event) {
    // Until the application exists there are no screens to receive input, so quitting is the one
    // event honoured.
    if (!shell.app) {
        if (event.type == SDL_QUIT) shell.appRunning = false;
        return;
    }
    Application& app = *shell.app;
    FrontEndState& state = app.Screens();
    // The developer overlay sees every event first, even SDL_QUIT, and one it claims goes no
    // further.
    if (RouteDeveloperOverlayEvent(shell, event)) return;
    switch (event.type) {
        case SDL_QUIT: shell.appRunning = false; return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    shell.fullscreen.Restore();
                    // The argument means that focus was lost, so true stops the audio device and
                    // the false on regaining focus restarts it. The pause is not undone on return.
                    Audio::SetEngineRunning(true);
                    PauseGame(state);
                    SetMouseLook(false);
                    return;
                case SDL_WINDOWEVENT_FOCUS_GAINED: Audio::SetEngineRunning(false); return;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Clicks are mapped through these stored sizes, so they must be refreshed on
                    // every change or presses would land in the wrong place.
                    if (shell.window) shell.window->ClientSize(shell.clientWidth, shell.clientHeight);
                    if (TheInputState().mouseLookActive) {
                        PauseGame(state);
                        SetMouseLook(false);
                    }
                    return;
                case SDL_WINDOWEVENT_CLOSE: shell.appRunning = false; return;
                default: return;
            }
        case SDL_KEYDOWN: {
            const int key = VirtualKeyFromScancode(event.key.keysym.scancode);
            const bool repeat = event.key.repeat != 0;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            // Tested before HandleKeyDown, so Alt+Enter never also selects a menu item. Repeats
            // are swallowed too, or holding the keys would flip the window back and forth.
            if (key == vk::kF11 || (alt && key == vk::kReturn)) {
                if (!repeat) ToggleFullscreen(shell);
                return;
            }
            HandleKeyDown(shell, key, repeat, (event.key.keysym.mod & KMOD_CTRL) != 0);
            return;
        }
        case SDL_KEYUP: {
            const int key = VirtualKeyFromScancode(event.key.keysym.scancode);
            if (key > 0 && key < 256) TheInputState().heldKeys[static_cast<size_t>(key)] = 0;
            return;
        }
        case SDL_TEXTINPUT:
            if (state.lan.editing != LanField::None) {
                // SDL delivers UTF-8 and it is passed on byte by byte, so one accented letter
                // makes two calls. The cast keeps bytes above 127 from turning negative where char
                // is signed.
                for (const char* c = event.text.text; *c != '\0'; ++c) {
                    TypeIntoLanField(state.lan, static_cast<unsigned char>(*c));
                }
                return;
            }
            if (state.mode == AppMode::CharacterCreation && state.creationPage == 0) {
                for (const char* c = event.text.text; *c != '\0'; ++c) {
                    TypeCharacterName(state, static_cast<unsigned char>(*c));
                }
            }
            return;
        case SDL_MOUSEMOTION:
            if (TheInputState().mouseLookActive) {
                LookAround(state, static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
            } else if (!TravelMapPointer(shell, event.motion.x, event.motion.y, false)) {
                DispatchUiClick(app, state, event.motion.x, event.motion.y, shell.clientWidth, shell.clientHeight,
                                false);
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) LeftPress(shell, event.button.x, event.button.y);
            if (event.button.button == SDL_BUTTON_RIGHT && TheInputState().mouseLookActive &&
                state.mode == AppMode::Playing && state.runningGame != nullptr) {
                state.runningGame->SetBlockHeld(true);
            }
            return;
        case SDL_MOUSEBUTTONUP:
            // The map gets the release before the check for a running game, so a press on it ends
            // even without one. ReleaseAttack and the unblocking below ignore the mode and
            // mouse-look, so a button pressed in play and let go after a pause is still released.
            if (event.button.button == SDL_BUTTON_LEFT) TravelMapPointer(shell, event.button.x, event.button.y, true);
            if (state.runningGame == nullptr) return;
            if (event.button.button == SDL_BUTTON_LEFT) state.runningGame->ReleaseAttack();
            if (event.button.button == SDL_BUTTON_RIGHT) state.runningGame->SetBlockHeld(false);
            return;
        case SDL_MOUSEWHEEL: {
            // SDL reports reversed values when the system flips scrolling; the sign undoes that,
            // so 3 flipped steps become -3.
            const int32_t direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            Wheel(shell, event.wheel.y * direction);
            return;
        }
        default: return;
    }
}

}  // namespace vantrel
