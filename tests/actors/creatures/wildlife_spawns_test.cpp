#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

#include "actors/creatures/wildlife_spawns.h"

namespace vantrel {
namespace {

// By default there is no road or town anywhere; a test replaces one function to change a single
// answer. Grading is null, so heights come from the bare ground.
struct Surroundings : WildlifeSurroundings {
    std::function<bool(const WorldPosition&, float)> road = [](const WorldPosition&, float) { return false; };
    std::function<bool(const WorldPosition&, float)> town = [](const WorldPosition&, float) { return false; };
    bool RoadWithin(const WorldPosition& p, float r) const override { return road(p, r); }
    bool NearSettlement(const WorldPosition& p, float m) const override { return town(p, m); }
    const RoadGrading* Grading() const override { return nullptr; }
};

const MacroWorld& Continent() {
    // Built on the first call and shared by later callers, so it must stay unchanged between
    // checks.
    static const auto world = std::make_unique<MacroWorld>(0x5EED5EEDull, 3, false, 2);
    return *world;
}

// Tiles of the continent's middle where wildlife of density 1 appears.
std::vector<TileCoord> LivelyTiles(const WildlifeWorld& world) {
    // The search steps three tiles at a time and stops at six finds, which keeps the checks short.
    // The result can be empty, so callers assert on it before relying on a tile.
    std::vector<TileCoord> tiles;
    SpawnProfile all;
    all.density = 1.0f;
    all.count = 8;
    for (int64_t z = -12; z <= 12 && tiles.size() < 6; z += 3)
        for (int64_t x = -12; x <= 12 && tiles.size() < 6; x += 3)
            if (!WildlifeSpawnCandidates(world, {x, z}, all, kDeerSalt).empty()) tiles.push_back({x, z});
    return tiles;
}

// One continent serves every check: building it is the slow part.
void CandidatesStandOnGoodGround() {
    const Surroundings around;
    const WildlifeWorld world{Continent(), around};
    const auto tiles = LivelyTiles(world);
    ASSERT_FALSE(tiles.empty());
    SpawnProfile all;
    all.density = 1.0f;
    all.count = 8;
    SpawnProfile none = all;
    none.density = 0.0f;
    for (TileCoord tile : tiles) {
        const auto deer = DeerSpawnCandidates(world, tile, all);
        EXPECT_EQ(deer, DeerSpawnCandidates(world, tile, all));
        for (const CreatureSpawnRecord& r : deer) {
            EXPECT_NE(r.key, 0u);
            EXPECT_GE(r.slot, 0);
            EXPECT_LT(r.slot, 8);
            EXPECT_EQ(r.position.Tile(), tile);
            EXPECT_LE(std::fabs(r.position.localX), 40.0f);
            EXPECT_LE(std::fabs(r.position.localZ), 40.0f);
            // Exact equality works because the expected height is also computed at the final
            // position and without grading.
            EXPECT_EQ(r.position.localY, Continent().GroundHeight(r.position, nullptr));
            EXPECT_GE(r.yaw, 0.0f);
            EXPECT_LT(r.yaw, 360.0f);
            EXPECT_TRUE(IsWildlifeSpawnPoint(world, r.position));
        }
        EXPECT_TRUE(DeerSpawnCandidates(world, tile, none).empty());
        // Rabbits draw other candidates than deer.
        const auto rabbits = RabbitSpawnCandidates(world, tile, all);
        for (const CreatureSpawnRecord& r : rabbits)
            for (const CreatureSpawnRecord& d : deer) EXPECT_NE(r.key, d.key);
    }
}

void RoadsAndTownsKeepWildlifeAway() {
    const Surroundings open;
    const WildlifeWorld world{Continent(), open};
    const auto tiles = LivelyTiles(world);
    ASSERT_FALSE(tiles.empty());
    SpawnProfile all;
    all.density = 1.0f;
    all.count = 8;
    // front() needs a candidate: LivelyTiles kept this tile because the same density and count
    // gave some with the deer salt.
    const CreatureSpawnRecord spot = DeerSpawnCandidates(world, tiles[0], all).front();

    Surroundings roads;
    float asked = 0.0f;
    // The function records the distance it was asked about, so the test pins both the refusal and
    // the margin: 8 for roads here, 15 for settlements below.
    roads.road = [&](const WorldPosition&, float r) {
        asked = r;
        return true;
    };
    EXPECT_FALSE(IsWildlifeSpawnPoint({Continent(), roads}, spot.position));
    EXPECT_EQ(asked, 8.0f);
    Surroundings towns;
    towns.town = [&](const WorldPosition&, float m) {
        asked = m;
        return true;
    };
    EXPECT_FALSE(IsWildlifeSpawnPoint({Continent(), towns}, spot.position));
    EXPECT_EQ(asked, 15.0f);
    // Even with no roads or towns around, a point this far out is refused.
    EXPECT_FALSE(IsWildlifeSpawnPoint(world, WorldPosition::FromWorldXZ(9000.0, 0.0)));
}

void PacksAndPredatorsKeepTheirDistance() {
    const Surroundings around;
    const WildlifeWorld world{Continent(), around};
    size_t packs = 0;
    for (TileCoord tile : LivelyTiles(world)) {
        const auto wolves = WolfPackSpawns(world, tile, 1.0f, 8);
        packs += wolves.size();
        // Starting j below i visits each pair once and never compares a wolf with itself.
        for (size_t i = 0; i < wolves.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(WorldPosition::PlanarDistance(wolves[i].position, wolves[j].position), 3.0);
        EXPECT_TRUE(WolfPackSpawns(world, tile, 0.0f, 8).empty());

        std::vector<CreatureSpawnRecord> others = DeerSpawnCandidates(world, tile, SpawnProfile{});
        for (const auto& r : RabbitSpawnCandidates(world, tile, SpawnProfile{})) others.push_back(r);
        for (const auto& r : WolfPackSpawns(world, tile, 0.22f, 2)) others.push_back(r);
        const auto bears = TileCreatureSpawns(world, tile, CreatureKind::GrizzlyBear);
        for (const auto& b : bears)
            for (const auto& o : others) EXPECT_GE(WorldPosition::PlanarDistance(b.position, o.position), 4.0);
        // Bears join the list only after their own check, since a bear compared with itself would
        // be at distance 0. Rats are then held to the same 4 units from deer, rabbits, wolves and
        // bears.
        for (const auto& b : bears) others.push_back(b);
        for (const auto& r : TileCreatureSpawns(world, tile, CreatureKind::Rat))
            for (const auto& o : others) EXPECT_GE(WorldPosition::PlanarDistance(r.position, o.position), 4.0);
        // Wolves come from WolfPackSpawns, so asking for them here must give nothing.
        EXPECT_TRUE(TileCreatureSpawns(world, tile, CreatureKind::Wolf).empty());
    }
    // Without this total the spacing loops could pass simply because no wolves appeared.
    EXPECT_GT(packs, 1u);
}

// A failed ASSERT returns only from its helper, so the later helpers still run; the trace names
// the one that failed.
TEST(WildlifeSpawns, OnAContinent) {
    {
        SCOPED_TRACE("candidates stand on good ground");
        CandidatesStandOnGoodGround();
    }
    {
        SCOPED_TRACE("roads and towns keep wildlife away");
        RoadsAndTownsKeepWildlifeAway();
    }
    {
        SCOPED_TRACE("packs and predators keep their distance");
        PacksAndPredatorsKeepTheirDistance();
    }
}

// Patches group tiles by division toward zero: patch 0 is seven tiles wide.
TEST(WildlifeSpawns, PatchesGroupTilesByDivisionTowardZero) {
    constexpr uint64_t kSeed = 0x5EED0F3A11CE5EEDull;
    auto factor = [](int64_t x, int64_t z) { return WildlifePatchFactor(kSeed, {x, z}); };
    // Tiles are divided by 4 with the fraction dropped: -3 to 3 all give 0, 4 to 7 give 1, and -4
    // to -7 give -1. Rounding down instead would put -3 in patch -1.
    for (int64_t x = -3; x <= 3; ++x) EXPECT_EQ(factor(x, 5), factor(0, 5)) << x;
    EXPECT_EQ(factor(4, 0), factor(7, 0));
    EXPECT_EQ(factor(-4, 0), factor(-7, 0));
    EXPECT_EQ(factor(0, -4), factor(0, -7));
    EXPECT_NE(factor(3, 0), factor(4, 0));
    EXPECT_NE(factor(-3, 0), factor(-4, 0));
    EXPECT_NE(factor(4, 0), factor(-4, 0));
    for (int64_t x = -40; x < 40; ++x) {
        EXPECT_GE(factor(x, x), 0.4);
        EXPECT_LT(factor(x, x), 1.6);
    }
}

TEST(WildlifeSpawns, RejectsBadRequests) {
    const MacroWorld flat(1, 3, true);
    const Surroundings around;
    const WildlifeWorld world{flat, around};
    // Density must lie in 0 to 1 and count in 0 to 8. NaN is listed because it compares false with
    // everything, so a check written as "below 0 or above 1" would let it through.
    for (auto [density, count] : {std::pair{-0.1f, 3}, {1.1f, 3}, {static_cast<float>(NAN), 3}, {0.5f, 9}, {0.5f, -1}}) {
        SpawnProfile request;
        request.density = density;
        request.count = count;
        try {
            WildlifeSpawnCandidates(world, {0, 0}, request, kDeerSalt);
            // Reached only if nothing was thrown; an exception of another type leaves the loop and
            // fails the test.
            ADD_FAILURE() << density << " " << count;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid wildlife density");
        }
    }
    for (auto [chance, count] : {std::pair{1.5f, 2}, {static_cast<float>(INFINITY), 2}, {0.5f, 9}}) {
        try {
            WolfPackSpawns(world, {0, 0}, chance, count);
            ADD_FAILURE() << chance << " " << count;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid wolf density");
        }
    }
}

}  // namespace
}  // namespace vantrel
