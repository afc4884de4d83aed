/*
 * Checks the spacing rule between flora layers: a plant conflicts when a plant of a later layer
 * stands closer than the sum of the two layers' radii, measured on the ground plane. Since only
 * later layers count, one plant of a close pair yields and the other stays.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/world/flora_spacing.h"

namespace vantrel {
namespace {

WorldPosition Plant(double x, double z, float y = 0.0f) {
    WorldPosition p = WorldPosition::FromWorldXZ(x, z);
    p.localY = y;
    return p;
}

struct Layers {
    std::vector<WorldPosition> lists[kFloraLayerCount];
    // The spans only view the vectors, so they must be taken again after a list is assigned. The
    // tests call this anew for each check.
    std::array<std::span<const WorldPosition>, kFloraLayerCount> Spans() const {
        return {lists[0], lists[1], lists[2], lists[3]};
    }
};

TEST(FloraSpacing, EarlierLayerGivesWayWithinSummedRadii) {
    Layers layers;
    const WorldPosition p = Plant(0, 10);
    layers.lists[0] = {p};
    layers.lists[1] = {Plant(2.1, 10)};
    EXPECT_TRUE(FloraLayerConflict(0, layers.Spans(), p));  // 2.1 < 0.4 + 1.8
    layers.lists[1] = {Plant(2.2, 10)};
    EXPECT_FALSE(FloraLayerConflict(0, layers.Spans(), p));  // exactly 2.2
    layers.lists[1] = {Plant(0, 10, 50.0f)};                // straight above: height ignored
    EXPECT_TRUE(FloraLayerConflict(0, layers.Spans(), p));
}

TEST(FloraSpacing, SameAndEarlierLayersNeverConflict) {
    Layers layers;
    const WorldPosition p = Plant(-60, 5);
    layers.lists[0] = {Plant(-60, 5.1)};
    layers.lists[3] = {p, Plant(-60, 5.2)};
    EXPECT_FALSE(FloraLayerConflict(3, layers.Spans(), p));
    layers.lists[2] = {Plant(-60.5, 5)};
    EXPECT_FALSE(FloraLayerConflict(3, layers.Spans(), p));
    // The same pair, 0.5 apart, asked from the other side: layer 3 comes after layer 2, so here
    // the plant gives way.
    EXPECT_TRUE(FloraLayerConflict(2, layers.Spans(), layers.lists[2][0]));
}

TEST(FloraSpacing, NeighbouringTilesCompareInOneFrame) {
    Layers layers;
    const WorldPosition p = Plant(63.5, 0);      // tile 0, near its edge
    layers.lists[3] = {Plant(64.6, 0)};          // tile 1, 1.1 units away
    EXPECT_TRUE(FloraLayerConflict(2, layers.Spans(), p));  // 1.9 + 0.9
    layers.lists[3] = {Plant(64.0 + 128.0 * 9, 0)};  // nine tiles away: skipped
    EXPECT_FALSE(FloraLayerConflict(2, layers.Spans(), p));
}

}  // namespace
}  // namespace vantrel
