// The streamer with its preparation worker on a macro world without relief:
// quick tiles, real threads.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/world/world.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/streaming/support/streaming_fixture.h"

namespace vantrel {
namespace {

using testing::TileCentre;

// Runs frames (focus, one tile taken and committed) until `done` holds, for
// at most five minutes: sanitised builds on a busy machine are slow.
template <class Done>
bool RunFrames(TileStreamer& streamer, const WorldPosition& player, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < deadline) {
        streamer.UpdateFocus(player);
        if (auto tile = streamer.TakeReadyTile()) streamer.CommitPreparedTile(std::move(tile));
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(TileStreamerWorker, TwoAnchorsKeepFiftyTiles) {
    const auto macro = testing::FlatMacroWorld(7);  // outlives the worker that reads it
    testing::StreamerRig rig;
    rig.streamer.SetMacroWorld(macro.get());
    rig.streamer.SetAnchors({{10, 0}, {0, 0}});
    rig.streamer.StartWorker(testing::FlatMaterials());
    ASSERT_TRUE(RunFrames(rig.streamer, TileCentre(0, 0), [&] { return rig.streamer.ResidentTiles().size() == 50; }));
    EXPECT_NE(rig.streamer.FindResidentTile({12, 2}), nullptr);
    EXPECT_EQ(rig.streamer.CompleteFocus(), (TileCoord{0, 0}));

    rig.streamer.SetAnchors({});
    ASSERT_TRUE(RunFrames(rig.streamer, TileCentre(0, 0), [&] { return rig.streamer.ResidentTiles().size() == 25; }));
    EXPECT_EQ(rig.streamer.FindResidentTile({10, 0}), nullptr);
    // Each unloaded tile told the hook before going.
    size_t off = 0;
    for (const auto& [tile, on] : rig.residency) off += on ? 0 : 1;
    EXPECT_EQ(off, 25u);
}

// Once every wanted tile is resident, updates from the same tile are
// skipped; a door (pause and resume) or a step into the next tile must
// still bring the load order back and stream the new column.
TEST(TileStreamerWorker, AStreamedNeighbourhoodFollowsTheDoorAndTheNextStep) {
    const auto macro = testing::FlatMacroWorld(7);  // outlives the worker that reads it
    testing::StreamerRig rig;
    TileStreamer& streamer = rig.streamer;
    streamer.SetMacroWorld(macro.get());
    streamer.StartWorker(testing::FlatMaterials());
    ASSERT_TRUE(RunFrames(streamer, TileCentre(0, 0), [&] { return streamer.ResidentTiles().size() == 25; }));
    streamer.UpdateFocus(TileCentre(0, 0, 30.0f, -20.0f));
    EXPECT_EQ(streamer.LoadOrder().size(), 25u);

    streamer.Pause();
    EXPECT_TRUE(streamer.LoadOrder().empty());
    streamer.Resume();
    streamer.UpdateFocus(TileCentre(0, 0));
    EXPECT_EQ(streamer.LoadOrder().size(), 25u);
    EXPECT_EQ(streamer.ResidentTiles().size(), 25u);

    ASSERT_TRUE(RunFrames(streamer, TileCentre(1, 0), [&] { return streamer.FindResidentTile({3, 2}) != nullptr; }));
    EXPECT_EQ(streamer.FindResidentTile({-2, 0}), nullptr);
    EXPECT_EQ(streamer.CompleteFocus(), (TileCoord{1, 0}));
    streamer.StopWorker();
}

TEST(TileStreamerWorker, AFailingCommitIsHeldBackUntilThePlayerMoves) {
    // Tile (0, 0) carries the house; the hook refuses its door after the
    // rest of the house exists.
    const auto macro = testing::FlatMacroWorld(7);  // outlives the worker that reads it
    World world;
    int refusals = 0;
    TileStreamer streamer(world, ObjectDefinitionRegistry::BuiltIn(), 7, [&](Entity& e, const TileData&) {
        if (e.definitionId == "wooden_door") {
            ++refusals;
            throw std::runtime_error("door refused");
        }
    });
    streamer.SetMacroWorld(macro.get());
    streamer.StartWorker(testing::FlatMaterials());
    const WorldPosition player = TileCentre(0, 0);
    bool threw = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < deadline && (!threw || streamer.ResidentTiles().size() < 24)) {
        streamer.UpdateFocus(player);
        try {
            if (auto tile = streamer.TakeReadyTile()) streamer.CommitPreparedTile(std::move(tile));
        } catch (const std::runtime_error&) {
            threw = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(threw);
    ASSERT_EQ(streamer.ResidentTiles().size(), 24u);
    EXPECT_EQ(streamer.FindResidentTile({0, 0}), nullptr);
    EXPECT_EQ(streamer.HeldBackTiles(), (std::vector<TileCoord>{{0, 0}}));
    // Nothing of the failed tile is left alive.
    size_t accounted = 0;
    for (const auto& [coord, tile] : streamer.ResidentTiles()) accounted += tile.entityIds.size();
    EXPECT_EQ(world.LiveEntityCount(), accounted);

    // While the player stays, the tile is not prepared again.
    for (int frame = 0; frame < 50; ++frame) {
        streamer.UpdateFocus(player);
        EXPECT_EQ(streamer.TakeReadyTile(), nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(streamer.Worker()->Stats().queued, 0u);

    // A new player tile lifts the hold.
    streamer.UpdateFocus(TileCentre(1, 0));
    EXPECT_TRUE(streamer.HeldBackTiles().empty());
    streamer.StopWorker();
}


// The game takes a tile in one frame and commits it in the next, while the
// session's steps update the focus in between, and the player may walk
// through a door (a pause) or be teleported (a synchronous load) meanwhile.
TEST(TileStreamerWorker, ATakenTileIsPreparedOnceAndCommittedOnlyWhileAwaited) {
    const auto macro = testing::FlatMacroWorld(7);  // outlives the worker that reads it
    testing::StreamerRig rig;
    TileStreamer& streamer = rig.streamer;
    streamer.SetMacroWorld(macro.get());
    ASSERT_TRUE(streamer.LoadAround(TileCentre(0, 0)));
    streamer.StartWorker(testing::FlatMaterials());
    const WorldPosition east = TileCentre(1, 0);
    // Two finished tiles of the new column fill the worker, which then waits
    // with the rest queued; each take lets it prepare one more.
    const auto full = [&] {
        const TilePrepStats stats = streamer.Worker()->Stats();
        return stats.prepared == 2 && !stats.generating;
    };
    const auto waitFull = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!full() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return full();
    };
    streamer.UpdateFocus(east);
    ASSERT_TRUE(waitFull());
    ASSERT_EQ(streamer.Worker()->Stats().queued, 3u);
    std::unique_ptr<PreparedTile> held = streamer.TakeReadyTile();
    ASSERT_NE(held, nullptr);
    streamer.UpdateFocus(east);
    ASSERT_TRUE(waitFull());
    EXPECT_EQ(streamer.Worker()->Stats().queued, 2u) << "the taken tile was asked for again";

    // Through a door and out again before the commit: the neighbourhood stays.
    const size_t resident = streamer.ResidentTiles().size();
    ASSERT_EQ(resident, 20u);
    streamer.Pause();
    streamer.Resume();
    streamer.CommitPreparedTile(std::move(held));
    EXPECT_EQ(streamer.ResidentTiles().size(), resident);

    // Teleported onto the held tile: it is resident already and its first
    // entities keep their owner.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    do {
        streamer.UpdateFocus(east);
        held = streamer.TakeReadyTile();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (!held && std::chrono::steady_clock::now() < deadline);
    ASSERT_NE(held, nullptr);
    const TileCoord coord = held->Coord();
    streamer.Pause();
    ASSERT_TRUE(streamer.LoadAround(east));
    streamer.Resume();
    streamer.UpdateFocus(east);
    const std::vector<EntityID> first = streamer.FindResidentTile(coord)->entityIds;
    streamer.CommitPreparedTile(std::move(held));
    EXPECT_EQ(streamer.FindResidentTile(coord)->entityIds, first);
    size_t arrivals = 0;
    for (const auto& [tile, on] : rig.residency) arrivals += tile == coord && on ? 1 : 0;
    EXPECT_EQ(arrivals, 1u);
    size_t accounted = 0;
    for (const auto& [c, tile] : streamer.ResidentTiles()) accounted += tile.entityIds.size();
    EXPECT_EQ(rig.world.LiveEntityCount(), accounted);
    streamer.StopWorker();
}

}  // namespace
}  // namespace vantrel
