/*
 * Exercises ScatterDecorations, which proposes catalogue rows at seeded points in a rectangle and
 * lets a predicate accept, move or refuse each one. The predicates here either accept, count,
 * record or refuse, which makes the otherwise hidden proposals visible. The tests cover
 * repeatability, early exits, the number of attempts, jitter, spacing and how often common rows
 * come up. Admitted reads the catalogue directly to check which rows a category takes, including
 * those the dungeon categories borrow from others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "content/catalogue/decoration_lookup.h"
#include "content/dressing/scatter/decoration_scatter.h"

namespace vantrel {
namespace {

// Accepts every proposal where it was made, in tile (0, 0).
bool AnywhereIn(float x, float z, const DecorationAsset&, WorldPosition& out) {
    // Only the local coordinates are written, so the tile stays as it was passed in.
    out.localX = x;
    out.localZ = z;
    return true;
}

// Collects the ids that belong to a category, for either floor props or props that stand on a
// surface. It filters the catalogue itself, with no seed or scattering involved.
std::set<std::string> Admitted(std::string_view category, bool onSurface) {
    std::set<std::string> ids;
    for (const DecorationAsset& row : DecorationCatalogue()) {
        if (row.on_surface == onSurface && row.BelongsToCategory(category)) ids.insert(row.id);
    }
    return ids;
}

TEST(DecorationScatter, SameArgumentsSameListAndSeedsDiffer) {
    const ScatterRect rect{-10.0f, -6.0f, 10.0f, 6.0f};
    const auto a = ScatterDecorations(42, "town_exterior", false, rect, 8, AnywhereIn);
    const auto b = ScatterDecorations(42, "town_exterior", false, rect, 8, AnywhereIn);
    const auto c = ScatterDecorations(43, "town_exterior", false, rect, 8, AnywhereIn);
    ASSERT_FALSE(a.empty());
    // Eight is an upper limit, since proposals can fail and leave the list shorter.
    EXPECT_LE(a.size(), 8u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].asset, b[i].asset);
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].scale, b[i].scale);
        EXPECT_STREQ(a[i].asset->category, "town_exterior");
        EXPECT_FALSE(a[i].asset->on_surface);
        EXPECT_EQ(a[i].scale, 1.0f);
        EXPECT_GE(a[i].position.localX, rect.minX);
        EXPECT_LE(a[i].position.localX, rect.maxX);
        // Kept apart by both scaled radii plus 0.08.
        for (size_t j = 0; j < i; ++j) {
            // Two props with radii 0.4 and 0.6 have to be at least 1.08 apart, with a small
            // allowance for rounding.
            EXPECT_GE(WorldPosition::PlanarDistance(a[i].position, a[j].position),
                      a[i].asset->placement_radius + a[j].asset->placement_radius + 0.08f - 1e-5f);
        }
    }
    // A different length already proves the lists differ. The loop then does not run, which keeps
    // c[i] within range.
    bool differs = c.size() != a.size();
    for (size_t i = 0; !differs && i < a.size(); ++i) differs = !(a[i].position == c[i].position);
    EXPECT_TRUE(differs);
}

TEST(DecorationScatter, NothingToDoMeansNoHashingAndNoCalls) {
    int calls = 0;
    const DecorationPredicate counting = [&](float x, float z, const DecorationAsset& a, WorldPosition& out) {
        ++calls;
        return AnywhereIn(x, z, a, out);
    };
    // No width, no wanted props, an unknown category, or a category without surface rows: each
    // case returns an empty list before the predicate is called even once.
    EXPECT_TRUE(ScatterDecorations(1, "town_exterior", false, {0, 0, 0, 5}, 3, counting).empty());
    EXPECT_TRUE(ScatterDecorations(1, "town_exterior", false, {0, 0, 5, 5}, 0, counting).empty());
    EXPECT_TRUE(ScatterDecorations(1, "no_such_category", false, {0, 0, 5, 5}, 3, counting).empty());
    EXPECT_TRUE(ScatterDecorations(1, "dungeon_mine", true, {0, 0, 5, 5}, 3, counting).empty());
    EXPECT_TRUE(ScatterDecorations(1, "dungeon_crypt", true, {0, 0, 5, 5}, 3, counting).empty());
    EXPECT_EQ(calls, 0);
    // A test that refuses everything is asked 24 times per wanted prop at most.
    const DecorationPredicate never = [&](float, float, const DecorationAsset&, WorldPosition&) {
        ++calls;
        return false;
    };
    EXPECT_TRUE(ScatterDecorations(1, "town_exterior", false, {0, 0, 50, 50}, 4, never).empty());
    // Four wanted props times 24 attempts gives 96. The count can be lower because proposals
    // outside the rectangle are dropped before the predicate, but more than half must arrive.
    EXPECT_LE(calls, 96);
    EXPECT_GT(calls, 48);
    // Calling an empty std::function throws, which shows that the predicate is not tested for
    // emptiness beforehand.
    EXPECT_THROW(ScatterDecorations(1, "town_exterior", false, {0, 0, 5, 5}, 3, DecorationPredicate{}),
                 std::bad_function_call);
}

TEST(DecorationScatter, ProposalsFollowGridAndJitterRules) {
    // Free-placement rows always jitter around the anchor: in a 40-unit
    // rectangle they stay within 1.75 of one point, while grid rows spread out.
    std::vector<std::pair<float, float>> free, grid;
    // Records the point and refuses it, so no prop is ever placed and the attempts continue to
    // their limit.
    const DecorationPredicate record = [&](float x, float z, const DecorationAsset& a, WorldPosition&) {
        (a.free_placement ? free : grid).push_back({x, z});
        return false;
    };
    ScatterDecorations(7, "caves_cave_rocks", false, {0, 0, 40, 40}, 30, record);
    ASSERT_GT(free.size(), 10u);
    float minX = 1e9f, maxX = -1e9f;
    for (auto [x, z] : free) minX = std::min(minX, x), maxX = std::max(maxX, x);
    // Staying within 1.75 of the anchor on either side gives a spread of at most 3.5.
    EXPECT_LE(maxX - minX, 3.5f);
    float gridMin = 1e9f, gridMax = -1e9f;
    for (auto [x, z] : grid) gridMin = std::min(gridMin, x), gridMax = std::max(gridMax, x);
    // Grid rows have to cover more than half of the 40 units, which jitter around a single point
    // could not do.
    EXPECT_GT(gridMax - gridMin, 20.0f);

    // A 2-wide rectangle jitters over at most 0.65 x 2 = 1.3; proposals that
    // leave the rectangle never reach the test.
    std::vector<float> xs;
    ScatterDecorations(9, "caves_cave_rocks", false, {0, 0, 2, 30}, 10,
                       [&](float x, float z, const DecorationAsset&, WorldPosition&) {
                           // The rectangle is checked inside the predicate, because refused
                           // proposals leave nothing in the returned list.
                           EXPECT_GE(z, 0.0f);
                           EXPECT_LE(z, 30.0f);
                           xs.push_back(x);
                           return false;
                       });
    for (float x : xs) EXPECT_TRUE(x >= 0.0f && x <= 2.0f);
}

TEST(DecorationScatter, PropsExactlyAtTheirSpacingBothStay) {
    // Every proposal lands on one of two points exactly the spacing apart.
    const DecorationAsset* first = nullptr;
    std::vector<DecorationPlacement> out = ScatterDecorations(
        3, "town_inn_clutter", false, {0, 0, 30, 30}, 2, [&](float, float, const DecorationAsset& a, WorldPosition& p) {
            if (!first) {
                // Keeps a pointer to the catalogue row, since its radius is needed again when the
                // next proposal arrives.
                first = FindDecorationAsset(a.id);
                p = {};
                return true;
            }
            // Places the second prop at exactly the sum of both radii plus 0.08 from the first. If
            // the spacing test refused equal distances, later proposals would fail the same way
            // and only one prop would remain.
            p = {};
            p.localX = first->placement_radius + a.placement_radius + 0.08f;
            return true;
        });
    ASSERT_EQ(out.size(), 2u);
}

TEST(DecorationScatter, CommonRowsComeTwiceAndDungeonListsBorrow) {
    std::map<bool, int> picks;
    // Refusing each proposal turns 400 wanted props into as many as 9600 draws, enough for a
    // steady ratio.
    ScatterDecorations(11, "town_exterior", false, {0, 0, 100, 100}, 400,
                       [&](float, float, const DecorationAsset& a, WorldPosition&) {
                           ++picks[a.common];
                           return false;
                       });
    // 14 common rows listed twice against 5 plain ones: about 28 : 5.
    ASSERT_GT(picks[false], 100);
    // The expected ratio is 5.6, and anything from 4.1 to 7.1 passes.
    EXPECT_NEAR(static_cast<double>(picks[true]) / picks[false], 28.0 / 5.0, 1.5);

    const auto mine = Admitted("dungeon_mine", false);
    const auto crypt = Admitted("dungeon_crypt", false);
    // Both borrow the same cave-like rocks; the mine takes six named props
    // (no row is an old cart hub), the crypt four (no marble plinth).
    size_t rocks = 0;
    for (const DecorationAsset& row : DecorationCatalogue()) {
        const std::string id = row.id;
        // Repeats the borrowing rule for rocks by hand: lower than 1.2 and with neither lichen nor
        // moss in the id.
        if (std::string(row.category) == "wilderness_rocks" && row.height < 1.2f &&
            id.find("lichen") == std::string::npos && id.find("moss") == std::string::npos) {
            ++rocks;
            EXPECT_TRUE(mine.count(id) && crypt.count(id)) << id;
        }
    }
    EXPECT_GE(rocks, 14u);
    // The 2 stands for the two cave rocks named below, which both lists share, and the last number
    // for the named props. With 14 rocks the mine has 22 rows and the crypt 20.
    EXPECT_EQ(mine.size(), rocks + 2 + 6);
    EXPECT_EQ(crypt.size(), rocks + 2 + 4);
    for (const char* id : {"decor/caves_cave_rocks_small_cave_breccia_chip_01",
                           "decor/caves_cave_rocks_medium_dripstone_shelf_chunk_01"}) {
        EXPECT_TRUE(mine.count(id) && crypt.count(id));
    }
    // One named prop from each list, checked to be absent from the other, shows that the two
    // dungeons do not simply share their props.
    EXPECT_TRUE(mine.count("decor/town_exterior_medium_lidded_ash_bucket_01"));
    EXPECT_FALSE(crypt.count("decor/town_exterior_medium_lidded_ash_bucket_01"));
    EXPECT_TRUE(crypt.count("decor/town_temple_clutter_big_votive_candle_stand_01"));
    EXPECT_FALSE(mine.count("decor/town_temple_clutter_big_votive_candle_stand_01"));
    // Floor and surface rows together make 19, which matches the 14 common and 5 plain rows
    // counted above.
    EXPECT_EQ(Admitted("town_exterior", false).size() + Admitted("town_exterior", true).size(), 19u);
}

}  // namespace
}  // namespace vantrel
