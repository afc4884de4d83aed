/*
 * Holds the single UI frame state that TheUiFrameState hands out.
 */
#include "app/primitives/ui_frame_state.h"

namespace vantrel {

namespace {

UiFrameState g_uiFrameState;

}  // namespace

UiFrameState& TheUiFrameState() { return g_uiFrameState; }

}  // namespace vantrel
