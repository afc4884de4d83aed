#include "streaming/worker/tile_prep_worker.h"

#include <atomic>
#include <system_error>
#include <utility>

namespace vantrel {

namespace {

// Process-wide: every worker's generation is larger than every earlier one's.
std::atomic<uint64_t> g_nextGeneration{1};

constexpr size_t kMaxReady = 2;  // each holds a 4 MiB image

}  // namespace

uint64_t TilePrepWorker::PeekNextGeneration() { return g_nextGeneration.load(); }

TilePrepWorker::TilePrepWorker(const MacroWorld& macro, const WorldSites* sites, uint64_t worldSeed,
                               std::shared_ptr<const TerrainMaterialSet> materials)
    : TilePrepWorker(
          [&macro, sites, worldSeed, set = materials.get()](TileCoord tile, uint64_t generation) {
              return PrepareTile(macro, sites, worldSeed, tile, *set, generation);
          },
          materials) {}

TilePrepWorker::TilePrepWorker(PrepareFn prepare, std::shared_ptr<const TerrainMaterialSet> materials)
    : prepare_(std::move(prepare)), materials_(std::move(materials)), generation_(g_nextGeneration.fetch_add(1)) {
    wanted_.max_load_factor(1.0f);
    thread_ = std::thread([this] { Run(); });
}

TilePrepWorker::~TilePrepWorker() noexcept(false) {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
        wanted_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id()) {
            throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
        }
        thread_.join();
    }
    ready_.clear();
}

void TilePrepWorker::Enqueue(const std::vector<TileCoord>& order, const std::vector<TileCoord>& resident) {
    std::vector<std::unique_ptr<PreparedTile>> dropped;
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        wanted_.clear();
        wanted_.insert(order.begin(), order.end());
        for (auto it = ready_.begin(); it != ready_.end();) {
            if (wanted_.count((*it)->Coord()) == 0) {
                dropped.push_back(std::move(*it));
                it = ready_.erase(it);
            } else {
                ++it;
            }
        }
        queue_.clear();
        std::unordered_set<TileCoord, TileCoordHasher> excluded(resident.begin(), resident.end());
        if (busy_) excluded.insert(current_);
        for (const auto& tile : ready_) excluded.insert(tile->Coord());
        for (TileCoord tile : order) {
            if (excluded.insert(tile).second) queue_.push_back(tile);
        }
    }
    wake_.notify_one();
    // `dropped` goes out of scope here, after the lock: 4 MiB frees each.
}

std::unique_ptr<PreparedTile> TilePrepWorker::Collect() {
    std::unique_ptr<PreparedTile> tile;
    {
        std::lock_guard lock(mutex_);
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        if (ready_.empty()) return nullptr;
        tile = std::move(ready_.front());
        ready_.erase(ready_.begin());
    }
    wake_.notify_one();  // room for the worker again
    return tile;
}

TilePrepStats TilePrepWorker::Stats() const {
    std::lock_guard lock(mutex_);
    return {queue_.size(), ready_.size(), busy_};
}

void TilePrepWorker::Run() noexcept {
    // Nothing may leave a thread but its end: what fails here outside one
    // tile's preparation (memory that ran out) ends the worker and travels
    // to the main thread with the next Collect.
    try {
        Serve();
    } catch (...) {
        std::lock_guard lock(mutex_);
        busy_ = false;
        failure_ = std::current_exception();
    }
}

void TilePrepWorker::Serve() {
    for (;;) {
        TileCoord tile;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || (!queue_.empty() && ready_.size() < kMaxReady); });
            if (stop_) return;
            tile = queue_.front();
            queue_.erase(queue_.begin());
            busy_ = true;
            current_ = tile;
        }
        std::unique_ptr<PreparedTile> result;
        try {
            result = prepare_(tile, generation_);
        } catch (...) {
            // An exception must not end the program from this thread: it
            // travels to the main thread with the tile instead.
            result = std::make_unique<PreparedTile>();
            result->tileData.coord = tile;
            result->generation = generation_;
            result->failure = std::current_exception();
        }
        std::unique_ptr<PreparedTile> discarded;
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            if (result) {
                if (!stop_ && wanted_.count(tile) != 0) {
                    ready_.push_back(std::move(result));
                } else {
                    discarded = std::move(result);
                }
            }
        }
    }
}

}  // namespace vantrel
