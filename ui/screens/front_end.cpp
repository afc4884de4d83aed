/*
 * Moves the front end between screens and modes and takes the first step in handling pointed rows,
 * typed characters and the wheel. Screen changes here go through OpenScreen, which resets the
 * selection and status line but not the mode, so PauseGame and ReturnToMainMenu set the mode
 * themselves. A status message has to be written after OpenScreen, or it is wiped. SelectMenuRow
 * checks rows against BuildMenuOptions, and wheel steps that no special area takes become ordinary
 * HandleMenuCommand calls.
 */
#include "ui/screens/front_end.h"

#include <algorithm>
#include <cstdlib>

#include "audio/engine/audio.h"
#include "core/world/sound_cue.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/save_slot_screens.h"
#include "ui/screens/travel/travel_map.h"

namespace vantrel {

// Both are defined here because the header only forward-declares GameSession, and destroying a
// unique_ptr needs the complete type that this file includes.
FrontEndState::FrontEndState() = default;
FrontEndState::~FrontEndState() = default;

// Leaving out a default case lets the compiler warn about a ScreenId without a title; a value that
// matches no case gives an empty string.
std::string ScreenTitle(ScreenId screen) {
    switch (screen) {
        case ScreenId::Title: return "Vantrel: Embermoor";
        case ScreenId::Paused: return "PAUSED";
        case ScreenId::SaveGame: return "SAVE GAME";
        case ScreenId::LoadGame: return "LOAD GAME";
        case ScreenId::Inventory: return "INVENTORY";
        case ScreenId::Equipment: return "EQUIPMENT";
        case ScreenId::CharacterSheet: return "CHARACTER SHEET";
        case ScreenId::WorldMap: return "WORLD MAP";
        case ScreenId::Spellbook: return "SPELLBOOK";
        case ScreenId::Container: return "CONTAINER";
        case ScreenId::Conversation: return "CONVERSATION";
        case ScreenId::Trade: return "TRADE";
        case ScreenId::Inn: return "INN";
        case ScreenId::Sleep: return "SLEEP";
        case ScreenId::WorldHistory: return "WORLD HISTORY";
        case ScreenId::CreateCharacter: return "CREATE YOUR CHARACTER";
        case ScreenId::LoadingWorld: return "LOADING WORLD";
        case ScreenId::Training: return "TRAINING";
        case ScreenId::QuestJournal: return "QUEST JOURNAL";
        case ScreenId::AvailableWork: return "AVAILABLE WORK";
        case ScreenId::QuestOffer: return "QUEST OFFER";
        case ScreenId::Credits: return "CREDITS";
        case ScreenId::Settings: return "SETTINGS - LEFT / RIGHT TO ADJUST";
        case ScreenId::TransportDestinations: return "TRANSPORT DESTINATIONS";
        case ScreenId::ConfirmJourney: return "CONFIRM JOURNEY";
        case ScreenId::TempleHealingDonation: return "TEMPLE HEALING DONATION";
        case ScreenId::NewLanGame: return "NEW LAN GAME";
        case ScreenId::FindJoinLanGame: return "FIND / JOIN LAN GAME";
        case ScreenId::LanConnection: return "LAN CONNECTION";
    }
    return {};
}

const std::vector<std::string>& CreditsLines() {
    // The shipped font file is a freely licensed stand-in under the name the
    // game asks for; the credit names whose work it is.
    static const std::vector<std::string> lines{"Alagard Font - DejaVu fonts team (Bitstream Vera derivative)"};
    return lines;
}

// The cleared fields belong to the screen being left. A pending delete carried over would let a
// single Delete on the next visit count as the second one. The transcript and its scroll position
// are left alone.
void OpenScreen(FrontEndState& state, ScreenId screen) {
    CueSink("ui.open");
    state.subTopicEntries.clear();
    state.subTopicKey.clear();
    state.screen = screen;
    state.selection = 0;
    state.pendingDeleteSlot = 0;
    state.statusMessage.clear();
    if (screen == ScreenId::SaveGame || screen == ScreenId::LoadGame) RefreshSlotSummaries(state);
}

bool IsCharacterMenuOpen(const FrontEndState& state) {
    // The screen value alone proves nothing, because resuming play changes the mode and leaves the
    // last screen in place.
    if (state.mode != AppMode::InGameScreen) return false;
    switch (state.screen) {
        case ScreenId::Inventory:
        case ScreenId::Equipment:
        case ScreenId::CharacterSheet:
        case ScreenId::WorldMap:
        case ScreenId::Spellbook:
        case ScreenId::QuestJournal: return true;
        default: return false;
    }
}

void PauseGame(FrontEndState& state) {
    if (!state.runningGame) return;
    // A second call while already paused ends here and so does not reset the pause menu's
    // selection. Conversations and other in-game screens outside the character menu are not paused
    // either.
    if (state.mode != AppMode::Playing && !IsCharacterMenuOpen(state)) return;
    // Nothing the player started goes on behind the menu, and the tile
    // worker rests until play resumes.
    state.runningGame->CancelPlayerActions();
    state.runningGame->streamer.StopWorker();
    state.mode = AppMode::Paused;
    OpenScreen(state, ScreenId::Paused);
}

// The message is set after PauseGame because opening the pause screen empties the status line. If
// pausing was not possible, it appears on whatever screen is open.
void ShowRuntimeError(FrontEndState& state, const std::string& message) {
    PauseGame(state);
    state.statusMessage = "Runtime error: " + message;
}

void ReturnToMainMenu(FrontEndState& state) {
    Audio::StopAll();
    state.runningGame.reset();
    state.preparedGame.reset();
    // Clearing the load flags keeps an Esc pressed during an earlier load from carrying over.
    state.prepareOnly = false;
    state.cancelRequested = false;
    ResetLanSession(state.lan);
    state.lan.newLanGame = false;
    state.mode = AppMode::MainMenu;
    OpenScreen(state, ScreenId::Title);
}

void SelectMenuRow(FrontEndState& state, uint64_t row, int32_t side) {
    if (state.mode == AppMode::Playing || state.mode == AppMode::Loading) return;
    const bool twoColumns = state.screen == ScreenId::Container || state.screen == ScreenId::Trade;
    // BuildMenuOptions returns nothing for these two screens, so their rows are checked against a
    // fixed 20 slots, 0 to 19.
    const uint64_t count = twoColumns ? 20 : BuildMenuOptions(state).size();
    if (row >= count) return;
    // Hovering repeats this call for the same row, so the cue sounds only on a change of row.
    if (row != state.selection) CueSink("ui.select");
    state.selection = row;
    if (twoColumns && side >= 0) state.leftColumnActive = side == 0;
}

// Only printable ASCII is let in, so each typed character is one byte and Backspace can remove it
// with a single pop_back.
void TypeCharacterName(FrontEndState& state, uint32_t code) {
    std::string& name = state.draftCharacter.name;
    if (code == 8) {
        if (!name.empty()) name.pop_back();
    } else if (code >= 32 && code <= 126 && name.size() < 24) {
        name.push_back(static_cast<char>(code));
    }
    state.statusMessage.clear();
}

// The areas are tested in order and the first match takes the wheel. On the travel map only the
// part left of x 240 zooms; the rest falls through to the later tests.
void HandleMenuWheel(FrontEndState& state, int32_t steps, float px, float py) {
    if (state.mode == AppMode::Playing || state.mode == AppMode::Loading) return;
    if (IsTravelMapOpen(state) && px < 240.0f) {
        ZoomTravelMap(state, px, py, steps);
        return;
    }
    if (InConversation(state)) {
        ScrollConversation(state, steps, px);
        return;
    }
    if (state.mode == AppMode::CharacterCreation && px > 240.0f) {
        state.creationDetailScroll = std::max(0, state.creationDetailScroll - steps);
        return;
    }
    // Over the character menu's detail area the wheel pages instead of moving the selection.
    const bool detailArea = IsCharacterMenuOpen(state) && px < 440.0f && py >= 130.0f && py < 225.0f;
    const MenuCommand command = detailArea ? (steps > 0 ? MenuCommand::PageUp : MenuCommand::PageDown)
                                           : (steps > 0 ? MenuCommand::Up : MenuCommand::Down);
    // One command per notch: steps of -3 send Down three times. Zero steps send nothing, although
    // a command was chosen.
    for (int32_t i = 0; i < std::abs(steps); ++i) HandleMenuCommand(state, command);
}

}  // namespace vantrel
