/*
 * Proposes props one after another until enough are accepted or the attempts run out. The random
 * choices come from a single HashChain, so the order and number of draws decide the result. A
 * proposal must lie in the rectangle, then pass the caller's predicate, which supplies the
 * position, and last keep its distance from the props accepted so far.
 */
#include "content/dressing/scatter/decoration_scatter.h"

#include <algorithm>
#include <cmath>

#include "core/math/hash.h"

namespace vantrel {
namespace {

// The one hash chain of a scatter call: every step, including those whose
// value is unused, is part of the result.
struct HashChain {
    uint64_t h;

    uint64_t Step() {
        h = HashMix64(h + 0x9E3779B97F4A7C15ull);
        return h;
    }
    float Unit() { return static_cast<float>(Step() % 100000) / 100000.0f; }
};

}  // namespace

std::vector<DecorationPlacement> ScatterDecorations(uint64_t seed, std::string_view category, bool onSurface,
                                                    const ScatterRect& rect, int count,
                                                    const DecorationPredicate& predicate) {
    std::vector<DecorationPlacement> result;
    std::vector<const DecorationAsset*> candidates;
    for (const DecorationAsset& row : DecorationCatalogue()) {
        if (row.on_surface != onSurface || !row.BelongsToCategory(category)) continue;
        candidates.push_back(&row);
        // A second entry doubles the chance: beside one ordinary row, a common row is picked two
        // times in three.
        if (row.common) candidates.push_back(&row);
    }
    const float w = rect.maxX - rect.minX;
    const float d = rect.maxZ - rect.minZ;
    if (candidates.empty() || count <= 0 || w <= 0.0f || d <= 0.0f) return result;

    HashChain chain{seed};
    const float anchorX = rect.minX + (0.2f + 0.6f * chain.Unit()) * w;
    const float anchorZ = rect.minZ + (0.2f + 0.6f * chain.Unit()) * d;
    // Shapes the grid like the rectangle: 8 props on a square give ceil(2.83) = 3 columns and 3
    // rows.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count) * w / d))));
    const int rows = std::max(1, (count + columns - 1) / columns);
    const float spreadX = std::min(3.5f, 0.65f * w);
    const float spreadZ = std::min(3.5f, 0.65f * d);
    // Bounds the loop when the predicate keeps refusing: 8 props get 192 tries, so fewer than
    // count may come back.
    const int64_t attempts = 24 * static_cast<int64_t>(count);

    for (int64_t i = 0; i < attempts && result.size() < static_cast<size_t>(count); ++i) {
        const DecorationAsset& row = *candidates[chain.Step() % candidates.size()];
        float x = 0.0f;
        float z = 0.0f;
        // Every third try, and any free row, lands within 1.75 units of the anchor on both axes,
        // which forms a loose cluster; other tries take their grid cell from i.
        if (row.free_placement || i % 3 == 2) {
            x = anchorX + (chain.Unit() - 0.5f) * spreadX;
            z = anchorZ + (chain.Unit() - 0.5f) * spreadZ;
        } else {
            const int64_t k = i % (static_cast<int64_t>(rows) * columns);
            x = rect.minX + (chain.Unit() + static_cast<float>(k % columns)) * w / static_cast<float>(columns);
            z = rect.minZ + (chain.Unit() + static_cast<float>(k / columns)) * d / static_cast<float>(rows);
        }
        if (x < rect.minX || x > rect.maxX || z < rect.minZ || z > rect.maxZ) continue;
        // Class 0 draws nothing here, so the choice of row shifts the later draws.
        const float scale = row.size_class != 0 ? row.RollScale(chain.Step(), false) : 1.0f;
        // Scales a copy; the catalogue row stays as it is and is what the result points to.
        DecorationAsset scaled = row;
        scaled.width *= scale;
        scaled.height *= scale;
        scaled.placement_radius *= scale;
        WorldPosition position;
        if (!predicate(x, z, scaled, position)) continue;
        bool crowded = false;
        for (const DecorationPlacement& other : result) {
            const float threshold = other.scale * other.asset->placement_radius + scaled.placement_radius + 0.08f;
            if (static_cast<double>(threshold) > WorldPosition::PlanarDistance(other.position, position)) {
                crowded = true;
                break;
            }
        }
        if (!crowded) result.push_back({&row, position, scale});
    }
    return result;
}

}  // namespace vantrel
