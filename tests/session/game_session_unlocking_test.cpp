/*
 * Tests the three ways of opening a locked chest, chosen by number: 0 uses a key, 1 a lockpick and
 * 2 force. A helper searches the lock generator for a lock of the wanted level and sets it before
 * the player, so the session meets a lock it would generate itself. The tests then follow what an
 * attempt costs, what it says and whether the lock stays open. Outcomes are made certain by
 * extreme skills or attributes, so no test depends on luck.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/world/treasure_entity.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

// Used both for the search and for the session's saved seed. The two must agree, or the chest in
// the world would get another lock than the one found.
constexpr uint64_t kUnlockSeed = 5;

// A locked chest of the wanted level 1.5 units in front of the player's
// body, which looks down at it.
struct LockedChest {
    std::unique_ptr<GameSession> session;
    LockInfo lock;

    // Tries container ids from 1 upward until the generator yields a lock of this level, with or
    // without a key as asked. The loop has no upper bound, so a level that the generator does not
    // produce would never return.
    explicit LockedChest(uint32_t level, bool withKey = false) {
        uint64_t key = 1;
        for (;; ++key) {
            const LockInfo l = GeneratedLock(key, kLockSaltContainer, kUnlockSeed, kLockedShareContainer, true);
            if (l.locked && l.level == level && (l.keyId != 0) == withKey) break;
        }
        SavedGame saved;
        saved.seed = kUnlockSeed;
        session = testing::MakeFlatSession(saved);
        session->playerId = CreatePlayerEntity(session->world);
        Entity& body = *session->world.FindEntity(session->playerId);
        // The eye is 1.65 up and looks 40 degrees down, so over the 1.5 units to the chest the
        // view falls about 1.26 and meets it some 0.39 above its base.
        WorldPosition eye;
        eye.localY = 1.65f;
        body.SetPosition(eye);
        body.pitch = 40.0f;
        SavedContainer record;
        // The record and the entity share this id, which ties the chest in the world to its saved
        // contents and to its lock.
        record.id = key;
        record.kind = kContainerChest;
        session->containers[key] = record;
        WorldPosition spot;
        spot.localZ = -1.5f;
        session->world.AddEntity(std::make_unique<TreasureEntity>(key, spot));
        lock = session->LockInReach();
    }

    // A failed ASSERT leaves only this function, so the calling test would carry on.
    void Give(const char* item, uint32_t count) {
        std::string error;
        ASSERT_TRUE(session->GiveItem(item, count, error)) << error;
    }
    // Asks the session afresh, because `lock` is a copy from construction and does not change when
    // the chest opens.
    bool Opened() const { return !session->LockInReach().locked; }
};

// Gives the player the key item of `keyId`.
void GiveKey(GameSession& session, uint64_t keyId) {
    std::string error;
    ASSERT_TRUE(session.GiveItem("lock_key", 1, error)) << error;
    std::vector<ItemInstance> records = session.itemStore.Snapshot();
    for (ItemInstance& record : records) {
        if (record.definitionId == "lock_key") record.keyNumber = keyId;
    }
    ASSERT_TRUE(session.itemStore.Restore(records, session.itemStore.NextId(), session.itemRegistry, error)) << error;
}

TEST(Unlocking, AKeyOpensItsLockWhateverTheLevel) {
    LockedChest chest(4, true);
    GameSession& s = *chest.session;
    ASSERT_TRUE(chest.lock.locked);
    EXPECT_FALSE(s.UnlockTarget(0));
    EXPECT_EQ(s.combatMessage, "Locked: E Key / L Lockpick / O Force / C Open");
    GiveKey(s, chest.lock.keyId + 2);  // the wrong key
    EXPECT_FALSE(s.UnlockTarget(0));
    EXPECT_FALSE(chest.Opened());

    GiveKey(s, chest.lock.keyId);
    EXPECT_TRUE(s.UnlockTarget(0));
    EXPECT_EQ(s.combatMessage, "Unlocked");
    EXPECT_TRUE(chest.Opened());
    // The opened state is kept in the world state under the lock's id, which is why the next
    // attempt finds no locked target.
    EXPECT_EQ(s.worldState.at(chest.lock.lockId), kOpenedLockMark);
    EXPECT_EQ(s.combat.busyTime, 0.0f);  // a key takes no time
    EXPECT_FALSE(s.UnlockTarget(0));
    EXPECT_EQ(s.combatMessage, "No locked target in reach");
}

TEST(Unlocking, APickIsSpentOnEveryAttempt) {
    LockedChest chest(0);
    GameSession& s = *chest.session;
    EXPECT_FALSE(s.UnlockTarget(1));
    EXPECT_EQ(s.combatMessage, "A lockpick is required");

    // Lockpick 100 against level 0 is certain and teaches nothing.
    chest.Give("lockpick", 2);
    ASSERT_TRUE(s.SetSkillLevel(kSkillLockpick, 100));
    const float practice = s.profile.skills.at(kSkillLockpick).practice;
    // Set only to show that an attempt at picking ends invisibility.
    s.breathAndUtility.invisibilitySeconds = 10.0f;
    EXPECT_TRUE(s.UnlockTarget(1));
    EXPECT_TRUE(chest.Opened());
    EXPECT_EQ(s.combatMessage, "Unlocked");
    // The two picks share one stack, so one entry remains and its quantity falls to 1.
    EXPECT_EQ(s.inventory.List().size(), 1u);
    EXPECT_EQ(s.itemStore.Find(s.inventory.List().front().id)->quantity, 1u);
    EXPECT_EQ(s.profile.skills.at(kSkillLockpick).practice, practice);
    EXPECT_EQ(s.breathAndUtility.invisibilitySeconds, 0.0f);
    EXPECT_FLOAT_EQ(s.combat.busyTime, 0.5f);
}

TEST(Unlocking, AHopelessPickIsStillSpentAndTeachesNothing) {
    LockedChest chest(4);
    GameSession& s = *chest.session;
    chest.Give("lockpick", 1);
    ASSERT_TRUE(s.SetSkillLevel(kSkillLockpick, 5));  // no chance at level 4
    EXPECT_FALSE(s.UnlockTarget(1));
    EXPECT_EQ(s.combatMessage, "Lockpick consumed; lock remains locked");
    EXPECT_TRUE(s.inventory.List().empty());
    EXPECT_FALSE(chest.Opened());
    // Busy for half a second.
    chest.Give("lockpick", 1);
    // The first attempt still occupies the player, so this one is refused before it can use up the
    // new pick.
    EXPECT_FALSE(s.UnlockTarget(1));
    EXPECT_EQ(s.combatMessage, "Action in progress");
    EXPECT_EQ(s.inventory.List().size(), 1u);
}

TEST(Unlocking, ForcingCostsFifteenFatigue) {
    LockedChest chest(0);
    GameSession& s = *chest.session;
    // One below the cost: the attempt is refused and nothing is deducted.
    s.vitals.fatigue = 14;
    EXPECT_FALSE(s.UnlockTarget(2));
    EXPECT_EQ(s.combatMessage, "Need 15 fatigue to force a lock");
    EXPECT_EQ(s.vitals.fatigue, 14);

    // Strength 100 forces a level-0 lock for certain.
    s.vitals.fatigue = 40;
    s.profile.attributes[0] = 100;
    EXPECT_TRUE(s.UnlockTarget(2));
    EXPECT_TRUE(chest.Opened());
    EXPECT_EQ(s.vitals.fatigue, 25);

    // Strength 10 cannot force a level-1 lock: the fatigue is spent anyway.
    LockedChest hard(1);
    GameSession& h = *hard.session;
    h.profile.identitySign = 4;  // Eagle: no innate Strength
    h.profile.attributes[0] = 10;
    const int32_t fatigue = h.vitals.fatigue;
    EXPECT_FALSE(h.UnlockTarget(2));
    EXPECT_EQ(h.combatMessage, "Force failed; 15 fatigue spent");
    EXPECT_EQ(h.vitals.fatigue, fatigue - 15);
}

TEST(Unlocking, RefusalsBeforeTheAttemptSpendNothing) {
    LockedChest chest(0);
    GameSession& s = *chest.session;
    chest.Give("lockpick", 1);
    EXPECT_FALSE(s.UnlockTarget(3));
    EXPECT_EQ(s.combatMessage, "Invalid unlocking method");

    // Fills the world state to its limit with made-up entries, numbered from just above 2^40. An
    // opened lock needs an entry of its own, so both methods must refuse before spending a pick or
    // fatigue.
    for (uint64_t key = 1; s.worldState.size() < kMaxWorldStateOverrides; ++key)
        s.worldState[key + (1ull << 40)] = {1, true};
    for (int32_t method : {1, 2}) {
        EXPECT_FALSE(s.UnlockTarget(method));
        EXPECT_EQ(s.combatMessage, "World state limit reached");
    }
    EXPECT_EQ(s.inventory.List().size(), 1u);
    EXPECT_EQ(s.vitals.fatigue, s.vitals.maxFatigue);

    // Opening needs the lock's strength.
    LockedChest other(2);
    // One below the strength fails and the exact strength succeeds, so the comparison includes
    // equality.
    EXPECT_FALSE(other.session->OpenLock(other.lock, other.lock.strength - 1));
    EXPECT_EQ(other.session->combatMessage, "Lock remains locked: insufficient strength");
    EXPECT_TRUE(other.session->OpenLock(other.lock, other.lock.strength));
    // A default LockInfo is not locked, so even ample strength has nothing to open.
    EXPECT_FALSE(other.session->OpenLock(LockInfo{}, 100));
    EXPECT_EQ(other.session->combatMessage, "No locked target in reach");
}

}  // namespace
}  // namespace vantrel
