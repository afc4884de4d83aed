// The world history screen's commands: how it opens and closes and what each
// key does to the browser's cursor.
#include "ui/screens/world_history_screen.h"

#include <algorithm>

#include "app/primitives/ui_text.h"
#include "session/game_session.h"
#include "ui/screens/front_end.h"
#include "worldgen/history/world_history.h"

namespace vantrel {

namespace {

// A faction owner as the detail pane names it.
std::string OwnerText(const WorldHistory& history, uint64_t owner) {
    // Owner 0 is not looked up and reads "Owner: None #0".
    const std::string name = owner == 0 ? "None" : history.DisplayName(HistoryEntityRef{kHistoryFaction, owner});
    return "Owner: " + name + " #" + std::to_string(owner);
}

// The two detail keys return early and leave the event cursor alone. Whatever gets past them first
// sends the detail pane back to its top, because the event or the filter may change.
void Browse(FrontEndState& state, const WorldHistory& history, MenuCommand command) {
    HistoryBrowser& browser = state.historyBrowser;
    if (command == MenuCommand::KeyD) {
        if (browser.detailScroll > 0) --browser.detailScroll;
        return;
    }
    if (command == MenuCommand::KeyE) {
        // No upper limit is applied here; DetailWindowFor holds the value to the last full page
        // when the pane is drawn.
        browser.detailScroll += 5;
        return;
    }
    browser.detailScroll = 0;
    switch (command) {
        case MenuCommand::KeyM:
            // Switches between 0 and 1. The event list changes with the filter, so its cursor
            // starts again at the first event, as it does for the filters below.
            browser.filterByEntity = browser.filterByEntity != 0 ? 0 : 1;
            browser.eventScroll = 0;
            return;
        case MenuCommand::KeyK:
            browser.kind = (browser.kind + 1) % kHistoryEntityKindCount;
            // The selection is an index within one kind's entities and means nothing in the next
            // kind's list.
            browser.selected = 0;
            browser.eventScroll = 0;
            browser.filterByEntity = 1;
            return;
        case MenuCommand::KeyG:
            browser.category = (browser.category + 1) % kHistoryCategoryCount;
            browser.eventScroll = 0;
            return;
        case MenuCommand::KeyI:
            // Cycles through 1 to 5: 1 % 5 + 1 = 2, and 5 % 5 + 1 = 1.
            browser.minImportance = browser.minImportance % 5 + 1;
            browser.eventScroll = 0;
            return;
        default: break;
    }
    if (command == MenuCommand::BracketLeft || command == MenuCommand::BracketRight) {
        // Choosing an entity turns the entity filter on, so the choice shows at once.
        browser.filterByEntity = 1;
        browser.MoveSelection(history, command == MenuCommand::BracketLeft ? -1 : 1);
    }
    if (command == MenuCommand::Up) browser.ScrollEvents(history, -1);
    if (command == MenuCommand::Down) browser.ScrollEvents(history, 1);
    // Seven is the number of rows on a drawn page (kRowsPerPage in the drawing code); the two must
    // change together.
    if (command == MenuCommand::PageUp) browser.ScrollEvents(history, -7);
    if (command == MenuCommand::PageDown) browser.ScrollEvents(history, 7);
    if (command == MenuCommand::Home) browser.eventScroll = 0;
    if (command == MenuCommand::End) {
        const size_t count = browser.ListEvents(history).size();
        // The empty case is separate because count - 1 would wrap round to a huge index.
        browser.eventScroll = count == 0 ? 0 : count - 1;
    }
}

}  // namespace

bool OpenWorldHistory(FrontEndState& state) {
    GameSession* game = state.runningGame.get();
    // Tested before anything is touched, so a refusal leaves the game and the screen as they were.
    if (game == nullptr || (state.mode != AppMode::Playing && state.mode != AppMode::InGameScreen)) return false;
    game->CancelPlayerActions();
    game->EndDialogue();
    game->CloseBed();
    game->CloseContainer();
    game->streamer.StopWorker();
    state.mode = AppMode::InGameScreen;
    OpenScreen(state, ScreenId::WorldHistory);
    return true;
}

void ApplyWorldHistoryCommand(FrontEndState& state, MenuCommand command) {
    if (command == MenuCommand::Back || command == MenuCommand::Tab) {
        // Only the mode changes; the browser's cursor is kept for the next opening.
        state.mode = AppMode::Playing;
        return;
    }
    if (command == MenuCommand::Left || command == MenuCommand::Right) {
        OpenScreen(state, ScreenId::Inventory);
        return;
    }
    const GameSession* game = state.runningGame.get();
    // Comes after the closing and tab commands, so the player can leave the screen even without a
    // history.
    if (game == nullptr || game->history == nullptr) return;
    Browse(state, *game->history, command);
}

std::vector<std::string> HistoryDetailLines(const WorldHistory& history, const std::vector<size_t>& events,
                                            size_t selected) {
    if (events.empty() || selected >= events.size()) return {"No events match these filters.", "G: category | I: importance"};
    // Two steps of indexing: `selected` is a position in the filtered list, whose entries are
    // positions in history.Events().
    const HistoryEvent& e = history.Events()[events[selected]];
    std::vector<std::string> lines{"SELECTED EVENT",
                                   "ID: " + std::to_string(e.id),
                                   "Year " + std::to_string(e.year) + " | Importance " + std::to_string(e.importance),
                                   HistoryEventKindName(e.kind),
                                   e.livingMemory != 0 ? "Within living memory at baseline"
                                                       : "Beyond living memory at baseline",
                                   history.EventSentence(e),
                                   "REFERENCES"};
    // Two lines per reference, the name and then its id, since DisplayName alone may not tell two
    // entities apart.
    for (const HistoryEntityRef& ref : e.refs) {
        lines.push_back(std::string(HistoryEntityKindName(ref.kind)) + ": " + history.DisplayName(ref));
        lines.push_back("#" + std::to_string(ref.id));
    }
    // Five lines per change: the site, then status and owner before and after.
    for (const SiteTransition& change : e.transitions) {
        lines.push_back("CHANGE: " + history.DisplayName(change.site));
        lines.push_back("Before: " + SiteStatusText(change.from));
        lines.push_back(OwnerText(history, change.from.owner));
        lines.push_back("After: " + SiteStatusText(change.to));
        lines.push_back(OwnerText(history, change.to.owner));
    }
    if (e.transitions.empty()) lines.push_back("No physical historical state change.");
    return lines;
}

HistoryDetailWindow DetailWindowFor(size_t pieceCount, uint64_t scroll) {
    // The last start that still fills 25 pieces. With 60 pieces and scroll 50, last is 35 and the
    // window is [35, 60); with 10 pieces it is [0, 10). The test also keeps the subtraction from
    // wrapping.
    const uint64_t last = pieceCount < 26 ? 0 : pieceCount - 25;
    // Compared as 64-bit values before narrowing, so a large scroll is limited rather than
    // truncated.
    const auto first = static_cast<size_t>(std::min<uint64_t>(scroll, last));
    return {first, std::min(pieceCount, first + 25)};
}

std::vector<std::string> HistoryEventRowLines(const WorldHistory& history, size_t eventIndex, bool selected) {
    const HistoryEvent& e = history.Events()[eventIndex];
    const std::string text =
        std::string(selected ? "> " : "  ") + std::to_string(e.year) + " " + history.EventSentence(e);
    // The marker and the year are part of the wrapped text and use up some of the 65 characters.
    std::vector<std::string> pieces = WrapTextLines(text, 65);
    // A row has room for two lines, so longer text is cut to two pieces and the second one gets
    // the dots.
    if (pieces.size() >= 3) {
        pieces.resize(2);
        pieces[1] += "...";
    }
    return pieces;
}

}  // namespace vantrel
