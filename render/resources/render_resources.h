#pragma once

#include <GL/gl.h>

#include <array>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "content/catalogue/terrain_material_set.h"
#include "core/math/tile_coord.h"
#include "core/math/vec3.h"
#include "core/math/world_position.h"
#include "core/world/entity.h"
#include "render/resources/texture_atlas.h"

namespace vantrel {

class EntityGeometryCache;
class TerrainGeometryCache;
class MacroWorld;
class TileStreamer;
class World;
class WorldSites;
struct AquaticPlant;

// FNV-1a 64 over the little-endian bytes of a GL name.
struct GlNameHasher {
    size_t operator()(GLuint name) const noexcept;
};

// FNV-1a 64 over the little-endian bytes of a plant's seed.
struct PlantSeedHasher {
    size_t operator()(uint64_t seed) const noexcept;
};

// The one owner of the GL textures and display lists the world renderer
// shares. Bound to the thread that constructed it (the thread of the GL
// context): every operation but TextureByName throws std::logic_error
// "OpenGL resource access outside owning thread" from any other thread,
// before any GL call.
class RenderResources {
public:
    RenderResources();
    ~RenderResources();  // releases everything when destroyed on the owner thread

    RenderResources(const RenderResources&) = delete;
    RenderResources& operator=(const RenderResources&) = delete;

    void CheckOwnerThread() const;

    // GL name of a loaded texture, 0 for a name never loaded (drawn without a
    // texture). No thread check and no side effect.
    GLuint TextureByName(const std::string& name) const;

    // Files `texture` (0 allowed) under `name`. Several names may share one id
    // (aliases). An id that the name held before and that no other name still
    // holds is deleted, so that replacing a texture leaks nothing.
    void SetNamedTexture(const std::string& name, GLuint texture);
    // Counts the filings and releases: what was compiled with the names'
    // ids is compiled again when it changed.
    uint64_t TextureGeneration() const { return textureGeneration_; }

    // The scene's lit boxes and buildings kept in display lists.
    EntityGeometryCache& EntityGeometry() { return *entityGeometry_; }
    // The resident tiles' ground kept in display lists.
    TerrainGeometryCache& TerrainGeometry() { return *terrainGeometry_; }

    // Mean colour of level 0, weighted by alpha, as 0..1 floats; (1, 1, 1)
    // for an empty or fully transparent texture. Cached per id until
    // ReleaseAll: later changes to the texture are not seen.
    std::array<float, 3> AverageTextureColour(GLuint texture);

    // Display list of a tile's water surface (three vertices per triangle, x
    // and z from the tile centre, y the water height; texture repeats every 8
    // units), compiled on the first request for the tile and kept until the
    // tile is evicted.
    GLuint WaterSurfaceList(TileCoord tile, std::span<const Vec3> surfaceTriangles);

    // Whether no solid thing (entity other than `filterValue`, or static
    // box) stands in the plant's upright box at `floraScale`, measured in
    // the frame of `reference`. Cached per plant until the resident set or
    // the flora scale changes; a plant more than 8 tiles away is not clear.
    bool IsAquaticPlantClear(const World& world, EntityID filterValue, TileCoord reference, const AquaticPlant& plant,
                             float floraScale);

    // Terrain textures of resident tiles (one 1024 x 1024 texture per tile,
    // kept equal to the streamer's resident set).
    //
    // Composes and uploads every resident tile that has no texture yet
    // (reporting "Preparing terrain materials" 0.90 to 0.98), then starts
    // the streamer's worker; streaming is live from then on.
    void PrepareInitialTerrain(TileStreamer& streamer);
    // The frame's streaming work: eviction, the textures of resident tiles
    // that have none (loaded at once by a move, composed on the build
    // threads), initial terrain when the worker is not running, the new
    // focus, and at most one finished tile taken.
    // A taken tile's texture goes up over two frames, so that no frame
    // carries a whole upload: the first frame takes the tile and uploads the
    // two largest levels, the next uploads the rest of the mip chain and
    // commits the tile before the focus update (so the worker never sees it
    // wanted and missing) and takes no other.
    void StreamFrame(TileStreamer& streamer, const WorldPosition& player);
    // Drops the textures, water and ground lists and clearance entries of tiles no longer
    // resident, or all of them when the world (seed, layout, settlement or
    // dungeon world) changed.
    void EvictTerrain(const TileStreamer& streamer);
    // The tile's texture, composed on the spot when it has none.
    GLuint TileTexture(const MacroWorld& macro, TileCoord tile);
    // Uploads 1024 x 1024 RGBA pixels with their mip chain as the tile's
    // texture (it stays bound). A GL error throws std::runtime_error
    // "Terrain texture upload failed" and keeps the tile's previous texture.
    GLuint UploadTileTexture(TileCoord tile, const std::vector<uint8_t>& pixels);
    // 0 nearest, 1 nearest mipmap linear, 2 linear mipmap linear; clamped.
    void SetTerrainFilter(int32_t mode);
    int32_t TerrainFilter() const { return terrainFilter_; }
    // Every tile texture, water list and clearance entry; for frames drawn
    // without a world.
    void ReleaseTerrain();
    bool StreamingLive() const { return streamingLive_; }
    GLuint FindTileTexture(TileCoord tile) const {
        const auto hit = tileTextures_.find(tile);
        return hit == tileTextures_.end() ? 0 : hit->second;
    }

