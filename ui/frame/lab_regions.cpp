/*
 * Routes presses in the Lab to its sliders and buttons and follows the one slider drag in
 * progress. BeginUiPointerPress starts a drag, DragSlider updates it and EndSliderDrag finishes
 * it, all on the single LabRegions.
 */
#include "ui/frame/lab_regions.h"

#include "platform/window/pointer_capture.h"

namespace vantrel {

namespace {

LabRegions g_labRegions;

template <typename Region>
bool Contains(const Region& r, float x, float y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace

LabRegions& TheLabRegions() { return g_labRegions; }

void BeginUiPointerPress(float x, float y) {
    LabRegions& lab = g_labRegions;
    for (const SliderRegion& slider : lab.sliderRegions) {
        if (!Contains(slider, x, y)) continue;
        // The drag keeps its own copy of geometry and callback, so it survives the slider list
        // being emptied by a redraw.
        lab.dragX = slider.x;
        lab.dragWidth = slider.width;
        lab.dragValue = slider.onValue;
        // Must be set before DragSlider, which otherwise returns at once.
        lab.dragging = true;
        SetMouseCaptured(true);
        DragSlider(x);
        return;
    }
    const std::vector<ClickRegion> buttons = lab.clickRegions;
    for (const ClickRegion& button : buttons) {
        if (!Contains(button, x, y)) continue;
        if (button.action) button.action();
        return;
    }
    if (lab.endTextEntry) lab.endTextEntry();
}

void DragSlider(float x) {
    LabRegions& lab = g_labRegions;
    if (!lab.dragging) return;
    const float t = (x - lab.dragX) / lab.dragWidth;
    // With dragX 100 and width 200, x = 150 gives 0.25. The self-comparison catches NaN, as from 0
    // / 0 on a slider of no width, and turns it into 0.
    const float value = t > 1.0f ? 1.0f : (t < 0.0f || !(t == t) ? 0.0f : t);
    if (lab.dragValue) lab.dragValue(value);
}

void EndSliderDrag() {
    LabRegions& lab = g_labRegions;
    if (!lab.dragging) return;
    lab.dragValue = nullptr;
    lab.dragging = false;
    SetMouseCaptured(false);
}

}  // namespace vantrel
