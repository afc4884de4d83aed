/*
 * Keeps the session's creatures, townspeople and world items in step with the ground tiles that
 * stream in and out. An arriving tile gets its creatures and items. For a leaving tile the
 * townspeople are unloaded first, then its tracked creatures are recorded and dropped, and last
 * the item entities are forgotten. Doors on tile objects bind to the session's door states under a
 * key made from the tile seed.
 */
#include <string>
#include <vector>

#include "actors/creatures/creature_entity.h"
#include "core/math/hash.h"
#include "core/world/door_entity.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

constexpr uint64_t kTagDoor = TagValue("DOOR_001");

}  // namespace

uint64_t TileDoorKey(const TileData& tile) {
    const uint64_t key = HashMix64(tile.tileSeed ^ kTagDoor);
    // Zero is remapped to 1, so a door key is never 0.
    return key == 0 ? 1 : key;
}

void GameSession::OnTileResidencyChanged(TileCoord tile, bool resident) {
    if (resident) {
        SpawnTileCreatures(tile);
        ShowTileWorldItems(tile);
        return;
    }

    UnloadResidentsInTile(tile);

    // Keys are collected first, because erasing from trackedCreatures inside the loop would
    // invalidate the iterator it runs on.
    std::vector<uint64_t> unloaded;
    for (const auto& [key, id] : trackedCreatures) {
        Entity* entity = world.FindEntity(id);
        if (entity == nullptr || entity->position.Tile() != tile) continue;
        if (const auto* creature = dynamic_cast<const CreatureEntity*>(entity)) RecordActorState(*creature);
        Log("Unload creature " + std::to_string(key) + " EntityID " + std::to_string(id));
        unloaded.push_back(key);
    }
    for (uint64_t key : unloaded) {
        trackedCreatures.erase(key);
        level.encounterNumbers.erase(key);  // given again when the tile returns
    }

    // The items' entities leave with the tile; their records stay.
    ForgetTileWorldItems(tile);
}

void GameSession::SpawnTileCreatures(TileCoord tile) {
    if (civilisationActive) SpawnTileWildlife(tile);
}

void GameSession::BindTileObject(Entity& entity, const TileData& tile) {
    if (auto* door = dynamic_cast<DoorEntity*>(&entity)) door->BindState(TileDoorKey(tile), &doorStates);
}

float GameSession::OutdoorGroundHeight(const WorldPosition& p) {
    MacroWorld& macro = GetMacroWorld();
    return macro.GroundHeight(p, GetWorldSites().get());
}

}  // namespace vantrel
