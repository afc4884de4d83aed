// Pricing, confirming and making journeys, and the two journey screens.
#include "ui/screens/travel/journeys.h"

#include <memory>
#include <new>
#include <stdexcept>

#include "core/progress/generation_progress.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "town/travel/travel_quote.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/front_end.h"
#include "ui/screens/world_build.h"

namespace vantrel {

namespace {

// Back from CONFIRM JOURNEY without travelling: to the conversation, or to
// the travel map the quote came from.
void LeaveConfirmation(FrontEndState& state) {
    // Dropped first, so that a later ConfirmJourney finds nothing to make.
    state.pendingJourney.reset();
    if (InConversation(state)) {
        OpenScreen(state, ScreenId::Conversation);
        return;
    }
    // Together with the menu values below, this restores what IsTravelMapOpen tests: page 3, its
    // sub-page 1, and no equipment view. A change to one of these has to be made in both places.
    state.screen = ScreenId::WorldMap;
    CharacterMenuState& menu = state.characterMenu;
    menu.page = 3;
    menu.equipmentView = false;
    menu.message.clear();
    menu.subPage[3] = 1;
}

void ApplyDestinationsCommand(FrontEndState& state, MenuCommand command) {
    // Because of "Back" the count is at least 1, so the remainders below never divide by zero.
    // With 3 quotes, Up from 0 gives (0 + 4 - 1) % 4 = 3, the "Back" row.
    const uint64_t count = state.travelOptions.size() + 1;  // the quotes and "Back"
    switch (command) {
        case MenuCommand::Back: OpenScreen(state, ScreenId::Conversation); return;
        case MenuCommand::Down: state.selection = (state.selection + 1) % count; return;
        case MenuCommand::Up: state.selection = (state.selection + count - 1) % count; return;
        case MenuCommand::Confirm:
            if (state.selection < state.travelOptions.size()) {
                // Only the destination and the mode are passed on. QuoteJourney asks the game for
                // the price again, so the player confirms a new quote and not the listed one.
                const TravelQuote quote = state.travelOptions[state.selection];
                QuoteJourney(state, quote.destinationId, quote.mode);
            } else {
                OpenScreen(state, ScreenId::Conversation);
            }
            return;
        default: return;
    }
}

void ApplyConfirmCommand(FrontEndState& state, MenuCommand command) {
    switch (command) {
        case MenuCommand::Up:
        // Swaps "Confirm journey" and "Cancel"; the cap at 1 keeps the unsigned subtraction from
        // wrapping.
        case MenuCommand::Down: state.selection = 1 - std::min<uint64_t>(state.selection, 1); return;
        case MenuCommand::Confirm:
            if (state.selection == 0) {
                ConfirmJourney(state);
            } else {
                LeaveConfirmation(state);
            }
            return;
        case MenuCommand::Back: LeaveConfirmation(state); return;
        default: return;
    }
}

}  // namespace

// Adding 59 before the whole-number division rounds up: 60 seconds give 1 minute, 61 give 2, and 0
// stays 0.
uint64_t JourneyMinutes(uint64_t seconds) { return (seconds + 59) / 60; }

std::string JourneyOptionLabel(const TravelQuote& quote) {
    return quote.name + " / " + std::to_string(quote.price) + "g / " + std::to_string(JourneyMinutes(quote.seconds)) +
           " min";
}

std::vector<MenuOption> JourneyScreenRows(const FrontEndState& state) {
    std::vector<MenuOption> rows;
    if (state.screen == ScreenId::TransportDestinations) {
        // The quotes come first and in list order, because ApplyDestinationsCommand uses the
        // selection as an index into travelOptions.
        for (const TravelQuote& quote : state.travelOptions) rows.push_back({JourneyOptionLabel(quote)});
        rows.push_back({"Back"});
    } else if (state.screen == ScreenId::ConfirmJourney) {
        rows = {{"Confirm journey"}, {"Cancel"}};
    }
    return rows;
}

void QuoteJourney(FrontEndState& state, uint64_t destinationId, int32_t mode) {
    if (!state.runningGame) return;
    TravelQuote quote;
    std::string reason;
    if (!state.runningGame->QuoteJourney(destinationId, mode, quote, reason)) {
        state.statusMessage = reason;
        // The reason is stored for the character menu as well, since the request may come from the
        // travel map; it is marked open only while that menu is.
        state.characterMenu.message = reason;
        state.characterMenu.messageOpen = IsCharacterMenuOpen(state);
        return;
    }
    state.pendingJourney = quote;
    OpenScreen(state, ScreenId::ConfirmJourney);
    // Written after OpenScreen, so the quote is what remains in the status line.
    state.statusMessage = quote.name + " / " + std::to_string(quote.price) + " Gold / " +
                          std::to_string(JourneyMinutes(quote.seconds)) + " game minutes";
    if (InConversation(state)) state.transcript.push_back({"Journey", state.statusMessage, ""});
}

void ConfirmJourney(FrontEndState& state) {
    if (!state.runningGame || !state.pendingJourney) return;
    const TravelQuote quote = *state.pendingJourney;
    // Cleared before anything can fail, so one quote starts at most one journey; after a refusal
    // the player has to ask for a new quote. The copy above carries it through the rest.
    state.pendingJourney.reset();
    const bool conversation = InConversation(state);
    // Mode and screen are saved before the loading screen takes over, so that a refusal can put
    // them back.
    const AppMode mode = state.mode;
    const ScreenId screen = state.screen;

    // The new game is built behind the loading screen, like a loaded one.
    state.cancelRequested = false;
    // The old game's streaming worker is stopped before the new world is built.
    state.runningGame->streamer.StopWorker();
    BeginLoadingWorld(state);
    // Lives until the function returns, and so spans both the building of the new game and its
    // installation.
    ProgressSinkScope scope(&state.progress);
    std::string reason;
    // The running game stays in place while the new one is built; null means a refusal, with its
    // text in the reason.
    std::unique_ptr<GameSession> next = state.runningGame->Travel(quote, reason);
    if (!next) {
        state.mode = mode;
        state.screen = screen;
        state.statusMessage = reason;
        state.selection = 1;  // "Cancel"
        if (conversation) state.transcript.push_back({"Result", reason, ""});
        return;
    }
    try {
        // The journey goes on with the same game, and so does the quest the
        // player follows.
        const uint64_t tracked = state.characterMenu.trackedQuestId;
        // Takes ownership of the new game. If it throws, the next two lines are skipped, so the
        // tracked quest is not put back and the transcript is not emptied.
        FinishWorldBuild(state, std::move(next));
        state.characterMenu.trackedQuestId = tracked;
        state.transcript.clear();
    } catch (const std::bad_alloc&) {
        // The handler for bad_alloc has to stand before the one for std::exception, its base
        // class, which would otherwise take it and show its bare text.
        state.mode = AppMode::Paused;
        state.screen = ScreenId::Paused;
        state.statusMessage = "Not enough memory. Close other applications and try again.";
    } catch (const std::exception& e) {
        state.mode = AppMode::Paused;
        state.screen = ScreenId::Paused;
        state.statusMessage = e.what();
    }
}

bool HandleJourneyScreenCommand(FrontEndState& state, MenuCommand command) {
    if (state.screen == ScreenId::TransportDestinations) {
        // The result is true even for a key the screen ignores: it tells whose screen is open, not
        // whether something changed.
        ApplyDestinationsCommand(state, command);
        return true;
    }
    if (state.screen == ScreenId::ConfirmJourney) {
        ApplyConfirmCommand(state, command);
        return true;
    }
    return false;
}

}  // namespace vantrel
