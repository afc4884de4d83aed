#include "content/catalogue/decoration_lookup.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/math/hash.h"

namespace vantrel {
namespace {

// Each roll mixes its own tag into the seed, so the rolls are independent of
// each other and of the order they are taken in.
constexpr uint64_t kTagYoung = 0x594F554E47;           // "YOUNG"
constexpr uint64_t kTagDry = 0x445259;                 // "DRY"
constexpr uint64_t kTagFlower = 0x464C4F574552;        // "FLOWER"
constexpr uint64_t kTagVariant = 0x56415249414E5455;   // "VARIANTU"
constexpr uint64_t kTagScale = 0x5343414C45;           // "SCALE"
constexpr uint64_t kTagGiant = 0x4749414E54;           // "GIANT"
constexpr uint64_t kTagGiantSize = 0x4749414E5432;     // "GIANT2"

// Looked up by the scene for each sprite every frame: hashed, and searched by
// the view of the name without a copy.
struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};
using IdIndex = std::unordered_map<std::string, const DecorationAsset*, IdHash, std::equal_to<>>;

// One layer's rows in table order, with each row's category test done once:
// the variant choice asks it of every row twice per candidate.
struct PickList {
    std::vector<const DecorationAsset*> rows;
    std::vector<uint8_t> is_flower;

    void Add(const DecorationAsset& row) {
        rows.push_back(&row);
        is_flower.push_back(std::string_view(row.category) == "wilderness_flowers");
    }
};

using PickLists = std::array<PickList, kFloraLayerCount>;

IdIndex BuildDecorationIdIndex() {
    IdIndex index;
    for (const DecorationAsset& row : DecorationCatalogue()) index.try_emplace(row.id, &row);
    return index;
}

const IdIndex& DecorationIdIndex() {
    static const IdIndex index = BuildDecorationIdIndex();
    return index;
}

PickLists BuildFloraPickLists() {
    PickLists lists;
    for (const DecorationAsset& row : DecorationCatalogue()) {
        const std::string_view category = row.category;
        if (category == "wilderness_grass" || category == "wilderness_flowers") {
            lists[kFloraLayerGrassAndFlowers].Add(row);
        } else if (category == "wilderness_rocks" && row.size_class > 1) {
            lists[kFloraLayerRocks].Add(row);
        } else if (category == "wilderness_bushes") {
            lists[kFloraLayerBushes].Add(row);
        } else if (category == "wilderness_trees" && row.size_class > 1) {
            lists[kFloraLayerTrees].Add(row);
        }
    }
    return lists;
}

const PickLists& FloraPickLists() {
    static const PickLists lists = BuildFloraPickLists();
    return lists;
}

}  // namespace

const DecorationAsset* FindDecorationAsset(std::string_view id) {
    const IdIndex& index = DecorationIdIndex();
    const auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

const DecorationAsset* FloraPickListEntry(uint64_t layer, uint32_t index) {
    const auto& rows = FloraPickLists().at(layer).rows;
    return index < rows.size() ? rows[index] : nullptr;
}

uint32_t FloraPickListSize(uint64_t layer) {
    return static_cast<uint32_t>(FloraPickLists().at(layer).rows.size());
}

uint32_t ChooseFloraVariant(uint64_t layer, uint64_t seed, float density, bool settlement) {
    const auto& list = FloraPickLists().at(layer);

    const bool young = settlement || HashUnitFloat(seed ^ kTagYoung) < 0.2f;
    const bool dry = !settlement && density < 0.12f && HashUnitFloat(seed ^ kTagDry) < 0.18f;
    const int32_t mask = settlement ? 6 : density > 0.5f ? 1 : density > 0.16f ? 2 : 4;
    bool flower = false;
    if (layer == kFloraLayerGrassAndFlowers) {
        if (settlement) {
            flower = HashUnitFloat(seed ^ kTagFlower) < 0.12f;
        } else if (density <= 0.5f) {
            flower = HashUnitFloat(seed ^ kTagFlower) < 0.08f;
        }
    }

    // Weights are evaluated twice (sum, then walk) rather than stored: this
    // runs for thousands of candidates per tile on the worker threads.
    const auto weight = [&](size_t i) -> uint32_t {
        const DecorationAsset& row = *list.rows[i];
        if (layer != kFloraLayerRocks && (row.density_classes & mask) == 0) return 0;
        if (layer == kFloraLayerTrees && row.size_class != (young ? 2 : 3)) return 0;
        if (layer == kFloraLayerGrassAndFlowers && (list.is_flower[i] != 0) != flower) return 0;
        if (row.dry_only && !dry) return 0;
        return static_cast<uint32_t>(row.pick_weight);
    };

    const size_t count = list.rows.size();
    uint32_t total = 0;
    for (size_t i = 0; i < count; ++i) total += weight(i);
    if (total == 0) return 0;

    uint64_t r = HashMix64(seed ^ kTagVariant) % total;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t w = weight(i);
        if (r < w) return i;
        r -= w;
    }
    return 0;
}

float DecorationAsset::RollScale(uint64_t seed, bool allow_giant) const {
    if (size_class == 0) return 1.0f;
    const float r = HashUnitFloat(seed ^ kTagScale);
    const float unclamped = base_size * (1.0f + size_variation * (2.0f * r - 1.0f));
    float size = unclamped;
    if (size < min_size) size = min_size;
    if (unclamped > max_size) size = max_size;
    if (allow_giant && can_be_giant && HashUnitFloat(seed ^ kTagGiant) < 0.02f) {
        const float t = HashUnitFloat(seed ^ kTagGiantSize);
        size = (giant_max_size - giant_min_size) * t * t + giant_min_size;
    }
    return size / base_size;
}

}  // namespace vantrel
