#include <algorithm>

#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr uint32_t kHealingItemSpell = 8;
constexpr uint32_t kOpeningItemSpell = 9;
constexpr uint32_t kSecondLifePowerSpell = 65001;
constexpr uint32_t kOpenPowerSpell = 65002;
constexpr uint16_t kPowerOpen = 4;
constexpr uint16_t kPowerSecondLife = 7;

}  // namespace

std::vector<uint32_t> GameSession::CastableSpellIds() const {
    std::vector<uint32_t> ids;
    auto add = [&ids](uint32_t id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (uint32_t id : spellbook) add(id);
    if (profile.power == kPowerSecondLife) add(kSecondLifePowerSpell);
    if (profile.power == kPowerOpen) add(kOpenPowerSpell);
    bool healing = false;
    bool opening = false;
    for (const EquipmentEntry& entry : equipment.List()) {
        const ItemInstance* item = itemStore.Find(entry.id);
        if (item == nullptr) continue;
        healing = healing || item->enchantmentId == "healing_use";
        opening = opening || item->enchantmentId == "opening_use";
    }
    if (healing) add(kHealingItemSpell);
    if (opening) add(kOpeningItemSpell);
    return ids;
}

SpellSelectionRecord GameSession::SpellSelection() {
    if (selectedSpell != 0) {
        const std::vector<uint32_t> castable = CastableSpellIds();
        if (std::find(castable.begin(), castable.end(), selectedSpell) == castable.end()) selectedSpell = 0;
    }
    return {spellbook, selectedSpell};
}

}  // namespace vantrel
