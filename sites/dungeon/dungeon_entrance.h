#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/world/entity.h"
#include "sites/dungeon/dungeon_site.h"

namespace vantrel {

class World;

// The surfaces of an entrance, which the content catalogue chooses by
// dungeon kind, and the cave formation a cave entrance is built around.
struct DungeonEntranceLook {
    std::string exterior = "untextured";  // facade texture
    std::string door = "settlement_door";  // door texture of mines, crypts and forts
    // The cave rock at the site, turned by its yaw; null or empty: none.
    std::function<std::unique_ptr<Entity>(const DungeonSite&)> caveRock;
};

// The catalogue's facade and door textures for the site's kind; no cave rock.
DungeonEntranceLook DungeonEntranceLookFor(DungeonKind kind);

// Adds the entrance of a site to the outdoor world: an invisible landmark at
// the site centre with every piece (rock or facade, timber, slabs, towers,
// and the door portal into the dungeon) attached to it, so that retiring the
// landmark removes the whole entrance. Returns the landmark's id.
EntityID SpawnDungeonSiteEntities(World& world, const DungeonSite& site, const DungeonEntranceLook& look);

}  // namespace vantrel
