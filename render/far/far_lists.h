#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/math/tile_coord.h"
#include "render/far/far_detail_model.h"
#include "render/lighting/scene_lighting.h"
#include "render/scene/camera_pose.h"
#include "streaming/distant/distant_chunk.h"

namespace vantrel {

// The display lists compiled from one chunk: parts 0, 1 and 2 (full, half and
// quarter detail) and its water; 0 = not compiled yet.
struct FarListSlots {
    std::shared_ptr<const DistantChunk> chunk;  // what the lists were compiled from
    std::array<GLuint, 4> lists{};
    int8_t roads = -1;  // whether any full facet is a road: -1 not looked at yet
    bool bounded = false;  // whether lo and hi are set
    Vec3 lo, hi;           // the ground's and trees' bounds, about the tile's centre
    bool waterBounded = false;            // whether waterLow and waterHigh are set
    float waterLow = 0.0f, waterHigh = 0.0f;  // the water's lowest and highest vertex
};

inline constexpr int kFarWaterPart = 3;

// The far terrain's per-process drawing state. Main thread only (GL).
struct FarTerrainState {
    FarColourTable colours = PlainFarColours();
    std::vector<std::shared_ptr<const DistantChunk>> heldChunks;  // this frame's chunks, kept alive while drawn
    uint64_t heldStamp = 0;  // the landscape's stamp of heldChunks (RefreshChunksAround), 0 when cleared
    std::unordered_map<TileCoord, FarListSlots, TileCoordHasher> lists;
    float range = 768.0f;  // metres, from the graphics level

    // What the colour table was built for; a change rebuilds it and
    // recompiles every list.
    bool coloursBuilt = false;
    bool coloursVivid = false;
    uint64_t coloursSerial = 0;
    // When each near tile and building was first seen, seconds on the
    // monotonic clock; their fades grow from there.
    std::unordered_map<TileCoord, double, TileCoordHasher> tileFirstSeen;
    std::unordered_map<uint64_t, double> buildingFirstSeen;
    // Far models of buildings by id, built on first use.
    std::unordered_map<uint64_t, std::vector<FarFacet>> detailModels;
    // The landscape whose builder failure was reported; far terrain stays
    // off while it is the game's.
    const void* failedLandscape = nullptr;
    // The baked light: a kFarLightTableSize-square texture of the lit colour
    // of every colour index (s) and facing (t), and the texels last loaded.
    GLuint lightTexture = 0;
    std::vector<uint8_t> lightTexels;
};

inline constexpr int kFarLightTableSize = 16;
// The texture coordinate of a colour index or facing in the light table;
// the last row and column hold white.
inline float FarLightCoord(int index) { return (static_cast<float>(index) + 0.5f) / kFarLightTableSize; }
inline constexpr int kFarLightWhite = kFarLightTableSize - 1;

FarTerrainState& SceneFarTerrain();

// One triangle batch: each facet in its table colour, lit by its facing's
// normal.
void DrawFacetList(const std::vector<FarFacet>& facets, const FarColourTable& colours);

// The lit colour of a table colour on a surface of normal `normal`, as the
// fixed-function light of DrawFarLandscape gives it: the colour times the
// ambient plus the sun's and the moon's diffuse light, each channel clamped
// to 0..1.
std::array<float, 3> FarLitColour(const std::array<float, 3>& colour, const Vec3& normal, const SceneLighting& lighting);
// Loads the light table of `colours` under `lighting` (only when a texel
// changed) and binds it to texture unit 0 with nearest filtering. The
// compiled ground lists carry the table coordinates of their facets instead
// of colours and normals: the light of a facet depends only on its colour
// and facing, so it is worked out 81 times a frame instead of for every
// vertex. Main thread (GL).
void BindFarLightTable(const FarColourTable& colours, const SceneLighting& lighting);

// The cache entry of the chunk's tile, created when absent; a rebuilt chunk
// for the same tile drops the lists of the old one first.
FarListSlots& FarListCacheEntry(const std::shared_ptr<const DistantChunk>& chunk);
// Whether any full-detail facet of the chunk is a road (colour 3 or 4),
// remembered in its cache entry.
bool FarChunkHasRoads(const std::shared_ptr<const DistantChunk>& chunk);
// The box holding the chunk's ground and its trees' silhouettes, about its
// tile's centre, remembered in its cache entry.
void FarChunkBounds(const std::shared_ptr<const DistantChunk>& chunk, Vec3& lo, Vec3& hi);
// Compiles the part's list (0..2) unless it exists; true when it compiled.
bool CompileFarDetailList(const std::shared_ptr<const DistantChunk>& chunk, int part);
// Calls the part's list (0..2), compiling it on first use.
void CallFarDetailList(const std::shared_ptr<const DistantChunk>& chunk, int part);
// Deletes the slots' lists and zeroes them.
void ReleaseFarListSlots(FarListSlots& slots);
// Deletes every compiled far list and empties the cache.
void ReleaseFarTerrainLists();
// Drops the cached lists of tiles no longer among the held chunks.
void ReleaseFarListsNotHeld();

// The water surfaces are drawn in two passes clipped at the eye's height:
// what lies below the eye, then what lies above it.
enum class WaterSide { BelowEye, AboveEye };
// Whether water between heights `low` and `high` has any part on `side` of
// the eye's height, with a centimetre to spare for the clip plane's own
// rounding. A sheet wholly on the other side would only be clipped away.
bool WaterReachesSide(float low, float high, float eye, WaterSide side);

// The far water of the held chunks that are in view, not replaced by a
// fully opaque near tile and reaching `side` of the eye, with the water
// texture already bound; texture coordinates repeat every 8 metres. Only
// while far terrain is active.
void DrawFarWater(TileCoord cameraTile, const CameraPose& pose, const ViewConePredicate& inView, WaterSide side);

}  // namespace vantrel
