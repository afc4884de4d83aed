#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/progress/generation_progress.h"
#include "lan/client/lan_client_state.h"
#include "rules/character/character_profile.h"
#include "save/slots/save_slots.h"
#include "town/travel/travel_quote.h"
#include "ui/hud/hud.h"
#include "ui/screens/character_menu/character_menu_state.h"
#include "ui/screens/screen_ids.h"
#include "ui/screens/travel/travel_map_state.h"
#include "ui/screens/world_build.h"
#include "worldgen/history/history_browser.h"

namespace vantrel {

class Application;
class GameSession;
struct WorldFrameResources;

// The screen controller's state: the mode, the open screen and its row
// selection, the status line, the running game and the one prepared before
// character creation, and the loading progress. A plain record: the
// Application above owns it and hands it to the rules and the drawing here,
// so ui/ keeps no state of its own beyond the per-frame regions.
struct FrontEndState {
    FrontEndState();
    ~FrontEndState();
    FrontEndState(const FrontEndState&) = delete;
    FrontEndState& operator=(const FrontEndState&) = delete;

    AppMode mode = AppMode::MainMenu;
    ScreenId screen = ScreenId::Title;
    uint64_t selection = 0;         // row of the current screen's list
    int32_t pendingDeleteSlot = 0;  // save slot 1..3 awaiting a second Delete, 0 none
    std::string statusMessage;      // one-line result shown under the menus

    // Declared before the running game, so that the running game goes first.
    std::unique_ptr<GameSession> preparedGame;
    std::unique_ptr<GameSession> runningGame;

    CharacterProfile draftCharacter;  // the character being created
    int32_t creationPage = 0;  // character-creation page 0..5; 0 is the name page
    int32_t creationDetailScroll = 0;
    uint64_t lastSeed = 1;
    bool prepareOnly = false;
    bool cancelRequested = false;  // Esc on the loading screen
    bool quitRequested = false;    // the frame loop ends the program

    // The HUD's loss trails and target; they outlive the frame.
    HudState hud;

    // The world history screen's cursor; it outlives the screen and the game.
    HistoryBrowser historyBrowser;

    // The tabbed character menu; its pages, cursors and tracked quest
    // outlive the menu and the game.
    CharacterMenuState characterMenu;
    // The travel map's view; reset whenever a game becomes the running one.
    TravelMapState travelMap;
    // The quotes TRANSPORT DESTINATIONS lists, and the one awaiting CONFIRM
    // JOURNEY.
    std::vector<TravelQuote> travelOptions;
    std::optional<TravelQuote> pendingJourney;

    // The conversation: the partner's last reply and the log of the talk.
    std::string replyText;
    std::vector<TranscriptEntry> transcript;
    // The conversation's scroll state, moved by the wheel.
    int32_t transcriptScroll = 0;
    bool transcriptFollowEnd = true;
    int32_t optionWindowTop = 0;
    // The topic whose list of places is open, and the buildings it offers.
    std::string subTopicKey;
    std::vector<uint64_t> subTopicEntries;
    // Trade and container screens: the cursor is in the left column, the
    // player's own items.
    bool leftColumnActive = false;
    // The quests the available-work list offers, and the one shown on the
    // quest offer screen.
    std::vector<uint64_t> availableWork;
    std::optional<uint64_t> offeredQuestId;

    // Starts a new game from the title's "NEW GAME" row; empty until the
    // application installs one, and then the row does nothing.
    std::function<void(FrontEndState&)> startNewGame;

    // What world builds and the save slots need from start-up.
    WorldBuildServices services;
    // The slot lists' view of slots 1 to 3, probed when either list opens,
    // after a save and after a delete.
    std::array<SaveSlotSummary, kSaveSlotCount> slotSummaries;

    // The sink of every world load; its callback is the shell's loading
    // callback once installed.
    GenerationProgress progress;

    // LAN play: the transport, the LAN screens' fields and the session.
    LanClientState lan;
};

// The rows of the current screen, in order.
std::vector<MenuOption> BuildMenuOptions(const FrontEndState& state);

// The credits, built once and kept for the life of the process.
const std::vector<std::string>& CreditsLines();

// Opens a screen at its first row: no pending deletion, an empty status
// line; the slot lists probe the slots again. Changes neither the mode nor
// the running game.
void OpenScreen(FrontEndState& state, ScreenId screen);

// With a running game, in play or with the character menu open: the player's
// actions stop, the mode becomes Paused on the PAUSED screen. Otherwise
// nothing.
void PauseGame(FrontEndState& state);

// Ends any game (running, then prepared), forgets the LAN session and opens
// the title in the main menu.
void ReturnToMainMenu(FrontEndState& state);

// Pauses when it can (as PauseGame), then shows "Runtime error: <message>".
void ShowRuntimeError(FrontEndState& state, const std::string& message);

// An in-game screen of the character menu is open.
bool IsCharacterMenuOpen(const FrontEndState& state);

// The one entry of every menu command: keys, wheel, buttons and row clicks.
void HandleMenuCommand(FrontEndState& state, MenuCommand command);

// A typed character on the name page: Backspace (8) removes the last one,
// 32..126 are appended while the name is shorter than 24; the status line
// is emptied.
void TypeCharacterName(FrontEndState& state, uint32_t code);

// The pointer hovers over or clicks list row `row` (side: -1 none, 0 left,
// 1 right column). Ignored while playing or loading; a row beyond the list
// changes nothing.
void SelectMenuRow(FrontEndState& state, uint64_t row, int32_t side);

// The wheel in the menus: `steps` notches (positive away from the user) with
// the pointer at (px, py) in UI units. Nothing while playing or loading.
void HandleMenuWheel(FrontEndState& state, int32_t steps, float px, float py);

// Settings: "Off", "Balanced" or "Full" for the current distant-terrain
// level; CycleDistantTerrainLevel moves it by delta (+1 or -1, wrapping) and
// writes graphics.hm (a failure to write is ignored: the level holds for
// this run).
std::string DistantTerrainLevelName();
void CycleDistantTerrainLevel(int32_t delta);

// Draws the whole 640 x 360 picture of the current state into the bound
// scene target and registers this frame's click regions. `app` is handed to
// the regions' actions.
void RenderApplicationFrame(Application& app, FrontEndState& state, const WorldFrameResources& resources);

// Draws a front-end screen (title, pause, settings, credits, slots, loading)
// as a full panel and registers the click regions of its enabled rows.
void DrawFrontEndScreen(FrontEndState& state);

}  // namespace vantrel
