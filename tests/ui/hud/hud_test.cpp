#include "ui/hud/hud.h"

#include <gtest/gtest.h>

#include "session/game_session.h"
#include "tests/support/session_fixture.h"
#include "town/camping/bed_entity.h"
#include "ui/hud/stat_bar.h"

namespace vantrel {
namespace {

// The use prompt shows only while something usable lies within reach: on
// horseback over open ground there is no line at all, and with a bed ahead
// the rider is told what E does now.
TEST(HudUsePrompt, RidingShowsTheDismountLineOnlyWithSomethingInReach) {
    const auto session = testing::MakeFlatSession();
    session->playerId = CreatePlayerEntity(session->world);
    session->horse.mounted = true;
    EXPECT_EQ(session->InteractionPrompt(), "MOUNTED | E DISMOUNT");
    EXPECT_EQ(HudUsePrompt(*session), "");

    // A bed at eye height 2 units along the view (the body looks along -z).
    SpawnBedEntity(session->world, BedSpot{7, 0, WorldPosition{0, 0, 0.0f, 1.4f, -4.7f}, false});
    EXPECT_EQ(HudUsePrompt(*session), "MOUNTED | E DISMOUNT");
    session->horse.mounted = false;
    EXPECT_EQ(HudUsePrompt(*session), "E PRIVATE BED");
}

TEST(StatBarTrail, AHitFlashesTheLostShareThenFades) {
    StatBarTrail trail;
    trail.Update(80, 100, 10.0);
    trail.Update(50, 100, 10.0);
    ASSERT_EQ(trail.segments.size(), 1u);
    EXPECT_FLOAT_EQ(trail.segments[0].from, 0.5f);
    EXPECT_FLOAT_EQ(trail.segments[0].to, 0.8f);
    // Full brightness for 0.15 s, half way at 0.325 s, gone at 0.5 s.
    EXPECT_FLOAT_EQ(LossFlashAt(trail, 0.6f, 10.1), 1.0f);
    EXPECT_NEAR(LossFlashAt(trail, 0.6f, 10.325), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(LossFlashAt(trail, 0.4f, 10.1), 0.0f);  // below the loss
    trail.Update(50, 100, 10.5);
    EXPECT_TRUE(trail.segments.empty());
}

TEST(StatBarTrail, HealsNewMaximaAndEmptyBarsDoNotFlash) {
    StatBarTrail trail;
    trail.Update(50, 100, 0.0);
    trail.Update(70, 100, 0.1);  // a heal
    EXPECT_TRUE(trail.segments.empty());
    trail.Update(40, 100, 0.2);
    EXPECT_EQ(trail.segments.size(), 1u);
    trail.Update(30, 120, 0.3);  // a level-up changes the maximum
    EXPECT_TRUE(trail.segments.empty());

    StatBarTrail empty;
    empty.Update(5, 0, 0.0);
    empty.Update(0, 0, 0.1);
    EXPECT_TRUE(empty.segments.empty());
}

TEST(HudCompass, ColumnsAndHeadings) {
    EXPECT_EQ(CompassColumn(0.0f, 0.0f), 320);    // N facing north
    EXPECT_EQ(CompassColumn(90.0f, 0.0f), 455);   // E
    EXPECT_EQ(CompassColumn(0.0f, 350.0f), 335);  // N across the wrap
    EXPECT_EQ(HeadingDegrees(359.6f), 359);
    EXPECT_EQ(HeadingDegrees(-90.0f), 270);
    EXPECT_EQ(HeadingDegrees(0.0f), 0);
}

}  // namespace
}  // namespace vantrel
