// The distant-landscape cache with a stand-in chunk builder: the squares it
// waits for, what it requests and evicts, dropped late chunks, failures.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "streaming/distant/distant_landscape.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// Counts builds and can hold the build of one tile until released.
struct BuildLog {
    std::mutex mutex;
    std::condition_variable released;
    std::atomic<int> builds{0};
    TileCoord held{INT64_MIN, INT64_MIN};
    bool holding = false;
    std::atomic<bool> heldStarted{false};
    TileCoord failing{INT64_MIN, INT64_MIN};

    DistantLandscape::ChunkBuilder Builder() {
        return [this](TileCoord tile) {
            if (tile == held) {
                std::unique_lock lock(mutex);
                heldStarted = true;
                released.wait(lock, [this] { return !holding; });
            }
            if (tile == failing) throw std::runtime_error("chunk failed");
            ++builds;
            auto chunk = std::make_shared<DistantChunk>();
            chunk->tile = tile;
            return std::shared_ptr<const DistantChunk>(chunk);
        };
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            holding = false;
        }
        released.notify_all();
    }
};

// Polls until the builder has nothing left to do.
void WaitIdle(const DistantLandscape& landscape, const BuildLog& log, int builds) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while ((landscape.PendingRequests() != 0 || log.builds.load() < builds) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
}

TEST(DistantLandscape, RadiusFromRange) {
    const struct {
        float range;
        int32_t radius;
    } cases[] = {{768.0f, 7}, {1536.0f, 13}, {512.0f, 5}, {0.0f, 5}, {-300.0f, 5}, {513.0f, 6}, {1e9f, 25}};
    for (const auto& c : cases) EXPECT_EQ(DistantLandscape::RadiusForRange(c.range), c.radius) << c.range;
}

TEST(DistantLandscape, ChunksAroundReturnsTheSquareRowByRowAndRequestsAMargin) {
    BuildLog log;
    DistantLandscape landscape(nullptr, nullptr, log.Builder());
    const TileCoord centre{10, -4};
    const auto chunks = landscape.ChunksAround(centre, 768.0f);
    ASSERT_EQ(chunks.size(), 225u);
    EXPECT_EQ(chunks.front()->tile, (TileCoord{3, -11}));
    EXPECT_EQ(chunks[1]->tile, (TileCoord{4, -11}));
    EXPECT_EQ(chunks.back()->tile, (TileCoord{17, 3}));
    WaitIdle(landscape, log, 361);
    EXPECT_EQ(log.builds.load(), 361);  // the 19 x 19 square, each tile once
    EXPECT_EQ(landscape.CachedChunks(), 361u);

    // Unchanged and cached: the same pointers, and the builder is not asked again.
    EXPECT_EQ(landscape.ChunksAround(centre, 768.0f), chunks);
    EXPECT_EQ(landscape.PendingRequests(), 0u);
    EXPECT_EQ(log.builds.load(), 361);

    // One tile east: nothing is evicted and only the new column is built.
    landscape.BuildAround({11, -4}, 768.0f);
    WaitIdle(landscape, log, 380);
    EXPECT_EQ(log.builds.load(), 361 + 19);
    EXPECT_EQ(landscape.CachedChunks(), 380u);

    // Far away: everything beyond radius + 3 goes.
    landscape.BuildAround({200, 200}, 768.0f);
    WaitIdle(landscape, log, 380 + 361);
    EXPECT_EQ(landscape.CachedChunks(), 361u);
}

TEST(DistantLandscape, TheFullRangeWaitsForTheRadius13Square) {
    BuildLog log;
    DistantLandscape landscape(nullptr, nullptr, log.Builder());
    const auto chunks = landscape.ChunksAround({0, 0}, 1536.0f);
    ASSERT_EQ(chunks.size(), 729u);  // 27 x 27
    EXPECT_EQ(chunks.front()->tile, (TileCoord{-13, -13}));
    EXPECT_EQ(chunks.back()->tile, (TileCoord{13, 13}));
    WaitIdle(landscape, log, 961);
    EXPECT_EQ(log.builds.load(), 961);  // 31 x 31 with the margin
}

