// Routes and destinations on a generated continent, built as a new game
// builds it (terrain, layout, settlements, dungeons).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "town/travel/travel_destination.h"
#include "town/travel/travel_quote.h"
#include "town/travel/travel_routes.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr int32_t kCities = 10;  // sites 0 to 9

// The stages are held by pointer, so the objects keep their addresses when the struct is returned,
// and references taken to them while building stay valid.
struct GeneratedWorld {
    std::unique_ptr<MacroWorld> macro;
    std::unique_ptr<WorldSites> layout;
    std::shared_ptr<const SettlementWorld> settlements;
    std::shared_ptr<const DungeonWorld> dungeons;
};

// Built on the first call and then shared by all the tests in this program, since generating a
// continent for each would repeat the same work. It is handed out as const because a change made
// by one test would leak into the next.
const GeneratedWorld& GeneratedTravelWorld() {
    static const GeneratedWorld world = [] {
        GeneratedWorld w;
        // The last argument is false because sea lanes and landmasses need terrain; the travel
        // quote tests pass true to get a world without it.
        w.macro = std::make_unique<MacroWorld>(1, 5, false);
        w.layout = std::make_unique<WorldSites>(*w.macro, CivilisationCounts{});
        // Settlements and dungeons are both built from the terrain and the layout, so those two
        // stages have to come first.
        w.settlements = BuildSettlementWorld(*w.macro, *w.layout);
        w.dungeons = BuildDungeonWorld(*w.macro, *w.layout, DungeonPlacementLimits{});
        return w;
    }();
    return world;
}

// Road components by union-find over the roads' ends.
std::vector<size_t> RoadComponents(const WorldSites& layout) {
    std::vector<size_t> parent(layout.sites.size());
    std::iota(parent.begin(), parent.end(), size_t{0});
    // Finds the representative of a site's component. While climbing, it points each visited node
    // at its grandparent, which shortens the path for later lookups.
    auto root = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (const Road& road : layout.roads) {
        // A negative end index names no site, and cast to size_t it would index far outside
        // parent.
        if (road.fromIndex < 0 || road.toIndex < 0) continue;
        parent[root(static_cast<size_t>(road.fromIndex))] = root(static_cast<size_t>(road.toIndex));
    }
    // After this pass each entry holds its root itself, so two sites are joined exactly when their
    // entries are equal.
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = root(i);
    return parent;
}

// Sums the straight pieces between neighbouring points; a road with fewer than two points has
// length 0.
double PolylineLength(const Road& road) {
    double length = 0.0;
    for (size_t k = 1; k < road.points.size(); ++k)
        length += WorldPosition::PlanarDistance(road.points[k - 1], road.points[k]);
    return length;
}

TEST(GeneratedWorldRoutes, CityRoadDistancesFollowTheRoadComponents) {
    const WorldSites& layout = *GeneratedTravelWorld().layout;
    const std::vector<size_t> component = RoadComponents(layout);
    std::set<size_t> cityComponents;
    for (int32_t a = 0; a < kCities; ++a) {
        cityComponents.insert(component[static_cast<size_t>(a)]);
        for (int32_t b = 0; b < kCities; ++b) {
            const double d = RoadDistanceBetweenSites(layout, a, b);
            const bool joined = component[static_cast<size_t>(a)] == component[static_cast<size_t>(b)];
            // A negative distance means no route. The pair a, a is included, so a city must also
            // have a valid distance to itself.
            EXPECT_EQ(d >= 0.0, joined) << a << " -> " << b;
            if (!joined) continue;
            // The two directions may add the same roads in a different order, hence a tolerance
            // instead of equality.
            EXPECT_NEAR(d, RoadDistanceBetweenSites(layout, b, a), 1e-6);
        }
    }
    // A road between two cities is never shorter than their road distance,
    // and the distance is the length of some chain of roads.
    int majorRoads = 0;
    for (const Road& road : layout.roads) {
        if (!road.major || road.fromIndex >= kCities || road.toIndex >= kCities) continue;
        ++majorRoads;
        EXPECT_LE(RoadDistanceBetweenSites(layout, road.fromIndex, road.toIndex), PolylineLength(road) + 1e-6);
    }
    // Guards the loop above: with no major roads between cities it would pass without comparing
    // anything.
    EXPECT_GE(majorRoads, kCities);
    for (int32_t a = 0; a < kCities; ++a) {
        for (int32_t b = 0; b < kCities; ++b) {
            for (int32_t c = 0; c < kCities; ++c) {
                const double ab = RoadDistanceBetweenSites(layout, a, b);
                const double bc = RoadDistanceBetweenSites(layout, b, c);
                // The triangle inequality holds only where both legs exist. Then a and c share a
                // component, and the first loop has already shown that they have a route.
                if (ab < 0.0 || bc < 0.0) continue;
                EXPECT_LE(RoadDistanceBetweenSites(layout, a, c), ab + bc + 1e-6);
            }
        }
    }
    // One search from a site gives every pairwise answer exactly.
    for (int32_t a = 0; a < static_cast<int32_t>(layout.sites.size()); a += 7) {
        const std::vector<double> all = RoadDistancesFromSite(layout, a);
        ASSERT_EQ(all.size(), layout.sites.size());
        // The comparison has no tolerance, so a change that adds road lengths in a different order
        // in just one of the two functions can fail here by rounding alone.
        for (size_t b = 0; b < all.size(); ++b) EXPECT_EQ(all[b], RoadDistanceBetweenSites(layout, a, int32_t(b)));
    }
    std::printf("cities in %zu road components; %d major roads between cities\n", cityComponents.size(), majorRoads);
}

