/*
 * Answers the session's small questions: which world, space and body are active, and what the
 * player's skills, worn items and standing amount to. The macro world and the site layout are made
 * on first request and then kept, and sites are acquired from the macro world, so asking for sites
 * can create both. The queries about the current place all branch on currentInterior, so they
 * switch together when it changes. Derived stats start from the profile and add sign power, worn
 * constant effects and the timed feather effect.
 */
#include <algorithm>
#include <atomic>

#include "rules/items/item_registry.h"
#include "rules/magic/enchantments.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

// Increments before returning, so the first serial is 1, and the atomic counter gives concurrent
// callers different numbers.
uint64_t NextSessionSerial() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

MacroWorld& GameSession::GetMacroWorld() {
    // The seed, version and noTerrain are read only here, so changing them later does not alter a
    // macroWorld that already exists.
    if (!macroWorld) macroWorld = std::make_unique<MacroWorld>(seed, macroWorldVersion, noTerrain);
    return *macroWorld;
}

const std::shared_ptr<const WorldSites>& GameSession::GetWorldSites() {
    if (!sites) sites = AcquireWorldSites(GetMacroWorld());
    return sites;
}

World& GameSession::CurrentWorld() {
    return currentInterior ? currentInterior->world : world;
}

const World& GameSession::CurrentWorld() const {
    return currentInterior ? currentInterior->world : world;
}

std::pair<uint8_t, uint64_t> GameSession::CurrentSpace() const {
    if (!currentInterior) return {kSpaceOutdoors, 0};
    return {currentInterior->kind, currentInterior->interior.id};
}

SpaceKey GameSession::CurrentSpaceKey() const {
    const auto [kind, id] = CurrentSpace();
    return {kind, id};
}

EntityID GameSession::ActivePlayerEntityId() const {
    return currentInterior ? currentInterior->playerId : playerId;
}

DerivedStats GameSession::ComputePlayerDerivedStats() const {
    DerivedStats stats = ComputeDerivedStats(profile);
    if (signPower.Running()) {
        // With 3 bonus points this adds 15 health, and the next line adds 6 carrying capacity.
        stats.maxHealth += 5 * signPower.bonusPoints;
        stats.carryingCapacity += 2.0f * static_cast<float>(signPower.bonusPoints);
    }
    const float timedFeather = breathAndUtility.featherSeconds > 0.0f ? breathAndUtility.featherMagnitude : 0.0f;
    // Feather sources do not stack: a worn 20 and a timed 30 add 30, not 50.
    stats.carryingCapacity += std::max(EquippedConstantEffectMagnitude(*this, kEffectKindFeather), timedFeather);
    return stats;
}

const ItemDefinition* GameSession::EquippedItemDefinition(uint8_t slot) const {
    if (slot >= kEquipmentSlotCount) return nullptr;
    // A two-handed weapon fills the off hand from the main hand.
    if (slot == kEquipmentSlotOffHand && equipment.TwoHanded()) slot = kEquipmentSlotMainHand;
    const ItemInstance* item = itemStore.Find(equipment.At(slot));
    return item == nullptr ? nullptr : itemRegistry.Find(item->definitionId);
}

bool GameSession::IsOrganisationMember(uint32_t organisation) const {
    return factionStanding.joinedOrganisations.count(organisation) != 0;
}

int32_t GameSession::OrganisationReputation(uint32_t organisation) const {
    const auto it = factionStanding.organisationReputation.find(organisation);
    return it == factionStanding.organisationReputation.end() ? 0 : it->second;
}

bool GameSession::SetSkillLevel(SkillId skill, int32_t level) {
    const auto it = profile.skills.find(skill);
    // A skill missing from the profile is refused rather than added, and a refusal changes
    // nothing.
    if (it == profile.skills.end() || level < 1 || level > kMaxSkillLevel) return false;
    SkillState& state = it->second;
    state.level = level;
    // Keep the practice short of the next level so the next gain cannot skip one.
    const float limit =
        level == kMaxSkillLevel ? 0.0f : static_cast<float>(FindSkillProgression(skill).practicePerLevel - 0.001);
    // If a level took 10 practice, the limit would be 9.999: a stored 12 is cut to that, while 4
    // stays. At the top level the limit is 0.
    state.practice = std::min(state.practice, limit);
    return true;
}

// Returns the strongest single effect of this kind over all equipment slots, not the sum: items
// giving 5 and 8 yield 8. An unknown kind, or one that does not allow the constant trigger, yields
// 0.
float EquippedConstantEffectMagnitude(const GameSession& session, int32_t kind) {
    const SpellEffectKind* effectKind = FindSpellEffectKind(kind);
    if (effectKind == nullptr || (effectKind->allowedTriggers & (1u << kTriggerConstantEffect)) == 0) return 0.0f;
    float best = 0.0f;
    for (uint8_t slot = 0; slot < kEquipmentSlotCount; ++slot) {
        const ItemInstance* item = session.itemStore.Find(session.equipment.At(slot));
        if (item == nullptr) continue;
        const EnchantmentDefinition* enchantment = FindEnchantment(item->enchantmentId);
        if (enchantment == nullptr || enchantment->trigger != kTriggerConstantEffect) continue;
        for (const SpellEffect& effect : enchantment->effects) {
            if (effect.kind == kind) best = std::max(best, static_cast<float>(effect.magnitude));
        }
    }
    return best;
}

}  // namespace vantrel
