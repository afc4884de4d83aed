#pragma once

#include <cstdint>

namespace vantrel {

// A lock as the world seed makes it. Nothing of it is stored: only the fact
// that it was opened is remembered, by the session, under the lock id.
struct LockInfo {
    uint64_t lockId = 0;  // 0: the thing has no lock
    bool locked = false;  // false when opened or without a lock
    uint32_t level = 0;   // 0 to 4
    uint32_t strength = 0;  // 20 x (level + 1)
    uint64_t keyId = 0;   // the key that fits; 0 when none exists

    friend bool operator==(const LockInfo&, const LockInfo&) = default;
};

// What kind of thing carries the lock: each mixes its own salt into the id.
inline constexpr uint64_t kLockSaltContainer = 1;  // chests and storage
inline constexpr uint64_t kLockSaltDoor = 2;
inline constexpr uint64_t kLockSaltPortal = 3;  // house and dungeon entrances

// Out of 100 things of a kind, how many are locked.
inline constexpr uint32_t kLockedShareContainer = 35;
inline constexpr uint32_t kLockedShareDoor = 20;
inline constexpr uint32_t kLockedSharePortal = 20;

// The id of the lock on the thing with persistent key `thingKey`: never 0.
uint64_t LockIdOf(uint64_t thingKey, uint64_t salt);

// The lock of a thing with a nonzero persistent key in the world of
// `worldSeed`: locked for `lockedShare` of 100 things, at a level 0 to 4,
// with a key for 40 of 100 locks when `keysPossible`. Not yet opened.
LockInfo GeneratedLock(uint64_t thingKey, uint64_t salt, uint64_t worldSeed, uint32_t lockedShare, bool keysPossible);

// The jail cell door of a building interior has this thing key; its lock is
// always locked at level 1.
uint64_t JailCellKey(uint64_t interiorId);
LockInfo JailCellLock(uint64_t interiorId, uint64_t worldSeed);

// The chance to open a lock of `level` with a skill or strength of x:
// the table row of the level at x clamped to 1..100, linear between its
// columns at 1, 25, 50, 75 and 100. 0 for a level above 4 or a non-finite x.
float UnlockChance(uint32_t level, float x);

// The chance to force a lock with a Strength of `strength`:
// clamp((S - 15 x level) / 100, 0, cap), S the Strength clamped to 1..100,
// cap 0.25 for a level-4 lock and 1 otherwise.
float ForceChance(int32_t strength, uint32_t level);

// One roll: true with probability `chance`, from a process-wide generator
// seeded once from the system's random device. Main thread only.
bool RollChance(float chance);

}  // namespace vantrel
