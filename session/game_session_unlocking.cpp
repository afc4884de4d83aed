// Opening locks: with the fitting key, a lockpick or brute force, and the
// opening itself that every way (spells and powers too) ends in.
#include <algorithm>

#include "core/world/sound_cue.h"
#include "rules/items/item_store.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr int32_t kUnlockByKey = 0;
constexpr int32_t kUnlockByLockpick = 1;
constexpr int32_t kUnlockByForce = 2;
constexpr int32_t kForceFatigue = 15;
constexpr float kUnlockBusySeconds = 0.5f;
constexpr float kMessageSeconds = 2.0f;
constexpr size_t kStrengthAttribute = 0;

}  // namespace

// Every refusal comes before the sound and the world mark, so a failed opening changes nothing but
// the notice. A strength equal to the lock's own is enough.
bool GameSession::OpenLock(const LockInfo& lock, uint32_t strength) {
    if (lock.lockId == 0 || !lock.locked) return ShowActionNotice("No locked target in reach");
    if (strength < lock.strength) return ShowActionNotice("Lock remains locked: insufficient strength");
    if (!HasRoomForMark(lock.lockId)) return ShowActionNotice("World state limit reached");
    CueSink("door.unlock");
    // The mark is stored under the lock's id, which is why an id of 0 is turned away above.
    worldState[lock.lockId] = kOpenedLockMark;
    combatMessage = "Unlocked";
    combatMessageTime = kMessageSeconds;
    return true;
}

bool GameSession::UnlockTarget(int32_t method) {
    if (lanActionHook) {
        lanActionHook("unlock", static_cast<uint64_t>(method));
        return true;
    }
    if (vitals.health <= 0) return false;
    PlayerCombatState& c = combat;
    // Blocking is accepted as well as Ready, but a running busyTime stops both, including the half
    // second set by an earlier attempt.
    if ((c.state != PlayerActionState::Ready && c.state != PlayerActionState::Blocking) || c.busyTime > 0.0f)
        return ShowActionNotice("Action in progress");
    const LockInfo lock = LockInReach();
    if (!lock.locked) return ShowActionNotice("No locked target in reach");

    if (method == kUnlockByKey) {
        // A keyId of 0 means that no key fits. Without this test, an item whose keyNumber is 0
        // would match such a lock.
        if (lock.keyId != 0) {
            for (const InventoryEntry& entry : inventory.List()) {
                const ItemInstance* item = itemStore.Find(entry.id);
                // Passing the lock's own strength meets the strength test in OpenLock, so a
                // fitting key needs no roll. The key is not consumed.
                if (item != nullptr && item->keyNumber == lock.keyId) return OpenLock(lock, lock.strength);
            }
        }
        return ShowActionNotice("Locked: E Key / L Lockpick / O Force / C Open");
    }
    if (method != kUnlockByLockpick && method != kUnlockByForce) return ShowActionNotice("Invalid unlocking method");
    // OpenLock tests this too, but asking here keeps a pick or fatigue from being spent on an
    // opening that could not be recorded.
    if (!HasRoomForMark(lock.lockId)) return ShowActionNotice("World state limit reached");

    bool success = false;
    if (method == kUnlockByLockpick) {
        // An id of 0 stands for no pick found. The first lockpick in the inventory is the one
        // used.
        uint64_t pick = 0;
        for (const InventoryEntry& entry : inventory.List()) {
            const ItemInstance* item = itemStore.Find(entry.id);
            if (item != nullptr && item->definitionId == "lockpick") {
                pick = entry.id;
                break;
            }
        }
        if (pick == 0) return ShowActionNotice("A lockpick is required");
        const float chance =
            UnlockChance(lock.level, static_cast<float>(profile.SkillLevel(kSkillLockpick, 0)));
        // The pick is consumed before the roll, so it is lost on success as well as on failure.
        // Concealment and busy time change only once it has been paid.
        if (!inventory.Consume(pick, 1, itemRegistry)) return ShowActionNotice("Lockpick unavailable");
        BreakConcealment();
        c.busyTime = kUnlockBusySeconds;
        success = RollChance(chance);
        // A certain or hopeless attempt teaches nothing.
        if (chance > 0.0f && chance < 1.0f) PracticeSkill(kSkillLockpick, success ? 1.0f : 0.25f, success);
    } else {
        if (vitals.fatigue < kForceFatigue) return ShowActionNotice("Need 15 fatigue to force a lock");
        vitals.fatigue -= kForceFatigue;
        const int32_t bonus = signPower.Running() ? signPower.bonusPoints : 0;
        // The bonus of a running sign power raises the strength used here, and so takes part in
        // the chance of forcing the lock.
        const float chance = ForceChance(profile.EffectiveAttribute(kStrengthAttribute, bonus), lock.level);
        BreakConcealment();
        c.busyTime = kUnlockBusySeconds;
        success = RollChance(chance);
    }
    if (success) return OpenLock(lock, lock.strength);
    return ShowActionNotice(method == kUnlockByLockpick ? "Lockpick consumed; lock remains locked"
                                                        : "Force failed; 15 fatigue spent");
}

}  // namespace vantrel
