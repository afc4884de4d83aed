/*
 * Holds the fixed catalogue of enchantments in two lists, one computed from element and rank and
 * one written out by hand. Each list is built on first use, kept in a function-local static and
 * never changed afterwards, which is what keeps the spans and pointers handed out valid.
 * FindEnchantment searches both lists by id.
 */
#include "rules/magic/enchantments.h"

#include <array>
#include <string>

#include "rules/items/item_class.h"

namespace vantrel {
namespace {

std::vector<EnchantmentDefinition> BuildGenerated() {
    struct Element {
        const char* word;
        int32_t kind;
    };
    // The order here fixes the element number in the generated ids, so reordering the rows would
    // make an id held by an item definition mean another element.
    static constexpr std::array<Element, 3> kElements = {{
        {"Fire", kEffectKindFireball},
        {"Lightning", kEffectKindLightning},
        {"Frost", kEffectKindFrost},
    }};
    std::vector<EnchantmentDefinition> list;
    list.reserve(15);
    for (int32_t element = 1; element <= 3; ++element) {
        const Element& e = kElements[static_cast<size_t>(element - 1)];
        for (int32_t rank = 1; rank <= 5; ++rank) {
            EnchantmentDefinition d;
            // Both numbers count from 1, so the third element at rank 5 is "rank_3_5"; the array
            // index above is one less.
            d.id = "rank_" + std::to_string(element) + "_" + std::to_string(rank);
            d.name = std::string(e.word) + " Rank " + std::to_string(rank);
            // Magnitude climbs by 3 per rank, from 7 at rank 1 to 19 at rank 5. Duration stays 0
            // because the three damage kinds take none.
            d.effects = {{e.kind, 3 * rank + 4, 0.0f, 0.0f, kSpellTargetTouch}};
            d.trigger = kTriggerOnStrike;
            d.allowedItemClasses = ItemClassBit(kItemClassWeapon);
            // Capacity runs from 100 to 200, so at a cost of 10 a full charge covers 10 strikes at
            // rank 1 and 20 at rank 5.
            d.chargeCapacity = static_cast<float>(25 * rank + 75);
            d.costPerUse = 10.0f;
            d.rechargeRate = 5.0f;
            list.push_back(std::move(d));
        }
    }
    return list;
}

std::vector<EnchantmentDefinition> BuildNamed() {
    // The values follow the field order of EnchantmentDefinition; the last three are capacity,
    // cost per use and recharge rate, all 0 for the constant ward, which has no charge to spend.
    return {
        {"ward_constant", "Constant Ward", {{kEffectKindWard, 20, 0.0f, 0.0f, kSpellTargetSelf}},
         kTriggerConstantEffect, ItemClassBit(kItemClassOtherEquippable), 0.0f, 0.0f, 0.0f},
        {"fire_strike", "Flame Strike", {{kEffectKindFireball, 10, 0.0f, 0.0f, kSpellTargetTouch}},
         kTriggerOnStrike, ItemClassBit(kItemClassWeapon), 100.0f, 10.0f, 5.0f},
        {"healing_use", "Healing", {{kEffectKindHeal, 25, 0.0f, 0.0f, kSpellTargetSelf}},
         kTriggerOnUse, ItemClassBit(kItemClassOtherEquippable), 100.0f, 15.0f, 5.0f},
        {"opening_use", "Opening", {{kEffectKindOpen, 80, 0.0f, 0.0f, kSpellTargetTarget}},
         kTriggerOnUse, ItemClassBit(kItemClassAmulet), 100.0f, 20.0f, 5.0f},
    };
}

const std::vector<EnchantmentDefinition>& Generated() {
    static const std::vector<EnchantmentDefinition> list = BuildGenerated();
    return list;
}

const std::vector<EnchantmentDefinition>& Named() {
    static const std::vector<EnchantmentDefinition> list = BuildNamed();
    return list;
}

}  // namespace

std::span<const EnchantmentDefinition> GeneratedEnchantments() { return Generated(); }
std::span<const EnchantmentDefinition> NamedEnchantments() { return Named(); }

const EnchantmentDefinition* FindEnchantment(std::string_view id) {
    // A linear scan is enough for 19 records. The loop goes over pointers to the static lists, so
    // the address returned is that of the stored record, not of a copy.
    for (const auto* list : {&Generated(), &Named()}) {
        for (const EnchantmentDefinition& d : *list) {
            if (d.id == id) return &d;
        }
    }
    return nullptr;
}

std::string_view EnchantmentTriggerName(int32_t trigger) {
    switch (trigger) {
        case kTriggerConstantEffect: return "Constant Effect";
        case kTriggerOnUse: return "On Use";
        case kTriggerOnStrike: return "On Strike";
        default: return "Unknown";
    }
}

}  // namespace vantrel
