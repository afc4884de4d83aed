/*
 * Keeps the block of outdoor tiles around the player, or around the anchors, resident and drops
 * the rest. UpdateFocus works out the wanted tiles, sorts them by distance, reconciles what is
 * resident and queues the remainder with the worker; TakeReadyTile collects a finished tile, and
 * CommitPreparedTile turns it into entities and inserts it into resident_. A tile's entityIds list
 * ties those entities to it: unloading the tile retires them. loadOrder_ gates both taking and
 * committing, so emptying it in Pause or StopWorker turns away tiles still on their way. Code that
 * changes residency, anchors or the worker must clear steady_, or UpdateFocus may return early.
 */
#include "streaming/streamer/tile_streamer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "actors/art/character_art_registry.h"
#include "content/dressing/outdoor/outdoor_dressing.h"
#include "core/world/world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "streaming/streamer/tile_content.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

// The measures of the horse art as the texture loader left them: the
// carriage horses are drawn at the horse's height from them. Without the
// art the horses keep their default size.
CharacterFrameSize HorseFrameSize() {
    const CharacterArtRegistry& art = CharacterArtRegistry::Instance();
    if (!art.Has("horse")) return {};
    const CharacterAppearance& horse = art.Appearance("horse");
    return {horse.cropWidth, horse.cropHeight, horse.referenceHeight};
}

// Squared planar distance from the player to a tile's centre in the
// player's tile frame; 1e30 for a tile more than 8 tiles away.
double LoadDistance(TileCoord tile, const WorldPosition& player) {
    WorldPosition centre;
    centre.tileX = tile.x;
    centre.tileZ = tile.z;
    Vec3 in;
    if (!centre.InTileFrame(player.Tile(), in)) return 1e30;
    // With the player at local x 10, the tile one step east has its centre at x 128, so dx is 118
    // and contributes 13924. The root is not taken, since the result only serves for ordering.
    const double dx = static_cast<double>(in.x) - static_cast<double>(player.localX);
    const double dz = static_cast<double>(in.z) - static_cast<double>(player.localZ);
    return dx * dx + dz * dz;
}

}  // namespace

TileStreamer::TileStreamer(World& world, const ObjectDefinitionRegistry& registry, uint64_t worldSeed,
                           TileEntityHook entityHook, TileResidencyHook residencyHook)
    : world_(&world),
      registry_(&registry),
      worldSeed_(worldSeed),
      entityHook_(std::move(entityHook)),
      residencyHook_(std::move(residencyHook)),
      resident_(8) {
    resident_.max_load_factor(1.0f);
}

TileStreamer::~TileStreamer() = default;

// The map's elements keep their address when it rehashes, so a returned pointer survives the
// loading of other tiles.
const ResidentTile* TileStreamer::FindResidentTile(TileCoord tile) const {
    const auto found = resident_.find(tile);
    return found == resident_.end() ? nullptr : &found->second;
}

bool TileStreamer::ComputeWantedTiles(const WorldPosition& position, std::vector<TileCoord>& out) const {
    // Cleared first, so a caller that gets false is left with an empty list rather than a partial
    // one.
    out.clear();
    std::vector<TileCoord> centres = anchors_;
    // The position only matters without anchors; once anchors are set, the blocks are centred on
    // them alone.
    if (centres.empty()) centres.push_back(position.Tile());
    std::vector<TileCoord> list;
    for (TileCoord centre : centres) {
        for (int64_t dz = -2; dz <= 2; ++dz) {
            for (int64_t dx = -2; dx <= 2; ++dx) {
                TileCoord tile;
                if (!TileCoord::CheckedAdd(centre, {dx, dz}, tile)) return false;
                if (macro_) {
                    WorldPosition centrePoint;
                    centrePoint.tileX = tile.x;
                    centrePoint.tileZ = tile.z;
                    // Only the tile numbers are set, so the point tested is the tile's centre; a
                    // tile off the macro map is left out without failing the whole list.
                    if (!MacroMapUV(centrePoint)) continue;
                }
                // Blocks of two nearby anchors overlap: with centres one tile apart in x they
                // share 20 tiles, and the list holds 30 instead of 50.
                if (!Contains(list, tile)) list.push_back(tile);
            }
        }
    }
    out = std::move(list);
    return true;
}

