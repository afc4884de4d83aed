#pragma once

#include <string>

#include "app/primitives/ui_frame_state.h"
#include "ui/screens/screen_ids.h"

namespace vantrel {

struct FrontEndState;

// Most in-game screens lay out in a 1100 x 700 space drawn scaled into the
// 640 x 360 picture. Text in it is placed by its baseline, so regions made
// from menu coordinates start 17 units above the given y.
inline constexpr float kMenuScaleX = 0.58181816f;  // 640 / 1100
inline constexpr float kMenuScaleY = 0.51428574f;  // 360 / 700

// Ortho 640 x 360 with the origin at the top left, then the menu scale; sets
// the frame's menu-space flag.
void BeginMenuSpace();

// Appends a region given in menu units (x, y the baseline start).
void AddMenuHitRegion(float x, float y, float w, float h, UiAction onClick, UiAction onHover);

// "[ Back ]" at the top right of an in-game screen: Back.
void DrawBackButton(FrontEndState& state);
// A text button issuing `command` (no box; the button is its text).
void DrawCommandButton(FrontEndState& state, float x, float y, const std::string& label, MenuCommand command,
                       float width);
// The seven tabs under an in-game screen's title (Inventory, Equipment,
// Character, World Map, Spells, History, Quests), 143 units apart from x 55
// at y 88; a click switches to that screen (SwitchToScreenTab).
void DrawScreenTabs(FrontEndState& state);
// A list row: hover selects it, a click selects it and confirms (KeyE on
// the inventory and equipment screens). side: -1 none, 0 left, 1 right column.
void AddMenuRowRegion(FrontEndState& state, float x, float y, float width, uint64_t row, int32_t side);

}  // namespace vantrel
