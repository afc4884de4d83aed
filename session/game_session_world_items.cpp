// Items lying in the world: the record in `worldItems` is the truth, the
// entity only shows it while its place is loaded.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

#include "core/world/collider.h"
#include "core/world/query_filter.h"
#include "core/world/sound_cue.h"
#include "core/world/world_item_entity.h"
#include "rules/items/item_registry.h"
#include "rules/items/item_sound_keys.h"
#include "rules/items/world_item_look.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "session/records/world_item_record.h"
#include "streaming/streamer/tile_streamer.h"

namespace vantrel {
namespace {

constexpr float kClearance = 0.175f;           // half-size of the free cube a dropped item needs
constexpr float kDropDistance = 1.0f;          // in front of the player
constexpr double kPickUpReach = 2.5;
constexpr uint64_t kGoldLimit = 1'000'000'000;
constexpr float kNoticeSeconds = 2.5f;

bool IsQuestDefinition(const std::string& id) { return id.size() >= 6 && id.compare(0, 6, "quest_") == 0; }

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
    // Kinds other than mana, stamina and none share the red of the last branch, so a new potion
    // kind shows red until it has a branch of its own. kPotionNone keeps the tint the item came
    // with.
    if (potionKind == kPotionMana) {
        tint(0.15f, 0.35f, 1.0f);
    } else if (potionKind == kPotionStamina) {
        tint(0.15f, 1.0f, 0.2f);
    } else if (potionKind != kPotionNone) {
        tint(1.0f, 0.18f, 0.15f);
    }
}

}  // namespace

bool GameSession::OutdoorTileResident(TileCoord tile) const {
    return streamer.Macro() == nullptr || streamer.FindResidentTile(tile) != nullptr;
}

