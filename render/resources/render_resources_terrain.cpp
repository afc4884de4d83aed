#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/progress/generation_progress.h"
#include "render/resources/png_texture.h"
#include "render/resources/render_resources.h"
#include "render/scene/terrain_geometry_cache.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "streaming/preparation/prepared_tile.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/terrain/parallel_rows.h"

namespace vantrel {

namespace {

GLint MinFilter(int32_t mode) {
    switch (mode) {
        case 0: return GL_NEAREST;
        case 2: return GL_LINEAR_MIPMAP_LINEAR;
        default: return GL_NEAREST_MIPMAP_LINEAR;
    }
}

std::string TerrainLabel(TileCoord tile) {
    return "Terrain texture " + std::to_string(tile.x) + "," + std::to_string(tile.z);
}

}  // namespace

GLuint RenderResources::StartTileTexture(const std::vector<uint8_t>& pixels, std::vector<uint8_t>& level) {
    if (pixels.size() != kTileImageBytes) throw std::invalid_argument("Terrain texture needs 1024 x 1024 RGBA pixels");
    // An error left by earlier, unrelated calls would otherwise be blamed on
    // this upload.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(terrainFilter_));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTileImageSize, kTileImageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    level = NextMipLevel(kTileImageSize, kTileImageSize, pixels);
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, kTileImageSize / 2, kTileImageSize / 2, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.data());
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        throw std::runtime_error("Terrain texture upload failed");
    }
    return texture;
}

void RenderResources::FinishTileTexture(GLuint texture, std::vector<uint8_t> level) {
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The rest of the chain, each level from the one above it, as
    // UploadMipChain makes it.
    int32_t side = kTileImageSize / 2;
    GLint index = 1;
    while (side > 1) {
        level = NextMipLevel(side, side, level);
        side /= 2;
        ++index;
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        throw std::runtime_error("Terrain texture upload failed");
    }
}

void RenderResources::RegisterTileTexture(TileCoord tile, GLuint texture) {
    if (const auto old = tileTextures_.find(tile); old != tileTextures_.end()) glDeleteTextures(1, &old->second);
    tileTextures_[tile] = texture;
}

