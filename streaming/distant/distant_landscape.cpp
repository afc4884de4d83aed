/*
 * Keeps low-detail tile chunks around a moving centre, built by one background thread and handed
 * out as shared pointers. SetCentre evicts far tiles and queues the absent ones, Run builds them
 * with the mutex released, and WaitForSquare blocks a caller until its square is complete. One
 * mutex guards the cache, the queue, the centre and the flags, and one condition variable carries
 * the news both ways: work or stop to the builder, results or failure to the waiters. A square
 * must be requested through SetCentre before it is waited for, or its tiles may never be built.
 */
#include "streaming/distant/distant_landscape.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace vantrel {
namespace {

// Chebyshev distance in tiles, saturating instead of overflowing at the
// ends of the tile range.
int64_t TileDistance(TileCoord a, TileCoord b) {
    // The subtraction is unsigned because p - q can exceed int64_t: INT64_MAX minus -1 is 2^63,
    // which is then capped at INT64_MAX.
    const auto axis = [](int64_t p, int64_t q) -> int64_t {
        const uint64_t d = p > q ? static_cast<uint64_t>(p) - static_cast<uint64_t>(q)
                                 : static_cast<uint64_t>(q) - static_cast<uint64_t>(p);
        return d > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                                : static_cast<int64_t>(d);
    };
    return std::max(axis(a.x, b.x), axis(a.z, b.z));
}

// centre + (dx, dz), or false where that leaves the tile range.
bool Offset(TileCoord centre, int64_t dx, int64_t dz, TileCoord& out) {
    return TileCoord::CheckedAdd(centre, TileCoord{dx, dz}, out);
}

}  // namespace

DistantLandscape::DistantLandscape(const MacroWorld& macro, const WorldSites& sites)
    : DistantLandscape(&macro, &sites, [&macro, &sites](TileCoord tile) {
          return BuildDistantChunk(macro, sites, tile);
      }) {}

DistantLandscape::DistantLandscape(const MacroWorld* macro, const WorldSites* sites, ChunkBuilder builder)
    : macro_(macro), sites_(sites), builder_(std::move(builder)) {
    cache_.max_load_factor(1.0f);
    cache_.rehash(8);
    // Started in the body, when the mutex, queue and flags that Run uses are already constructed.
    thread_ = std::thread([this] { Run(); });
}

DistantLandscape::~DistantLandscape() {
    {
        // Set under the lock so that the builder cannot test its wait condition, miss the flag and
        // then sleep through the notification. A build in progress still finishes before the join
        // returns.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

int32_t DistantLandscape::RadiusForRange(float range) {
    if (!(range > 512.0f)) return 5;  // also NaN and anything negative
    const double tiles = std::ceil(static_cast<double>(range) / 128.0) + 1.0;
    return static_cast<int32_t>(std::clamp(tiles, 5.0, 25.0));
}

void DistantLandscape::SetCentre(TileCoord centre, int32_t radius) {
    {
        std::lock_guard lock(mutex_);
        // radius_ starts at -1, so the first call gets past this test even for tile (0, 0).
        if (centre == centre_ && radius == radius_) return;
        centre_ = centre;
        radius_ = radius;
        handedStamp_ = 0;
        requests_.clear();
        // Eviction starts one tile further out than requests, so a step of one tile and back does
        // not discard and rebuild the rim. The two request rings beyond the waited radius are
        // usually ready before a move needs them.
        std::erase_if(cache_, [&](const auto& entry) { return TileDistance(entry.first, centre) > radius + 3; });
        const int64_t reach = static_cast<int64_t>(radius) + 2;
        for (int64_t dz = -reach; dz <= reach; ++dz) {
            for (int64_t dx = -reach; dx <= reach; ++dx) {
                TileCoord tile;
                if (Offset(centre, dx, dz, tile) && !cache_.contains(tile)) requests_.push_back(tile);
            }
        }
        std::sort(requests_.begin(), requests_.end(), [&](TileCoord a, TileCoord b) {
            return TileDistance(a, centre) > TileDistance(b, centre);
        });
    }
    changed_.notify_all();
}

void DistantLandscape::Run() {
    std::unique_lock lock(mutex_);
    try {
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || !requests_.empty(); });
            if (stop_) return;
            const TileCoord tile = requests_.back();
            requests_.pop_back();
            // A tile under construction is in neither the queue nor the cache, so a move can queue
            // it a second time; the repeat is dropped here.
            if (cache_.contains(tile)) continue;
            building_ = true;
            // Released so that callers can move the centre or read the cache during a slow build.
            lock.unlock();
            std::shared_ptr<const DistantChunk> chunk = builder_(tile);
            lock.lock();
            building_ = false;
            // The centre may have moved far away while the chunk was built.
            if (TileDistance(tile, centre_) <= radius_ + 3 && cache_.size() < kMaxChunks) {
                // At the largest radius from RadiusForRange, 25, at most 57 x 57 = 3249 tiles lie
                // within radius + 3, below the cap of 4096.
                cache_[tile] = std::move(chunk);
            }
            changed_.notify_all();
        }
    } catch (...) {
        // A throw from builder_ arrives with the mutex released, one from the cache or queue with
        // it held.
        if (!lock.owns_lock()) lock.lock();
        building_ = false;
        failure_ = std::current_exception();
        changed_.notify_all();
    }
}

