/*
 * Builds whole civilisation layouts on analytic terrain and checks the result against the rules
 * for sites, names, roads and progress reports. The main path runs once per tested version: a seed
 * with clashing city names is searched for, Build records the layout together with its reported
 * stages, and the Check helpers read that one record. Those helpers lean on a fixed site order, in
 * which link and region are indices into the site list. Further tests cover coasts, a world
 * without terrain, and input the constructor refuses by throwing.
 */
#include "worldgen/civilisation/world_sites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/math/hash.h"
#include "core/progress/generation_progress.h"
#include "tests/worldgen/synthetic_terrain.h"
#include "worldgen/civilisation/site_placement.h"

namespace vantrel {
namespace {

using testing::InDisc;
using testing::SyntheticTerrain;

constexpr uint64_t kSiteTag = 0x5349544553563100ull;

// Recomputes the name from index and seed without looking at the layout, which gives the checks an
// independent expectation. The mixing has to match the ids verified in CheckSiteOrder.
std::string CityName(uint64_t seed, int k) { return ComposeSiteName(seed, HashMix64(static_cast<uint64_t>(k) ^ seed ^ kSiteTag)); }

// The first seed from `start` whose ten city names repeat one: names depend
// only on the seed and the city's index.
uint64_t SeedWithRepeatedCityName(uint64_t start) {
    // Sixteen prefixes and sixteen suffixes allow 256 combinations, so ten names hold a clash in
    // roughly one seed of six and the search ends soon.
    for (uint64_t seed = start;; ++seed) {
        std::set<std::string> names;
        for (int k = 0; k < 10; ++k) names.insert(CityName(seed, k));
        if (names.size() < 10) return seed;
    }
}

SyntheticTerrain Continent(int32_t version, uint64_t seed) {
    SyntheticTerrain terrain;
    terrain.version = version;
    terrain.seed = seed;
    terrain.dry = [](double x, double z) { return InDisc(x, z, 0, 0, 4400); };
    terrain.height = [](double x, double z) {
        return static_cast<float>(6.0 + 4.0 * std::sin(x / 700.0) + 3.0 * std::cos(z / 500.0));
    };
    return terrain;
}

struct Built {
    std::unique_ptr<WorldSites> layout;
    std::vector<std::string> stages;
    std::vector<double> fractions;
};

Built Build(const SyntheticTerrain& terrain) {
    Built built;
    GenerationProgress progress;
    progress.callback = [&](const GenerationProgress& p) {
        built.stages.push_back(p.stage);
        built.fractions.push_back(p.fraction);
    };
    ProgressSinkScope scope(&progress);
    built.layout = std::make_unique<WorldSites>(terrain, CivilisationCounts{20, 6});
    return built;
}

// A whole layout is costly under the sanitizers, so one build per version is
// checked by the helpers below, all from one test.
void CheckSiteOrder(const WorldSites& w) {
    // The order is 10 cities, 30 villages, 20 castles each followed by a companion village, then 6
    // institutions: 10 + 30 + 40 + 6 = 86. A wrong count stops here, since the loops below index
    // by these positions.
    ASSERT_EQ(w.sites.size(), 86u);
    const std::string suffix = w.version == 1 ? " Isle" : " World";
    EXPECT_TRUE(w.name.ends_with(suffix)) << w.name;
    for (int i = 0; i < 10; ++i) {
        const WorldSite& city = w.sites[static_cast<size_t>(i)];
        EXPECT_EQ(city.kind, WorldSiteKind::City);
        EXPECT_EQ(city.link, -1);
        EXPECT_EQ(city.region, i);
        EXPECT_EQ(city.id, HashMix64(static_cast<uint64_t>(i) ^ w.seed ^ kSiteTag));
        for (int j = i + 1; j < 10; ++j) EXPECT_GE(WorldPosition::PlanarDistance(city.position, w.sites[j].position), 1500.0);
    }
    // Three villages per city, in city order: village 4 sits at index 14 and belongs to city 4 / 3
    // = 1. Region repeats the link here, whereas a companion village further down links to its
    // castle and takes the castle's region.
    for (int v = 0; v < 30; ++v) {
        const WorldSite& village = w.sites[static_cast<size_t>(10 + v)];
        EXPECT_EQ(village.kind, WorldSiteKind::Village);
        EXPECT_EQ(village.link, v / 3);
        EXPECT_EQ(village.region, v / 3);
        EXPECT_LE(WorldPosition::PlanarDistance(village.position, w.sites[static_cast<size_t>(v / 3)].position), 1050.0);
        EXPECT_TRUE(village.name.find(' ') == std::string::npos) << village.name;
    }
    // Pair p occupies 40 + 2p and the index after it, so pair 3 is castle 46 with companion 47.
    // Castles keep 650 units between one another here, more than the 300 that CheckSiteSpacing
    // asks for.
    for (int p = 0; p < 20; ++p) {
        const int castle = 40 + 2 * p;
        const WorldSite& keep = w.sites[static_cast<size_t>(castle)];
        const WorldSite& companion = w.sites[static_cast<size_t>(castle + 1)];
        EXPECT_EQ(keep.kind, WorldSiteKind::Castle);
        EXPECT_TRUE(keep.name.ends_with(" Keep"));
        EXPECT_EQ(keep.region, keep.link);
        EXPECT_GE(keep.link, 0);
        EXPECT_EQ(companion.kind, WorldSiteKind::Village);
        EXPECT_EQ(companion.link, castle);
        EXPECT_EQ(companion.region, keep.region);
        for (int q = p + 1; q < 20; ++q) {
            EXPECT_GE(WorldPosition::PlanarDistance(keep.position, w.sites[static_cast<size_t>(40 + 2 * q)].position),
                      650.0);
        }
    }
    const WorldSiteKind institutions[] = {WorldSiteKind::Inn, WorldSiteKind::Temple, WorldSiteKind::Guild};
    const char* suffixes[] = {" Inn", " Temple", " Guild"};
    // The kinds rotate inn, temple, guild, so 80 and 83 are inns. These sites belong to no city,
    // hence -1 for link and region.
    for (int k = 0; k < 6; ++k) {
        const WorldSite& site = w.sites[static_cast<size_t>(80 + k)];
        EXPECT_EQ(site.kind, institutions[k % 3]);
        EXPECT_TRUE(site.name.ends_with(suffixes[k % 3])) << site.name;
        EXPECT_EQ(site.link, -1);
        EXPECT_EQ(site.region, -1);
    }
    for (const WorldSite& site : w.sites) {
        EXPECT_EQ(site.anchor, site.position);
        EXPECT_EQ(site.harbourSide, 0);
    }
}

void CheckCityNames(const WorldSites& w) {
    bool repeated = false;
    for (int k = 0; k < 10; ++k) {
        const std::string composed = CityName(w.seed, k);
        bool earlier = false;
        // Compares composed names, not final ones, so a numbered city still counts as an earlier
        // use. A repeat takes its one-based position: if city 6 composes the name of city 2, its
        // own name ends in " 7".
        for (int e = 0; e < k; ++e) earlier = earlier || CityName(w.seed, e) == composed;
        const std::string expected = earlier ? composed + " " + std::to_string(k + 1) : composed;
        EXPECT_EQ(w.sites[static_cast<size_t>(k)].name, expected);
        repeated = repeated || earlier;
    }
    // Fails if the seed search and this check disagree on how names are composed; without a clash
    // the numbering would go untested.
    EXPECT_TRUE(repeated);
}

void CheckRoads(const WorldSites& w) {
    // Ten cities need at least nine roads to be connected; the backbone has ten, stored ahead of
    // the other roads.
    ASSERT_GE(w.roads.size(), 10u);
    // Major roads join city indices; all cities must reach each other.
    std::vector<int> group(10);
    for (int i = 0; i < 10; ++i) group[static_cast<size_t>(i)] = i;
    auto find = [&](int i) {
        while (group[static_cast<size_t>(i)] != i) i = group[static_cast<size_t>(i)];
        return i;
    };
    std::map<int32_t, int> loopEnds;
    for (size_t r = 0; r < w.roads.size(); ++r) {
        const Road& road = w.roads[r];
        // Beyond the first ten, a road is major exactly when it joins two cities and has no parent
        // road. The loop relies on this: group has ten entries and takes the ends of major roads
        // as indices.
        EXPECT_EQ(road.major, r < 10 || (road.fromIndex < 10 && road.toIndex < 10 && road.parentRoad == -1));
        if (road.major) {
            group[static_cast<size_t>(find(road.fromIndex))] = find(road.toIndex);
            EXPECT_EQ(road.points.front(), w.sites[static_cast<size_t>(road.fromIndex)].position);
            EXPECT_EQ(road.points.back(), w.sites[static_cast<size_t>(road.toIndex)].position);
        } else if (road.parentRoad == -1) {
            // Loops and joins: never a castle with its own companion village.
            EXPECT_GE(road.fromIndex, 10);
            // A village's link is its city and a companion's link is its castle, so checking both
            // directions bars pairs such as 13 and 1 or 40 and 41.
            EXPECT_NE(w.sites[static_cast<size_t>(road.toIndex)].link, road.fromIndex);
            EXPECT_NE(w.sites[static_cast<size_t>(road.fromIndex)].link, road.toIndex);
            ++loopEnds[road.fromIndex];
            ++loopEnds[road.toIndex];
        }
    }
    for (int i = 1; i < 10; ++i) EXPECT_EQ(find(i), find(0)) << "city " << i;
    for (const auto& [site, ends] : loopEnds) EXPECT_LE(ends, 4) << site;  // two loops and two joins at most

    size_t expectedSegments = 0;
    for (const Road& road : w.roads) {
        for (size_t i = 1; i < road.points.size(); ++i) {
            // The comparison adds 1 or 0: a pair of points closer than 0.001 yields no segment.
            expectedSegments += WorldPosition::PlanarDistance(road.points[i - 1], road.points[i]) >= 0.001;
        }
    }
    EXPECT_EQ(w.segments.size(), expectedSegments);
    // Every village sits on a road.
    for (int v = 10; v < 40; ++v) EXPECT_NE(w.RoadKindAt(w.sites[static_cast<size_t>(v)].position, false, 1.0f), 0);
}

void CheckProgress(const Built& b) {
    ASSERT_FALSE(b.stages.empty());
    EXPECT_EQ(b.stages.front(), "Surveying civilisation sites");
    EXPECT_EQ(b.stages.back(), "Civilisation layout complete");
    // Equal neighbours pass, so several stages may share a fraction, but none may fall back.
    EXPECT_TRUE(std::is_sorted(b.fractions.begin(), b.fractions.end()));
    EXPECT_DOUBLE_EQ(b.fractions.back(), 0.58);
    for (size_t i = 0; i < b.stages.size(); ++i) {
        if (b.stages[i] == "Connecting major roads") {
            EXPECT_DOUBLE_EQ(b.fractions[i], 0.40);
        }
    }
    const std::vector<std::string> order = {"Surveying connected road nodes", "Validating major road backbone",
                                            "Building major road backbone",  "Growing village branches",
                                            "Growing castle branches",        "Growing institution spurs",
                                            "Building regional road loops",   "Joining road networks"};
    auto at = b.stages.begin();
    for (const std::string& stage : order) {
        // The search resumes at the last match, which enforces the order while letting other
        // stages stand between. Once a stage is not found, at stays at the end and the later ones
        // fail as well.
        at = std::find(at, b.stages.end(), stage);
        EXPECT_NE(at, b.stages.end()) << stage;
    }
}

class WorldSitesLayoutTest : public ::testing::TestWithParam<int32_t> {};

// The seed is picked so that two cities compose the same name.
TEST_P(WorldSitesLayoutTest, FullLayoutKeepsItsRules) {
    const int32_t version = GetParam();
    const Built built = Build(Continent(version, SeedWithRepeatedCityName(100 * static_cast<uint64_t>(version))));
    EXPECT_EQ(built.layout->version, version);
    {
        SCOPED_TRACE("sites");
        CheckSiteOrder(*built.layout);
    }
    {
        SCOPED_TRACE("city names");
        CheckCityNames(*built.layout);
    }
    {
        SCOPED_TRACE("roads");
        CheckRoads(*built.layout);
    }
    {
        SCOPED_TRACE("progress");
        CheckProgress(built);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, WorldSitesLayoutTest, ::testing::Values(1, 2));

// From version 3 the coast counts: large shore sites are the favoured city
// spots but a landmass takes two shore cities at most, and a landmass whose
// coast has no city gets a harbour village. Counts (0, 0) leave only the
// cities, their villages and the harbours.
TEST(WorldSitesTest, ShoreCitiesAndHarboursFromVersion3) {
    SyntheticTerrain terrain = Continent(5, 7);
    // Splits the one dry disc by label alone: land east of x = 3200 counts as a second landmass.
    terrain.landmass = [](double x, double) { return x > 3200.0 ? 2 : 1; };
    auto shore = [](double x, double z, int32_t side, int32_t landmass, bool large) {
        ShoreSite site;
        site.position = WorldPosition::FromWorldXZ(x, z);
        site.side = side;
        site.landmass = landmass;
        site.large = large;
        return site;
    };
    // Landmass 1 offers three large shores for at most two shore cities. Landmass 2 has a small
    // one, which no city may take, so it is due a harbour.
    terrain.shores = {shore(0.0, 4300.0, 1, 1, true), shore(0.0, -4300.0, -1, 1, true),
                      shore(-2000.0, 3800.0, 1, 1, true), shore(3500.0, 2500.0, 1, 2, false)};
    const WorldSites w(terrain, CivilisationCounts{0, 0});

    int shoreCities = 0;
    for (int i = 0; i < 10; ++i) {
        const WorldSite& city = w.sites[static_cast<size_t>(i)];
        if (city.harbourSide == 0) continue;
        ++shoreCities;
        const auto at = std::find_if(terrain.shores.begin(), terrain.shores.end(), [&](const ShoreSite& s) {
            return WorldPosition::PlanarDistance(s.position, city.position) < 0.01;
        });
        ASSERT_NE(at, terrain.shores.end()) << city.name;
        EXPECT_TRUE(at->large);
        EXPECT_EQ(city.harbourSide, at->side);
    }
    EXPECT_EQ(shoreCities, 2);

    // Villages, then the one harbour: castles and institutions are counted out.
    ASSERT_EQ(w.sites.size(), 41u);
    for (size_t i = 10; i < 40; ++i) EXPECT_EQ(w.sites[i].kind, WorldSiteKind::Village);
    const WorldSite& harbour = w.sites[40];
    EXPECT_EQ(harbour.kind, WorldSiteKind::Village);
    EXPECT_EQ(harbour.harbourSide, 1);
    EXPECT_TRUE(harbour.name.ends_with(" Harbour")) << harbour.name;
    EXPECT_LT(WorldPosition::PlanarDistance(harbour.position, terrain.shores[3].position), 0.01);
    // Both may be -1; otherwise the harbour must belong to a city on its own side of x = 3200.
    EXPECT_EQ(harbour.link, harbour.region);
    if (harbour.region >= 0) {
        EXPECT_GT(w.sites[static_cast<size_t>(harbour.region)].position.WorldX(), 3200.0);
    }
}

TEST(WorldSitesTest, WorldWithoutTerrainHasOnlyItsName) {
    SyntheticTerrain terrain;
    terrain.hasTerrain = false;
    terrain.seed = 42;
    terrain.version = 3;
    const WorldSites w(terrain, {500, 500});  // counts are not even checked
    EXPECT_EQ(w.name, "Debug World");
    EXPECT_EQ(w.seed, 42u);
    EXPECT_EQ(w.version, 3);
    EXPECT_TRUE(w.sites.empty() && w.roads.empty() && w.segments.empty() && w.segmentIndex.empty());
}

TEST(WorldSitesTest, RefusesCountsAndContinentsItCannotUse) {
    const SyntheticTerrain continent = Continent(2, 1);
    // Each pair breaks one rule: 6, 20 and 0 are accepted in other tests, so 61, 25 and -1 cause
    // the refusals.
    for (CivilisationCounts counts : {CivilisationCounts{61, 6}, CivilisationCounts{20, 25}, CivilisationCounts{-1, 0}}) {
        try {
            WorldSites w(continent, counts);
            ADD_FAILURE() << counts.castlePairs << "," << counts.institutions;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid civilisation counts");
        }
    }

    SyntheticTerrain islet = Continent(2, 1);
    // A radius of 900 falls short of the 1100 dry units a city needs, so not even the centre
    // qualifies.
    islet.dry = [](double x, double z) { return InDisc(x, z, 0, 0, 900); };
    try {
        WorldSites w(islet, {});
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No city-sized road nodes on primary landmass");
    }

    // Room for a few cities only.
    SyntheticTerrain island = Continent(2, 1);
    // City centres are confined to 2200 - 1100 = 1100 units around the origin, too little for ten
    // of them 1500 apart.
    island.dry = [](double x, double z) { return InDisc(x, z, 0, 0, 2200); };
    try {
        WorldSites w(island, {});
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Connected road-node survey exhausted before ten suitable cities");
    }
}

}  // namespace
}  // namespace vantrel
