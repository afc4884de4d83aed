/*
 * Checks the in-game character menu in two layers: first its cursor and text helpers on plain
 * data, then the whole menu driven by key commands on a flat game session. The menu state holds
 * the page, a sub-page for each page, the cursors and the message box, while the rows are built
 * anew from the game whenever they are needed. The cursor therefore remembers a row's id as well
 * as its index, to find the row again when the list changes. An open message box receives commands
 * before the menu does, so it has to be closed before keys reach the rows again.
 */
#include "ui/screens/character_menu/character_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/items/item_registry.h"
#include "rules/magic/spells.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"
#include "ui/screens/character_menu/character_menu_rows.h"
#include "ui/screens/front_end.h"

namespace vantrel {
namespace {

// Makes rows with nothing set but consecutive ids, which is all the cursor needs. Rows(3, 50)
// gives the ids 50, 51 and 52.
std::vector<CharacterMenuRow> Rows(uint64_t count, uint64_t firstId = 1) {
    std::vector<CharacterMenuRow> rows(count);
    for (uint64_t i = 0; i < count; ++i) rows[i].id = firstId + i;
    return rows;
}

TEST(CharacterMenuCursor, KeepsTheRowByIdWithinTheListAndInView) {
    CharacterMenuState menu;
    const std::vector<CharacterMenuRow> twelve = Rows(12);
    // The offset is cut off at the ends of the list. Five rows are in view, so the cursor on row
    // 11 needs row 7 at the top: 11 - 5 + 1 = 7.
    menu.MoveCursor(11, twelve);
    EXPECT_EQ(menu.Cursor().row, 11u);
    EXPECT_EQ(menu.Cursor().top, 7u);
    menu.MoveCursor(-100000, twelve);  // Home
    EXPECT_EQ(menu.Cursor().row, 0u);
    EXPECT_EQ(menu.Cursor().top, 0u);

    // The list shrinks: the cursor follows its row's id ...
    menu.MoveCursor(9, twelve);
    menu.Cursor().detailScroll = 3;
    // Ids start at 1, so row 9 carried id 10. With that id now on row 1, clamping moves the cursor
    // from 9 to 1, and the top returns to 0 because three rows fit in view.
    std::vector<CharacterMenuRow> three = Rows(3);
    three[1].id = 10;
    menu.ClampCursor(three);
    EXPECT_EQ(menu.Cursor().row, 1u);
    EXPECT_EQ(menu.Cursor().top, 0u);
    EXPECT_EQ(menu.Cursor().detailScroll, 3u);  // only a move forgets it
    // ... and keeps its place, clamped, when the id is gone.
    menu.MoveCursor(100000, twelve);
    // The cursor stood on row 11 with id 12, which the new list lacks. It is clamped to the last
    // row, 2, and takes over that row's id, 52.
    menu.ClampCursor(Rows(3, 50));
    EXPECT_EQ(menu.Cursor().row, 2u);
    EXPECT_EQ(menu.Cursor().rowId, 52u);
    // An empty list resets the whole cursor, including the remembered id and the detail scroll.
    menu.ClampCursor({});
    EXPECT_EQ(menu.Cursor(), CharacterMenuCursor{});
}

TEST(CharacterMenuCursor, EachListAndTheEquipmentViewKeepTheirOwn) {
    CharacterMenuState menu;
    menu.MoveCursor(2, Rows(5));
    // The menu starts on page 1, so changing this entry selects another list, whose cursor is
    // still at 0. Returning to sub-page 0 below brings back row 2.
    menu.subPage[1] = 3;
    EXPECT_EQ(menu.Cursor().row, 0u);
    menu.equipmentView = true;
    menu.MoveCursor(4, Rows(7));
    menu.equipmentView = false;
    menu.subPage[1] = 0;
    EXPECT_EQ(menu.Cursor().row, 2u);
    EXPECT_EQ(menu.equipmentCursor.row, 4u);
}

TEST(CharacterMenuTexts, SlotNamesNumbersAndGroups) {
    EXPECT_EQ(EquipmentSlotName(0), "Main Hand");
    EXPECT_EQ(EquipmentSlotName(4), "Ring 2");
    // Slots run from 0 to 6. An index past them yields a fallback name here, whereas an unknown
    // magic school below throws.
    EXPECT_EQ(EquipmentSlotName(7), "Unknown");
    // 1.25 is exact in binary and lies midway between 1.2 and 1.3, so the tie goes to the even
    // digit.
    EXPECT_EQ(FormatFixed(1.25, 1), "1.2");  // as stream formatting rounds
    EXPECT_EQ(FormatFixed(2.0, 0), "2");
    EXPECT_EQ(FormatFixed(0.5, 2), "0.50");
    EXPECT_EQ(MagicSchoolTable(5).name, "Warding");
    EXPECT_THROW(MagicSchoolTable(6), std::out_of_range);

    const ItemRegistry& items = testing::GameItems();
    struct Case {
        const char* id;
        int32_t group;
    };
    // Food and potions share group 3, while the torch and the camping supplies share group 4.
    for (const Case c : {Case{"iron_sword", 1}, Case{"leather_armour", 2}, Case{"torch", 4}, Case{"bread", 3},
                         Case{"camping_supplies", 4}, Case{"health_potion", 3}}) {
        const ItemDefinition* d = items.Find(c.id);
        ASSERT_NE(d, nullptr) << c.id;
        EXPECT_EQ(CharacterMenuItemGroup(*d), c.group) << c.id;
    }
}

// A front end playing a flat game with a body and a few carried items.
class CharacterMenuPlay : public ::testing::Test {
protected:
    // Leaves the game in plain play with the menu closed, so each test opens the page it needs. If
    // a fatal check fails here, GoogleTest does not run the test body.
    void SetUp() override {
        state_.runningGame = testing::MakeFlatSession();
        GameSession& game = *state_.runningGame;
        game.playerId = CreatePlayerEntity(game.world);
        for (const char* id : {"iron_sword", "bread", "camping_supplies"}) {
            std::string error;
            // The id is a character pointer, so it is compared through std::string; comparing two
            // pointers would compare addresses and not text.
            ASSERT_TRUE(game.GiveItem(id, id == std::string("bread") ? 3 : 1, error)) << error;
        }
        state_.mode = AppMode::Playing;
    }
    GameSession& Game() { return *state_.runningGame; }
    void Press(MenuCommand command, int times = 1) {
        for (int i = 0; i < times; ++i) HandleMenuCommand(state_, command);
    }
    // Builds the rows for the current page, sub-page and view. The result is a copy: a list
    // fetched before a command keeps its old labels and has to be fetched again to see the effect.
    std::vector<CharacterMenuRow> Lines() { return BuildCharacterMenuLines(Game(), state_.characterMenu); }
    // Selects the first row whose label starts with the prefix, so endings such as " x3" or " [E]"
    // can be left out. When no row matches, FAIL records the failure but returns only from this
    // helper, not from the calling test.
    void SelectLabel(const std::string& prefix) {
        const std::vector<CharacterMenuRow> rows = Lines();
        for (uint64_t i = 0; i < rows.size(); ++i) {
            if (rows[i].label.starts_with(prefix)) {
                SelectCharacterMenuRow(state_, i);
                return;
            }
        }
        FAIL() << "no row " << prefix;
    }

