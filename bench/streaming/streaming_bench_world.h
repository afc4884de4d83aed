#pragma once

// The shared dressing benchmark world (terrain, layout, settlements, dungeon
// sites) and six 64 x 64 terrain materials, each its own colour pattern.

#include <memory>

#include "bench/content/dressing/dressing_bench_world.h"
#include "content/catalogue/terrain_material_set.h"

namespace vantrel::bench {

inline std::shared_ptr<const TerrainMaterialSet> BenchTerrainMaterials() {
    static const std::shared_ptr<const TerrainMaterialSet> set = [] {
        auto s = std::make_shared<TerrainMaterialSet>();
        for (size_t m = 0; m < s->materials.size(); ++m) {
            TerrainPixels& t = s->materials[m];
            t.width = 64;
            t.height = 64;
            for (int i = 0; i < 64 * 64; ++i) {
                t.pixels.insert(t.pixels.end(), {static_cast<uint8_t>(m * 40 + i % 7), static_cast<uint8_t>(i % 64),
                                                 static_cast<uint8_t>(i / 64), 255});
            }
        }
        return s;
    }();
    return set;
}

}  // namespace vantrel::bench
