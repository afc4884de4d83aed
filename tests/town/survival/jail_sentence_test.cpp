/*
 * Checks which skills a jail sentence lowers, by how much, and what it records in the peaks map.
 * ApplySentenceSkillLoss changes both maps in place, so the tests build their own and read them
 * back. The serial decides which skills are chosen, and the last argument is the number of levels
 * lost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "core/math/hash.h"
#include "town/survival/jail_sentence.h"

namespace vantrel {
namespace {

// Every skill starts with practice 3.5, so a reset to 0 shows which skills were touched.
std::map<SkillId, SkillState> Skills(std::initializer_list<std::pair<SkillId, int32_t>> levels) {
    std::map<SkillId, SkillState> skills;
    for (const auto& [id, level] : levels) skills[id] = SkillState{level, 3.5f};
    return skills;
}

TEST(JailSentence, OnlySkillsAboveFiveLoseLevelsDownToFiveAndPeaksRemember) {
    auto skills = Skills({{1, 7}, {2, 5}, {3, 12}, {4, 3}});
    std::map<uint16_t, int32_t> peaks = {{3, 20}};
    ApplySentenceSkillLoss(skills, peaks, 42, 3);
    EXPECT_EQ(skills[1].level, 5);  // 7 - 3 stops at 5
    EXPECT_EQ(skills[3].level, 9);
    EXPECT_FLOAT_EQ(skills[1].practice, 0.0f);
    EXPECT_FLOAT_EQ(skills[3].practice, 0.0f);
    EXPECT_EQ(skills[2].level, 5);  // not above 5: untouched
    EXPECT_EQ(skills[4].level, 3);
    EXPECT_FLOAT_EQ(skills[2].practice, 3.5f);
    // The peaks remember the levels before the sentence, and never fall.
    EXPECT_EQ(peaks[1], 7);
    // Peaks are also recorded for skills that lose nothing; skill 3 keeps 20 because that exceeds
    // its level of 12.
    EXPECT_EQ(peaks[2], 5);
    EXPECT_EQ(peaks[3], 20);
    EXPECT_EQ(peaks[4], 3);
}

TEST(JailSentence, AtMostThreeSkillsChosenByTheSerialAlone) {
    const uint64_t serial = 7;
    auto skills = Skills({{1, 30}, {2, 30}, {3, 30}, {4, 30}, {5, 30}, {9, 30}});
    std::map<uint16_t, int32_t> peaks;
    ApplySentenceSkillLoss(skills, peaks, serial, 1);

    std::vector<std::pair<uint64_t, SkillId>> order;
    // The expected choice is rebuilt by sorting on the hash of id and serial; the first three drop
    // from 30 to 29.
    for (const SkillId id : {1, 2, 3, 4, 5, 9}) order.emplace_back(HashMix64(id ^ serial), id);
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(skills[order[i].second].level, i < 3 ? 29 : 30) << order[i].second;

    // Another serial may choose others; the same serial always the same.
    auto again = Skills({{1, 30}, {2, 30}, {3, 30}, {4, 30}, {5, 30}, {9, 30}});
    ApplySentenceSkillLoss(again, peaks, serial, 1);
    EXPECT_EQ(again, skills);
}

}  // namespace
}  // namespace vantrel