// The pointers serve only as identities to compare with syncedSiteWorlds_: a replaced settlement
// or dungeon world ends the steady state even when the player stands still.
std::pair<const void*, const void*> TileStreamer::SiteWorlds() const {
    if (!macro_) return {nullptr, nullptr};
    return {macro_->Settlements().get(), macro_->Dungeons().get()};
}

void TileStreamer::UpdateFocus(const WorldPosition& player) {
    if (!worker_ || paused_) return;
    if (steady_ && player.Tile() == focus_ && SiteWorlds() == syncedSiteWorlds_) return;
    steady_ = false;
    std::vector<TileCoord> wanted;
    // On overflow the previous wanted list and load order stay in force, and steady_ is already
    // false, so the next update tries again.
    if (!ComputeWantedTiles(player, wanted)) return;
    wanted_ = std::move(wanted);
    focus_ = player.Tile();
    // Held-back tiles get another chance once the player has entered a different tile.
    if (!heldBack_.empty() && !(heldBackFocus_ == focus_)) heldBack_.clear();
    loadOrder_ = wanted_;
    std::vector<double> distance(loadOrder_.size());
    std::vector<size_t> index(loadOrder_.size());
    for (size_t i = 0; i < loadOrder_.size(); ++i) {
        index[i] = i;
        distance[i] = LoadDistance(loadOrder_[i], player);
    }
    // Indices are sorted instead of tiles so that distance stays parallel to the unsorted list.
    // Equal distances, including several tiles at 1e30, keep the order of ComputeWantedTiles.
    std::stable_sort(index.begin(), index.end(), [&](size_t a, size_t b) { return distance[a] < distance[b]; });
    std::vector<TileCoord> sorted;
    sorted.reserve(index.size());
    for (size_t i : index) sorted.push_back(wanted_[i]);
    loadOrder_ = std::move(sorted);

    // Evicts before the request is built, so the resident list sent to the worker holds no tile
    // that is about to go.
    ReconcileResidency();

    std::vector<TileCoord> request;
    request.reserve(loadOrder_.size());
    for (TileCoord tile : loadOrder_) {
        if (!Contains(heldBack_, tile)) request.push_back(tile);
    }
    std::vector<TileCoord> resident;
    resident.reserve(resident_.size() + 1);
    for (const auto& [coord, tile] : resident_) resident.push_back(coord);
    // The taken tile is in neither the worker's hands nor resident_; listing it as resident keeps
    // it from being prepared a second time.
    if (taken_) resident.push_back(*taken_);
    worker_->Enqueue(request, resident);
    // Set last, because the reconciliation above clears the flag whenever it unloads a tile.
    steady_ = !taken_ && heldBack_.empty() &&
              std::all_of(wanted_.begin(), wanted_.end(), [this](TileCoord t) { return IsResident(t); });
}

void TileStreamer::ReconcileResidency() {
    if (std::all_of(wanted_.begin(), wanted_.end(), [this](TileCoord t) { return IsResident(t); })) {
        completeFocus_ = focus_;
    }
    // Collected first, because UnloadTile erases from resident_ and would invalidate the iterator
    // of a loop over it.
    std::vector<TileCoord> unwanted;
    for (const auto& [coord, tile] : resident_) {
        if (!Contains(loadOrder_, coord)) unwanted.push_back(coord);
    }
    for (TileCoord tile : unwanted) UnloadTile(tile);
    SyncSiteEntities();
}

std::unique_ptr<PreparedTile> TileStreamer::TakeReadyTile() {
    if (!worker_ || paused_) return nullptr;
    std::unique_ptr<PreparedTile> tile = worker_->Collect();
    // The generation is checked before the failure, so an error from an outdated request is
    // dropped and does not hold its tile back.
    if (!tile || tile->generation != worker_->Generation()) return nullptr;
    if (tile->failure) {
        HoldBack(tile->Coord());
        std::rethrow_exception(tile->failure);
    }
    if (!Contains(loadOrder_, tile->Coord()) || IsResident(tile->Coord())) return nullptr;
    // One 5 x 5 block per centre: 25 without anchors or with one, 50 with two. At the cap, room is
    // made by evicting one unwanted tile; if there is none, the new tile is dropped.
    const size_t cap = 25 * std::max<size_t>(1, anchors_.size());
    if (resident_.size() >= cap) {
        if (!Contains(wanted_, tile->Coord())) return nullptr;
        const auto unwanted = std::find_if(resident_.begin(), resident_.end(),
                                           [this](const auto& entry) { return !Contains(wanted_, entry.first); });
        if (unwanted == resident_.end()) return nullptr;
        UnloadTile(unwanted->first);
    }
    taken_ = tile->Coord();
    steady_ = false;
    return tile;
}

