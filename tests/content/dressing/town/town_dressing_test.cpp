/*
 * Dresses hand-made buildings with DressInterior and DressTownExterior and reads the props back
 * from the World by definition id, parent link and position. Interior tests go through
 * InteriorWorld, which turns the building's boxes into static geometry before any dressing. What a
 * building gets varies with its id, so the tests walk ranges of ids, hold each building to its
 * limits and then require that at least one produced the piece in question. Removal is checked on
 * the first inn that turns out to have a table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "content/catalogue/decoration_lookup.h"
#include "content/dressing/scatter/dressing_entities.h"
#include "content/dressing/town/town_dressing.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

// The 14 deep footprint puts the front wall at local z = -7, which the frontage limits below are
// measured from. Any size class other than 0 gives a height of 8 instead of 4.
SettlementBuilding Building(int32_t kind, int32_t sizeClass, uint64_t id, int32_t guildBranch = 0) {
    SettlementBuilding b;
    b.id = id;
    b.kind = kind;
    b.sizeClass = sizeClass;
    b.guildBranch = guildBranch;
    b.width = 12.0f;
    b.depth = 14.0f;
    b.height = sizeClass != 0 ? 8.0f : 4.0f;
    return b;
}

// An interior world as the game builds it: the interior's boxes as level geometry.
struct InteriorWorld {
    SettlementBuilding building;
    BuildingInterior interior;
    World world;

    // The interior is built from the stored copy, so the caller may pass a temporary building.
    explicit InteriorWorld(const SettlementBuilding& b) : building(b) {
        interior.Build(building);
        for (const InteriorBox& box : interior.boxes) {
            StaticBox s;
            s.centre.localX = box.centre.x;
            s.centre.localY = box.centre.y;
            s.centre.localZ = box.centre.z;
            s.centre.Normalize();
            s.size = box.size;
            s.material = box.texture;
            world.AddStaticBox(s);
        }
    }

    // Retired entities can still be in the list until they are purged, so they are skipped here.
    // The pointers are borrowed from the world and must not be used once their entity is removed.
    std::vector<const Entity*> WithId(const char* definition) const {
        std::vector<const Entity*> out;
        for (const auto& e : world.Entities()) {
            if (!e->retired && e->definitionId == definition) out.push_back(e.get());
        }
        return out;
    }
};

// Tops, legs, chests, bunks and altars share one definition id, so only the size tells a top
// apart. The comparison is exact: a change to the top's size in the dressing code has to be
// repeated here.
bool IsTableTop(const Entity& e) {
    return e.scale.x == 1.8f && e.scale.z == 0.9f;
}

TEST(DressInterior, FloorsGetTheirFurnitureAndClutterOnce) {
    int chests = 0, bunks = 0;
    for (uint64_t id = 7001; id < 7041; ++id) {
        InteriorWorld house(Building(kBuildingHouse, 1, id));
        DressInterior(house.world, house.building, house.interior);
        const size_t made = house.world.Entities().size();
        ASSERT_GT(made, 0u);

        int tables = 0;
        // Storeys are 4 high, so y / 4 rounded down is the floor: -3.5 gives -1 (basement) and 5
        // gives 1. Parts with a parent, such as table legs, are left out of the count.
        std::map<float, int> piecesByFloor;
        for (const Entity* box : house.WithId(kDressingTableId)) {
            EXPECT_TRUE(box->collidable && box->solid);
            if (IsTableTop(*box)) ++tables;
            if (box->parentId == 0 && !IsTableTop(*box)) ++piecesByFloor[std::floor(box->position.localY / 4.0f)];
        }
        EXPECT_LE(tables, 2);
        EXPECT_EQ(piecesByFloor.count(0.0f), 0u);                           // a house keeps its ground floor free
        EXPECT_LE(piecesByFloor[-1.0f], 1);                                 // the basement chest
        EXPECT_TRUE(piecesByFloor[1.0f] == 0 || piecesByFloor[1.0f] == 2);  // a bunk: frame and mattress
        chests += piecesByFloor[-1.0f];
        bunks += piecesByFloor[1.0f] / 2;

        for (const Entity* sprite : house.WithId(kDressingSpriteId)) {
            const DecorationAsset* row = FindDecorationAsset(sprite->visual.material);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(sprite->visual.kind, kVisualKindDecorationSprite);
            EXPECT_FALSE(sprite->collidable);
            const float y = sprite->position.localY;
            // In a house the basement draws from the shop category and the floors above from the
            // interior one.
            EXPECT_EQ(std::string(row->category), y < 0.0f ? "town_shop_clutter" : "town_interior_clutter");
            if (sprite->parentId != 0) {
                EXPECT_TRUE(row->on_surface);
                // A sprite with a parent stands on a table, so its height is fixed at 0.86.
                EXPECT_FLOAT_EQ(y, 0.86f);
            }
        }

        // Dressing the same interior again must add nothing, so the total stays at the first
        // count.
        DressInterior(house.world, house.building, house.interior);
        EXPECT_EQ(house.world.Entities().size(), made);
    }
    // The limits per house would also hold if nothing were ever placed; these totals rule that
    // out.
    EXPECT_GT(chests, 0);
    EXPECT_GT(bunks, 0);
}

TEST(DressInterior, InstitutionsGetTheirPieceAndCategory) {
    InteriorWorld temple(Building(kBuildingTemple, 0, 9120));
    DressInterior(temple.world, temple.building, temple.interior);
    int altarParts = 0;
    for (const Entity* box : temple.WithId(kDressingTableId)) {
        // The altar is told from other furniture by its stone material. It is one free-standing
        // box, with neither parent nor children.
        if (box->visual.material == "stone") {
            ++altarParts;
            EXPECT_EQ(box->parentId, 0u);
            EXPECT_TRUE(box->childIds.empty());
        }
    }
    EXPECT_EQ(altarParts, 1);

    InteriorWorld guild(Building(kBuildingGuildHall, 1, 9313, kGuildMages));
    DressInterior(guild.world, guild.building, guild.interior);
    for (const Entity* sprite : guild.WithId(kDressingSpriteId)) {
        const std::string category = FindDecorationAsset(sprite->visual.material)->category;
        // Only sprites above 0.5 are held to the guild's category; lower ones may come from
        // another.
        if (sprite->position.localY > 0.5f) {
            EXPECT_EQ(category, "town_mages_guild_clutter");
        }
    }
    EXPECT_EQ(BuildingClutterCategory(guild.building), "town_mages_guild_clutter");
    EXPECT_EQ(BuildingClutterCategory(Building(kBuildingGuildHall, 1, 1, kGuildFighters)),
              "town_fighters_guild_clutter");
    EXPECT_EQ(BuildingClutterCategory(Building(kBuildingCastle, 1, 1)), "town_castle_clutter");
    EXPECT_EQ(BuildingClutterCategory(Building(kBuildingShop, 1, 1)), "town_shop_clutter");
}

// Removal is by position, and it must take the top, its legs and its props together.
TEST(RemoveDressingTablesAt, TakesTheWholeTableAndNothingElse) {
    // Find a dressed inn with a table.
    for (uint64_t id = 5000; id < 5060; ++id) {
        InteriorWorld inn(Building(kBuildingInn, 0, id));
        DressInterior(inn.world, inn.building, inn.interior);
        const Entity* top = nullptr;
        for (const Entity* box : inn.WithId(kDressingTableId)) {
            if (IsTableTop(*box)) top = box;
        }
        if (!top) continue;
        // The ids are copied out first, because the top itself is gone after the removal.
        const EntityID topId = top->id;
        std::vector<EntityID> group{topId};
        group.insert(group.end(), top->childIds.begin(), top->childIds.end());
        ASSERT_GE(group.size(), 6u);  // four legs and at least one prop
        const size_t before = inn.world.LiveEntityCount();

        WorldPosition standing = top->position;
        // The top is 1.8 long, so 0.6 from its centre is still within the half length of 0.9.
        standing.localX += 0.6f;  // over one end of the table, eyes 1.65 above the floor
        standing.localY = 1.65f;
        RemoveDressingTablesAt(inn.world, standing);
        for (EntityID e : group) EXPECT_EQ(inn.world.FindEntity(e), nullptr);
        EXPECT_EQ(inn.world.LiveEntityCount(), before - group.size());
        for (const auto& e : inn.world.Entities()) EXPECT_FALSE(e->retired);  // purged

        RemoveDressingTablesAt(inn.world, standing);  // nothing left there
        EXPECT_EQ(inn.world.LiveEntityCount(), before - group.size());
        return;
    }
    FAIL() << "no inn with a table";
}

TEST(DressTownExterior, FrontagePropsKeepOffDoorAndStayChildren) {
    World none;
    SettlementBuilding wall = Building(kBuildingCastle, 0, 77);
    // A building without an interior gets no frontage props at all.
    wall.noInterior = 1;
    DressTownExterior(none, wall, 0);
    EXPECT_TRUE(none.Entities().empty());

    int placed = 0;
    for (uint64_t id = 300; id < 340; ++id) {
        World world;
        world.groundHeight = [](const WorldPosition&) { return 0.0f; };
        auto shell = std::make_unique<Entity>(EntityType::Scenery);
        Entity* parent = shell.get();
        world.AddEntity(std::move(shell));
        SettlementBuilding b = Building(kBuildingShop, 0, id);
        b.doorOffset = 1.5f;
        b.rotation = 90.0f;
        DressTownExterior(world, b, parent->id);
        EXPECT_LE(parent->childIds.size(), 3u);
        for (EntityID child : parent->childIds) {
            const Entity& e = *world.FindEntity(child);
            const DecorationAsset* row = FindDecorationAsset(e.visual.material);
            ASSERT_NE(row, nullptr);
            EXPECT_STREQ(row->category, "town_exterior");
            EXPECT_LE(row->placement_radius, 0.7f);
            EXPECT_LE(row->height, 2.0f);
            // Back to building-local: at 90 degrees local x lies along world -z.
            const float localX = -e.position.localZ;
            const float localZ = e.position.localX;
            // Distance is measured along the wall from the door. With the door at 1.5, a prop of
            // radius 0.7 needs 0.7 + 0.15 + 1.3 = 2.15, so it stands at x >= 3.65 or x <= -0.65.
            EXPECT_GE(std::fabs(localX - b.doorOffset), row->placement_radius + 0.15f + 1.3f);
            // Props stand 0.5 to 1.6 in front of the wall: for a depth of 14, local z from -8.6 to
            // -7.5. The 1e-4 absorbs rounding from the rotation.
            EXPECT_LE(localZ, -b.depth / 2.0f - 0.5f + 1e-4f);
            EXPECT_GE(localZ, -b.depth / 2.0f - 1.6f - 1e-4f);
            ++placed;
        }
    }
    EXPECT_GT(placed, 0);
}

}  // namespace
}  // namespace vantrel
