/*
 * Spawns the entrance of a cave dungeon and checks that its look, unlike that of a mine, brings
 * exactly one rock, parented to the landmark and sharing the site's position and yaw.
 */
#include <gtest/gtest.h>

#include "content/dressing/rocks/cave_rock.h"
#include "content/rocks/rock_entity.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

TEST(CaveRock, FilledIntoTheCaveEntranceLook) {
    EXPECT_FALSE(DungeonEntranceLookWithRocks(DungeonKind::Mine).caveRock);
    const DungeonEntranceLook look = DungeonEntranceLookWithRocks(DungeonKind::Cave);
    ASSERT_TRUE(look.caveRock);
    DungeonSite site;
    site.kind = DungeonKind::Cave;
    site.position.tileX = 3;
    site.position.localX = 12.0f;
    site.yaw = 135.0f;
    World world;
    const EntityID landmark = SpawnDungeonSiteEntities(world, site, look);
    int rocks = 0;
    for (const auto& e : world.Entities()) {
        if (e->definitionId != "wilderness_rock_cave") continue;
        ++rocks;
        EXPECT_EQ(e->parentId, landmark);
        EXPECT_EQ(e->yaw, 135.0f);
        EXPECT_EQ(e->position, site.position);
        // The cast is not checked at run time, so it depends on the id filter above.
        EXPECT_EQ(static_cast<const RockEntity&>(*e).RockScale(), 1.0f);
    }
    EXPECT_EQ(rocks, 1);
}

}  // namespace
}  // namespace vantrel