    FrontEndState state_;
};

TEST_F(CharacterMenuPlay, TabOpensItemsAndTheKeysWalkEveryPageAndSubPage) {
    Press(MenuCommand::Tab);
    EXPECT_TRUE(IsCharacterMenuOpen(state_));
    EXPECT_EQ(state_.mode, AppMode::InGameScreen);
    EXPECT_EQ(state_.screen, ScreenId::Inventory);
    EXPECT_EQ(state_.characterMenu.page, 1);

    // ] walks the pages and wraps; [ walks back.
    const ScreenId forward[] = {ScreenId::Spellbook, ScreenId::WorldMap, ScreenId::CharacterSheet, ScreenId::Inventory};
    // The menu opened on page 1, so four steps visit pages 2, 3, 0 and 1.
    for (const ScreenId screen : forward) {
        Press(MenuCommand::BracketRight);
        EXPECT_EQ(state_.screen, screen);
    }
    Press(MenuCommand::BracketLeft);
    EXPECT_EQ(state_.characterMenu.page, 0);
    Press(MenuCommand::BracketLeft);
    EXPECT_EQ(state_.characterMenu.page, 3);

    // Right walks the five sub-pages of every page and wraps; Left from 0 is 4.
    for (int32_t page = 0; page < 4; ++page) {
        OpenCharacterMenu(state_, page);
        // Steps 1 to 4 land on the sub-page of the same number, and step 5 wraps to 0 because 5 %
        // 5 is 0.
        for (int32_t step = 1; step <= 5; ++step) {
            Press(MenuCommand::Right);
            EXPECT_EQ(state_.characterMenu.subPage[static_cast<size_t>(page)], step % 5);
            Lines();  // every list builds
        }
        Press(MenuCommand::Left);
        EXPECT_EQ(state_.characterMenu.subPage[static_cast<size_t>(page)], 4);
        // One more Right wraps from 4 to 0, so each page is left on its first sub-page.
        Press(MenuCommand::Right);
    }

    // J is Stats, Q the current quests; Tab closes the menu, and the next Tab
    // opens it on the page it was left on.
    Press(MenuCommand::KeyJ);
    EXPECT_EQ(state_.screen, ScreenId::CharacterSheet);
    Press(MenuCommand::KeyQ);
    EXPECT_EQ(state_.screen, ScreenId::WorldMap);
    EXPECT_EQ(state_.characterMenu.subPage[3], 3);
    Press(MenuCommand::Tab);
    EXPECT_EQ(state_.mode, AppMode::Playing);
    Press(MenuCommand::Tab);
    EXPECT_EQ(state_.screen, ScreenId::WorldMap);
    // Back closes the menu straight from a page, just as Tab does.
    Press(MenuCommand::Back);
    EXPECT_EQ(state_.mode, AppMode::Playing);
}

TEST_F(CharacterMenuPlay, EEquipsDDropsAndTheMessageBoxTakesEveryCommand) {
    Press(MenuCommand::Tab);
    // The rows follow the order in which the items were given. A stack of one shows no count,
    // while three loaves show " x3".
    std::vector<CharacterMenuRow> rows = Lines();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label, "Iron Sword");
    EXPECT_EQ(rows[1].label, "Bread x3");

