/*
 * Holds the wild flowers in one constant table and serves them three ways: as a whole list, by
 * either of two text keys, and as item definitions derived from the rows. The table is copied once
 * into a static vector, and both lookup indexes store pointers into that vector, so the same
 * flower found by item id or by decoration id has the same address. Each index is built on the
 * first call of its own lookup, which also builds the vector if it does not exist yet, so callers
 * need no set-up step. Item definitions are made anew on each call and belong to the caller.
 */
#include "content/catalogue/flower_catalogue.h"

#include <iterator>
#include <map>

namespace vantrel {
namespace {

// Per species NN (size word, species words, decoration stem): item id
// "flower_NN_<colour>", name "<Small|Medium|Tall> <Colour> <species words>",
// decoration "decor/wilderness_flowers_<small|medium|big>_<stem>_01" with a
// "_<colour>" suffix for every colour but natural.
constexpr FlowerVariant kFlowerRows[] = {
    {"flower_00_natural", "Small Natural Closed Woodland Bud",
     "decor/wilderness_flowers_small_closed_woodland_bud_01"},
    {"flower_00_red", "Small Red Closed Woodland Bud",
     "decor/wilderness_flowers_small_closed_woodland_bud_01_red"},
    {"flower_00_blue", "Small Blue Closed Woodland Bud",
     "decor/wilderness_flowers_small_closed_woodland_bud_01_blue"},
    {"flower_00_ivory", "Small Ivory Closed Woodland Bud",
     "decor/wilderness_flowers_small_closed_woodland_bud_01_ivory"},
    {"flower_01_natural", "Small Natural Buttercup",
     "decor/wilderness_flowers_small_copper_buttercup_01"},
    {"flower_01_red", "Small Red Buttercup",
     "decor/wilderness_flowers_small_copper_buttercup_01_red"},
    {"flower_01_blue", "Small Blue Buttercup",
     "decor/wilderness_flowers_small_copper_buttercup_01_blue"},
    {"flower_01_ivory", "Small Ivory Buttercup",
     "decor/wilderness_flowers_small_copper_buttercup_01_ivory"},
    {"flower_02_natural", "Small Natural Dandelion Seed Head",
     "decor/wilderness_flowers_small_dandelion_seed_head_01"},
    {"flower_02_red", "Small Red Dandelion Seed Head",
     "decor/wilderness_flowers_small_dandelion_seed_head_01_red"},
    {"flower_02_blue", "Small Blue Dandelion Seed Head",
     "decor/wilderness_flowers_small_dandelion_seed_head_01_blue"},
    {"flower_02_gold", "Small Gold Dandelion Seed Head",
     "decor/wilderness_flowers_small_dandelion_seed_head_01_gold"},
    {"flower_03_natural", "Small Natural Nodding Bell",
     "decor/wilderness_flowers_small_nodding_ivory_bell_01"},
    {"flower_03_red", "Small Red Nodding Bell",
     "decor/wilderness_flowers_small_nodding_ivory_bell_01_red"},
    {"flower_03_blue", "Small Blue Nodding Bell",
     "decor/wilderness_flowers_small_nodding_ivory_bell_01_blue"},
    {"flower_03_gold", "Small Gold Nodding Bell",
     "decor/wilderness_flowers_small_nodding_ivory_bell_01_gold"},
    {"flower_04_natural", "Small Natural Daisy",
     "decor/wilderness_flowers_small_single_white_daisy_01"},
    {"flower_04_red", "Small Red Daisy",
     "decor/wilderness_flowers_small_single_white_daisy_01_red"},
    {"flower_04_blue", "Small Blue Daisy",
     "decor/wilderness_flowers_small_single_white_daisy_01_blue"},
    {"flower_04_gold", "Small Gold Daisy",
     "decor/wilderness_flowers_small_single_white_daisy_01_gold"},
    {"flower_05_natural", "Small Natural Strawberry Blossom",
     "decor/wilderness_flowers_small_strawberry_blossom_01"},
    {"flower_05_red", "Small Red Strawberry Blossom",
     "decor/wilderness_flowers_small_strawberry_blossom_01_red"},
    {"flower_05_blue", "Small Blue Strawberry Blossom",
     "decor/wilderness_flowers_small_strawberry_blossom_01_blue"},
    {"flower_05_ivory", "Small Ivory Strawberry Blossom",
     "decor/wilderness_flowers_small_strawberry_blossom_01_ivory"},
    {"flower_06_natural", "Small Natural Starlet",
     "decor/wilderness_flowers_small_tiny_purple_starlet_01"},
    {"flower_06_red", "Small Red Starlet",
     "decor/wilderness_flowers_small_tiny_purple_starlet_01_red"},
    {"flower_06_blue", "Small Blue Starlet",
     "decor/wilderness_flowers_small_tiny_purple_starlet_01_blue"},
    {"flower_06_ivory", "Small Ivory Starlet",
     "decor/wilderness_flowers_small_tiny_purple_starlet_01_ivory"},
    {"flower_07_natural", "Small Natural Rosette Bloom",
     "decor/wilderness_flowers_small_violet_rosette_bloom_01"},
    {"flower_07_red", "Small Red Rosette Bloom",
     "decor/wilderness_flowers_small_violet_rosette_bloom_01_red"},
    {"flower_07_blue", "Small Blue Rosette Bloom",
     "decor/wilderness_flowers_small_violet_rosette_bloom_01_blue"},
    {"flower_07_ivory", "Small Ivory Rosette Bloom",
     "decor/wilderness_flowers_small_violet_rosette_bloom_01_ivory"},
    {"flower_08_natural", "Medium Natural Tansy",
     "decor/wilderness_flowers_medium_golden_tansy_01"},
    {"flower_08_red", "Medium Red Tansy",
     "decor/wilderness_flowers_medium_golden_tansy_01_red"},
    {"flower_08_blue", "Medium Blue Tansy",
     "decor/wilderness_flowers_medium_golden_tansy_01_blue"},
    {"flower_08_ivory", "Medium Ivory Tansy",
     "decor/wilderness_flowers_medium_golden_tansy_01_ivory"},
    {"flower_09_natural", "Medium Natural Clover",
     "decor/wilderness_flowers_medium_ivory_clover_clump_01"},
    {"flower_09_red", "Medium Red Clover",
     "decor/wilderness_flowers_medium_ivory_clover_clump_01_red"},
    {"flower_09_blue", "Medium Blue Clover",
     "decor/wilderness_flowers_medium_ivory_clover_clump_01_blue"},
    {"flower_09_gold", "Medium Gold Clover",
     "decor/wilderness_flowers_medium_ivory_clover_clump_01_gold"},
    {"flower_10_natural", "Medium Natural Woodland",
     "decor/wilderness_flowers_medium_ivory_woodland_clump_01"},
    {"flower_10_red", "Medium Red Woodland",
     "decor/wilderness_flowers_medium_ivory_woodland_clump_01_red"},
    {"flower_10_blue", "Medium Blue Woodland",
     "decor/wilderness_flowers_medium_ivory_woodland_clump_01_blue"},
    {"flower_10_gold", "Medium Gold Woodland",
     "decor/wilderness_flowers_medium_ivory_woodland_clump_01_gold"},
    {"flower_11_natural", "Medium Natural Campion Fork",
     "decor/wilderness_flowers_medium_pale_campion_fork_01"},
    {"flower_11_red", "Medium Red Campion Fork",
     "decor/wilderness_flowers_medium_pale_campion_fork_01_red"},
    {"flower_11_blue", "Medium Blue Campion Fork",
     "decor/wilderness_flowers_medium_pale_campion_fork_01_blue"},
    {"flower_11_gold", "Medium Gold Campion Fork",
     "decor/wilderness_flowers_medium_pale_campion_fork_01_gold"},
    {"flower_12_natural", "Medium Natural Woodland Sprigs",
     "decor/wilderness_flowers_medium_purple_woodland_sprigs_01"},
    {"flower_12_red", "Medium Red Woodland Sprigs",
     "decor/wilderness_flowers_medium_purple_woodland_sprigs_01_red"},
    {"flower_12_blue", "Medium Blue Woodland Sprigs",
     "decor/wilderness_flowers_medium_purple_woodland_sprigs_01_blue"},
    {"flower_12_ivory", "Medium Ivory Woodland Sprigs",
     "decor/wilderness_flowers_medium_purple_woodland_sprigs_01_ivory"},
    {"flower_13_natural", "Medium Natural Queen Anne",
     "decor/wilderness_flowers_medium_white_queen_anne_01"},
    {"flower_13_red", "Medium Red Queen Anne",
     "decor/wilderness_flowers_medium_white_queen_anne_01_red"},
    {"flower_13_blue", "Medium Blue Queen Anne",
     "decor/wilderness_flowers_medium_white_queen_anne_01_blue"},
    {"flower_13_gold", "Medium Gold Queen Anne",
     "decor/wilderness_flowers_medium_white_queen_anne_01_gold"},
    {"flower_14_natural", "Medium Natural Woodland Bell",
     "decor/wilderness_flowers_medium_woodland_bell_clump_01"},
    {"flower_14_red", "Medium Red Woodland Bell",
     "decor/wilderness_flowers_medium_woodland_bell_clump_01_red"},
    {"flower_14_blue", "Medium Blue Woodland Bell",
     "decor/wilderness_flowers_medium_woodland_bell_clump_01_blue"},
    {"flower_14_ivory", "Medium Ivory Woodland Bell",
     "decor/wilderness_flowers_medium_woodland_bell_clump_01_ivory"},
    {"flower_15_natural", "Medium Natural Woodland Dog",
     "decor/wilderness_flowers_medium_woodland_dog_violet_01"},
    {"flower_15_red", "Medium Red Woodland Dog",
     "decor/wilderness_flowers_medium_woodland_dog_violet_01_red"},
    {"flower_15_blue", "Medium Blue Woodland Dog",
     "decor/wilderness_flowers_medium_woodland_dog_violet_01_blue"},
    {"flower_15_ivory", "Medium Ivory Woodland Dog",
     "decor/wilderness_flowers_medium_woodland_dog_violet_01_ivory"},
    {"flower_16_natural", "Tall Natural Daisy Drift",
     "decor/wilderness_flowers_big_low_daisy_drift_01"},
    {"flower_16_red", "Tall Red Daisy Drift",
     "decor/wilderness_flowers_big_low_daisy_drift_01_red"},
    {"flower_16_blue", "Tall Blue Daisy Drift",
     "decor/wilderness_flowers_big_low_daisy_drift_01_blue"},
    {"flower_16_ivory", "Tall Ivory Daisy Drift",
     "decor/wilderness_flowers_big_low_daisy_drift_01_ivory"},
    {"flower_17_natural", "Tall Natural Lobed",
     "decor/wilderness_flowers_big_low_ivory_lobed_patches_01"},
    {"flower_17_red", "Tall Red Lobed",
     "decor/wilderness_flowers_big_low_ivory_lobed_patches_01_red"},
    {"flower_17_blue", "Tall Blue Lobed",
     "decor/wilderness_flowers_big_low_ivory_lobed_patches_01_blue"},
    {"flower_17_gold", "Tall Gold Lobed",
     "decor/wilderness_flowers_big_low_ivory_lobed_patches_01_gold"},
    {"flower_18_natural", "Tall Natural Star",
     "decor/wilderness_flowers_big_low_ivory_star_patches_01"},
    {"flower_18_red", "Tall Red Star",
     "decor/wilderness_flowers_big_low_ivory_star_patches_01_red"},
    {"flower_18_blue", "Tall Blue Star",
     "decor/wilderness_flowers_big_low_ivory_star_patches_01_blue"},
    {"flower_18_gold", "Tall Gold Star",
     "decor/wilderness_flowers_big_low_ivory_star_patches_01_gold"},
    {"flower_19_natural", "Tall Natural Nodding Bell",
     "decor/wilderness_flowers_big_low_nodding_bell_patches_01"},
    {"flower_19_red", "Tall Red Nodding Bell",
     "decor/wilderness_flowers_big_low_nodding_bell_patches_01_red"},
    {"flower_19_blue", "Tall Blue Nodding Bell",
     "decor/wilderness_flowers_big_low_nodding_bell_patches_01_blue"},
    {"flower_19_ivory", "Tall Ivory Nodding Bell",
     "decor/wilderness_flowers_big_low_nodding_bell_patches_01_ivory"},
    {"flower_20_natural", "Tall Natural Rosette",
     "decor/wilderness_flowers_big_low_ochre_rosette_patches_01"},
    {"flower_20_red", "Tall Red Rosette",
     "decor/wilderness_flowers_big_low_ochre_rosette_patches_01_red"},
    {"flower_20_blue", "Tall Blue Rosette",
     "decor/wilderness_flowers_big_low_ochre_rosette_patches_01_blue"},
    {"flower_20_ivory", "Tall Ivory Rosette",
     "decor/wilderness_flowers_big_low_ochre_rosette_patches_01_ivory"},
    {"flower_21_natural", "Tall Natural Yarrow",
     "decor/wilderness_flowers_big_low_ochre_yarrow_patches_01"},
    {"flower_21_red", "Tall Red Yarrow",
     "decor/wilderness_flowers_big_low_ochre_yarrow_patches_01_red"},
    {"flower_21_blue", "Tall Blue Yarrow",
     "decor/wilderness_flowers_big_low_ochre_yarrow_patches_01_blue"},
    {"flower_21_ivory", "Tall Ivory Yarrow",
     "decor/wilderness_flowers_big_low_ochre_yarrow_patches_01_ivory"},
    {"flower_22_natural", "Tall Natural Sprig",
     "decor/wilderness_flowers_big_low_purple_sprig_patches_01"},
    {"flower_22_red", "Tall Red Sprig",
     "decor/wilderness_flowers_big_low_purple_sprig_patches_01_red"},
    {"flower_22_blue", "Tall Blue Sprig",
     "decor/wilderness_flowers_big_low_purple_sprig_patches_01_blue"},
    {"flower_22_ivory", "Tall Ivory Sprig",
     "decor/wilderness_flowers_big_low_purple_sprig_patches_01_ivory"},
    {"flower_23_natural", "Tall Natural Creeping",
     "decor/wilderness_flowers_big_low_violet_creeping_patches_01"},
    {"flower_23_red", "Tall Red Creeping",
     "decor/wilderness_flowers_big_low_violet_creeping_patches_01_red"},
    {"flower_23_blue", "Tall Blue Creeping",
     "decor/wilderness_flowers_big_low_violet_creeping_patches_01_blue"},
    {"flower_23_ivory", "Tall Ivory Creeping",
     "decor/wilderness_flowers_big_low_violet_creeping_patches_01_ivory"},
};

// 24 species times 4 colours gives 96. A row added or dropped by accident stops the build here;
// the check covers the count only, so a misspelt or repeated key would still compile. Adding a
// species means raising this number by 4.
static_assert(std::size(kFlowerRows) == 96);

using FlowerIndex = std::map<std::string_view, const FlowerVariant*>;

// The first row wins a repeated key; the catalogue has none.
template <const char* FlowerVariant::*Key>
FlowerIndex BuildFlowerIndex() {
    // Key is a pointer to one of the row's text members, fixed at compile time, so the same body
    // serves both lookups. Each member chosen gives a separate function, and each call returns a
    // new map.
    FlowerIndex index;
    // The loop variable has to stay a reference: &row is then the address of the element in the
    // catalogue's static vector and stays valid after the loop, while a copy would leave every
    // entry dangling. The key is a view made from the row's C string, so the map holds no text of
    // its own and relies on the literals lasting for the whole program.
    for (const FlowerVariant& row : FlowerCatalogue()) index.try_emplace(row.*Key, &row);
    return index;
}

// Shared by both public lookups, which differ only in the index they pass. The key is compared by
// content and length, so it need not end in a null character or outlive the call. A partial key
// such as "flower_04" finds nothing although four rows begin with it, and an empty key also gives
// null.
const FlowerVariant* Find(const FlowerIndex& index, std::string_view key) {
    const auto it = index.find(key);
    // The end iterator must not be dereferenced, so a miss is turned into null here; on a hit the
    // pointer leads to the shared catalogue row, which the caller must not delete.
    return it == index.end() ? nullptr : it->second;
}

}  // namespace

// Returns a reference to the one shared vector, so taking the address of a row is sound; returning
// by value would leave the pointers kept in the indexes without a target. Rows keep the table's
// order, four to a species: "flower_04_gold" is the fourth colour of species 04, at position 4 * 4
// + 3 = 19.
const std::vector<FlowerVariant>& FlowerCatalogue() {
    // A function-local static is initialised once, on first use, even when several threads arrive
    // together. Copying a row copies three pointers, not the text. Since the vector is const, it
    // cannot grow and move its rows, which the pointers in both indexes depend on.
    static const std::vector<FlowerVariant> rows(std::begin(kFlowerRows), std::end(kFlowerRows));
    return rows;
}

// Goes from a carried item to its row: "flower_04_gold" leads to the row named "Small Gold Daisy",
// whose decoration id ends in "single_white_daisy_01_gold".
const FlowerVariant* FindFlowerByItemId(std::string_view item_id) {
    // Building the index calls FlowerCatalogue(), so the vector is complete before this map is.
    // Statics are destroyed in reverse order of completion, so the map also goes first and its
    // pointers do not outlast the rows.
    static const FlowerIndex index = BuildFlowerIndex<&FlowerVariant::item_id>();
    return Find(index, item_id);
}

// Goes from a plant in the world to its row. The table is searched because the item id cannot be
// worked out from the decoration id, which carries no species number:
// "decor/wilderness_flowers_small_copper_buttercup_01" belongs to "flower_01_natural", and has no
// colour suffix either.
const FlowerVariant* FindFlowerByDecorationId(std::string_view decoration_id) {
    // A second map, separate from the item id one and built only when this function is first
    // called; both point at the same rows.
    static const FlowerIndex index = BuildFlowerIndex<&FlowerVariant::decoration_id>();
    return Find(index, decoration_id);
}

// Builds the whole list on each call, so a caller that needs it often should keep the result. The
// id and name are views of the table's literals, while each description is a string owned by its
// definition.
std::vector<FlowerItemDefinition> FlowerItemDefinitions() {
    std::vector<FlowerItemDefinition> items;
    // One definition is made per row, so reserving the catalogue's size avoids regrowth while the
    // descriptions are being added.
    items.reserve(FlowerCatalogue().size());
    for (const FlowerVariant& row : FlowerCatalogue()) {
        // The braces fill the fields in declared order, so every flower gets value 2, weight 0.03
        // and a stack limit of 99. Value and max_stack are both int32_t: swapping them in the
        // struct would still compile and give flowers worth 99 that stack to 2. The description
        // starts from a std::string because two C strings cannot be joined with +; for "Small Gold
        // Daisy" it begins "Harvested Small Gold Daisy. An ordinary flower;".
        items.push_back({row.item_id, row.display_name,
                         std::string("Harvested ") + row.display_name +
                             ". An ordinary flower; species and blossom colour identify offerings precisely.",
                         2, 0.03f, 99});
    }
    return items;
}

}  // namespace vantrel
