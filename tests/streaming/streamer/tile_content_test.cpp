/*
 * Checks which entities PopulateTileContent puts into a world for a given tile, and that the
 * tile's id list agrees with the world. Each case builds a bare ResidentTile with FeatureTile,
 * populates it and looks the ids up again; the failure cases expect an exception instead.
 * SpawnLampPost is tested apart, since it takes a position rather than a tile.
 */
#include "streaming/streamer/tile_content.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/world/world.h"
#include "tests/streaming/support/streaming_fixture.h"

namespace vantrel {
namespace {

ResidentTile FeatureTile(TileFeature feature, bool settled) {
    ResidentTile tile;
    tile.tileData = testing::TileDataWithFeature(feature);
    tile.tile = tile.tileData.coord;
    // A fixed terrain makes the ground plate's definition predictable: snow_ground.
    tile.tileData.terrain = TerrainKind::Snow;
    tile.settledWorld = settled;
    return tile;
}

TEST(TileContent, HouseOnlyOnUnsettledWorlds) {
    World world;
    ResidentTile house = FeatureTile(TileFeature::House, false);
    PopulateTileContent(world, house, ObjectDefinitionRegistry::BuiltIn(), {});
    // The ground plate (no height mesh) and the nine parts of the house.
    ASSERT_EQ(house.entityIds.size(), 10u);
    EXPECT_EQ(world.FindEntity(house.entityIds[0])->definitionId, "snow_ground");
    // The ids are in spawn order, ground first and door last. The failure test below relies on the
    // door being last.
    EXPECT_EQ(world.FindEntity(house.entityIds[9])->definitionId, "wooden_door");
    EXPECT_EQ(world.LiveEntityCount(), 10u);

    World settledWorld;
    ResidentTile settled = FeatureTile(TileFeature::House, true);
    int hooked = 0;
    PopulateTileContent(settledWorld, settled, ObjectDefinitionRegistry::BuiltIn(),
                        [&](Entity&, const TileData&) { ++hooked; });
    // On a settled world the house is left out and only the ground plate remains, so the hook runs
    // once.
    EXPECT_EQ(settled.entityIds.size(), 1u);
    EXPECT_EQ(hooked, 1);

    World pillarWorld;
    ResidentTile pillar = FeatureTile(TileFeature::StoneMarker, false);
    PopulateTileContent(pillarWorld, pillar, ObjectDefinitionRegistry::BuiltIn(), {});
    ASSERT_EQ(pillar.entityIds.size(), 2u);
    const Entity* p = pillarWorld.FindEntity(pillar.entityIds[1]);
    EXPECT_EQ(p->definitionId, "stone_pillar");
    EXPECT_FLOAT_EQ(p->position.localY, 1.75f);
    EXPECT_FLOAT_EQ(p->position.localX, pillar.tileData.featurePosition.x);
}

TEST(TileContent, FailuresLeaveNothingBehind) {
    // The last part of the house fails, after the other eight exist.
    World world;
    ResidentTile house = FeatureTile(TileFeature::House, false);
    // The hook sees each entity while the tile is still being populated, so throwing here
    // interrupts the work with the ground plate and eight parts already made.
    const TileEntityHook refuseDoors = [](Entity& e, const TileData&) {
        if (e.definitionId == "wooden_door") throw std::runtime_error("door refused");
    };
    EXPECT_THROW(PopulateTileContent(world, house, ObjectDefinitionRegistry::BuiltIn(), refuseDoors),
                 std::runtime_error);
    // Both sides must be undone: ids left in the list would name dead entities, and entities left
    // in the world would belong to no tile.
    EXPECT_TRUE(house.entityIds.empty());
    EXPECT_EQ(world.LiveEntityCount(), 0u);

    // An unfrozen registry spawns nothing.
    const ObjectDefinitionRegistry unfrozen;
    ResidentTile plain = FeatureTile(TileFeature::None, false);
    try {
        PopulateTileContent(world, plain, unfrozen, {});
        FAIL() << "an unusable registry was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Tile content definition could not be instantiated");
    }

    ResidentTile bad = FeatureTile(TileFeature::None, false);
    // A value outside the named terrain kinds. It must give invalid_argument, which is not a
    // runtime_error, so this cannot be confused with the registry failure above.
    bad.tileData.terrain = static_cast<TerrainKind>(4);
    EXPECT_THROW(PopulateTileContent(world, bad, ObjectDefinitionRegistry::BuiltIn(), {}), std::invalid_argument);
}

TEST(TileContent, LampPostIsOneSubtree) {
    World world;
    const EntityID post = SpawnLampPost(world, testing::TileCentre(2, 3, 5.0f, 6.0f));
    EXPECT_EQ(world.LiveEntityCount(), 3u);
    const Entity* p = world.FindEntity(post);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->definitionId, "night_lamp_post");
    EXPECT_FLOAT_EQ(p->position.localY, 1.25f);
    ASSERT_EQ(p->childIds.size(), 2u);
    const Entity* flame = world.FindEntity(p->childIds[1]);
    EXPECT_EQ(flame->definitionId, "night_lamp_flame");
    EXPECT_EQ(flame->visual.material, "vfx/0/0");
    // Retiring the post alone must take both children with it, from three live entities to none.
    world.RetireEntity(post);
    EXPECT_EQ(world.LiveEntityCount(), 0u);
}

}  // namespace
}  // namespace vantrel