// Shows one outdoor record as an entity, which has to be known in three places: `world`, the
// streamer's tile (when there is terrain) and liveWorldItems. If a step fails after the entity was
// added, the handler takes it out again and the exception goes on to the caller. Indoor records
// must not come here, since `world` and the streamer serve the outdoors.
EntityID GameSession::SpawnWorldItemEntity(const WorldItemRecord& record, const ItemInstance* item) {
    const TileCoord tile = record.position.Tile();
    // A world without terrain streams nothing: its ground is everywhere.
    const bool resident = OutdoorTileResident(tile);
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
        // The map entry is made last, so the handler below has just the streamer and the world to
        // undo. Made earlier, it would stay behind after a failed attach and name a retired
        // entity.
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


// Creates a new item and lays it at `position`, whose height is replaced by the ground's where the
// world has one, so the caller learns where it lies. Returns the instance id, or 0 with the reason
// in `error`; an exception from the spawn or the interior check is turned into that text.
uint64_t GameSession::PlaceWorldItem(const std::string& definitionId, uint32_t quantity, WorldPosition& position,
                                     std::string& error) {
    if (IsQuestDefinition(definitionId)) {
        error = "Parcels are issued by quests";
        return 0;
    }
    if (!position.IsValidPlacement()) {
        error = "Invalid world item position";
        return 0;
    }
    World& level = CurrentWorld();
    if (level.groundHeight) position.localY = level.groundHeight(position) + kWorldItemRestHeight;

    ItemStoreEdit store(itemStore);
    const uint64_t id = store.Create(itemRegistry, definitionId, quantity, error);
    if (id == 0) return 0;
    // Space key 0 means outdoors; ShowTileWorldItems relies on it to leave indoor items out.
    const WorldItemRecord record{id, position, currentInterior ? currentInterior->interior.id : 0};
    try {
        if (currentInterior) {
            ValidateSavedInteriorItem(record, *store.Find(id));
        } else if (OutdoorTileResident(position.Tile())) {
            SpawnWorldItemEntity(record, store.Find(id));
        }
        // On a tile not yet resident the tile's arrival shows it.
    } catch (const std::exception& failure) {
        error = failure.what();
        return 0;
    }
    // Committed once the spawn or the interior check has gone through: the failing returns above
    // leave without a commit and without an entry in worldItems.
    store.Commit();
    worldItems[id] = record;
    error.clear();
    return id;
}

// Makes its tests before the first change to the inventory, so a refusal leaves the item in its
// slot. With lanActionHook set nothing is dropped here: the hook gets the slot and the call
// returns true at once, whatever becomes of the request.
bool GameSession::DropItem(uint64_t inventorySlot) {
    if (lanActionHook) {
        lanActionHook("drop", inventorySlot);
        return true;
    }
    // The range test runs on the full 64 bits before narrowing; slot 4294967296 would otherwise
    // turn into slot 0.
    const ItemInstance* item =
        inventorySlot < kInventorySlotCount ? inventory.ItemAt(static_cast<uint32_t>(inventorySlot)) : nullptr;
    Entity* body = PlayerBody();
    if (item == nullptr || body == nullptr) return ShowErrorNotice("EMPTY INVENTORY SLOT");
    const uint64_t id = item->id;
    if (IsQuestItem(id)) return ShowErrorNotice("Quest items cannot be dropped");

    Aabb bounds;
    if (!ColliderBounds(*body, body->position.Tile(), bounds)) return ShowErrorNotice("CANNOT DROP HERE");
    // Yaw 0 faces -z, giving ahead (0, 0, -1), and yaw 90 gives (1, 0, 0).
    const double yaw = static_cast<double>(body->yaw) * std::numbers::pi / 180.0;
    const Vec3 ahead{static_cast<float>(std::sin(yaw)), 0.0f, static_cast<float>(-std::cos(yaw))};
    WorldPosition point = body->position;
    point.localY = bounds.minY + kWorldItemRestHeight;
    if (!point.Offset({ahead.x * kDropDistance, 0.0f, ahead.z * kDropDistance}) || !point.IsValidPlacement()) return ShowErrorNotice("CANNOT DROP HERE");
    const bool loaded = currentInterior ? currentInterior->ContainsPosition(point)
                                        : OutdoorTileResident(point.Tile());
    if (!loaded) return ShowErrorNotice("CANNOT DROP HERE");
    World& level = CurrentWorld();
    if (level.groundHeight) point.localY = level.groundHeight(point) + kWorldItemRestHeight;

    // The cube the item lies in must be free, and so must the way to it.
    const QueryFilter filter = MakeQueryFilter(body->id, QueryMode::Solid);
    const Aabb cube{point.localX - kClearance, point.localY - kClearance, point.localZ - kClearance,
                    point.localX + kClearance, point.localY + kClearance, point.localZ + kClearance};
    // Facing along an axis, the cube starts 0.825 from the body (1.0 less 0.175), so a thin wall
    // 0.5 ahead would not touch it. The ray at the item's height finds such a wall and keeps the
    // item from being dropped through it.
    Ray ray;
    ray.originX = body->position.localX;
    ray.originY = point.localY;
    ray.originZ = body->position.localZ;
    ray.dirX = ahead.x;
    ray.dirY = 0.0f;
    ray.dirZ = ahead.z;
    ray.tile = body->position.Tile();
    RayHit hit;
    if (!level.OverlapBox(filter, cube, point.Tile()).empty() || level.RayCast(ray, kDropDistance, hit, filter))
        return ShowErrorNotice("CANNOT DROP HERE");

    if (worldItems.count(id) != 0) return ShowErrorNotice("INVALID ITEM LOCATION");
    const WorldItemRecord record{id, point, currentInterior ? currentInterior->interior.id : 0};
    try {
        if (currentInterior) {
            ValidateSavedInteriorItem(record, *item);
        } else {
            SpawnWorldItemEntity(record, item);
        }
    } catch (const std::exception&) {
        return ShowErrorNotice("CANNOT DROP HERE");
    }

    // `item` is read here for the last time; after inventory.Remove the code works from the copied
    // `id` and `point`.
    CueSink(ItemSoundKey(itemRegistry.Find(item->definitionId)));
    inventory.Remove(id);
    worldItems[id] = record;
    statusMessage = "ITEM DROPPED";
    statusTimer = kNoticeSeconds;
    Log("Drop ItemID " + std::to_string(id) + " ->" + PlaceText(point));
    return true;
}

bool GameSession::PickUpWorldItem(uint64_t id) {
    const ItemInstance* item = itemStore.Find(id);
    const auto record = worldItems.find(id);
    auto& live = currentInterior ? level.liveWorldItems : liveWorldItems;
    const auto entry = live.find(id);
    World& current = CurrentWorld();
    RayHit hit;
    // The order matters: null and end() are ruled out before entry->second is read. The last test
    // wants the item to be the very entity the player's aim hits within 2.5, so something standing
    // in front of it refuses the pick-up.
    if (item == nullptr || record == worldItems.end() || entry == live.end() ||
        current.FindEntity(entry->second) == nullptr ||
        !current.FindInteractionTarget(ActivePlayerEntityId(), hit, kPickUpReach) || hit.id != entry->second)
        return ShowErrorNotice("ITEM UNAVAILABLE OR OCCLUDED");

    const bool gold = item->definitionId == "gold";
    // Chosen now, because gold is erased and a stack may merge away before the sound is played.
    const std::string cue = gold ? "coins" : ItemSoundKey(itemRegistry.Find(item->definitionId));
    if (gold) {
        // Compares with the room left instead of adding first. With 999,999,990 gold the room is
        // 10, so a pile of 10 fits and 11 is refused. If the purse is already over the limit,
        // std::min makes the room 0 and not a huge wrapped number.
        if (item->quantity > kGoldLimit - std::min(economy.gold, kGoldLimit)) return ShowErrorNotice("Gold limit reached");
        economy.gold += item->quantity;
        itemStore.Erase(id);
    } else {
        if (!CanCarry(item->definitionId, item->quantity)) return ShowErrorNotice("Too heavy.");
        std::string error;
        if (!inventory.PickUp(id, itemRegistry, error)) return ShowErrorNotice(error);
    }

    const EntityID entity = entry->second;
    // Takes the tile from the record, so it must run before worldItems.erase below. Indoors there
    // is no streamer tile to detach from.
    if (!currentInterior && streamer.Macro() != nullptr)
        streamer.DetachEntity(record->second.position.Tile(), entity);
    current.RetireEntity(entity);
    live.erase(entry);
    worldItems.erase(record);

    CueSink(cue);
    statusMessage = "ITEM PICKED UP";
    statusTimer = kNoticeSeconds;
    // This text stands when the id is not in the inventory: the stack merged whole into another,
    // or it was gold, whose instance was erased.
    std::string where = "retired by complete stack merge";
    for (const InventoryEntry& carried : inventory.List()) {
        if (carried.id == id) where = "Inventory slot " + std::to_string(carried.slot);
    }
    Log("Pickup ItemID " + std::to_string(id) + " -> " + where);
    return true;
}

// Needs the tile to be resident. Records of interiors also lie on tile (0, 0), so without the
// spaceKey test they would appear on that outdoor tile. A spawn that throws, for a record already
// live or an item missing from the store, ends the loop and reaches the caller.
void GameSession::ShowTileWorldItems(TileCoord tile) {
    for (const auto& [id, record] : worldItems) {
        if (record.spaceKey == 0 && record.position.Tile() == tile) SpawnWorldItemEntity(record, itemStore.Find(id));
    }
}

// Drops the ids of the tile's items from liveWorldItems so that the next ShowTileWorldItems can
// spawn them again. The records stay, and the entities themselves are not retired here. An entry
// without a record is kept, as its tile cannot be told.
void GameSession::ForgetTileWorldItems(TileCoord tile) {
    for (auto it = liveWorldItems.begin(); it != liveWorldItems.end();) {
        const auto record = worldItems.find(it->first);
        if (record == worldItems.end() || !(record->second.position.Tile() == tile)) {
            ++it;
            continue;
        }
        Log("Unload runtime item " + std::to_string(it->first) + " EntityID " + std::to_string(it->second));
        it = liveWorldItems.erase(it);
    }
}

}  // namespace vantrel
