/*
 * Lists the character sets the game counts on and tells whether a registry can supply each. The
 * list is built on first use and then shared, and each entry is checked on its own, either by set
 * name or by trying a real pick for its role.
 */
#include "actors/art/character_art_sets.h"

#include <stdexcept>

#include "actors/art/character_art_registry.h"

namespace vantrel {

namespace {

std::vector<CharacterArtSetSpec> BuildSets() {
    const char* const townRoles[] = {"civilian",          "tavern_owner",          "temple",
                                     "generic_merchant",  "weapon_seller",         "potion_seller",
                                     "clothes_seller",    "gem_seller",            "stable_master",
                                     "dock_master",       "fighters_guild_leader", "fighters_guild_member",
                                     "mages_guild_leader", "mages_guild_member",   "city_guard",
                                     "vampire_swordsman", "vampire_archer",        "vampire_mage",
                                     "bandit_warrior",    "bandit_archer",         "bandit_warrior_leader"};
    std::vector<CharacterArtSetSpec> sets;
    for (const char* role : townRoles) {
        sets.push_back({std::string(role) + "_male_01", role, 0});
        sets.push_back({std::string(role) + "_female_01", role, 1});
    }
    sets.push_back({"king", "royalty", 0});
    sets.push_back({"queen", "royalty", 1});
    // Creatures use their name as their role, and CharacterArtNeedMet tells them from townspeople
    // by that equality.
    for (const char* creature :
         {"deer_male", "deer_female", "rabbit", "horse", "wolf", "grizzly_bear", "rat", "bat", "snake", "spider", "ghost"})
        sets.push_back({creature, creature, static_cast<uint8_t>(std::string(creature) == "deer_female" ? 1 : 0)});
    return sets;
}

}  // namespace

const std::vector<CharacterArtSetSpec>& ShippedCharacterSets() {
    static const std::vector<CharacterArtSetSpec> sets = BuildSets();
    return sets;
}

bool CharacterArtNeedMet(const CharacterArtRegistry& registry, const CharacterArtSetSpec& spec) {
    // A spider counts as met even when it has no art set.
    if (spec.role == spec.name) return spec.name == "spider" || registry.Has(spec.name);
    // Only whether the pick throws matters, so the seed is arbitrary. An invalid gender raises
    // std::invalid_argument, which isn't caught here.
    const auto canPick = [&](std::string_view role) {
        try {
            (void)registry.PickTownRoleAppearance(1, spec.female, "", role);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    };
    // A bandit leader can be dressed as a plain bandit warrior, so either role meets the need.
    return canPick(spec.role) || (spec.role == "bandit_warrior_leader" && canPick("bandit_warrior"));
}

}  // namespace vantrel
