/*
 * Works out which lock, if any, an entity carries, and finds the one the player is aiming at.
 * Locks are derived from the world seed and the entity's own key; that one was opened is kept as a
 * mark in the world state under the lock's id. An empty result stands for nothing lockable.
 */
#include "core/world/door_entity.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/portal_entity.h"
#include "sites/settlement/settlement_world.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr double kInteractionReach = 2.5;

}  // namespace

LockInfo GameSession::LockOf(const Entity& entity) {
    uint64_t key = 0;
    uint64_t salt = 0;
    uint32_t share = 0;
    bool keys = false;
    if (const uint64_t loot = entity.LootKey(); loot != 0) {
        const auto container = containers.find(loot);
        if (container == containers.end() ||
            (container->second.kind != kContainerChest && container->second.kind != kContainerStorage))
            return {};
        key = loot;
        // The salt goes into the generated lock beside the key, to tell a chest, a door and a
        // portal apart even when their keys are the same number.
        salt = kLockSaltContainer;
        share = kLockedShareContainer;
        keys = true;
    } else if (const auto* door = dynamic_cast<const DoorEntity*>(&entity)) {
        key = door->DoorKey();
        salt = kLockSaltDoor;
        share = kLockedShareDoor;
    } else if (const auto* portal = dynamic_cast<const PortalEntity*>(&entity);
               portal != nullptr && portal->spaceKind != PortalSpaceKind::Exterior) {
        if (portal->spaceKind == PortalSpaceKind::Building) {
            // Only houses lock; shops, inns, temples, guild halls and castles
            // stay open.
            const SettlementWorld* settlements = Settlements();
            const SettlementBuilding* building =
                settlements != nullptr ? settlements->FindBuilding(portal->targetId) : nullptr;
            if (building == nullptr || building->kind != kBuildingHouse) return {};
            // The house a basement contract sends the player into stays open.
            if (HasActiveBasementContract(portal->targetId)) return {};
        }
        key = portal->targetId;
        salt = kLockSaltPortal;
        share = kLockedSharePortal;
        keys = portal->spaceKind == PortalSpaceKind::Dungeon;
    }
    if (key == 0) return {};

    const auto [spaceKind, spaceId] = CurrentSpace();
    // The cell door of the building the player is in takes the jail's lock instead of a generated
    // one. The salt test keeps a chest or portal with the same key number out of this case.
    LockInfo lock = spaceKind == kSpaceBuilding && salt == kLockSaltDoor && key == JailCellKey(spaceId)
                        ? JailCellLock(spaceId, seed)
                        : GeneratedLock(key, salt, seed, share, keys);
    // The mark clears the locked state and leaves the rest of the lock as derived. Erasing it, as
    // the jail routine does for the cell door, locks the door again.
    if (const auto mark = worldState.find(lock.lockId); mark != worldState.end() && mark->second == kOpenedLockMark)
        lock.locked = false;
    return lock;
}

LockInfo GameSession::LockInReach() {
    World& level = CurrentWorld();
    RayHit hit;
    if (!level.FindInteractionTarget(ActivePlayerEntityId(), hit, kInteractionReach)) return {};
    const Entity* target = level.FindEntity(hit.id);
    return target != nullptr ? LockOf(*target) : LockInfo{};
}

// Rewriting an existing mark does not grow the map, so it fits even at the limit; a new key needs
// a free place.
bool GameSession::HasRoomForMark(uint64_t key) const {
    return worldState.size() < kMaxWorldStateOverrides || worldState.count(key) != 0;
}

}  // namespace vantrel
