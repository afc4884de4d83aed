/*
 * Keeps one shared input state in step with the game and the pointer. ResetInputState refreshes
 * the cached level and player, then decides through SetMouseLook who owns the pointer, asking the
 * registered overlay query first.
 */
#include "ui/input/input_state.h"

#include "platform/window/pointer_capture.h"
#include "session/game_session.h"
#include "ui/screens/front_end.h"

namespace vantrel {

namespace {

InputState g_inputState;
bool (*g_overlayHoldsPointer)() = nullptr;

}  // namespace

InputState& TheInputState() { return g_inputState; }

void SetMouseLook(bool on) {
    InputState& input = g_inputState;
    if (!on) {
        // This runs before the early return below, so a repeated switch-off still cancels actions.
        if (input.frontEnd != nullptr && input.frontEnd->runningGame) input.frontEnd->runningGame->CancelPlayerActions();
        input.heldKeys.fill(0);
    }
    if (on == input.mouseLookActive) return;
    input.mouseLookActive = on;
    SetPointerCaptured(on);
    if (!on) input.heldKeys.fill(0);
}

void ResetInputState(FrontEndState& state) {
    InputState& input = g_inputState;
    if (state.runningGame) {
        // A borrowed pointer into the running game, so it must be refreshed when the level
        // changes.
        input.activeWorld = &state.runningGame->CurrentWorld();
        input.activePlayerId = state.runningGame->ActivePlayerEntityId();
    } else {
        input.activeWorld = nullptr;
        input.activePlayerId = 0;
    }
    // Needed here too, because SetMouseLook(true) does not clear the keys.
    input.heldKeys.fill(0);
    const bool overlay = g_overlayHoldsPointer != nullptr && g_overlayHoldsPointer();
    SetMouseLook(state.mode == AppMode::Playing && GameWindowHasFocus() && !overlay);
}

void SetPointerOverlayQuery(bool (*holdsPointer)()) { g_overlayHoldsPointer = holdsPointer; }

}  // namespace vantrel
