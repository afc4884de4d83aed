// Saving, loading and deleting through the three save slots.
#include "ui/screens/save_slot_screens.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "core/progress/generation_progress.h"
#include "platform/diagnostics/startup_diagnostics.h"
#include "save/slots/save_slots.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "ui/screens/front_end.h"
#include "ui/screens/lan_screens.h"
#include "ui/screens/world_build.h"

namespace vantrel {

namespace {

// A missing file is tested before an invalid one, since the tile and seed mean something only for
// a save that is both present and valid. Such a slot reads, for example, "SLOT 2 - Tile 4,-7 -
// Seed 99".
std::string SlotLabel(int slot, const SaveSlotSummary& summary) {
    std::string label = "SLOT " + std::to_string(slot) + " - ";
    if (!summary.present) return label + "EMPTY";
    if (!summary.valid) return label + "INVALID";
    return label + "Tile " + std::to_string(summary.tileX) + "," + std::to_string(summary.tileZ) + " - Seed " +
           std::to_string(summary.seed);
}

void Log(const FrontEndState& state, const std::string& line) {
    if (state.services.log) state.services.log(line);
}

// Builds the game of a record that has been read, behind the loading screen.
// Throws what the build throws; the new game is destroyed on the way out.
void BuildLoadedGame(FrontEndState& state, const SavedGame& snapshot) {
    const WorldBuildServices& services = state.services;
    // Checked before the old worker is stopped or the loading screen begins. LoadSlot catches the
    // throw and shows its text.
    if (services.objects == nullptr) throw std::runtime_error("No registries to build a world with");
    state.cancelRequested = false;  // an Esc from an earlier build does not cancel this one
    // Only the worker of the previous game stops here. The game itself stays in place, which lets
    // LoadFailed return to it if the build throws.
    if (state.runningGame) state.runningGame->streamer.StopWorker();
    BeginLoadingWorld(state);
    // Lives until this function is left, by return or by throw, so it spans both the construction
    // of the game and FinishWorldBuild.
    ProgressSinkScope scope(&state.progress);
    GenerationProgress& progress = state.progress;
    progress.stage = "Restoring character";
    progress.step = 1;
    progress.total = 1;
    // The max keeps the bar from moving backwards. With a scale of 1, a fraction of 0 becomes
    // 0.02, while one of 0.5 stays as it is.
    progress.fraction = std::max(progress.fraction, progress.scale * 0.02);
    if (progress.callback) progress.callback(progress);
    // Held in a local until it is complete: if the constructor throws, state.runningGame has not
    // been touched.
    auto game = std::make_unique<GameSession>(*services.objects, snapshot, services.log, *services.items,
                                              services.terrain, services.civilisation, false);
    FinishWorldBuild(state, std::move(game));
}

// Leaves the loading screen for a place that fits what is left: the pause menu if a game still
// exists, else the title. The mode and the screen are set together so that they agree.
void LoadFailed(FrontEndState& state, const std::string& message) {
    if (state.runningGame) {
        state.mode = AppMode::Paused;
        state.screen = ScreenId::Paused;
    } else {
        state.mode = AppMode::MainMenu;
        state.screen = ScreenId::Title;
    }
    state.statusMessage = message;
    LogStartupDiagnostic("LOADING FAILED: " + message);
}

}  // namespace

std::vector<MenuOption> SaveSlotRows(const FrontEndState& state) {
    std::vector<MenuOption> rows;
    for (int slot = 1; slot <= kSaveSlotCount; ++slot) {
        // Slots count from 1 and the summaries from 0, so slot 1 is entry 0.
        rows.push_back({SlotLabel(slot, state.slotSummaries[static_cast<size_t>(slot - 1)])});
    }
    rows.push_back({"BACK"});
    return rows;
}

void RefreshSlotSummaries(FrontEndState& state) {
    for (int slot = 1; slot <= kSaveSlotCount; ++slot) {
        SaveSlotSummary& summary = state.slotSummaries[static_cast<size_t>(slot - 1)];
        // Without an item registry the entry is reset, not kept, so the result of an earlier probe
        // cannot linger.
        summary = state.services.items != nullptr ? ProbeSaveSlot(state.services.savesDir, slot, *state.services.items)
                                                  : SaveSlotSummary{};
    }
}

bool SaveSlot(FrontEndState& state, int slot) {
    if (IsLanSessionActive(state)) {
        state.statusMessage = "The host automatically saves this LAN session.";
        return false;
    }
    // A game in play or on another in-game screen is refused too, not just a missing one.
    if (!state.runningGame || state.mode != AppMode::Paused || state.services.items == nullptr) {
        state.statusMessage = "Pause before saving";
        return false;
    }
    const std::filesystem::path path = SaveSlotPath(state.services.savesDir, slot);
    // An empty path is how a slot number without a file shows itself here.
    if (path.empty()) {
        state.statusMessage = "Invalid slot";
        return false;
    }
    // Refused before the slot is touched: the game it holds stays loadable.
    SavedGame snapshot;
    // The order matters: if the capture fails, || skips the write and the file is not touched.
    // Both steps put their reason into the status message, which the log line then repeats.
    if (!state.runningGame->CaptureForSave(snapshot, state.statusMessage) ||
        !WriteSaveAtomically(path, snapshot, state.statusMessage, *state.services.items)) {
        Log(state, "Save failed: " + state.statusMessage);
        return false;
    }
    state.statusMessage = "GAME SAVED";
    Log(state, "Saved game and inventory to slot " + std::to_string(slot));
    // The list is drawn from stored summaries, so without a new probe it would still show the
    // slot's former contents.
    RefreshSlotSummaries(state);
    return true;
}

// Unlike saving, this needs neither a paused nor a running game, so it also works from the title.
bool LoadSlot(FrontEndState& state, int slot) {
    if (IsLanSessionActive(state)) {
        state.statusMessage = "LAN saves belong to the host.";
        return false;
    }
    SavedGame snapshot;
    const std::filesystem::path path = SaveSlotPath(state.services.savesDir, slot);
    if (path.empty()) {
        state.statusMessage = "Invalid slot";
        return false;
    }
    if (state.services.items == nullptr) {
        state.statusMessage = "Save file unavailable";
        return false;
    }
    // The file is read completely into a local snapshot before anything of the running game
    // changes, so a rejected file needs no undoing.
    if (!ReadSaveFile(path, snapshot, state.statusMessage, *state.services.items)) {
        Log(state, "Load rejected: " + state.statusMessage);
        return false;
    }
    try {
        BuildLoadedGame(state, snapshot);
        return true;
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to stand first; otherwise the
        // player would get the library's own text instead of this advice.
        LoadFailed(state, "Not enough memory. Close other applications and try again.");
    } catch (const std::exception& e) {
        LoadFailed(state, e.what());
    }
    return false;
}

bool DeleteSlot(FrontEndState& state, int slot) {
    const std::filesystem::path path = SaveSlotPath(state.services.savesDir, slot);
    if (path.empty()) {
        state.statusMessage = "Invalid slot";
        return false;
    }
    std::error_code error;
    // This overload reports failures through error instead of throwing. A file that does not exist
    // is no error: it returns false with error clear, which becomes "Slot is empty" below.
    const bool removed = std::filesystem::remove(path, error);
    // Probed before the error is looked at, so the list matches the disk after a failure as well.
    RefreshSlotSummaries(state);
    if (error) {
        state.statusMessage = "Could not delete save: " + error.message();
        return false;
    }
    state.statusMessage = removed ? "SAVE DELETED" : "Slot is empty";
    return removed;
}

// Delete works in two steps through pendingDeleteSlot, where 0 means none because slots count from
// 1. The first press on a slot arms it and the second deletes. A press on a different slot arms
// that one instead, so moving the selection never deletes a slot that was not asked about.
void ApplySaveSlotCommand(FrontEndState& state, MenuCommand command) {
    if (command == MenuCommand::Delete) {
        // The BACK row has no slot behind it, so Delete does nothing there.
        if (state.selection >= static_cast<uint64_t>(kSaveSlotCount)) return;
        const int slot = static_cast<int>(state.selection) + 1;
        if (state.pendingDeleteSlot == slot) {
            // Disarmed before the attempt, so a deletion that fails needs two presses again.
            state.pendingDeleteSlot = 0;
            DeleteSlot(state, slot);
        } else {
            state.pendingDeleteSlot = slot;
            state.statusMessage = "Click Delete or press DELETE again to delete slot " + std::to_string(slot);
        }
        return;
    }
    // Every command other than Delete lands here first, so even a move up or down disarms the slot
    // and removes the prompt. The command itself is then still carried out.
    if (state.pendingDeleteSlot != 0) {
        state.pendingDeleteSlot = 0;
        state.statusMessage.clear();
    }
    // The slots plus the BACK row. With three slots, Up from row 0 gives (0 + 4 - 1) % 4 = 3,
    // which is BACK; adding count first avoids going below zero.
    const uint64_t count = static_cast<uint64_t>(kSaveSlotCount) + 1;
    switch (command) {
        case MenuCommand::Up: state.selection = (state.selection + count - 1) % count; return;
        case MenuCommand::Down: state.selection = (state.selection + 1) % count; return;
        case MenuCommand::Back: OpenScreen(state, state.runningGame ? ScreenId::Paused : ScreenId::Title); return;
        case MenuCommand::Confirm: break;
        default: return;
    }
    if (state.selection >= static_cast<uint64_t>(kSaveSlotCount)) {
        // Confirming BACK goes the same way as the Back command: to the pause menu with a game
        // running, else to the title.
        OpenScreen(state, state.runningGame ? ScreenId::Paused : ScreenId::Title);
    } else if (state.screen == ScreenId::SaveGame) {
        // The return value is not needed, as SaveSlot leaves its outcome in the status message;
        // LoadSlot does so for its failures.
        SaveSlot(state, static_cast<int>(state.selection) + 1);
    } else {
        LoadSlot(state, static_cast<int>(state.selection) + 1);
    }
}

}  // namespace vantrel
