/*
 * Derives locks from hashes of a thing's key and the world seed, so equal inputs rebuild an equal
 * lock, and works out the odds of opening one. GeneratedLock makes the id first and hashes the
 * other properties from it; JailCellLock starts from that result and overrides part of it. The
 * chance functions are pure, and RollChance turns a chance into a yes or no with the one piece of
 * mutable state here, its random generator.
 */
#include "rules/locks/locks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "core/math/hash.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagLock = TagValue("LOCK") << 32;
constexpr uint64_t kTagKey = TagValue("KEY");
constexpr uint64_t kTagPrison = TagValue("PRISON");
constexpr uint64_t kKeySalt = 0x1F;
constexpr uint32_t kKeyShare = 40;
constexpr uint32_t kJailLevel = 1;

constexpr std::array<float, 5> kColumns = {1.0f, 25.0f, 50.0f, 75.0f, 100.0f};
constexpr std::array<std::array<float, 5>, 5> kUnlockTable = {{
    {0.25f, 0.5f, 1.0f, 1.0f, 1.0f},
    {0.05f, 0.25f, 0.625f, 1.0f, 1.0f},
    {0.01f, 0.1f, 0.25f, 0.625f, 1.0f},
    {0.0f, 0.025f, 0.1f, 0.25f, 0.625f},
    {0.0f, 0.0f, 0.025f, 0.1f, 0.25f},
}};

uint32_t StrengthOf(uint32_t level) { return 20 * (level + 1); }

}  // namespace

uint64_t LockIdOf(uint64_t thingKey, uint64_t salt) {
    // Setting the low bit keeps the id from being 0, which means no lock.
    return HashMix64(thingKey ^ HashMix64(salt + kTagLock)) | 1u;
}

LockInfo GeneratedLock(uint64_t thingKey, uint64_t salt, uint64_t worldSeed, uint32_t lockedShare, bool keysPossible) {
    LockInfo lock;
    lock.lockId = LockIdOf(thingKey, salt);
    // The seed enters only here, so a thing keeps its lock id in every world while its level and
    // locked state vary.
    const uint64_t h = HashMix64(lock.lockId ^ worldSeed);
    lock.locked = h % 100 < lockedShare;
    // Hashed again because 5 divides 100: h % 5 would follow from the h % 100 just used and tie
    // the level to the locked roll.
    lock.level = static_cast<uint32_t>(HashMix64(h) % 5);
    lock.strength = StrengthOf(lock.level);
    if (keysPossible && HashMix64(h ^ kKeySalt) % 100 < kKeyShare) lock.keyId = HashMix64(lock.lockId ^ kTagKey) | 1u;
    return lock;
}

uint64_t JailCellKey(uint64_t interiorId) { return HashMix64(interiorId ^ kTagPrison) | 1u; }

LockInfo JailCellLock(uint64_t interiorId, uint64_t worldSeed) {
    // A jail cell door is a door: its lock id and key chance follow the door's.
    LockInfo lock = GeneratedLock(JailCellKey(interiorId), kLockSaltDoor, worldSeed, 0, false);
    // A share of 0 locks nothing, so the state is set here; strength must change together with
    // level.
    lock.locked = true;
    lock.level = kJailLevel;
    lock.strength = StrengthOf(kJailLevel);
    return lock;
}

float UnlockChance(uint32_t level, float x) {
    // A NaN would pass through the clamp, fail each column test and end up with the row's last,
    // highest chance.
    if (level >= kUnlockTable.size() || !std::isfinite(x)) return 0.0f;
    x = std::clamp(x, 1.0f, 100.0f);
    const std::array<float, 5>& row = kUnlockTable[level];
    for (size_t i = 1; i < kColumns.size(); ++i) {
        if (x <= kColumns[i]) {
            // Level 1 at x = 40 lies between columns 25 and 50: t = 0.6, giving 0.25 + 0.375 * 0.6
            // = 0.475.
            const float t = (x - kColumns[i - 1]) / (kColumns[i] - kColumns[i - 1]);
            return row[i - 1] + (row[i] - row[i - 1]) * t;
        }
    }
    return row.back();
}

float ForceChance(int32_t strength, uint32_t level) {
    const float s = static_cast<float>(std::clamp(strength, 1, 100));
    const float cap = level >= 4 ? 0.25f : 1.0f;
    // Strength 60 on level 2 gives 0.3; strength 100 on level 4 gives 0.4, cut to 0.25.
    return std::clamp((s - 15.0f * static_cast<float>(level)) / 100.0f, 0.0f, cap);
}

bool RollChance(float chance) {
    static std::mt19937 generator{std::random_device{}()};
    // Compared in double: in float the largest draws would round up to 1.
    const double u = static_cast<double>(generator()) * 0x1.0p-32;
    // The draw is below 1 and the comparison strict, so a chance of 0 never succeeds and 1 always
    // does.
    return static_cast<double>(chance) > u;
}

}  // namespace vantrel
