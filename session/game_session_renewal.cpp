// A dungeon the player left a game year ago is fresh again on return: its
// chests are restocked, the loot on its corpses is gone (what the player put
// there stays, moved into storage), and its creatures, doors and locks are
// forgotten.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "sites/dungeon/dungeon_creature_spots.h"
#include "core/math/hash.h"
#include "core/world/door_entity.h"
#include "rules/locks/locks.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_site.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/dungeon/prefab_generator.h"
#include "sites/dungeon/seeded_spots.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr double kRenewalSeconds = 31104000.0;  // a game year after the player last left
constexpr float kTreasureSpacing = 0.55f;
constexpr uint64_t kTagTier = TagValue("TIER") << 8;

// A free container id for the storage that takes a renewed corpse's kept
// items: the hashed id, or when another container holds it, the same hash
// taken again with a counter until one is free.
uint64_t FreeStorageId(const std::map<uint64_t, SavedContainer>& containers, uint64_t renewals, uint64_t oldId) {
    const uint64_t first = HashMix64(HashMix64(renewals) ^ oldId ^ TagValue("STORAGE")) | 1u;
    uint64_t id = first;
    for (uint64_t counter = 1; containers.count(id) != 0; ++counter) id = HashMix64(first ^ counter) | 1u;
    return id;
}

}  // namespace

bool GameSession::RenewDungeonSite(uint64_t dungeon) {
    if (restoring) return true;
    ExpireQuests();
    const double now = AbsoluteGameTime();
    ScheduledCount& visit = refinement.dungeonVisits.try_emplace(dungeon, ScheduledCount{-1.0, 0}).first->second;
    if (visit.time < 0.0 || now - visit.time < kRenewalSeconds) return true;
    for (const Quest& quest : quests.quests) {
        if (quest.state == QuestState::Active && quest.targetId == dungeon) return true;
    }
    const std::shared_ptr<const DungeonWorld> dungeons = DungeonWorldOf(GetMacroWorld());
    const DungeonSite* site = dungeons != nullptr ? dungeons->FindSite(dungeon) : nullptr;
    if (site == nullptr) return false;
    const DungeonLayout layout = GenerateDungeonLayout(*site, DungeonGenerationLimits{});

    // Chests are restocked; corpses lose their loot and keep only what the
    // player stored in them, in a storage container of their own.
    std::vector<uint64_t> chests;
    ItemStore store = itemStore;
    std::map<uint64_t, SavedContainer> renewed = containers;
    for (const auto& [id, container] : containers) {
        if (container.spaceId != dungeon || container.kind == kContainerStorage || container.kind == kContainerMerchant)
            continue;
        if (container.kind == kContainerChest) {
            chests.push_back(id);
            continue;
        }
        std::vector<InventoryEntry> kept;
        for (const InventoryEntry& entry : container.contents) {
            const ItemInstance* item = store.Find(entry.id);
            if (item == nullptr) continue;
            const auto stored = refinement.storedQuantities.find(entry.id);
            if (stored == refinement.storedQuantities.end()) {
                store.Erase(entry.id);
                continue;
            }
            const uint32_t quantity = std::min(item->quantity, stored->second);
            if (quantity == 0 || !store.SetQuantity(entry.id, quantity, itemRegistry)) {
                store.Erase(entry.id);
                continue;
            }
            kept.push_back(entry);
        }
        renewed.erase(id);
        if (kept.empty()) continue;
        SavedContainer storage = container;
        storage.id = FreeStorageId(renewed, visit.count, id);
        storage.kind = kContainerStorage;
        storage.contents = kept;
        renewed.emplace(storage.id, storage);
    }
    itemStore.Swap(store);
    containers.swap(renewed);
    for (const uint64_t id : chests) {
        // A chest never handled has no schedule yet: it is due now all the same.
        refinement.chestRenewal.try_emplace(id, ScheduledCount{now, 0}).first->second.time = now;
        RestockChest(id);
    }

    // The creatures of the fresh layout are met anew.
    for (const CreatureSpawnRecord& spawn : DungeonCreatureSpawns(layout)) {
        const uint64_t key = spawn.key;
        creatureStates.erase(key);
        actorVitals.erase(key);
        creaturePlacements.erase(key);
        factionStanding.actorLimitedAttacks.erase(key);
        for (uint64_t t = 1; t <= 5; ++t) worldState.erase(HashMix64(key ^ HashMix64(kTagTier + t)) | 1u);
    }
    // Its doors stand closed and locked again, and so do its chests.
    const std::shared_ptr<InteriorSpace> space = InteriorSpace::CreateDungeon(*site);
    for (const auto& entity : space->world.Entities()) {
        const auto* door = dynamic_cast<const DoorEntity*>(entity.get());
        if (door == nullptr) continue;
        doorStates.erase(door->DoorKey());
        worldState.erase(door->DoorKey());
        worldState.erase(LockIdOf(door->DoorKey(), kLockSaltDoor));
    }
    for (const TreasureSpot& spot : TreasureSpots(layout, kTreasureSpacing))
        worldState.erase(LockIdOf(spot.key, kLockSaltContainer));

    visit.count += 1;
    visit.time = -1.0;
    return true;
}

}  // namespace vantrel
