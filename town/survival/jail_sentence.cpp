/*
 * Tracks the highest level each skill has reached and takes levels away for a served sentence. The
 * loss records the peaks before it lowers anything, so the peak map still shows what a skill had
 * been.
 */
#include "town/survival/jail_sentence.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/math/hash.h"

namespace vantrel {
namespace {

constexpr int32_t kSkillFloor = 5;
constexpr size_t kSkillsLost = 3;

}  // namespace

void RaisePeakSkillLevels(const std::map<SkillId, SkillState>& skills, std::map<uint16_t, int32_t>& peakLevels,
                          size_t mostEntries) {
    for (const auto& [id, state] : skills) {
        // A full map still updates the skills it holds; the test must come before operator[],
        // which would insert.
        if (peakLevels.size() >= mostEntries && peakLevels.count(id) == 0) continue;
        int32_t& peak = peakLevels[id];
        peak = std::max(peak, state.level);
    }
}

void ApplySentenceSkillLoss(std::map<SkillId, SkillState>& skills, std::map<uint16_t, int32_t>& peakLevels,
                            uint64_t caseSerial, int32_t years) {
    std::vector<std::pair<uint64_t, SkillId>> candidates;
    for (const auto& [id, state] : skills) {
        int32_t& peak = peakLevels[id];
        peak = std::max(peak, state.level);
        if (state.level > kSkillFloor) candidates.emplace_back(HashMix64(id ^ caseSerial), id);
    }
    // Pairs sort by hash first, and equal hashes fall back to the skill id.
    std::sort(candidates.begin(), candidates.end());
    const size_t lost = std::min(kSkillsLost, candidates.size());
    for (size_t i = 0; i < lost; ++i) {
        SkillState& state = skills[candidates[i].second];
        // Three years take level 20 to 17, but level 7 only to 5.
        state.level = std::max(kSkillFloor, state.level - years);
        state.practice = 0.0f;
    }
}

}  // namespace vantrel
