#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/math/hash.h"
#include "core/math/tile_data.h"
#include "core/math/world_position.h"

namespace vantrel {

class MacroWorld;

// One flora layer: a jittered grid of candidate plants over a tile. The four
// compiled layers are FloraLayers()[0..3]; the distant landscape places a
// definition equal to the trees layer over whole tiles.
struct FloraLayer {
    const char* displayName;   // "Grass", "Rock", "Bush", "Trees"
    const char* textureAlias;  // "grass_authored", ...
    uint64_t tag;              // seven ASCII letters, big-endian, low byte 1; also names the layer
    int32_t cellSize;          // units; must divide 128
    bool useDensity;           // acceptance follows the vegetation density
    float acceptance;
    float minimumDensity;
    float clearance;  // units kept clear around a plant of a later layer
};

inline constexpr uint64_t kFloraTagGrass = (TagValue("GRASSPA") << 8) | 1;
inline constexpr uint64_t kFloraTagRock = (TagValue("ROCKPAS") << 8) | 1;
inline constexpr uint64_t kFloraTagBush = (TagValue("BUSHPAS") << 8) | 1;
inline constexpr uint64_t kFloraTagTrees = (TagValue("TREEPAS") << 8) | 1;

// Grass and flowers, rocks, bushes, trees: in layer order.
const std::array<FloraLayer, 4>& FloraLayers();
// Layer number of a definition, read from its tag (anything unknown is 0).
uint32_t FloraLayerNumber(const FloraLayer& layer);

// One placed plant. The position is its foot: the tile, local x and z, and
// local y the ground height. Plain data.
struct FloraInstance {
    WorldPosition position;
    float width = 0.0f;   // catalogue width x scale, units
    float height = 0.0f;  // catalogue height x scale
    int64_t cellX = 0;    // global grid column: tile x x cells per side + column
    int64_t cellZ = 0;
    uint64_t seed = 0;    // drives variant and size; identifies the plant (harvesting keys on it)
    uint8_t variant = 0;  // position in the layer's pick list, also the texture
    float radius = 0.0f;  // footprint for overlap, road and settlement tests

    friend bool operator==(const FloraInstance&, const FloraInstance&) = default;
};

struct TileFloraLayer {
    uint64_t cellsVisited = 0;             // grid cells examined, counted before any test
    std::vector<FloraInstance> instances;  // in placement order

    friend bool operator==(const TileFloraLayer&, const TileFloraLayer&) = default;
};

// The flora of one tile, in layer order.
using TileFlora = std::array<TileFloraLayer, 4>;

// Everything here is a pure function of its arguments and immutable data
// (catalogue, pick lists, the macro world with its settlement and dungeon
// worlds), so the tile worker, the distant-landscape worker and the main
// thread may call it at the same time.

// Vegetation density at p, 0 to 0.92: smooth value noise on a 384-unit
// lattice; 0 off the macro map.
float FloraDensityAt(uint64_t worldSeed, const WorldPosition& p);

// One layer over the part of the tile within the bounds (local units,
// inclusive). A tile off the macro map or a bad cell size gives nothing.
TileFloraLayer PlaceFloraLayer(const MacroWorld& world, const TileData& tile, const FloraLayer& layer, float minX,
                               float maxX, float minZ, float maxZ);
// The same over the whole tile.
TileFloraLayer PlaceFloraLayerInTile(const MacroWorld& world, const TileData& tile, const FloraLayer& layer);

// The plant for a candidate that passed every placement test.
FloraInstance MakeFloraInstance(const MacroWorld& world, const WorldPosition& p, const FloraLayer& layer, uint64_t seed,
                                bool settlement, int64_t cellX, int64_t cellZ);

// The four layers of a tile, with plants of earlier layers that stand too
// close to later ones (this tile's or the eight neighbours') removed.
TileFlora BuildTileFlora(const MacroWorld& world, const TileData& tile);

// Removes from tile layers 0 to 2 every plant overlapped by a plant of a
// later reference layer; the rest keep their order. Trees stay.
void CullOverlappedFlora(TileFlora& tile, const std::array<std::vector<FloraInstance>, 4>& reference);

}  // namespace vantrel