GLuint RenderResources::UploadTileTexture(TileCoord tile, const std::vector<uint8_t>& pixels) {
    CheckOwnerThread();
    std::vector<uint8_t> level;
    const GLuint texture = StartTileTexture(pixels, level);
    FinishTileTexture(texture, std::move(level));
    RegisterTileTexture(tile, texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    return texture;
}

void RenderResources::EvictTerrain(const TileStreamer& streamer) {
    CheckOwnerThread();
    streamingLive_ = streamer.HasWorker() && !streamer.IsPaused();
    const MacroWorld* macro = streamer.Macro();
    const bool settlements = macro && SettlementWorldOf(*macro) != nullptr;
    const bool dungeons = macro && DungeonWorldOf(*macro) != nullptr;
    const bool sameStamp = streamer.WorldSeed() == stampSeed_ && streamer.Sites() == stampSites_ &&
                           settlements == stampSettlements_ && dungeons == stampDungeons_;
    const auto passes = [&](TileCoord tile) { return sameStamp && streamer.FindResidentTile(tile) != nullptr; };

    bool changed = false;
    for (auto it = clearanceCache_.begin(); it != clearanceCache_.end();) {
        if (passes(it->first)) {
            ++it;
        } else {
            it = clearanceCache_.erase(it);
            changed = true;
        }
    }
    for (const auto& [tile, resident] : streamer.ResidentTiles()) {
        if (clearanceCache_.try_emplace(tile).second) changed = true;
    }
    // A changed resident set can open or close the space around any plant.
    if (changed) {
        for (auto& [tile, plants] : clearanceCache_) plants.clear();
    }
    for (auto it = waterLists_.begin(); it != waterLists_.end();) {
        if (passes(it->first)) {
            ++it;
        } else {
            glDeleteLists(it->second, 1);
            it = waterLists_.erase(it);
        }
    }
    terrainGeometry_->Evict(passes);
    for (auto it = tileTextures_.begin(); it != tileTextures_.end();) {
        if (passes(it->first)) {
            ++it;
        } else {
            glDeleteTextures(1, &it->second);
            it = tileTextures_.erase(it);
        }
    }
    stampSettlements_ = settlements;
    stampDungeons_ = dungeons;
    stampSeed_ = streamer.WorldSeed();
    stampSites_ = streamer.Sites();
}

void RenderResources::PrepareInitialTerrain(TileStreamer& streamer) {
    CheckOwnerThread();
    EvictTerrain(streamer);
    const MacroWorld* macro = streamer.Macro();
    if (!macro) return;
    const uint64_t n = streamer.ResidentTiles().size();
    uint64_t i = 0;
    const auto log = [&](const std::string& message) { streamer.Diagnostic(message, nullptr, TileTextureCount()); };
    log("Initial terrain resources begin");
    const std::function<void()> tick = [&] {
        ReportGenerationProgress("Preparing terrain materials", i, n, 0.90, 0.98);
    };
    for (const auto& [tile, resident] : streamer.ResidentTiles()) {
        const std::string label = TerrainLabel(tile);
        log(label + " begin");
        ReportGenerationProgress("Preparing terrain materials", i, n, 0.90, 0.98);
        if (tileTextures_.count(tile) == 0) {
            TilePrepTimings timings;
            std::vector<uint8_t> pixels = ComposeTileTerrainPixels(*macro, streamer.Sites(), tile,
                                                                   RequireTerrainMaterials(), timings, tick);
            log(label + " CPU complete; upload begin");
            UploadTileTexture(tile, pixels);
        }
        ++i;
        ReportGenerationProgress("Uploading terrain textures", i, n, 0.90, 0.98);
        log(label + " upload complete");
    }
    streamer.StartWorker(terrainMaterials_);
    streamingLive_ = true;
    log("Initial terrain resources complete");
}

void RenderResources::CatchUpTerrain(const TileStreamer& streamer) {
    const MacroWorld* macro = streamer.Macro();
    if (macro == nullptr) return;
    std::vector<TileCoord> missing;
    for (const auto& [tile, resident] : streamer.ResidentTiles()) {
        if (tileTextures_.count(tile) == 0) missing.push_back(tile);
    }
    if (missing.empty()) return;
    // The pictures are composed a batch at a time on the build threads and
    // uploaded here: a whole neighbourhood costs a few tiles' time, and no
    // more than one batch of pictures is held at once.
    const TerrainMaterialSet& materials = RequireTerrainMaterials();
    const unsigned threads = ResolveBuildThreads(0);
    for (size_t first = 0; first < missing.size(); first += threads) {
        const size_t count = std::min<size_t>(threads, missing.size() - first);
        std::vector<std::vector<uint8_t>> pixels(count);
        ParallelRows(static_cast<int>(count), threads, [&](int row) {
            const size_t i = static_cast<size_t>(row);
            TilePrepTimings timings;
            pixels[i] = ComposeTileTerrainPixels(*macro, streamer.Sites(), missing[first + i], materials, timings);
        });
        for (size_t i = 0; i < count; ++i) UploadTileTexture(missing[first + i], pixels[i]);
    }
    streamer.Diagnostic("Terrain textures built for " + std::to_string(missing.size()) +
                            " tiles loaded outside streaming",
                        nullptr, TileTextureCount());
}

struct RenderResources::TileUpload {
    std::unique_ptr<PreparedTile> tile;
    const TileStreamer* streamer = nullptr;  // whose worker made it
    GLuint texture = 0;                      // levels 0 and 1 uploaded
    std::vector<uint8_t> level;              // level 1's pixels
};

void RenderResources::DropTileUpload() {
    if (tileUpload_ && tileUpload_->texture != 0) glDeleteTextures(1, &tileUpload_->texture);
    tileUpload_.reset();
}

void RenderResources::StreamFrame(TileStreamer& streamer, const WorldPosition& player) {
    CheckOwnerThread();
    EvictTerrain(streamer);
    if (!streamer.Macro()) {
        DropTileUpload();
        return;
    }
    // A half-uploaded tile belongs to this streamer's running worker, or to
    // nobody any more.
    if (tileUpload_ && (tileUpload_->streamer != &streamer || !streamer.HasWorker() || streamer.IsPaused() ||
                        tileUpload_->tile->generation != streamer.Worker()->Generation())) {
        DropTileUpload();
    }
    // Nothing of this streamer's is half uploaded: what it handed out last
    // may be asked of its worker again.
    if (!tileUpload_) streamer.AbandonTakenTile();
    // Tiles a move loaded at once (the jail's, a Lab teleport's, a way out
    // of an interior onto ground loaded meanwhile) came without the worker
    // and so without textures, whether the worker ran then or rested behind
    // a screen; they get theirs now, before this frame draws them.
    CatchUpTerrain(streamer);
    if (!streamer.HasWorker() || streamer.IsPaused()) PrepareInitialTerrain(streamer);
    // The focus comes first, so that the held tile is judged against where
    // the player stands now and not where they stood when it was taken.
    streamer.UpdateFocus(player);
    if (tileUpload_) {
        const std::shared_ptr<TileUpload> upload = std::move(tileUpload_);
        GLuint texture = std::exchange(upload->texture, 0);
        if (!streamer.AwaitsTile(upload->tile->Coord())) {
            // Walked away from, or loaded meanwhile by a teleport.
            glDeleteTextures(1, &texture);
            streamer.AbandonTakenTile();
        } else {
            // The texture is registered before the tile becomes resident, so
            // that a resident tile always has one while streaming is live.
            FinishTileTexture(texture, std::move(upload->level));
            RegisterTileTexture(upload->tile->Coord(), texture);
            streamer.CommitPreparedTile(std::move(upload->tile));
        }
        EvictTerrain(streamer);
        return;
    }
    if (std::unique_ptr<PreparedTile> tile = streamer.TakeReadyTile()) {
        auto upload = std::make_shared<TileUpload>();
        upload->texture = StartTileTexture(tile->terrainPixels, upload->level);
        upload->streamer = &streamer;
        upload->tile = std::move(tile);
        tileUpload_ = std::move(upload);
    }
    EvictTerrain(streamer);
}

GLuint RenderResources::TileTexture(const MacroWorld& macro, TileCoord tile) {
    CheckOwnerThread();
    if (const auto hit = tileTextures_.find(tile); hit != tileTextures_.end()) return hit->second;
    // Streaming registers a tile's texture before the tile becomes resident;
    // a tile loaded at once in the middle of a frame (a move made in the
    // session's step) reaches the draw first, and is composed here.
    TilePrepTimings timings;
    const std::vector<uint8_t> pixels =
        ComposeTileTerrainPixels(macro, stampSites_, tile, RequireTerrainMaterials(), timings);
    return UploadTileTexture(tile, pixels);
}

void RenderResources::SetTerrainFilter(int32_t mode) {
    CheckOwnerThread();
    mode = mode < 0 ? 0 : (mode > 2 ? 2 : mode);
    if (mode == terrainFilter_) return;
    terrainFilter_ = mode;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (const auto& [tile, texture] : tileTextures_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(mode));
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void RenderResources::ReleaseTerrain() {
    CheckOwnerThread();
    DropTileUpload();
    clearanceCache_.clear();
    for (const auto& [tile, list] : waterLists_) glDeleteLists(list, 1);
    waterLists_.clear();
    for (const auto& [tile, texture] : tileTextures_) glDeleteTextures(1, &texture);
    tileTextures_.clear();
    streamingLive_ = false;
    stampSites_ = nullptr;
}

const TerrainMaterialSet& RenderResources::RequireTerrainMaterials() const {
    if (!terrainMaterials_) throw std::logic_error("Terrain materials are not loaded");
    return *terrainMaterials_;
}

}  // namespace vantrel