TEST(DistantLandscape, AChunkFinishedAfterTheCentreMovedAwayIsDropped) {
    BuildLog log;
    log.held = {0, 0};
    log.holding = true;
    DistantLandscape landscape(nullptr, nullptr, log.Builder());
    landscape.SetCentre({0, 0}, 1);  // nearest first: (0, 0) is built first and held
    while (!log.heldStarted) std::this_thread::sleep_for(1ms);
    landscape.SetCentre({100, 0}, 1);
    log.Release();
    const auto chunks = landscape.ChunksAround({100, 0}, 0.0f);  // radius 5
    WaitIdle(landscape, log, 1 + 225);
    for (const auto& c : landscape.ChunksAround({100, 0}, 0.0f)) EXPECT_NE(c->tile, (TileCoord{0, 0}));
    EXPECT_EQ(landscape.CachedChunks(), 15u * 15u);  // the radius-5 margin square only
}

TEST(DistantLandscape, ABuilderFailureIsRethrownToEveryLaterWait) {
    BuildLog log;
    log.failing = {1, 1};
    DistantLandscape landscape(nullptr, nullptr, log.Builder());
    EXPECT_THROW(landscape.ChunksAround({0, 0}, 768.0f), std::runtime_error);
    EXPECT_THROW(landscape.BuildAround({0, 0}, 768.0f), std::runtime_error);
    EXPECT_THROW(landscape.ChunksAround({50, 50}, 768.0f), std::runtime_error);
}

TEST(DistantLandscape, AKeptAnswerIsRefilledWhenTheSquareMovesAnotherLandscapeAnswersOrTheBuilderFails) {
    BuildLog log;
    log.held = {9, 0};  // in the margin: the square is whole while it is held
    log.holding = true;
    DistantLandscape landscape(nullptr, nullptr, log.Builder());
    std::vector<std::shared_ptr<const DistantChunk>> chunks;
    uint64_t stamp = 0;
    landscape.RefreshChunksAround({0, 0}, 768.0f, chunks, stamp);
    ASSERT_EQ(chunks, landscape.ChunksAround({0, 0}, 768.0f));
    ASSERT_NE(stamp, 0u);

    // Kept: even a list the caller changed stays, which shows it is not refilled.
    const uint64_t first = stamp;
    chunks.pop_back();
    landscape.RefreshChunksAround({0, 0}, 768.0f, chunks, stamp);
    EXPECT_EQ(chunks.size(), 224u);
    EXPECT_EQ(stamp, first);

    // Another centre or range, or another landscape's stamp: refilled.
    const struct {
        TileCoord centre;
        float range;
        size_t count;
        TileCoord front;
    } moves[] = {{{1, 0}, 768.0f, 225u, {-6, -7}}, {{1, 0}, 0.0f, 121u, {-4, -5}}, {{0, 0}, 768.0f, 225u, {-7, -7}}};
    for (const auto& m : moves) {
        chunks.pop_back();
        landscape.RefreshChunksAround(m.centre, m.range, chunks, stamp);
        ASSERT_EQ(chunks.size(), m.count) << m.centre.x << " " << m.range;
        EXPECT_EQ(chunks.front()->tile, m.front);
        EXPECT_EQ(chunks, landscape.ChunksAround(m.centre, m.range));
    }
    {
        BuildLog otherLog;
        DistantLandscape other(nullptr, nullptr, otherLog.Builder());
        uint64_t otherStamp = 0;
        std::vector<std::shared_ptr<const DistantChunk>> otherChunks;
        other.RefreshChunksAround({0, 0}, 768.0f, otherChunks, otherStamp);
        EXPECT_NE(otherStamp, stamp);
        std::vector<std::shared_ptr<const DistantChunk>> mine = chunks;
        other.RefreshChunksAround({0, 0}, 768.0f, mine, stamp);
        EXPECT_EQ(mine, otherChunks);
    }

    // The held margin chunk fails: the kept answer no longer passes.
    landscape.RefreshChunksAround({0, 0}, 768.0f, chunks, stamp);
    {
        std::lock_guard lock(log.mutex);
        log.failing = log.held;
    }
    log.Release();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (;;) {
        try {
            landscape.BuildAround({0, 0}, 768.0f);
        } catch (const std::runtime_error&) {
            break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_THROW(landscape.RefreshChunksAround({0, 0}, 768.0f, chunks, stamp), std::runtime_error);
    EXPECT_EQ(stamp, 0u);
}

TEST(DistantLandscape, TheEdgeOfTheTileRangeIsNeverPassed) {
    BuildLog log;
    DistantLandscape landscape(nullptr, nullptr, log.Builder());
    const auto chunks = landscape.ChunksAround({INT64_MAX, 0}, 0.0f);
    EXPECT_EQ(chunks.size(), 6u * 11u);  // only the columns at or below the last tile
    for (const auto& c : chunks) EXPECT_LE(c->tile.x, INT64_MAX);
}

}  // namespace
}  // namespace vantrel
