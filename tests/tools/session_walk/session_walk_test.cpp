// A short walk of the session_walk tool: a built world stepped with the tile
// worker running, checked for orphans, stale items, exceptions and memory.
// Labelled "threads", so ThreadSanitizer walks it too.
#include <gtest/gtest.h>

#include "tools/session_walk/session_walk.h"

namespace vantrel {
namespace {

TEST(SessionWalk, AShortWalkAcrossTilesLeavesNothingBehind) {
    SessionWalkOptions options;
    options.seed = 0x5EED0F3A11CE5EEDull;
    options.minutes = 1.0;
    options.paced = false;
    const SessionWalkReport report = RunSessionWalk(options);
    EXPECT_EQ(report.steps, 1200u);
    EXPECT_EQ(report.exceptions, 0u) << (report.errors.empty() ? "" : report.errors.front());
    EXPECT_EQ(report.orphans, 0u);
    EXPECT_EQ(report.staleItems, 0u);
    EXPECT_TRUE(report.droppedItemKept);
    EXPECT_EQ(report.droppedItemShown, report.droppedItemTileResident);
    EXPECT_GT(report.tilesVisited, 1u);
}

}  // namespace
}  // namespace vantrel
