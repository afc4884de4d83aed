#include <gtest/gtest.h>

#include "sites/settlement/generation/settlement_world_build.h"
#include "tests/sites/settlement_fixture.h"

namespace vantrel {
namespace {

// The macro world keeps the settlement world it shaped its ground for, and a
// second build changes nothing.
TEST(SettlementWorldBuild, InstallsInTheMacroWorldOnce) {
    MacroWorld macro(0x5EEDF00DULL, 5, /*noTerrain=*/true);  // flat ground at 0
    SettlementWorldInput input = testing::SmallWorld();
    const SettlementWorldInput terrain = SettlementInputFrom(macro);
    input.seed = terrain.seed;
    input.version = terrain.version;
    input.sampleHeight = terrain.sampleHeight;
    const auto world = BuildSettlementWorld(macro, input);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(SettlementWorldOf(macro), world.get());
    const Settlement& city = world->settlements[0];
    EXPECT_FLOAT_EQ(city.plateauHeight, 4.0f);  // the lowest plateau on ground at 0
    EXPECT_FLOAT_EQ(macro.SampleHeight(city.centre), 4.0f);
    const WorldPosition far = PositionAtWorld(3000, -3000, 0.0f);
    EXPECT_FLOAT_EQ(macro.SampleHeight(far), 0.0f);
    input.seed ^= 1;
    EXPECT_EQ(BuildSettlementWorld(macro, input), world);
}

}  // namespace
}  // namespace vantrel
