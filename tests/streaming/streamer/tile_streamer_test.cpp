/*
 * Drives TileStreamer through its public calls and checks which tiles it wants, loads, keeps and
 * unloads. A focus position gives a block of 5 x 5 tiles, cut at the map's edge; LoadAround makes
 * that block resident at once, while UpdateFocus with a running worker gives an order to load it
 * in. The later tests load a block and then move the focus, to see what happens to the tiles and
 * entities left behind. Most tests use a StreamerRig, which holds the world, the streamer and its
 * log.
 */
#include "streaming/streamer/tile_streamer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "core/progress/generation_progress.h"
#include "tests/streaming/support/streaming_fixture.h"

namespace vantrel {
namespace {

using testing::StreamerRig;
using testing::TileCentre;

// The 25 tiles around c, row by row with x running fastest. The order matters, because the caller
// compares whole vectors.
std::vector<TileCoord> Block(TileCoord c) {
    std::vector<TileCoord> out;
    for (int64_t dz = -2; dz <= 2; ++dz) {
        for (int64_t dx = -2; dx <= 2; ++dx) out.push_back({c.x + dx, c.z + dz});
    }
    return out;
}

TEST(TileStreamer, WantedTilesAndLoadOrderFromOrigin) {
    StreamerRig rig;
    std::vector<TileCoord> wanted;
    ASSERT_TRUE(rig.streamer.ComputeWantedTiles(TileCentre(0, 0), wanted));
    EXPECT_EQ(wanted, Block({0, 0}));

    // The load order needs a worker, which needs terrain: a flat macro world.
    const auto macro = testing::FlatMacroWorld(7);
    rig.streamer.SetMacroWorld(macro.get());
    rig.streamer.StartWorker(testing::FlatMaterials());
    // The macro world and the worker must be in place before this call, which fills the load
    // order.
    rig.streamer.UpdateFocus(TileCentre(0, 0));
    const std::vector<TileCoord>& order = rig.streamer.LoadOrder();
    ASSERT_EQ(order.size(), 25u);
    // Nearest first, with ties broken by z and then x: the four tiles at distance 1 start with (0,
    // -1), and the diagonal ones follow. The corner (2, 2) therefore comes last of all.
    const std::vector<TileCoord> first9 = {{0, 0}, {0, -1}, {-1, 0}, {1, 0}, {0, 1},
                                           {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    EXPECT_EQ(std::vector<TileCoord>(order.begin(), order.begin() + 9), first9);
    EXPECT_EQ(order.back(), (TileCoord{2, 2}));
    rig.streamer.StopWorker();
    EXPECT_TRUE(rig.streamer.LoadOrder().empty());
}

TEST(TileStreamer, MapEdgeTilesAreNeverWanted) {
    StreamerRig rig;
    const auto macro = testing::FlatMacroWorld(7);
    rig.streamer.SetMacroWorld(macro.get());
    // The map ends at x = 8192, the centre of tile 64: tile 65 lies off it.
    std::vector<TileCoord> wanted;
    // The block would span columns 61 to 65. Dropping column 65 leaves 4 columns of 5.
    ASSERT_TRUE(rig.streamer.ComputeWantedTiles(TileCentre(63, 0), wanted));
    EXPECT_EQ(wanted.size(), 20u);
    EXPECT_TRUE(std::all_of(wanted.begin(), wanted.end(), [](TileCoord t) { return t.x <= 64; }));
}

TEST(TileStreamer, OverflowingTilesAreRefused) {
    StreamerRig rig;
    std::vector<TileCoord> wanted{{1, 1}};
    // The block needs x + 2, which does not fit in an int64_t from here, so the whole request is
    // refused instead of being cut short.
    WorldPosition far = TileCentre(INT64_MAX - 1, 0);
    EXPECT_FALSE(rig.streamer.ComputeWantedTiles(far, wanted));
    EXPECT_FALSE(rig.streamer.LoadAround(far));
    EXPECT_TRUE(rig.streamer.ResidentTiles().empty());
    // With nothing resident the clearance is still 70, its lower limit.
    EXPECT_EQ(rig.streamer.ResidentClearance(far), 70.0f);
}

TEST(TileStreamer, AnchorsAreStoredSortedAndCapped) {
    StreamerRig rig;
    // Three entries but only two distinct tiles: duplicates are removed before the limit of two is
    // applied.
    rig.streamer.SetAnchors({{3, 4}, {3, 4}, {1, 1}});
    EXPECT_EQ(rig.streamer.Anchors(), (std::vector<TileCoord>{{1, 1}, {3, 4}}));
    try {
        rig.streamer.SetAnchors({{0, 0}, {5, 5}, {9, 9}});
        FAIL() << "three anchors accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "LAN supports two streaming centres");
    }
    // The refused call must leave the earlier anchors as they were.
    EXPECT_EQ(rig.streamer.Anchors(), (std::vector<TileCoord>{{1, 1}, {3, 4}}));

    // Two overlapping blocks give their union once each: 25 + 25 - 3 x 2.
    std::vector<TileCoord> wanted;
    // With anchors set, the position passed here adds no block of its own. The blocks around (1,
    // 1) and (3, 4) share columns 1..3 and rows 2..3, hence 44 tiles; a block around (0, 0) as
    // well would make 53.
    ASSERT_TRUE(rig.streamer.ComputeWantedTiles(TileCentre(0, 0), wanted));
    EXPECT_EQ(wanted.size(), 44u);
    std::vector<TileCoord> sorted = wanted;
    // Sorting brings equal tiles together, which adjacent_find needs to detect a duplicate.
    std::sort(sorted.begin(), sorted.end(), [](TileCoord a, TileCoord b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(TileStreamer, SynchronousLoadLogsEachTileAndMovesOneColumn) {
    StreamerRig rig;
    GenerationProgress progress;
    std::vector<std::pair<std::string, uint64_t>> reports;
    progress.callback = [&](const GenerationProgress& p) {
        if (p.stage == "Building resident terrain and collision") reports.push_back({p.stage, p.step});
        // For other stages this compares the total with itself, so only the terrain stage is held
        // to 25.
        EXPECT_EQ(p.total, p.stage == "Building resident terrain and collision" ? 25u : p.total);
    };
    {
        ProgressSinkScope scope(&progress);
        ASSERT_TRUE(rig.streamer.LoadAround(TileCentre(0, 0)));
    }
    ASSERT_EQ(reports.size(), 25u);
    // Steps count from zero, so the last of the 25 reports carries 24.
    for (size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(reports[i].second, i);
    EXPECT_EQ(rig.streamer.ResidentTiles().size(), 25u);
    ASSERT_EQ(rig.Count("Load tile ("), 25u);
    const std::regex line(R"(Load tile \(-?\d+,-?\d+\): \d+ entities; tileSeed=\d+ terrain=(Grassland|Desert|Snow|Darkland) feature=(None|House|StoneMarker))");
    for (const std::string& l : rig.log) {
        if (l.rfind("Load tile", 0) == 0) {
            EXPECT_TRUE(std::regex_match(l, line)) << l;
        }
    }
    // The flat ground plates: one entity per tile at least.
    const ResidentTile* origin = rig.streamer.FindResidentTile({0, 0});
    ASSERT_NE(origin, nullptr);
    EXPECT_FALSE(origin->entityIds.empty());
    // The first entity is the ground plate, scaled to the full 128-unit width of a tile.
    EXPECT_EQ(rig.world.FindEntity(origin->entityIds.front())->scale.x, 128.0f);
    EXPECT_TRUE(rig.streamer.Loaded());

    // The same tile again is free.
    rig.log.clear();
    // An offset of 30 and -20 stays inside the tile, which reaches 64 units each way from its
    // centre.
    EXPECT_TRUE(rig.streamer.LoadAround(TileCentre(0, 0, 30.0f, -20.0f)));
    EXPECT_TRUE(rig.log.empty());

    // One tile east, column -2 leaves and column 3 arrives; the 20 tiles in between stay and are
    // not logged again.
    ASSERT_TRUE(rig.streamer.LoadAround(TileCentre(1, 0)));
    EXPECT_EQ(rig.Count("Unload tile ("), 5u);
    EXPECT_EQ(rig.Count("Load tile ("), 5u);
    for (int64_t z = -2; z <= 2; ++z) {
        EXPECT_NE(std::find(rig.log.begin(), rig.log.end(), "Unload tile (-2," + std::to_string(z) + ")"), rig.log.end());
        EXPECT_NE(rig.streamer.FindResidentTile({3, z}), nullptr);
    }
    EXPECT_EQ(rig.streamer.ResidentTiles().size(), 25u);
}

TEST(TileStreamer, UnloadingCallsTheHookBeforeRetiring) {
    World world;
    std::vector<EntityID> ids;
    bool liveAtHook = false;
    // The hook needs the streamer, whose constructor takes the hook. The pointer is filled in
    // before the first LoadAround, so it is set by the time a tile loads or unloads.
    TileStreamer* self = nullptr;
    TileStreamer streamer(world, ObjectDefinitionRegistry::BuiltIn(), 7, {}, [&](TileCoord t, bool on) {
        // Five tiles leave in the move below; one of them is enough to check.
        if (on || !(t == TileCoord{-2, 0})) return;
        const ResidentTile* tile = self->FindResidentTile(t);
        liveAtHook = tile && !tile->entityIds.empty() && world.FindEntity(tile->entityIds.front()) != nullptr;
        // The ids are copied because the tile and its list are gone once the unload is over.
        ids = tile->entityIds;
    });
    self = &streamer;
    ASSERT_TRUE(streamer.LoadAround(TileCentre(0, 0)));
    ASSERT_TRUE(streamer.LoadAround(TileCentre(1, 0)));
    EXPECT_TRUE(liveAtHook);
    ASSERT_FALSE(ids.empty());
    for (EntityID id : ids) EXPECT_EQ(world.FindEntity(id), nullptr);
}

TEST(TileStreamer, ResidentClearance) {
    StreamerRig rig;
    ASSERT_TRUE(rig.streamer.LoadAround(TileCentre(0, 0)));
    // The block's edge is 2.5 tiles from its centre, 320 units, less the margin of 8.
    EXPECT_FLOAT_EQ(rig.streamer.ResidentClearance(TileCentre(0, 0)), 312.0f);

    // At the map's east edge nothing east of tile 64 is ever resident: 10
    // units east of its centre the edge is 54 away, 46 after the margin,
    // which is below the floor.
    StreamerRig edge;
    const auto macro = testing::FlatMacroWorld(7);
    edge.streamer.SetMacroWorld(macro.get());
    ASSERT_TRUE(edge.streamer.LoadAround(TileCentre(64, 0)));
    // Only columns 62 to 64 exist on the map, 3 x 5 tiles.
    EXPECT_EQ(edge.streamer.ResidentTiles().size(), 15u);
    EXPECT_FLOAT_EQ(edge.streamer.ResidentClearance(TileCentre(64, 0, 10.0f, 0.0f)), 70.0f);
    // From tile 63, 30 units west of its centre, the nearest missing ground
    // is tile 61's east edge, 226 - 64 = 162 away.
    EXPECT_FLOAT_EQ(edge.streamer.ResidentClearance(TileCentre(63, 0, -30.0f, 0.0f)), 154.0f);
}

TEST(TileStreamer, AttachAndDetachEntities) {
    StreamerRig rig;
    ASSERT_TRUE(rig.streamer.LoadAround(TileCentre(0, 0)));
    auto make = [&](int64_t tileX) {
        auto e = std::make_unique<Entity>(EntityType::WorldItem);
        e->SetPosition(TileCentre(tileX, 0, 3.0f, 3.0f));
        // The unique_ptr is empty after the move, so the address is kept to read the id once the
        // world owns the entity.
        Entity* raw = e.get();
        rig.world.AddEntity(std::move(e));
        return raw->id;
    };
    const EntityID here = make(0);
    const EntityID east = make(1);
    EXPECT_FALSE(rig.streamer.AttachEntity({0, 0}, east));  // stands in the neighbour
    EXPECT_FALSE(rig.streamer.AttachEntity({9, 9}, here));  // not resident
    EXPECT_FALSE(rig.streamer.AttachEntity({0, 0}, 99999));  // not live
    EXPECT_TRUE(rig.streamer.AttachEntity({0, 0}, here));
    EXPECT_FALSE(rig.streamer.AttachEntity({0, 0}, here));  // already held
    EXPECT_TRUE(rig.streamer.AttachEntity({1, 0}, east));
    EXPECT_TRUE(rig.streamer.DetachEntity({1, 0}, east));
    EXPECT_FALSE(rig.streamer.DetachEntity({1, 0}, east));
    EXPECT_NE(rig.world.FindEntity(east), nullptr);  // detaching does not retire

    // The attached entity dies with its tile.
    ASSERT_TRUE(rig.streamer.LoadAround(TileCentre(5, 0)));
    EXPECT_EQ(rig.world.FindEntity(here), nullptr);
    // Tile (1, 0) is unloaded too, as the new block covers columns 3 to 7, but the detached entity
    // no longer belongs to it and survives.
    EXPECT_NE(rig.world.FindEntity(east), nullptr);
}

}  // namespace
}  // namespace vantrel
