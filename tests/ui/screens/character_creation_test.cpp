/*
 * Walks character creation from the name on page 0, through gender, sign, power and time affinity
 * on pages 1 to 4, to the Start and Back rows on page 5. Confirm stores each choice in the draft
 * character and moves on, while Back returns to a page with the stored choice selected. The world
 * is prepared before the first page and waits in preparedGame; starting moves that same session
 * into runningGame with the drafted character in it. Starting is refused, with a status message,
 * when the page, the character or the world is not ready.
 */
#include "ui/screens/character_creation.h"

#include <gtest/gtest.h>

#include <string>

#include "rules/character/identity_choices.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"
#include "ui/screens/front_end.h"

namespace vantrel {
namespace {

// Builds the labels from the page number alone, without a front end, so the row text is checked
// apart from any selection.
std::vector<std::string> Labels(int32_t page) {
    std::vector<std::string> labels;
    for (const MenuOption& row : CharacterCreationRows(page)) labels.push_back(row.label);
    return labels;
}

// The cast keeps a byte above 127 from turning into a negative code on platforms where char is
// signed.
void Type(FrontEndState& state, const std::string& text) {
    for (const char c : text) TypeCharacterName(state, static_cast<unsigned char>(c));
}

// On page 0 with a prepared flat world, as NEW GAME leaves it.
void BeginCreation(FrontEndState& state) {
    state.preparedGame = testing::MakeFlatSession();
    // Typing appends to the draft name, so it has to start empty. The other draft fields are left
    // as they are.
    state.draftCharacter.name.clear();
    ShowCharacterPage(state, 0);
}

TEST(CharacterCreation, RowsOfEveryPage) {
    EXPECT_EQ(Labels(0), (std::vector<std::string>{"Continue"}));
    EXPECT_EQ(Labels(1), (std::vector<std::string>{"Male", "Female"}));
    // Pages 2 to 4 show their catalogue one row per entry and in catalogue order. A selection
    // index is therefore also a catalogue index, which the tests below rely on. Taking addresses
    // works because each catalogue function returns a reference.
    const std::vector<std::pair<int32_t, const std::vector<IdentityChoice>*>> catalogues = {
        {2, &IdentitySignCatalogue()}, {3, &PowerCatalogue()}, {4, &TimeAffinityCatalogue()}};
    for (const auto& [page, catalogue] : catalogues) {
        std::vector<std::string> names;
        for (const IdentityChoice& choice : *catalogue) names.push_back(choice.name);
        EXPECT_EQ(Labels(page), names) << page;
    }
    EXPECT_EQ(Labels(5), (std::vector<std::string>{"Start", "Back"}));
    FrontEndState state;
    // A page number past the end is clamped to the last page: 9 becomes 5.
    ShowCharacterPage(state, 9);
    EXPECT_EQ(state.creationPage, 5);
    EXPECT_EQ(state.mode, AppMode::CharacterCreation);
    EXPECT_EQ(state.screen, ScreenId::CreateCharacter);
    EXPECT_EQ(BuildMenuOptions(state).size(), 2u);
}

TEST(CharacterCreation, TheNameKeepsTwentyFourPrintableCharactersAndRefusesBlanks) {
    FrontEndState state;
    BeginCreation(state);
    // 30 characters are typed and the first 24 are kept, up to "x"; the rest are dropped.
    Type(state, "Abcdefghijklmnopqrstuvwxyz1234");
    EXPECT_EQ(state.draftCharacter.name, "Abcdefghijklmnopqrstuvwx");
    // The backspace leaves 23 characters. There is room for one more, so the tab and code 200 are
    // refused for what they are and not because the name is full.
    TypeCharacterName(state, 8);
    TypeCharacterName(state, 9);    // a tab is not typed
    TypeCharacterName(state, 200);  // nor anything beyond ASCII
    EXPECT_EQ(state.draftCharacter.name, "Abcdefghijklmnopqrstuvw");

    // Confirm trims the name before it checks it. Four blanks become an empty name, which is
    // stored back and keeps the player on page 0.
    state.draftCharacter.name = "    ";
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_EQ(state.creationPage, 0);
    EXPECT_EQ(state.draftCharacter.name, "");
    EXPECT_EQ(state.statusMessage, "Please enter your character's name.");
    TypeCharacterName(state, 'x');  // typing clears the message
    EXPECT_EQ(state.statusMessage, "");

    // Only the outer blanks are trimmed; the one between the two words stays.
    state.draftCharacter.name = "  Mira Vell ";
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_EQ(state.draftCharacter.name, "Mira Vell");
    EXPECT_EQ(state.creationPage, 1);
}

TEST(CharacterCreation, ChoicesAreStoredAndPreselectedWhenGoingBack) {
    FrontEndState state;
    BeginCreation(state);
    Type(state, "Mira");
    HandleMenuCommand(state, MenuCommand::Confirm);
    HandleMenuCommand(state, MenuCommand::Down);  // Female
    HandleMenuCommand(state, MenuCommand::Confirm);
    ASSERT_EQ(state.creationPage, 2);
    // The default sign is preselected wherever the catalogue lists it.
    EXPECT_EQ(IdentitySignCatalogue()[state.selection].id, 1);
    for (int i = 0; i < 3; ++i) HandleMenuCommand(state, MenuCommand::Down);
    // The id is read before Confirm, because Confirm turns to the next page and the selection then
    // counts powers instead of signs.
    const uint16_t sign = IdentitySignCatalogue()[state.selection].id;
    HandleMenuCommand(state, MenuCommand::Confirm);
    HandleMenuCommand(state, MenuCommand::Up);  // wraps to the last power
    HandleMenuCommand(state, MenuCommand::Confirm);
    HandleMenuCommand(state, MenuCommand::Down);
    HandleMenuCommand(state, MenuCommand::Down);
    HandleMenuCommand(state, MenuCommand::Confirm);
    ASSERT_EQ(state.creationPage, 5);
    EXPECT_EQ(state.draftCharacter.gender, 1);
    EXPECT_EQ(state.draftCharacter.identitySign, sign);
    EXPECT_EQ(state.draftCharacter.power, PowerCatalogue().back().id);
    EXPECT_EQ(state.draftCharacter.timeAffinity, TimeAffinityCatalogue()[2].id);

    // The Back command and the "Back" row both return to page 4 with the
    // stored affinity preselected.
    HandleMenuCommand(state, MenuCommand::Back);
    EXPECT_EQ(state.creationPage, 4);
    EXPECT_EQ(state.selection, 2u);
    // Confirm stores the affinity again and returns to page 5, Down moves to the "Back" row, and
    // the last Confirm activates it.
    HandleMenuCommand(state, MenuCommand::Confirm);
    HandleMenuCommand(state, MenuCommand::Down);
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_EQ(state.creationPage, 4);
    EXPECT_EQ(state.selection, 2u);
    HandleMenuCommand(state, MenuCommand::Back);
    EXPECT_EQ(state.creationPage, 3);
    EXPECT_EQ(state.selection, PowerCatalogue().size() - 1);
    // Two steps back lead from page 3 over the signs to page 1, where the stored gender 1 selects
    // the second row, "Female".
    HandleMenuCommand(state, MenuCommand::Back);
    HandleMenuCommand(state, MenuCommand::Back);
    EXPECT_EQ(state.creationPage, 1);
    EXPECT_EQ(state.selection, 1u);
    // A command the pages do not know changes nothing.
    HandleMenuCommand(state, MenuCommand::Delete);
    HandleMenuCommand(state, MenuCommand::KeyH);
    EXPECT_EQ(state.creationPage, 1);
    EXPECT_EQ(state.mode, AppMode::CharacterCreation);
    // Back on page 0 returns to the title and ends the prepared world.
    HandleMenuCommand(state, MenuCommand::Back);
    HandleMenuCommand(state, MenuCommand::Back);
    EXPECT_EQ(state.mode, AppMode::MainMenu);
    EXPECT_EQ(state.screen, ScreenId::Title);
    EXPECT_FALSE(state.preparedGame);
}

TEST(CharacterCreation, StartPutsTheCharacterIntoThePreparedWorld) {
    FrontEndState state;
    state.characterMenu.trackedQuestId = 4;  // a quest of the game played before
    BeginCreation(state);
    Type(state, "Mira");
    // The address is kept to prove later that starting hands over this very session instead of
    // making a new one.
    GameSession* prepared = state.preparedGame.get();
    // The name is typed but the page is still 0, so starting is refused.
    EXPECT_FALSE(StartInPreparedWorld(state));
    EXPECT_EQ(state.statusMessage, "Complete character creation before starting.");
    // Five Confirms accept the name and then the preselected row on each of pages 1 to 4. The
    // sixth, below, activates "Start" on page 5.
    for (int page = 0; page < 5; ++page) HandleMenuCommand(state, MenuCommand::Confirm);
    ASSERT_EQ(state.creationPage, 5);
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_EQ(state.mode, AppMode::Playing);
    EXPECT_EQ(state.screen, ScreenId::Inventory);
    EXPECT_EQ(state.statusMessage, "");
    EXPECT_FALSE(state.preparedGame);
    ASSERT_EQ(state.runningGame.get(), prepared);
    EXPECT_EQ(state.runningGame->profile.name, "Mira");
    EXPECT_EQ(state.characterMenu.trackedQuestId, 0u);  // quest ids start over in the new game
}

TEST(CharacterCreation, StartIsRefusedWithoutAValidCharacterOrAPreparedWorld) {
    FrontEndState state;
    // Jumping straight to the last page leaves no prepared world. The draft has a name, so the
    // missing world is what gets reported.
    ShowCharacterPage(state, 5);
    state.draftCharacter.name = "Mira";
    EXPECT_FALSE(StartInPreparedWorld(state));
    EXPECT_EQ(state.statusMessage, "Return to New Game to prepare a world.");
    EXPECT_EQ(state.mode, AppMode::CharacterCreation);

    state.preparedGame = testing::MakeFlatSession();
    // The world exists now, so this refusal comes from the character. The checks leave its wording
    // open but rule out the missing-world message, and the prepared world must survive for another
    // try.
    state.draftCharacter.attributes[0] = 40;  // beyond what a new character may have
    EXPECT_FALSE(StartInPreparedWorld(state));
    EXPECT_NE(state.statusMessage, "");
    EXPECT_NE(state.statusMessage, "Return to New Game to prepare a world.");
    EXPECT_TRUE(state.preparedGame);

    // A LAN game has no world of its own to start in.
    state.draftCharacter.attributes[0] = 10;
    state.preparedGame.reset();
    // With this flag set, the missing world that was refused above is accepted: the call returns
    // true, yet the mode stays on character creation.
    state.lan.newLanGame = true;
    EXPECT_TRUE(StartInPreparedWorld(state));
    EXPECT_EQ(state.mode, AppMode::CharacterCreation);
}

}  // namespace
}  // namespace vantrel