bool TileStreamer::CommitPreparedTile(std::unique_ptr<PreparedTile> prepared) {
    if (!prepared) return false;
    // Released before anything below can throw or return, so no outcome leaves the tile marked as
    // taken.
    if (taken_ == prepared->Coord()) taken_.reset();
    if (prepared->failure) {
        HoldBack(prepared->Coord());
        std::rethrow_exception(prepared->failure);
    }
    // Made resident twice, a tile's first entities would lose their owner;
    // made resident unwanted, the reconciliation below would unload every
    // tile outside the (emptied) load order.
    if (!AwaitsTile(prepared->Coord())) return false;
    ResidentTile tile;
    tile.tile = prepared->Coord();
    tile.tileData = prepared->tileData;
    tile.heightMesh = std::move(prepared->heightMesh);
    tile.flora = std::move(prepared->flora);
    tile.water = std::move(prepared->water);
    tile.rocks = std::move(prepared->rocks);
    // Set before the tile is instantiated, because the content step depends on it: a settled world
    // gets no stone house.
    tile.settledWorld = macro_ && SettlementWorldOf(*macro_) != nullptr;
    try {
        // Runs while the tile is still outside resident_, so a failure leaves no half-built tile
        // for FindResidentTile to return.
        InstantiateTile(tile);
    } catch (...) {
        HoldBack(tile.tile);
        throw;
    }
    // Copied out because the tile is moved from on the next line.
    const TileCoord coord = tile.tile;
    resident_.insert_or_assign(coord, std::move(tile));
    steady_ = false;
    // Called after the insertion, so the hook can already look the tile up; UnloadTile calls it
    // before the erasure for the same reason.
    if (residencyHook_) residencyHook_(coord, true);
    ReconcileResidency();
    return true;
}

void TileStreamer::InstantiateTile(ResidentTile& tile) {
    // Entity ids count upwards, so this mark separates what existed before from what this tile
    // makes.
    const uint64_t firstId = world_->NextId();
    try {
        PopulateTileContent(*world_, tile, *registry_, entityHook_);
        if (macro_) {
            const std::vector<EntityID> dressing =
                DressTileOutdoors(*world_, tile.tile, tile.tileData.tileSeed, *macro_, sites_, HorseFrameSize());
            tile.entityIds.insert(tile.entityIds.end(), dressing.begin(), dressing.end());
        }
    } catch (...) {
        // Whatever the tile had made would otherwise outlive it and be made
        // again when the tile comes back.
        RetirePartialTile(tile, firstId);
        throw;
    }
}

void TileStreamer::RetirePartialTile(ResidentTile& tile, uint64_t firstId) {
    for (EntityID id : tile.entityIds) world_->RetireEntity(id);
    tile.entityIds.clear();
    // Covers entities missing from the list, such as those made by a dressing step that threw
    // before returning its ids.
    for (uint64_t id = firstId; id < world_->NextId(); ++id) world_->RetireEntity(static_cast<EntityID>(id));
}

void TileStreamer::HoldBack(TileCoord tile) {
    // The list belongs to one focus tile; entries from an earlier one are dropped before the new
    // tile is added.
    if (!(heldBackFocus_ == focus_)) heldBack_.clear();
    heldBackFocus_ = focus_;
    if (!Contains(heldBack_, tile)) heldBack_.push_back(tile);
    steady_ = false;
}

void TileStreamer::UnloadTile(TileCoord coord) {
    const auto found = resident_.find(coord);
    if (found == resident_.end()) return;
    if (residencyHook_) residencyHook_(coord, false);
    for (EntityID id : found->second.entityIds) world_->RetireEntity(id);
    resident_.erase(found);
    steady_ = false;
}

