// The bow: aim spread, arrows carried and spent, the launch of an arrow and
// the removal of the player's projectiles on a change of space.
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "actors/player/player_entity.h"
#include "actors/player/weapon_projectile.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/interaction.h"
#include "rules/magic/enchantments.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

// Radians per degree: 10 degrees times this is about 0.1745.
constexpr float kDegrees = 0.017453292f;
constexpr float kTightestSpread = 0.2f;  // degrees

// The process's aim: seeded once from the system, so spreads differ from run
// to run by design.
std::mt19937& AimGenerator() {
    // Being local to the function, the generator is made on the first call and keeps its state
    // from then on, so successive draws continue one sequence.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

// Adds up the quantities of the arrow stacks in the inventory. An entry whose id has no item in
// the store is skipped rather than treated as an error.
uint32_t CountCarriedArrows(const GameSession& session) {
    uint32_t count = 0;
    for (const InventoryEntry& entry : session.inventory.List()) {
        const ItemInstance* item = session.itemStore.Find(entry.id);
        if (item != nullptr && item->definitionId == "arrow") count += item->quantity;
    }
    return count;
}

// Picks a base spread from how the player is moving, then narrows it by archery skill towards
// kTightestSpread. Without a player body it answers 10 degrees, the same figure as the airborne
// base.
float GameSession::BowSpreadDegrees() const {
    const Entity* body = PlayerBody();
    if (body == nullptr) return 10.0f;
    Ray down;
    down.originX = body->position.localX;
    down.originY = body->position.localY;
    down.originZ = body->position.localZ;
    down.dirX = 0.0f;
    down.dirY = -1.0f;
    down.dirZ = 0.0f;
    down.tile = body->position.Tile();
    RayHit hit;
    // Either test is enough: a solid hit straight down within scale.y plus a 0.08 margin, or a
    // position no higher than that above the ground height. The second is evaluated only when the
    // ray finds nothing.
    const bool grounded =
        CurrentWorld().RayCast(down, body->scale.y + 0.08f, hit, MakeQueryFilter(body->id, QueryMode::Solid)) ||
        body->position.localY <= GroundUnderFeet(*body) + body->scale.y + 0.08f;
    const auto* player = dynamic_cast<const PlayerEntity*>(body);
    float base = 1.0f;
    // The order sets the precedence. Being airborne outweighs speed, and speed outweighs sneaking,
    // so the tight base needs a player who is grounded, sneaking and no faster than 0.1.
    if (!grounded) {
        base = 10.0f;
    } else if (player != nullptr && player->speed > 0.1f) {
        base = 7.0f;
    } else if (locomotion.sneaking) {
        base = kTightestSpread;
    }
    const float unskilled = 1.0f - PlayerSkillShare(kSkillArchery);
    // The excess over the tightest spread shrinks with the square of the missing skill. With a
    // skill share of 0.5 and a base of 10 this is 0.25 * 9.8 + 0.2 = 2.65 degrees; a share of 0
    // gives the base itself and a share of 1 gives 0.2.
    return unskilled * unskilled * (base - kTightestSpread) + kTightestSpread;
}

// Takes one arrow from the first stack that yields it and returns at once, so at most one is
// spent. When no stack does, the player is told and the notice's result is returned.
bool GameSession::ConsumeArrow() {
    for (const InventoryEntry& entry : inventory.List()) {
        const ItemInstance* item = itemStore.Find(entry.id);
        if (item == nullptr || item->definitionId != "arrow" || item->quantity == 0) continue;
        if (inventory.Consume(entry.id, 1, itemRegistry)) return true;
    }
    return ShowActionNotice("No compatible arrows.");
}

Vec3 GameSession::ApplyBowSpread(const Vec3& direction) {
    const Entity* body = PlayerBody();
    if (body == nullptr) return direction;
    const float spread = BowSpreadDegrees();
    const float u1 = static_cast<float>(AimGenerator()() * 0x1p-32);
    const float u2 = static_cast<float>(AimGenerator()() * 0x1p-32);
    // The square root keeps the draws from bunching near the centre: u1 = 0.25 gives half the
    // largest radius, so a quarter of the draws fall within that half.
    const float r = std::tan(spread * kDegrees) * std::sqrt(u1);
    const float angle = 2.0f * 3.14159265f * u2;
    const float yaw = body->yaw * kDegrees;
    const Vec3& d = direction;
    const Vec3 right{std::cos(yaw), 0.0f, std::sin(yaw)};
    const Vec3 up{-d.y * std::sin(yaw), d.z * std::cos(yaw) - d.x * std::sin(yaw), d.y * std::cos(yaw)};
    Vec3 out{d.x + r * (std::cos(angle) * right.x + std::sin(angle) * up.x),
             d.y + r * (std::cos(angle) * right.y + std::sin(angle) * up.y),
             d.z + r * (std::cos(angle) * right.z + std::sin(angle) * up.z)};
    const float length = std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z);
    // A zero vector cannot be normalised and is returned as it is.
    if (length > 0.0f) out = Vec3{out.x / length, out.y / length, out.z / length};

    char text[64];
    // %f prints six decimals and the first four characters are kept, so 2.65 shows as "2.65" and
    // 10 as "10.0".
    std::snprintf(text, sizeof text, "%f", spread);
    combatMessage = "Aim spread: " + std::string(text).substr(0, 4) + " degrees";
    combatMessageTime = 2.0f;
    return out;
}

