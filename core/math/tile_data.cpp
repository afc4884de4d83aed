/*
 * Derives a tile's terrain and feature by hashing alone, so tiles can be made in any order, and
 * made again, with the same result. TileHash gives the tile seed, TileDataFor draws each property
 * from it under a separate tag, and OriginTileDataFor filters that result.
 */
#include "core/math/tile_data.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

#include "core/math/hash.h"

namespace vantrel {

uint64_t TileHash(uint64_t worldSeed, TileCoord tile) {
    uint64_t h = HashMix64(worldSeed ^ kTagWorldV1);
    h = HashMix64(h ^ static_cast<uint64_t>(tile.x));
    h = HashMix64(h ^ static_cast<uint64_t>(tile.z));
    return h;
}

TileData TileDataFor(uint64_t worldSeed, TileCoord tile) {
    TileData data;
    data.coord = tile;
    data.tileSeed = TileHash(worldSeed, tile);
    // The origin tile returns before any draw: grassland with a house at its centre, whatever the
    // seed.
    if (tile.x == 0 && tile.z == 0) {
        data.feature = TileFeature::House;
        return data;
    }
    data.terrain = static_cast<TerrainKind>(HashMix64(data.tileSeed ^ kTagTerrain1) & 3u);
    // Values 0 to 7 leave the tile empty, so a house and a stone marker each take about one tile
    // in ten.
    const uint64_t r = HashMix64(data.tileSeed ^ kTagFeature2) % 10;
    if (r == 8) {
        data.feature = TileFeature::House;
    } else if (r == 9) {
        data.feature = TileFeature::StoneMarker;
    } else {
        return data;
    }
    // 1281 steps of 1/16 unit, both ends included: 0 gives -40, 640 gives 0 and 1280 gives 40.
    const float px = static_cast<float>(HashMix64(data.tileSeed ^ kTagPlaceX3) % 1281);
    const float pz = static_cast<float>(HashMix64(data.tileSeed ^ kTagPlaceZ4) % 1281);
    data.featurePosition.x = px * 0.0625f - 40.0f;
    data.featurePosition.z = pz * 0.0625f - 40.0f;
    return data;
}

TileData OriginTileDataFor(uint64_t worldSeed, TileCoord tile) {
    TileData data = TileDataFor(worldSeed, tile);
    if (tile.x != 0 || tile.z != 0) {
        data.feature = TileFeature::None;
        data.featurePosition = {};
    }
    return data;
}

std::string_view TerrainKindName(uint32_t kind) {
    switch (kind & 0xFFu) {
        case 0: return "Grassland";
        case 1: return "Desert";
        case 2: return "Snow";
        case 3: return "Darkland";
        default: return "Unknown";
    }
}

std::string_view TileFeatureName(uint32_t feature) {
    switch (feature & 0xFFu) {
        case 0: return "None";
        case 1: return "House";
        case 2: return "StoneMarker";
        default: return "Unknown";
    }
}

uint64_t NewWorldSeed() {
    unsigned char bytes[8];
    size_t filled = 0;
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from what is already filled.
    while (filled < sizeof bytes) {
        const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("The system could not generate a new world seed");
        }
        filled += static_cast<size_t>(got);
    }
    uint64_t seed = 0;
    for (int i = 7; i >= 0; --i) seed = (seed << 8) | bytes[i];
    return seed;
}

}  // namespace vantrel
