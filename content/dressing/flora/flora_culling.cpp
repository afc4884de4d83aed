/*
 * Takes plants out of a tile's four layer lists: the road pass decides here, while the settlement
 * and dungeon passes hand the lists to their worlds.
 */
#include "content/dressing/flora/flora_culling.h"

#include <algorithm>
#include <utility>

#include "content/catalogue/decoration_lookup.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/settlement_world.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {

void CullDressingOnRoads(const WorldSites& sites, TileFlora& flora) {
    for (FloraInstance& tree : flora[3].instances) {
        const DecorationAsset* row = FloraPickListEntry(3, tree.variant);
        if (!row || !row->can_be_giant || row->height <= 0.0f) continue;
        // Height over row height gives back the rolled scale: a tree 30 high, from a row of height
        // 10 and base_size 6, yields 3 * 6 = 18 and goes on to the road test.
        if (tree.height / row->height * row->base_size < 15.0f) continue;
        if (sites.RoadKindAt(tree.position, true, tree.width * 0.5f + 1.0f) == 0) continue;
        // The tree's own seed repeats the normal roll made in MakeFloraInstance.
        const float s = row->RollScale(tree.seed, false);
        tree.width = s * row->width;
        tree.height = s * row->height;
        tree.radius = std::min(s * row->base_size * 0.03f + 0.8f, 4.3f);
    }
    // Comes after the shrinking, because the road test reads the new radius and width.
    for (int layer = 0; layer < 4; ++layer) {
        std::erase_if(flora[static_cast<size_t>(layer)].instances, [&](const FloraInstance& f) {
            return sites.IsDressingOnRoad(layer, f.position, f.radius, f.width);
        });
    }
}

void RemoveFloraOnSettlements(const SettlementWorld& settlements, TileFlora& flora) {
    std::array<std::vector<FloraInstance>, 4> lists;
    for (size_t i = 0; i < 4; ++i) lists[i] = std::move(flora[i].instances);
    settlements.RemoveBlockedPlacements(lists);
    for (size_t i = 0; i < 4; ++i) flora[i].instances = std::move(lists[i]);
}

void RemoveFloraNearDungeons(const DungeonWorld& dungeons, TileFlora& flora) {
    dungeons.RemovePlacementsNearSites(flora[0].instances, flora[1].instances, flora[2].instances, flora[3].instances);
}

}  // namespace vantrel
