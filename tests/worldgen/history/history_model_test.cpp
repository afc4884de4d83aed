/*
 * Checks the small building blocks under the history: display names, event categories, seeded
 * draws, event ids, AddEvent and the calendar. These parts need no generated world, so the tests
 * work with plain seeds, references and an almost empty record. The date tests first search for a
 * seed with a known present year, so that their expected texts can be written out in full.
 */
#include <gtest/gtest.h>

#include <string>

#include "worldgen/history/world_date.h"
#include "worldgen/history/world_history.h"

namespace vantrel {
namespace {

// Tries seeds from 1 upwards and returns the first match. The year must lie between 500 and 1000,
// or the loop never ends.
uint64_t SeedWithPresentYear(int32_t year) {
    for (uint64_t seed = 1;; ++seed) {
        if (HistoryPresentYear(seed) == year) return seed;
    }
}

TEST(HistoryModel, NamesAndCategories) {
    EXPECT_STREQ(HistoryEntityKindName(5), "Dungeon / Site");
    EXPECT_STREQ(HistoryEntityKindName(9), "Independent / Inn");
    // Kinds run from 0 to 9, so 10 is the first value without a name.
    EXPECT_STREQ(HistoryEntityKindName(10), "Unknown");
    EXPECT_STREQ(HistoryCategoryName(7), "Monsters / Expeditions");
    EXPECT_STREQ(HistoryCategoryName(9), "Unknown");
    EXPECT_STREQ(HistoryEventKindName(27), "Present");
    EXPECT_STREQ(HistoryEventKindName(28), "Unknown");
    EXPECT_STREQ(HistoryEventKindName(-1), "Unknown");
    EXPECT_STREQ(SiteOccupantsName(kOccupantsRatsAndBats), "Rats and bats");
    EXPECT_EQ(HistoryEventCategory(kEventRecordsBegin), kCategoryPolitical);
    EXPECT_EQ(HistoryEventCategory(kEventFirstRecorded), kCategoryDungeons);
    EXPECT_EQ(HistoryEventCategory(kEventOccupantsLeave), kCategoryMonsters);
    EXPECT_EQ(HistoryEventCategory(kEventFamine), kCategoryDisasters);
    EXPECT_EQ(HistoryEventCategory(kEventPresent), kCategoryPolitical);
    // A kind outside the table falls back to political and does not fail.
    EXPECT_EQ(HistoryEventCategory(-3), kCategoryPolitical);
    // The owner is not part of the text.
    EXPECT_EQ(SiteStatusText({0, kStateActive, kPurposeTrade, kOccupantsStaff}), "Active / Trade / Staff");
}

TEST(HistoryModel, PresentYearSpansFiveHundredToOneThousand) {
    // The remainder runs from 0 to 500 and is added to 500. The two searches below find seeds for
    // both ends of the range.
    const auto remainder = [](uint64_t seed) { return HashMix64(seed ^ TagValue("HISTYEAR")) % 501; };
    uint64_t low = 1;
    while (remainder(low) != 0) ++low;
    uint64_t high = 1;
    while (remainder(high) != 500) ++high;
    EXPECT_EQ(HistoryPresentYear(low), 500);
    EXPECT_EQ(HistoryPresentYear(high), 1000);
    EXPECT_EQ(kTagContinent, TagValue("CONTINEN"));
    EXPECT_EQ(kTagHist, TagValue("HIST") << 16);
    EXPECT_EQ(kTagEvent, TagValue("EVNT") << 16);
    EXPECT_EQ(kTagRuler, 0x52554C455200ull);
}

TEST(HistoryModel, RangesStayWithinBoundsAndCollapseWhenEmpty) {
    const HistoryEntityRef ref{kHistoryCity, 42};
    for (uint64_t salt = 0; salt < 200; ++salt) {
        const int32_t v = ref.Range(salt, 35, 40);
        EXPECT_GE(v, 35);
        EXPECT_LE(v, 40);
        EXPECT_EQ(ref.Range(salt, 7, 7), 7);
        // When the upper bound lies below the lower one, the lower bound is returned.
        EXPECT_EQ(ref.Range(salt, 9, 3), 9);
    }
    EXPECT_NE(ref.Draw(1), ref.Draw(2));
    // The same id under another kind must draw differently, so the kind takes part in the hash.
    EXPECT_NE(ref.Draw(1), (HistoryEntityRef{kHistoryVillage, 42}).Draw(1));
    // The last argument tells apart repeated events of one kind on the same subject.
    EXPECT_NE(HistoryEventId(ref, kEventCastleCaptured, 0), HistoryEventId(ref, kEventCastleCaptured, 1));
    EXPECT_NE(HistoryEventId(ref, kEventFire, 0), HistoryEventId(ref, kEventRebuilt, 0));
}

TEST(HistoryModel, AddEventListsSubjectRefsAndOwnersOnce) {
    WorldHistoryRecord record;
    record.presentYear = 700;
    record.density.livingMemoryYears = 60;
    WorldHistory history(record);
    const HistoryEntityRef castle{kHistoryCastle, 5};
    const HistoryEntityRef a{kHistoryFaction, 11};
    const HistoryEntityRef b{kHistoryFaction, 12};
    // The subject comes first, then the given references without repeats, then owners from the
    // transition not yet listed. Here that gives the castle, faction 11 and, from the new owner,
    // faction 12.
    history.AddEvent(castle, 640, kEventCastleCaptured, 3, {a, castle, a},
                     {{castle, {11, kStateActive, 0, 0}, {12, kStateActive, 0, 0}}}, 1);
    // Faction 0 means no faction and is dropped from the references. The year 639 lies just
    // outside living memory, which begins at 700 - 60 = 640, the year of the capture.
    history.AddEvent(castle, 639, kEventFire, 1, {{kHistoryFaction, 0}}, {{castle, {}, {}}});
    ASSERT_EQ(history.Events().size(), 2u);
    const HistoryEvent& capture = history.Events()[0];
    EXPECT_EQ(capture.id, HistoryEventId(castle, kEventCastleCaptured, 1));
    EXPECT_EQ(capture.refs, (std::vector<HistoryEntityRef>{castle, a, b}));
    EXPECT_EQ(capture.livingMemory, 1);
    const HistoryEvent& fire = history.Events()[1];
    EXPECT_EQ(fire.refs, (std::vector<HistoryEntityRef>{castle}));
    EXPECT_EQ(fire.livingMemory, 0);
    EXPECT_EQ(fire.transitions.size(), 1u);
}

TEST(HistoryModel, WorldYearRunsOnFromThePresent) {
    const uint64_t seed = SeedWithPresentYear(734);
    GameClock clock;
    EXPECT_EQ(CurrentWorldYear(seed, clock), 734);
    clock.day = 359;
    EXPECT_EQ(CurrentWorldYear(seed, clock), 734);
    // A year has 360 days counted from 0, so day 360 is the first of the next year.
    clock.day = 360;
    EXPECT_EQ(CurrentWorldYear(seed, clock), 735);
}

TEST(HistoryModel, FormatWorldDate) {
    const uint64_t seed = SeedWithPresentYear(734);
    struct Case {
        int64_t day;
        uint32_t second;
        const char* text;
    };
    // Day 725 is two full years and five days, hence day 6 of 736, and 45296 seconds are 12:34:56
    // with the seconds cut off. A day ends at second 86399; 86400 and negative days are invalid.
    const Case cases[] = {
        {0, 28800, "Year 734 Day 1  08:00"},
        {0, 0, "Year 734 Day 1  00:00"},
        {359, 86399, "Year 734 Day 360  23:59"},
        {360, 3659, "Year 735 Day 1  01:00"},
        {725, 45296, "Year 736 Day 6  12:34"},
        {0, 86400, "Invalid time"},
        {-1, 0, "Invalid time"},
    };
    for (const Case& c : cases) {
        GameClock clock;
        clock.day = c.day;
        clock.second = c.second;
        EXPECT_EQ(FormatWorldDate(seed, clock), c.text) << c.day << " " << c.second;
    }
}

}  // namespace
}  // namespace vantrel