TEST(GeneratedWorldRoutes, SeaLanesJoinThePorts) {
    const GeneratedWorld& world = GeneratedTravelWorld();
    std::vector<const TravelStop*> ports;
    for (const TravelStop& stop : world.settlements->travelStops) {
        if (stop.port != 0) ports.push_back(&stop);
    }
    // Fewer than two ports would leave no pair to compare, so the test stops here.
    ASSERT_GE(ports.size(), 2u);
    int routes = 0;
    for (const TravelStop* a : ports) {
        // A negative cell means that no sea lane lies near the pad, which would cut the port off
        // from every boat route.
        EXPECT_GE(NearestSeaLaneCell(*world.macro, a->pad), 0)
            << world.settlements->settlements[a->settlementIndex].name;
        for (const TravelStop* b : ports) {
            if (a == b) continue;
            const double sea = SeaRouteDistance(*world.macro, a->pad, b->pad);
            // Two ports may lie on separate waters, so a missing lane is accepted for a single
            // pair; the check after the loops demands at least one route overall.
            if (sea < 0.0) continue;
            ++routes;
            // Lanes run in 64-unit steps along the axes: never shorter than the straight line.
            EXPECT_GE(sea + 1e-6, WorldPosition::PlanarDistance(a->pad, b->pad));
            // Both functions must give the very same value, so a change to how one of them
            // measures a lane has to reach the other.
            EXPECT_EQ(sea, SearchSeaLane(*world.macro, a->pad, b->pad));
        }
    }
    EXPECT_GT(routes, 0);
    std::printf("%zu ports, %d of %zu ordered port pairs joined by sea\n", ports.size(), routes,
                ports.size() * (ports.size() - 1));
}

TEST(GeneratedWorldRoutes, IslandLinksNeedDifferentLandmasses) {
    const GeneratedWorld& world = GeneratedTravelWorld();
    const SettlementWorld* settlements = world.settlements.get();
    // The landform pointer is dereferenced unchecked, which relies on the shared world having been
    // built with terrain.
    const MacroLandform& landform = *world.macro->Landform();
    const auto count = static_cast<int32_t>(settlements->settlements.size());
    int linked = 0;
    for (int32_t a = 0; a < kCities; ++a) {
        for (int32_t b = 0; b < kCities; ++b) {
            const bool sameLand = landform.CellAt(settlements->settlements[a].centre).landmass ==
                                  landform.CellAt(settlements->settlements[b].centre).landmass;
            const bool link = PortsLinkIslands(*world.layout, settlements, *world.macro, a, b);
            // Only one direction is asserted: a shared landmass rules a link out, but different
            // landmasses do not promise one. Those pairs are just counted for the printed summary.
            if (sameLand) {
                EXPECT_FALSE(link) << a << " " << b;
            }
            linked += link ? 1 : 0;
        }
    }
    std::printf("%d ordered city pairs linked by ports across landmasses\n", linked);
    // count is one past the last valid index, so this and the -1 below probe both ends of the
    // range.
    EXPECT_THROW(PortsLinkIslands(*world.layout, settlements, *world.macro, 0, count), std::out_of_range);
    EXPECT_THROW(PortsLinkIslands(*world.layout, settlements, *world.macro, -1, 0), std::out_of_range);
}

TEST(GeneratedWorldDestinations, HarboursAreVillagesTheMapShows) {
    const GeneratedWorld& world = GeneratedTravelWorld();
    const std::vector<TravelDestination> list =
        BuildTravelDestinationList(*world.layout, world.settlements.get(), world.dungeons.get());
    const size_t sites = world.layout->sites.size();
    // The list is sites, then dungeons, then stops, and the index arithmetic below depends on that
    // order.
    ASSERT_EQ(list.size(), sites + world.dungeons->Sites().size() + world.settlements->travelStops.size());
    std::set<uint64_t> ids;
    int harbours = 0;
    for (const TravelDestination& d : list) ids.insert(d.id);
    // A set drops duplicates, so equal sizes prove that no id is shared, even between a site, a
    // dungeon and a stop.
    EXPECT_EQ(ids.size(), list.size());
    for (size_t i = 0; i < sites; ++i) {
        const WorldSite& site = world.layout->sites[i];
        // The world map hides a site unless this id is discovered.
        EXPECT_EQ(list[i].id, SiteDestinationId(site.id, SiteDestinationKind(site.kind)));
        const std::string suffix = " Harbour";
        // The size test skips a name that is nothing but the suffix.
        if (site.name.size() > suffix.size() && site.name.ends_with(suffix)) {
            ++harbours;
            EXPECT_EQ(list[i].kind, kDestinationVillage) << site.name;
        }
    }
    for (size_t k = 0; k < world.dungeons->Sites().size(); ++k) {
        const DungeonSite& dungeon = world.dungeons->Sites()[k];
        EXPECT_EQ(list[sites + k].id, SiteDestinationId(dungeon.id, kDestinationDungeon));
    }
    std::printf("%zu destinations: %zu sites (%d harbours), %zu dungeons, %zu stops\n", list.size(), sites, harbours,
                world.dungeons->Sites().size(), world.settlements->travelStops.size());
}

}  // namespace
}  // namespace vantrel
