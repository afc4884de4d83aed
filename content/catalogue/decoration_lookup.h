#pragma once

#include <cstdint>
#include <string_view>

#include "content/catalogue/decoration_asset.h"
#include "core/world/flora_spacing.h"

namespace vantrel {

// Flora layers of the wilderness pick lists.
inline constexpr uint64_t kFloraLayerGrassAndFlowers = 0;
inline constexpr uint64_t kFloraLayerRocks = 1;
inline constexpr uint64_t kFloraLayerBushes = 2;
inline constexpr uint64_t kFloraLayerTrees = 3;

// The catalogue row whose id equals `id` exactly, or null.
const DecorationAsset* FindDecorationAsset(std::string_view id);

// Row `index` of the layer's pick list, or null past its end. The pick lists
// are also the flora texture index: a placed plant stores its list position.
// A layer above 3 throws std::out_of_range.
const DecorationAsset* FloraPickListEntry(uint64_t layer, uint32_t index);

// Number of rows in the layer's pick list (120, 20, 24, 24). A layer above 3
// throws std::out_of_range.
uint32_t FloraPickListSize(uint64_t layer);

// Seeded weighted choice of a plant within a layer's pick list. `density` is
// the vegetation density at the spot (0 to 0.92); `settlement` marks plants on
// settlement ground. Returns a list position, 0 when no row is eligible. Pure:
// the same arguments give the same plant on every thread and machine. A layer
// above 3 throws std::out_of_range.
uint32_t ChooseFloraVariant(uint64_t layer, uint64_t seed, float density, bool settlement);

}  // namespace vantrel
