#pragma once

// Streamers over a World for the streaming tests: flat worlds without macro
// terrain (ready at once) and a macro world without relief, on which the
// worker can run in milliseconds per tile.

#include <memory>
#include <string>
#include <vector>

#include "core/definitions/object_definitions.h"
#include "core/math/tile_data.h"
#include "core/world/world.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel::testing {

inline WorldPosition TileCentre(int64_t x, int64_t z, float lx = 0.0f, float lz = 0.0f) {
    WorldPosition p;
    p.tileX = x;
    p.tileZ = z;
    p.localX = lx;
    p.localZ = lz;
    return p;
}

// The data of the first tile east of (0, 0) that carries the feature
// (one tile in ten has a house, one a pillar; (0, 0) always a house).
inline TileData TileDataWithFeature(TileFeature feature) {
    for (int64_t x = 1;; ++x) {
        const TileData data = TileDataFor(7, {x, 0});
        if (data.feature == feature) return data;
    }
}

// Eight 4 x 4 materials, each one flat colour: material m is (m * 40, 255 - m * 40, m, 255).
inline std::shared_ptr<const TerrainMaterialSet> FlatMaterials() {
    auto set = std::make_shared<TerrainMaterialSet>();
    for (size_t m = 0; m < set->materials.size(); ++m) {
        TerrainPixels& t = set->materials[m];
        t.width = 4;
        t.height = 4;
        for (int i = 0; i < 16; ++i) {
            t.pixels.insert(t.pixels.end(), {static_cast<uint8_t>(m * 40), static_cast<uint8_t>(255 - m * 40),
                                             static_cast<uint8_t>(m), 255});
        }
    }
    return set;
}

struct StreamerRig {
    explicit StreamerRig(uint64_t seed = 7, const ObjectDefinitionRegistry& registry = ObjectDefinitionRegistry::BuiltIn())
        : streamer(world, registry, seed, {}, [this](TileCoord t, bool on) { residency.push_back({t, on}); }) {
        world.logSink = [this](const std::string& line) { log.push_back(line); };
    }

    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        for (const std::string& line : log) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    World world;
    std::vector<std::string> log;
    std::vector<std::pair<TileCoord, bool>> residency;
    TileStreamer streamer;
};

// A macro world without relief: all heights zero, no landform, quick to make.
inline std::unique_ptr<MacroWorld> FlatMacroWorld(uint64_t seed) {
    return std::make_unique<MacroWorld>(seed, 1, true, 1);
}

}  // namespace vantrel::testing
