#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/catalogue/terrain_material_set.h"
#include "core/math/tile_coord.h"
#include "core/math/world_position.h"
#include "streaming/preparation/prepared_tile.h"
#include "streaming/streamer/resident_tile.h"
#include "streaming/worker/tile_prep_worker.h"

namespace vantrel {

class MacroWorld;
class ObjectDefinitionRegistry;
class TileStreamer;
class World;
class WorldSites;

// Writes one start-up diagnostic line with the streamer's counters (the
// application installs it; empty: nothing is written). `world` may be null.
using StreamerDiagnosticHook =
    std::function<void(const std::string& message, const TileStreamer& streamer, const World* world, uint64_t textures)>;

// The set of resident tiles of the outdoor world: a 5 x 5 block around the
// player, or around each of at most two anchors. Orders the missing tiles
// nearest first for the preparation worker, commits at most one finished
// tile per frame, evicts what is no longer wanted, and keeps the settlement
// buildings, street lamps and dungeon entrances of resident tiles alive.
// Main thread only. Owned by the game session with its outdoor World, which
// it must not outlive.
class TileStreamer {
public:
    using ResidentMap = std::unordered_map<TileCoord, ResidentTile, TileCoordHasher>;

    TileStreamer(World& world, const ObjectDefinitionRegistry& registry, uint64_t worldSeed,
                 TileEntityHook entityHook = {}, TileResidencyHook residencyHook = {});
    ~TileStreamer();
    TileStreamer(const TileStreamer&) = delete;
    TileStreamer& operator=(const TileStreamer&) = delete;

    // The terrain and layout, set once they exist (not owned). They must not
    // change while a worker runs.
    void SetMacroWorld(const MacroWorld* macro) {
        macro_ = macro;
        steady_ = false;
    }
    void SetWorldSites(const WorldSites* sites) {
        sites_ = sites;
        steady_ = false;
    }
    const MacroWorld* Macro() const { return macro_; }
    const WorldSites* Sites() const { return sites_; }
    uint64_t WorldSeed() const { return worldSeed_; }

    // The game-wide residency test: null when the tile is not resident. The
    // pointer stays valid until that tile is evicted.
    const ResidentTile* FindResidentTile(TileCoord tile) const;
    const ResidentMap& ResidentTiles() const { return resident_; }

    // Streaming: recomputes the wanted tiles around the player, evicts the
    // unwanted and hands the rest, nearest first, to the worker. Does
    // nothing without a worker or while paused, nor when the last update
    // found every wanted tile resident and nothing has changed since: the
    // player is in the same tile, no tile came or went, the anchors, the
    // worker and the site worlds are the same.
    void UpdateFocus(const WorldPosition& player);
    // At most one finished tile that is still wanted and of the current
    // worker; stale tiles are destroyed. A tile whose preparation failed is
    // held back until the player's tile changes and its exception rethrown.
    // The taken tile is not asked of the worker again until it is committed
    // or abandoned.
    std::unique_ptr<PreparedTile> TakeReadyTile();
    // True while the tile is in the load order and not resident: a taken
    // tile that is no longer awaited must not be committed.
    bool AwaitsTile(TileCoord tile) const { return Contains(loadOrder_, tile) && !IsResident(tile); }
    // Makes a taken tile resident: content entities, outdoor dressing, the
    // residency hook, then reconciliation. A tile no longer awaited (a pause
    // emptied the load order, or a synchronous load made it resident while
    // it waited) is destroyed instead and false returned. On an exception
    // every entity made for the tile is retired, the tile stays out and is
    // held back like a failed preparation; the exception propagates.
    bool CommitPreparedTile(std::unique_ptr<PreparedTile> tile);
    // The caller dropped the tile it took without committing it: the worker
    // may be asked for it again.
    void AbandonTakenTile() { taken_.reset(); }

    // Synchronous load around a position (see tile_streamer_load_around.cpp).
    bool LoadAround(const WorldPosition& position);

    void StartWorker(std::shared_ptr<const TerrainMaterialSet> materials);
    void StopWorker();
    // Pause stops streaming (the player is inside an interior) and drops
    // the load order; Resume lets the next focus update stream again.
    void Pause();
    void Resume();
    bool HasWorker() const { return worker_ != nullptr; }
    bool IsPaused() const { return paused_; }
    const TilePrepWorker* Worker() const { return worker_.get(); }

    // Sorted, without duplicates; more than two distinct anchors throw
    // std::invalid_argument "LAN supports two streaming centres" and change
    // nothing. A change clears the loaded flag.
    void SetAnchors(std::vector<TileCoord> anchors);
    const std::vector<TileCoord>& Anchors() const { return anchors_; }

