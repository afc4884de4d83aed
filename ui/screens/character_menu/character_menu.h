#pragma once

#include <cstdint>
#include <vector>

#include "ui/screens/character_menu/character_menu_state.h"
#include "ui/screens/screen_ids.h"

namespace vantrel {

class GameSession;
struct FrontEndState;

// The character menu's entry points. The menu is open while the mode is
// InGameScreen on one of its screens (IsCharacterMenuOpen); the world does
// not run meanwhile.

// Opens the menu on `page` (0 Stats, 1 Items, 2 Spells, 3 World Map) from
// play or from another in-game screen, whose conversation, container or bed
// it ends, or switches the page of the open menu. The player's actions stop
// and the tile worker rests. Nothing for another page number, without a
// running game, or in any other mode.
void OpenCharacterMenu(FrontEndState& state, int32_t page);

// Switches the current page's sub-page (clamped to 0..4); leaves the
// equipment view and empties the message. Only while the menu is open and
// its message box is closed.
void SetCharacterMenuSubpage(FrontEndState& state, int32_t subPage);

// Selects row `row` of the list on show (a row click); a row beyond the list
// changes nothing. Only while the menu is open and its message box closed.
void SelectCharacterMenuRow(FrontEndState& state, uint64_t row);

// One command on the open menu: the message box's scroll and close, closing
// the menu or the equipment view, sub-page and page switches, cursor moves,
// and the item, spell and quest actions on the selected row.
void CharacterMenuAction(FrontEndState& state, MenuCommand command);

// The character menu's part of a menu command: true when the command was
// taken (the message box is showing, or a running game in play or on an
// in-game screen: J, Q, Tab from play, and every command but H while the
// menu is open).
bool HandleCharacterMenuCommand(FrontEndState& state, MenuCommand command);

// The tab buttons of the in-game screens: the Inventory and Equipment views
// of page 1, the Stats and Spells pages, the travel map, the quest list, or
// the world history. Only with a running game on an in-game screen.
void SwitchToScreenTab(FrontEndState& state, ScreenId screen);

// The rows of the list the menu shows now (the rows of its page and
// sub-page, or the equipment slots), built afresh from the game.
std::vector<CharacterMenuRow> BuildCharacterMenuLines(GameSession& session, const CharacterMenuState& menu);

// Draws one frame of the open menu over the whole picture and registers its
// buttons; called instead of the world scene while the menu is open.
void DrawCharacterMenu(FrontEndState& state);

}  // namespace vantrel
