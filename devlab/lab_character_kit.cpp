/*
 * Brings the player's items up to a fixed list for combat testing and edits the player's skill
 * records for the Lab. The kit is filled by counting what the item store holds and giving the
 * shortfall, so a second run gives nothing while the items are still held. The skill functions
 * look the record up by skill id on each call. Steps of five go through the game's SetSkillLevel,
 * while the baseline and master presets write level and practice straight into the record.
 */
#include "devlab/lab_character_kit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "devlab/lab_state.h"
#include "devlab/lab_text.h"
#include "session/game_session.h"

namespace vantrel {

namespace {

constexpr float kKitNoticeSeconds = 3.0f;

const std::vector<std::pair<const char*, uint32_t>>& CombatTestKit() {
    // "ring" twice: with two held the second entry adds nothing.
    static const std::vector<std::pair<const char*, uint32_t>> kit = {
        {"arrow", 20},         {"dagger", 1},         {"wooden_shield", 1}, {"greatsword", 1},
        {"bow", 1},            {"torch", 1},          {"ring", 2},          {"ring", 2},
        {"cape", 1},           {"amulet", 1},         {"steel_armour", 1},  {"health_potion", 1},
        {"stamina_potion", 1}, {"mana_potion", 1},
    };
    return kit;
}

uint64_t HeldCount(const GameSession& game, const std::string& id) {
    uint64_t count = 0;
    for (const ItemInstance& item : game.itemStore.Snapshot()) {
        if (item.definitionId == id) count += item.quantity;
    }
    return count;
}

SkillState* RecordOf(GameSession& game, SkillId skill) {
    const auto it = game.profile.skills.find(skill);
    return it == game.profile.skills.end() ? nullptr : &it->second;
}

}  // namespace

bool GrantCombatTestKit(GameSession& game) {
    for (const auto& [id, target] : CombatTestKit()) {
        // The store is counted once per entry, then the count is advanced by hand after each gift.
        // With 17 arrows held it runs 17, 18, 19 and gives three; at or above the target the loop
        // body is skipped.
        for (uint64_t count = HeldCount(game, id); count < target; ++count) {
            std::string error;
            if (!game.GiveItem(id, 1, error)) {
                // Items given before the refusal stay with the player, and a later call counts
                // them.
                game.ShowErrorNotice(error);
                return false;
            }
        }
    }
    game.statusMessage = "Combat test kit added. T is safe to repeat.";
    game.statusTimer = kKitNoticeSeconds;
    return true;
}

namespace Lab {

const SkillDefinition& SelectedSkill(LabState& lab) {
    const auto& catalogue = SkillCatalogue();
    lab.skillIndex %= catalogue.size();
    return catalogue[lab.skillIndex];
}

// The character may lack a record of a catalogue skill (an old save, a
// hand-made profile); the section then says so rather than failing.
std::string SkillLevelLine(const GameSession& game, SkillId skill) {
    const auto it = game.profile.skills.find(skill);
    if (it == game.profile.skills.end()) return "No record";
    const SkillState& state = it->second;
    return "Level " + std::to_string(state.level) + " | Practice " + FormatValue(state.practice) + " / " +
           FormatValue(PracticeCapForLevel(state.level));
}

void LowerSkillFive(GameSession& game, SkillId skill) {
    // The floor is 1, so level 3 goes to 1 and not to -2.
    if (const SkillState* state = RecordOf(game, skill)) game.SetSkillLevel(skill, std::max(state->level - 5, 1));
}

void RaiseSkillFive(GameSession& game, SkillId skill) {
    if (const SkillState* state = RecordOf(game, skill)) {
        game.SetSkillLevel(skill, std::min(state->level + 5, kMaxSkillLevel));
    }
}

void SkillToBaseline(GameSession& game, SkillId skill) {
    if (SkillState* state = RecordOf(game, skill)) {
        state->level = 5;
        // Practice can only fall here, to 0.001 under the skill's practicePerLevel. With a
        // practicePerLevel of 100, 250 becomes 99.999 and 40 stays 40.
        const auto threshold = static_cast<float>(FindSkillProgression(skill).practicePerLevel - 0.001);
        state->practice = std::min(state->practice, threshold);
    }
}

void SkillToMaster(GameSession& game, SkillId skill) {
    if (SkillState* state = RecordOf(game, skill)) {
        state->level = kMaxSkillLevel;
        state->practice = std::min(state->practice, 0.0f);
    }
}

}  // namespace Lab
}  // namespace vantrel
