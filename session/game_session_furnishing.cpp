// What an interior holds that belongs to the game rather than to its shell:
// a dungeon's chests and the storage the player left there, a building's
// furniture.
#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/math/hash.h"
#include "core/world/treasure_entity.h"
#include "content/dressing/town/town_dressing.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/seeded_spots.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr float kTreasureSpacing = 0.55f;
constexpr size_t kMaxContainers = 4096;  // a design limit of the saved game

constexpr std::array<const char*, 3> kChestPotions = {"health_potion", "stamina_potion", "mana_potion"};
constexpr std::array<const char*, 3> kChestScrolls = {"scroll_fireball", "scroll_healing", "scroll_open"};
constexpr std::array<const char*, 4> kChestEnchanted = {"sword_fire", "ring_healing", "amulet_open", "ring_ward"};

// The first loot of the chest at a treasure spot, made once: the spot's gold,
// vases and goblet, and by the spot's own hashes a potion (1 in 3), a scroll
// (30 in 100) and an enchanted item (8 in 100). False with the reason in
// `error` when an item cannot be added.
bool FillNewChest(const ItemRegistry& registry, const TreasureSpot& spot, Inventory& chest, std::string& error) {
    const uint64_t s = spot.key;
    auto add = [&](const char* id, int32_t count) {
        return count <= 0 || chest.AddNew(registry, id, static_cast<uint32_t>(count), error);
    };
    if (!add("gold", spot.gold) || !add("vase", spot.vaseCount) || !add("goblet", spot.goblet)) return false;
    if (HashMix64(s ^ TagValue("POTION")) % 3 == 0 && !add(kChestPotions[HashMix64(s ^ 71) % 3], 1)) return false;
    if (HashMix64(s ^ TagValue("SCROLL")) % 100 < 30 && !add(kChestScrolls[HashMix64(s ^ 9) % 3], 1)) return false;
    if (HashMix64(s ^ TagValue("ENCHANT")) % 100 < 8 && !add(kChestEnchanted[HashMix64(s ^ 19) & 3], 1)) return false;
    return true;
}

// One piece of bedding on `bed`: a scenery box at the bed spot moved by
// `offset`, attached to the bed so that it goes with it.
void AttachBedDressing(World& world, const BedEntity& bed, const Vec3& offset, const Vec3& scale,
                       const std::string& texture, const Vec3& tint) {
    auto piece = std::make_unique<Entity>(EntityType::Scenery);
    Entity& added = *piece;
    WorldPosition at = bed.spot.position;
    if (at.Offset(offset) && at.Normalize()) added.SetPosition(at);
    added.SetScale(scale);
    added.visual.kind = 1;
    added.visual.material = texture;
    added.visual.tint[0] = tint.x;
    added.visual.tint[1] = tint.y;
    added.visual.tint[2] = tint.z;
    world.AddEntity(std::move(piece));
    world.Attach(added.id, bed.id);
}

}  // namespace

void GameSession::FurnishInterior() {
    beds.clear();
    CloseContainer();
    CloseBed();
    EndDialogue();
    const bool sited = macroWorld != nullptr &&
                       (DungeonWorldOf(*macroWorld) != nullptr || SettlementWorldOf(*macroWorld) != nullptr);
    if (!currentInterior || !sited) {
        UpdateCampsites();
        return;
    }
    InteriorSpace& space = *currentInterior;
    const uint64_t spaceId = space.interior.id;

    if (space.kind == kSpaceKindDungeon) {
        for (const auto& [id, container] : containers) {
            if (container.kind == kContainerStorage && container.spaceKind == kSpaceKindDungeon &&
                container.spaceId == spaceId)
                space.world.AddEntity(std::make_unique<TreasureEntity>(id, container.position));
        }
        for (const TreasureSpot& spot : TreasureSpots(*space.layout, kTreasureSpacing)) {
            if (containers.count(spot.key) == 0) {
                if (containers.size() >= kMaxContainers) {
                    // Every container of the world is kept in the saved game,
                    // which holds 4096: the rest of this dungeon stays empty.
                    ShowErrorNotice("Container limit reached");
                    return;
                }
                ItemStore store = itemStore;
                Inventory chest(store);
                std::string error;
                if (!FillNewChest(itemRegistry, spot, chest, error)) throw std::runtime_error(error);
                SavedContainer record;
                record.id = spot.key;
                record.kind = kContainerChest;
                record.owner = static_cast<uint64_t>(spot.moduleId);
                record.spaceKind = kSpaceKindDungeon;
                record.spaceId = spaceId;
                record.position = spot.position;
                record.contents = chest.List();
                containers.emplace(record.id, record);
                itemStore.Swap(store);
            }
            RestockChest(spot.key);
            space.world.AddEntity(std::make_unique<TreasureEntity>(spot.key, spot.position));
        }
        return;
    }

    const SettlementWorld* settlements = SettlementWorldOf(*macroWorld);
    const SettlementBuilding* building = settlements != nullptr ? settlements->FindBuilding(spaceId) : nullptr;
    if (building == nullptr) return;
    if (building->kind == kBuildingHouse || building->kind == kBuildingInn) {
        const GuestBedSpot guest = BuildingGuestBedSpot(*building);
        const BedSpot spot{guest.bedKey, building->id, guest.position, building->kind == kBuildingInn};
        beds[spot.bedId] = spot;
        const BedEntity& bed = SpawnBedEntity(space.world, spot);
        AttachBedDressing(space.world, bed, {0.0f, 0.46f, 0.0f}, {1.08f, 0.2f, 1.96f},
                          "pack/furniture_blue_striped_bedding", {1.0f, 1.0f, 1.0f});
        AttachBedDressing(space.world, bed, {0.0f, 0.61f, -0.62f}, {0.82f, 0.14f, 0.48f},
                          "pack/furniture_straw_linen_bedding", {1.0f, 1.0f, 1.0f});
        AttachBedDressing(space.world, bed, {0.0f, 0.48f, -1.0f}, {1.2f, 0.96f, 0.1f}, "wood", {1.0f, 1.0f, 1.0f});
    }
    DressInterior(space.world, *building, space.interior);
    // Nothing is dressed into the player, whichever way they came in.
    if (const Entity* body = space.world.FindEntity(ActivePlayerEntityId()))
        RemoveDressingTablesAt(space.world, body->position);
    PlacePrisonBed();
}

}  // namespace vantrel
