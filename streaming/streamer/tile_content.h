#pragma once

#include "core/math/world_position.h"
#include "core/world/entity.h"
#include "streaming/streamer/resident_tile.h"

namespace vantrel {

class ObjectDefinitionRegistry;
class World;

// Turns a resident tile's content into entities of `world`, recording every
// id in the tile's list: its rocks, a 128 x 128 ground plate when it has no
// height mesh ("green_ground", "desert_ground", "snow_ground" or
// "dark_ground" by terrain kind), and its feature: a stone house (not on a
// settled world) or a stone pillar. Throws std::runtime_error "Tile content
// definition could not be instantiated" or std::invalid_argument "Invalid
// terrain type"; on any exception every entity made so far is retired and
// the list emptied. Main thread.
void PopulateTileContent(World& world, ResidentTile& tile, const ObjectDefinitionRegistry& registry,
                         const TileEntityHook& hook);

// A street lamp at `spot`: the post with its cap and flame attached, so
// that retiring the post removes all three. Returns the post's id.
EntityID SpawnLampPost(World& world, const WorldPosition& spot);

}  // namespace vantrel
