#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/world/entity.h"
#include "render/lighting/scene_lighting.h"
#include "render/scene/camera_pose.h"
#include "render/scene/geometry_sink.h"
#include "render/scene/quad_facing.h"
#include "render/scene/relight.h"

namespace vantrel {

class RenderResources;
class RockEntity;
class SettlementEntity;

// The lit boxes, settlement buildings and rocks of the scene kept lit in GL
// display lists, so that a frame replays them instead of lighting and
// sending every vertex again. Boxes are gathered into cells of 32 x 32
// metres of their tile, pre-turned into the tile's frame and split by size,
// so that small boxes far away are left out as before. A chunk's lit quads
// are kept, and its lists hold only the quads of the facings the camera may
// see (QuadFacing): seen from outside a chunk, the faces turned away from
// the camera, which culling would drop after GL had shaded their corners,
// are never sent; a few such lists are kept for the sides a chunk is seen
// from. Buildings drawn
// solid are gathered the same way, one list per texture and cell, so that
// a frame binds each texture once for all the cells in view; a building
// fading in or out behind a screen door keeps a list in its own frame, and
// so does a rock. A cell, building or rock is lit and compiled again in the
// frame where anything it was built from differs: its boxes or buildings
// (place, turns, size, material, texturing, their order), the point lights
// or the carried light that reach it, or the textures' names. The sun, moon
// and ambient light drift slowly with the clock: a drift of more than a
// colour step is caught up a few cells a frame, stalest first, one of more
// than four steps at once. Lists of cells, buildings and rocks a frame did
// not gather are deleted at the end of that frame (their tile left, their
// entities went away), and all are forgotten when the GL context they were
// made in is gone. The textures of the entities drawn without a list are
// kept here too, by their place in the frame (Texture). Main thread only;
// the owning RenderResources releases the lists with everything else.
class EntityGeometryCache {
public:
    EntityGeometryCache() = default;
    EntityGeometryCache(const EntityGeometryCache&) = delete;
    EntityGeometryCache& operator=(const EntityGeometryCache&) = delete;

    // Starts gathering a frame seen from `cameraTile` under `lighting`;
    // `textureGeneration` changes whenever a texture name is filed anew.
    void BeginFrame(TileCoord cameraTile, uint64_t textureGeneration, const SceneLighting& lighting);
    // A lit box (visual kind 1) of the frame, in the world's order.
    void AddBox(const Entity& e);
    // A settlement building of the frame, drawn or not, within `radius` of
    // its position. A `solid` one (drawn without a screen door) joins its
    // cell's lists, drawn by DrawBuildings; another keeps its own list,
    // drawn by DrawBuilding.
    void AddBuilding(const SettlementEntity& building, float radius, bool solid);
    // A rock of the frame, drawn or not: its list is kept.
    void AddRock(const Entity& e);
    // Lights and compiles what changed, then draws the gathered boxes in
    // view (under the camera tile's modelview), and after them the night
    // glass of their windows when the night-light factor is above 0.
    // Returns the boxes drawn.
    uint32_t DrawBoxes(const CameraPose& pose, const ViewVolume& volume, const SceneLighting& lighting,
                       RenderResources& resources);
    // Lights and compiles the solid buildings' cells that changed, then
    // draws those in view (under the camera tile's modelview), one texture
    // at a time across them. Returns the buildings in the cells drawn.
    uint32_t DrawBuildings(const ViewVolume& volume, const SceneLighting& lighting, RenderResources& resources);
    // The building's exterior in its own frame (the caller installs its
    // place, turns and fade stipple), from its list; `radius` bounds it
    // around its position.
    void DrawBuilding(const SettlementEntity& building, float radius, const SceneLighting& lighting,
                      const RenderResources& resources);
    // The rock's faces in its own frame (the caller installs its place and
    // turns), lit by the point lights at its origin, from its list, with its
    // texture bound and set to repeat for the draw.
    void DrawRock(const RockEntity& rock, const SceneLighting& lighting, const RenderResources& resources);
    // The texture `resources` files under `name` (TextureByName) for the
    // frame's `slot`-th entity drawn without a list: kept with the name and
    // the filings it was found under, so that the same name asked in the same
    // place under the same filings skips the hashed look-up, whose table of
    // thousands of names cost a few cache misses a sprite.
    GLuint Texture(size_t slot, const std::string& name, const RenderResources& resources);
    // Deletes the lists of cells, buildings and rocks this frame did not gather.
    void EndFrame();

    // Deletes every list and forgets everything.
    void Release();

