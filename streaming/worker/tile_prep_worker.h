#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "content/catalogue/terrain_material_set.h"
#include "core/math/tile_coord.h"
#include "streaming/preparation/prepared_tile.h"

namespace vantrel {

class MacroWorld;
class WorldSites;

// A snapshot of the worker's state.
struct TilePrepStats {
    size_t queued = 0;
    size_t prepared = 0;     // finished tiles waiting to be collected
    bool generating = false;  // a tile is being prepared right now
};

// One background thread that prepares the tiles the main thread asks for,
// nearest first, and holds at most two finished tiles until they are
// collected. A tile no longer wanted is thrown away, whether queued, being
// prepared or finished. Every public operation is for the main thread; the
// macro world, layout and materials must not change while the worker lives.
class TilePrepWorker {
public:
    // What prepares one tile; PrepareTile unless a test supplies its own.
    using PrepareFn = std::function<std::unique_ptr<PreparedTile>(TileCoord tile, uint64_t generation)>;

    // Takes the next generation number and starts the thread; a thread that
    // cannot start throws std::system_error and no worker exists.
    TilePrepWorker(const MacroWorld& macro, const WorldSites* sites, uint64_t worldSeed,
                   std::shared_ptr<const TerrainMaterialSet> materials);
    TilePrepWorker(PrepareFn prepare, std::shared_ptr<const TerrainMaterialSet> materials);
    // Stops and joins the thread: waits for at most one preparation, whose
    // tile is discarded. Throws std::system_error when called on the worker
    // thread itself.
    ~TilePrepWorker() noexcept(false);

    TilePrepWorker(const TilePrepWorker&) = delete;
    TilePrepWorker& operator=(const TilePrepWorker&) = delete;

    // Replaces the request: `order` (nearest first) becomes the wanted set
    // and, less resident, in-progress, ready and repeated tiles, the queue.
    // Ready tiles no longer wanted are destroyed (outside the lock).
    void Enqueue(const std::vector<TileCoord>& order, const std::vector<TileCoord>& resident);
    // The oldest finished tile, or null. A tile whose preparation threw
    // comes back with its failure set and no content. A failure of the
    // worker itself (outside any one tile's preparation) ended its thread and
    // is thrown here, once.
    std::unique_ptr<PreparedTile> Collect();
    TilePrepStats Stats() const;

    // Fixed at construction; no lock needed.
    uint64_t Generation() const { return generation_; }

    // The process-wide counter's next value, for tests that check the order.
    static uint64_t PeekNextGeneration();

private:
    void Run() noexcept;
    void Serve();

    PrepareFn prepare_;
    std::shared_ptr<const TerrainMaterialSet> materials_;
    uint64_t generation_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<TileCoord> queue_;
    std::vector<std::unique_ptr<PreparedTile>> ready_;
    std::unordered_set<TileCoord, TileCoordHasher> wanted_;
    bool stop_ = false;
    bool busy_ = false;
    TileCoord current_;
    std::exception_ptr failure_;  // the thread's own failure, for Collect
    std::thread thread_;  // last: started once every field above exists
};

}  // namespace vantrel