// Returns the bow's on-strike effects and pays for them in the same call, so calling it twice
// costs two uses. A charge equal to the cost still suffices and drops to 0. An empty list means a
// plain arrow.
std::vector<SpellEffect> GameSession::ArrowStrikeEffects(uint64_t bowItemId) {
    const ItemInstance* bow = itemStore.Find(bowItemId);
    if (bow == nullptr) return {};
    const EnchantmentDefinition* enchantment = FindEnchantment(bow->enchantmentId);
    if (enchantment == nullptr || enchantment->trigger != kTriggerOnStrike || bow->charge < enchantment->costPerUse)
        return {};
    if (!itemStore.SetCharge(bowItemId, bow->charge - enchantment->costPerUse)) return {};
    return enchantment->effects;
}

// Builds the arrow from the combat state, which must already hold the active weapon, its profile
// and the strike damage. No arrow is taken from the inventory here; that is ConsumeArrow's work.
void GameSession::LaunchArrow() {
    const Entity* body = PlayerBody();
    if (body == nullptr) return;
    World& level = CurrentWorld();
    const Ray view =
        MakeViewRay({body->position.localX, body->position.localY, body->position.localZ, body->pitch, body->yaw},
                    body->position.Tile());
    const Vec3 direction = ApplyBowSpread(Vec3{view.dirX, view.dirY, view.dirZ});
    // The enchantment is paid for at launch, so an arrow that hits nothing has still used the
    // charge.
    const std::vector<SpellEffect> effects = ArrowStrikeEffects(combat.activeWeaponItem);
    const SkillId skill = combat.activeProfile.governingSkill;
    // The shooter is fixed now and captured by value, so a hit that comes later is still run as
    // this character.
    const uint64_t character = RosterCharacterIds().empty() ? 0 : activeCharacterId;

    auto onHit = [this, character, &level, effects, skill](EntityID hit, int32_t damage) {
        RunAsCharacter(character, level, [&] {
            if (DamageCreature(hit, damage) && vitals.health > 0 &&
                profile.AddSkillPractice(skill, GameplayTuning(tuning_keys::kPracticeRate), true)) {
                RecomputeDerivedStats();
            }
            // The bow's strike magic lands only on a target that survived
            // the arrow.
            const Entity* struck = CurrentWorld().FindEntity(hit);
            if (struck != nullptr && !struck->retired && struck->IsAlive() && !effects.empty())
                CastOrReleaseSpell(effects, hit, 0);
        });
    };
    // Also fixed at launch: an indoor arrow passes the position check anywhere, an outdoor one
    // only over tiles that streaming holds.
    const bool outdoors = CurrentSpace().first == kSpaceOutdoors;
    auto positionCheck = [this, outdoors](const WorldPosition& p) { return !outdoors || StreamingHoldsTile(p); };

    auto arrow = std::make_unique<WeaponProjectile>(level, ActivePlayerEntityId(), body->position, direction,
                                                    combat.activeProfile.projectileSpeed, combat.strikeDamage,
                                                    combat.activeProfile.projectileLifetime, std::move(onHit),
                                                    std::move(positionCheck));
    // This member takes the session's effect hooks; the spell effects travel inside onHit instead.
    arrow->effects = effectHooks;
    arrow->visual.kind = 3;
    arrow->SetScale(Vec3{0.07f, 0.07f, 0.25f});
    float tint[3] = {0.9f, 0.75f, 0.4f};
    if (!effects.empty()) {
        // Only the first effect decides the colour, even when the enchantment has several.
        const int32_t kind = effects.front().kind;
        const float fire[3] = {1.0f, 0.3f, 0.1f};
        const float frost[3] = {0.3f, 0.8f, 1.0f};
        const float other[3] = {0.8f, 0.4f, 1.0f};
        const float* chosen = kind == kEffectKindFireball ? fire : kind == kEffectKindFrost ? frost : other;
        std::copy(chosen, chosen + 3, tint);
    }
    std::copy(tint, tint + 3, arrow->visual.tint);
    level.AddEntity(std::move(arrow));
}

// Drops queued and pending attacks as well as arrows in flight, so that no strike begun in the old
// space is carried out in the new one.
void GameSession::RemovePlayerProjectiles() {
    PlayerCombatState& c = combat;
    c.queuedAttack = false;
    c.queuedAttackHeld = false;
    c.queuedPower = false;
    c.queuedHoldTime = 0.0f;
    c.strikePending = false;
    c.damageFlashTime = 0.0f;
    c.blockRecoilTime = 0.0f;
    c.pendingSpellEffects.clear();
    World& level = CurrentWorld();
    // The effect hooks are cleared only without a roster, and only when a clear function has been
    // set.
    if (RosterCharacterIds().empty() && effectHooks.clear) effectHooks.clear();
    const bool roster = !RosterCharacterIds().empty();
    for (const auto& entity : level.Entities()) {
        const auto* projectile = dynamic_cast<const WeaponProjectile*>(entity.get());
        if (projectile == nullptr || projectile->retired) continue;
        // With a roster, projectiles of other owners stay in flight; without one, every live
        // weapon projectile goes.
        if (roster && projectile->owner != ActivePlayerEntityId()) continue;
        level.RetireEntity(projectile->id);
    }
}

}  // namespace vantrel
