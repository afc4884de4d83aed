#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// The four pages of the character menu; each has five sub-pages (0..4).
enum CharacterMenuPage : int32_t {
    kCharacterMenuStats = 0,
    kCharacterMenuItems = 1,
    kCharacterMenuSpells = 2,
    kCharacterMenuWorldMap = 3,
};
inline constexpr int32_t kCharacterMenuPages = 4;
inline constexpr int32_t kCharacterMenuSubPages = 5;
// Rows of a list shown at once.
inline constexpr uint64_t kCharacterMenuVisibleRows = 5;

// The selection and scroll of one list.
struct CharacterMenuCursor {
    uint64_t row = 0;           // index of the selected row
    uint64_t top = 0;           // first of the visible rows
    uint64_t detailScroll = 0;  // first visible line of the selected row's wrapped details
    uint64_t rowId = 0;         // id of the selected row, to find it again after a rebuild; 0 none

    friend bool operator==(const CharacterMenuCursor&, const CharacterMenuCursor&) = default;
};

// One row of a character-menu list, rebuilt every frame and every command.
struct CharacterMenuRow {
    std::string label;
    std::vector<std::string> details;
    uint64_t id = 0;      // stable identity (item instance id, spell id, quest id, slot + 1, ...)
    int32_t index = -1;   // inventory or equipment slot; -1 for none
    bool equipped = false;
};

// The tabbed character menu: which page and sub-page shows, one cursor per
// list, the equipment view and the message box. Lives on the front end for
// the whole process (also across games); never saved.
struct CharacterMenuState {
    int32_t page = kCharacterMenuItems;
    std::array<int32_t, kCharacterMenuPages> subPage{};
    std::array<std::array<CharacterMenuCursor, kCharacterMenuSubPages>, kCharacterMenuPages> cursors{};
    bool equipmentView = false;  // the Items page lists the seven equipment slots
    bool messageOpen = false;    // the message box takes every command
    int32_t messageScroll = 0;
    uint64_t trackedQuestId = 0;  // shown on the Active Quest sub-page
    CharacterMenuCursor equipmentCursor;
    std::string message;  // the box's text; a hover note while the box is closed

    // The cursor of the list on show: the equipment cursor in the equipment
    // view, else the current page's current sub-page's.
    CharacterMenuCursor& Cursor();
    const CharacterMenuCursor& Cursor() const;

    // Keeps the current cursor on the list just built: back on the row with
    // its id when that is still listed, within the list, and with the
    // selected row among the five visible ones. All zero for an empty list.
    void ClampCursor(const std::vector<CharacterMenuRow>& rows);
    // Moves the selection by `delta` rows (clamped to the list), forgetting
    // the detail scroll.
    void MoveCursor(int64_t delta, const std::vector<CharacterMenuRow>& rows);
};

}  // namespace vantrel
