/*
 * Checks the harvestable flowers: 96 rows made of 24 species in four colours, each tying an item
 * id and a display name to a decoration row. The position encodes both parts, species as i / 4 and
 * colour as i % 4, so the order of the table is part of what is tested. The decoration ids must
 * match the catalogue's flower rows exactly, in both directions. Lookups lead from either id back
 * to the same row, and the item definitions are read in the same order.
 */
#include "content/catalogue/flower_catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "content/catalogue/decoration_asset.h"
#include "content/catalogue/decoration_lookup.h"

namespace vantrel {
namespace {

TEST(FlowerCatalogue, TwentyFourSpeciesInFourColours) {
    const auto& rows = FlowerCatalogue();
    ASSERT_EQ(rows.size(), 96u);
    int ivory = 0, gold = 0;
    std::set<std::string_view> items, decorations;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string_view item = rows[i].item_id;
        char species[8];
        // Species numbers are padded to two digits, which fixes the colour's start at 10: seven
        // characters of "flower_", two digits and an underscore. flower_16_natural thus yields
        // "natural".
        std::snprintf(species, sizeof species, "%02d", static_cast<int>(i / 4));
        EXPECT_TRUE(item.starts_with(std::string("flower_") + species + "_")) << item;
        const std::string_view colour = item.substr(10);
        const char* const first_three[] = {"natural", "red", "blue"};
        if (i % 4 < 3) {
            EXPECT_EQ(colour, first_three[i % 4]) << item;
        } else {
            // 24 rows reach this branch and the expected totals are 15 + 9 = 24, so a colour other
            // than ivory or gold would leave one of the counts short.
            ivory += colour == "ivory";
            gold += colour == "gold";
        }
        EXPECT_TRUE(items.insert(item).second) << item;
        EXPECT_TRUE(decorations.insert(rows[i].decoration_id).second) << item;
        // The natural colour carries no suffix in its decoration id.
        const std::string_view decoration = rows[i].decoration_id;
        // The comparison works both ways: a natural flower must end in _01, and a coloured one
        // must not.
        EXPECT_EQ(decoration.ends_with("_01"), colour == "natural") << decoration;
        if (colour != "natural") {
            EXPECT_TRUE(decoration.ends_with("_01_" + std::string(colour))) << decoration;
        }
    }
    EXPECT_EQ(ivory, 15);
    EXPECT_EQ(gold, 9);
    EXPECT_STREQ(rows[0].item_id, "flower_00_natural");
    EXPECT_STREQ(rows[0].display_name, "Small Natural Closed Woodland Bud");
    EXPECT_STREQ(rows[95].item_id, "flower_23_ivory");
    EXPECT_STREQ(rows[95].display_name, "Tall Ivory Creeping");
    EXPECT_STREQ(rows[95].decoration_id, "decor/wilderness_flowers_big_low_violet_creeping_patches_01_ivory");
}

TEST(FlowerCatalogue, DecorationsAreExactlyTheFlowerRows) {
    std::set<std::string> flower_rows;
    for (const DecorationAsset& row : DecorationCatalogue()) {
        if (std::string_view(row.category) == "wilderness_flowers") flower_rows.insert(row.id);
    }
    std::set<std::string> catalogued;
    for (const FlowerVariant& flower : FlowerCatalogue()) catalogued.insert(flower.decoration_id);
    // Equal sets mean that a flower row without an item fails, and so does an item that points to
    // no flower row.
    EXPECT_EQ(flower_rows, catalogued);
    // Every flower of the grass layer can be picked; no grass can.
    for (uint32_t i = 0; i < FloraPickListSize(0); ++i) {
        const DecorationAsset* row = FloraPickListEntry(0, i);
        // Positions 24 to 47 of layer 0 are the grasses; the 24 species before them and the 72
        // colour variants after them make up the 96 flowers.
        EXPECT_EQ(FindFlowerByDecorationId(row->id) != nullptr, (i < 24 || i >= 48)) << row->id;
    }
}

TEST(FlowerCatalogue, LookupsByItemAndDecorationId) {
    const FlowerVariant* gold = FindFlowerByItemId("flower_02_gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_STREQ(gold->display_name, "Small Gold Dandelion Seed Head");
    EXPECT_STREQ(gold->decoration_id, "decor/wilderness_flowers_small_dandelion_seed_head_01_gold");

    const FlowerVariant* drift = FindFlowerByDecorationId("decor/wilderness_flowers_big_low_daisy_drift_01");
    ASSERT_NE(drift, nullptr);
    EXPECT_STREQ(drift->item_id, "flower_16_natural");
    EXPECT_STREQ(drift->display_name, "Tall Natural Daisy Drift");
    // Species 16 in its natural colour sits at 16 * 4 = 64.
    EXPECT_EQ(drift, &FlowerCatalogue()[64]);

    // Species 02 has gold as its fourth colour, so its ivory id does not exist. The others show
    // that case matters and that a decoration id is not accepted as an item id.
    const char* misses[] = {"flower_02_ivory", "FLOWER_02_GOLD", "decor/wilderness_flowers_big_low_daisy_drift_01", ""};
    for (const char* id : misses) EXPECT_EQ(FindFlowerByItemId(id), nullptr) << id;
    EXPECT_EQ(FindFlowerByDecorationId("flower_16_natural"), nullptr);
    EXPECT_EQ(FindFlowerByDecorationId("decor/wilderness_flowers_big_low_daisy_drift_01_Red"), nullptr);
    EXPECT_EQ(FindFlowerByDecorationId("decor/hm_gb_grass_split_fan_small_01"), nullptr);
    for (const FlowerVariant& row : FlowerCatalogue()) {
        // Finding the row's own address also rules out an earlier row with the same id.
        EXPECT_EQ(FindFlowerByItemId(row.item_id), &row);
        EXPECT_EQ(FindFlowerByDecorationId(row.decoration_id), &row);
    }
}

TEST(FlowerCatalogue, ItemDefinitionsFollowTheCatalogue) {
    const auto items = FlowerItemDefinitions();
    ASSERT_EQ(items.size(), 96u);
    // Index 9 is species 9 / 4 = 2 with colour 9 % 4 = 1, the red one.
    EXPECT_EQ(items[9].id, "flower_02_red");
    EXPECT_EQ(items[9].name, "Small Red Dandelion Seed Head");
    EXPECT_EQ(items[9].description,
              "Harvested Small Red Dandelion Seed Head. An ordinary flower; species and blossom colour identify "
              "offerings precisely.");
    for (const FlowerItemDefinition& item : items) {
        EXPECT_EQ(item.value, 2);
        EXPECT_FLOAT_EQ(item.weight, 0.03f);
        EXPECT_EQ(item.max_stack, 99);
    }
}

}  // namespace
}  // namespace vantrel
