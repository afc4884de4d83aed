#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/hud/stat_bar.h"

namespace vantrel {

class GameSession;

// What the HUD remembers from frame to frame: the loss trails of its bars
// and which session and target they belong to. Never saved.
struct HudState {
    StatBarTrail health;
    StatBarTrail mana;
    StatBarTrail fatigue;
    StatBarTrail target;
    uint64_t sessionSerial = 0;  // 0: nothing drawn yet
    // The target panel's creature and the level it stands in (space kind and
    // id, 0/0 outdoors): a serial and a key, not an address that a later
    // level could reuse.
    uint8_t targetSpaceKind = 0;
    uint64_t targetSpaceId = 0;
    uint32_t targetId = 0;
    // The bottom bar as last drawn (GL names of the context the HUD draws
    // in; 0 none yet): the texture shown, the framebuffer it is drawn into
    // and that framebuffer's own texture; and what it showed.
    uint32_t barTexture = 0;
    uint32_t barFramebuffer = 0;
    uint32_t barTarget = 0;
    std::string barKey;
};

// What the bottom bar does under the character menu: its tabs and icon
// areas open menu pages. `currentPage` is the page on show (its tab is
// drawn selected); `openPage` opens a page, `openTravelMap` the travel map.
struct HudMenuLinks {
    int32_t currentPage = -1;
    std::function<void(int32_t page)> openPage;
    std::function<void()> openTravelMap;
};

// The play overlay of 640 x 360 UI units: the bottom bar with its tabs,
// icons, bars, compass and equipment lines; above it the mount line, the
// message box, oxygen, hunger and sleep and the use prompt; at the top the
// creature under the crosshair. `now` is steady-clock seconds.
//
// With `menu` it is the bar under the character menu instead: the tabs and
// the icon, bar and compass areas become buttons, the target panel is not
// drawn (its flash trail is forgotten), nothing above the bar is drawn, and
// the pointer over the equipment lines shows them whole as the hover text.
void DrawHud(GameSession& session, HudState& hud, double now, const HudMenuLinks* menu = nullptr);

// The use prompt the HUD shows: the session's prompt while a flower or
// something usable lies within reach of the view, else nothing, so riding
// past open ground shows no dismount line.
std::string HudUsePrompt(GameSession& session);

// The compass label position for a heading `degrees` away from the view:
// 320 + trunc(1.5 x the remainder of (heading - yaw) in -180..180).
int CompassColumn(float headingDegrees, float yawDegrees);
// "359 degrees" for a yaw of 359.6, "270 degrees" for -90.
int HeadingDegrees(float yawDegrees);

}  // namespace vantrel
