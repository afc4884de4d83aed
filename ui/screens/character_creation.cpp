// The rules of the character-creation pages: rows, paging, accepting a
// choice and starting play in the prepared world.
#include "ui/screens/character_creation.h"

#include <algorithm>

#include "platform/diagnostics/startup_diagnostics.h"
#include "rules/character/character_validation.h"
#include "rules/character/identity_choices.h"
#include "session/game_session.h"
#include "ui/screens/front_end.h"
#include "ui/screens/world_build.h"

namespace vantrel {

namespace {

constexpr const char* kCompleteCreation = "Complete character creation before starting.";

// The catalogue of a choice page (2 sign, 3 power, 4 affinity), else null.
const std::vector<IdentityChoice>* PageCatalogue(int32_t page) {
    switch (page) {
        case 2: return &IdentitySignCatalogue();
        case 3: return &PowerCatalogue();
        case 4: return &TimeAffinityCatalogue();
        default: return nullptr;
    }
}

// Points into the draft, so a write through the result changes the character. The pages handled
// here must match those of PageCatalogue: callers test only the catalogue for null and then
// dereference this result.
uint16_t* DraftChoice(CharacterProfile& draft, int32_t page) {
    switch (page) {
        case 2: return &draft.identitySign;
        case 3: return &draft.power;
        case 4: return &draft.timeAffinity;
        default: return nullptr;
    }
}

// Strips spaces at both ends and keeps inner ones; tabs are not touched. For "  Ann " the first
// letter is at 2 and the last at 4, so 4 - 2 + 1 = 3 characters remain. A text of spaces only
// becomes empty, which AcceptCharacterPage relies on.
void TrimBlanks(std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<MenuOption> CharacterCreationRows(int32_t page) {
    switch (page) {
        case 0: return {{"Continue"}};
        case 1: return {{"Male"}, {"Female"}};
        case 5: return {{"Start"}, {"Back"}};
        default: break;
    }
    std::vector<MenuOption> rows;
    if (const std::vector<IdentityChoice>* catalogue = PageCatalogue(page)) {
        for (const IdentityChoice& choice : *catalogue) rows.push_back({choice.name});
    }
    // A page outside 0 to 5 gives no rows; callers check for an empty list before they index or
    // take a remainder.
    return rows;
}

void ShowCharacterPage(FrontEndState& state, int32_t page) {
    LogStartupDiagnostic("Character creation page " + std::to_string(page) + " (0 name, 5 review)");
    state.creationPage = std::clamp(page, 0, kCreationPageCount - 1);
    state.selection = 0;
    state.creationDetailScroll = 0;
    state.mode = AppMode::CharacterCreation;
    state.screen = ScreenId::CreateCharacter;
    // The stored gender is the row number itself: 0 Male, 1 Female.
    if (state.creationPage == 1) state.selection = state.draftCharacter.gender;
    // Uses the clamped page, not the argument. If the draft's id is not in the catalogue, the
    // selection stays on row 0.
    if (const std::vector<IdentityChoice>* catalogue = PageCatalogue(state.creationPage)) {
        const uint16_t current = *DraftChoice(state.draftCharacter, state.creationPage);
        for (size_t row = 0; row < catalogue->size(); ++row) {
            if ((*catalogue)[row].id == current) state.selection = row;
        }
    }
}

void AcceptCharacterPage(FrontEndState& state) {
    if (state.mode != AppMode::CharacterCreation) return;
    const int32_t page = state.creationPage;
    CharacterProfile& draft = state.draftCharacter;
    LogStartupDiagnostic("Accept character page " + std::to_string(page) + "; name length " +
                         std::to_string(draft.name.size()));
    if (page == 0) {
        TrimBlanks(draft.name);
        if (draft.name.empty()) {
            state.statusMessage = "Please enter your character's name.";
            return;
        }
    } else if (page == 5) {
        if (state.selection == 1) {
            ShowCharacterPage(state, 4);
        } else {
            StartInPreparedWorld(state);
        }
        // Leaves before the status line is cleared below, so a refusal from StartInPreparedWorld
        // stays readable.
        return;
    } else {
        // Guards the catalogue index below against a selection beyond the page's rows.
        if (state.selection >= CharacterCreationRows(page).size()) return;
        if (page == 1) {
            draft.gender = static_cast<uint8_t>(state.selection);
        } else if (const std::vector<IdentityChoice>* catalogue = PageCatalogue(page)) {
            // The draft keeps the entry's id, not its row, so the row is looked up again when the
            // page is reopened.
            const uint16_t id = (*catalogue)[state.selection].id;
            if (FindIdentityChoice(*catalogue, id) != nullptr) *DraftChoice(draft, page) = id;
        }
    }
    ShowCharacterPage(state, page + 1);
    state.statusMessage.clear();
}

bool StartInPreparedWorld(FrontEndState& state) {
    if (state.mode != AppMode::CharacterCreation || state.creationPage != 5) {
        state.statusMessage = kCompleteCreation;
        return false;
    }
    std::string error;
    if (!ValidateCharacterProfile(state.draftCharacter, error, true)) {
        state.statusMessage = error.empty() ? kCompleteCreation : error;
        return false;
    }
    // A new LAN game passes the same page and profile checks but is not started here: the mode and
    // both game pointers stay as they are, and the caller gets true.
    if (state.lan.newLanGame) return true;
    if (!state.preparedGame) {
        state.statusMessage = "Return to New Game to prepare a world.";
        return false;
    }
    // The order matters: the profile is applied while preparedGame still holds the game, and
    // runningGame is set before play is entered.
    state.preparedGame->ApplyCharacterProfile(state.draftCharacter);
    state.runningGame = std::move(state.preparedGame);
    EnterPlay(state);
    LogStartupDiagnostic("Named character started in prepared world", SessionDiagnosticCounters(*state.runningGame));
    return true;
}

void ApplyCharacterCreationCommand(FrontEndState& state, MenuCommand command) {
    const uint64_t count = CharacterCreationRows(state.creationPage).size();
    switch (command) {
        case MenuCommand::Back:
            if (state.creationPage == 0) {
                ReturnToMainMenu(state);
            } else {
                ShowCharacterPage(state, state.creationPage - 1);
            }
            return;
        case MenuCommand::Up:
            // Adding count first keeps the unsigned subtraction from wrapping below zero: on row 0
            // of 7, (0 + 7 - 1) % 7 = 6, the last row. The test for 0 avoids a remainder by zero.
            if (count != 0) state.selection = (state.selection + count - 1) % count;
            return;
        case MenuCommand::Down:
            if (count != 0) state.selection = (state.selection + 1) % count;
            return;
        case MenuCommand::Confirm: AcceptCharacterPage(state); return;
        default: return;
    }
}

}  // namespace vantrel