    // E on the sword equips it.
    Press(MenuCommand::KeyE);
    EXPECT_TRUE(Game().equipment.IsEquipped(rows[0].id));
    // The rows fetched earlier still show the old label, so the list is built again here; the row
    // id doubles as the item id for the equipment check.
    EXPECT_EQ(Lines()[0].label, "Iron Sword [E]");
    EXPECT_TRUE(Lines()[0].equipped);
    // Clears the box by hand, whether or not equipping opened one, so that the next key reaches
    // the list.
    state_.characterMenu.messageOpen = false;
    state_.characterMenu.message.clear();

    // E on camping supplies: neither food nor equippable, so the box opens
    // and takes every command; Tab closes the box, not the menu.
    SelectLabel("Camping Supplies");
    Press(MenuCommand::KeyE);
    ASSERT_TRUE(state_.characterMenu.messageOpen);
    EXPECT_EQ(state_.characterMenu.message, "This item cannot be equipped. Use U for usable items.");
    // In the box, PageDown scrolls the text by one line. The three keys after it would otherwise
    // open help, act on the row or turn the page, but here they leave both the screen and the box
    // as they were.
    Press(MenuCommand::PageDown);
    EXPECT_EQ(state_.characterMenu.messageScroll, 1);
    Press(MenuCommand::KeyH);
    Press(MenuCommand::KeyE);
    Press(MenuCommand::BracketRight);
    EXPECT_EQ(state_.screen, ScreenId::Inventory);
    EXPECT_TRUE(state_.characterMenu.messageOpen);
    Press(MenuCommand::Tab);
    EXPECT_FALSE(state_.characterMenu.messageOpen);
    EXPECT_EQ(state_.characterMenu.messageScroll, 0);
    EXPECT_TRUE(state_.characterMenu.message.empty());
    EXPECT_TRUE(IsCharacterMenuOpen(state_));

    // U on camping supplies makes camp, which the saddle refuses with its
    // own notice (the general item use would refuse them otherwise).
    Game().horse.mounted = true;
    SelectLabel("Camping Supplies");
    Press(MenuCommand::KeyU);
    EXPECT_EQ(state_.characterMenu.message, "Make camp on open outdoor ground while on foot.");
    Game().horse.mounted = false;
    // This closes the box that the refusal opened; the menu itself stays open for the next steps.
    Press(MenuCommand::Tab);

    // D drops the selected stack; the cursor stays at its place in the
    // shorter list.
    SelectLabel("Bread");
    // The whole stack of three becomes a single world item. Bread was row 1 and its id is gone, so
    // the cursor stays on row 1, which now holds the camping supplies.
    Press(MenuCommand::KeyD);
    rows = Lines();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Game().worldItems.size(), 1u);
    EXPECT_EQ(state_.characterMenu.Cursor().row, 1u);
    EXPECT_EQ(rows[1].label, "Camping Supplies");

    // The box's OK button is Confirm: a refusal opens it, Confirm closes it.
    Press(MenuCommand::KeyU);  // supplies are no potion or scroll
    EXPECT_TRUE(IsCharacterMenuOpen(state_));
    ASSERT_TRUE(state_.characterMenu.messageOpen);
    EXPECT_FALSE(state_.characterMenu.message.empty());
    Press(MenuCommand::Confirm);
    EXPECT_FALSE(state_.characterMenu.messageOpen);
}

