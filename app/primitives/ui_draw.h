#pragma once

#include <string>
#include <string_view>

#include "app/primitives/ui_frame_state.h"

namespace vantrel {

// The immediate-mode 2-D drawing of menus, the HUD and the loading screen, in
// 640 x 360 UI units with the origin at the top left and y downward. All of it
// needs the GL context (main thread) and the scene target bound.

// Ortho 640 x 360 projection, identity model-view, viewport over the target;
// fog, depth test, texturing, blending and scissor off; leaves menu space.
void BeginUi2D();

// One untextured quad (x, y)-(x + w, y + h).
void FillRect(int x, int y, int w, int h, float r, float g, float b);

// A 1-unit gold-brown border around a dark fill.
void DrawPanel(int x, int y, int w, int h);

// The backdrop and title of a front-end screen; empties the hover text.
void DrawFullScreenPanel(std::string_view title);

// One list row: background by state, a gold marker when selected, hover lines,
// the label fitted to the row (13 px font), a hit region when enabled, and the
// hover text when the pointer is over it. `action` is taken over by the row.
void UiListButton(int x, int y, int w, int h, const std::string& label, UiAction action, bool selected,
                  bool enabled);

// Side-column text of the in-game menus (1100 x 700 menu layout): lines of at
// most 44 characters at x 620 with the 9 px font, 23 units apart from `y`.
void DrawSideColumnText(std::string_view text, float y, float r, float g, float b);

}  // namespace vantrel
