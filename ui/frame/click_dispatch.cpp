/*
 * Routes the mouse to the menu regions registered for the frame on screen. BeginFrameRegions has
 * to run before a frame adds its regions, because it empties the shared UiFrameState list and
 * stamps it with the mode, screen and creation page. DispatchUiClick compares that stamp with the
 * current state, so regions left from another screen cannot fire.
 */
#include "ui/frame/click_dispatch.h"

#include "app/primitives/ui_frame_state.h"
#include "render/presentation/letterbox.h"
#include "ui/input/input_state.h"
#include "ui/screens/front_end.h"

namespace vantrel {

bool DispatchUiClick(Application& app, FrontEndState& state, int32_t windowX, int32_t windowY, int32_t clientWidth,
                     int32_t clientHeight, bool click) {
    if (state.mode == AppMode::Playing || state.mode == AppMode::Loading) return false;
    UiFrameState& ui = TheUiFrameState();
    float x = 0.0f;
    float y = 0.0f;
    if (!WindowToVirtual(FitLetterbox(clientWidth, clientHeight), windowX, windowY, x, y)) {
        ui.pointerX = -1.0f;
        ui.pointerY = -1.0f;
        return true;
    }
    ui.pointerX = x;
    ui.pointerY = y;
    if (static_cast<int32_t>(state.mode) != ui.regionsMode || static_cast<int32_t>(state.screen) != ui.regionsScreen ||
        state.creationPage != ui.regionsCreationPage) {
        return true;
    }
    UiAction action;
    bool hit = false;
    for (auto it = ui.menuHitRegions.rbegin(); it != ui.menuHitRegions.rend(); ++it) {
        // Left and top edges count as inside, right and bottom do not, so regions that touch never
        // both match.
        if (x < it->x || x >= it->x + it->width || y < it->y || y >= it->y + it->height) continue;
        // A copy: the action may clear or rebuild the list.
        action = click ? it->onClick : it->onHover;
        hit = true;
        break;
    }
    if (!hit) return true;
    // A region without a handler for this event still counts as hit: nothing beneath it runs, and
    // a click still empties the list.
    if (action) action(app);
    if (click) {
        ui.menuHitRegions.clear();
        ResetInputState(state);
    }
    return true;
}

void BeginFrameRegions(const FrontEndState& state) {
    UiFrameState& ui = TheUiFrameState();
    ui.menuSpaceActive = false;
    ui.menuHitRegions.clear();
    ui.regionsMode = static_cast<int32_t>(state.mode);
    ui.regionsScreen = static_cast<int32_t>(state.screen);
    ui.regionsCreationPage = state.creationPage;
}

}  // namespace vantrel
