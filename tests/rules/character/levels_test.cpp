/*
 * Covers the number curves of character progress and the trainer that uses them. Earned growth
 * sets the level, the level limits loot, and a skill's level sets the price of its next one. Train
 * validates the profile, takes the gold, raises the skill by one level and grows the governing
 * attribute as if that level had been practised. A refusal gives a message and leaves gold and
 * profile alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/character/character_profile.h"
#include "rules/character/levels.h"

namespace vantrel {
namespace {

TEST(Levels, ThresholdsOfTheLevelCurve) {
    const uint32_t thresholds[] = {0, 5, 13, 25, 41, 62, 88, 119, 155, 196, 243, 296, 354, 418, 488, 564};
    for (int32_t level = 1; level <= 16; ++level) {
        const uint32_t from = thresholds[level - 1];
        EXPECT_EQ(LevelForEarnedGrowth(from), level) << from;
        // For level 1 the threshold is 0, and subtracting 1 from an unsigned zero would wrap to a
        // huge value.
        if (from > 0) {
            EXPECT_EQ(LevelForEarnedGrowth(from - 1), level - 1) << from;
        }
    }
    CharacterProfile p;
    // Naming std::pair in the first element fixes the list's type; with bare braces throughout, it
    // couldn't be deduced. 540 is the most growth validation accepts, so a valid profile ends at
    // level 15, below the 564 that level 16 needs.
    for (auto [growth, level] : {std::pair{4, 1}, {5, 2}, {12, 2}, {13, 3}, {540, 15}}) {
        p.earnedGrowth = growth;
        EXPECT_EQ(p.Level(), level) << growth;
    }
}

TEST(Levels, LootRankAndTrainingCost) {
    // Half the level rounded up, held to 1..5: level 7 gives 4 and level 11 would give 6.
    const int32_t ranks[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5};
    for (int32_t level = 1; level <= 11; ++level) EXPECT_EQ(MaxLootRankForLevel(level), ranks[level - 1]) << level;
    EXPECT_EQ(MaxLootRankForLevel(0), 1);
    EXPECT_EQ(MaxLootRankForLevel(1000), 5);

    // 5 + 2 x level with the level held to 1..100, so 0 and -3 both cost 7, as level 1 does.
    for (auto [level, cost] : {std::pair{5, 15}, {0, 7}, {-3, 7}, {40, 85}, {100, 205}, {150, 205}}) {
        EXPECT_EQ(TrainingCost(level), cost) << level;
    }
}

TEST(Levels, UnspentCreationPoints) {
    CharacterProfile p;
    EXPECT_EQ(p.UnspentAttributePoints(), 20);
    EXPECT_EQ(p.UnspentSkillPoints(), 20);
    p.attributes = {30, 11, 10, 10, 10, 10};
    p.skills[kSkillBlock].level = 26;
    // 20 - 21 = -1: overspending shows as a negative number and isn't clamped to 0.
    EXPECT_EQ(p.UnspentAttributePoints(), -1);
    EXPECT_EQ(p.UnspentSkillPoints(), -1);
}

TEST(Training, BuysOneLevelUpToTheTrainersMaximum) {
    CharacterProfile p;
    p.skills[kSkillArchery] = {39, 12.0f};
    uint64_t gold = 1000;
    std::string error = "stale";
    ASSERT_TRUE(p.Train(kSkillArchery, kTownTrainerMaximum, gold, error));
    EXPECT_EQ(error, "");
    // The price follows the level before the lesson: 5 + 2 x 39 = 83.
    EXPECT_EQ(gold, 1000u - TrainingCost(39));
    EXPECT_EQ(p.skills[kSkillArchery], (SkillState{40, 12.0f}));  // practice kept below 100

    const CharacterProfile before = p;
    EXPECT_FALSE(p.Train(kSkillArchery, kTownTrainerMaximum, gold, error));
    EXPECT_EQ(error, "This trainer can teach you no further");
    EXPECT_EQ(p, before);
}

TEST(Training, LevelOneHundredClearsPractice) {
    CharacterProfile p;
    p.skills[kSkillSmallArms] = {99, 10.0f};
    uint64_t gold = 1000;
    std::string error;
    ASSERT_TRUE(p.Train(kSkillSmallArms, 100, gold, error));
    // The practice has to go, because validation refuses any practice at level 100.
    EXPECT_EQ(p.skills[kSkillSmallArms], (SkillState{100, 0.0f}));
}

TEST(Training, GrowsTheGoverningAttributeByOneLevelOfPractice) {
    CharacterProfile p;
    uint64_t gold = 100;
    std::string error;
    ASSERT_TRUE(p.Train(kSkillSmallArms, kTownTrainerMaximum, gold, error));  // 40 hits x 0.025
    EXPECT_EQ(p.attributes[kAttributeStrength], 11);
    EXPECT_EQ(p.earnedGrowth, 1);
    EXPECT_EQ(p.attributeCredits[kAttributeStrength], 0.0f);

    ASSERT_TRUE(p.Train(kSkillRunning, kTownTrainerMaximum, gold, error));  // 1200 metres x 0.001
    EXPECT_EQ(p.attributes[kAttributeSpeed], 11);
    // 1200 x 0.001 = 1.2: one whole point, with the rest kept as credit.
    EXPECT_FLOAT_EQ(p.attributeCredits[kAttributeSpeed], 0.2f);
}

TEST(Training, RefusalsLeaveGoldAndProfileUnchanged) {
    struct Case {
        SkillId skill;
        int32_t trainerMaximum;
        uint64_t gold;
        const char* error;
    };
    const Case cases[] = {
        {kSkillBlock, kTownTrainerMaximum, 14, "Not enough Gold"},  // level 5 costs 15
        {6, kTownTrainerMaximum, 1000, "Training unavailable"},     // legacy skill
        {99, kTownTrainerMaximum, 1000, "Training unavailable"},
        {kSkillBlock, 0, 1000, "Training unavailable"},
        {kSkillBlock, 101, 1000, "Training unavailable"},
        {kSkillBlock, 5, 1000, "This trainer can teach you no further"},
    };
    for (const Case& c : cases) {
        CharacterProfile p;
        // Creation rules would refuse this legacy skill. The gold message in the first row thus
        // shows that Train validates by the rules for a loaded character.
        p.legacySkills[6] = {5, 0.0f};
        const CharacterProfile before = p;
        uint64_t gold = c.gold;
        std::string error;
        EXPECT_FALSE(p.Train(c.skill, c.trainerMaximum, gold, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(gold, c.gold);
        EXPECT_EQ(p, before);
    }

    CharacterProfile invalid;
    invalid.name = "";
    uint64_t gold = 1000;
    std::string error;
    EXPECT_FALSE(invalid.Train(kSkillBlock, kTownTrainerMaximum, gold, error));
    // The validator's own message is passed on to the caller.
    EXPECT_EQ(error, "Enter a name of 1 to 24 printable characters");
    EXPECT_EQ(gold, 1000u);
}

}  // namespace
}  // namespace vantrel
