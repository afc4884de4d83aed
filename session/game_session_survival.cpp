#include <algorithm>
#include <iterator>

#include "core/world/sound_cue.h"
#include "rules/character/identity_choices.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "town/survival/effect_end_timers.h"
#include "town/survival/survival.h"

namespace vantrel {

bool GameSession::EatFood(uint64_t inventorySlot) {
    if (lanActionHook) {
        lanActionHook("food", inventorySlot);
        return true;
    }
    const ItemInstance* item =
        inventorySlot < kInventorySlotCount ? inventory.ItemAt(static_cast<uint32_t>(inventorySlot)) : nullptr;
    const ItemDefinition* definition = item == nullptr ? nullptr : itemRegistry.Find(item->definitionId);
    if (vitals.health < 1 || definition == nullptr || IsQuestItem(item->id) || !(definition->foodRestore > 0.0f)) {
        return ShowErrorNotice("This item is not food.");
    }
    const float restore = definition->foodRestore;
    if (!inventory.Consume(item->id, 1, itemRegistry)) return ShowErrorNotice("Food unavailable");
    economy.hunger = std::min(economy.hunger + restore, 100.0f);
    CueSink("item.eat");
    statusMessage = "Food eaten";
    statusTimer = 2.5f;
    return true;
}

void GameSession::ApplyElapsedTime(const GameClock& start, bool sleeping) {
    ExpireQuests();
    std::erase_if(refinement.storedQuantities,
                  [this](const auto& entry) { return itemStore.Find(entry.first) == nullptr; });
    const double hours = ElapsedHours(start, clock);
    if (!(hours > 0.0)) return;
    if (RosterCharacterIds().empty()) itemStore.RecoverCharges(hours);
    const int32_t starvation = PassSurvivalHours(economy, hours, sleeping, profile.power == kPowerAbsorption);
    if (starvation > 0 && !sleeping) DamagePlayer(starvation, 0, 0);
    if (economy.sleep <= 0.0f) vitals.fatigue = 0;
}

std::string GameSession::StatusLine() const {
    return SurvivalStatusLine(economy.gold, CarriedWeight(), economy.carryCapacity, economy.hunger, economy.sleep);
}

bool GameSession::SkipTime(uint64_t seconds) {
    if (!RosterCharacterIds().empty()) return ShowErrorNotice("Time skipping is unavailable in LAN play.");
    const GameClock start = clock;
    if (!clock.AdvanceSeconds(seconds)) return false;
    // The flag is lowered however the catch-up ends.
    struct SkipFlag {
        bool& flag;
        explicit SkipFlag(bool& f) : flag(f) { flag = true; }
        ~SkipFlag() { flag = false; }
    } skipping(restoring);
    ApplyElapsedTime(start, false);
    PassEffectTime(ElapsedHours(start, clock) * 3600.0 / 60.0);
    UpdateCampsites();
    SyncResidents(false);
    return true;
}

void GameSession::PassEffectTime(double seconds) {
    EffectCatchUpSteps steps;
    steps.runEffects = [this](double catchUp) {
        const bool before = restoring;
        restoring = true;
        UpdateMagicEffects(static_cast<float>(catchUp), false);
        restoring = before;
    };
    steps.dismissAlly = [this] { DismissAlly(); };
    steps.clearActorTransients = [this] {
        for (auto& [key, condition] : actorVitals) {
            condition.frostSeconds = 0.0f;
            condition.burnSeconds = 0.0f;
            condition.burnRemainder = 0.0f;
        }
    };
    CatchUpAfterSkip(seconds, refinement.effectTimers, [this](int32_t kind) { return IsEffectActive(kind); }, steps);
}

}  // namespace vantrel
