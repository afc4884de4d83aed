#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/worldgen/fakes.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr uint64_t kWaterSeed = 0xC0FFEE1234ull;

// Settlement world that reaches nowhere; while `fillWater` is set, the
// shaping raises every sample to at least 0.5, so no water is left.
struct SwitchableShaping : NoSettlements {
    bool fillWater = false;
    float ShapedHeightAt(const WorldPosition&, float natural) const override {
        return fillWater ? std::max(natural, 0.5f) : natural;
    }
};

// Coming in from the sea along z = 0, the first position whose ground lies in
// the bank band just above the sea.
WorldPosition FirstBankEast(const MacroWorld& world) {
    for (double x = 7000.3; x > 0.0; x -= 2.0) {
        const WorldPosition p = At(x, 0.3);
        const float g = world.GroundHeight(p, nullptr);
        if (g > kSeaLevel && g <= 0.5f) return p;
    }
    ADD_FAILURE() << "no coast east of the centre";
    return {};
}

TEST(IsWaterOrShore, BankBandAnswersPerTwoUnitCell) {
    MacroWorld world(kWaterSeed, 1, false);
    world.ShapeForSettlements(std::make_shared<NoSettlements>());
    const WorldPosition bank = FirstBankEast(world);
    EXPECT_TRUE(world.IsWaterOrShore(bank));
    WorldPosition sameCell = bank;
    sameCell.localX += 1.0f;  // 0.3 -> 1.3 within the cell [0, 2)
    EXPECT_EQ(world.IsWaterOrShore(sameCell), world.IsWaterOrShore(bank));
    EXPECT_TRUE(world.IsWaterOrShore(At(bank.WorldX() + 100.0, 0.3)));  // out at sea
    EXPECT_FALSE(world.IsWaterOrShore(At(0.3, 0.3)));                   // inland high ground
    EXPECT_EQ(world.WaterLevel(bank), kSeaLevel);
    // Dry land needs ground above -2 and, on these versions, no shore.
    EXPECT_FALSE(world.IsDryLand(bank));
    EXPECT_TRUE(world.IsDryLand(At(0.3, 0.3)));
}

TEST(IsWaterOrShore, ForgetsAnswersOfAnEarlierWorldAtTheSameAddress) {
    auto shaping = std::make_shared<SwitchableShaping>();
    std::optional<MacroWorld> world;
    world.emplace(kWaterSeed, 1, false);
    world->ShapeForSettlements(shaping);
    const WorldPosition bank = FirstBankEast(*world);
    ASSERT_TRUE(world->IsWaterOrShore(bank));
    const MacroWorld* first = &*world;

    // Same address, seed and settlement world; the new heights leave no water.
    world.reset();
    shaping->fillWater = true;
    world.emplace(kWaterSeed, 1, false);
    world->ShapeForSettlements(shaping);
    ASSERT_EQ(&*world, first);
    EXPECT_FALSE(world->IsWaterOrShore(bank));
}

}  // namespace
}  // namespace vantrel
