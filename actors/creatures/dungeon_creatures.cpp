/*
 * Chooses which creatures fill a dungeon room and which weapon they carry. The kind comes from the
 * layout's style and a hash of its seed and the module id, with no stored state, so asking again
 * about the same room gives the same answer. CreatureWeaponId turns a kind, tier and art set into
 * an item id by way of a base weapon name.
 */
#include "actors/creatures/dungeon_creatures.h"

#include <stdexcept>

#include "core/math/hash.h"
#include "rules/items/ranked_items.h"

namespace vantrel {

CreatureKind DungeonCreatureKindFor(const DungeonLayout& layout, uint32_t moduleId) {
    const uint64_t h = HashMix64(moduleId ^ layout.seed);
    switch (layout.style) {
        case 2: {
            static constexpr CreatureKind kUndead[4] = {CreatureKind::Ghost, CreatureKind::VampireSwordsman,
                                                        CreatureKind::VampireArcher, CreatureKind::VampireMage};
            return kUndead[h & 3];
        }
        case 0: {
            static constexpr CreatureKind kVermin[4] = {CreatureKind::Rat, CreatureKind::Bat, CreatureKind::Snake,
                                                        CreatureKind::Spider};
            return kVermin[h & 3];
        }
        default: {
            if (layout.tail >= 0) {
                if (static_cast<size_t>(layout.tail) >= layout.modules.size())
                    throw std::out_of_range("Dungeon layout tail outside its modules");
                // The tail room gets its leader whatever the hash says; a negative tail skips this
                // step.
                if (layout.modules[static_cast<size_t>(layout.tail)].id == static_cast<int32_t>(moduleId))
                    return CreatureKind::BanditLeader;
            }
            // A multiple of 12 is also a multiple of 3, so this test must come first. Of the 12
            // remainders, 0 gives a leader, 3, 6 and 9 an archer, and the other eight a warrior.
            if (h % 12 == 0) return CreatureKind::BanditLeader;
            if (h % 3 == 0) return CreatureKind::BanditArcher;
            return CreatureKind::BanditWarrior;
        }
    }
}

std::string CreatureWeaponId(CreatureKind kind, int32_t tier, std::string_view artSet) {
    std::string base;
    switch (kind) {
        case CreatureKind::VampireArcher:
        case CreatureKind::BanditArcher: base = "bow"; break;
        case CreatureKind::VampireSwordsman:
        case CreatureKind::BanditLeader: base = "sword"; break;
        case CreatureKind::BanditWarrior:
            // The set decides the weapon; without one a sword would be a guess.
            if (artSet.empty()) throw std::invalid_argument("Bandit warrior weapon needs its art set");
            if (artSet.find("bandit_warrior_female_01") != std::string_view::npos) {
                base = "mace";
            } else if (artSet.find("bandit_warrior_female_02") != std::string_view::npos ||
                       artSet.find("bandit_warrior_male_01") != std::string_view::npos) {
                base = "axe";
            } else {
                // Any other non-empty set falls back to a sword.
                base = "sword";
            }
            break;
        default: return {};
    }
    // Only the sword has another name at tier 0; bow, mace and axe are returned as they are.
    if (tier == 0) return base == "sword" ? "iron_sword" : base;
    return RankedItemId(base, static_cast<uint32_t>(tier), 0);
}

}  // namespace vantrel
