/*
 * Holds the static tables of effect kinds and magic schools and the check that an effect list must
 * pass. The lookups turn a number straight into a table index, so the order of the rows is part of
 * the contract. ValidateSpellEffects hands each effect to EffectIsValid, which finds the row of
 * its kind and tests the effect's target and numbers against it.
 */
#include "rules/magic/spell_effects.h"

#include <array>
#include <cmath>

#include "rules/items/item_class.h"

namespace vantrel {
namespace {

// Masks hold one bit per enum value: self is 1, touch 2 and ranged 4, so touch and ranged together
// make 6.
constexpr uint32_t kSelf = 1u << kSpellTargetSelf;
constexpr uint32_t kTouch = 1u << kSpellTargetTouch;
constexpr uint32_t kRanged = 1u << kSpellTargetTarget;
constexpr uint32_t kConstant = 1u << kTriggerConstantEffect;
constexpr uint32_t kUse = 1u << kTriggerOnUse;
constexpr uint32_t kStrike = 1u << kTriggerOnStrike;

// The kind fills both the first and the last field, which keeps behaviour equal to kind, and each
// row allows all item classes.
constexpr SpellEffectKind Row(int32_t kind, std::string_view name, int32_t school, int32_t cost, bool offensive,
                              uint32_t targets, bool duration, uint32_t triggers) {
    return {kind, name, school, cost, offensive, targets, duration, triggers, kAllItemClassesMask, kind};
}

// Row n must sit at index n - 1, because FindSpellEffectKind does not compare the stored kind. A
// new kind goes at the end, with its constant in the header and a larger array size.
constexpr std::array<SpellEffectKind, 12> kEffectKinds = {{
    Row(1, "Fireball", 0, 20, true, kTouch | kRanged, false, kUse | kStrike),
    Row(2, "Heal", 1, 15, false, kSelf, false, kUse),
    Row(3, "Open", 2, 15, false, kTouch | kRanged, false, kUse),
    Row(4, "Levitation", 2, 20, false, kSelf, true, kUse),
    Row(5, "Slowfall", 2, 12, false, kSelf, true, kUse),
    Row(6, "Lightning", 0, 24, true, kTouch | kRanged, false, kUse | kStrike),
    Row(7, "Frost", 0, 20, true, kTouch | kRanged, false, kUse | kStrike),
    Row(8, "Summon", 3, 30, false, kSelf, true, kUse),
    Row(9, "Ward", 5, 25, false, kSelf, true, kConstant | kUse),
    Row(10, "Invisibility", 4, 25, false, kSelf, true, kUse),
    Row(11, "Feather", 2, 15, false, kSelf, true, kConstant | kUse),
    Row(12, "Water Breathing", 2, 18, false, kSelf, true, kConstant | kUse),
}};

// Each school number must equal its index, since FindMagicSchool indexes directly.
constexpr std::array<MagicSchool, 6> kSchools = {{
    {0, "Destruction", 18},
    {1, "Restoration", 12},
    {2, "Alteration", 13},
    {3, "Conjuration", 19},
    {4, "Illusion", 20},
    {5, "Warding", 24},
}};

// Judges kind, target and numbers only; the trigger and item class masks of the row are not
// consulted.
bool EffectIsValid(const SpellEffect& effect) {
    const SpellEffectKind* kind = FindSpellEffectKind(effect.kind);
    if (kind == nullptr) return false;
    // This must come before the shift below, as shifting by a negative or too large target is
    // undefined.
    if (effect.target < kSpellTargetSelf || effect.target > kSpellTargetTarget) return false;
    // Heal allows only self, mask 1, so a touch target with bit 2 gives 0 and is refused.
    if ((kind->allowedTargets & (1u << effect.target)) == 0) return false;
    if (effect.magnitude < 1 || effect.magnitude > kMaxEffectMagnitude) return false;
    // NaN compares false with both limits below, so the range test alone would let it through.
    if (!std::isfinite(effect.duration) || !std::isfinite(effect.reserved)) return false;
    if (effect.duration < 0.0f || effect.duration > kMaxEffectDuration) return false;
    // A kind that takes a duration may still have 0, as the constant ward enchantment does.
    if (!kind->takesDuration && effect.duration != 0.0f) return false;
    return effect.reserved == 0.0f;
}

}  // namespace

std::span<const SpellEffectKind> SpellEffectKinds() { return kEffectKinds; }
std::span<const MagicSchool> MagicSchools() { return kSchools; }

const SpellEffectKind* FindSpellEffectKind(int32_t kind) {
    // Kind 0, the value of a default SpellEffect, ends here and so fails validation.
    if (kind < 1 || kind > static_cast<int32_t>(kEffectKinds.size())) return nullptr;
    return &kEffectKinds[static_cast<size_t>(kind - 1)];
}

const MagicSchool* FindMagicSchool(int32_t school) {
    if (school < 0 || school >= static_cast<int32_t>(kSchools.size())) return nullptr;
    return &kSchools[static_cast<size_t>(school)];
}

std::string_view SpellTargetName(int32_t target) {
    switch (target) {
        case kSpellTargetSelf: return "Self";
        case kSpellTargetTouch: return "Touch";
        case kSpellTargetTarget: return "Target";
        default: return "Unknown";
    }
}

bool ValidateSpellEffects(std::span<const SpellEffect> effects) {
    // An empty list is refused, and one bad effect refuses the whole list.
    if (effects.empty() || effects.size() > kMaxSpellEffects) return false;
    for (const SpellEffect& effect : effects) {
        if (!EffectIsValid(effect)) return false;
    }
    return true;
}

}  // namespace vantrel
