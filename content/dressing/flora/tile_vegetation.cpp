/*
 * Runs one tile's flora through a fixed chain of removals, all editing the same lists in place,
 * then places the rocks and clears plants around them; the rocks are placed without looking at the
 * plants.
 */
#include "content/dressing/flora/tile_vegetation.h"

#include "content/dressing/flora/flora_culling.h"
#include "core/math/tile_data.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

TileVegetation PrepareTileVegetation(const MacroWorld& world, const WorldSites* sites, TileCoord tile) {
    TileVegetation v;
    v.flora = BuildTileFlora(world, OriginTileDataFor(world.Seed(), tile));
    if (const SettlementWorld* settlements = SettlementWorldOf(world)) RemoveFloraOnSettlements(*settlements, v.flora);
    if (const auto dungeons = DungeonWorldOf(world)) RemoveFloraNearDungeons(*dungeons, v.flora);
    if (sites) {
        CullDressingOnRoads(*sites, v.flora);
        // GroundHeight depends on the sites, so the feet of plants that survived the road cull are
        // set to the road-shaped ground.
        for (TileFloraLayer& layer : v.flora) {
            for (FloraInstance& f : layer.instances) f.position.localY = world.GroundHeight(f.position, sites);
        }
    }
    v.rocks = PlaceTileRocks(world, sites, tile);
    RemoveFloraNearRocks(v.rocks, v.flora);
    ClearFloraNearNeighbourRocks(world, sites, tile, v.flora);
    return v;
}

}  // namespace vantrel