    void SetTerrainMaterials(std::shared_ptr<const TerrainMaterialSet> materials);
    const std::shared_ptr<const TerrainMaterialSet>& TerrainMaterials() const { return terrainMaterials_; }

    // Textures of wilderness flora layer k (0 grass and flowers, 1 rocks,
    // 2 bushes, 3 trees), by the layer's pick-list index.
    void SetFoliageList(size_t layer, std::vector<GLuint> textures);
    const std::vector<GLuint>& FoliageList(size_t layer) const { return foliageLists_.at(layer); }
    // Every foliage texture of the four layers in one texture, made with the
    // startup textures (0 before), and where plant j of a layer lies in it
    // (a rect of no area for one it lacks): the scene's plants are drawn
    // from it in a draw or a few instead of one per plant.
    GLuint FoliageAtlas() const { return foliageAtlas_; }
    AtlasRect FoliageRect(size_t layer, size_t plant) const {
        const std::vector<AtlasRect>& rects = foliageRects_.at(layer);
        return plant < rects.size() ? rects[plant] : AtlasRect{};
    }

    uint64_t TileTextureCount() const { return tileTextures_.size(); }
    size_t NamedTextureCount() const { return namedTextures_.size(); }

    // Releases everything, then loads the named textures of start-up from the
    // files beside the executable (or below `exeFolder`): the texture pack and
    // its night glass, effect frames, decorations, surface aliases, cave
    // sprites, foliage lists, terrain materials, ocean frames, the character
    // sets of the art registry (cropped; civilian-assets.log written there),
    // emblems, stairs and the built-in names. Throws std::runtime_error
    // "Missing world texture: <path>", "Missing VFX frame: <path>", "Missing
    // decoration: <path>", "Missing cave decoration: <name>" or "Missing
    // foliage PNG: <base>", the registry's errors, and std::out_of_range for
    // a name that must already be registered.
    void LoadStartupTextures();
    void LoadStartupTextures(const std::filesystem::path& exeFolder);

    // Deletes every texture and list it holds, each distinct non-zero id once,
    // and empties the caches, foliage lists and terrain materials.
    void ReleaseAll();

private:
    struct TileUpload;  // a taken tile whose texture is half uploaded

    const TerrainMaterialSet& RequireTerrainMaterials() const;
    // The two halves of UploadTileTexture: a new texture with levels 0 and
    // 1 (level 1 kept in `level`), then the rest of the chain from it. A GL
    // error in either throws "Terrain texture upload failed" after deleting
    // the texture.
    GLuint StartTileTexture(const std::vector<uint8_t>& pixels, std::vector<uint8_t>& level);
    void FinishTileTexture(GLuint texture, std::vector<uint8_t> level);
    // Registers a finished texture as the tile's, replacing any earlier one.
    void RegisterTileTexture(TileCoord tile, GLuint texture);
    // Deletes a half-uploaded texture and forgets its tile.
    void DropTileUpload();
    // Composes and uploads the texture of every resident tile without one.
    void CatchUpTerrain(const TileStreamer& streamer);

    std::thread::id owner_;
    std::unique_ptr<EntityGeometryCache> entityGeometry_;
    std::unique_ptr<TerrainGeometryCache> terrainGeometry_;
    uint64_t textureGeneration_ = 0;
    bool streamingLive_ = false;
    int32_t terrainFilter_ = 1;
    std::unordered_map<GLuint, std::array<float, 3>, GlNameHasher> colourCache_;
    std::shared_ptr<const TerrainMaterialSet> terrainMaterials_;
    // What the tile textures were composed from: the layout (by address),
    // the seed, and whether the settlement and dungeon worlds existed.
    const WorldSites* stampSites_ = nullptr;
    std::unordered_map<TileCoord, GLuint, TileCoordHasher> tileTextures_;
    uint64_t stampSeed_ = 0;
    bool stampSettlements_ = false;
    bool stampDungeons_ = false;
    // Looked up by name for hundreds of entities a frame: hashed.
    std::unordered_map<std::string, GLuint> namedTextures_;
    std::array<std::vector<GLuint>, 4> foliageLists_;
    GLuint foliageAtlas_ = 0;  // filed among the named textures, which own it
    std::array<std::vector<AtlasRect>, 4> foliageRects_;
    std::unordered_map<TileCoord, GLuint, TileCoordHasher> waterLists_;
    std::unordered_map<TileCoord, std::unordered_map<uint64_t, bool, PlantSeedHasher>, TileCoordHasher> clearanceCache_;
    float clearanceScale_ = 0.0f;
    std::shared_ptr<TileUpload> tileUpload_;
};

// Frame `frame` (0..15) of the ocean animation made from the ripple
// picture: row r is source row (8 x frame + r) mod height, rows as GL holds
// them. Sized from the source, whatever its size.
std::vector<uint8_t> OceanFrame(const std::vector<uint8_t>& ripples, int32_t width, int32_t height, int frame);

// The process-wide instance, constructed during static initialisation (on
// the main thread, which thereby owns it).
RenderResources& TheRenderResources();

}  // namespace vantrel
