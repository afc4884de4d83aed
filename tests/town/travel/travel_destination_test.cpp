/*
 * Checks how sites and travel stops become one list of destinations, and which of them a player
 * knows when a game starts or loads. Kinds, ids and discovery radii come from small pure
 * functions, and BuildTravelDestinationList combines them with the layout and the settlements to
 * give each entry an arrival point and heading. The fixture keeps layout sites and settlements at
 * matching indices, which the list tests rely on. RestoredDiscoveries is tested on a hand-made
 * list and needs no world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/math/hash.h"
#include "sites/settlement/settlement_world.h"
#include "tests/sites/settlement_fixture.h"
#include "town/travel/travel_destination.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

TEST(TravelDestinationKinds, NamesKindsAndIds) {
    const char* const names[] = {"City",  "Castle",  "Village", "Inn",          "Temple",
                                 "Guild", "Dungeon", "Port",    "Carriage stop"};
    // The kind's number is the index into the names, so renumbering the kinds breaks this loop.
    for (int32_t kind = 0; kind <= 8; ++kind) EXPECT_STREQ(TravelDestinationKindName(kind), names[kind]);

    EXPECT_EQ(SiteDestinationKind(WorldSiteKind::City), kDestinationCity);
    EXPECT_EQ(SiteDestinationKind(WorldSiteKind::Castle), kDestinationCastle);
    EXPECT_EQ(SiteDestinationKind(WorldSiteKind::Village), kDestinationVillage);  // harbours too
    // A kind value of 3 has no case of its own here and is treated as a village.
    EXPECT_EQ(SiteDestinationKind(static_cast<WorldSiteKind>(3)), kDestinationVillage);
    EXPECT_EQ(SiteDestinationKind(WorldSiteKind::Inn), kDestinationInn);
    EXPECT_EQ(SiteDestinationKind(WorldSiteKind::Temple), kDestinationTemple);
    EXPECT_EQ(SiteDestinationKind(WorldSiteKind::Guild), kDestinationGuild);

    // Dungeons hash with a different tag from other sites, so a dungeon and a city that share a
    // number still get different ids. Setting the lowest bit keeps an id from ever being 0.
    EXPECT_EQ(SiteDestinationId(21, kDestinationDungeon), HashMix64(HashMix64(TagValue("LOCATIOT")) ^ 21) | 1);
    EXPECT_EQ(SiteDestinationId(11, kDestinationCity), HashMix64(HashMix64(TagValue("LOCATION")) ^ 11) | 1);

    EXPECT_EQ(DiscoveryRadius(kDestinationCity), 100.0);
    EXPECT_EQ(DiscoveryRadius(kDestinationPort), 22.0);
    EXPECT_EQ(DiscoveryRadius(kDestinationCarriageStop), 22.0);
    EXPECT_EQ(DiscoveryRadius(kDestinationDungeon), 35.0);
    EXPECT_EQ(DiscoveryRadius(kDestinationVillage), 65.0);
    EXPECT_EQ(DiscoveryRadius(kDestinationInn), 65.0);
}

// The small hand-made settlement world with a civilisation layout whose sites
// match it one to one.
class DestinationListTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, not in the order written here, so
    // input_ has to stay declared before settlements_, and terrainless_ before layout_ is filled.
    DestinationListTest() : input_(testing::SmallWorld()), settlements_(input_), terrainless_(3, 5, true) {
        layout_ = std::make_unique<WorldSites>(terrainless_, CivilisationCounts{});
        for (const SettlementSiteInput& in : input_.sites) {
            WorldSite site;
            site.id = in.id;
            site.kind = static_cast<WorldSiteKind>(in.kind);
            site.position = in.position;
            site.anchor = in.roadNode;
            site.name = in.name;
            // Sites are appended in input order. The layout must start out empty, or site i would
            // no longer match settlement i.
            layout_->sites.push_back(site);
        }
    }

    std::vector<TravelDestination> Build() const {
        // The last argument is null, so no dungeons stand between the sites and the stops.
        return BuildTravelDestinationList(*layout_, &settlements_, nullptr);
    }

    SettlementWorldInput input_;
    SettlementWorld settlements_;
    MacroWorld terrainless_;
    std::unique_ptr<WorldSites> layout_;
};

TEST_F(DestinationListTest, SitesThenStopsWithTheirArrivalPoints) {
    TravelStop port;
    port.id = 0x77;
    port.settlementIndex = 0;
    port.port = 1;
    port.arrival = testing::At(10, -120);
    port.yaw = 180.0f;
    // Added after any stops the fixture already has, so it must come out as the last entry of the
    // whole list.
    settlements_.travelStops.push_back(port);

    const std::vector<TravelDestination> list = Build();
    // The loops below index the list by site and by stop, so a wrong size has to end the test
    // here.
    ASSERT_EQ(list.size(), layout_->sites.size() + settlements_.travelStops.size());
    for (size_t i = 0; i < layout_->sites.size(); ++i) {
        const WorldSite& site = layout_->sites[i];
        EXPECT_EQ(list[i].index, static_cast<int32_t>(i));
        EXPECT_EQ(list[i].name, site.name);
        EXPECT_EQ(list[i].kind, SiteDestinationKind(site.kind));
        EXPECT_EQ(list[i].id, SiteDestinationId(site.id, list[i].kind));
    }

    // The inland city: 90.85281 units toward +z at plateau height, facing 0.
    const Settlement& city = settlements_.settlements[0];
    EXPECT_NEAR(list[0].arrivalPoint.WorldZ(), city.centre.WorldZ() + 90.85281, 1e-3);
    EXPECT_NEAR(list[0].arrivalPoint.WorldX(), city.centre.WorldX(), 1e-3);
    // Height is compared exactly because the plateau height is taken over as it is, while the
    // position above is computed and needs a tolerance.
    EXPECT_EQ(list[0].arrivalPoint.localY, city.plateauHeight);
    EXPECT_EQ(list[0].arrivalYaw, 0.0f);

    // A village whose anchor lies near arrives at the anchor.
    EXPECT_EQ(list[1].arrivalPoint, layout_->sites[1].anchor);
    EXPECT_EQ(list[1].arrivalYaw, 0.0f);

    // The inn arrives 3 units before the door of its first building with an interior.
    const Settlement& inn = settlements_.settlements[3];
    const SettlementBuilding* door = nullptr;
    // The first building with an interior in buildingIndices order decides the door, so reordering
    // those indices would move the inn's arrival point.
    for (uint64_t b : inn.buildingIndices) {
        if (settlements_.buildings[b].HasInterior()) {
            door = &settlements_.buildings[b];
            break;
        }
    }
    // door is dereferenced next, so an inn without any interior has to stop the test.
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(list[3].arrivalPoint, door->DoorstepPoint(3.0f));
    EXPECT_EQ(list[3].arrivalYaw, door->HeadingDegrees());

    // Stops come last, named after their settlement.
    const size_t first = layout_->sites.size();
    for (size_t k = 0; k < settlements_.travelStops.size(); ++k) {
        const TravelStop& stop = settlements_.travelStops[k];
        const TravelDestination& d = list[first + k];
        EXPECT_EQ(d.id, stop.id);
        EXPECT_EQ(d.kind, stop.port ? kDestinationPort : kDestinationCarriageStop);
        EXPECT_EQ(d.name, settlements_.settlements[stop.settlementIndex].name + (stop.port ? " Port" : " Carriage"));
        EXPECT_EQ(d.sitePosition, stop.arrival);
        EXPECT_EQ(d.arrivalPoint, stop.arrival);
        EXPECT_EQ(d.arrivalYaw, stop.yaw);
        // For a stop, index is its settlement's index, whereas for a site it is the site's own
        // position in the list.
        EXPECT_EQ(d.index, stop.settlementIndex);
    }
    EXPECT_EQ(list.back().name, "Harrowmere Port");
}

TEST_F(DestinationListTest, WaterfrontCityAndDistantVillageAnchor) {
    settlements_.settlements[0].waterfrontSide = 1;
    // The anchor is put 401 units along x from 600, one unit past the 400 at which it stops being
    // used.
    layout_->sites[1].anchor = testing::At(600.0 + 401.0, 40.0);
    const std::vector<TravelDestination> list = Build();
    const Settlement& city = settlements_.settlements[0];
    // Water toward +z: arrive on the land side, facing away from the water.
    EXPECT_NEAR(list[0].arrivalPoint.WorldZ(), city.centre.WorldZ() - 90.85281, 1e-3);
    // The inland city has heading 0, so water on this side turns the arrival right round.
    EXPECT_EQ(list[0].arrivalYaw, 180.0f);
    // An anchor over 400 units off: the site position moved radius + 5 toward +z.
    const Settlement& village = settlements_.settlements[1];
    // Only z moves; x stays on the site, not on the distant anchor.
    EXPECT_NEAR(list[1].arrivalPoint.WorldX(), layout_->sites[1].position.WorldX(), 1e-3);
    EXPECT_NEAR(list[1].arrivalPoint.WorldZ(), layout_->sites[1].position.WorldZ() + village.radius + 5.0, 1e-3);
}

TEST_F(DestinationListTest, WithoutSettlementsSitesArriveAtTheirAnchors) {
    // A missing settlement world is allowed: the list then holds just the sites, with no stops and
    // no doors to arrive at.
    const std::vector<TravelDestination> list = BuildTravelDestinationList(*layout_, nullptr, nullptr);
    ASSERT_EQ(list.size(), layout_->sites.size());
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].arrivalPoint, layout_->sites[i].anchor);
}

TEST(RestoredDiscoveries, SavedSetOrOneCity) {
    std::vector<TravelDestination> list(4);
    const double xs[] = {0, 500, 900, 2000};
    // Only the first entry is a village, so the first city is id 11, not the first entry of the
    // list.
    const int32_t kinds[] = {kDestinationVillage, kDestinationCity, kDestinationCity, kDestinationCity};
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].id = 10 + i;
        list[i].kind = kinds[i];
        list[i].index = static_cast<int32_t>(i);
        list[i].sitePosition = testing::At(xs[i], 0);
    }
    // At x 1800 the city at 2000 is 200 away and the one at 900 is 900 away, so the nearest city
    // has id 13.
    const WorldPosition player = testing::At(1800, 0);
    using Set = std::set<uint64_t>;
    // A new game knows exactly the first city.
    EXPECT_EQ(RestoredDiscoveries(list, {10, 12}, 5, 5, true, player), Set{11});
    // A loaded game keeps the saved ids still listed and drops the rest.
    EXPECT_EQ(RestoredDiscoveries(list, {10, 12, 99}, 5, 5, false, player), (Set{10, 12}));
    // An empty saved set, or one of another world: the city nearest the player.
    EXPECT_EQ(RestoredDiscoveries(list, {}, 5, 5, false, player), Set{13});
    // The two world numbers differ, so the saved id 10 is ignored although the list contains it.
    EXPECT_EQ(RestoredDiscoveries(list, {10}, 6, 5, false, player), Set{13});
    // Id 99 is not listed, so nothing saved survives and the nearest city is used. From x 700 the
    // cities at 500 and 900 are both 200 away.
    EXPECT_EQ(RestoredDiscoveries(list, {99}, 5, 5, false, testing::At(700, 0)), Set{11});  // tie: the earlier
    // With no destinations there is no city to fall back on, and the result is empty.
    EXPECT_TRUE(RestoredDiscoveries({}, {10}, 5, 5, false, player).empty());
}

}  // namespace
}  // namespace vantrel