void DistantLandscape::WaitForSquare(std::unique_lock<std::mutex>& lock, TileCoord centre, int32_t radius) {
    changed_.wait(lock, [&] {
        if (failure_ || stop_) return true;
        for (int64_t dz = -radius; dz <= radius; ++dz) {
            for (int64_t dx = -radius; dx <= radius; ++dx) {
                TileCoord tile;
                // Positions outside the tile range are skipped as in SetCentre, which never queues
                // them; waiting for one would never end.
                if (Offset(centre, dx, dz, tile) && !cache_.contains(tile)) return false;
            }
        }
        return true;
    });
    if (failure_) std::rethrow_exception(failure_);
}

void DistantLandscape::BuildAround(TileCoord centre, float range) {
    const int32_t radius = RadiusForRange(range);
    // SetCentre locks the same non-recursive mutex, so it has to run before the lock below is
    // taken.
    SetCentre(centre, radius);
    std::unique_lock lock(mutex_);
    WaitForSquare(lock, centre, radius);
}

std::vector<std::shared_ptr<const DistantChunk>> DistantLandscape::ChunksAround(TileCoord centre, float range) {
    const int32_t radius = RadiusForRange(range);
    SetCentre(centre, radius);
    std::unique_lock lock(mutex_);
    WaitForSquare(lock, centre, radius);
    std::vector<std::shared_ptr<const DistantChunk>> chunks;
    chunks.reserve(static_cast<size_t>(2 * radius + 1) * static_cast<size_t>(2 * radius + 1));
    for (int64_t dz = -radius; dz <= radius; ++dz) {
        for (int64_t dx = -radius; dx <= radius; ++dx) {
            TileCoord tile;
            // Skipped tiles leave no gap, so an index gives a position only away from the edge:
            // there radius 5 yields 121 pointers with the centre at index 60.
            if (!Offset(centre, dx, dz, tile)) continue;  // beyond the edge of the tile range
            chunks.push_back(cache_.at(tile));            // out_of_range only when stopping
        }
    }
    return chunks;
}

void DistantLandscape::RefreshChunksAround(TileCoord centre, float range,
                                           std::vector<std::shared_ptr<const DistantChunk>>& chunks, uint64_t& stamp) {
    static std::atomic<uint64_t> lastStamp{0};
    SetCentre(centre, RadiusForRange(range));
    {
        std::lock_guard lock(mutex_);
        // Only the latest stamp matches, so two callers holding separate vectors for one square
        // make each other refill.
        if (stamp != 0 && stamp == handedStamp_ && !failure_ && !stop_) return;
    }
    stamp = 0;
    chunks = ChunksAround(centre, range);
    std::lock_guard lock(mutex_);
    // Only the main thread moves the centre; tested all the same.
    if (centre_ == centre && radius_ == RadiusForRange(range)) handedStamp_ = stamp = ++lastStamp;
}

size_t DistantLandscape::PendingRequests() const {
    std::lock_guard lock(mutex_);
    return requests_.size() + (building_ ? 1 : 0);
}

size_t DistantLandscape::CachedChunks() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

}  // namespace vantrel
