#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantrel {

class Application;

// What a widget does when clicked or hovered; runs on the main thread.
using UiAction = std::function<void(Application&)>;

// A clickable rectangle in 640 x 360 UI units registered by a widget while it
// draws. A point hits it when x <= px < x + width and y <= py < y + height.
struct MenuHitRegion {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    UiAction onClick;  // may be empty
    UiAction onHover;  // may be empty
};

// The immediate-mode UI's shared state of the frame being drawn. Main thread
// only.
struct UiFrameState {
    std::vector<MenuHitRegion> menuHitRegions;  // in registration order
    float pointerX = -1.0f;  // last pointer position in UI units; -1 while off the picture
    float pointerY = -1.0f;
    std::string hoverText;         // drawn as a tooltip by the screens
    bool menuSpaceActive = false;  // the 1100 x 700 menu transform is current
    // The application's mode, screen and creation page the regions were
    // drawn for; input acts on them only while all three still hold. The
    // first values are the loading screen's.
    int32_t regionsMode = 5;
    int32_t regionsScreen = 16;
    int32_t regionsCreationPage = -1;
};

UiFrameState& TheUiFrameState();

}  // namespace vantrel