TEST_F(CharacterMenuPlay, TheEquipmentViewUnequipsAndTabLeavesItFirst) {
    Press(MenuCommand::Tab);
    Press(MenuCommand::KeyE);  // the sword
    state_.characterMenu.messageOpen = false;
    SwitchToScreenTab(state_, ScreenId::Equipment);
    ASSERT_TRUE(state_.characterMenu.equipmentView);
    std::vector<CharacterMenuRow> rows = Lines();
    // Each slot has a row, including the empty ones, so the view has seven rows whatever is worn.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].label, "Main Hand: Iron Sword");
    EXPECT_EQ(rows[1].label, "Off Hand: Empty");
    EXPECT_EQ(rows[2].label, "Armor: Empty");
    // The equipment view has its own cursor, which starts on row 0, the main hand. Confirm takes
    // the sword off, but it stays in the inventory as the first entry.
    Press(MenuCommand::Confirm);
    EXPECT_FALSE(Game().equipment.IsEquipped(Game().inventory.List()[0].id));
    EXPECT_TRUE(state_.characterMenu.messageOpen);
    // Confirm closes the box first, since an open box would take the Tab. The first Tab then
    // leaves the equipment view, and only the second closes the menu.
    Press(MenuCommand::Confirm);
    Press(MenuCommand::Tab);
    EXPECT_FALSE(state_.characterMenu.equipmentView);
    EXPECT_TRUE(IsCharacterMenuOpen(state_));
    Press(MenuCommand::Tab);
    EXPECT_FALSE(IsCharacterMenuOpen(state_));
}

TEST_F(CharacterMenuPlay, SpellsSelectWithoutABoxAndQuestsRefuseAnEndedOne) {
    OpenCharacterMenu(state_, 2);
    std::vector<CharacterMenuRow> rows = Lines();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, "No spell selected");
    // The row for choosing no spell carries the largest 64-bit value as its id. Confirming it
    // nevertheless stores 0 as the selected spell, as checked below.
    EXPECT_EQ(rows[0].id, ~uint64_t{0});
    Press(MenuCommand::Down);
    Press(MenuCommand::Confirm);
    EXPECT_EQ(Game().SpellSelection().selected, rows[1].id);
    EXPECT_FALSE(state_.characterMenu.messageOpen);
    // Selecting a spell sets the message text without opening the box, so the next keys go on
    // moving through the list.
    EXPECT_EQ(state_.characterMenu.message, "Selected spell updated. Cast with C in gameplay.");
    EXPECT_TRUE(Lines()[1].label.ends_with(" [Selected]"));
    Press(MenuCommand::Up);
    Press(MenuCommand::Confirm);
    EXPECT_EQ(Game().SpellSelection().selected, 0u);

    // Active Effects always list the lunar power.
    SetCharacterMenuSubpage(state_, 4);
    rows = Lines();
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows[0].label.starts_with("Lunar: "));
    EXPECT_EQ(rows[0].details[0], Game().PowerStatusText());

    Quest failed;
    failed.title = "Lost Letter";
    failed.state = QuestState::Failed;
    failed.stages.push_back({"Bring the letter.", {}});
    const uint64_t id = Game().quests.Add(failed);
    // The state is set again on the stored quest, so the row reads as failed whatever state Add
    // gave it.
    Game().quests.Find(id)->state = QuestState::Failed;
    OpenCharacterMenu(state_, 3);
    SetCharacterMenuSubpage(state_, 3);
    rows = Lines();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].label, "Lost Letter [FAILED]");
    // The details shown to the player must not contain the quest's internal id line.
    for (const std::string& line : rows[0].details) EXPECT_FALSE(line.starts_with("QuestID:")) << line;
    Press(MenuCommand::Confirm);
    EXPECT_TRUE(state_.characterMenu.messageOpen);
    EXPECT_EQ(state_.characterMenu.message, "This quest has ended and cannot be tracked.");
    // The refusal leaves the tracked quest at 0, which means that none is tracked.
    EXPECT_EQ(state_.characterMenu.trackedQuestId, 0u);
}

TEST_F(CharacterMenuPlay, StatsRowsReadTheCharacter) {
    OpenCharacterMenu(state_, 0);
    std::vector<CharacterMenuRow> rows = Lines();
    // The last rows are addressed from the end, so this check also keeps size() - 2 from wrapping
    // around on a short list.
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0].label, "Name: " + Game().profile.name);
    EXPECT_EQ(rows[rows.size() - 2].label, "Derived values");
    EXPECT_EQ(rows.back().details.back(), "Mode: RUN");
    SetCharacterMenuSubpage(state_, 1);
    EXPECT_EQ(Lines().size(), 6u);
    SetCharacterMenuSubpage(state_, 2);
    EXPECT_EQ(Lines().size(), 21u);
    SetCharacterMenuSubpage(state_, 3);
    EXPECT_EQ(Lines().size(), 3u);  // a flat world has no territorial factions
    SetCharacterMenuSubpage(state_, 4);
    EXPECT_EQ(Lines()[2].label, "Known locations: 0");
}

}  // namespace
}  // namespace vantrel
