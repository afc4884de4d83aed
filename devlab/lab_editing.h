#pragma once

#include <string>

namespace vantrel {

class TuningRegistry;
struct LabState;
struct TuningDescriptor;

namespace Lab {

// The property the current section edits and the tuning type it is edited
// under: "gameplay" in Gameplay, the arms motion type in Arms / Motion
// (perhaps empty), else the Creatures section's type. The descriptor is
// null only when the arms lists name none.
struct EditedProperty {
    const TuningDescriptor* descriptor = nullptr;
    std::string type;
};
EditedProperty CurrentEditedProperty(LabState& lab);

// Previews `value` for the current section's property: the registry's
// verdict lands in the message line, and the typed number shows the value
// now in force. In Arms / Motion with the single-sprite scope the clip
// stops playing first.
void ApplyPropertyValue(LabState& lab, TuningRegistry& registry, float value);

// A key press while the Lab is open (virtual-key code): Esc leaves the full
// view of Arms / Motion, Enter commits a typed number, Ctrl+A selects the
// whole edited text. Every other key, F8 included, does nothing.
void HandleKey(LabState& lab, TuningRegistry& registry, int virtualKey, bool controlHeld);

// A typed character while the Lab is open: edits the search text (edit
// mode 1) or the typed number (mode 2); Backspace is character 8. Nothing
// without an edit mode or while a teleport runs.
void HandleCharacter(LabState& lab, unsigned char character);

// "Save as Game Defaults": the working values go to the tuning file
// (atomically, the old file kept as ".previous"); the result, or why it was
// refused, is the message.
bool SaveChanges(LabState& lab, TuningRegistry& registry);
// "Revert Unsaved Changes": every preview dropped at once.
void RevertChanges(LabState& lab, TuningRegistry& registry);

}  // namespace Lab
}  // namespace vantrel
