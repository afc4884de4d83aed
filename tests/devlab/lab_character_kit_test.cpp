/*
 * Covers the Lab's two ways of changing a character: granting the combat test kit and setting
 * skill levels. The kit tests compare item totals and the status message, since a grant may
 * succeed or stop part way. The skill tests press the buttons' functions directly and read the
 * profile's skill map, including the case where the skill has no entry.
 */
#include "devlab/lab_character_kit.h"

#include <gtest/gtest.h>

#include "devlab/lab_state.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

// Adds up quantities over all stacks with this definition, so the result does not depend on how
// the store splits them.
uint64_t Held(const GameSession& game, const std::string& id) {
    uint64_t count = 0;
    for (const ItemInstance& item : game.itemStore.Snapshot())
        if (item.definitionId == id) count += item.quantity;
    return count;
}

TEST(LabCombatKit, TopsUpOnlyWhatIsMissingAndRepeatsHarmlessly) {
    const auto game = testing::MakeFlatSession();
    std::string error;
    ASSERT_TRUE(game->GiveItem("arrow", 15, error)) << error;
    // The kit fills up to a target instead of adding a fixed amount: 15 arrows are held, so 5 more
    // make 20.
    ASSERT_TRUE(GrantCombatTestKit(*game)) << game->statusMessage;
    EXPECT_EQ(Held(*game, "arrow"), 20u);
    EXPECT_EQ(Held(*game, "ring"), 2u);
    EXPECT_EQ(Held(*game, "mana_potion"), 1u);
    EXPECT_EQ(game->statusMessage, "Combat test kit added. T is safe to repeat.");
    EXPECT_FLOAT_EQ(game->statusTimer, 3.0f);
    // Comparing the number of instances catches a second grant that adds new stacks or single
    // items.
    const size_t instances = game->itemStore.Snapshot().size();
    ASSERT_TRUE(GrantCombatTestKit(*game));
    EXPECT_EQ(game->itemStore.Snapshot().size(), instances);
}

TEST(LabCombatKit, StopsAtTheFirstRefusalWithItsReason) {
    const auto game = testing::MakeFlatSession();
    std::string error;
    // Load the character until the next sword is refused.
    for (int i = 0; i < 40 && game->GiveItem("greatsword", 1, error); ++i) {
    }
    // An empty error here would mean that no refusal was reported within 40 tries, and the rest of
    // the test would prove nothing.
    ASSERT_FALSE(error.empty());
    EXPECT_FALSE(GrantCombatTestKit(*game));
    EXPECT_NE(game->statusMessage, "Combat test kit added. T is safe to repeat.");
    EXPECT_FALSE(game->statusMessage.empty());
    EXPECT_EQ(Held(*game, "steel_armour"), 0u);
}

TEST(LabSkills, ButtonsStepClampAndSet) {
    const auto game = testing::MakeFlatSession();
    const SkillId skill = SkillCatalogue()[0].id;
    // Checked first because operator[] on a map would quietly create a missing record.
    ASSERT_EQ(game->profile.skills.count(skill), 1u);
    SkillState& state = game->profile.skills[skill];
    // 98 + 5 would be 103 and stops at 100; further down, 3 - 5 would be -2 and stops at 1.
    state.level = 98;
    Lab::RaiseSkillFive(*game, skill);
    EXPECT_EQ(state.level, 100);
    state.level = 3;
    Lab::LowerSkillFive(*game, skill);
    EXPECT_EQ(state.level, 1);
    // Far more practice than one level needs, so going to baseline must also bring practice below
    // the per-level amount.
    state.practice = 1e6f;
    Lab::SkillToBaseline(*game, skill);
    EXPECT_EQ(state.level, 5);
    EXPECT_LT(state.practice, static_cast<float>(FindSkillProgression(skill).practicePerLevel));
    Lab::SkillToMaster(*game, skill);
    EXPECT_EQ(state.level, 100);
    EXPECT_FLOAT_EQ(state.practice, 0.0f);
    EXPECT_EQ(Lab::SkillLevelLine(*game, skill), "Level 100 | Practice 0 / 220");
}

// A character without a record of the selected skill: the section says so
// and its four buttons leave the profile alone.
TEST(LabSkills, MissingRecordShowsNoRecordAndButtonsDoNothing) {
    const auto game = testing::MakeFlatSession();
    const SkillId skill = SkillCatalogue()[2].id;
    game->profile.skills.erase(skill);
    // A full copy is compared afterwards, so a button that inserts a default record is caught as
    // well as one that alters another skill.
    const auto before = game->profile.skills;
    EXPECT_EQ(Lab::SkillLevelLine(*game, skill), "No record");
    Lab::LowerSkillFive(*game, skill);
    Lab::RaiseSkillFive(*game, skill);
    Lab::SkillToBaseline(*game, skill);
    Lab::SkillToMaster(*game, skill);
    EXPECT_EQ(game->profile.skills, before);
}

TEST(LabSkills, SelectedSkillIndexIsStoredReduced) {
    LabState lab;
    // The index wraps by the catalogue's size: size + 2 leaves 2, and that reduced value is stored
    // back.
    lab.skillIndex = SkillCatalogue().size() + 2;
    EXPECT_EQ(Lab::SelectedSkill(lab).id, SkillCatalogue()[2].id);
    EXPECT_EQ(lab.skillIndex, 2u);
}

}  // namespace
}  // namespace vantrel
