/*
 * Draws one property's editor and turns its clicks and drags into new values. The layout functions
 * supply only positions and the reset caption, while DrawValueEditor reads the saved and working
 * values, paints the controls and registers their actions. The minus, plus, slider and reset
 * actions go through ApplyPropertyValue, but a click on the value only starts number entry. The
 * actions keep the working value and descriptor of the frame that drew them, so the editor has to
 * be drawn anew each frame.
 */
#include "devlab/lab_value_editor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/tuning/tuning_registry.h"
#include "devlab/lab_editing.h"
#include "devlab/lab_state.h"
#include "devlab/lab_text.h"
#include "devlab/lab_widgets.h"

namespace vantrel::Lab {

ValueEditorLayout CreaturesValueEditorLayout() {
    ValueEditorLayout l;
    l.lines = true;
    l.savedX = 170, l.savedY = 140, l.previewX = 170, l.previewY = 154;
    l.minusX = 170, l.minusY = 163, l.minusWidth = 28;
    l.valueX = 202, l.valueY = 163, l.valueWidth = 125;
    l.plusX = 331, l.plusY = 163, l.plusWidth = 32;
    l.trackX = 175, l.trackY = 193, l.trackWidth = 182;
    // The slider region is taller than the visible bar: it spans y 187 to 204, while the track
    // covers 193 to 198 and the knob 190 to 201. The whole knob can therefore be grabbed.
    l.sliderX = 175, l.sliderY = 187, l.sliderWidth = 182, l.sliderHeight = 17;
    l.rangeX = 170, l.rangeY = 216;
    l.resetX = 170, l.resetY = 224, l.resetWidth = 193;
    l.resetLabel = "Reset property to base (preview)";
    return l;
}

ValueEditorLayout ArmsValueEditorLayout() {
    ValueEditorLayout l;
    l.lines = true;
    l.savedX = 14, l.savedY = 146, l.previewX = 14, l.previewY = 159;
    l.minusX = 14, l.minusY = 170, l.minusWidth = 28;
    l.valueX = 47, l.valueY = 170, l.valueWidth = 202;
    l.plusX = 254, l.plusY = 170, l.plusWidth = 28;
    l.trackX = 20, l.trackY = 202, l.trackWidth = 255;
    l.sliderX = 20, l.sliderY = 196, l.sliderWidth = 255, l.sliderHeight = 19;
    l.rangeX = 14, l.rangeY = 225;
    l.resetX = 14, l.resetY = 234, l.resetWidth = 268;
    l.resetLabel = "Reset selected property to base";
    return l;
}

ValueEditorLayout GameplayValueEditorLayout() {
    // `lines` stays false here, so no saved or preview position is set. DrawValueEditor adds the
    // saved value to this section's range line instead.
    ValueEditorLayout l;
    l.minusX = 14, l.minusY = 149, l.minusWidth = 40;
    l.valueX = 64, l.valueY = 149, l.valueWidth = 240;
    l.plusX = 314, l.plusY = 149, l.plusWidth = 40;
    l.trackX = 20, l.trackY = 189, l.trackWidth = 586;
    l.sliderX = 20, l.sliderY = 180, l.sliderWidth = 586, l.sliderHeight = 22;
    l.rangeX = 14, l.rangeY = 222;
    l.resetX = 14, l.resetY = 242, l.resetWidth = 280;
    l.resetLabel = "Reset property to base (preview)";
    return l;
}

void DrawValueEditor(LabState& lab, TuningRegistry& registry, const ValueEditorLayout& layout) {
    const EditedProperty edited = CurrentEditedProperty(lab);
    // Without a property there is nothing to read or change, so no control is drawn and no region
    // registered.
    if (edited.descriptor == nullptr) return;
    // A copy, because the button and slider actions run after this function has returned and each
    // holds the descriptor by value.
    const TuningDescriptor descriptor = *edited.descriptor;
    const float saved = registry.Get(edited.type, descriptor.name, true);
    const float working = registry.Get(edited.type, descriptor.name, false);
    const bool arms = lab.section == kLabSectionArms;

    if (layout.lines) {
        DrawText(layout.savedX, layout.savedY, "Saved: " + FormatValue(saved) + " " + descriptor.unit);
        // NaN counts as a difference, so the asterisk also appears when both values are NaN.
        const bool differs = working != saved || std::isnan(working) || std::isnan(saved);
        DrawText(layout.previewX, layout.previewY, "Preview: " + FormatValue(working) + (differs ? " *" : ""));
    }
    Button(layout.minusX, layout.minusY, layout.minusWidth, "-", [&lab, &registry, working, descriptor] {
        // The step stops at the minimum: with a minimum of 0.5 and a step of 0.1, a working value
        // of 0.55 goes to 0.5, not 0.45. The plus button does the same at the maximum.
        ApplyPropertyValue(lab, registry, std::max(working - descriptor.step, descriptor.minimum));
    });
    // During number entry the button shows the typed text as it stands, without a unit.
    const std::string shown =
        lab.editMode == kLabEditNumber ? lab.typedNumber : FormatValue(working) + " " + descriptor.unit;
    Button(layout.valueX, layout.valueY, layout.valueWidth, shown, [&lab, working, arms] {
        // Entry starts from the rounded display form, not the full float, so a working value of
        // 1234 starts as "1.23e+03".
        lab.typedNumber = FormatValue(working);
        lab.selectAll = true;
        lab.editMode = kLabEditNumber;
        if (arms) lab.playClip = false;
    });
    Button(layout.plusX, layout.plusY, layout.plusWidth, "+", [&lab, &registry, working, descriptor] {
        ApplyPropertyValue(lab, registry, std::min(working + descriptor.step, descriptor.maximum));
    });

    const float span = descriptor.maximum - descriptor.minimum;
    FillRect(layout.trackX, layout.trackY, layout.trackWidth, 5.0f, 0.27f, 0.30f, 0.30f, 1.0f);
    // Maps the value's place in its range onto the track, then moves left by 2 to centre the
    // 5-wide knob. With a range of 0 to 2, a value of 1 and a track at 175 that is 182 wide, the
    // knob starts at 264.
    const float knob = layout.trackX + (working - descriptor.minimum) * layout.trackWidth / span - 2.0f;
    FillRect(knob, layout.trackY - 3.0f, 5.0f, 11.0f, 0.85f, 0.66f, 0.28f, 1.0f);
    Slider(layout.sliderX, layout.sliderY, layout.sliderWidth, layout.sliderHeight,
           [&lab, &registry, descriptor, arms](float t) {
               if (arms) lab.playClip = false;
               // This property is a switch, so the left half of the slider gives 0 and the right
               // half 1. Others are linear: 0.25 across a range of 0.5 to 2.5 gives 1.
               if (descriptor.name == "head_bob") {
                   ApplyPropertyValue(lab, registry, t >= 0.5f ? 1.0f : 0.0f);
               } else {
                   ApplyPropertyValue(lab, registry,
                                      descriptor.minimum + t * (descriptor.maximum - descriptor.minimum));
               }
           });

    std::string range = "Range " + FormatValue(descriptor.minimum) + " .. " + FormatValue(descriptor.maximum);
    if (lab.section == kLabSectionArms) range += " " + descriptor.unit;
    if (lab.section == kLabSectionGameplay) range += " | Saved: " + FormatValue(saved);
    DrawText(layout.rangeX, layout.rangeY, range);
    // Goes to the descriptor's default, which can differ from the saved value shown above.
    Button(layout.resetX, layout.resetY, layout.resetWidth, layout.resetLabel,
           [&lab, &registry, descriptor] { ApplyPropertyValue(lab, registry, descriptor.defaultValue); });
}

}  // namespace vantrel::Lab
