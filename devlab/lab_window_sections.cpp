#include "devlab/lab_window_sections.h"

#include "devlab/lab_state.h"
#include "devlab/lab_widgets.h"

namespace vantrel::Lab {

void DrawTeleportSection(LabState& lab, GameSession& game) {
    (void)lab;
    (void)game;
    // The destination list and Lab::RunTeleport are wired here once the
    // destinations and the staged teleport are in devlab/.
    DrawWrappedText(14, 220,
                    "Destinations come from this world's existing records. Teleports, return history, pause and "
                    "previews are temporary and never written as defaults.",
                    96);
}

}  // namespace vantrel::Lab
