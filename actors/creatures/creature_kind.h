#pragma once

#include <cstdint>

namespace vantrel {

// What a creature is. Deer and rabbits are passive; every kind but those and
// human is hostile.
enum class CreatureKind : uint8_t {
    Deer = 0,
    Wolf = 1,
    Ghost = 2,
    Human = 3,
    Rabbit = 4,
    Rat = 5,
    Bat = 6,
    Snake = 7,
    GrizzlyBear = 8,
    Spider = 9,
    VampireSwordsman = 10,
    VampireArcher = 11,
    VampireMage = 12,
    BanditWarrior = 13,
    BanditArcher = 14,
    BanditLeader = 15,
};

inline constexpr int32_t kCreatureKindCount = 16;

// "Deer", "Wolf", ... "Bandit leader"; "" for values past 15.
const char* CreatureKindName(CreatureKind kind);

// The combat record of a creature. The defaults are a freshly built
// creature's; DefaultCreatureProfile gives each kind its own.
struct CreatureProfile {
    float detectionRange = 14.0f;   // a visible player body nearer than this is noticed
    float leashRange = 26.0f;       // beyond this the target is given up
    float walkSpeed = 1.2f;         // units per second while not engaged
    float runSpeed = 3.4f;          // while engaged
    float windupShare = 0.3f;       // strike moment = tuning "enemy_windup" x this
    float reach = 1.7f;             // melee reach; the approach stops at 0.95 x reach
    float minAttackTime = 1.2f;     // seconds
    float hitStun = 0.25f;          // seconds in the Hit state after damage
    int32_t health = 30;
    int32_t damage = 8;             // base melee damage
    uint8_t ranged = 0;             // has a ranged attack
    uint8_t usesArrows = 0;         // arrows, else frost bolts paid with mana
    float rangedRange = 12.0f;
    float rangedCooldown = 3.5f;    // seconds between shots
    float castTime = 0.55f;         // the shot leaves at 0.82 of it
    float projectileSpeed = 6.0f;   // units per second
    float projectileLifetime = 4.0f;  // seconds
    int32_t rangedDamage = 12;      // a frost bolt; an untiered archer's arrow

    friend bool operator==(const CreatureProfile&, const CreatureProfile&) = default;
};

// Wildlife behaviour and health.
struct SpawnProfile {
    float density = 0.32f;        // 0..1, chance scale of wildlife candidates
    int32_t count = 6;            // 0..8 candidates tried per tile
    float fleeDistance = 8.0f;    // a passive animal flees a player body nearer than this
    float calmDistance = 17.0f;   // and calms down beyond this
    float walkSpeed = 1.5f;       // carried, not read by any behaviour
    float moveSpeed = 3.5f;       // base speed of a passive animal
    float wanderRadius = 24.0f;
    float hitStun = 0.25f;
    int32_t health = 30;

    friend bool operator==(const SpawnProfile&, const SpawnProfile&) = default;
};

// The combat profile of a kind.
CreatureProfile DefaultCreatureProfile(CreatureKind kind);
// The kind's profile at an encounter tier: tiers above 1 add 35 health each
// (tier 0, untiered, keeps the base).
CreatureProfile CreatureProfileAtLevel(CreatureKind kind, int32_t tier);

}  // namespace vantrel
