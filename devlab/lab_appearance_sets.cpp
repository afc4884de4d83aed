/*
 * Works out which character art sets belong to a creature tuning type and which tuning type the
 * Lab is editing. Each set name is tested against the row's key and town role, with one rule for
 * names starting "humanoid_" and another for the rest. CurrentTuningType reads the selected row,
 * builds its list of sets and uses the appearance index to choose between one set and the whole
 * row.
 */
#include "devlab/lab_appearance_sets.h"

#include <stdexcept>
#include <string_view>

#include "actors/art/character_art_registry.h"
#include "core/tuning/actor_tuning.h"
#include "core/tuning/tuning_descriptors.h"
#include "devlab/lab_state.h"

namespace vantrel {

namespace {

constexpr std::string_view kHumanoidPrefix = "humanoid_";

// The humanoid sets go by the type's base name, with the names the humanoid
// art uses for guards, bandit leaders and the undead.
bool HumanoidSetBelongs(std::string_view set, const std::string& name, const std::string& role) {
    // A town role takes precedence over the row's key. Role "city_guard" becomes "guard" and so
    // looks for "humanoid_guard".
    std::string base = role.empty() ? name : role;
    if (base == "city_guard") base = "guard";
    if (base == "bandit_leader" || base == "bandit_warrior_leader") base = "bandit_leader";
    if (base == "skeleton_warrior") base = "vampire_swordsman";
    if (base == "skeleton_archer") base = "vampire_archer";
    if (base == "skeleton_mage") base = "vampire_mage";
    if (base == "royalty") return set == "humanoid_king" || set == "humanoid_queen";
    return SetNameMatches(set, std::string(kHumanoidPrefix) + base);
}

// The prefix is tested first, so a "humanoid_" set never reaches the rules below, and a non-empty
// role settles the answer before the key is looked at.
bool SetBelongs(std::string_view set, const std::string& name, const std::string& role) {
    if (set.starts_with(kHumanoidPrefix)) {
        return HumanoidSetBelongs(set, name, role);
    }
    if (!role.empty()) {
        if (role == "royalty") return set == "king" || set == "queen";
        return SetNameMatches(set, role);
    }
    if (name == "deer") return set == "deer_male" || set == "deer_female";
    // Sets that also match "bandit_warrior_leader" are kept out here, since they belong to the
    // bandit leader's row.
    if (name == "bandit_warrior") {
        return SetNameMatches(set, "bandit_warrior") && !SetNameMatches(set, "bandit_warrior_leader");
    }
    if (name == "bandit_leader") return SetNameMatches(set, "bandit_warrior_leader");
    if (name == "bandit_archer") return SetNameMatches(set, "bandit_archer");
    if (name == "bear") return set == "grizzly_bear";
    return set == name;
}

}  // namespace

std::vector<std::string> AppearanceSetsForTuningType(const CreatureTuningType& row,
                                                     const std::vector<std::string>& setNames) {
    std::vector<std::string> result;
    for (const std::string& set : setNames) {
        if (SetBelongs(set, row.key, row.townRole)) result.push_back(set);
    }
    // The copy carries the key "bandit_warrior", so this condition fails in the second call and
    // the recursion ends after one level.
    if (result.empty() && row.key == "bandit_leader") {
        CreatureTuningType warrior = row;
        warrior.key = "bandit_warrior";
        return AppearanceSetsForTuningType(warrior, setNames);
    }
    return result;
}

std::vector<std::string> AppearanceSetsForTuningType(const CreatureTuningType& row) {
    std::vector<std::string> names;
    for (const auto& entry : CharacterArtRegistry::Instance().Sets()) names.push_back(entry.first);
    return AppearanceSetsForTuningType(row, names);
}

}  // namespace vantrel

namespace vantrel::Lab {

const CreatureTuningType& SelectedTypeRow(const LabState& lab) {
    const auto& rows = CreatureTuningTypes();
    if (lab.selectedTypeRow < 0 || static_cast<size_t>(lab.selectedTypeRow) >= rows.size()) {
        throw std::out_of_range("invalid vector subscript");
    }
    return rows[static_cast<size_t>(lab.selectedTypeRow)];
}

std::string CurrentTuningType(const LabState& lab) {
    const CreatureTuningType& row = SelectedTypeRow(lab);
    const std::vector<std::string> sets = AppearanceSetsForTuningType(row);
    const int32_t k = lab.appearanceIndex;
    // The appearance index counts from 1, and 0 stands for the whole row. With two sets, 2 picks
    // sets[1], while 3 falls back to the row's key, so an index left over from a longer list does
    // no harm.
    if (k >= 1 && static_cast<size_t>(k) <= sets.size()) return "variant." + sets[static_cast<size_t>(k) - 1];
    return row.key;
}

}  // namespace vantrel::Lab
