/*
 * Drives a TilePrepWorker with a preparation that blocks until the test lets it go, so that queue,
 * tile in progress and finished tiles can be checked at known moments. Gate records each tile on
 * the worker's thread before it blocks; the test waits for that record, changes the order with
 * Enqueue, opens the gate and polls Stats before it calls Collect. The gate is declared before the
 * worker in each test, because the preparation points back to it and the worker's destructor may
 * still be waiting for it.
 */
#include "streaming/worker/tile_prep_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vantrel {
namespace {

// A stand-in preparation that the test can hold at a gate and that records
// what it prepared.
class Gate {
public:
    TilePrepWorker::PrepareFn Prepare() {
        return [this](TileCoord tile, uint64_t generation) {
            std::unique_lock lock(mutex_);
            // Recorded before the wait, so AwaitStarted can return while the tile is still held.
            started_.push_back(tile);
            changed_.notify_all();
            // The wait gives up the mutex, which lets Open and Started run meanwhile. Once open,
            // the gate stays open and later tiles pass straight through.
            changed_.wait(lock, [this] { return open_; });
            // Thrown before a PreparedTile exists, so whatever comes back for this tile was made
            // by the worker itself.
            if (tile.x == 13) throw std::runtime_error("tile 13 cannot be prepared");
            auto p = std::make_unique<PreparedTile>();
            p->tileData.coord = tile;
            p->generation = generation;
            return p;
        };
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until n preparations have started.
    void AwaitStarted(size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_.size() >= n; });
    }
    std::vector<TileCoord> Started() {
        std::lock_guard lock(mutex_);
        return started_;
    }

private:
    std::mutex mutex_;
    // Shared by the held preparation and by AwaitStarted, which wait for different things; hence
    // notify_all.
    std::condition_variable changed_;
    bool open_ = false;
    std::vector<TileCoord> started_;
};

// Polls until the condition holds (the worker signals nothing when a tile is ready).
template <class F>
bool Eventually(F f) {
    // At least five seconds in all before giving up, as each failed try sleeps a millisecond or
    // more.
    for (int i = 0; i < 5000; ++i) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::shared_ptr<const TerrainMaterialSet> NoMaterials() { return std::make_shared<TerrainMaterialSet>(); }

TEST(TilePrepWorker, GenerationsOnlyGrow) {
    Gate gate;
    gate.Open();
    // Peeking uses no number up, so the first worker gets exactly this one. The test compares with
    // it rather than with a constant, since workers of other tests in the process take numbers
    // too.
    const uint64_t next = TilePrepWorker::PeekNextGeneration();
    uint64_t first = 0;
    {
        TilePrepWorker a(gate.Prepare(), NoMaterials());
        first = a.Generation();
    }
    TilePrepWorker b(gate.Prepare(), NoMaterials());
    EXPECT_EQ(first, next);
    EXPECT_EQ(b.Generation(), next + 1);
}

TEST(TilePrepWorker, QueueSkipsResidentRepeatedAndBusyTiles) {
    Gate gate;
    TilePrepWorker worker(gate.Prepare(), NoMaterials());
    // The repeated (1, 0) and the resident (2, 0) fall out, which leaves three tiles: one in
    // progress and two queued.
    worker.Enqueue({{0, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}}, {{2, 0}});
    gate.AwaitStarted(1);  // (0, 0) is being prepared
    EXPECT_EQ(worker.Stats().queued, 2u);
    EXPECT_TRUE(worker.Stats().generating);
    worker.Enqueue({{0, 0}, {1, 0}, {3, 0}}, {});
    EXPECT_EQ(worker.Stats().queued, 2u);  // (0, 0) is in progress
    gate.Open();
    // Two ready tiles and the worker waits for a collection.
    ASSERT_TRUE(Eventually([&] { return worker.Stats().prepared == 2 && !worker.Stats().generating; }));
    EXPECT_EQ(worker.Stats().queued, 1u);
    // Time for a worker that does not wait to start (3, 0); the count of started tiles must stay
    // at two.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gate.Started().size(), 2u);
    auto tile = worker.Collect();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Coord(), (TileCoord{0, 0}));
    EXPECT_EQ(tile->generation, worker.Generation());
    // Collecting (0, 0) makes room, so (3, 0) leaves the queue and two tiles are ready again.
    ASSERT_TRUE(Eventually([&] { return worker.Stats().prepared == 2 && worker.Stats().queued == 0; }));
    EXPECT_EQ(gate.Started(), (std::vector<TileCoord>{{0, 0}, {1, 0}, {3, 0}}));
}

TEST(TilePrepWorker, UnwantedTilesAreDropped) {
    Gate gate;
    TilePrepWorker worker(gate.Prepare(), NoMaterials());
    worker.Enqueue({{5, 5}, {6, 6}}, {});
    gate.AwaitStarted(1);
    // An empty order empties the queue; the tile in progress is discarded.
    worker.Enqueue({}, {});
    EXPECT_EQ(worker.Stats().queued, 0u);
    gate.Open();
    // The wait comes first because Collect would also return null for a tile that is merely
    // unfinished.
    ASSERT_TRUE(Eventually([&] { return !worker.Stats().generating; }));
    EXPECT_EQ(worker.Collect(), nullptr);

    worker.Enqueue({{7, 7}}, {});
    ASSERT_TRUE(Eventually([&] { return worker.Stats().prepared == 1; }));
    worker.Enqueue({{8, 8}}, {});  // the ready tile is no longer wanted
    // The count is 1 before and after the exchange, so only the coordinate checked below tells
    // which tile is ready.
    ASSERT_TRUE(Eventually([&] { return worker.Stats().prepared == 1; }));
    auto tile = worker.Collect();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Coord(), (TileCoord{8, 8}));
}

TEST(TilePrepWorker, AFailingPreparationComesBackWithItsError) {
    Gate gate;
    gate.Open();
    TilePrepWorker worker(gate.Prepare(), NoMaterials());
    worker.Enqueue({{13, 0}, {14, 0}}, {});
    // The failed tile counts as prepared and keeps its place in the order, ahead of (14, 0).
    ASSERT_TRUE(Eventually([&] { return worker.Stats().prepared == 2; }));
    auto failed = worker.Collect();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->Coord(), (TileCoord{13, 0}));
    ASSERT_TRUE(failed->failure);
    EXPECT_THROW(std::rethrow_exception(failed->failure), std::runtime_error);
    auto next = worker.Collect();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->failure);
}

TEST(TilePrepWorker, StoppingWaitsForTheTileInProgress) {
    Gate gate;
    std::atomic<bool> destroyed{false};
    // Declared outside the block so that it outlives the worker and can be joined after the flag
    // is set.
    std::thread opener;
    {
        TilePrepWorker worker(gate.Prepare(), NoMaterials());
        worker.Enqueue({{1, 1}}, {});
        gate.AwaitStarted(1);
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            // A destructor that returned early would let the test set the flag within these 30 ms,
            // and this check would see it.
            EXPECT_FALSE(destroyed.load());
            gate.Open();
        });
    }
    destroyed = true;
    opener.join();
}

}  // namespace
}  // namespace vantrel
