/*
 * Checks how settlement sites are turned into a world of buildings, streets, organisations and
 * travel stops. One group of tests reads a single shared world and compares each kind of
 * settlement with exact sizes, counts and links; the rest build small worlds of their own to
 * isolate a layout version, a ground height or a road pattern that leaves no room. Construction
 * does all the work and reports failure by throwing, so the failure tests compare the exception
 * text. Settlements refer to their buildings by index into the world's one building list, which is
 * why most checks go through buildingIndices first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "sites/settlement/settlement_digest.h"
#include "sites/settlement/settlement_geometry.h"
#include "tests/sites/settlement_fixture.h"

namespace vantrel {
namespace {

using testing::At;
using testing::Site;
using testing::SmallWorld;

// Builds the world once for the whole suite and shares it between tests. They must only read it: a
// change made through world_ would carry over into whichever test runs next.
class SmallWorldLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world_ = new SettlementWorld(SmallWorld()); }
    static void TearDownTestSuite() {
        delete world_;
        world_ = nullptr;
    }
    // Throws on an unknown name, so a misspelling fails the test with that name in the message.
    // The reference points into world_ and is valid until the suite is torn down.
    static const Settlement& Named(const std::string& name) {
        for (const Settlement& s : world_->settlements) {
            if (s.name == name) return s;
        }
        throw std::logic_error("no settlement " + name);
    }
    static inline SettlementWorld* world_ = nullptr;
};

TEST_F(SmallWorldLayout, RadiiFalloffsAndPlateausByKind) {
    struct Expect {
        const char* name;
        float radius, falloff, square;
    };
    // The city's square is an eighth of its radius (130.10765 / 8 = 16.263456), while a radius of
    // 72 goes with a sixth (72 / 6 = 12). The castle fits neither ratio.
    const Expect table[] = {{"Harrowmere", 130.10765f, 79.19596f, 16.263456f},
                            {"Greywatch Keep", 80.0f, 72.0f, 9.0f},
                            {"Ashby", 72.0f, 72.0f, 12.0f},
                            {"Crossway Inn", 72.0f, 72.0f, 12.0f},
                            {"Lowfen", 72.0f, 72.0f, 12.0f}};
    for (const Expect& e : table) {
        const Settlement& s = Named(e.name);
        EXPECT_FLOAT_EQ(s.radius, e.radius) << e.name;
        EXPECT_FLOAT_EQ(s.falloffWidth, e.falloff) << e.name;
        EXPECT_FLOAT_EQ(s.squareRadius, e.square) << e.name;
        EXPECT_FLOAT_EQ(s.plateauHeight, 10.0f) << e.name;  // median 9.3 rounds to the even 10
    }
}

TEST_F(SmallWorldLayout, OrganisationsAndFactions) {
    const uint64_t seed = SmallWorld().seed;
    // The same hash serves as the city's faction id and its organisation id, so the city is the
    // top of its own chain and has parent 0. A village has an organisation of its own whose parent
    // is this faction.
    const uint64_t faction0 = OrganisationPairHash(seed, 0);
    ASSERT_TRUE(world_->organisations.contains(ShadowOrderIdentity(seed)));
    EXPECT_EQ(world_->organisations.at(ShadowOrderIdentity(seed)).name, "The Veiled Hand");
    const Settlement& city = Named("Harrowmere");
    EXPECT_EQ(city.factionId, faction0);
    EXPECT_EQ(city.organisationId, faction0);
    EXPECT_EQ(world_->organisations.at(faction0).parent, 0u);
    const Settlement& village = Named("Ashby");
    // The world seed is not part of this hash, so the village's organisation id stays the same
    // under another seed. The city's settlement seed, checked at the end, does mix it in.
    EXPECT_EQ(village.organisationId, HashMix64(102 ^ TagValue("SUBFACT2")));
    EXPECT_EQ(world_->organisations.at(village.organisationId).parent, faction0);
    EXPECT_EQ(world_->organisations.at(village.organisationId).kind, kOrganisationVillage);
    const Settlement& inn = Named("Crossway Inn");  // no faction
    EXPECT_EQ(inn.factionId, 0u);
    EXPECT_EQ(world_->organisations.at(inn.organisationId).parent, 0u);
    EXPECT_EQ(world_->organisations.at(inn.organisationId).kind, kOrganisationInn);
    EXPECT_EQ(city.seed, HashMix64(101 ^ seed ^ TagValue("SETTLEMT")));
}

TEST_F(SmallWorldLayout, CityLatticeStartsWithItsInstitutions) {
    const Settlement& city = Named("Harrowmere");
    // Building 0 is the keep; the lattice follows.
    ASSERT_GT(city.buildingIndices.size(), 5u);
    EXPECT_EQ(world_->buildings[city.buildingIndices[0]].sizeClass, 3);
    // Listed in building order after the keep, hence the i + 1 below.
    const int32_t expected[4] = {kBuildingInn, kBuildingTemple, kBuildingGuildHall, kBuildingGuildHall};
    for (int i = 0; i < 4; ++i) {
        const SettlementBuilding& b = world_->buildings[city.buildingIndices[static_cast<size_t>(i + 1)]];
        EXPECT_EQ(b.kind, expected[i]) << i;
        EXPECT_EQ(b.sizeClass, 2);
    }
    EXPECT_EQ(world_->buildings[city.buildingIndices[1]].contactInn, 1);
}

TEST_F(SmallWorldLayout, CityWallsTowersAndGates) {
    const Settlement& city = Named("Harrowmere");
    int segments = 0, corners = 0, gates = 0, gateSpans = 0;
    // Sorts the buildings without an interior by their features: no raised foundation means a wall
    // segment, a raised one of width 8 a corner tower, and any other a gate tower. The width test
    // has to come before the gate branch, or corners would be counted as gates.
    for (uint64_t i : city.buildingIndices) {
        const SettlementBuilding& b = world_->buildings[i];
        if (b.HasInterior()) continue;
        EXPECT_EQ(b.kind, kBuildingCastle);
        if (!b.raisedFoundation) {
            ++segments;
            EXPECT_FLOAT_EQ(b.height, 7.0f);
        } else if (b.width == 8.0f) {
            ++corners;
        } else {
            ++gates;
            // Gate spans are a subset of the gate towers, so the totals below describe 6 + 4 + 4 =
            // 14 buildings, not 16.
            if (b.style == kGateTowerStyle) ++gateSpans;
            EXPECT_FLOAT_EQ(b.height, 11.0f);
        }
    }
    EXPECT_EQ(segments, 6);
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(gates, 4);
    EXPECT_EQ(gateSpans, 2);
}

TEST_F(SmallWorldLayout, CityFinishingPasses) {
    const Settlement& city = Named("Harrowmere");
    int shops[6] = {};
    int guilds = 0, houses = 0;
    for (uint64_t i : city.buildingIndices) {
        const SettlementBuilding& b = world_->buildings[i];
        if (b.kind == kBuildingShop) ++shops[b.shopKind];
        if (b.kind == kBuildingGuildHall) ++guilds;
        if (b.kind == kBuildingHouse) {
            ++houses;
            EXPECT_NE(b.customName.find(" Residence"), std::string::npos);
        }
        if (b.HasInterior()) {
            // Each storey is 4 units high, so a building of three storeys must be 12 high.
            EXPECT_FLOAT_EQ(b.height, 4.0f * static_cast<float>(b.Storeys()));
        }
    }
    // The first five shop kinds must each appear, but may repeat; the stable is held to exactly
    // one by its own check.
    for (int k = 0; k < 5; ++k) EXPECT_GE(shops[k], 1) << k;
    EXPECT_EQ(shops[kShopHorseStable], 1);
    EXPECT_GE(guilds, 2);
    EXPECT_GT(houses, 20);
    // The gate stable stands outside the wall with its paddock and three horse spots.
    ASSERT_GE(city.stableIndex, 0);
    // The index is signed and is cast to an unsigned type here, so a negative one would become a
    // huge offset. The assertion above has to stop the test first.
    const SettlementBuilding& stable = world_->buildings[static_cast<size_t>(city.stableIndex)];
    EXPECT_GT(std::fabs(stable.position.WorldZ() - city.centre.WorldZ()), 100.0);
    EXPECT_FLOAT_EQ(stable.paddockWidth, 16.0f);
    EXPECT_EQ(stable.reservedPoints.size(), 3u);
    // A carriage stop on the land side, and the lord's keep recorded.
    bool carriage = false;
    // Matches on settlement index 0, which relies on Harrowmere being the first settlement in the
    // world.
    for (const TravelStop& stop : world_->travelStops) carriage |= stop.settlementIndex == 0 && !stop.port;
    EXPECT_TRUE(carriage);
    // lordKeepId holds a building's id, not its index in the building list, so the two must not be
    // swapped.
    EXPECT_EQ(city.lordKeepId, world_->buildings[city.buildingIndices[0]].id);
    EXPECT_EQ(Named("Ashby").lordKeepId, city.lordKeepId);  // a village answers to its city's keep
    EXPECT_EQ(city.walkGrid.size(), static_cast<size_t>(kWalkGridCells));
    EXPECT_EQ(city.yards.size(), 12u);
}

TEST_F(SmallWorldLayout, CastlesInstitutionsAndVillages) {
    const Settlement& castle = Named("Greywatch Keep");
    ASSERT_EQ(castle.buildingIndices.size(), 1u);
    const SettlementBuilding& keep = world_->buildings[castle.buildingIndices[0]];
    EXPECT_FLOAT_EQ(keep.width, 26.0f);
    EXPECT_FLOAT_EQ(keep.height, 12.0f);
    // Only the keep street (wobbled) and the keep's door path.
    for (const StreetSegment& street : castle.streets) EXPECT_TRUE(street.width == 6.0f || street.width == 2.0f);

    for (const char* name : {"Crossway Inn", "Dawnrise Temple", "Lantern Guild"}) {
        const Settlement& s = Named(name);
        // Guards the lookup of building 0 on the next line, and also states that an institution
        // consists of that building alone.
        ASSERT_EQ(s.buildingIndices.size(), 1u) << name;
        EXPECT_EQ(world_->buildings[s.buildingIndices[0]].rotation, 0.0f) << name;
        EXPECT_TRUE(s.walkGrid.empty());
        EXPECT_TRUE(s.farmFields.empty());
    }
    const Settlement& temple = Named("Dawnrise Temple");
    EXPECT_EQ(world_->buildings[temple.buildingIndices[0]].kind, kBuildingTemple);
    // The temple names its (faction-less) site organisation.
    EXPECT_EQ(world_->organisations.at(temple.organisationId).name,
              world_->buildings[temple.buildingIndices[0]].DisplayName());

    const Settlement& village = Named("Ashby");
    EXPECT_GE(village.farmFields.size(), 1u);
    EXPECT_LE(village.farmFields.size(), 2u);
    EXPECT_GE(village.buildingIndices.size(), 10u);
    EXPECT_TRUE(village.walkGrid.empty());
    // Lacking fields must not cost a village its houses: the minimum of ten buildings is the same
    // as for Ashby.
    const Settlement& fieldless = Named("Lowfen");
    EXPECT_TRUE(fieldless.farmFields.empty());
    EXPECT_GE(fieldless.buildingIndices.size(), 10u);
}

// The first village building after the farmhouses becomes an inn in version 5
// only; versions 4 and 5 otherwise lay the village out alike.
TEST(SettlementLayout, VillageInnWishByVersion) {
    // Flat ground, one site and a fixed seed leave the version as the sole difference between the
    // two worlds, so any change in the buildings comes from it.
    auto build = [](int32_t version) {
        SettlementWorldInput input;
        input.seed = 99;
        input.version = version;
        input.sampleHeight = [](const WorldPosition&) { return 20.0f; };
        input.sites.push_back(Site(1, kSiteVillage, 0, 0, "Brackwater"));
        return SettlementWorld(input);
    };
    const SettlementWorld v4 = build(4);
    const SettlementWorld v5 = build(5);
    // The farmhouses come first in the building list, one for each field, so this count is also
    // the index of the first building after them.
    const size_t farmhouses = v5.settlements[0].farmFields.size();
    // The loop below pairs buildings by index, so both lists must have the same length before it
    // starts.
    ASSERT_EQ(v4.buildings.size(), v5.buildings.size());
    ASSERT_GT(v5.buildings.size(), farmhouses + 1);
    for (size_t i = 0; i < v5.buildings.size(); ++i) {
        // Positions are compared for every building, including the shops and the new inn that are
        // exempt from the comparison of kinds.
        EXPECT_EQ(v4.buildings[i].position, v5.buildings[i].position) << i;
        if (i == farmhouses) {
            EXPECT_EQ(v5.buildings[i].kind, kBuildingInn);
        } else if (v4.buildings[i].kind != kBuildingShop) {  // shop kinds follow the count of shops
            EXPECT_EQ(v4.buildings[i].kind, v5.buildings[i].kind) << i;
        }
    }
    // Shows that the seed suits the test: had version 4 drawn an inn here by itself, the version 5
    // rule would not be visible.
    EXPECT_NE(v4.buildings[farmhouses].kind, kBuildingInn);  // drawn as something else
}

TEST(SettlementLayout, PlateauRoundingAndVillageSpacing) {
    struct Case {
        float median, plateau;
    };
    // The plateau is the nearest even height, with a floor of 4. 5 lies halfway between 4 and 6
    // and goes up, 10.9 is nearer to 10 than to 12, and -7 is lifted to 4.
    for (const Case& c : {Case{5.0f, 6.0f}, Case{3.0f, 4.0f}, Case{-7.0f, 4.0f}, Case{10.9f, 10.0f}}) {
        SettlementWorldInput input;
        input.seed = 5;
        input.version = 3;
        const float h = c.median;
        // With the same height everywhere, the median equals h whichever points are sampled.
        input.sampleHeight = [h](const WorldPosition&) { return h; };
        input.sites.push_back(Site(1, kSiteFieldlessVillage, 0, 0, "A"));
        EXPECT_FLOAT_EQ(SettlementWorld(input).settlements[0].plateauHeight, c.plateau) << c.median;
    }
    // Two villages 100 apart each get 0.475 x 100. Version 3 packs their ten
    // houses with its second fill; version 2 has no second fill and gives up.
    SettlementWorldInput pair;
    pair.seed = 5;
    pair.version = 3;
    pair.sampleHeight = [](const WorldPosition&) { return 8.0f; };
    pair.sites.push_back(Site(1, kSiteVillage, 0, 0, "A"));
    pair.sites.push_back(Site(2, kSiteVillage, 100, 0, "B"));
    const SettlementWorld world(pair);
    EXPECT_FLOAT_EQ(world.settlements[0].radius, 47.5f);
    EXPECT_FLOAT_EQ(world.settlements[1].radius, 47.5f);
    EXPECT_EQ(world.settlements[0].buildingIndices.size(), 10u);
    // Everything but the version is kept from the world that succeeded above, so the failure is
    // due to the missing second fill.
    pair.version = 2;
    try {
        SettlementWorld cramped(pair);
        FAIL() << "expected too few plots";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Settlement 0 has only 7 safe building plots");
    }
}

TEST(SettlementLayout, FailuresNameTheSettlement) {
    // A ring of major road around an institution leaves no plot at distance 38.
    SettlementWorldInput input = SmallWorld();
    input.sites.resize(1);
    input.sites[0] = Site(1, kSiteInn, 0, 0, "Boxed Inn");
    SettlementRoadInput ring;
    ring.major = true;
    // The loop runs to 64 inclusive so that the last point repeats the first and closes the ring.
    // Its 64 chords are each about 3.7 units long, with no gap for a plot.
    for (int i = 0; i <= 64; ++i) {
        const double a = i * 6.283185307179586 / 64;
        ring.points.push_back(At(38 * std::cos(a), 38 * std::sin(a)));
    }
    input.roads = {ring};
    EXPECT_THROW(
        {
            try {
                SettlementWorld world(input);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "No safe institution plot");
                // Rethrown so that EXPECT_THROW still sees the exception. The inner catch checks
                // the text, the outer macro the type.
                throw;
            }
        },
        std::runtime_error);

    // A village under a mesh of roads cannot place its ten houses.
    input.sites[0] = Site(1, kSiteFieldlessVillage, 0, 0, "Crossroads");
    input.roads.clear();
    // Thirteen parallel roads, 9 apart from x = -54 to 54, each running from z = -80 to 80 and so
    // past the usual village radius of 72 at both ends.
    for (int i = -6; i <= 6; ++i) {
        SettlementRoadInput road;
        road.points = {At(i * 9.0, -80), At(i * 9.0, 80)};
        input.roads.push_back(road);
    }
    try {
        SettlementWorld world(input);
        FAIL() << "expected too few plots";
    } catch (const std::runtime_error& error) {
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix. The number of plots found is left open, unlike the exact 7 in the spacing
        // test.
        EXPECT_EQ(std::string(error.what()).rfind("Settlement 0 has only ", 0), 0u) << error.what();
        EXPECT_NE(std::string(error.what()).find(" safe building plots"), std::string::npos);
    }
}

TEST(SettlementLayout, SameInputSameWorld) {
    const SettlementWorld a(SmallWorld());
    const SettlementWorld b(SmallWorld());
    EXPECT_EQ(SettlementWorldDigest(a), SettlementWorldDigest(b));
    SettlementWorldInput other = SmallWorld();
    // Flipping the lowest bit is the smallest possible change of seed, and it must already show in
    // the digest. Without this check, a digest that ignored its input would pass the comparison
    // above.
    other.seed ^= 1;
    EXPECT_NE(SettlementWorldDigest(a), SettlementWorldDigest(SettlementWorld(other)));
}

}  // namespace
}  // namespace vantrel
