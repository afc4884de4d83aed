#pragma once

namespace vantrel {

class TuningRegistry;
struct LabState;

namespace Lab {

// Where one section puts the value editor's controls (UI units). Sections
// without saved and preview lines leave `lines` false.
struct ValueEditorLayout {
    bool lines = false;
    float savedX = 0, savedY = 0, previewX = 0, previewY = 0;
    float minusX = 0, minusY = 0, minusWidth = 0;
    float valueX = 0, valueY = 0, valueWidth = 0;
    float plusX = 0, plusY = 0, plusWidth = 0;
    float trackX = 0, trackY = 0, trackWidth = 0;
    float sliderX = 0, sliderY = 0, sliderWidth = 0, sliderHeight = 0;
    float rangeX = 0, rangeY = 0;
    float resetX = 0, resetY = 0, resetWidth = 0;
    const char* resetLabel = "";
};

ValueEditorLayout CreaturesValueEditorLayout();
ValueEditorLayout ArmsValueEditorLayout();
ValueEditorLayout GameplayValueEditorLayout();

// Draws the editor of the current section's property with the working and
// saved values of this frame, and registers its buttons and slider.
void DrawValueEditor(LabState& lab, TuningRegistry& registry, const ValueEditorLayout& layout);

}  // namespace Lab
}  // namespace vantrel
