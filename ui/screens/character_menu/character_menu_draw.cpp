// One frame of the open character menu: title bar, list with details and
// actions, sub-page tabs, the preview, the bottom bar, tooltip and message
// box.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/primitives/ui_draw.h"
#include "app/primitives/ui_text.h"
#include "content/catalogue/flower_catalogue.h"
#include "render/resources/render_resources.h"
#include "render/text/bitmap_font.h"
#include "rules/items/item_definition.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "ui/hud/hud.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/character_menu/character_menu_panels.h"
#include "ui/screens/character_menu/character_menu_rows.h"
#include "ui/screens/front_end.h"
#include "ui/screens/travel/travel_map.h"
#include "ui/widgets/text_helpers.h"

namespace vantrel {

namespace {

// Each frame is drawn from the current state and its buttons are registered along the way, with
// callbacks that change that state later. The drawing order matters: backgrounds and panels first,
// then the list or map, tabs and HUD, then the tooltip, and last the message box, which discards
// the buttons registered before it. Drawing also finishes some of the input handling, since the
// scroll positions get their upper limits here, where the wrapped line counts are known. Most
// buttons send an ordinary menu command, so a click takes the same path as a command from
// elsewhere.
constexpr const char* kPageNames[] = {"Stats", "Items", "Spells", "World Map"};
// Indexed by page and then sub-page, so the order must match the page constants and the sub-page
// numbers that the command code compares against, such as 3 for the current quests.
constexpr const char* kTitles[4][5] = {
    {"Character", "Attributes", "Skills", "Factions", "Accomplishments"},
    {"All Items", "Weapons", "Apparel", "Alchemy", "Miscellaneous"},
    {"All Magic", "Ranged / Target", "Touch", "Self", "Active Effects"},
    {"Local Map", "World Map", "Active Quest", "Current Quests", "Completed Quests"}};
// Same order as the titles, with some names shortened to fit a tab 127 pixels wide.
constexpr const char* kTabs[4][5] = {{"Character", "Attributes", "Skills", "Factions", "Deeds"},
                                     {"All Items", "Weapons", "Apparel", "Alchemy", "Misc."},
                                     {"All Magic", "Target", "Touch", "Self", "Effects"},
                                     {"Local", "World", "Active", "Current", "Completed"}};
constexpr const char* kHelp =
    "[ / ]: main sections. Left / Right: subpages. Up / Down or W / S: entries. Wheel: scroll under pointer. "
    "PgUp / PgDn: details. J: Stats. Q: Quests. H: History. Tab / Esc: close.";

void Text(const BitmapFont& font, float x, float y, const std::string& text, float r = 0.91f, float g = 0.86f,
          float b = 0.70f) {
    DrawBitmapText(font, x, y, r, g, b, text);
}

// The command is copied into the callback but the state is held by reference, so the state must
// outlive the registered button.
UiAction Command(FrontEndState& state, MenuCommand command) {
    return [&state, command](Application&) { HandleMenuCommand(state, command); };
}

std::string EmptyListText(int32_t page, int32_t subPage) {
    if (page == kCharacterMenuItems) return "No items in this category.";
    if (page == kCharacterMenuSpells) return subPage == 4 ? "No active effects." : "No spells in this category.";
    // Sub-pages 0 and 1 of this page draw maps instead of a list, so they need no text here;
    // sub-page 3 uses the last line.
    if (page == kCharacterMenuWorldMap && subPage == 2) return "No quest selected. Choose a current quest to track.";
    if (page == kCharacterMenuWorldMap && subPage == 4) return "No completed quests.";
    return "No current quests.";
}

// The item of the selected row: the stack's, or in the equipment view the
// selected slot's.
const ItemInstance* SelectedItem(GameSession& game, const CharacterMenuState& menu, const CharacterMenuRow& row) {
    // In the equipment view the row carries a slot index, and the item id has to be looked up from
    // the slot. An id of 0 means there is no item, so the store is not asked.
    const uint64_t id = menu.equipmentView ? EquipmentItemInSlot(game.equipment, row.index) : row.id;
    return id != 0 ? game.itemStore.Find(id) : nullptr;
}

// The box covers the lower right corner of the equipment preview, so the preview has to be drawn
// first. Flowers show their decoration texture, inset two pixels from the panel's edge; other
// items get a drawn icon.
void DrawItemBox(const ItemDefinition& definition) {
    DrawPanel(593, 156, 35, 36);
    if (const FlowerVariant* flower = FindFlowerByItemId(definition.id)) {
        DrawTexturedRect(TheRenderResources().TextureByName(flower->decoration_id), 595, 158, 31, 32);
    } else {
        DrawItemIcon(definition, 599, 163);
    }
}

void DrawItemButtons(FrontEndState& state, GameSession& game, const CharacterMenuState& menu,
                     const CharacterMenuRow& row) {
    const ItemInstance* item = SelectedItem(game, menu, row);
    const ItemDefinition* definition = item != nullptr ? game.itemRegistry.Find(item->definitionId) : nullptr;
    if (item != nullptr && definition != nullptr) DrawItemBox(*definition);
    // Use and drop are shown but disabled here, matching RowAction, which accepts nothing but a
    // confirm in this view.
    if (menu.equipmentView) {
        UiListButton(13, 227, 130, 23, "E: Unequip", Command(state, MenuCommand::KeyE), false, item != nullptr);
        UiListButton(148, 227, 130, 23, "U: Use", Command(state, MenuCommand::KeyU), false, false);
        UiListButton(283, 227, 151, 23, "D: Drop stack", Command(state, MenuCommand::KeyD), false, false);
        return;
    }
    // Food wins the label when an item is both edible and equippable, as ItemAction also tries
    // eating before equipping.
    const bool food = definition != nullptr && definition->foodRestore > 0.0f;
    const bool equipOrEat = definition != nullptr && (definition->IsEquippable() || food);
    UiListButton(13, 227, 130, 23, food ? "E: Eat" : "E: Equip", Command(state, MenuCommand::KeyE), false, equipOrEat);
    // One of three things enables the button: a use effect, an enchantment, or being the camping
    // supplies, which ItemAction sends to MakeCamp.
    const bool usable = definition != nullptr && (!definition->useEffects.empty() || definition->id == "camping_supplies" ||
                                                  !definition->enchantmentId.empty());
    UiListButton(148, 227, 130, 23, "U: Use", Command(state, MenuCommand::KeyU), false, usable);
    // Items whose id begins with "quest_" get a disabled drop button.
    const bool questItem = definition != nullptr && definition->id.starts_with("quest_");
    UiListButton(283, 227, 151, 23, "D: Drop stack", Command(state, MenuCommand::KeyD), false, !questItem);
}

void DrawList(FrontEndState& state, GameSession& game) {
    CharacterMenuState& menu = state.characterMenu;
    const std::vector<CharacterMenuRow> rows = BuildCharacterMenuLines(game, menu);
    // The game may have changed since the last frame, so the cursor is fitted to the fresh rows
    // before it is used as an index below.
    menu.ClampCursor(rows);
    const int32_t subPage = menu.subPage[static_cast<size_t>(menu.page)];
    if (rows.empty()) {
        DrawWrappedText(20, 63, 400, EmptyListText(menu.page, subPage), 5);
        return;
    }
    CharacterMenuCursor& cursor = menu.Cursor();
    const uint64_t count = rows.size();
    // Ends at the last row when fewer rows remain than the window holds. With 12 rows, the window
    // stops at 12 however far down its top is.
    const uint64_t end = std::min(cursor.top + kCharacterMenuVisibleRows, count);
    for (uint64_t i = cursor.top; i < end; ++i) {
        // The position counts from the top of the window, but the callback keeps the row's index
        // in the whole list. With top at 3, row 5 is drawn at y 76 and a click on it selects row
        // 5.
        UiListButton(13, 40 + 18 * static_cast<int>(i - cursor.top), 395, 18, rows[i].label,
                     [&state, i](Application&) { SelectCharacterMenuRow(state, i); }, i == cursor.row, true);
    }
    UiListButton(410, 40, 25, 24, "^", Command(state, MenuCommand::Up), false, cursor.row > 0);
    UiListButton(410, 106, 25, 24, "v", Command(state, MenuCommand::Down), false, cursor.row + 1 < count);
    FillRect(16, 133, 416, 1, 0.35f, 0.31f, 0.22f);

    const CharacterMenuRow& row = rows[cursor.row];
    std::vector<std::string> lines;
    for (const std::string& detail : row.details) {
        // Details are flattened into wrapped lines first, so scrolling moves by visible lines and
        // not by whole details.
        for (std::string& piece : WrapTextToWidth(detail, 383)) lines.push_back(std::move(piece));
    }
    const uint64_t total = lines.size();
    // Gives PageDown its upper limit: 8 lines allow a scroll of at most 3, so that the last five
    // stay in view. The test for more than 5 keeps the unsigned subtraction from wrapping on short
    // texts.
    cursor.detailScroll = std::min(cursor.detailScroll, total > 5 ? total - 5 : 0);
    for (uint64_t k = 0; k < 5 && cursor.detailScroll + k < total; ++k) {
        Text(TheUiFonts().medium, 19.0f, static_cast<float>(149 + 16 * k), lines[cursor.detailScroll + k]);
    }
    UiListButton(410, 133, 25, 23, "^", Command(state, MenuCommand::PageUp), false, cursor.detailScroll > 0);
    UiListButton(410, 191, 25, 23, "v", Command(state, MenuCommand::PageDown), false, cursor.detailScroll + 5 < total);

    // These cases mirror the ones in RowAction; a button offered here for a page that RowAction
    // ignores would do nothing.
    if (menu.page == kCharacterMenuItems) {
        DrawItemButtons(state, game, menu, row);
    } else if (menu.page == kCharacterMenuSpells && subPage != 4) {
        UiListButton(13, 227, 250, 23, "Enter / E: select spell", Command(state, MenuCommand::Confirm), false, true);
    } else if (menu.page == kCharacterMenuWorldMap && subPage == 3) {
        UiListButton(13, 227, 250, 23, "Enter / E: track quest", Command(state, MenuCommand::Confirm), false, true);
    } else {
        Text(TheUiFonts().medium, 18.0f, 243.0f, "Arrows: browse   PgUp/PgDn: details");
    }
}

// Works on the hover text gathered during the frame, so it has to run after whatever may set it.
void DrawTooltip() {
    UiFrameState& ui = TheUiFrameState();
    std::vector<std::string> lines = WrapTextToWidth(ui.hoverText, 300);
    // At most eight lines are shown. A text of 12 lines keeps its first 7, and the eighth becomes
    // the hint; exactly 8 lines are left whole.
    if (lines.size() > 8) {
        lines.resize(8);
        lines[7] = "More in selected details.";
    }
    const int n = static_cast<int>(lines.size());
    if (n == 0) return;
    const int h = 20 * n + 10;
    const int px = static_cast<int>(ui.pointerX);
    const int py = static_cast<int>(ui.pointerY);
    // The box is 307 wide and centred roughly on the pointer. The limit of 330 puts its right edge
    // at 637, inside the 640 wide picture.
    const int x = std::clamp(px - 150, 3, 330);
    // The lower bound yields to the upper when they cross.
    const int y = std::min(std::max(py - h - 8, 32), 350 - h);
    DrawPanel(x, y, 307, h);
    for (int k = 0; k < n; ++k) {
        Text(TheUiFonts().medium, static_cast<float>(x + 5), static_cast<float>(y + 19 + 20 * k),
             lines[static_cast<size_t>(k)]);
    }
}

// Must come after all other buttons of the frame, because clearing the hit regions affects only
// those already registered.
void DrawMessageBox(FrontEndState& state) {
    CharacterMenuState& menu = state.characterMenu;
    // Only the box's buttons react while it is open.
    TheUiFrameState().menuHitRegions.clear();
    DrawPanel(100, 66, 440, 184);
    const std::vector<std::string> lines = WrapTextToWidth(menu.message, 380);
    const int n = static_cast<int>(lines.size());
    // Six lines fit, so a text of 9 lines scrolls from 0 to 3 and one of 6 or fewer stays at 0.
    // This is the upper limit that CharacterMenuAction leaves out.
    menu.messageScroll = std::clamp(menu.messageScroll, 0, std::max(n - 6, 0));
    for (int k = 0; k < 6 && menu.messageScroll + k < n; ++k) {
        Text(TheUiFonts().medium, 113.0f, static_cast<float>(93 + 20 * k),
             lines[static_cast<size_t>(menu.messageScroll + k)]);
    }
    UiListButton(507, 73, 25, 23, "^", Command(state, MenuCommand::PageUp), false, menu.messageScroll > 0);
    UiListButton(507, 187, 25, 23, "v", Command(state, MenuCommand::PageDown), false, menu.messageScroll + 6 < n);
    // Sends Confirm, which CharacterMenuAction takes as closing the box while it is open, not as
    // an action on the row behind it.
    UiListButton(230, 219, 180, 25, "Enter / Esc: OK", Command(state, MenuCommand::Confirm), false, true);
}

// The steady clock never runs backwards when the system time is changed. Its starting point is
// arbitrary, so only differences between two values have a meaning.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void DrawCharacterMenu(FrontEndState& state) {
    if (!state.runningGame) return;
    GameSession& game = *state.runningGame;
    CharacterMenuState& menu = state.characterMenu;
    UiFrameState& ui = TheUiFrameState();
    BeginUi2D();
    // Emptied before anything is drawn, so that a tooltip from the previous frame does not linger.
    ui.hoverText.clear();
    FillRect(0, 0, 640, 360, 0.035f, 0.05f, 0.052f);
    FillRect(0, 0, 640, 31, 0.095f, 0.12f, 0.12f);
    // Both values index the name tables below, so they are clamped to the tables' size first.
    const int32_t page = std::clamp(menu.page, 0, kCharacterMenuPages - 1);
    const int32_t subPage = std::clamp(menu.subPage[static_cast<size_t>(page)], 0, kCharacterMenuSubPages - 1);
    Text(TheUiFonts().large, 12.0f, 23.0f,
         std::string(kPageNames[page]) + " / " + (menu.equipmentView ? "Equipment" : kTitles[page][subPage]), 0.95f,
         0.84f, 0.58f);
    UiListButton(512, 3, 30, 25, "?",
                 [&state](Application&) {
                     state.characterMenu.message = kHelp;
                     state.characterMenu.messageOpen = true;
                 },
                 false, true);
    UiListButton(550, 3, 80, 25, "Close", Command(state, MenuCommand::Back), false, true);
    DrawPanel(8, 35, 432, 218);
    DrawEquipmentPreview(game, menu, [&state] {
        // The old value must be read before OpenCharacterMenu, which resets the flag. Read
        // afterwards it would be false each time, and the button could open the view but never
        // leave it.
        const bool wasEquipment = state.characterMenu.equipmentView;
        OpenCharacterMenu(state, kCharacterMenuItems);
        state.characterMenu.equipmentView = !wasEquipment;
    });
    if (page == kCharacterMenuWorldMap && subPage <= 1 && !menu.equipmentView) {
        if (subPage == 1) {
            DrawTravelMapPage(state);
        } else {
            DrawLocalSpaceMap(game);
        }
    } else {
        DrawList(state, game);
    }
    for (int32_t i = 0; i < kCharacterMenuSubPages; ++i) {
        // A step of 128 with a width of 127 leaves one pixel between tabs, and five of them span
        // the 640 wide picture. In the equipment view no tab is marked, though clicking one leaves
        // that view.
        UiListButton(128 * i, 274, 127, 21, kTabs[page][i], [&state, i](Application&) { SetCharacterMenuSubpage(state, i); },
                     i == subPage && !menu.equipmentView, true);
    }
    HudMenuLinks links;
    links.currentPage = page;
    links.openPage = [&state](int32_t p) { OpenCharacterMenu(state, p); };
    // The page is opened first, because the sub-page switch applies to whichever page is current.
    links.openTravelMap = [&state] {
        OpenCharacterMenu(state, kCharacterMenuWorldMap);
        SetCharacterMenuSubpage(state, 1);
    };
    DrawHud(game, state.hud, SteadySeconds(), &links);
    // A message kept without a box, such as the one after selecting a spell, appears as a tooltip
    // while the pointer is in this lower right area. It replaces hover text set earlier in the
    // frame.
    if (!menu.message.empty() && !menu.messageOpen && ui.pointerX >= 400.0f && ui.pointerX < 640.0f &&
        ui.pointerY >= 296.0f && ui.pointerY < 360.0f) {
        ui.hoverText = menu.message;
    }
    if (!ui.hoverText.empty() && !menu.messageOpen) DrawTooltip();
    if (menu.messageOpen) DrawMessageBox(state);
}

}  // namespace vantrel
