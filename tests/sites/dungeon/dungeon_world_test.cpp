/*
 * Checks how DungeonWorld picks its sites and how they shape the ground around them. The
 * constructor validates the limits, then tries places on a terrain interface until it has enough
 * sites or runs out of attempts; FakeTerrain stands in for that interface, so one condition can be
 * changed at a time. The finished sites are found by id or by tile, and ClearingWeight tells how
 * strongly they level a point. The suitability rule is also tested on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>

#include "sites/dungeon/dungeon_world.h"

namespace vantrel {
namespace {

// Made-up continent: a height function, optional water and settlements.
struct FakeTerrain : DungeonPlacementTerrain {
    // Flat ground at 20 passes the height and slope tests, so a test overrides this only when the
    // ground matters.
    std::function<float(double, double)> height = [](double, double) { return 20.0f; };
    bool settlements = true;
    bool landform = false;
    // Far below any ground, which stands for no river.
    float river = -1e9f;
    std::vector<std::pair<WorldPosition, float>> towns;  // centre, radius sum
    std::function<bool(const WorldPosition&)> road = [](const WorldPosition&) { return false; };
    std::set<uint64_t> buildingIds;

    uint64_t WorldSeed() const override { return 0x5EED; }
    bool HasSettlements() const override { return settlements; }
    float SampleHeight(const WorldPosition& p) const override { return height(p.WorldX(), p.WorldZ()); }
    bool OnMap(const WorldPosition& p) const override {
        return std::fabs(p.WorldX()) <= 8192.0 && std::fabs(p.WorldZ()) <= 8192.0;
    }
    bool HasLandform() const override { return landform; }
    // The same answer everywhere: neither the point nor the search radius is used.
    float RiverLevelAt(const WorldPosition&, float) const override { return river; }
    float LakeLevelAt(const WorldPosition&, float) const override { return -1e9f; }
    bool NearSettlement(const WorldPosition& p, float clearance) const override {
        for (const auto& [centre, radii] : towns)
            if (WorldPosition::PlanarDistance(p, centre) < radii + clearance) return true;
        return false;
    }
    bool NearRoad(const WorldPosition& p, float) const override { return road(p); }
    bool IsSettlementBuildingId(uint64_t id) const override { return buildingIds.count(id) > 0; }
};

// Fewer sites than the game's 300 keep the tests quick, and 400 attempts are enough to place all
// 40 on flat ground.
DungeonPlacementLimits Small() {
    DungeonPlacementLimits limits;
    limits.siteCount = 40;
    limits.attempts = 400;
    return limits;
}

TEST(DungeonPlacementLimits, DefaultsAreTheGameValues) {
    // Other tests rely on these numbers, such as the spacing of 320 and the clearing of 24 + 24 =
    // 48, so a changed default has to be followed there too.
    const DungeonPlacementLimits l;
    EXPECT_EQ(l.layoutVersion, 3);
    EXPECT_EQ(l.siteCount, 300u);
    EXPECT_EQ(l.attempts, 40000);
    EXPECT_EQ(l.spacing, 320.0f);
    EXPECT_EQ(l.settlementClearance, 100.0f);
    EXPECT_EQ(l.roadClearance, 72.0f);
    EXPECT_EQ(l.coreRadius, 24.0f);
    EXPECT_EQ(l.clearingMargin, 24.0f);
    EXPECT_EQ(l.heightSpread, 14.0f);
    EXPECT_EQ(l.moduleBudget, (std::array<int32_t, 3>{20, 40, 72}));
    EXPECT_EQ(l.backboneBudget, (std::array<int32_t, 3>{13, 23, 35}));
    EXPECT_EQ(l.secondLevelChance, 0.75f);
    // Weights are relative: of a total of 10, caves and mines take 3 each, crypts and forts 2
    // each.
    EXPECT_EQ(l.kindWeights, (std::array<int32_t, 4>{3, 3, 2, 2}));
    EXPECT_EQ(l.sizeWeights, (std::array<int32_t, 3>{3, 5, 2}));
}

TEST(DungeonWorld, RejectsBadLimitsWithTheirMessages) {
    FakeTerrain terrain;
    struct Case {
        const char* message;
        void (*change)(DungeonPlacementLimits&);
    };
    // The values mostly sit just past a bound. NAN needs its own refusal because ordinary
    // comparisons with it are false. A module budget must exceed its backbone by at least 2, so 36
    // fails against the default backbone of 35.
    const Case cases[] = {
        {"Invalid dungeon placement limits", [](DungeonPlacementLimits& l) { l.spacing = NAN; }},
        {"Invalid dungeon placement limits", [](DungeonPlacementLimits& l) { l.secondLevelChance = 1.01f; }},
        {"Invalid dungeon placement limits", [](DungeonPlacementLimits& l) { l.roadClearance = 47.9f; }},
        {"Invalid dungeon placement limits", [](DungeonPlacementLimits& l) { l.coreRadius = 21.0f; }},
        {"Invalid dungeon placement limits", [](DungeonPlacementLimits& l) { l.clearingMargin = 7.0f; }},
        {"Invalid dungeon placement limits", [](DungeonPlacementLimits& l) { l.siteCount = 501; }},
        {"Invalid dungeon placement limits", [](DungeonPlacementLimits& l) { l.attempts = -1; }},
        {"Invalid dungeon placement limits", [](DungeonPlacementLimits& l) { l.spacing = 95.0f; }},
        {"Invalid dungeon size budgets", [](DungeonPlacementLimits& l) { l.backboneBudget[1] = 7; }},
        {"Invalid dungeon size budgets", [](DungeonPlacementLimits& l) { l.moduleBudget[2] = 36; }},
        {"Invalid dungeon size budgets", [](DungeonPlacementLimits& l) { l.moduleBudget[0] = 113; }},
        {"Invalid dungeon weights", [](DungeonPlacementLimits& l) { l.kindWeights = {0, 0, 0, 0}; }},
        {"Invalid dungeon weights", [](DungeonPlacementLimits& l) { l.sizeWeights[0] = -1; }},
        {"Invalid dungeon weights", [](DungeonPlacementLimits& l) { l.kindWeights[2] = 10001; }},
    };
    for (const Case& c : cases) {
        // Starts from valid limits, so the message can only come from the one change.
        DungeonPlacementLimits limits = Small();
        c.change(limits);
        try {
            // The constructor does the checking; the line after it is reached only if nothing was
            // thrown.
            DungeonWorld world(terrain, limits);
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The limits are valid here, so the refusal comes from the missing settlements.
    terrain.settlements = false;
    try {
        DungeonWorld world(terrain, Small());
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Dungeons require claimed settlement space first");
    }
}

TEST(DungeonWorld, NoAttemptsNoSites) {
    FakeTerrain terrain;
    DungeonPlacementLimits limits = Small();
    // Zero attempts is a valid setting, unlike -1, and gives a world whose queries all still
    // answer.
    limits.attempts = 0;
    const DungeonWorld world(terrain, limits);
    EXPECT_TRUE(world.Sites().empty());
    EXPECT_TRUE(world.SitesInTile({0, 0}).empty());
    // The height pointer may be null when the caller wants just the weight.
    EXPECT_EQ(world.ClearingWeight(WorldPosition{}, nullptr), 0.0f);
    EXPECT_EQ(world.FindSite(0), nullptr);
}

TEST(DungeonWorld, PlacesSpacedDeterministicSites) {
    FakeTerrain terrain;
    // Site heights are rounded to multiples of 2: 21 / 2 is 10.5, which rounds up to 11 and gives
    // 22.
    terrain.height = [](double, double) { return 21.0f; };  // rounds to an even 22
    const DungeonWorld world(terrain, Small());
    const DungeonWorld again(terrain, Small());
    ASSERT_EQ(world.Sites().size(), 40u);
    // Same seed, terrain and limits must give the same sites in the same order.
    EXPECT_EQ(world.Sites(), again.Sites());
    std::set<uint64_t> ids;
    for (size_t i = 0; i < world.Sites().size(); ++i) {
        const DungeonSite& s = world.Sites()[i];
        EXPECT_NE(s.id, 0u);
        EXPECT_TRUE(ids.insert(s.id).second);
        // The pointer leads into the world's own list and not to a copy.
        EXPECT_EQ(world.FindSite(s.id), &s);
        EXPECT_EQ(s.position.localY, 22.0f);
        EXPECT_EQ(s.yaw, 0.0f);  // flat ground: every side ties, the smallest wins
        EXPECT_GE(s.levelCount, 1);
        EXPECT_LE(s.levelCount, 3);
        EXPECT_GE(s.moduleBudget, s.backboneBudget + 2);
        EXPECT_EQ(s.layoutVersion, 3);
        // Comparing with the earlier sites alone still covers each pair once.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(WorldPosition::PlanarDistance(s.position, world.Sites()[j].position), 320.0);
        // A tile lists indices into Sites(), not ids.
        const auto& listed = world.SitesInTile(s.position.Tile());
        EXPECT_NE(std::find(listed.begin(), listed.end(), i), listed.end());
    }
    // A tile far off the map gives an empty list and no error.
    EXPECT_TRUE(world.SitesInTile({1000, 1000}).empty());
}

TEST(DungeonWorld, WeightsDecideKindsSizesAndLevels) {
    FakeTerrain terrain;
    DungeonPlacementLimits limits = Small();
    // A weight of 0 rules a choice out, so these settings leave forts of the middle size with one
    // level.
    limits.kindWeights = {0, 0, 0, 5};
    limits.sizeWeights = {0, 1, 0};
    limits.secondLevelChance = 0.0f;
    const DungeonWorld forts(terrain, limits);
    ASSERT_FALSE(forts.Sites().empty());
    for (const DungeonSite& s : forts.Sites()) {
        EXPECT_EQ(s.kind, DungeonKind::AbandonedFort);
        EXPECT_EQ(s.sizeClass, 1);
        EXPECT_EQ(s.levelCount, 1);
        EXPECT_EQ(s.entranceWidth, 12.0f);
        EXPECT_EQ(s.entranceDepth, 10.0f);
        // The middle size starts at 40 modules and 23 backbone cells; a site may draw up to 8 and
        // 2 more.
        EXPECT_GE(s.moduleBudget, 40);
        EXPECT_LE(s.moduleBudget, 48);
        EXPECT_GE(s.backboneBudget, 23);
        EXPECT_LE(s.backboneBudget, 25);
    }
    // A chance of 1 gives the middle size its second level every time, but never a third.
    limits.secondLevelChance = 1.0f;
    limits.kindWeights = {0, 1, 0, 0};
    const DungeonWorld mines(terrain, limits);
    ASSERT_FALSE(mines.Sites().empty());
    for (const DungeonSite& s : mines.Sites()) {
        EXPECT_EQ(s.levelCount, 2);
        EXPECT_EQ(s.kind, DungeonKind::Mine);
        EXPECT_EQ(s.entranceThird, 5.0f);
    }
}

TEST(DungeonWorld, EntranceFacesTheLevelSide) {
    FakeTerrain terrain;
    // The height comes to 200 + 0.5 * z: a steady slope along z and level ground along x.
    terrain.height = [](double, double z) { return static_cast<float>(200.0 + 0.5 * z / 64.0 * 64.0); };
    DungeonPlacementLimits limits = Small();
    // Across the 96-wide clearing this slope rises 48, far over the default spread of 14, so the
    // limit is raised.
    limits.heightSpread = 1000.0f;
    const DungeonWorld world(terrain, limits);
    ASSERT_FALSE(world.Sites().empty());
    for (const DungeonSite& s : world.Sites()) {
        // Ground rises toward +z and falls toward -z; east and west tie.
        EXPECT_EQ(s.yaw, 90.0f);
        // The heading is the yaw plus 180.
        EXPECT_EQ(s.HeadingDegrees(), 270.0f);
        const WorldPosition front = s.EntranceFrontPoint(1.0f);
        // With that heading the front faces -x, half the entrance's depth from the centre plus the
        // 1 asked for.
        EXPECT_NEAR(front.WorldX() - s.position.WorldX(), -(s.entranceDepth / 2 + 1), 1e-3);
        EXPECT_NEAR(front.WorldZ(), s.position.WorldZ(), 1e-3);
    }
}

TEST(DungeonWorld, ClearingWeightFallsFromCoreToMargin) {
    FakeTerrain terrain;
    const DungeonWorld world(terrain, Small());
    ASSERT_FALSE(world.Sites().empty());
    const DungeonSite& s = world.Sites()[0];
    float h = -1.0f;
    EXPECT_EQ(world.ClearingWeight(s.position, &h), 1.0f);
    EXPECT_EQ(h, 20.0f);
    WorldPosition edge = s.position;
    // 48 is the core of 24 plus the margin of 24, the first distance at which nothing is levelled.
    ASSERT_TRUE(edge.Offset({48.0f, 0, 0}));
    h = -1.0f;
    EXPECT_EQ(world.ClearingWeight(edge, &h), 0.0f);
    // At weight 0 the caller's height is left untouched.
    EXPECT_EQ(h, -1.0f);
    WorldPosition mid = s.position;
    ASSERT_TRUE(mid.Offset({0, 0, 36.0f}));
    // 36 is halfway between 24 and 48.
    EXPECT_NEAR(world.ClearingWeight(mid, nullptr), 0.5f, 1e-4f);

    struct Flora {
        WorldPosition position;
        int tag;
    };
    WorldPosition near = s.position;
    near.Offset({10, 0, 0});
    // Placements at 0 and 10 from the centre are to go, while those at 36 and 48 stay, even though
    // 36 still has a weight of about a half. An empty list is included as well.
    std::vector<Flora> a{{near, 1}, {edge, 2}, {mid, 3}}, b{{s.position, 4}}, c, d{{edge, 5}};
    world.RemovePlacementsNearSites(a, b, c, d);
    ASSERT_EQ(a.size(), 2u);
    // The survivors keep their order.
    EXPECT_EQ(a[0].tag, 2);
    EXPECT_EQ(a[1].tag, 3);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(d.size(), 1u);
}

TEST(DungeonSiteSuitability, EachTestRefuses) {
    const DungeonPlacementLimits limits;
    const WorldPosition p = WorldPosition::FromWorldXZ(1000, 1000);
    // The baseline has to pass, or the refusals below would prove nothing.
    FakeTerrain ok;
    EXPECT_TRUE(IsDungeonSiteSuitable(ok, p, limits));

    FakeTerrain river;
    river.landform = true;
    // Lower than the ground at 20, yet a river this close still rules the place out.
    river.river = 3.0f;
    EXPECT_FALSE(IsDungeonSiteSuitable(river, p, limits));
    FakeTerrain town;
    town.towns.push_back({WorldPosition::FromWorldXZ(1000, 1150), 60.0f});  // 150 < 60 + 100
    EXPECT_FALSE(IsDungeonSiteSuitable(town, p, limits));
    FakeTerrain road;
    road.road = [](const WorldPosition&) { return true; };
    EXPECT_FALSE(IsDungeonSiteSuitable(road, p, limits));
    FakeTerrain low;
    // Just below the minimum of 6.
    low.height = [](double, double) { return 5.9f; };
    EXPECT_FALSE(IsDungeonSiteSuitable(low, p, limits));
    FakeTerrain steep;
    // 96 across the clearing times 0.15 gives 14.4, just over the limit of 14.
    steep.height = [](double x, double) { return static_cast<float>(20.0 + (x - 1000.0) * 0.15); };  // 14.4 spread
    EXPECT_FALSE(IsDungeonSiteSuitable(steep, p, limits));
    // The map ends at 8192.
    EXPECT_FALSE(IsDungeonSiteSuitable(ok, WorldPosition::FromWorldXZ(8200, 0), limits));
}

}  // namespace
}  // namespace vantrel