    // For measuring (the world scene's counters) and tests: display lists
    // held, and cells and buildings lit and compiled in the last frame.
    size_t ListCount() const;
    uint32_t RebuiltLastFrame() const { return rebuilt_; }

private:
    struct BoxRecord {
        // The cache's one copy of the name (see names_), never null.
        const std::string* material = nullptr;
        WorldPosition position;
        float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
        Vec3 scale;
        bool spriteFlag = false;
        bool window = false;
        bool Matches(const Entity& e, bool window) const;
    };
    // Lit quads under one texture, with the facing of each.
    struct FacingRun {
        GLuint texture = 0;
        std::vector<ColouredVertex> vertices;
        std::vector<uint8_t> facings;
    };
    // A display list of the chunk's quads of some facings.
    struct FacingList {
        uint8_t mask = 0;
        GLuint list = 0;
        uint64_t usedFrame = 0;
    };
    struct Chunk {
        std::vector<FacingRun> runs;  // by texture, first met first; empty when the chunk is
        FacingPlanes planes;
        std::vector<FacingList> lists;  // compiled for the facings the camera saw
        GLuint glass = 0;  // display list of the night glass; 0 without windows
        Vec3 lo, hi;       // bounds in the tile's frame
        uint32_t count = 0;
    };
    static constexpr int kSizeClasses = 6;
    struct Cell {
        TileCoord tile;
        std::vector<BoxRecord> boxes;
        size_t cursor = 0;  // boxes matched or replaced this frame
        bool changed = true;
        bool gathered = false;
        std::array<Chunk, kSizeClasses> chunks{};
        Vec3 lo, hi;  // bounds of every chunk, world x, local height, world z
        bool empty = true;
        ReachingLights lights;
        SkyLight sky;
        uint64_t litFrame = 0;
        uint64_t textures = 0;
    };
    // A building behind a screen door, or a rock, in a list of its own.
    struct Kept {
        const Entity* entity = nullptr;
        EntityID id = 0;
        WorldPosition position;
        float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
        GLuint list = 0;
        ReachingLights lights;
        SkyLight sky;
        uint64_t litFrame = 0;
        uint64_t textures = 0;
        uint64_t usedFrame = 0;
    };
    // A solid building as its cell last saw it.
    struct BuildingRecord {
        const SettlementEntity* entity = nullptr;
        EntityID id = 0;
        WorldPosition position;
        float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
        float radius = 0.0f;
        bool Matches(const SettlementEntity& e, float radius) const;
    };
    struct TextureList {
        GLuint texture = 0;
        GLuint list = 0;
    };
    struct BuildingCell {
        TileCoord tile;
        std::vector<BuildingRecord> buildings;
        size_t cursor = 0;
        bool changed = true;
        bool gathered = false;
        std::vector<TextureList> lists;
        Vec3 lo, hi;            // what the lists draw, in the tile's frame
        Vec3 reachLo, reachHi;  // where lights can reach the buildings: world x, local height, world z
        ReachingLights lights;
        SkyLight sky;
        uint64_t litFrame = 0;
        uint64_t textures = 0;
    };
    struct CellKey {
        int64_t tileX, tileZ;
        int32_t cx, cz;
        bool operator==(const CellKey&) const = default;
    };
    struct CellKeyHasher {
        size_t operator()(const CellKey& k) const noexcept;
    };
    Relight NeedsRefresh(bool changed, uint64_t textures, const SkyLight& sky, const ReachingLights& before,
                         const ReachingLights& now) const;
    static CellKey KeyOf(const WorldPosition& p);
    void Rebuild(Cell& cell, const SceneLighting& lighting, RenderResources& resources);
    // The chunk's list of the quads of the facings in `mask`, compiled when
    // no kept list draws them.
    GLuint FacingListOf(Chunk& chunk, uint8_t mask);
    static void DeleteFacingLists(Chunk& chunk);
    void Rebuild(BuildingCell& cell, const SceneLighting& lighting, const RenderResources& resources);

    std::unordered_map<CellKey, Cell, CellKeyHasher> cells_;
    std::unordered_map<CellKey, BuildingCell, CellKeyHasher> buildingCells_;
    std::unordered_map<EntityID, Kept> buildings_;
    std::unordered_map<EntityID, Kept> rocks_;
    struct TextureSlot {
        const std::string* name = nullptr;  // in names_; null: never asked
        uint64_t generation = 0;
        GLuint texture = 0;
    };
    std::vector<TextureSlot> textureSlots_;
    // Every box material and texture name met, once: thousands of boxes and
    // sprites a frame are checked against what they were, and a record's own
    // copy of a long name lay somewhere on the heap, a cache miss each; a
    // city's boxes share a dozen names, which stay cached. Kept until
    // Release (the names are the content's).
    std::unordered_set<std::string> names_;
    Cell* last_ = nullptr;
    CellKey lastKey_{};
    TileCoord cameraTile_;
    SkyLight frameSky_;
    uint64_t frame_ = 0;
    uint64_t context_ = 0;
    uint64_t textureGeneration_ = 0;
    uint32_t rebuilt_ = 0;
    uint32_t rebuilding_ = 0;
    uint32_t soonBuildings_ = 0;
    uint32_t soonRocks_ = 0;
};

// A texture of the texture pack, stretched once over each face of a box.
bool IsPackTexture(const std::string& name);

}  // namespace vantrel
