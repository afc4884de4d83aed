#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/screens/screen_ids.h"

namespace vantrel {

class WorldHistory;
struct FrontEndState;

// The world history browser of a running game. Its cursor is the
// FrontEndState's HistoryBrowser (kind, category, importance range, selected
// entity, event scroll and the detail pane's scroll); the screen has no rows.

// H with a running game in play or on an in-game screen: the game's actions
// stop and the history opens as an in-game screen (again at row 0 when it is
// open already; the cursor stays). False, doing nothing, otherwise.
bool OpenWorldHistory(FrontEndState& state);

// A command on the open history screen. Back and Tab return to play, Left
// and Right open the character menu; the browsing keys need the game's
// history and do nothing without one.
void ApplyWorldHistoryCommand(FrontEndState& state, MenuCommand command);

// The detail pane of the event at `events[selected]`, before wrapping; the
// two-line hint when `events` is empty.
std::vector<std::string> HistoryDetailLines(const WorldHistory& history, const std::vector<size_t>& events,
                                            size_t selected);

// Which of `pieceCount` wrapped detail pieces show at detail scroll
// `scroll`: pieces [first, end), at most 25, the scroll held so the last
// page stays full.
struct HistoryDetailWindow {
    size_t first = 0;
    size_t end = 0;
};
HistoryDetailWindow DetailWindowFor(size_t pieceCount, uint64_t scroll);

// The two lines of an event row: "> " marks the selected one; a sentence
// that needs three or more 65-character pieces shows two, the second
// ending in "...".
std::vector<std::string> HistoryEventRowLines(const WorldHistory& history, size_t eventIndex, bool selected);

// Draws the screen in menu space over the overlay backdrop, and registers
// its event rows and buttons.
void DrawWorldHistoryScreen(FrontEndState& state);

}  // namespace vantrel
