/*
 * Checks the rules for opening locks and for generating them. UnlockChance and ForceChance turn a
 * lock level and the player's side into a probability, which RollChance settles at random.
 * GeneratedLock derives a lock from a thing's id, a salt and the world seed, so it can be worked
 * out again at any time, and JailCellLock fixes the level instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rules/locks/locks.h"

namespace vantrel {
namespace {

TEST(Locks, UnlockChanceFollowsTheTableBetweenItsColumns) {
    // Inputs beyond the ends are clamped: -5 at level 0 gives the same 0.25 as 1, and 500 at level
    // 2 gives 1. Level 5 has no chance even at 100.
    const struct {
        uint32_t level;
        float x;
        float chance;
    } cases[] = {
        {2, 50.0f, 0.25f},  {0, 100.0f, 1.0f},  {0, 1.0f, 0.25f},  {1, 25.0f, 0.25f},   {4, 100.0f, 0.25f},
        {3, 0.0f, 0.0f},    {0, -5.0f, 0.25f},  {2, 500.0f, 1.0f}, {0, 13.0f, 0.375f},  {2, 62.5f, 0.4375f},
        {4, 50.0f, 0.025f}, {5, 100.0f, 0.0f},  {1, 87.5f, 1.0f},  {3, 87.5f, 0.4375f},
    };
    for (const auto& c : cases) EXPECT_NEAR(UnlockChance(c.level, c.x), c.chance, 1e-6f) << c.level << " " << c.x;
    // Non-finite input gives exactly 0 and is not clamped, so infinity does not count as a very
    // high value.
    EXPECT_EQ(UnlockChance(0, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(UnlockChance(0, std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(Locks, ForcingGrowsWithStrengthAndALevelFourLockCapsIt) {
    // The results fit strength / 100 less 0.15 per level: 70 against level 3 is 0.7 - 0.45 = 0.25.
    // At level 4, strength 100 would give 0.4 but is held at 0.25.
    EXPECT_NEAR(ForceChance(70, 0), 0.7f, 1e-6f);
    EXPECT_NEAR(ForceChance(70, 3), 0.25f, 1e-6f);
    EXPECT_NEAR(ForceChance(70, 4), 0.1f, 1e-6f);
    EXPECT_NEAR(ForceChance(100, 4), 0.25f, 1e-6f);
    EXPECT_NEAR(ForceChance(1000, 0), 1.0f, 1e-6f);
    EXPECT_EQ(ForceChance(10, 2), 0.0f);
    // A strength below 1 counts as 1, hence 0.01 and not 0.
    EXPECT_NEAR(ForceChance(-5, 0), 0.01f, 1e-6f);
}

TEST(Locks, RollsOfCertaintyAndImpossibilityNeverMiss) {
    for (int i = 0; i < 10000; ++i) {
        ASSERT_TRUE(RollChance(1.0f));
        ASSERT_FALSE(RollChance(0.0f));
    }
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += RollChance(0.25f) ? 1 : 0;
    // About 2500 hits are expected with a standard deviation near 43, so a margin of 300
    // practically never fails by chance.
    EXPECT_GT(hits, 2200);
    EXPECT_LT(hits, 2800);
}

TEST(Locks, TheSeedDecidesWhichThingsAreLockedAndHowHard) {
    struct Kind {
        uint64_t salt;
        uint32_t share;
        bool keys;
    };
    const Kind kinds[] = {{kLockSaltContainer, kLockedShareContainer, true},
                          {kLockSaltDoor, kLockedShareDoor, false},
                          {kLockSaltPortal, kLockedSharePortal, true}};
    for (const Kind& kind : kinds) {
        int locked = 0;
        int keyed = 0;
        int differ = 0;
        const int n = 4000;
        for (uint64_t thing = 1; thing <= n; ++thing) {
            const LockInfo lock = GeneratedLock(thing, kind.salt, 42, kind.share, kind.keys);
            ASSERT_EQ(lock, GeneratedLock(thing, kind.salt, 42, kind.share, kind.keys));
            ASSERT_EQ(lock.lockId, LockIdOf(thing, kind.salt));
            // The lowest bit is set, so a lock id can never be 0.
            ASSERT_NE(lock.lockId & 1u, 0u);
            ASSERT_LE(lock.level, 4u);
            ASSERT_EQ(lock.strength, 20 * (lock.level + 1));
            locked += lock.locked ? 1 : 0;
            keyed += lock.keyId != 0 ? 1 : 0;
            if (!kind.keys) {
                ASSERT_EQ(lock.keyId, 0u);
            }
            // The lock id does not depend on the seed, so a difference under seed 43 must come
            // from another field.
            differ += lock == GeneratedLock(thing, kind.salt, 43, kind.share, kind.keys) ? 0 : 1;
        }
        // Shares are percentages. Keys are likewise counted against all 4000 things, not just the
        // locked ones.
        EXPECT_NEAR(locked / static_cast<double>(n), kind.share / 100.0, 0.03) << kind.salt;
        if (kind.keys) {
            EXPECT_NEAR(keyed / static_cast<double>(n), 0.4, 0.03) << kind.salt;
        }
        EXPECT_GT(differ, n / 2) << kind.salt;
    }
    // The same thing under another salt is another lock.
    EXPECT_NE(LockIdOf(7, kLockSaltDoor), LockIdOf(7, kLockSaltPortal));
}

TEST(Locks, AJailCellIsAlwaysLockedAtLevelOne) {
    for (uint64_t interior = 1; interior < 50; ++interior) {
        const LockInfo lock = JailCellLock(interior, 42);
        EXPECT_TRUE(lock.locked);
        EXPECT_EQ(lock.level, 1u);
        // Same rule as for generated locks: 20 * (1 + 1) = 40.
        EXPECT_EQ(lock.strength, 40u);
        EXPECT_EQ(lock.lockId, LockIdOf(JailCellKey(interior), kLockSaltDoor));
    }
}

}  // namespace
}  // namespace vantrel
