/*
 * Places sites on an artificial terrain that is dry within 7800 of the origin and expects 86 of
 * them. Road and segment counts are printed but not checked.
 */
#include "worldgen/world_sites.h"

#include <gtest/gtest.h>

#include "tests/worldgen/synthetic_terrain.h"

namespace vantrel {
namespace {

using testing::InDisc;
using testing::SyntheticTerrain;

TEST(WorldSitesTest, Smoke) {
    SyntheticTerrain terrain;
    terrain.dry = [](double x, double z) { return InDisc(x, z, 0, 0, 7800); };
    WorldSites sites(terrain, {20, 6});
    EXPECT_EQ(sites.sites.size(), 86u);
    printf("%s roads=%zu segs=%zu\n", sites.name.c_str(), sites.roads.size(), sites.segments.size());
}

}  // namespace
}  // namespace vantrel
