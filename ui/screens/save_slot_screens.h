#pragma once

#include <string>
#include <vector>

#include "ui/screens/screen_ids.h"

namespace vantrel {

struct FrontEndState;

// The SAVE GAME and LOAD GAME lists: "SLOT N - EMPTY", "SLOT N - Tile X,Z -
// Seed S" or "SLOT N - INVALID" for slots 1 to 3 from the last probe, then
// "BACK".
std::vector<MenuOption> SaveSlotRows(const FrontEndState& state);

// Probes the three slot files again (EMPTY for all without an item registry).
void RefreshSlotSummaries(FrontEndState& state);

// Writes the paused running game into slot 1..3 atomically; "GAME SAVED" on
// success, else the reason ("Pause before saving", "Invalid slot", the
// writer's message) in the status line.
bool SaveSlot(FrontEndState& state, int slot);

// Reads slot 1..3 and builds its game behind the loading screen; it becomes
// the running game and play begins. A read that fails leaves everything as
// it was with the reader's message; a build that fails or is cancelled
// returns to the pause menu (with a running game) or the title, with the
// failure's message, the previous game untouched.
bool LoadSlot(FrontEndState& state, int slot);

// Removes the slot file: "SAVE DELETED", "Slot is empty", "Invalid slot" or
// "Could not delete save: " + the system's message. True only when a file
// was removed.
bool DeleteSlot(FrontEndState& state, int slot);

// Up, Down, Confirm, Back and Delete (twice on the same slot) on the two
// slot lists; any other command only cancels a pending deletion.
void ApplySaveSlotCommand(FrontEndState& state, MenuCommand command);

}  // namespace vantrel
