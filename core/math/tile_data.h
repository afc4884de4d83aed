#pragma once

#include <cstdint>
#include <string_view>

#include "core/math/hash.h"
#include "core/math/tile_coord.h"
#include "core/math/vec3.h"

namespace vantrel {

enum class TerrainKind : uint8_t { Grassland = 0, Desert = 1, Snow = 2, Darkland = 3 };
enum class TileFeature : uint8_t { None = 0, House = 1, StoneMarker = 2 };

// The procedural description of one 128-unit tile, a pure function of the
// world seed and the tile.
struct TileData {
    TileCoord coord;
    uint64_t tileSeed = 0;  // TileHash(seed, coord); tile generators derive their streams from it
    TerrainKind terrain = TerrainKind::Grassland;
    TileFeature feature = TileFeature::None;
    Vec3 featurePosition;  // local x/z from the tile centre, within [-40, 40]; y always 0
};

inline constexpr uint64_t kTagWorldV1 = TagValue("WORLD_V1");
inline constexpr uint64_t kTagTerrain1 = (TagValue("TERRAIN") << 8) | 1;
inline constexpr uint64_t kTagFeature2 = (TagValue("FEATURE") << 8) | 2;
inline constexpr uint64_t kTagPlaceX3 = (TagValue("PLACE_X") << 8) | 3;
inline constexpr uint64_t kTagPlaceZ4 = (TagValue("PLACE_Z") << 8) | 4;

uint64_t TileHash(uint64_t worldSeed, TileCoord tile);
TileData TileDataFor(uint64_t worldSeed, TileCoord tile);
// As TileDataFor, but only tile (0, 0) keeps a feature: what a world built on
// a macro height map streams.
TileData OriginTileDataFor(uint64_t worldSeed, TileCoord tile);

// Names look at the low 8 bits only; other values are "Unknown".
std::string_view TerrainKindName(uint32_t kind);
std::string_view TileFeatureName(uint32_t feature);

// A fresh seed from the operating system's random source (8 bytes, read
// little-endian). Throws std::runtime_error when the source fails; there is
// deliberately no weaker fallback.
uint64_t NewWorldSeed();

}  // namespace vantrel
