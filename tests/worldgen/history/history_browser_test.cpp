/*
 * Checks how the history browser lists entities, moves its selection and scrolls events, using the
 * small record from TextRecord(). The browser holds only plain state such as kind, selected and
 * eventScroll, and each call takes the history to read. The tests therefore set the fields
 * directly and then ask for the lists they produce.
 */
#include <gtest/gtest.h>

#include "tests/worldgen/history/history_text_fixture.h"
#include "worldgen/history/history_browser.h"

namespace vantrel {
namespace {

using namespace testing;
using Refs = std::vector<HistoryEntityRef>;

TEST(HistoryBrowser, IndependentListTakesInstitutionsWithoutAMainFactionSortedByName) {
    WorldHistoryRecord record = TextRecord();
    // Same names fall back to kind, then id.
    HistoryEntity twin = record.entities.at(kInn);
    // The twins copy the inn's name and its missing main faction, so only kind and id can order
    // the three. The guild comes first by kind, then independent 90 before the inn's 91. The
    // Crown's temple shares the name too, but its main faction keeps it out.
    twin.ref = {kHistoryIndependent, 90};
    record.entities.emplace(twin.ref, twin);
    twin.ref = {kHistoryGuild, 95};
    record.entities.emplace(twin.ref, twin);
    const WorldHistory h(record);

    HistoryBrowser browser;
    browser.kind = kHistoryIndependent;
    EXPECT_EQ(browser.ListEntities(h),
              (Refs{kFreeGuild, {kHistoryGuild, 95}, {kHistoryIndependent, 90}, kInn, kFreeTemple}));
    browser.kind = kHistoryTemple;
    EXPECT_EQ(browser.ListEntities(h), (Refs{kCrownTemple, kFreeTemple}));
    browser.selected = 7;
    // The stale index 7 wraps over two temples: 7 % 2 = 1, the second one.
    EXPECT_EQ(browser.SelectedEntity(h), kFreeTemple);
    browser.kind = kHistoryCastle;
    EXPECT_TRUE(browser.ListEntities(h).empty());
    EXPECT_FALSE(browser.SelectedEntity(h).has_value());
}

TEST(HistoryBrowser, SelectionWrapsRoundTheListAndShowsTheFirstEvent) {
    const WorldHistory h(TextRecord());
    HistoryBrowser browser;
    browser.kind = kHistoryCity;  // Caldwick, Harrowmere
    browser.eventScroll = 4;
    browser.MoveSelection(h, -1);
    EXPECT_EQ(browser.selected, 1u);
    EXPECT_EQ(browser.SelectedEntity(h), kHarrowmere);
    EXPECT_EQ(browser.eventScroll, 0u);
    browser.MoveSelection(h, +1);
    EXPECT_EQ(browser.selected, 0u);
    browser.selected = 5;  // a stale index is taken modulo the list first
    browser.MoveSelection(h, +1);
    // 5 % 2 = 1, and one step on from the last city wraps to 0.
    EXPECT_EQ(browser.selected, 0u);
    browser.kind = kHistoryCastle;  // nothing listed
    browser.selected = 3;
    browser.eventScroll = 2;
    browser.MoveSelection(h, -1);
    EXPECT_EQ(browser.selected, 3u);
    EXPECT_EQ(browser.eventScroll, 0u);
}

TEST(HistoryBrowser, EventListFollowsTheSelectionAndScrollStopsAtItsEnds) {
    const WorldHistory h(TextRecord());
    HistoryBrowser browser;
    EXPECT_EQ(browser.ListEvents(h).size(), 9u);
    browser.filterByEntity = 1;
    EXPECT_EQ(browser.ListEvents(h).size(), 9u) << "the continent names every event";
    browser.kind = kHistoryCity;
    browser.selected = 1;  // Harrowmere with its faction's events
    // Event 1 names the city itself; 3, 4 and 5 match only through the Crown.
    EXPECT_EQ(browser.ListEvents(h), (std::vector<size_t>{1, 3, 4, 5}));
    browser.ScrollEvents(h, +7);
    // Four events are listed, so the scroll stops at index 3.
    EXPECT_EQ(browser.eventScroll, 3u);
    browser.ScrollEvents(h, -1);
    EXPECT_EQ(browser.eventScroll, 2u);
    browser.ScrollEvents(h, -7);
    EXPECT_EQ(browser.eventScroll, 0u);
    browser.kind = kHistoryCastle;  // filtering with nothing selected shows nothing
    browser.eventScroll = 2;
    EXPECT_TRUE(browser.ListEvents(h).empty());
    browser.ScrollEvents(h, +1);
    EXPECT_EQ(browser.eventScroll, 0u);
}

}  // namespace
}  // namespace vantrel
