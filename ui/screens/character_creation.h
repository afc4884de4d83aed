#pragma once

#include <cstdint>
#include <vector>

#include "ui/screens/screen_ids.h"

namespace vantrel {

struct FrontEndState;

// The six character-creation pages that follow the preparation of a new
// world: 0 name, 1 gender, 2 solar sign, 3 lunar power, 4 time affinity,
// 5 review.
inline constexpr int32_t kCreationPageCount = 6;

// The rows of a creation page: "Continue"; "Male", "Female"; the sign,
// power and affinity catalogues in order; "Start", "Back".
std::vector<MenuOption> CharacterCreationRows(int32_t page);

// Opens page `page` (clamped to 0..5) at its first row, or on pages 1 to 4
// at the row of the draft's current choice, in the CharacterCreation mode.
void ShowCharacterPage(FrontEndState& state, int32_t page);

// Takes the current page's choice into the draft and moves on; the name page
// refuses a name of blanks with "Please enter your character's name.", the
// review page starts the game (row 0) or goes back (row 1). Only in the
// CharacterCreation mode.
void AcceptCharacterPage(FrontEndState& state);

// "Start" on the review page: the checked draft becomes the prepared game's
// character and the prepared game the running one. False, with the reason
// in the status line, off the review page, for a draft that fails the
// creation rules, or without a prepared game.
bool StartInPreparedWorld(FrontEndState& state);

// Back, Up, Down and Confirm on the creation pages; other commands do nothing.
void ApplyCharacterCreationCommand(FrontEndState& state, MenuCommand command);

// Draws the current creation page as the whole frame and registers its
// click regions. Clamps `creationDetailScroll`; changes nothing else.
void DrawCharacterCreation(FrontEndState& state);

}  // namespace vantrel