    // Ties an entity's life to a resident tile. Attaching fails for a tile
    // not resident, an id not live, an entity standing in another tile or
    // an id some tile already holds; detaching does not retire.
    bool AttachEntity(TileCoord tile, EntityID id);
    bool DetachEntity(TileCoord tile, EntityID id);

    // Distance from the position to the nearest ground that is not resident
    // around it, less 8, at least 70.
    float ResidentClearance(const WorldPosition& position) const;

    // The wanted tiles: the 5 x 5 blocks around the anchors (or the
    // position's tile), dz outer, dx inner, without duplicates or tiles whose
    // centre is off the macro map. False on tile-number overflow.
    bool ComputeWantedTiles(const WorldPosition& position, std::vector<TileCoord>& out) const;

    // Brings the settlement buildings, street lamps and dungeon entrances in
    // line with the resident tiles.
    void SyncSiteEntities();

    const std::vector<TileCoord>& LoadOrder() const { return loadOrder_; }
    const std::vector<TileCoord>& WantedTiles() const { return wanted_; }
    TileCoord CompleteFocus() const { return completeFocus_; }
    bool Loaded() const { return loaded_; }
    // Callers that need the next synchronous load to run in full.
    void ClearLoaded() { loaded_ = false; }

    // Site entity maps: building index, lamp-post index or dungeon site
    // index to the root entity that lives while one of its tiles is resident.
    const std::unordered_map<uint64_t, EntityID>& BuildingEntities() const { return buildingEntities_; }
    const std::unordered_map<uint64_t, EntityID>& LampEntities() const { return lampEntities_; }
    const std::unordered_map<uint64_t, EntityID>& DungeonEntities() const { return dungeonEntities_; }

    // Tiles held back after a failed preparation or commit while the
    // player's tile stays the same.
    const std::vector<TileCoord>& HeldBackTiles() const { return heldBack_; }

    // Steps in which the session held the player back at the last good
    // position because the tile ahead was not resident yet; the session
    // step counts them.
    uint64_t heldBackSteps = 0;

    // Writes a diagnostic line through the hook, when one is installed.
    void Diagnostic(const std::string& message, const World* world, uint64_t textures) const;
    StreamerDiagnosticHook diagnosticHook;

private:
    void ReconcileResidency();
    void UnloadTile(TileCoord tile);
    void HoldBack(TileCoord tile);
    // Retires every entity of the tile's list and every entity made since
    // `firstId` (what a failing step had made before it threw).
    void RetirePartialTile(ResidentTile& tile, uint64_t firstId);
    // Content and dressing of a tile not yet inserted; all-or-nothing.
    void InstantiateTile(ResidentTile& tile);
    void SyncBuildings(const class SettlementWorld& settlements);
    bool IsResident(TileCoord tile) const { return resident_.count(tile) != 0; }
    // The site worlds as the macro world holds them now (null without one).
    std::pair<const void*, const void*> SiteWorlds() const;
    static bool Contains(const std::vector<TileCoord>& list, TileCoord tile) {
        return std::find(list.begin(), list.end(), tile) != list.end();
    }

    const WorldSites* sites_ = nullptr;
    const MacroWorld* macro_ = nullptr;
    std::unordered_map<uint64_t, EntityID> buildingEntities_;
    std::unordered_map<uint64_t, EntityID> dungeonEntities_;
    std::unordered_map<uint64_t, EntityID> lampEntities_;
    std::unique_ptr<TilePrepWorker> worker_;
    bool paused_ = false;
    std::vector<TileCoord> loadOrder_;
    std::vector<TileCoord> wanted_;
    TileCoord focus_;
    World* world_;
    const ObjectDefinitionRegistry* registry_;
    uint64_t worldSeed_;
    TileEntityHook entityHook_;
    TileResidencyHook residencyHook_;
    ResidentMap resident_;
    TileCoord completeFocus_;
    bool loaded_ = false;
    std::vector<TileCoord> anchors_;
    std::vector<TileCoord> heldBack_;
    TileCoord heldBackFocus_;
    // Taken from the worker and not yet committed (its texture goes up over
    // two frames, while the session's steps keep updating the focus).
    std::optional<TileCoord> taken_;
    // Every wanted tile of focus_ was resident at the last focus update,
    // nothing taken or held back, and the site entities were brought in
    // line with the site worlds recorded here: a focus update from the same
    // tile would change nothing, and is skipped (it ran twice a frame, at a
    // third of a millisecond in a city). Whatever changes the residency,
    // the anchors or the worker clears it.
    bool steady_ = false;
    std::pair<const void*, const void*> syncedSiteWorlds_{nullptr, nullptr};
};

}  // namespace vantrel
