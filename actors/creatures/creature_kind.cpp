/*
 * Turns a creature kind into its display name and combat numbers. A profile starts from the
 * defaults in CreatureProfile and the switch overwrites just the fields in which a kind differs,
 * so a change to a struct default reaches the kinds that don't set that field.
 * CreatureProfileAtLevel builds on that result and changes health alone.
 */
#include "actors/creatures/creature_kind.h"

#include <cstddef>

namespace vantrel {

const char* CreatureKindName(CreatureKind kind) {
    static constexpr const char* kNames[kCreatureKindCount] = {
        "Deer",  "Wolf", "Ghost", "Human",        "Rabbit",           "Rat",            "Bat",          "Snake",
        "Grizzly bear", "Spider", "Vampire swordsman", "Vampire archer", "Vampire mage", "Bandit warrior",
        "Bandit archer", "Bandit leader",
    };
    const auto index = static_cast<size_t>(kind);
    // The enum value is the index, so kNames must stay in enum order.
    return index < static_cast<size_t>(kCreatureKindCount) ? kNames[index] : "";
}

CreatureProfile DefaultCreatureProfile(CreatureKind kind) {
    CreatureProfile p;
    switch (kind) {
        case CreatureKind::Ghost:
        case CreatureKind::VampireMage:  // frost bolts
            p.ranged = 1;
            p.health = 20;
            p.damage = 6;
            p.runSpeed = 2.4f;
            p.detectionRange = 16.0f;
            p.leashRange = 24.0f;
            break;
        case CreatureKind::VampireArcher:
        case CreatureKind::BanditArcher:
            p.ranged = 1;
            p.usesArrows = 1;
            p.rangedRange = 18.0f;
            p.rangedCooldown = 2.0f;
            p.projectileSpeed = 18.0f;
            p.rangedDamage = 9;
            p.castTime = 0.4f;
            break;
        case CreatureKind::Rat:
        case CreatureKind::Bat:
            p.windupShare = 0.2f;
            p.health = 12;
            p.damage = 3;
            p.reach = 1.2f;
            break;
        case CreatureKind::GrizzlyBear:
        case CreatureKind::BanditLeader:
            p.windupShare = 0.45f;
            p.health = 60;
            p.damage = 12;
            break;
        // Wolves, snakes, spiders and the other unlisted kinds keep the defaults: 30 health, 8
        // melee damage, no ranged attack.
        default:
            break;
    }
    return p;
}

CreatureProfile CreatureProfileAtLevel(CreatureKind kind, int32_t tier) {
    CreatureProfile p = DefaultCreatureProfile(kind);
    // Tier 1 adds nothing; tier 3 gives a grizzly bear 60 + 35 x 2 = 130. Without the zero test,
    // tier 0 would lose 35.
    if (tier != 0) p.health += 35 * (tier - 1);
    return p;
}

}  // namespace vantrel
