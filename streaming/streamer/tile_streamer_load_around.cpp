/*
 * Brings the wanted tiles in on the calling thread, for the times when no worker is streaming. It
 * shares resident_, ComputeWantedTiles and InstantiateTile with the streaming path but builds
 * height mesh, vegetation and water itself, and it syncs the site entities once at the end instead
 * of after each tile. completeFocus_ and loaded_ record the finished load, so a repeat call from
 * the same tile returns at once.
 */
#include <algorithm>
#include <string>

#include "content/dressing/flora/tile_vegetation.h"
#include "core/progress/generation_progress.h"
#include "core/world/world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

std::string TileLabel(TileCoord tile) { return "(" + std::to_string(tile.x) + "," + std::to_string(tile.z) + ")"; }

}  // namespace

bool TileStreamer::LoadAround(const WorldPosition& position) {
    // With a running worker this only updates the focus; true then does not mean that the tiles
    // are resident yet.
    if (worker_ && !paused_) {
        UpdateFocus(position);
        return true;
    }
    if (loaded_ && completeFocus_ == position.Tile()) return true;
    std::vector<TileCoord> wanted;
    if (!ComputeWantedTiles(position, wanted)) return false;

    std::vector<TileCoord> unwanted;
    for (const auto& [coord, tile] : resident_) {
        if (std::find(wanted.begin(), wanted.end(), coord) == wanted.end()) unwanted.push_back(coord);
    }
    // Evicting first also leaves only wanted tiles in resident_, so its size below is a true count
    // of finished tiles: 0 of 25 on a fresh start.
    for (TileCoord coord : unwanted) {
        UnloadTile(coord);
        world_->Log("Unload tile " + TileLabel(coord));
    }

    for (TileCoord coord : wanted) {
        if (IsResident(coord)) continue;
        ReportGenerationProgress("Building resident terrain and collision", resident_.size(), wanted.size(), 0.92,
                                 0.97);
        ResidentTile tile;
        tile.tile = coord;
        tile.tileData = macro_ ? OriginTileDataFor(worldSeed_, coord) : TileDataFor(worldSeed_, coord);
        tile.settledWorld = macro_ && SettlementWorldOf(*macro_) != nullptr;
        const uint64_t firstId = world_->NextId();
        try {
            // The content comes before the flora here (the worker builds the
            // flora first); both orders give the same tile.
            if (macro_) tile.heightMesh = std::make_unique<TileHeightMesh>(BuildTileHeightMesh(*macro_, coord, sites_));
            TileVegetation vegetation;
            if (macro_) vegetation = PrepareTileVegetation(*macro_, sites_, coord);
            // Rocks and height mesh must be in place before InstantiateTile: the content step
            // makes entities from the rocks and adds a flat ground plate when there is no mesh.
            tile.rocks = vegetation.rocks;
            InstantiateTile(tile);
            ReportGenerationProgress("Preparing resident foliage", resident_.size(), wanted.size(), 0.92, 0.97);
            if (macro_) {
                tile.flora = std::move(vegetation.flora);
                tile.water = PlaceTileAquaticPlants(*macro_, sites_, coord);
            }
        } catch (...) {
            // Needed besides the cleanup in InstantiateTile because flora and water are placed
            // after it has succeeded. Tiles finished earlier stay resident, and a later full run
            // skips them.
            RetirePartialTile(tile, firstId);
            throw;
        }
        // Read before the move below, for the log line.
        const size_t entities = tile.entityIds.size();
        const TileData data = tile.tileData;
        resident_.insert_or_assign(coord, std::move(tile));
        steady_ = false;
        if (residencyHook_) residencyHook_(coord, true);
        world_->Log("Load tile " + TileLabel(coord) + ": " + std::to_string(entities) +
                    " entities; tileSeed=" + std::to_string(data.tileSeed) +
                    " terrain=" + std::string(TerrainKindName(static_cast<uint32_t>(data.terrain))) +
                    " feature=" + std::string(TileFeatureName(static_cast<uint32_t>(data.feature))));
    }

    ReportGenerationProgress("Preparing settlement geometry and collision", 0, 1, 0.97, 0.98);
    completeFocus_ = position.Tile();
    loaded_ = true;
    // One pass over the complete set, so a building reaching into several new tiles is looked at
    // once.
    SyncSiteEntities();
    if (CurrentGenerationProgress()) Diagnostic("Resident terrain, foliage and collision complete", world_, 0);
    ReportGenerationProgress("Preparing settlement geometry and collision", 1, 1, 0.97, 0.98);
    return true;
}

}  // namespace vantrel
