/*
 * Drives the world history screen by menu commands and checks the resulting state, the drawn title
 * and the text it builds. The key tests put a game in play, open the screen with H and read the
 * browser state after later commands. The drawing test draws one frame in an OpenGL window and
 * measures the title from its pixels. The text tests go without a front end: they alter a copy of
 * the hand-made record, build a history from it and compare the lines.
 */
#include "ui/screens/world_history_screen.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/primitives/ui_draw.h"
#include "render/text/bitmap_font.h"
#include "session/game_session.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/session_fixture.h"
#include "tests/worldgen/history/history_text_fixture.h"
#include "ui/frame/click_dispatch.h"
#include "ui/screens/front_end.h"

namespace vantrel {
namespace {

using Lines = std::vector<std::string>;

// A game in play whose history is the hand-made one (or none).
void StartPlaying(FrontEndState& state, bool withHistory) {
    state.runningGame = testing::MakeFlatSession();
    if (withHistory) state.runningGame->history = std::make_unique<WorldHistory>(testing::TextRecord());
    state.mode = AppMode::Playing;
}

TEST(WorldHistoryScreen, HOpensItOverPlayAndBackTabOrArrowsLeave) {
    FrontEndState menu;  // no running game: H does nothing
    HandleMenuCommand(menu, MenuCommand::KeyH);
    EXPECT_EQ(menu.screen, ScreenId::Title);
    EXPECT_EQ(menu.mode, AppMode::MainMenu);

    FrontEndState state;
    StartPlaying(state, true);
    // The same state is reused, so the second round also shows that H reopens the screen after it
    // was left.
    for (MenuCommand leave : {MenuCommand::Back, MenuCommand::Tab}) {
        HandleMenuCommand(state, MenuCommand::KeyH);
        ASSERT_EQ(state.mode, AppMode::InGameScreen);
        ASSERT_EQ(state.screen, ScreenId::WorldHistory);
        HandleMenuCommand(state, leave);
        EXPECT_EQ(state.mode, AppMode::Playing);
        EXPECT_EQ(state.screen, ScreenId::WorldHistory);  // the screen itself stays
    }
    HandleMenuCommand(state, MenuCommand::KeyH);
    HandleMenuCommand(state, MenuCommand::Right);
    EXPECT_EQ(state.screen, ScreenId::Inventory);
    EXPECT_EQ(state.mode, AppMode::InGameScreen);
}

class WorldHistoryDrawing : public testing::GlTest {
protected:
    void SetUp() override {
        testing::GlTest::SetUp();
        // A skip in the base set-up only returns from that function, so without this check the
        // fonts would still be loaded.
        if (IsSkipped()) return;
        std::string error;
        ASSERT_TRUE(LoadUiFonts(VANTREL_TEST_RUN_DIR, error)) << error;
    }
    // GoogleTest runs this even after a skipped or failed set-up, so the release also happens when
    // no fonts were loaded. The fonts go first, in the reverse order of the set-up.
    void TearDown() override {
        ReleaseUiFonts();
        testing::GlTest::TearDown();
    }
};

// The title is set in the screen's 9 px font: the pixels of its colour span
// the 9 px width of the text (a glyph may overhang its advance by a pixel;
// the 16 px text is about twice as wide) and no more than a 9 px line's
// height.
TEST_F(WorldHistoryDrawing, TheTitleIsInTheSmallFont) {
    FrontEndState state;
    StartPlaying(state, true);
    HandleMenuCommand(state, MenuCommand::KeyH);
    BeginFrameRegions(state);
    BeginUi2D();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawWorldHistoryScreen(state);

    // The title's baseline is at y 32 of the 640 x 360 picture, under the
    // tabs' line at y 45; the title's colour is its own.
    std::vector<uint8_t> rows(640 * 40 * 4);
    // The frame is not swapped here, so the drawing is read from the back buffer.
    glReadBuffer(GL_BACK);
    // OpenGL counts rows from the bottom: starting at row 320 of 360 reads the top 40 rows. A row
    // is 2560 bytes, a multiple of four, so the default pack alignment adds no padding.
    glReadPixels(0, 360 - 40, 640, 40, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // The box starts inside out, so if no pixel matches, right stays below left and the check
    // after the loop stops the test.
    int left = 640, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 640; ++x) {
            // Row 0 of the buffer is the lowest one, so y 0 maps to buffer row 39 and y 39 to row
            // 0.
            const uint8_t* p = &rows[static_cast<size_t>((39 - y) * 640 + x) * 4];
            if (std::abs(p[0] - 242) > 2 || std::abs(p[1] - 191) > 2 || std::abs(p[2] - 112) > 2) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, left) << "no title drawn";
    const int small = TextWidth(TheUiFonts().small, ScreenTitle(ScreenId::WorldHistory));
    EXPECT_LE(right - left + 1, small + 1);
    // The lower bound leaves three pixels for blank columns at the ends of the text: for a
    // measured width of 60 the span must be 57 to 61.
    EXPECT_GE(right - left + 1, small - 3);
    EXPECT_LE(bottom - top + 1, 9);
}

TEST(WorldHistoryScreen, BrowsingKeysMoveTheCursor) {
    FrontEndState state;
    StartPlaying(state, true);
    HandleMenuCommand(state, MenuCommand::KeyH);
    HistoryBrowser& b = state.historyBrowser;

    for (int i = 0; i < 5; ++i) HandleMenuCommand(state, MenuCommand::KeyI);
    EXPECT_EQ(b.minImportance, 1);  // 2, 3, 4, 5, 1

    // Kind 9 is followed by 0, so K wraps here; it also turns the entity filter on and returns the
    // event list to its top.
    b.kind = 9;
    b.eventScroll = 3;
    HandleMenuCommand(state, MenuCommand::KeyK);
    EXPECT_EQ(b.kind, 0);
    EXPECT_EQ(b.filterByEntity, 1);
    EXPECT_EQ(b.eventScroll, 0u);
    HandleMenuCommand(state, MenuCommand::KeyM);
    EXPECT_EQ(b.filterByEntity, 0);

    HandleMenuCommand(state, MenuCommand::KeyD);  // already at the top of the details
    EXPECT_EQ(b.detailScroll, 0u);
    HandleMenuCommand(state, MenuCommand::KeyE);
    HandleMenuCommand(state, MenuCommand::KeyE);
    HandleMenuCommand(state, MenuCommand::KeyD);
    EXPECT_EQ(b.detailScroll, 9u);
    HandleMenuCommand(state, MenuCommand::Down);  // any browsing key resets the details
    EXPECT_EQ(b.detailScroll, 0u);
    EXPECT_EQ(b.eventScroll, 1u);

    HandleMenuCommand(state, MenuCommand::End);
    EXPECT_EQ(b.eventScroll, 8u);  // nine events
    // From event 8 a page up goes back seven, to event 1.
    HandleMenuCommand(state, MenuCommand::PageUp);
    EXPECT_EQ(b.eventScroll, 1u);
    HandleMenuCommand(state, MenuCommand::Home);
    EXPECT_EQ(b.eventScroll, 0u);
    HandleMenuCommand(state, MenuCommand::BracketRight);
    EXPECT_EQ(b.filterByEntity, 1);

    // An empty list has to leave the cursor at 0: an unsigned count of zero less one would wrap to
    // a huge index.
    b.kind = kHistoryCastle;  // no castles: no events
    HandleMenuCommand(state, MenuCommand::End);
    EXPECT_EQ(b.eventScroll, 0u);
}

TEST(WorldHistoryScreen, WithoutAHistoryOnlyLeavingAndReopeningWork) {
    FrontEndState state;
    StartPlaying(state, false);
    HandleMenuCommand(state, MenuCommand::KeyH);
    ASSERT_EQ(state.screen, ScreenId::WorldHistory);
    for (MenuCommand c : {MenuCommand::KeyI, MenuCommand::KeyK, MenuCommand::KeyE, MenuCommand::End,
                          MenuCommand::BracketRight, MenuCommand::Down}) {
        HandleMenuCommand(state, c);
    }
    // A default browser supplies the expected values, so the check holds whatever the defaults
    // are.
    const HistoryBrowser untouched;
    EXPECT_EQ(state.historyBrowser.minImportance, untouched.minImportance);
    EXPECT_EQ(state.historyBrowser.kind, untouched.kind);
    EXPECT_EQ(state.historyBrowser.detailScroll, 0u);
    EXPECT_EQ(state.historyBrowser.filterByEntity, 0);
    EXPECT_EQ(state.mode, AppMode::InGameScreen);
}

TEST(WorldHistoryScreen, DetailPaneLinesAndWindow) {
    WorldHistoryRecord record = testing::TextRecord();
    SiteTransition change;
    change.site = testing::kCaldwick;
    change.from = {12, kStateActive, kPurposeSettlement, kOccupantsCitizens};
    change.to = {0, kStateAbandoned, kPurposeSettlement, kOccupantsNone};
    // Event index 6 is the one with ID 7. The change gives its details a closing block with both
    // states and both owners.
    record.events[6].transitions.push_back(change);
    const WorldHistory history(record);

    EXPECT_EQ(HistoryDetailLines(history, {}, 0), (Lines{"No events match these filters.", "G: category | I: importance"}));
    // The second argument lists event indices and the third picks a place in that list, so this
    // describes event index 6.
    const Lines plague = HistoryDetailLines(history, {6}, 0);
    ASSERT_GE(plague.size(), 7u);
    EXPECT_EQ(plague[0], "SELECTED EVENT");
    EXPECT_EQ(plague[1], "ID: 7");
    EXPECT_EQ(plague[2], "Year 650 | Importance 1");
    EXPECT_EQ(plague[4], "Beyond living memory at baseline");
    EXPECT_EQ(plague[6], "REFERENCES");
    EXPECT_EQ(plague[7], std::string(HistoryEntityKindName(kHistoryCity)) + ": Caldwick");
    EXPECT_EQ(plague[8], "#22");
    const Lines tail(plague.end() - 5, plague.end());
    EXPECT_EQ(tail, (Lines{"CHANGE: Caldwick", "Before: " + SiteStatusText(change.from), "Owner: Ashford Pact #12",
                           "After: " + SiteStatusText(change.to), "Owner: None #0"}));
    EXPECT_EQ(HistoryDetailLines(history, {0}, 0).back(), "No physical historical state change.");

    // 30 pieces scrolled by 100 show pieces 6..30; short lists never scroll.
    EXPECT_EQ(DetailWindowFor(30, 100).first, 5u);
    EXPECT_EQ(DetailWindowFor(30, 100).end, 30u);
    // The window holds 25 pieces: 30 pieces allow a largest start of 30 - 25 = 5, and 25 pieces
    // allow only 0, so a scroll of 9 has no effect.
    EXPECT_EQ(DetailWindowFor(25, 9).first, 0u);
    EXPECT_EQ(DetailWindowFor(0, 0).end, 0u);
}

TEST(WorldHistoryScreen, EventRowsShowTwoPiecesAtMost) {
    WorldHistoryRecord record = testing::TextRecord();
    record.entities.at(testing::kCaldwick).name =
        "Caldwick upon the Long Grey Water beneath the Hills of Morning Where the Old Kings Sleep Under "
        "the Barrows of Their Fathers";
    const WorldHistory history(record);
    const Lines plague = HistoryEventRowLines(history, 6, true);
    ASSERT_EQ(plague.size(), 2u);
    // A match at position 0 means that the row starts with this text. The selected row begins with
    // "> " and the other one below with two spaces, which keeps the years in line.
    EXPECT_EQ(plague[0].rfind("> 650 ", 0), 0u);
    EXPECT_TRUE(plague[1].ends_with("...")) << plague[1];
    const Lines founded = HistoryEventRowLines(history, 1, false);
    EXPECT_EQ(founded.front().rfind("  120 ", 0), 0u);
}

}  // namespace
}  // namespace vantrel
