#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/math/tile_coord.h"
#include "streaming/distant/distant_chunk.h"

namespace vantrel {

class MacroWorld;
class WorldSites;

// The cache of distant chunks around the player and the one thread that
// builds them, nearest first. The main thread sets the centre and waits for
// whole squares; the builder fills them. A chunk handed out stays alive
// while its holder keeps it, even once evicted. A builder failure ends the
// builder and is rethrown to every later wait.
class DistantLandscape {
public:
    // Builds one chunk; replaceable so that tests can count or fail builds.
    using ChunkBuilder = std::function<std::shared_ptr<const DistantChunk>(TileCoord)>;

    static constexpr size_t kMaxChunks = 4096;

    // Both worlds are read only and must outlive the landscape. Starts the
    // builder thread (std::system_error when it cannot start).
    DistantLandscape(const MacroWorld& macro, const WorldSites& sites);
    DistantLandscape(const MacroWorld* macro, const WorldSites* sites, ChunkBuilder builder);
    // Stops and joins the builder.
    ~DistantLandscape();
    DistantLandscape(const DistantLandscape&) = delete;
    DistantLandscape& operator=(const DistantLandscape&) = delete;

    // Tiles around the centre that callers wait for, from a range in units:
    // clamp(ceil(range / 128) + 1, 5, 25); 768 gives 7 and 1536 gives 13.
    static int32_t RadiusForRange(float range);

    // Waits until the square of the range's radius around `centre` is cached.
    void BuildAround(TileCoord centre, float range);
    // The same, then the (2r + 1)^2 chunks of the square row by row (z outer,
    // x inner, from -r to r). Every frame: unchanged and cached, it only
    // locks and copies the pointers.
    std::vector<std::shared_ptr<const DistantChunk>> ChunksAround(TileCoord centre, float range);
    // ChunksAround for a caller that keeps its last answer: `chunks` is left
    // as it is when `stamp` marks it as this landscape's answer for the same
    // square, which cannot have changed since (a whole square only changes
    // with the centre or radius); otherwise it is refilled and stamped anew.
    // Stamps are unique in the process, so another landscape's answer, even
    // from the same address, never passes. Throws as ChunksAround does; then
    // `stamp` is 0.
    void RefreshChunksAround(TileCoord centre, float range, std::vector<std::shared_ptr<const DistantChunk>>& chunks,
                             uint64_t& stamp);
    // Moves the request square (radius + 2) and evicts what lies beyond
    // radius + 3; nothing happens when centre and radius are unchanged.
    void SetCentre(TileCoord centre, int32_t radius);

    const MacroWorld* Macro() const { return macro_; }
    const WorldSites* Sites() const { return sites_; }

    // For tests: tiles still requested (the one being built among them)
    // and chunks cached.
    size_t PendingRequests() const;
    size_t CachedChunks() const;

private:
    void Run();
    // Under the lock: waits until the square is cached, the builder failed
    // (rethrown) or the landscape stops.
    void WaitForSquare(std::unique_lock<std::mutex>& lock, TileCoord centre, int32_t radius);

    const MacroWorld* macro_;
    const WorldSites* sites_;
    ChunkBuilder builder_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<TileCoord, std::shared_ptr<const DistantChunk>, TileCoordHasher> cache_;
    std::vector<TileCoord> requests_;  // nearest last: the builder takes from the back
    bool building_ = false;            // the builder holds a request taken from requests_
    TileCoord centre_{};
    int32_t radius_ = -1;
    uint64_t handedStamp_ = 0;  // the stamp of the whole square last handed out, 0 after a move
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace vantrel
