// Items lying in the world: the record in `worldItems` is the truth, the
// entity only shows it while its place is loaded.
#include <memory>
#include <stdexcept>
#include <string>

#include "core/world/world_item_entity.h"
#include "rules/items/item_registry.h"
#include "rules/items/world_item_look.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"

namespace vantrel {
namespace {

// " tile (x,z) local (x,y,z)" with six decimals, as the log lines write it.
std::string PlaceText(const WorldPosition& p) {
    return " tile (" + std::to_string(p.tileX) + "," + std::to_string(p.tileZ) + ") local (" +
           std::to_string(p.localX) + "," + std::to_string(p.localY) + "," + std::to_string(p.localZ) + ")";
}

// Potions lie in the colour of the bottle the catalogue gives them.
void ApplyPotionTint(WorldItemEntity& item, int32_t potionKind) {
    auto tint = [&item](float r, float g, float b) {
        item.visual.tint[0] = r;
        item.visual.tint[1] = g;
        item.visual.tint[2] = b;
    };
    if (potionKind == kPotionMana) {
        tint(0.15f, 0.35f, 1.0f);
    } else if (potionKind == kPotionStamina) {
        tint(0.15f, 1.0f, 0.2f);
    } else if (potionKind != kPotionNone) {
        tint(1.0f, 0.18f, 0.15f);
    }
}

}  // namespace

EntityID GameSession::SpawnWorldItemEntity(const WorldItemRecord& record, const ItemInstance* item) {
    const TileCoord tile = record.position.Tile();
    // A world without terrain streams nothing: its ground is everywhere.
    const bool resident = streamer.Macro() == nullptr || streamer.FindResidentTile(tile) != nullptr;
    if (!resident || liveWorldItems.count(record.id) != 0)
        throw std::invalid_argument("World item tile unavailable or duplicate runtime");
    const ItemDefinition* definition = item != nullptr ? itemRegistry.Find(item->definitionId) : nullptr;
    if (definition == nullptr) throw std::invalid_argument("Missing world item definition");

    auto made = std::make_unique<WorldItemEntity>(record.id, record.position, WorldItemPictureOf(definition->category));
    WorldItemEntity& entity = *made;
    world.AddEntity(std::move(made));
    const EntityID id = entity.id;
    try {
        ApplyMaterialTint(entity, *definition);
        ApplyPotionTint(entity, definition->potionKind);
        if (streamer.Macro() != nullptr && !streamer.AttachEntity(tile, id)) throw std::runtime_error("Cannot track world item");
        liveWorldItems.emplace(record.id, id);
    } catch (...) {
        if (streamer.Macro() != nullptr) streamer.DetachEntity(tile, id);
        world.RetireEntity(id);
        throw;
    }
    Log("Spawn world item " + std::to_string(record.id) + " " + definition->id + " EntityID " + std::to_string(id) +
        PlaceText(record.position));
    return id;
}

}  // namespace vantrel
