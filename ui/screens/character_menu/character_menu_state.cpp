/*
 * Keeps the selection of the list on show valid while its rows are rebuilt: Cursor() picks the one
 * cursor that the other two methods change, and MoveCursor runs ClampCursor both before and after
 * its step.
 */
#include "ui/screens/character_menu/character_menu_state.h"

#include <algorithm>

namespace vantrel {

namespace {

size_t PageIndex(int32_t value, int32_t count) { return static_cast<size_t>(std::clamp(value, 0, count - 1)); }

}  // namespace

CharacterMenuCursor& CharacterMenuState::Cursor() {
    if (equipmentView) return equipmentCursor;
    const size_t p = PageIndex(page, kCharacterMenuPages);
    return cursors[p][PageIndex(subPage[p], kCharacterMenuSubPages)];
}

const CharacterMenuCursor& CharacterMenuState::Cursor() const {
    return const_cast<CharacterMenuState*>(this)->Cursor();
}

void CharacterMenuState::ClampCursor(const std::vector<CharacterMenuRow>& rows) {
    CharacterMenuCursor& cursor = Cursor();
    if (rows.empty()) {
        cursor = CharacterMenuCursor{};
        return;
    }
    const uint64_t count = rows.size();
    // The id is tried before the index. If its row is gone, the old index stays and the selection
    // falls on whatever row now has that place, or on the last row.
    if (cursor.rowId != 0) {
        for (uint64_t i = 0; i < count; ++i) {
            if (rows[i].id == cursor.rowId) {
                cursor.row = i;
                break;
            }
        }
    }
    cursor.row = std::min(cursor.row, count - 1);
    cursor.rowId = rows[cursor.row].id;
    const uint64_t lastTop = count > kCharacterMenuVisibleRows ? count - kCharacterMenuVisibleRows : 0;
    cursor.top = std::min(cursor.top, lastTop);
    if (cursor.row < cursor.top) cursor.top = cursor.row;
    // With top 2 and row 9, 9 >= 7 holds, so top becomes 5 and rows 5 to 9 show.
    if (cursor.row >= cursor.top + kCharacterMenuVisibleRows) cursor.top = cursor.row - (kCharacterMenuVisibleRows - 1);
}

void CharacterMenuState::MoveCursor(int64_t delta, const std::vector<CharacterMenuRow>& rows) {
    // Finds the selected row again first, so that `delta` counts from it and not from an outdated
    // index.
    ClampCursor(rows);
    if (rows.empty()) return;
    CharacterMenuCursor& cursor = Cursor();
    const int64_t last = static_cast<int64_t>(rows.size()) - 1;
    cursor.row = static_cast<uint64_t>(std::clamp(static_cast<int64_t>(cursor.row) + delta, int64_t{0}, last));
    cursor.rowId = rows[cursor.row].id;
    cursor.detailScroll = 0;
    ClampCursor(rows);
}

}  // namespace vantrel
