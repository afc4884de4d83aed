/*
 * Dresses five chosen tiles of a generated continent and checks the docks, boats, carriages and
 * seeded props that appear. Tiles are picked first so that a travel stop, a pier and a farm field
 * are covered, with two fixed tiles added. Each tile is then dressed in its own World, its
 * entities are sorted into kinds, and the tallies are compared with what the settlement data lists
 * for that tile. Dressing the tile again must give the same entities in the same order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "content/catalogue/decoration_lookup.h"
#include "content/dressing/outdoor/outdoor_dressing.h"
#include "content/dressing/scatter/dressing_entities.h"
#include "core/math/tile_data.h"
#include "core/world/world.h"
#include "tests/content/dressing/support/content_test_world.h"

namespace vantrel {
namespace {

using testing::ContentTestWorld;
using testing::SharedContentWorld;

// The world and the ids that dressing returned for it, kept together so that the two counts can be
// compared.
struct Dressed {
    World world;
    std::vector<EntityID> made;
};

// Dresses one tile in a new world. The hash comes from the world seed and the tile alone, which is
// what lets a second call reproduce the first.
std::unique_ptr<Dressed> Dress(const ContentTestWorld& w, TileCoord tile) {
    auto d = std::make_unique<Dressed>();
    const WorldSites* sites = w.sites.get();
    const MacroWorld* macro = w.macro.get();
    // The callback holds plain pointers into w, so w has to outlive the returned world. It is set
    // before dressing so that it is in place while entities are made.
    d->world.groundHeight = [macro, sites](const WorldPosition& p) { return macro->GroundHeight(p, sites); };
    d->made = DressTileOutdoors(d->world, tile, TileHash(w.macro->Seed(), tile), *w.macro, sites, {64, 48, 40});
    return d;
}

// One continent serves every check: building it is the slow part.
TEST(DressTileOutdoors, HarbourCarriagesAndSeededPropsOfATile) {
    const ContentTestWorld& w = SharedContentWorld();
    const SettlementWorld& s = *w.settlements;
    std::vector<TileCoord> tiles;
    for (const TravelStop& stop : s.travelStops) {
        // Takes the tile of the first stop with port 0, the same condition that counts carriages
        // below.
        if (stop.port == 0) {
            tiles.push_back(stop.pad.Tile());
            break;
        }
    }
    ASSERT_FALSE(s.pierBoxes.empty());
    tiles.push_back(s.pierBoxes.front().centre.Tile());
    // A tile where a field covers one of the 16-unit sample points of the farm props.
    for (size_t t = 0; t < s.settlements.size() && tiles.size() < 3; ++t) {
        for (const FarmField& field : s.settlements[t].farmFields) {
            // Works on a copy because the field is const. Normalize comes before the tile indices
            // are read, since the sample points are built from them.
            WorldPosition centre = field.centre;
            centre.Normalize();
            bool sampled = false;
            // Tries the 64 points at -56, -40 and so on up to 56 on both axes, and stops at the
            // first one inside the field.
            for (int z = -56; z <= 56 && !sampled; z += 16) {
                for (int x = -56; x <= 56 && !sampled; x += 16) {
                    WorldPosition p;
                    p.tileX = centre.tileX;
                    p.tileZ = centre.tileZ;
                    p.localX = static_cast<float>(x);
                    p.localZ = static_cast<float>(z);
                    sampled = s.FindFarmFieldAt(p, 0.0f) != nullptr;
                }
            }
            if (sampled) {
                tiles.push_back(centre.Tile());
                // Leaves only the loop over fields. The outer loop ends by itself because tiles
                // then holds three entries.
                break;
            }
        }
    }
    tiles.push_back({3, -5});
    tiles.push_back({-12, 9});
    // Fails when one of the searches above found no tile. Nothing prevents the same tile from
    // being listed twice.
    ASSERT_EQ(tiles.size(), 5u);

    std::map<std::string, int> seen;
    for (TileCoord tile : tiles) {
        SCOPED_TRACE(::testing::Message() << "tile " << tile.x << "," << tile.z);
        const auto dressed = Dress(w, tile);
        const World& world = dressed->world;
        // Dressing must report as many ids as it made entities.
        ASSERT_EQ(dressed->made.size(), world.Entities().size());

        size_t docks = 0, carriages = 0, boats = 0;
        // The expected numbers come straight from the settlement data, counting only what lies on
        // this tile.
        for (const StaticBox& part : s.pierBoxes) docks += part.centre.Tile() == tile;
        for (const BoatMooring& boat : s.boatMoorings) boats += boat.position.Tile() == tile;
        for (const TravelStop& stop : s.travelStops) carriages += stop.port == 0 && stop.pad.Tile() == tile;
        std::map<std::string, size_t> kinds;
        for (const auto& e : world.Entities()) {
            // The order of the branches matters: docks and dressing sprites are recognised by id
            // first, then horses and boats by visual kind, and whatever remains has to be a part
            // of a wagon.
            if (e->definitionId == kPortDockId) {
                ++kinds["dock"];
                EXPECT_TRUE(e->collidable && e->solid);
            } else if (e->definitionId == kDressingSpriteId) {
                const DecorationAsset* row = FindDecorationAsset(e->visual.material);
                ASSERT_NE(row, nullptr);
                const std::string category = row->category;
                ++kinds[category];
                ++seen[category];
                // The scale is not stored on the entity, so it is recovered from the drawn width.
                // A row 2 wide that is drawn 3 wide has scale 1.5, and its placement radius grows
                // by the same factor.
                const float scale = e->visual.spriteWidth / row->width;
                const float r = row->placement_radius * scale;
                if (category == "town_exterior_farmland") {
                    // The prop has to lie in a field with 0.2 to spare around its radius.
                    EXPECT_NE(s.FindFarmFieldAt(e->position, r + 0.2f), nullptr);
                } else {
                    EXPECT_EQ(row->size_class, 1);
                    EXPECT_TRUE(category == "wilderness_rocks" || category == "wilderness_trees");
                    EXPECT_LE(s.ClearingWeight(e->position, nullptr), 0.05f);
                    EXPECT_LE(w.dungeons->ClearingWeight(e->position, nullptr), 0.01f);
                }
                // The whole prop stays inside the tile with a margin of 0.3. A radius of 0.5
                // allows a local coordinate of up to 63.2.
                EXPECT_LE(std::fabs(e->position.localX), 64.0f - r - 0.3f + 1e-4f);
                EXPECT_LE(std::fabs(e->position.localZ), 64.0f - r - 0.3f + 1e-4f);
                // Props keep 0.9 from roads and 0.2 from quays and piers beyond their radius. The
                // 0.001 taken off keeps a prop exactly at the limit from failing through rounding.
                EXPECT_EQ(w.sites->RoadKindAt(e->position, true, r + 0.9f - 1e-3f), 0);
                EXPECT_FALSE(s.IsOnQuayOrPier(e->position, r + 0.2f - 1e-3f));
                EXPECT_EQ(e->position.localY, w.macro->GroundHeight(e->position, w.sites.get()));
            } else if (e->visual.kind == kVisualKindCharacterSprite) {
                ++kinds["horse"];
                EXPECT_EQ(e->visual.spriteSet, "civilian/horse");
                // The horse is 64 x 2.1 / 40 = 3.36 wide and 48 x 2.1 / 40 = 2.52 high.
                EXPECT_FLOAT_EQ(e->visual.spriteWidth, 64.0f * 2.1f / 40.0f);
                EXPECT_FLOAT_EQ(e->visual.spriteHeight, 48.0f * 2.1f / 40.0f);
            } else if (e->visual.kind == 0) {
                ++kinds["boat"];
            } else {
                ++kinds["wagon"];
                EXPECT_EQ(e->visual.material, "wood");
                EXPECT_EQ(e->colliderShape, ColliderShape::YawBox);
            }
        }
        // Indexing creates a missing kind as zero, so tiles without docks, boats or carriages
        // compare correctly.
        EXPECT_EQ(kinds["dock"], docks);
        EXPECT_EQ(kinds["boat"], boats);
        // One carriage is seven wagon parts and two horses.
        EXPECT_EQ(kinds["wagon"], 7 * carriages);
        EXPECT_EQ(kinds["horse"], 2 * carriages);
        EXPECT_LE(kinds["wilderness_rocks"], 8u);
        EXPECT_LE(kinds["wilderness_trees"], 4u);

        // Resident again later: the same entities.
        const auto again = Dress(w, tile);
        ASSERT_EQ(again->world.Entities().size(), world.Entities().size());
        // Compares by index, so the order of creation has to repeat as well as the positions and
        // visuals.
        for (size_t i = 0; i < world.Entities().size(); ++i) {
            EXPECT_EQ(again->world.Entities()[i]->position, world.Entities()[i]->position);
            EXPECT_EQ(again->world.Entities()[i]->visual, world.Entities()[i]->visual);
        }
    }
    // Rocks and farmland props must turn up on at least one tile, otherwise their rules above were
    // not exercised.
    EXPECT_GT(seen["wilderness_rocks"], 0);
    EXPECT_GT(seen["town_exterior_farmland"], 0);
}

}  // namespace
}  // namespace vantrel
