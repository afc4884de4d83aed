#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vantrel {

// Who an effect lands on. Stored as a 32-bit number in spells, items and saves.
enum SpellTarget : int32_t {
    kSpellTargetSelf = 0,
    kSpellTargetTouch = 1,
    kSpellTargetTarget = 2,
};

// When an enchantment's effects act; bit n of an effect kind's trigger mask
// allows trigger n.
enum EnchantmentTrigger : int32_t {
    kTriggerConstantEffect = 0,  // while equipped
    kTriggerOnUse = 1,
    kTriggerOnStrike = 2,
};

// One effect of a spell, potion, scroll or enchantment: a plain value.
struct SpellEffect {
    int32_t kind = 0;        // 1 to 12, a row of SpellEffectKinds()
    int32_t magnitude = 0;   // 1 to 1000000
    float duration = 0.0f;   // seconds, 0 to 300; 0 for kinds without a duration
    float reserved = 0.0f;   // always 0
    int32_t target = kSpellTargetSelf;

    friend bool operator==(const SpellEffect&, const SpellEffect&) = default;
};

// Static description of an effect kind; `behaviour` is what the effect code
// switches on and equals `kind`.
struct SpellEffectKind {
    int32_t kind;
    std::string_view name;
    int32_t school;               // index into MagicSchools()
    int32_t baseCost;
    bool offensive;               // the damage kinds
    uint32_t allowedTargets;      // bit n allows SpellTarget n
    bool takesDuration;
    uint32_t allowedTriggers;     // bit n allows EnchantmentTrigger n
    uint32_t allowedItemClasses;  // bit n allows ItemClass n
    int32_t behaviour;
};

struct MagicSchool {
    int32_t school;
    std::string_view name;
    uint16_t governingSkill;  // skill id of the skill catalogue
};

inline constexpr int32_t kEffectKindFireball = 1;
inline constexpr int32_t kEffectKindHeal = 2;
inline constexpr int32_t kEffectKindOpen = 3;
inline constexpr int32_t kEffectKindLevitation = 4;
inline constexpr int32_t kEffectKindSlowfall = 5;
inline constexpr int32_t kEffectKindLightning = 6;
inline constexpr int32_t kEffectKindFrost = 7;
inline constexpr int32_t kEffectKindSummon = 8;
inline constexpr int32_t kEffectKindWard = 9;
inline constexpr int32_t kEffectKindInvisibility = 10;
inline constexpr int32_t kEffectKindFeather = 11;
inline constexpr int32_t kEffectKindWaterBreathing = 12;

inline constexpr size_t kMaxSpellEffects = 32;
inline constexpr int32_t kMaxEffectMagnitude = 1000000;
inline constexpr float kMaxEffectDuration = 300.0f;

// The 12 effect kinds in kind order, and the 6 magic schools in index order.
std::span<const SpellEffectKind> SpellEffectKinds();
std::span<const MagicSchool> MagicSchools();

// nullptr for a kind outside 1 to 12 / a school outside 0 to 5.
const SpellEffectKind* FindSpellEffectKind(int32_t kind);
const MagicSchool* FindMagicSchool(int32_t school);

// "Self", "Touch", "Target"; "Unknown" for any other value.
std::string_view SpellTargetName(int32_t target);

// The one check of an effect list before it is stored or applied: 1 to 32
// effects, each of a known kind, an allowed target, a magnitude of 1 to
// 1000000, a finite duration of 0 to 300 (exactly 0 for kinds without one)
// and a reserved value of exactly 0.
bool ValidateSpellEffects(std::span<const SpellEffect> effects);

}  // namespace vantrel
