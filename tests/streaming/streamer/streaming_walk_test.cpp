// A walk through a generated world with the preparation worker running, as
// the frame loop drives it: focus, at most one tile taken and committed per
// frame. Slow (one world per test process), so one test checks it all.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "core/world/world.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/content/dressing/support/content_test_world.h"
#include "tests/streaming/support/streaming_fixture.h"

namespace vantrel {
namespace {

// The entity ids the streamer accounts for: tile lists and site roots.
std::set<EntityID> AccountedRoots(const TileStreamer& streamer, const World& world) {
    std::set<EntityID> roots;
    for (const auto& [coord, tile] : streamer.ResidentTiles()) {
        for (EntityID id : tile.entityIds) {
            EXPECT_NE(world.FindEntity(id), nullptr) << "tile list names a dead entity";
            EXPECT_TRUE(roots.insert(id).second) << "an id in two lists";
        }
    }
    for (const auto* map : {&streamer.BuildingEntities(), &streamer.LampEntities(), &streamer.DungeonEntities()}) {
        for (const auto& [index, id] : *map) EXPECT_TRUE(roots.insert(id).second);
    }
    return roots;
}

// Every live entity hangs from an accounted root.
void ExpectNoOrphans(const TileStreamer& streamer, const World& world) {
    const std::set<EntityID> roots = AccountedRoots(streamer, world);
    size_t orphans = 0;
    for (const auto& e : world.Entities()) {
        if (e->retired) continue;
        const Entity* at = e.get();
        while (at && roots.count(at->id) == 0 && at->parentId != 0) at = world.FindEntity(at->parentId);
        if (!at || roots.count(at->id) == 0) {
            ++orphans;
            ADD_FAILURE() << "orphan entity " << e->id << " " << e->definitionId;
        }
        if (orphans > 5) return;
    }
}

TEST(StreamingWalk, WorkerStreamsAColumnAtATimeWithoutOrphans) {
    const testing::ContentTestWorld& w = testing::SharedContentWorld();
    const auto materials = testing::FlatMaterials();
    World world;
    TileStreamer streamer(world, ObjectDefinitionRegistry::BuiltIn(), w.macro->Seed());
    streamer.SetMacroWorld(w.macro.get());
    streamer.SetWorldSites(w.sites.get());

    const TileCoord city = testing::FirstCityTile(w);
    WorldPosition player = testing::TileCentre(city.x - 3, city.z);
    ASSERT_TRUE(streamer.LoadAround(player));
    ASSERT_EQ(streamer.ResidentTiles().size(), 25u);
    streamer.StartWorker(materials);

    const WorldPosition start = player;
    size_t commits = 0;
    bool comparedPixels = false;
    for (int frame = 0; frame < 200000; ++frame) {
        streamer.UpdateFocus(player);
        size_t taken = 0;
        if (std::unique_ptr<PreparedTile> tile = streamer.TakeReadyTile()) {
            ++taken;
            if (!comparedPixels) {
                // The worker's image equals what the renderer composes for a
                // tile loaded synchronously.
                TilePrepTimings timings;
                EXPECT_EQ(tile->terrainPixels,
                          ComposeTileTerrainPixels(*w.macro, w.sites.get(), tile->Coord(), *materials, timings));
                comparedPixels = true;
            }
            streamer.CommitPreparedTile(std::move(tile));
        }
        EXPECT_LE(taken, 1u);
        commits += taken;
        ASSERT_LE(streamer.ResidentTiles().size(), 25u);

        const bool walked = WorldPosition::PlanarDistance(start, player) >= 600.0;
        if (!walked) {
            // Step east, held back while the next tile is not resident (as
            // the session holds the player).
            WorldPosition next = player;
            next.localX += 2.0f;
            next.Normalize();
            if (streamer.FindResidentTile(next.Tile())) player = next;
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const TilePrepStats stats = streamer.Worker()->Stats();
        if (streamer.ResidentTiles().size() == 25 && stats.queued == 0 && !stats.generating && stats.prepared == 0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Five tiles east (600 units from a tile centre ends 88 units into the
    // fifth): five new columns of five.
    EXPECT_EQ(player.Tile(), (TileCoord{city.x + 2, city.z}));
    EXPECT_EQ(commits, 25u);
    EXPECT_TRUE(comparedPixels);
    for (int64_t dz = -2; dz <= 2; ++dz) {
        for (int64_t dx = -2; dx <= 2; ++dx) {
            EXPECT_NE(streamer.FindResidentTile({player.tileX + dx, player.tileZ + dz}), nullptr);
        }
    }
    EXPECT_FALSE(streamer.BuildingEntities().empty()) << "the walk should reach the city";
    ExpectNoOrphans(streamer, world);

    // A tile made on the worker equals the same tile loaded synchronously.
    World syncWorld;
    TileStreamer sync(syncWorld, ObjectDefinitionRegistry::BuiltIn(), w.macro->Seed());
    sync.SetMacroWorld(w.macro.get());
    sync.SetWorldSites(w.sites.get());
    ASSERT_TRUE(sync.LoadAround(player));
    const ResidentTile* a = streamer.FindResidentTile(player.Tile());
    const ResidentTile* b = sync.FindResidentTile(player.Tile());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->flora, b->flora);
    EXPECT_EQ(a->rocks, b->rocks);
    EXPECT_EQ(a->water, b->water);
    EXPECT_EQ(a->heightMesh->vertices.size(), b->heightMesh->vertices.size());
    EXPECT_EQ(a->entityIds.size(), b->entityIds.size());
    ExpectNoOrphans(sync, syncWorld);

    streamer.StopWorker();
    EXPECT_EQ(streamer.ResidentTiles().size(), 25u);
}

}  // namespace
}  // namespace vantrel
