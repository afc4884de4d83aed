// The character menu's state changes: opening, page and sub-page switches,
// row selection and the commands on the open menu.
#include "ui/screens/character_menu/character_menu.h"

#include <algorithm>

#include "core/world/sound_cue.h"
#include "rules/items/item_definition.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "ui/screens/front_end.h"

namespace vantrel {

namespace {

// Input arrives either as a menu command or as a direct call from a button, and both end in the
// same few state changes on FrontEndState. HandleCharacterMenuCommand decides whether a command
// belongs to the menu, CharacterMenuAction deals with the message box, closing and switching, and
// RowAction takes what is left for the selected row. The rows are not stored: they are rebuilt
// from the running game whenever they are needed, so the cursor is clamped again after a change
// that may alter them. Opening must come before a sub-page switch or setting the equipment view,
// because opening resets that view and selects the page the switch applies to.
constexpr int64_t kFarAway = 100000;  // Home and End move this far

ScreenId PageScreen(int32_t page) {
    switch (page) {
        case kCharacterMenuStats: return ScreenId::CharacterSheet;
        case kCharacterMenuSpells: return ScreenId::Spellbook;
        case kCharacterMenuWorldMap: return ScreenId::WorldMap;
        default: return ScreenId::Inventory;
    }
}

// The page is used as an array index, so it is clamped first; a page of 7 would read the entry of
// the last page instead of running past the array.
int32_t CurrentSubPage(const CharacterMenuState& menu) {
    return menu.subPage[static_cast<size_t>(std::clamp(menu.page, 0, kCharacterMenuPages - 1))];
}

// Dereferences the running game, so callers must have checked that there is one.
std::vector<CharacterMenuRow> CurrentRows(FrontEndState& state) {
    return BuildCharacterMenuLines(*state.runningGame, state.characterMenu);
}

void ClampToRows(FrontEndState& state) {
    if (!state.runningGame) return;
    state.characterMenu.ClampCursor(CurrentRows(state));
}

// Page, sub-pages and cursors stay as they are, which lets Tab from play reopen the menu on the
// page it was left on.
void CloseMenu(FrontEndState& state) {
    state.mode = AppMode::Playing;
    if (state.runningGame) state.runningGame->CancelPlayerActions();
}

// What the session said about the action just taken, as the menu's box.
void ShowSessionResult(FrontEndState& state) {
    CharacterMenuState& menu = state.characterMenu;
    menu.message = state.runningGame->statusMessage;
    // An empty status text leaves the box closed, so an action that reports nothing does not put
    // up a blank box.
    menu.messageOpen = !menu.message.empty();
    // The action may have removed the selected row, for example when a stack is dropped, so the
    // cursor is fitted to the new list.
    ClampToRows(state);
}

// Works on two handles from the row: the id finds the item in the store, while the index is the
// slot that dropping, eating and equipping take. An item that is gone or whose definition is
// unknown ends the action without a message.
void ItemAction(FrontEndState& state, MenuCommand command, const CharacterMenuRow& row) {
    GameSession& game = *state.runningGame;
    CharacterMenuState& menu = state.characterMenu;
    const ItemInstance* item = game.itemStore.Find(row.id);
    const ItemDefinition* definition = item != nullptr ? game.itemRegistry.Find(item->definitionId) : nullptr;
    if (definition == nullptr) return;
    // A negative index becomes slot 0; cast directly, -1 would turn into a huge unsigned slot
    // number.
    const uint64_t slot = static_cast<uint64_t>(std::max(row.index, 0));
    if (command == MenuCommand::KeyD) {
        game.DropItem(slot);
    } else if (command == MenuCommand::Confirm || command == MenuCommand::KeyE) {
        // The order of these tests decides what Confirm does: a potion is used even if it also
        // restores food, and food is eaten even if it could be equipped. The refusal is reached
        // when none of the three applies.
        if (definition->potionKind != kPotionNone) {
            game.UseConsumable(row.id);
        } else if (definition->foodRestore > 0.0f) {
            game.EatFood(slot);
        } else if (!definition->IsEquippable()) {
            menu.message = "This item cannot be equipped. Use U for usable items.";
            menu.messageOpen = true;
            return;
        } else {
            game.EquipFromSlot(slot);
        }
    } else if (command == MenuCommand::KeyU) {
        // Camping supplies make camp; everything else goes the general item use.
        const bool used =
            definition->id == "camping_supplies" ? game.MakeCamp(row.id) : game.UseConsumable(row.id);
        // Success returns to play at once and shows no box. A failure falls through to
        // ShowSessionResult, so the player stays in the menu and sees the session's status text.
        if (used) {
            CloseMenu(state);
            return;
        }
    } else {
        return;
    }
    ShowSessionResult(state);
}

// Only an active quest can be tracked; a missing one gets the same refusal as an ended one. The
// tracked id is stored before the switch to sub-page 2, because the switch rebuilds the rows from
// this same menu state.
void QuestTrackAction(FrontEndState& state, const CharacterMenuRow& row) {
    CharacterMenuState& menu = state.characterMenu;
    const Quest* quest = state.runningGame->quests.Find(row.id);
    if (quest == nullptr || quest->state != QuestState::Active) {
        menu.message = "This quest has ended and cannot be tracked.";
        menu.messageOpen = true;
        return;
    }
    menu.trackedQuestId = quest->id;
    SetCharacterMenuSubpage(state, 2);
}

// Cursor and detail scrolling come first and work for an empty list too. The actions after them
// need a row, so they stand behind the empty test. One set of rows serves the whole call, which
// keeps the clamped cursor valid as an index into it.
void RowAction(FrontEndState& state, MenuCommand command) {
    CharacterMenuState& menu = state.characterMenu;
    const std::vector<CharacterMenuRow> rows = CurrentRows(state);
    menu.ClampCursor(rows);
    CharacterMenuCursor& cursor = menu.Cursor();
    switch (command) {
        case MenuCommand::Up: menu.MoveCursor(-1, rows); return;
        case MenuCommand::Down: menu.MoveCursor(1, rows); return;
        case MenuCommand::PageUp:
            // The scroll position is unsigned, so stepping below 0 would wrap to a huge value.
            if (cursor.detailScroll > 0) --cursor.detailScroll;
            return;
        // There is no upper limit here because the wrapped line count is not known yet; DrawList
        // pulls the value back on the next frame.
        case MenuCommand::PageDown: ++cursor.detailScroll; return;
        case MenuCommand::Home: menu.MoveCursor(-kFarAway, rows); return;
        case MenuCommand::End: menu.MoveCursor(kFarAway, rows); return;
        default: break;
    }
    if (rows.empty()) return;
    const CharacterMenuRow row = rows[cursor.row];
    const bool confirm = command == MenuCommand::Confirm || command == MenuCommand::KeyE;
    // The equipment view lies over the Items page and leaves the page number alone, so it must be
    // tested before the page. Otherwise the slot row would be handled as an item stack. Here the
    // row's index is the equipment slot.
    if (menu.equipmentView) {
        if (!confirm) return;
        state.runningGame->UnequipSlot(static_cast<uint8_t>(std::max(row.index, 0)));
        menu.message = state.runningGame->statusMessage;
        menu.messageOpen = true;
        return;
    }
    const int32_t subPage = CurrentSubPage(menu);
    if (menu.page == kCharacterMenuItems) {
        ItemAction(state, command, row);
    } else if (menu.page == kCharacterMenuSpells && subPage != 4 && confirm) {
        // The "No spell selected" row's id has every bit set.
        state.runningGame->SelectSpell(row.id == ~uint64_t{0} ? 0 : static_cast<uint32_t>(row.id));
        // The box stays closed on purpose of the flow: the text is kept in the message, and
        // DrawCharacterMenu shows it as a tooltip over the lower right corner.
        menu.message = "Selected spell updated. Cast with C in gameplay.";
    } else if (menu.page == kCharacterMenuWorldMap && subPage == 3 && confirm) {
        QuestTrackAction(state, row);
    }
}

}  // namespace

// The sound is chosen before anything changes, since IsCharacterMenuOpen tells a page switch from
// a fresh opening by the current state. All that follows runs in both cases, so each step must be
// harmless to repeat on an open menu.
void OpenCharacterMenu(FrontEndState& state, int32_t page) {
    if (page < 0 || page >= kCharacterMenuPages || !state.runningGame) return;
    if (IsCharacterMenuOpen(state)) {
        CueSink("ui.page");
    } else if (state.mode == AppMode::Playing || state.mode == AppMode::InGameScreen) {
        CueSink("ui.open");
    } else {
        return;
    }
    GameSession& game = *state.runningGame;
    game.CancelPlayerActions();
    game.EndDialogue();
    game.CloseContainer();
    game.CloseBed();
    game.streamer.StopWorker();
    CharacterMenuState& menu = state.characterMenu;
    state.mode = AppMode::InGameScreen;
    menu.page = page;
    menu.equipmentView = false;
    menu.message.clear();
    // The mode and the screen together make the menu count as open, so both must be set before a
    // caller goes on to SetCharacterMenuSubpage, which does nothing on a closed menu.
    state.screen = PageScreen(page);
    // Quests are expired before the rows are built below, so the lists start from their current
    // states.
    if (page == kCharacterMenuWorldMap) game.ExpireQuests();
    ClampToRows(state);
}

void SetCharacterMenuSubpage(FrontEndState& state, int32_t subPage) {
    CharacterMenuState& menu = state.characterMenu;
    if (!IsCharacterMenuOpen(state) || menu.messageOpen || !state.runningGame) return;
    // A reference into the array, so the write below changes this page's own entry; the other
    // pages keep their sub-pages.
    int32_t& current = menu.subPage[static_cast<size_t>(std::clamp(menu.page, 0, kCharacterMenuPages - 1))];
    if (subPage != current) CueSink("ui.page");
    current = std::clamp(subPage, 0, kCharacterMenuSubPages - 1);
    menu.equipmentView = false;
    menu.message.clear();
    ClampToRows(state);
}

void SelectCharacterMenuRow(FrontEndState& state, uint64_t row) {
    CharacterMenuState& menu = state.characterMenu;
    if (!IsCharacterMenuOpen(state) || menu.messageOpen || !state.runningGame) return;
    const std::vector<CharacterMenuRow> rows = CurrentRows(state);
    // Also covers an empty list, where row 0 is already out of range.
    if (row >= rows.size()) return;
    CharacterMenuCursor& cursor = menu.Cursor();
    if (row != cursor.row) {
        CueSink("ui.select");
        // The details of the new row start at their first line; clicking the row already selected
        // keeps the scroll position.
        cursor.detailScroll = 0;
    }
    // Index and id are written together, so the cursor names the same row both ways when
    // ClampCursor looks at it.
    cursor.row = row;
    cursor.rowId = rows[row].id;
    menu.ClampCursor(rows);
}

void CharacterMenuAction(FrontEndState& state, MenuCommand command) {
    CharacterMenuState& menu = state.characterMenu;
    // While the box is open it takes every command, and those it has no use for are dropped. It
    // comes before the running-game test, so the box can be dismissed even without a game.
    if (menu.messageOpen) {
        switch (command) {
            case MenuCommand::Up:
            case MenuCommand::PageUp: menu.messageScroll = std::max(menu.messageScroll - 1, 0); return;
            case MenuCommand::Down:
            // DrawMessageBox limits this once it knows how many lines the text wraps to.
            case MenuCommand::PageDown: ++menu.messageScroll; return;
            case MenuCommand::Confirm:
            case MenuCommand::Back:
            case MenuCommand::Tab:
                menu.messageOpen = false;
                menu.messageScroll = 0;
                menu.message.clear();
                return;
            default: return;
        }
    }
    if (!state.runningGame) return;
    const int32_t subPage = CurrentSubPage(menu);
    switch (command) {
        case MenuCommand::Back:
        case MenuCommand::Tab:
            // Back and Tab peel off one layer at a time: the first press leaves the equipment
            // view, the next closes the menu.
            if (menu.equipmentView) {
                menu.equipmentView = false;
                return;
            }
            CueSink("ui.close");
            CloseMenu(state);
            menu.message.clear();
            return;
        // Adding 4 modulo 5 steps back by one without going negative: from 0 it gives 4, from 3 it
        // gives 2. The page switch below does the same with 3 modulo 4.
        case MenuCommand::Left: SetCharacterMenuSubpage(state, (subPage + 4) % 5); return;
        case MenuCommand::Right: SetCharacterMenuSubpage(state, (subPage + 1) % 5); return;
        case MenuCommand::BracketLeft: OpenCharacterMenu(state, (menu.page + 3) % 4); return;
        case MenuCommand::BracketRight: OpenCharacterMenu(state, (menu.page + 1) % 4); return;
        default: RowAction(state, command); return;
    }
}

bool HandleCharacterMenuCommand(FrontEndState& state, MenuCommand command) {
    const bool open = IsCharacterMenuOpen(state);
    // The box comes before the shortcuts, so J and Q cannot change the page underneath it.
    if (open && state.characterMenu.messageOpen) {
        CharacterMenuAction(state, command);
        return true;
    }
    if (!state.runningGame || (state.mode != AppMode::Playing && state.mode != AppMode::InGameScreen)) return false;
    if (command == MenuCommand::KeyJ) {
        OpenCharacterMenu(state, kCharacterMenuStats);
        return true;
    }
    if (command == MenuCommand::KeyQ) {
        OpenCharacterMenu(state, kCharacterMenuWorldMap);
        SetCharacterMenuSubpage(state, 3);
        return true;
    }
    // Tab opens the menu only from play; with the menu open it passes on to CharacterMenuAction,
    // which closes it.
    if (command == MenuCommand::Tab && state.mode == AppMode::Playing) {
        OpenCharacterMenu(state, state.characterMenu.page);
        return true;
    }
    // H is left unclaimed even with the menu open, so the caller can go on handling it.
    if (open && command != MenuCommand::KeyH) {
        CharacterMenuAction(state, command);
        return true;
    }
    return false;
}

void SwitchToScreenTab(FrontEndState& state, ScreenId screen) {
    if (!state.runningGame || state.mode != AppMode::InGameScreen) return;
    switch (screen) {
        case ScreenId::Inventory:
        case ScreenId::Equipment:
            OpenCharacterMenu(state, kCharacterMenuItems);
            // Set after opening, because OpenCharacterMenu turns the equipment view off.
            state.characterMenu.equipmentView = screen == ScreenId::Equipment;
            return;
        case ScreenId::CharacterSheet: OpenCharacterMenu(state, kCharacterMenuStats); return;
        case ScreenId::Spellbook: OpenCharacterMenu(state, kCharacterMenuSpells); return;
        case ScreenId::WorldMap:
            OpenCharacterMenu(state, kCharacterMenuWorldMap);
            SetCharacterMenuSubpage(state, 1);
            return;
        case ScreenId::QuestJournal:
            OpenCharacterMenu(state, kCharacterMenuWorldMap);
            SetCharacterMenuSubpage(state, 3);
            return;
        case ScreenId::WorldHistory: HandleMenuCommand(state, MenuCommand::KeyH); return;
        default: return;
    }
}

}  // namespace vantrel
