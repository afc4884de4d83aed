/*
 * Applies a settlement world to the finished terrain in two stages. The first rewrites the height
 * map row by row, with worker threads drawing row numbers from a shared counter while the calling
 * thread reports progress. The second reads the reshaped ground to set foundation depths, place
 * lamps and stretch pier posts, so it has to come after the first.
 */
#include "sites/settlement_ground_shaping.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "sites/settlement_geometry.h"
#include "sites/settlement_world.h"
#include "sites/street_lamps.h"

namespace vantrel {

void ShapeHeightMap(const SettlementWorld& world, float* heights, int samples, double size, unsigned threads,
                    const std::function<void(int rowsDone)>& progress) {
    // A single sample would make sampleWorld divide by zero.
    if (samples < 2) return;
    auto sampleWorld = [&](int i) { return size * (static_cast<double>(i) / (samples - 1) - 0.5); };
    auto shapeRow = [&](int r) {
        const double z = sampleWorld(r);
        float* row = heights + static_cast<size_t>(r) * static_cast<size_t>(samples);
        // Each sample is read as the natural height and then overwritten, so a second pass over
        // the same map would shape it twice.
        for (int c = 0; c < samples; ++c) row[c] = world.ShapedHeightAt(WorldPosition::FromWorldXZ(sampleWorld(c), z), row[c]);
    };
    // hardware_concurrency may return 0 when the count is unknown.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(samples));

    if (threads <= 1) {
        for (int r = 0; r < samples; ++r) {
            if (progress && r % 64 == 0) progress(r);
            shapeRow(r);
        }
        if (progress) progress(samples);
        return;
    }

    // Workers take rows in turn; the calling thread only reports progress,
    // so a progress callback that throws (a cancelled build) stops the
    // workers before the exception leaves.
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    auto work = [&] {
        for (int r = next.fetch_add(1); r < samples; r = next.fetch_add(1)) {
            shapeRow(r);
            if (done.fetch_add(1) + 1 == samples) {
                // Taking the mutex keeps the notice from falling between the caller's check of
                // done and its wait.
                std::lock_guard<std::mutex> lock(mutex);
                finished.notify_all();
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) pool.emplace_back(work);
    auto stopAndJoin = [&] {
        // Workers finish the row in hand, then draw a number past the end and leave. They must be
        // joined before pool is destroyed, since destroying a joinable thread ends the program.
        next.store(samples);
        for (std::thread& t : pool) t.join();
    };
    try {
        std::unique_lock<std::mutex> lock(mutex);
        while (done.load() < samples) {
            finished.wait_for(lock, std::chrono::milliseconds(20));
            if (progress) {
                // The callback runs unlocked, so a slow one does not hold up the last worker.
                lock.unlock();
                progress(done.load());
                lock.lock();
            }
        }
    } catch (...) {
        stopAndJoin();
        throw;
    }
    stopAndJoin();
    if (progress) progress(samples);
}

void FitFoundationsToTerrain(SettlementWorld& world, const SettlementTerrainQueries& terrain) {
    for (SettlementBuilding& b : world.buildings) {
        if (!b.raisedFoundation) continue;
        const double x = b.position.WorldX(), z = b.position.WorldZ();
        const double hx = b.HalfExtentX(), hz = b.HalfExtentZ();
        // Starting at floor height means ground above the floor cannot make the foundation
        // shallower.
        double lowest = b.position.localY;
        for (double d = -hz - 1.0; d <= hz + 1.0; d += 1.0) {
            for (double e = -hx - 1.0; e <= hx + 1.0; e += 1.0) {
                lowest = std::min(lowest, static_cast<double>(terrain.groundHeight(PositionAtWorld(x + e, z + d, 0.0f))));
            }
        }
        b.foundationDepth = static_cast<float>(std::max(b.position.localY - lowest + 1.0, 0.8));
    }
    PlaceStreetLamps(world, terrain);
    if (!world.detailedShaping) return;
    // Boxes come in threes, a top piece followed by its two posts.
    for (size_t i = 0; i + 2 < world.pierBoxes.size(); i += 3) {
        const float top = world.pierBoxes[i].centre.localY - 0.15f;
        for (size_t k = i + 1; k <= i + 2; ++k) {
            StaticBox& post = world.pierBoxes[k];
            // Posts go 0.5 into the ground and stay at least 0.2 long even where the ground is
            // high.
            const float bottom = std::min(terrain.groundHeight(post.centre) - 0.5f, top - 0.2f);
            post.size.y = top - bottom;
            post.centre.localY = (top + bottom) / 2.0f;
        }
    }
}

}  // namespace vantrel
