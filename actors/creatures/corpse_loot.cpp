/*
 * Works out what a dead creature leaves, without stored state or a random generator. CorpseLoot
 * hashes the creature's key into a container key, and the draws xor different constants into that
 * before hashing again (the meat draw uses it as it is), so they differ from each other yet repeat
 * for the same key. Changing a constant or a modulus changes what existing creatures leave.
 */
#include "actors/creatures/corpse_loot.h"

#include "actors/creatures/creature_entity.h"
#include "actors/creatures/dungeon_creatures.h"
#include "core/math/hash.h"

namespace vantrel {

namespace {

constexpr uint64_t kTagCorpse = TagValue("CORPSE01");

// Depends on the order of CreatureKind: a kind placed between VampireSwordsman and BanditLeader
// counts as armed and gets gold.
bool IsArmedHumanoid(CreatureKind kind) {
    const auto k = static_cast<int>(kind);
    return k >= static_cast<int>(CreatureKind::VampireSwordsman) && k <= static_cast<int>(CreatureKind::BanditLeader);
}

bool IsVampire(CreatureKind kind) {
    return kind == CreatureKind::VampireSwordsman || kind == CreatureKind::VampireArcher ||
           kind == CreatureKind::VampireMage;
}

// The result runs from 0 to modulus - 1. A modulus of 0 must not reach here, as it would divide by
// zero.
int32_t Roll(uint64_t value, uint64_t modulus) { return static_cast<int32_t>(HashMix64(value) % modulus); }

}  // namespace

uint64_t CorpseContainerKey(uint64_t creatureKey) {
    const uint64_t k = HashMix64(creatureKey ^ kTagCorpse);
    return k == 0 ? 1 : k;
}

void AddLootCount(CorpseLootList& loot, const std::string& itemId, int32_t count) {
    // Skipping 0 keeps an empty entry out of the list, since operator[] would create one.
    if (count != 0) loot[itemId] += count;
}

CorpseLootList CorpseLoot(CreatureKind kind, uint64_t key, int32_t arrowsLeft) {
    CorpseLootList loot;
    const uint64_t c = CorpseContainerKey(key);
    if (IsArmedHumanoid(kind)) {
        AddLootCount(loot, "gold", Roll(c ^ 0xB, 7) + 2);
        if (IsVampire(kind)) AddLootCount(loot, "bonemeal", 2);
    }
    switch (kind) {
        case CreatureKind::Ghost: AddLootCount(loot, "ectoplasm", 2); break;
        case CreatureKind::Rat: AddLootCount(loot, "rat_meat", 1); break;
        case CreatureKind::Bat: AddLootCount(loot, "bat_teeth", 2); break;
        case CreatureKind::GrizzlyBear:
            AddLootCount(loot, "bear_hide", 1);
            AddLootCount(loot, "bear_meat", 3);
            break;
        case CreatureKind::Deer:
        case CreatureKind::Wolf:
        case CreatureKind::Rabbit:
        case CreatureKind::Snake: {
            const char* meat = kind == CreatureKind::Wolf ? "wolf_meat" : (kind == CreatureKind::Rabbit ? "rabbit_meat" : "meat");
            AddLootCount(loot, meat, Roll(c, 3) + 1);
            if (kind == CreatureKind::Wolf) AddLootCount(loot, "wolf_hide", 1);
            if (kind == CreatureKind::Rabbit) AddLootCount(loot, "rabbit_fur", 1);
            if (kind == CreatureKind::Deer) AddLootCount(loot, "hide", 1);
            break;
        }
        default: break;
    }
    if (kind == CreatureKind::VampireArcher || kind == CreatureKind::BanditArcher) {
        // The bow passes on 0 to 29 of 100 and the arrows on 0 to 64, so 30 and 65 percent. With 5
        // arrows left the count is 1 to 5.
        if (Roll(c ^ 0x1F, 100) < 30) AddLootCount(loot, "bow", 1);
        // A count restored from a damaged save may be negative: no arrows,
        // rather than a modulus of a huge unsigned number.
        if (arrowsLeft > 0 && Roll(c ^ 0x2F, 100) <= 64)
            AddLootCount(loot, "arrow", Roll(c ^ 0x3B, static_cast<uint64_t>(arrowsLeft)) + 1);
    }
    if (kind == CreatureKind::VampireSwordsman || kind == CreatureKind::BanditWarrior || kind == CreatureKind::BanditLeader) {
        // For a bandit leader too the weapon is asked for as a BanditWarrior's, while the
        // appearance comes from its real kind.
        if (Roll(c ^ 0x3D, 100) < 35) {
            // A bandit drops the untiered form of the weapon its art set carries.
            const std::string weapon = kind == CreatureKind::VampireSwordsman
                                           ? std::string("iron_sword")
                                           : CreatureWeaponId(CreatureKind::BanditWarrior, 0, CreatureKindAppearance(kind, key));
            AddLootCount(loot, weapon, 1);
        }
    }
    if (kind == CreatureKind::VampireSwordsman && Roll(c ^ 0x4F, 100) < 25) AddLootCount(loot, "wooden_shield", 1);
    return loot;
}

}  // namespace vantrel
