/*
 * Works out the numbers of a creature's fight: whether it sees its target, how hard it strikes and
 * how much of a hit gets through. A tier of 1 or more becomes a skill and an attribute bonus, and
 * both damage methods scale by them; tier 0 skips that scaling. Striking and blocking draw on the
 * same fatigue, so a tired creature does both more weakly. ReduceIncomingDamage reads the AI state
 * and melee cooldown, so it has to run before the hit changes them.
 */
#include "actors/creatures/creature_combat.h"

#include <algorithm>
#include <cmath>

#include "actors/creatures/creature_entity.h"
#include "actors/player/player_entity.h"
#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/query_filter.h"
#include "core/world/world.h"
#include "rules/character/skills.h"
#include "rules/items/item_registry.h"
#include "rules/items/ranked_items.h"

namespace vantrel {

namespace {

constexpr float kSightRaise = 0.8f;
constexpr float kSightFacing = 0.25f;
constexpr float kSightLevel = 3.0f;
constexpr float kBlockFacing = 0.2f;

float SkillShare(int32_t skill) { return std::clamp((static_cast<float>(skill) - 5.0f) / 95.0f, 0.0f, 1.0f); }

// Ceil of the skill-scaled cost of ten: what a strike, shot or cast costs.
int32_t TenPointCost(int32_t skill) {
    return std::max(1, static_cast<int32_t>(std::ceil(SkillEfficiencyFactor(static_cast<float>(skill)) * 10.0f)));
}

}  // namespace

int32_t CreatureSkill(int32_t tier) { return 18 * tier - 13; }
int32_t CreatureAttributeBonus(int32_t tier) { return 15 * tier - 15; }

float SkillEffectFactor(int32_t skill) { return 1.0f + GameplayTuning(tuning_keys::kSkillEffect) * SkillShare(skill); }

int32_t ArmourAbsorbedDamage(int32_t damage, float rating) {
    // The cap is reached at rating 60, where 60 / 100 = 0.6. Rating 20 gives 20 / 60, so a hit of
    // 10 loses floor(3.33) = 3.
    const float share = std::clamp(rating / (rating + 40.0f), 0.0f, 0.6f);
    const auto absorbed = static_cast<int32_t>(std::floor(static_cast<float>(damage) * share));
    return std::clamp(absorbed, 0, std::max(damage, 0));
}

bool IsTargetInStrikeReach(const World& world, const Entity& viewer, const Entity& target, float range) {
    const auto* body = target.type == EntityType::PlayerBody ? dynamic_cast<const PlayerEntity*>(&target) : nullptr;
    if (body != nullptr && body->invisible) return false;
    Vec3 offset;
    if (!viewer.position.DeltaTo(target.position, offset)) return false;
    const float d = std::hypot(offset.x, offset.z);
    // A player's position is the top of the body, so taking off the box height compares the
    // viewer's level with the player's feet.
    if (std::fabs(offset.y - target.scale.y) > kSightLevel) return false;
    if (body != nullptr) range *= body->visibility;
    if (d > range) return false;
    const float yawRad = viewer.yaw * (3.14159265f / 180.0f);
    // Yaw 0 looks along negative z, and the quotient is the cosine of the angle to the target:
    // above 0.25 means within about 75 degrees either side. Skipping the test below 1 unit also
    // keeps a zero distance out of the division.
    if (d >= 1.0f && (std::sin(yawRad) * offset.x - std::cos(yawRad) * offset.z) / d <= kSightFacing) return false;

    // The ray starts 0.8 above the viewer's position; lowering the y part by as much keeps its end
    // on the target's position.
    const Vec3 line{offset.x, offset.y - kSightRaise, offset.z};
    const float length = std::sqrt(line.x * line.x + line.y * line.y + line.z * line.z);
    if (length <= 0.01f) return true;
    Ray ray;
    ray.originX = viewer.position.localX;
    ray.originY = viewer.position.localY + kSightRaise;
    ray.originZ = viewer.position.localZ;
    ray.dirX = line.x / length;
    ray.dirY = line.y / length;
    ray.dirZ = line.z / length;
    ray.tile = TileCoord{viewer.position.tileX, viewer.position.tileZ};
    RayHit hit;
    return !world.RayCast(ray, length, hit, MakeQueryFilter(viewer.id, QueryMode::Solid));
}

int32_t CreatureEntity::DamageRoll(bool ranged) {
    if (tier == 0) return ranged ? profile.rangedDamage : profile.damage;
    const int32_t s = CreatureSkill(tier);
    const auto a = static_cast<float>(CreatureAttributeBonus(tier));
    const float e = std::clamp(fatigue / 100.0f, 0.0f, 1.0f);
    const ItemDefinition* weapon = itemRegistry != nullptr ? itemRegistry->Find(weaponItemId) : nullptr;
    const bool armed = weapon != nullptr && weapon->weaponProfile.has_value();

    // An attack without arrows ignores fatigue and returns before the cost below is taken.
    if (ranged && !profile.usesArrows)
        return std::max(1, static_cast<int32_t>(std::lround(SkillEffectFactor(s) * static_cast<float>(profile.rangedDamage))));
    float damage = 0.0f;
    if (ranged && armed) {
        damage = SkillEffectFactor(s) * static_cast<float>(weapon->weaponProfile->baseDamage) *
                 std::clamp(1.0f + a * 0.005f, 0.9f, 1.25f) * (e * 0.2f + 0.8f);
    } else {
        const float base = static_cast<float>(!ranged && armed ? weapon->weaponProfile->baseDamage : profile.damage);
        // Fatigue scales a strike from 0.5 to 1.5. At tier 2 with base 8 and full fatigue, (1 +
        // 0.15 + 0.19) x 8 x 1.5 rounds to 16.
        damage = (1.0f + a * 0.01f + SkillShare(s)) * base * (e + 0.5f);
    }
    // Paid after the damage is worked out, so this strike uses the fatigue held before it.
    fatigue = std::max(0.0f, fatigue - static_cast<float>(TenPointCost(s)));
    return std::max(1, static_cast<int32_t>(std::lround(damage)));
}

int32_t CreatureEntity::ReduceIncomingDamage(int32_t amount) {
    if (BypassesDamageReduction() || tier == 0) return amount;
    const int32_t s = CreatureSkill(tier);
    const auto a = static_cast<float>(CreatureAttributeBonus(tier));

    if (kind == CreatureKind::VampireSwordsman && aiState == CreatureAiState::Pursue && meleeCooldown > 0.1f &&
        world != nullptr) {
        const Entity* attacker = world->FindEntity(attackerId);
        Vec3 offset;
        if (attacker != nullptr && position.DeltaTo(attacker->position, offset)) {
            const float u = std::hypot(offset.x, offset.z);
            const float yawRad = yaw * (3.14159265f / 180.0f);
            if (u > 0.0f && (std::sin(yawRad) * offset.x - std::cos(yawRad) * offset.z) / u >= kBlockFacing) {
                const float e = std::clamp(fatigue / 100.0f, 0.0f, 1.0f);
                // At tier 1 and full fatigue a block holds 1 x 8 x 1.5 = 12: a hit of 10 is
                // stopped whole, one of 20 leaves 8 for the armour. The fatigue cost follows the
                // damage stopped, not the strength.
                const auto strength = static_cast<int32_t>(std::lround((1.0f + a * 0.01f + SkillShare(s)) * 8.0f * (e + 0.5f)));
                const int32_t blocked = std::min(strength, amount);
                const float cost = std::ceil(SkillEfficiencyFactor(static_cast<float>(s)) * static_cast<float>(blocked) * 0.5f);
                fatigue = std::max(0.0f, fatigue - cost);
                blockedHit = blocked > 0;
                amount -= blocked;
            }
        }
    }

    // Stays in force for kinds outside the range below and when no armour item is found. The range
    // test relies on the enum keeping those kinds next to one another.
    float rating = 4.0f * static_cast<float>(tier);
    const auto k = static_cast<int>(kind);
    if (k >= static_cast<int>(CreatureKind::VampireSwordsman) && k <= static_cast<int>(CreatureKind::BanditLeader) &&
        itemRegistry != nullptr) {
        if (const ItemDefinition* armour = itemRegistry->Find(RankedItemId("heavy", static_cast<uint32_t>(tier), 0)))
            rating = static_cast<float>(armour->armour);
    }
    const float x = rating * SkillEffectFactor(s);
    return amount - ArmourAbsorbedDamage(amount, x);
}

}  // namespace vantrel
