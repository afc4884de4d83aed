// Rivers, lakes and shore sites of one generated continent.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "tests/worldgen/fakes.h"
#include "worldgen/terrain/macro_world.h"
#include "worldgen/terrain/shore_sites.h"

namespace vantrel {
namespace {

constexpr uint64_t kRiverSeed = 0x5EED0F3A11CE5EEDull;

// Edges meet at the receiver's position, computed along two paths.
bool SamePoint(const WorldPosition& a, const WorldPosition& b) { return WorldPosition::PlanarDistance(a, b) < 1e-2; }

TEST(GeneratedContinent, RiversLakesAndShoreSites) {
    const MacroWorld world(kRiverSeed, 5, false);
    const MacroLandform& l = *world.Landform();
    const auto& segments = l.RiverSegments();
    ASSERT_FALSE(segments.empty());
    ASSERT_EQ(segments.size() % 32, 0u);  // 32 pieces per edge between cells

    // Rivers start at heads no other piece flows into: at most 18, 900 apart.
    for (const RiverSegment& s : segments) {
        ASSERT_LE(s.end.localY, s.start.localY);  // levels never rise downstream
        ASSERT_GE(s.end.localY, kSeaLevel);
        ASSERT_GT(s.width, 10.0f);
    }
    std::vector<WorldPosition> heads;
    for (size_t i = 0; i < segments.size(); i += 32) {
        bool fed = false;
        for (size_t j = 31; j < segments.size() && !fed; j += 32) fed = SamePoint(segments[j].end, segments[i].start);
        if (!fed) heads.push_back(segments[i].start);
    }
    ASSERT_FALSE(heads.empty());
    EXPECT_LE(heads.size(), 18u);
    for (size_t i = 0; i < heads.size(); ++i) {
        for (size_t j = i + 1; j < heads.size(); ++j) {
            EXPECT_GE(WorldPosition::PlanarDistance(heads[i], heads[j]), 900.0);
        }
    }
    // Pieces of one edge join end to start and keep their water downhill.
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        if (i % 32 != 31) {
            ASSERT_TRUE(SamePoint(segments[i].end, segments[i + 1].start)) << i;
            ASSERT_EQ(segments[i].end.localY, segments[i + 1].start.localY);
        }
    }
    // Every segment is indexed in its own tiles.
    for (size_t i = 0; i < segments.size(); i += 97) {
        const auto& list = l.SegmentsByTile().at(segments[i].start.Tile());
        EXPECT_NE(std::find(list.begin(), list.end(), i), list.end());
        EXPECT_GE(world.WaterLevel(segments[i].start), segments[i].start.localY - 1e-3f);
    }
    // Small margins read the finer index: the answers are those of the tile lists.
    for (size_t i = 0; i < segments.size(); i += 13) {
        for (double offset : {-41.0, -23.5, -9.25, 0.0, 7.75, 19.5, 37.0}) {
            const WorldPosition p = WorldPosition::FromWorldXZ(segments[i].start.WorldX() + offset,
                                                               segments[i].start.WorldZ() - 0.6 * offset);
            const std::vector<uint64_t>* list = l.SegmentsInTile(p.Tile());
            for (float margin : {0.0f, 3.0f, 18.0f, 24.0f}) {
                const float expected = list != nullptr ? l.RiverLevelAmong(*list, p, margin) : kNoWater;
                ASSERT_EQ(l.RiverLevelAt(p, margin), expected) << i << " " << offset << " " << margin;
            }
        }
    }

    const auto& lakes = l.Lakes();
    ASSERT_FALSE(lakes.empty());
    EXPECT_LE(lakes.size(), 8u);
    for (size_t i = 0; i < lakes.size(); ++i) {
        EXPECT_EQ(lakes[i].shore.size(), 48u);
        EXPECT_EQ(l.LakeLevelAt(lakes[i].centre, 0.0f), lakes[i].level) << i;
        // The basin is carved below the water at the centre.
        EXPECT_LT(world.SampleHeight(lakes[i].centre), lakes[i].level);
        for (size_t j = i + 1; j + 1 < lakes.size(); ++j) {  // the river-head lake may stand anywhere
            EXPECT_GT(WorldPosition::PlanarDistance(lakes[i].centre, lakes[j].centre), 900.0);
        }
    }

    const std::vector<ShoreSite> sites = ScanShoreSites(world);
    ASSERT_FALSE(sites.empty());
    std::map<int32_t, int> perLandmass;
    for (size_t i = 0; i < sites.size(); ++i) {
        const ShoreSite& s = sites[i];
        EXPECT_TRUE(s.side == -1 || s.side == 1);
        EXPECT_EQ(l.CellAt(s.position).landmass, s.landmass);
        EXPECT_EQ(s.large, s.landmassCells >= 500);
        EXPECT_GE(s.landmassCells, 12);
        EXPECT_GT(world.SampleHeight(s.position), -1.9f);
        // Deep water lies on its side.
        EXPECT_LT(world.SampleHeight(At(s.position.WorldX(), s.position.WorldZ() + s.side * 300.0)), -2.5f);
        ++perLandmass[s.landmass];
        for (size_t j = 0; j < i; ++j) {
            EXPECT_GE(WorldPosition::PlanarDistance(s.position, sites[j].position), s.large ? 700.0 : 500.0);
        }
    }
    for (const auto& [id, count] : perLandmass) {
        const bool large = std::any_of(sites.begin(), sites.end(), [landmass = id](const ShoreSite& s) { return s.landmass == landmass && s.large; });
        EXPECT_LE(count, large ? 8 : 1) << "landmass " << id;
    }
    EXPECT_TRUE(ScanShoreSites(MacroWorld(kRiverSeed, 1, false)).empty());
}

}  // namespace
}  // namespace vantrel
