/*
 * Measures the plant at p against those of later layers only, so the last layer never conflicts. A
 * layer 0 plant conflicts with a layer 1 plant closer than 0.4 + 1.8 = 2.2 units. Positions that
 * InTileFrame rejects are skipped.
 */
#include "core/world/flora_spacing.h"

#include <cmath>

namespace vantrel {

bool FloraLayerConflict(int layer, const std::array<std::span<const WorldPosition>, kFloraLayerCount>& layers,
                        const WorldPosition& p) {
    if (layer < 0) return false;
    for (int k = layer + 1; k < kFloraLayerCount; ++k) {
        const float r = kFloraLayerRadius[layer] + kFloraLayerRadius[k];
        for (const WorldPosition& q : layers[k]) {
            Vec3 local;
            if (!q.InTileFrame(p.Tile(), local)) continue;
            const float dx = local.x - p.localX;
            const float dz = local.z - p.localZ;
            // The comparisons are strict, so plants exactly r apart do not conflict.
            if (std::fabs(dx) < r && std::fabs(dz) < r && dx * dx + dz * dz < r * r) return true;
        }
    }
    return false;
}

}  // namespace vantrel