void TileStreamer::StartWorker(std::shared_ptr<const TerrainMaterialSet> materials) {
    paused_ = false;
    steady_ = false;
    // An existing worker is kept and the passed materials are then ignored; without a macro world
    // no worker is made, and UpdateFocus keeps returning at once.
    if (!worker_ && macro_) {
        worker_ = std::make_unique<TilePrepWorker>(*macro_, sites_, worldSeed_, std::move(materials));
    }
}

void TileStreamer::StopWorker() {
    // Moved out first, so worker_ is already null while the worker is being destroyed. Resident
    // tiles and their entities stay.
    std::unique_ptr<TilePrepWorker> worker = std::move(worker_);
    worker.reset();
    loadOrder_.clear();
    taken_.reset();
    paused_ = false;
    steady_ = false;
}

void TileStreamer::Pause() {
    paused_ = true;
    steady_ = false;
    loadOrder_.clear();
    taken_.reset();
    // Empty lists replace the outstanding request. Tiles already resident are kept, and the first
    // focus update after Resume asks for the missing ones again.
    if (worker_) worker_->Enqueue({}, {});
}

void TileStreamer::Resume() {
    paused_ = false;
    steady_ = false;
}

void TileStreamer::SetAnchors(std::vector<TileCoord> anchors) {
    // Sorting puts duplicates side by side for std::unique and makes the comparison with anchors_
    // independent of the caller's order. Three entries (2,0), (1,0), (2,0) shrink to two and pass
    // the limit.
    std::sort(anchors.begin(), anchors.end(),
              [](TileCoord a, TileCoord b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    anchors.erase(std::unique(anchors.begin(), anchors.end()), anchors.end());
    if (anchors.size() > 2) throw std::invalid_argument("LAN supports two streaming centres");
    if (anchors == anchors_) return;
    anchors_ = std::move(anchors);
    loaded_ = false;
    steady_ = false;
}

bool TileStreamer::AttachEntity(TileCoord coord, EntityID id) {
    const auto found = resident_.find(coord);
    if (found == resident_.end()) return false;
    const Entity* e = world_->FindEntity(id);
    if (!e || !(e->position.Tile() == coord)) return false;
    // An id may stand in one tile's list only; otherwise the first tile to unload would retire an
    // entity another still holds.
    for (const auto& [other, tile] : resident_) {
        if (std::find(tile.entityIds.begin(), tile.entityIds.end(), id) != tile.entityIds.end()) return false;
    }
    found->second.entityIds.push_back(id);
    return true;
}

bool TileStreamer::DetachEntity(TileCoord coord, EntityID id) {
    const auto found = resident_.find(coord);
    if (found == resident_.end()) return false;
    std::vector<EntityID>& ids = found->second.entityIds;
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return false;
    ids.erase(it);
    return true;
}

float TileStreamer::ResidentClearance(const WorldPosition& position) const {
    const double lx = position.localX;
    const double lz = position.localZ;
    // 320 is two and a half tiles of 128, the distance from the middle of the block to its edge.
    // This is the bound when all 25 tiles are resident: 320 at the tile's centre, giving 312 after
    // the margin.
    double e = 320.0 - std::max(std::fabs(lx), std::fabs(lz));
    for (int64_t dz = -2; dz <= 2; ++dz) {
        for (int64_t dx = -2; dx <= 2; ++dx) {
            TileCoord tile;
            if (!TileCoord::CheckedAdd(position.Tile(), {dx, dz}, tile)) continue;
            if (IsResident(tile)) continue;
            // Distance to the near edge of a missing tile, negative while the position lies within
            // its span on that axis and then counted as 0. From local (0, 0), a missing tile at dx
            // 2, dz 0 gives 256 - 64 = 192, and the result is 184.
            const double ex = std::fabs(static_cast<double>(dx) * 128.0 - lx) - 64.0;
            const double ez = std::fabs(static_cast<double>(dz) * 128.0 - lz) - 64.0;
            e = std::min(e, std::hypot(std::max(ex, 0.0), std::max(ez, 0.0)));
        }
    }
    return static_cast<float>(std::max(70.0, e - 8.0));
}

void TileStreamer::Diagnostic(const std::string& message, const World* world, uint64_t textures) const {
    if (diagnosticHook) diagnosticHook(message, *this, world, textures);
}

}  // namespace vantrel
