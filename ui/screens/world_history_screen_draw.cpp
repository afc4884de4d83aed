// The world history screen's picture, in the 1100 x 700 menu space: the
// header lines, the entity pane or the record summary, a page of seven
// events with the selected one's details beside it, and the buttons that
// issue the screen's key commands.
#include <algorithm>

#include "app/primitives/ui_text.h"
#include "session/game_session.h"
#include "ui/frame/menu_space.h"
#include "ui/screens/front_end.h"
#include "ui/screens/world_history_screen.h"
#include "ui/widgets/text_helpers.h"
#include "worldgen/history/history_browser.h"
#include "worldgen/history/world_date.h"
#include "worldgen/history/world_history.h"

namespace vantrel {

namespace {

constexpr float kPlain[3] = {0.75f, 0.79f, 0.77f};
constexpr float kHeading[3] = {0.95f, 0.78f, 0.45f};
// PageUp and PageDown in Browse move by this same number, so a full step lands on the same row of
// the neighbouring page: event 3 to event 10.
constexpr size_t kRowsPerPage = 7;

// Taking the colour as a reference to an array of three makes the compiler refuse an array of
// another length.
void Text(float x, float y, const std::string& text, const float (&colour)[3]) {
    DrawSmallText(x, y, text, colour[0], colour[1], colour[2]);
}

void DrawEntityPane(const WorldHistory& history, const HistoryBrowser& browser) {
    const std::vector<HistoryEntityRef> list = browser.ListEntities(history);
    const size_t n = list.size();
    // One-based for display, with the selection wrapped to the list: selection 7 among 5 entities
    // shows as 3 / 5. The test for 0 also avoids a modulo by zero.
    const uint64_t shown = n == 0 ? 0 : browser.selected % n + 1;
    Text(35.0f, 165.0f,
         std::string(HistoryEntityKindName(browser.kind)) + " " + std::to_string(shown) + " / " + std::to_string(n),
         kPlain);
    const std::optional<HistoryEntityRef> selected = browser.SelectedEntity(history);
    // With no entity to show, the count line above stands alone.
    if (!selected) return;
    float y = 186.0f;
    for (const std::string& line : history.EntityDetailLines(*selected)) {
        for (const std::string& piece : WrapTextLines(line, 65)) {
            DrawSmallText(35.0f, y, piece, 0.73f, 0.80f, 0.79f);
            y += 17.0f;
        }
        // Tested after each whole line, so a wrapped line is never cut in the middle. With
        // single-piece lines the eighth is drawn at 305, y becomes 322 and the loop stops short of
        // the events heading at 325.
        if (y > 315.0f) break;
    }
}

void DrawRecordSummary(const WorldHistory& history) {
    Text(35.0f, 183.0f, "Year 0 marks surviving records, not the world's creation.", kPlain);
    // Both counts cover the whole record, whatever filters are set.
    Text(35.0f, 207.0f,
         std::to_string(history.Events().size()) + " canonical events | " + std::to_string(history.Persons().size()) +
             " historical rulers",
         kPlain);
    Text(35.0f, 231.0f, "Baseline history is fixed; later gameplay is not recorded.", kPlain);
}

void DrawEventPage(FrontEndState& state, const WorldHistory& history, const std::vector<size_t>& events, size_t sel) {
    const size_t count = events.size();
    Text(35.0f, 325.0f, "Events " + std::to_string(count == 0 ? 0 : sel + 1) + " / " + std::to_string(count),
         kHeading);
    // Rounds down to the start of the page: for sel 16, 16 - 2 = 14, so rows 14 to 20 show and the
    // selected one is third.
    const size_t start = sel - sel % kRowsPerPage;
    for (size_t i = start; i < std::min(count, start + kRowsPerPage); ++i) {
        // Measured from the page's first row, so the seven rows always lie between 349 and 583.
        const float y = 349.0f + 39.0f * static_cast<float>(i - start);
        AddMenuHitRegion(
            35.0f, y, 625.0f, 39.0f,
            [&state, i](Application&) {
                // `i` is captured by value and is a position in the filtered list, the same
                // measure as eventScroll. `state` is captured by reference and must outlive the
                // region.
                state.historyBrowser.eventScroll = i;
                // Another event has other details, so its pane starts at the top.
                state.historyBrowser.detailScroll = 0;
            },
            UiAction{});
        const bool selected = i == sel;
        const std::vector<std::string> lines = HistoryEventRowLines(history, events[i], selected);
        // HistoryEventRowLines returns at most two lines; 17 units apart, they stay inside the
        // row's 39.
        for (size_t l = 0; l < lines.size(); ++l) {
            if (selected) {
                DrawSmallText(35.0f, y + 17.0f * static_cast<float>(l), lines[l], 1.0f, 0.85f, 0.65f);
            } else {
                DrawSmallText(35.0f, y + 17.0f * static_cast<float>(l), lines[l], 0.67f, 0.73f, 0.65f);
            }
        }
    }
}

void DrawDetailPane(const WorldHistory& history, const HistoryBrowser& browser, const std::vector<size_t>& events,
                    size_t sel) {
    std::vector<std::string> pieces;
    for (const std::string& line : HistoryDetailLines(history, events, sel)) {
        // Wrapping comes before the window is chosen, because the detail scroll counts wrapped
        // pieces and not whole lines.
        for (std::string& piece : WrapTextLines(line, 42)) pieces.push_back(std::move(piece));
    }
    const HistoryDetailWindow window = DetailWindowFor(pieces.size(), browser.detailScroll);
    for (size_t i = window.first; i < window.end; ++i) {
        // Placed relative to the window's start. The 25th piece lands at 166 + 24 * 18 = 598,
        // clear of the footer at 630.
        DrawSmallText(695.0f, 166.0f + 18.0f * static_cast<float>(i - window.first), pieces[i], 0.83f, 0.82f, 0.73f);
    }
    // The window is half-open and zero-based, so only its start needs 1 added: [35, 60) of 60
    // reads "Details 36-60 / 60".
    DrawSmallText(695.0f, 630.0f,
                  "Details " + std::to_string(window.first + 1) + "-" + std::to_string(window.end) + " / " +
                      std::to_string(pieces.size()) + "  D/E: scroll",
                  0.65f, 0.70f, 0.71f);
}

void DrawButtons(FrontEndState& state) {
    // Each button carries a command that Browse handles, so a new button needs a case there too.
    // The detail pair sits under the detail pane at x 695, the rest under the event list.
    const struct {
        const char* label;
        float x, y, width;
        MenuCommand command;
    } buttons[] = {
        {"Mode", 35, 650, 90, MenuCommand::KeyM},           {"Kind", 130, 650, 90, MenuCommand::KeyK},
        {"< Entity", 225, 650, 105, MenuCommand::BracketLeft}, {"Entity >", 335, 650, 105, MenuCommand::BracketRight},
        {"Category", 445, 650, 100, MenuCommand::KeyG},     {"Importance", 550, 650, 125, MenuCommand::KeyI},
        {"First", 35, 680, 80, MenuCommand::Home},          {"< Page", 120, 680, 100, MenuCommand::PageUp},
        {"Page >", 225, 680, 100, MenuCommand::PageDown},   {"Last", 330, 680, 80, MenuCommand::End},
        {"Details up", 695, 680, 140, MenuCommand::KeyD},   {"Details down", 845, 680, 160, MenuCommand::KeyE},
    };
    for (const auto& b : buttons) DrawCommandButton(state, b.x, b.y, b.label, b.command, b.width);
}

}  // namespace

void DrawWorldHistoryScreen(FrontEndState& state) {
    // Comes first, since the coordinates that follow are in menu space.
    BeginMenuSpace();
    DrawSmallText(55.0f, 62.0f, ScreenTitle(ScreenId::WorldHistory), 0.95f, 0.75f, 0.44f);
    DrawScreenTabs(state);
    const GameSession* game = state.runningGame.get();
    // The title and tabs are already drawn, so the screen keeps its frame when there is no history
    // to show.
    if (game == nullptr || game->history == nullptr) {
        Text(55.0f, 150.0f, "History requires the complete generated world.", kPlain);
        return;
    }
    const WorldHistory& history = *game->history;
    const HistoryBrowser& browser = state.historyBrowser;
    // Listed once and handed to both panes, so that `sel` means the same event in the list and in
    // the details.
    const std::vector<size_t> events = browser.ListEvents(history);
    Text(35.0f, 115.0f,
         history.DisplayName(history.Continent()) + " | Current Year " +
             std::to_string(CurrentWorldYear(game->seed, game->clock)) + " | Record ends " +
             std::to_string(history.PresentYear()),
         kPlain);
    Text(35.0f, 139.0f,
         std::string(browser.filterByEntity != 0 ? "ENTITY" : "CHRONOLOGICAL") + " | " +
             HistoryCategoryName(browser.category) + " | Importance >= " + std::to_string(browser.minImportance),
         kHeading);
    if (browser.filterByEntity != 0) {
        DrawEntityPane(history, browser);
    } else {
        DrawRecordSummary(history);
    }
    // Limits the cursor for this drawing only and leaves the stored value alone: eventScroll 20
    // with 12 events selects 11. An empty list gives 0, as size() - 1 would wrap.
    const size_t sel = events.empty() ? 0 : static_cast<size_t>(std::min<uint64_t>(events.size() - 1, browser.eventScroll));
    DrawEventPage(state, history, events, sel);
    DrawDetailPane(history, browser, events, sel);
    DrawButtons(state);
}

}  // namespace vantrel
