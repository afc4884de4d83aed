// The LAN screens: their rows, what each command does on them, and the two
// requests they send to the session host. The games they start are local.
#include "ui/screens/lan_screens.h"

#include "session/game_session.h"
#include "ui/screens/front_end.h"

namespace vantrel {

namespace {

constexpr const char* kTypeHint = "Type to edit. Backspace deletes; Enter finishes.";

bool IsLanScreen(ScreenId screen) {
    return screen == ScreenId::NewLanGame || screen == ScreenId::FindJoinLanGame || screen == ScreenId::LanConnection;
}

// The pause menu belongs to this code only while a session is active; otherwise
// HandleLanMenuAction returns false and leaves it to the caller.
bool IsLanPauseMenu(const FrontEndState& state) {
    return state.screen == ScreenId::Paused && IsLanSessionActive(state);
}

// Gives, for example, "Name / 2/4 / description", with " / Full" added when the entry is not open.
std::string SessionRowLabel(const LanSessionEntry& entry) {
    std::string label = entry.name + " / " + std::to_string(entry.playerCount) + "/" +
                        std::to_string(entry.playerLimit) + " / " + entry.description;
    if (!entry.open) label += " / Full";
    return label;
}

// The starter is an optional callback; when it is not set, the rows that use it do nothing here.
void StartLocalGame(FrontEndState& state) {
    if (state.startNewGame) state.startNewGame(state);
}

// The row numbers follow the order in which LanMenuItems lists this screen, so a row added or
// moved there must be changed here as well.
void ConfirmNewLanGameRow(FrontEndState& state, uint64_t row) {
    LanClientState& lan = state.lan;
    switch (row) {
        case 0: lan.editing = LanField::SessionName; break;
        case 1: lan.editing = LanField::PlayerName; break;
        case 2: lan.pvp = !lan.pvp; break;
        case 3: lan.editing = LanField::HostAddress; break;
        case 4: StartLocalGame(state); break;
        default: ReturnToMainMenu(state); break;
    }
}

// Four fixed rows come first, then one per session, then Back, whose index therefore depends on
// the count. With two sessions count is 7: rows 4 and 5 are sessions and row 6 is Back.
void ConfirmFindJoinRow(FrontEndState& state, uint64_t row, uint64_t count) {
    LanClientState& lan = state.lan;
    if (row == 0) {
        lan.editing = LanField::HostAddress;
    } else if (row == 1) {
        lan.editing = LanField::PlayerName;
    } else if (row == 2) {
        RequestLanSessionList(lan);
        state.statusMessage = "Refreshing LAN sessions...";
    } else if (row == 3) {
        // Reconnecting a character needs a host game to rejoin.
    } else if (row + 1 == count) {
        ReturnToMainMenu(state);
    } else {
        // Session rows start after the four fixed ones, so row 5 is sessions[1]. The entry is
        // copied, so it does not depend on the list staying unchanged.
        const LanSessionEntry entry = lan.sessions[row - 4];
        lan.sessionId = entry.sessionId;
        // A session that gives no address keeps the one already in the direct host row.
        if (!entry.hostAddress.empty()) lan.hostAddress = entry.hostAddress;
        lan.newLanGame = false;
        StartLocalGame(state);
    }
}

void ConfirmLanPauseRow(FrontEndState& state, uint64_t row) {
    switch (row) {
        case 0: state.mode = AppMode::Playing; break;
        case 1: break;
        case 2: ReturnToMainMenu(state); break;
        case 3:
            // Only the request goes out here; the mode is unchanged, so the pause menu stays up
            // with the message.
            RequestLanSessionEnd(state.lan);
            state.statusMessage = "Saving and ending session...";
            break;
        case 4: OpenScreen(state, ScreenId::Settings); break;
        default: break;
    }
}

}  // namespace

bool IsLanSessionActive(const FrontEndState& state) {
    // The game pointer is tested before the hook is read through it, so this can be asked with no
    // game running.
    return !state.lan.sessionToken.empty() && state.runningGame && static_cast<bool>(state.runningGame->lanActionHook);
}

std::vector<MenuOption> LanMenuItems(const FrontEndState& state) {
    const LanClientState& lan = state.lan;
    // While a request is busy the rows that edit or start something are disabled, but the way back
    // stays enabled so the player can still leave.
    const bool idle = !lan.busy;
    switch (state.screen) {
        case ScreenId::NewLanGame:
            return {{"Session: " + lan.sessionName, idle},
                    {"Player: " + lan.playerName, idle},
                    {lan.pvp ? "Mode: PvP Enabled" : "Mode: Cooperative", idle},
                    {"Host: " + lan.hostAddress, idle},
                    {"Create character", idle},
                    {"Back", true}};
        case ScreenId::FindJoinLanGame: {
            std::vector<MenuOption> rows{{"Direct host: " + lan.hostAddress, idle},
                                         {"Player: " + lan.playerName, idle},
                                         {"Refresh", idle},
                                         {"Reconnect last character", idle}};
            // A full session stays in the list but is disabled, so Confirm passes over it.
            for (const LanSessionEntry& entry : lan.sessions) rows.push_back({SessionRowLabel(entry), entry.open && idle});
            rows.push_back({"Back", true});
            return rows;
        }
        case ScreenId::LanConnection: return {{"Reconnect", idle}, {"Return to main menu", true}};
        case ScreenId::Paused:
            if (!IsLanSessionActive(state)) return {};
            return {{"RESUME"}, {"RECONNECT"}, {"LEAVE LAN GAME"}, {"END SESSION"}, {"SETTINGS"}};
        default: return {};
    }
}

bool HandleLanMenuAction(FrontEndState& state, MenuCommand command) {
    if (!IsLanScreen(state.screen) && !IsLanPauseMenu(state)) return false;
    LanClientState& lan = state.lan;
    // While a field is being edited every command ends here, so the selection cannot move away
    // from it. Back closes the field, not the screen.
    if (lan.editing != LanField::None) {
        if (command == MenuCommand::Confirm || command == MenuCommand::Back) {
            lan.editing = LanField::None;
            state.statusMessage.clear();
        }
        return true;
    }
    const std::vector<MenuOption> rows = LanMenuItems(state);
    const uint64_t count = rows.size();
    if (count == 0) return true;
    // The list can be shorter than when the selection was made, for instance after a refresh:
    // selection 8 with 6 rows becomes 5. This keeps rows[row] below in range.
    if (state.selection >= count) state.selection = count - 1;
    switch (command) {
        // Adding count first keeps the unsigned value from wrapping below zero: from row 0 of 6,
        // (6 + 0 - 1) % 6 = 5, the last row.
        case MenuCommand::Up: state.selection = (count + state.selection - 1) % count; return true;
        case MenuCommand::Down: state.selection = (state.selection + 1) % count; return true;
        case MenuCommand::Back:
            // Back resumes play only in an active session that is still connected; in every other
            // case it leaves for the main menu.
            if (IsLanSessionActive(state) && lan.connected) {
                state.mode = AppMode::Playing;
            } else {
                ReturnToMainMenu(state);
            }
            return true;
        case MenuCommand::Confirm: break;
        default: return true;
    }
    const uint64_t row = state.selection;
    // Confirm on a disabled row still counts as handled, so it is not passed on to another screen.
    if (!rows[row].enabled) return true;
    const ScreenId screen = state.screen;
    if (screen == ScreenId::LanConnection) {
        if (row != 0) ReturnToMainMenu(state);
    } else if (screen == ScreenId::Paused) {
        ConfirmLanPauseRow(state, row);
    } else if (screen == ScreenId::NewLanGame) {
        ConfirmNewLanGameRow(state, row);
    } else {
        ConfirmFindJoinRow(state, row, count);
    }
    // No field was being edited when the row was confirmed, so one set now was opened by that row.
    // The hint goes last and replaces any status text.
    if (lan.editing != LanField::None) state.statusMessage = kTypeHint;
    return true;
}

}  // namespace vantrel
