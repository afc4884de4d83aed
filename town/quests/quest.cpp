/*
 * Names quest states, checks the contract fields of a quest and finds quests by id. The size
 * limits are tested first, so the lookup set for the proof check is built from at most 512 keys.
 */
#include "town/quests/quest.h"

#include <algorithm>
#include <unordered_set>

namespace vantrel {

std::string_view QuestStateName(QuestState state) {
    switch (state) {
        case QuestState::Offered: return "OFFERED";
        case QuestState::Active: return "ACTIVE";
        case QuestState::Completed: return "COMPLETED";
        default: return "FAILED";
    }
}

bool ContractFieldsValid(const Quest& quest) {
    if (quest.kind > kMaxContractKind || quest.organisation > 3) return false;
    if (quest.proofPay > kMaxQuestGold || quest.proofPaid > kMaxQuestGold) return false;
    if (quest.designatedCreatures.size() > kMaxContractListEntries ||
        quest.issuedProofs.size() > kMaxContractListEntries || quest.paidProofs.size() > kMaxContractListEntries) {
        return false;
    }
    if (quest.outcome.size() > kMaxQuestTextBytes) return false;

    std::unordered_set<uint64_t> designated;
    designated.reserve(quest.designatedCreatures.size());
    for (uint64_t key : quest.designatedCreatures) {
        // insert reports false for a key already in the set, which catches duplicates while the
        // set is being filled.
        if (key == 0 || !designated.insert(key).second) return false;
    }
    for (const auto& [itemId, creature] : quest.issuedProofs) {
        // A creature is either waiting for its proof to be redeemed or paid for; being in both
        // lists would allow a second payment.
        if (itemId == 0 || !designated.contains(creature) || quest.paidProofs.contains(creature)) return false;
    }
    return std::ranges::all_of(quest.paidProofs, [&](uint64_t key) { return designated.contains(key); });
}

Quest* FindQuest(std::vector<Quest>& quests, uint64_t id) {
    // The result points into the vector, so adding or removing quests can invalidate it.
    const auto it = std::ranges::find(quests, id, &Quest::id);
    return it == quests.end() ? nullptr : &*it;
}

const Quest* FindQuest(const std::vector<Quest>& quests, uint64_t id) {
    const auto it = std::ranges::find(quests, id, &Quest::id);
    return it == quests.end() ? nullptr : &*it;
}

}  // namespace vantrel
