/*
 * Checks which music category a place and an hour lead to, and the category used without a game.
 */
#include "audio/music/music_category.h"

#include <gtest/gtest.h>

#include "sites/building/settlement_building.h"

namespace vantrel {
namespace {

TEST(MusicCategoryFor, PlaceAndHourPickTheCategory) {
    struct Case {
        MusicPlace place;
        const char* category;
    };
    // Day starts at second 21600 and ends before 64800: 21599 and 64800 both give Night. The
    // Dungeons row is set at noon, so there the place outweighs the hour. Interior kind 3 goes by
    // the hour, as 0 does.
    const Case cases[] = {
        {{0, -1, 6 * 3600, 0.0}, "Day"},
        {{0, -1, 18 * 3600, 0.0}, "Night"},
        {{0, -1, 6 * 3600 - 1, 0.5}, "Night"},
        {{0, -1, 12 * 3600, 0.0}, "Day"},
        {{2, -1, 12 * 3600, 0.0}, "Dungeons"},
        {{1, kBuildingTemple, 0, 0.0}, "Temples"},
        {{1, kBuildingCastle, 0, 0.0}, "Castles"},
        {{1, kBuildingInn, 0, 0.0}, "Houses_Taverns_Shops"},
        {{1, -1, 0, 0.0}, "Houses_Taverns_Shops"},
        {{3, -1, 12 * 3600, 0.0}, "Day"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MusicCategoryFor(c.place), c.category)
            << c.place.interiorKind << " " << c.place.buildingKind << " " << c.place.secondOfDay;
    }
    EXPECT_STREQ(kMusicWithoutGame, "Day");
}

}  // namespace
}  // namespace vantrel
