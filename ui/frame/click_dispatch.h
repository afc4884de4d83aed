#pragma once

#include <cstdint>

namespace vantrel {

class Application;
struct FrontEndState;

// The pointer moved (click false) or the left button was pressed (click
// true) at a point of the window's client area (pixels) of the given size.
// Outside play and loading it maps the point into the picture and stores it
// as the UI pointer ((-1, -1) over the bars); when the regions of the last
// frame were drawn for the current mode, screen and creation page, the
// last-registered region under the point runs its hover or click action
// with `app`. A click then empties the region list and resets the input
// state, so a second press before the next frame does nothing. Returns false
// (nothing done) while playing or loading, true otherwise.
bool DispatchUiClick(Application& app, FrontEndState& state, int32_t windowX, int32_t windowY, int32_t clientWidth,
                     int32_t clientHeight, bool click);

// Starts a frame's regions: empties the list, leaves menu space and records
// the state they are drawn for.
void BeginFrameRegions(const FrontEndState& state);

}  // namespace vantrel
