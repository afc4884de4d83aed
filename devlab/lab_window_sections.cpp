/*
 * Lays out one frame of the teleport controls and gives each button a callback that acts on the
 * shared LabState. The arrow callbacks change the category and reset the example to 0, and the
 * next draw builds the destination list anew from those values. The callbacks hold the state by
 * reference and the session by pointer, so both must outlive the registered buttons.
 */
#include "devlab/lab_window_sections.h"

#include <algorithm>
#include <vector>

#include "devlab/lab_destinations.h"
#include "devlab/lab_state.h"
#include "devlab/lab_teleport_runner.h"
#include "devlab/lab_widgets.h"

namespace vantrel::Lab {

void DrawTeleportSection(LabState& lab, GameSession& game) {
    const int32_t categories = kDestinationCategoryCount;
    Button(14, 61, 28, "<", [&lab] {
        // Adding the count before taking one away keeps the left side of % from going negative:
        // category 0 steps back to the last one.
        lab.destinationCategory = (lab.destinationCategory + kDestinationCategoryCount - 1) % kDestinationCategoryCount;
        lab.destinationExample = 0;
    });
    const auto& names = DestinationCategoryName();
    const int32_t category = std::clamp(lab.destinationCategory, 0, categories - 1);
    DrawText(52, 74, names[static_cast<size_t>(category)]);
    Button(273, 61, 28, ">", [&lab] {
        lab.destinationCategory = (lab.destinationCategory + 1) % kDestinationCategoryCount;
        lab.destinationExample = 0;
    });
    const std::vector<LabDestination> list = DestinationList(game, lab.destinationCategory);
    const auto count = static_cast<int32_t>(list.size());
    if (list.empty()) {
        DrawWrappedText(14, 105, "No destinations available in this world.", 95);
    } else {
        // The list is rebuilt on each draw and may be shorter than before, so index 5 in a list of
        // three becomes 2.
        lab.destinationExample = std::clamp(lab.destinationExample, 0, count - 1);
        DrawWrappedText(14, 105, list[static_cast<size_t>(lab.destinationExample)].name, 95);
    }
    GameSession* running = &game;
    Button(14, 146, 140, "Go to Nearest", [&lab, running] { RunTeleport(lab, running, false, false, true); });
    // The count is copied because the local is gone once drawing returns; the guard avoids a
    // modulo by zero for an empty list.
    Button(160, 146, 140, "Next Example", [&lab, count] {
        if (count > 0) lab.destinationExample = (lab.destinationExample + 1) % count;
    });
    Button(306, 146, 140, "Go to Entrance", [&lab, running] { RunTeleport(lab, running, false, false, false); });
    Button(452, 146, 165, "Go Inside", [&lab, running] { RunTeleport(lab, running, false, true, false); });
    Button(14, 177, 285, "Return to Previous Location",
           [&lab, running] { RunTeleport(lab, running, true, false, false); });
    DrawWrappedText(14, 220,
                    "Destinations come from this world's existing records. Teleports, return history, pause and "
                    "previews are temporary and never written as defaults.",
                    96);
}

}  // namespace vantrel::Lab
