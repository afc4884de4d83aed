#include <algorithm>
#include <string>
#include <vector>

#include "rules/items/item_registry.h"
#include "session/game_session.h"

namespace vantrel {

namespace {

GameDate Now(const GameClock& clock) {
    return {clock.day, clock.second};
}

}  // namespace

bool GameSession::IsRecordedKilled(uint64_t key) const {
    const auto record = creatureStates.find(key);
    return record != creatureStates.end() && record->second.health == 0;
}

void GameSession::ExpireQuests() {
    quests.FailOverdue(Now(clock), [this](uint64_t itemId) {
        // An overdue parcel leaves the inventory; one lying elsewhere stays.
        if (const ItemInstance* carried = inventory.Find(itemId)) {
            inventory.Consume(itemId, carried->quantity, itemRegistry);
        }
    });
    for (Quest& quest : quests.quests) {
        if (quest.kind == kContractTownQuest) continue;
        if (quest.state == QuestState::Active && quest.contactId != 0 &&
            (!population || population->Find(quest.contactId) == nullptr || IsRecordedKilled(quest.contactId))) {
            quest.state = QuestState::Failed;
            quest.withdrawn = true;
            quest.outcome = "Contract withdrawn: the resident or contact is unavailable. No penalty.";
        }
        if (quest.state != QuestState::Failed || quest.failureProcessed) continue;
        std::vector<uint64_t> items;
        for (const auto& [proof, creature] : quest.issuedProofs) items.push_back(proof);
        if (quest.boundItemId != 0) items.push_back(quest.boundItemId);
        for (uint64_t id : items) RemoveItemEverywhere(id);
        quest.issuedProofs.clear();
        quest.boundItemId = 0;
        if (!quest.withdrawn) {
            AdjustStanding(quest.giverId, quest.organisation, -1, -1);
            quest.outcome = "Contract expired or cancelled. Giver and organisation reputation -1.";
        }
        quest.failureProcessed = true;
        statusMessage = quest.outcome;
    }
}

void GameSession::RemoveItemEverywhere(uint64_t id) {
    inventory.Remove(id);
    for (auto& [key, container] : containers) {
        std::erase_if(container.contents, [id](const InventoryEntry& entry) { return entry.id == id; });
    }
    worldItems.erase(id);
    if (const auto live = level.liveWorldItems.find(id); live != level.liveWorldItems.end()) {
        CurrentWorld().RetireEntity(live->second);
        level.liveWorldItems.erase(live);
    }
    if (const auto live = liveWorldItems.find(id); live != liveWorldItems.end()) {
        world.RetireEntity(live->second);
        liveWorldItems.erase(live);
    }
    itemStore.Erase(id);
}

}  // namespace vantrel
