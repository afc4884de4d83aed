/*
 * Checks which appearance sets are picked for a creature tuning row, and which tuning key the Lab
 * reports for its selected row. The set tests pass a small registry of names by hand, so their
 * results do not depend on loaded art. The last test goes through LabState and the real creature
 * table instead.
 */
#include "devlab/lab_appearance_sets.h"

#include <gtest/gtest.h>

#include "core/tuning/tuning_descriptors.h"
#include "devlab/lab_state.h"

namespace vantrel {
namespace {

using Sets = std::vector<std::string>;

CreatureTuningType Row(std::string key, std::string role = "") {
    CreatureTuningType row;
    row.key = std::move(key);
    row.townRole = std::move(role);
    return row;
}

TEST(LabAppearanceSets, EachRowFindsItsOwnSetsInRegistryOrder) {
    const Sets registry = {"bandit_archer",  "bandit_warrior",   "bandit_warrior_2",  "bandit_warrior_leader",
                           "bandit_warrior_leader_2", "bear", "city_guard", "city_guard_2", "deer_female",
                           "deer_male",      "deer_young",       "grizzly_bear",      "humanoid_",
                           "humanoid_city_guard", "humanoid_guard", "humanoid_king", "humanoid_queen",
                           "humanoid_skeleton_mage", "humanoid_vampire_mage", "king", "queen", "skeleton_mage"};
    // Near misses matter as much as matches here: deer leaves out deer_young, bandit_warrior
    // leaves out the leader sets, and bear takes grizzly_bear but not the set named bear.
    const struct {
        CreatureTuningType row;
        Sets expected;
    } cases[] = {
        {Row("deer"), {"deer_female", "deer_male"}},
        {Row("bandit_warrior"), {"bandit_warrior", "bandit_warrior_2"}},
        {Row("bandit_leader"), {"bandit_warrior_leader", "bandit_warrior_leader_2"}},
        {Row("bear"), {"grizzly_bear"}},
        {Row("npc.city_guard", "city_guard"), {"city_guard", "city_guard_2", "humanoid_guard"}},
        {Row("npc.royalty", "royalty"), {"humanoid_king", "humanoid_queen", "king", "queen"}},
        {Row("skeleton_mage"), {"humanoid_vampire_mage", "skeleton_mage"}},
        {Row("wolf"), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppearanceSetsForTuningType(c.row, registry), c.expected) << c.row.key;
    }
}

// The fallback applies when the registry has no leader set; the case table above shows leader sets
// being used alone when they exist.
TEST(LabAppearanceSets, BanditLeaderWithoutSetsBorrowsTheWarriors) {
    const Sets registry = {"bandit_warrior", "bandit_warrior_2", "humanoid_bandit_warrior"};
    EXPECT_EQ(AppearanceSetsForTuningType(Row("bandit_leader"), registry),
              (Sets{"bandit_warrior", "bandit_warrior_2", "humanoid_bandit_warrior"}));
}

TEST(LabAppearanceSets, CurrentTuningTypeNamesTheSelectedSetOrTheRow) {
    LabState lab;
    const auto& rows = CreatureTuningTypes();
    lab.selectedTypeRow = 0;
    EXPECT_EQ(Lab::CurrentTuningType(lab), rows[0].key);
    // The size is one past the last valid row, so the lookup has to throw rather than read beyond
    // the table.
    lab.selectedTypeRow = static_cast<int32_t>(rows.size());
    EXPECT_THROW(Lab::CurrentTuningType(lab), std::out_of_range);
}

}  // namespace
}  // namespace vantrel
