// The front-end lists: title, pause, settings and credits, and the dispatch
// of a menu command to the screen it concerns.
#include <cmath>
#include <string>
#include <system_error>

#include "audio/engine/audio.h"
#include "core/settings/graphics_level.h"
#include "core/world/sound_cue.h"
#include "platform/fs/atomic_write.h"
#include "session/game_session.h"
#include "ui/screens/character_creation.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/front_end.h"
#include "ui/screens/save_slot_screens.h"
#include "ui/screens/service_screens.h"
#include "ui/screens/world_history_screen.h"
#include "ui/screens/lan_screens.h"
#include "ui/screens/travel/journeys.h"

namespace vantrel {

namespace {

// Must stay a power of two, because the selection is wrapped with a bit mask.
constexpr uint64_t kSettingsRows = 4;

// The order is fixed by ApplySettingsCommand, which adjusts rows 0 and 1 and leaves on row 3.
std::vector<MenuOption> SettingsRows() {
    const int volume = static_cast<int>(Audio::GetVolume(1) * 100.0f);
    return {{"MUSIC: " + std::to_string(volume)},
            {"DISTANT TERRAIN: " + DistantTerrainLevelName()},
            {"SOUND EFFECTS: DISABLED", false},
            {"BACK"}};
}

// Returns to the pause menu without touching the mode, which is still Paused from when the
// settings were opened there.
void LeaveSettings(FrontEndState& state) {
    Audio::SaveVolumes();
    OpenScreen(state, ScreenId::Paused);
}

// The settings screen keeps its own rules: four rows moved by masking, Left
// and Right (and Confirm) adjust the first two.
void ApplySettingsCommand(FrontEndState& state, MenuCommand command) {
    // Row 3 has to be caught before Confirm is read as a step of +1 further down.
    if (command == MenuCommand::Back || (command == MenuCommand::Confirm && state.selection == 3)) {
        LeaveSettings(state);
        return;
    }
    if (command == MenuCommand::Down) {
        state.selection = (state.selection + 1) & (kSettingsRows - 1);
        return;
    }
    if (command == MenuCommand::Up) {
        // At row 0 the unsigned subtraction wraps to the largest value, and masking with 3 leaves
        // row 3. Going down, 3 + 1 = 4 masks to 0.
        state.selection = (state.selection - 1) & (kSettingsRows - 1);
        return;
    }
    int32_t delta = 0;
    if (command == MenuCommand::Left) delta = -1;
    if (command == MenuCommand::Right || command == MenuCommand::Confirm) delta = 1;
    if (delta == 0) return;
    if (state.selection == 0) {
        Audio::SetVolume(1, Audio::GetVolume(1) + 0.1f * static_cast<float>(delta));
        Audio::SaveVolumes();
    } else if (state.selection == 1) {
        CycleDistantTerrainLevel(delta);
    }
}

// The case numbers are positions in the title list of BuildMenuOptions, so the two must be changed
// together.
void ConfirmTitleRow(FrontEndState& state) {
    switch (state.selection) {
        case 0:
            // Calling an empty std::function throws, hence the test.
            if (state.startNewGame) state.startNewGame(state);
            break;
        case 1: OpenScreen(state, ScreenId::LoadGame); break;
        case 2:
            state.runningGame.reset();
            state.quitRequested = true;
            break;
        case 3: OpenScreen(state, ScreenId::Credits); break;
        default: break;
    }
}

// The case numbers follow the pause list in BuildMenuOptions. Resuming changes only the mode; the
// screen value stays at Paused.
void ConfirmPauseRow(FrontEndState& state) {
    switch (state.selection) {
        case 0:
            state.mode = AppMode::Playing;
            state.statusMessage.clear();
            break;
        case 1: OpenScreen(state, ScreenId::SaveGame); break;
        case 2: OpenScreen(state, ScreenId::LoadGame); break;
        case 3: ReturnToMainMenu(state); break;
        case 4:
            state.runningGame.reset();
            // With the game destroyed there is nothing left to resume, so the mode leaves Paused
            // as well.
            state.mode = AppMode::MainMenu;
            state.quitRequested = true;
            break;
        case 5: OpenScreen(state, ScreenId::Settings); break;
        default: break;
    }
}

// The list rules of the main menu and the pause menu.
void ApplyFrontEndListCommand(FrontEndState& state, MenuCommand command) {
    if (command == MenuCommand::Back) {
        // Back on the pause menu resumes play; on the title it does nothing.
        if (state.mode == AppMode::Paused) {
            state.mode = AppMode::Playing;
            state.statusMessage.clear();
        }
        return;
    }
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    const uint64_t count = rows.size();
    // An empty list would make the remainders below divide by zero.
    if (count == 0) return;
    if (command == MenuCommand::Up) {
        // Adding the count first keeps the unsigned value from wrapping below zero. With six rows,
        // row 0 goes to 5, whereas 0 - 1 wrapped and taken modulo 6 would land on 3.
        state.selection = (state.selection + count - 1) % count;
        return;
    }
    if (command == MenuCommand::Down) {
        state.selection = (state.selection + 1) % count;
        return;
    }
    if (command != MenuCommand::Confirm || state.selection >= count) return;
    // The keys can stop on a disabled row, so the refusal happens here, at Confirm.
    if (!rows[state.selection].enabled) {
        CueSink("ui.error");
        return;
    }
    if (state.screen == ScreenId::Title) ConfirmTitleRow(state);
    if (state.screen == ScreenId::Paused && state.mode == AppMode::Paused) ConfirmPauseRow(state);
}

// Offers the command to one handler after another; a handler that returns true has taken it and
// the search ends. The order is part of the rules, since several screens share a mode and an
// earlier handler hides the later ones.
void ApplyMenuCommand(FrontEndState& state, MenuCommand command) {
    const uint32_t code = static_cast<uint32_t>(command);
    // These tests use the numeric values of MenuCommand, so reordering that enum changes which
    // commands are dropped here and at the later limit of 14.
    if (code == 9 || code == 11) return;
    // The cues sound before the command is routed, so they are heard even when no screen acts on
    // it.
    if (command == MenuCommand::Up || command == MenuCommand::Down) CueSink("ui.select");
    if (command == MenuCommand::Back) CueSink("ui.cancel");
    if (command == MenuCommand::Confirm) CueSink("ui.confirm");
    if (HandleLanMenuAction(state, command)) return;
    if (HandleJourneyScreenCommand(state, command)) return;

    // Settings is open in Paused mode, so without this early exit its commands would fall to the
    // pause menu's list rules, where Back resumes play instead of returning to the pause menu.
    if (state.screen == ScreenId::Settings) {
        ApplySettingsCommand(state, command);
        return;
    }
    if (HandleCharacterMenuCommand(state, command)) return;
    // While loading, only Back counts past this point, and it merely raises a flag; the load is
    // not stopped here.
    if (state.mode == AppMode::Loading) {
        if (command == MenuCommand::Back) state.cancelRequested = true;
        return;
    }
    if (state.mode == AppMode::CharacterCreation) {
        ApplyCharacterCreationCommand(state, command);
        return;
    }
    // The general list rules confirm only title and pause rows, so the BACK row of the credits
    // needs its own handling.
    if (state.screen == ScreenId::Credits) {
        if (command == MenuCommand::Confirm || command == MenuCommand::Back || command == MenuCommand::Tab) {
            OpenScreen(state, ScreenId::Title);
        }
        return;
    }
    if (ApplyServiceScreenCommand(state, command)) return;
    // Tested after loading, character creation and the credits have returned, so the key cannot
    // open the history from those.
    if (command == MenuCommand::KeyH) {
        OpenWorldHistory(state);
        return;
    }
    // Comes before the limit on command numbers below, so commands from 14 up still reach the
    // history screen.
    if (state.mode == AppMode::InGameScreen && state.screen == ScreenId::WorldHistory) {
        ApplyWorldHistoryCommand(state, command);
        return;
    }
    if (code >= 14) return;
    if (state.mode == AppMode::InGameScreen && (state.screen == ScreenId::Conversation || state.screen == ScreenId::Inn ||
                                                state.screen == ScreenId::Sleep)) {
        ApplyConversationCommand(state, command);
        return;
    }
    if (ApplyTradeOrContainerCommand(state, command)) return;
    if (state.mode == AppMode::Playing) {
        if (command == MenuCommand::Back) PauseGame(state);
        return;
    }
    if (state.mode == AppMode::MainMenu || state.mode == AppMode::Paused) {
        // The slot lists open from both the title and the pause menu, so the screen decides here,
        // not the mode.
        if (state.screen == ScreenId::SaveGame || state.screen == ScreenId::LoadGame) {
            ApplySaveSlotCommand(state, command);
            return;
        }
        if (command == MenuCommand::Delete) return;
        ApplyFrontEndListCommand(state, command);
    }
}

}  // namespace

// Row positions are the contract between this list, the drawing and the Confirm switches: a row
// inserted here shifts every number after it.
std::vector<MenuOption> BuildMenuOptions(const FrontEndState& state) {
    switch (state.screen) {
        case ScreenId::Title: return {{"NEW GAME"}, {"LOAD GAME"}, {"QUIT"}, {"CREDITS"}};
        case ScreenId::NewLanGame:
        case ScreenId::FindJoinLanGame:
        case ScreenId::LanConnection: return LanMenuItems(state);
        case ScreenId::Paused:
            // During a LAN session the PAUSED screen has other rows, so the position numbers in
            // ConfirmPauseRow do not describe them.
            if (IsLanSessionActive(state)) return LanMenuItems(state);
            return {{"RESUME"}, {"SAVE GAME"}, {"LOAD GAME"}, {"QUIT TO MAIN MENU"}, {"QUIT TO DESKTOP"}, {"SETTINGS"}};
        case ScreenId::Settings: return SettingsRows();
        case ScreenId::Credits: return {{"BACK"}};
        case ScreenId::CreateCharacter: return CharacterCreationRows(state.creationPage);
        case ScreenId::SaveGame:
        case ScreenId::LoadGame: return SaveSlotRows(state);
        case ScreenId::TransportDestinations:
        case ScreenId::ConfirmJourney: return JourneyScreenRows(state);
        case ScreenId::Conversation: return ConversationRows(state);
        case ScreenId::Inn:
        case ScreenId::Sleep:
        case ScreenId::Training:
        case ScreenId::AvailableWork:
        case ScreenId::QuestOffer:
        case ScreenId::TempleHealingDonation: return ServiceScreenRows(state);
        default: return {};
    }
}

// The ordinary dispatch is passed along as a callback, so the conversation code can do its own
// work around it.
void HandleMenuCommand(FrontEndState& state, MenuCommand command) {
    HandleCommandInConversation(state, command, [&state, command] { ApplyMenuCommand(state, command); });
}

std::string DistantTerrainLevelName() {
    switch (GraphicsLevel()) {
        case 0: return "Off";
        case 1: return "Balanced";
        default: return "Full";
    }
}

void CycleDistantTerrainLevel(int32_t delta) {
    // Adding 3 keeps the left operand of % from going negative, as C++ would then give a negative
    // remainder: level 0 with -1 gives 2, and level 2 with +1 gives 6 % 3 = 0. The level is set
    // before any file work, so it applies even without a path to write to.
    SetGraphicsLevel((GraphicsLevel() + delta + 3) % 3);
    const std::filesystem::path& path = GraphicsSettingsPath();
    if (path.empty()) return;
    std::error_code ignored;
    // The error_code form reports failure without throwing. A bare file name has no parent folder
    // to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    // Replaced whole, never written through: a link in its place is
    // replaced, not followed out of the run folder, and a pipe there cannot
    // hold the game.
    (void)ReplaceFileAtomically(path, std::to_string(GraphicsLevel()));
}

}  // namespace vantrel
