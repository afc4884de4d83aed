#pragma once

#include <functional>
#include <vector>

namespace vantrel {

// The Developer Lab's own click targets: buttons and sliders registered by
// its window while it draws (it empties the lists when it does), in UI
// units. The window procedure sends the mouse here, already mapped into the
// picture, only while the Lab is open. Main thread only.
struct ClickRegion {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::function<void()> action;
};

struct SliderRegion {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::function<void(float)> onValue;  // 0..1 across the slider
};

struct LabRegions {
    std::vector<ClickRegion> clickRegions;
    std::vector<SliderRegion> sliderRegions;
    // The slider held by the mouse.
    bool dragging = false;
    float dragX = 0.0f;
    float dragWidth = 0.0f;
    std::function<void(float)> dragValue;
    // Ends the Lab's text entry when a press hits nothing; set by the Lab.
    std::function<void()> endTextEntry;
};

LabRegions& TheLabRegions();

// A left press: the first slider under the point starts a drag (the mouse is
// captured) and takes its value at once; else the first button under it
// runs (from a copy of the list, which the action may change); else the
// Lab's text entry ends.
void BeginUiPointerPress(float x, float y);
// While a slider is held: its value at x, clamped to 0..1.
void DragSlider(float x);
// Releases the held slider and the mouse.
void EndSliderDrag();

}  // namespace vantrel
