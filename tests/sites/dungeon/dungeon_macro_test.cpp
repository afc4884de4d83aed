/*
 * Checks that dungeons join a MacroWorld in the right order and that the ground is levelled
 * beneath them. Settlement shaping has to be in place first; BuildDungeonWorld then places the
 * sites, registers the result with the macro world and hands the same object back on later calls.
 * One test uses stubs that claim no land, one checks the adapter that answers settlement, building
 * and road queries, and the last runs the chain on generated towns and roads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {
namespace {

// A settlement world that reaches nowhere.
struct NoSettlements : SettlementTerrain {
    // A weight of 0 means that settlements level nothing, so flat ground in the test comes from
    // the dungeons alone.
    float ClearingWeight(const WorldPosition&, float*) const override { return 0.0f; }
    float ShapedHeightAt(const WorldPosition&, float natural) const override { return natural; }
    float RefineShapedHeight(const WorldPosition&, float h) const override { return h; }
    bool IsWalkableSquare(const WorldPosition&, float) const override { return false; }
};

// Refuses nothing, which leaves the terrain as the one limit on where sites may go.
struct EmptyCivilisation : DungeonCivilisation {
    bool NearSettlement(const WorldPosition&, float) const override { return false; }
    bool NearRoad(const WorldPosition&, float) const override { return false; }
    bool IsSettlementBuildingId(uint64_t) const override { return false; }
};

TEST(DungeonMacroWorld, NeedsSettlementsThenLevelsEverySite) {
    MacroWorld macro(0xD0D0CAFEull, 3, false, 2);
    const EmptyCivilisation civilisation;
    DungeonPlacementLimits limits;
    limits.siteCount = 60;
    // No settlement shaping has been set yet, so the build has to throw. The null check after it
    // shows that a failed build registers nothing.
    try {
        BuildDungeonWorld(macro, civilisation, limits);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Dungeons require claimed settlement space first");
    }
    EXPECT_EQ(macro.Dungeons(), nullptr);

    macro.ShapeForSettlements(std::make_shared<NoSettlements>());
    const auto world = BuildDungeonWorld(macro, civilisation, limits);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(DungeonWorldOf(macro), world);
    EXPECT_EQ(BuildDungeonWorld(macro, civilisation, limits), world);  // built once
    ASSERT_EQ(world->Sites().size(), 60u);
    for (const DungeonSite& site : world->Sites()) {
        EXPECT_EQ(std::fmod(site.position.localY, 2.0f), 0.0f);
        // 6 is the lowest ground a site may stand on.
        EXPECT_GE(site.position.localY, 6.0f);
        // The levelled ground is the site's height across the core.
        EXPECT_EQ(macro.SampleHeight(site.position), site.position.localY);
        WorldPosition side = site.position;
        // 20 is inside the default core radius of 24, where the ground is fully level.
        ASSERT_TRUE(side.Offset({20.0f, 0, 0}));
        EXPECT_EQ(macro.SampleHeight(side), site.position.localY);
        // A level of -1e8 or less means no river within 48, which is the core of 24 plus the
        // margin of 24.
        EXPECT_FALSE(macro.Landform()->RiverLevelAt(site.position, 48.0f) > -1e8f);
    }
}

TEST(SettlementDungeonCivilisation, ReachBuildingsAndRoads) {
    SettlementWorld settlements;
    Settlement town;
    town.centre = WorldPosition::FromWorldXZ(1000.0, 1000.0);
    town.radius = 60.0f;
    town.falloffWidth = 40.0f;
    settlements.settlements.push_back(town);
    SettlementBuilding hall;
    hall.id = 4242;
    settlements.buildings.push_back(hall);
    // Ids are looked up through this map, so it is filled in along with the building list.
    settlements.buildingIdMap[4242] = 0;

    float asked = 0.0f;
    // Records the clearance it is given, to show that NearRoad passes it on unchanged.
    const SettlementDungeonCivilisation civilisation(settlements, [&](const WorldPosition&, float r) {
        asked = r;
        return r > 70.0f;
    });
    // The town's reach is 60 + 40, and the clearance adds 100. The comparison is strict: 199.9 is
    // near, exactly 200 is not.
    EXPECT_TRUE(civilisation.NearSettlement(WorldPosition::FromWorldXZ(1199.9, 1000.0), 100.0f));
    EXPECT_FALSE(civilisation.NearSettlement(WorldPosition::FromWorldXZ(1200.0, 1000.0), 100.0f));
    EXPECT_TRUE(civilisation.IsSettlementBuildingId(4242));
    EXPECT_FALSE(civilisation.IsSettlementBuildingId(4243));
    EXPECT_TRUE(civilisation.NearRoad(WorldPosition{}, 72.0f));
    EXPECT_EQ(asked, 72.0f);
    // Without a road callback there are no roads, whatever the clearance.
    const SettlementDungeonCivilisation roadless(settlements, nullptr);
    EXPECT_FALSE(roadless.NearRoad(WorldPosition{}, 72.0f));
}

// A seed builds terrain, the civilisation layout, the towns and then the
// dungeons, which keep clear of all of them.
TEST(DungeonMacroWorld, DungeonsJoinTerrainLayoutAndTowns) {
    MacroWorld macro(0x5EEDD00Dull, 5, false, 2);
    const WorldSites sites(macro, CivilisationCounts{}, 2);
    // Comes before the dungeons, which refuse a macro world without settlement shaping.
    const auto settlements = BuildSettlementWorld(macro, sites);
    const auto dungeons = BuildDungeonWorld(macro, sites, DungeonPlacementLimits{});
    // The default limits ask for 300 sites, but water, slopes, towns and roads turn many places
    // down, so the test asks for a modest number.
    ASSERT_GT(dungeons->Sites().size(), 50u);
    for (const DungeonSite& site : dungeons->Sites()) {
        EXPECT_EQ(sites.RoadKindAt(site.position, false, 72.0f), 0);
        // A dungeon id must not also name a building.
        EXPECT_EQ(settlements->FindBuilding(site.id), nullptr);
        for (const Settlement& town : settlements->settlements)
            EXPECT_GE(WorldPosition::PlanarDistance(site.position, town.centre),
                      town.radius + town.falloffWidth + 100.0f);
        EXPECT_EQ(macro.SampleHeight(site.position), site.position.localY);
    }
}

}  // namespace
}  // namespace vantrel
