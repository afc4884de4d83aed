/*
 * Turns keyboard input in the Lab into edits of the search text or of a tuning value, and passes
 * saving and reverting on to the tuning registry. The open section decides which property and type
 * are edited. Typed characters gather in the text for the current edit mode, and Enter parses the
 * number and previews it through ApplyPropertyValue. Results and refusals are reported through the
 * Lab's message line.
 */
#include "devlab/lab_editing.h"

#include <exception>

#include "core/tuning/tuning_registry.h"
#include "devlab/lab_appearance_sets.h"
#include "devlab/lab_arms.h"
#include "devlab/lab_state.h"
#include "devlab/lab_text.h"
#include "platform/fs/atomic_write.h"
#include "platform/fs/read_file.h"
#include "platform/input/virtual_keys.h"

namespace vantrel::Lab {

EditedProperty CurrentEditedProperty(LabState& lab) {
    EditedProperty edited;
    if (lab.section == kLabSectionGameplay) {
        const auto& all = GlobalTuningDescriptors();
        edited.descriptor = &all[static_cast<size_t>(lab.gameplayProperty) % all.size()];
        edited.type = "gameplay";
    } else if (lab.section == kLabSectionArms) {
        edited.descriptor = ArmsMotionDescriptor(lab);
        edited.type = ArmsMotionTuningType(lab, TheFirstPersonArmsCatalogue());
    } else {
        const auto& all = AllTuningDescriptors();
        // Unlike the wrapping index in Gameplay, at() throws std::out_of_range here, so
        // selectedProperty has to lie within the descriptor list.
        edited.descriptor = &all.at(static_cast<size_t>(lab.selectedProperty));
        edited.type = CurrentTuningType(lab);
    }
    return edited;
}

void ApplyPropertyValue(LabState& lab, TuningRegistry& registry, float value) {
    const EditedProperty edited = CurrentEditedProperty(lab);
    if (lab.section == kLabSectionArms && !lab.wholeClipScope) lab.playClip = false;
    const std::string name = edited.descriptor != nullptr ? edited.descriptor->name : std::string();
    registry.SetPreview(edited.type, name, value, lab.message);
    // Read back from the registry and not copied from the argument, so the field shows the value
    // in force after a refusal as well.
    lab.typedNumber = FormatValue(registry.Get(edited.type, name));
}

void HandleKey(LabState& lab, TuningRegistry& registry, int virtualKey, bool controlHeld) {
    if (virtualKey == vk::kEscape) {
        lab.fullView = false;
    } else if (virtualKey == vk::kReturn) {
        if (lab.editMode != kLabEditNumber) return;
        if (const auto value = ParseTypedNumber(lab.typedNumber)) {
            ApplyPropertyValue(lab, registry, *value);
        } else {
            lab.message = "Enter a finite number within the displayed range.";
        }
        // Entry ends for a rejected text too; the text itself stays in typedNumber.
        lab.editMode = kLabEditNone;
    } else if (virtualKey == 'A' && controlHeld) {
        lab.selectAll = true;
    }
}

void HandleCharacter(LabState& lab, unsigned char character) {
    if (lab.editMode == kLabEditNone || lab.busy) return;
    std::string& text = lab.editMode == kLabEditSearch ? lab.searchText : lab.typedNumber;
    if (character == 8) {
        if (lab.selectAll) {
            text.clear();
        } else if (!text.empty()) {
            text.pop_back();
        }
        lab.selectAll = false;
        return;
    }
    if (character < 32 || character > 126) return;
    // The selection is dropped before the length test, so typing over a selected text works even
    // when that text is at the limit.
    if (lab.selectAll) {
        text.clear();
        lab.selectAll = false;
    }
    if (text.size() < kLabTextLimit) text.push_back(static_cast<char>(character));
    if (lab.editMode == kLabEditSearch) lab.typeListPage = 0;
}

bool SaveChanges(LabState& lab, TuningRegistry& registry) {
    try {
        // File access is handed in as two functions. An exception from them or from the registry
        // ends as the message and a false result instead of leaving the Lab.
        return registry.SaveToProject(lab.message, ReadRegularFile, WriteFileAtomically);
    } catch (const std::exception& e) {
        lab.message = e.what();
        return false;
    }
}

void RevertChanges(LabState& lab, TuningRegistry& registry) {
    registry.RevertToSaved();
    lab.message = "Unsaved changes reverted in the live game.";
}

}  // namespace vantrel::Lab
