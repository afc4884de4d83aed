/*
 * Works out which spells the player can cast, what they cost and how strong they are, and which
 * entity the view ray touches. CastableSpellIds joins the spellbook, the profile's power and worn
 * enchantments, and both selection methods test against that list, so taking off an item can end a
 * selection. Spellbook spells grow with the skill governing their school, while the two powers are
 * free and grow with character level.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/tuning/tuning_registry.h"
#include "core/world/interaction.h"
#include "core/world/sound_cue.h"
#include "rules/magic/enchantments.h"
#include "rules/magic/spells.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr uint32_t kHealingItemSpell = 8;
constexpr uint32_t kOpeningItemSpell = 9;
constexpr uint16_t kPowerOpen = 4;
constexpr uint16_t kPowerSecondLife = 7;
constexpr float kTouchReach = 2.5f;
constexpr int32_t kItemOpenMagnitude = 40;

// The spell an enchantment on a worn item lets the player cast, or 0.
uint32_t ItemSpellOf(const std::string& enchantmentId) {
    if (enchantmentId == "healing_use") return kHealingItemSpell;
    if (enchantmentId == "opening_use") return kOpeningItemSpell;
    return 0;
}

}  // namespace

// The order is fixed: spellbook, power, then item spells. A spell known from two sources keeps its
// first place and is listed once.
std::vector<uint32_t> GameSession::CastableSpellIds() const {
    std::vector<uint32_t> ids;
    auto add = [&ids](uint32_t id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (uint32_t id : spellbook) add(id);
    if (profile.power == kPowerSecondLife) add(kSecondLifePowerSpellId);
    if (profile.power == kPowerOpen) add(kOpenPowerSpellId);
    // Flags are gathered over all worn items first, so healing comes before opening whichever
    // slots hold the items.
    bool healing = false;
    bool opening = false;
    for (const EquipmentEntry& entry : equipment.List()) {
        const ItemInstance* item = itemStore.Find(entry.id);
        if (item == nullptr) continue;
        healing = healing || ItemSpellOf(item->enchantmentId) == kHealingItemSpell;
        opening = opening || ItemSpellOf(item->enchantmentId) == kOpeningItemSpell;
    }
    if (healing) add(kHealingItemSpell);
    if (opening) add(kOpeningItemSpell);
    return ids;
}

// Id 0 clears the selection and needs no check. An id that cannot be cast returns false and leaves
// the old selection alone.
bool GameSession::SelectSpell(uint32_t id) {
    if (lanActionHook) {
        lanActionHook("spell", id);
        return true;
    }
    if (id != 0) {
        const std::vector<uint32_t> castable = CastableSpellIds();
        if (std::find(castable.begin(), castable.end(), id) == castable.end()) return false;
    }
    // The sound plays only on a real change, not when the same spell is chosen again.
    if (selectedSpell != id) CueSink("magic.select");
    selectedSpell = id;
    return true;
}

// Reading the selection also repairs it: a spell that is no longer castable is reset to 0 before
// the record is built.
SpellSelectionRecord GameSession::SpellSelection() {
    if (selectedSpell != 0) {
        const std::vector<uint32_t> castable = CastableSpellIds();
        if (std::find(castable.begin(), castable.end(), selectedSpell) == castable.end()) selectedSpell = 0;
    }
    return {spellbook, selectedSpell};
}

SkillId GameSession::SchoolSkill(int32_t school) const {
    const MagicSchool* row = FindMagicSchool(school);
    // An unknown school throws, and SpellManaCost and ScaledSpellEffects pass that exception on to
    // their callers.
    if (row == nullptr) throw std::out_of_range("Unknown magic school " + std::to_string(school));
    return row->governingSkill;
}

int32_t GameSession::SpellManaCost(uint32_t id) const {
    if (id == kSecondLifePowerSpellId || id == kOpenPowerSpellId) return 0;
    const SpellDefinition* spell = FindSpell(static_cast<int32_t>(id));
    if (spell == nullptr) return 0;
    const float level = static_cast<float>(profile.SkillLevel(SchoolSkill(spell->school), 0));
    // Rounded up and never below 1: a factor of 0.55 on a cost of 9 gives 4.95, so 5 mana. Only
    // the two powers and unknown ids come out as 0.
    const float cost = std::ceil(SkillEfficiencyFactor(level) * static_cast<float>(spell->cost));
    return std::max(static_cast<int32_t>(cost), 1);
}

// Slots are searched in ascending order and the first fitting item wins. With needCharge, items
// holding less than one use are passed over, so a charged one in a later slot can still be found.
// Returns 0 when none fits.
uint64_t GameSession::ChargedItemForSpell(uint32_t spellId, bool needCharge) const {
    for (uint8_t slot = 0; slot < kEquipmentSlotCount; ++slot) {
        const ItemInstance* item = itemStore.Find(equipment.At(slot));
        if (item == nullptr || ItemSpellOf(item->enchantmentId) != spellId) continue;
        const EnchantmentDefinition* enchantment = FindEnchantment(item->enchantmentId);
        if (enchantment == nullptr) continue;
        if (needCharge && item->charge < enchantment->costPerUse) continue;
        return item->id;
    }
    return 0;
}

std::vector<SpellEffect> GameSession::ScaledSpellEffects(uint32_t id) const {
    const SpellDefinition* spell = FindSpell(static_cast<int32_t>(id));
    if (spell == nullptr) return {};
    // A copy is scaled, so the shared spell definition keeps its base values.
    std::vector<SpellEffect> effects = spell->effects;
    if (id == kSecondLifePowerSpellId || id == kOpenPowerSpellId) {
        if (effects.empty()) return effects;
        const int32_t level = profile.Level();
        if (id == kSecondLifePowerSpellId) {
            // At level 5 this gives 6 * 5 + 6 = 36.
            effects[0].magnitude = 6 * level + 6;
        } else {
            // Levels 1 to 3 give 40, 4 to 6 give 60, 7 to 9 give 80, and 10 upward gives 100.
            effects[0].magnitude = level < 4 ? 40 : level < 7 ? 60 : level < 10 ? 80 : 100;
        }
        return effects;
    }
    // A spell not in the book must come from an item, so skill does not count and opening has a
    // fixed strength. If the player also knows the spell, the skill scaling below applies instead.
    if (std::find(spellbook.begin(), spellbook.end(), id) == spellbook.end()) {
        for (SpellEffect& effect : effects) {
            if (effect.kind == kEffectKindOpen) effect.magnitude = kItemOpenMagnitude;
        }
        return effects;
    }
    const float share = vantrel::SkillShare(static_cast<float>(profile.SkillLevel(SchoolSkill(spell->school), 0)));
    // With a tuning value of 0.5 and a share of 0.4, k is 1.2: magnitude 25 becomes 30 and a
    // duration of 10 becomes 12.
    const float k = 1.0f + GameplayTuning(tuning_keys::kSkillEffect) * share;
    for (SpellEffect& effect : effects) {
        // Invisibility keeps its magnitude and gains only duration.
        if (effect.kind != kEffectKindInvisibility)
            effect.magnitude = static_cast<int32_t>(std::lround(static_cast<float>(effect.magnitude) * k));
        effect.duration *= k;
        // Comes after the scaling because it replaces that result: opening is as strong as the
        // alteration skill itself.
        if (effect.kind == kEffectKindOpen) effect.magnitude = profile.SkillLevel(kSkillAlteration, 0);
    }
    return effects;
}

// Casts a short ray from the player's body along its pitch and yaw and returns the first solid or
// living thing met. The result is 0 both when the player has no body and when nothing is in reach.
// The local name level is the world here and hides the member of that name.
EntityID GameSession::TargetInReach() const {
    const World& level = CurrentWorld();
    const EntityID bodyId = ActivePlayerEntityId();
    const Entity* body = level.FindEntity(bodyId);
    if (body == nullptr) return 0;
    const WorldPosition& p = body->position;
    const Ray ray = MakeViewRay({p.localX, p.localY, p.localZ, body->pitch, body->yaw}, p.Tile());
    RayHit hit;
    if (!level.RayCast(ray, kTouchReach, hit, MakeQueryFilter(bodyId, QueryMode::SolidOrLiving))) return 0;
    return hit.id;
}

}  // namespace vantrel
