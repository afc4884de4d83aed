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

}  // namespace
}  // namespace vantrel
