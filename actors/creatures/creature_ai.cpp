// What a creature decides from slice to slice: the hostile state machine,
// passive animals, the unbound stroll and the cheap far update.
#include <algorithm>
#include <cmath>
#include <memory>

#include "actors/art/character_art_registry.h"
#include "actors/creatures/creature_combat.h"
#include "actors/creatures/creature_entity.h"
#include "actors/creatures/ghost_bolt.h"
#include "actors/creatures/heading.h"
#include "actors/player/player_entity.h"
#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/query_filter.h"
#include "rules/character/skills.h"

namespace vantrel {

namespace {

constexpr float kMaxSlice = 0.05f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kArrival = 0.4f;
constexpr float kUnboundArrival = 0.25f;
constexpr float kLevelTolerance = 2.0f;
// Cosine of the widest angle a strike allows: 0.5 is 60 degrees to either side.
constexpr float kStrikeFacing = 0.5f;
constexpr float kApproachShare = 0.95f;
constexpr float kCastStrikeShare = 0.82f;
constexpr float kCooldownReady = 1e-5f;
constexpr std::string_view kCivilianPrefix = "civilian/";

bool IsInvisibleBody(const Entity& e) {
    if (e.type != EntityType::PlayerBody) return false;
    const auto* body = dynamic_cast<const PlayerEntity*>(&e);
    return body != nullptr && body->invisible;
}

float Planar(const Vec3& v) { return std::hypot(v.x, v.z); }

float PlanarMoved(const WorldPosition& from, const WorldPosition& to) {
    Vec3 d;
    return from.DeltaTo(to, d) ? Planar(d) : 0.0f;
}

// How far along its facing a planar offset lies: 1 straight ahead.
float FacingShare(float yaw, const Vec3& offset, float length) {
    // Yaw 0 faces -z, so an offset of (0, 0, -2) with length 2 gives 1. The length must not be 0;
    // RunAi tests for that before calling.
    const float r = yaw * (3.14159265f / 180.0f);
    return (std::sin(r) * offset.x - std::cos(r) * offset.z) / length;
}

bool IsOneShot(int32_t clip) { return clip >= kClipAttack && clip <= kClipBlock; }

// The clip's frame count in a "civilian/" set, 0 without art.
int FrameCount(std::string_view spriteSet, int32_t clip) {
    if (!spriteSet.starts_with(kCivilianPrefix)) return 0;
    const CharacterArtRegistry& art = CharacterArtRegistry::Instance();
    const std::string_view set = spriteSet.substr(kCivilianPrefix.size());
    if (!art.Has(set)) return 0;
    return static_cast<int>(art.Appearance(set).Animation(clip).size());
}

}  // namespace

// 0.12 seconds gives 0.05, 0.05 and about 0.02. An empty list means the caller does nothing.
std::vector<float> CreatureSlices(float dt) {
    std::vector<float> slices;
    if (!std::isfinite(dt) || dt <= 0.0f) return slices;
    // Rounding may leave a crumb of a few ulps at the end; it is not a slice.
    float remaining = dt;
    while (remaining > 1e-6f) {
        const float slice = std::min(kMaxSlice, remaining);
        slices.push_back(slice);
        remaining -= slice;
    }
    return slices;
}

// An unbound creature takes the whole dt in one stroll step. A bound one is stepped slice by
// slice, so a strike or a change of state falls close to its time even in a long frame.
void CreatureEntity::Update(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    if (!bound) {
        UpdateUnbound(dt);
        return;
    }
    const bool passive = kind == CreatureKind::Deer || kind == CreatureKind::Rabbit;
    for (float slice : CreatureSlices(dt)) {
        if (passive) UpdatePassiveAnimal(slice);
        else UpdateHostile(slice);
    }
}

// Cancels the attack before dt is even tested, so a strike already begun cannot land later on. The
// body only gets its idle or dead clip here; it neither moves nor picks a target.
void CreatureEntity::UpdateDistant(float dt) {
    strikePending = false;
    attackDuration = 0.0f;
    if (aiState == CreatureAiState::Attack || aiState == CreatureAiState::Cast) aiState = CreatureAiState::Idle;
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    const bool dead = health <= 0;
    if (IsHostile()) SetAnimation(dead ? kClipDead : kClipIdle, dt, false);
    else if (kind == CreatureKind::Deer || kind == CreatureKind::Rabbit) SetMoveAnimation(dead ? 2 : 0, dt, false);
}

// The stroll cycles Idle, Turning, Wander and back to Idle, with one change at most per call. In
// other states the body stands still.
void CreatureEntity::UpdateUnbound(float dt) {
    visual.spriteFacing = yaw;
    if (aiState == CreatureAiState::Idle) {
        visual.animationClip = kClipIdle;
        idleTimer -= dt;
        if (idleTimer > 0.0f) return;
        const float angle = NextRandom() * kTwoPi;
        const float radius = NextRandom() * 4.0f + 2.0f;
        WorldPosition target = home;
        target.localX += std::cos(angle) * radius;
        target.localY = position.localY;
        target.localZ += std::sin(angle) * radius;
        // On failure it stays Idle with its timer run out, so the next update draws a new goal.
        if (!target.Normalize()) return;
        wanderTarget = target;
        Vec3 toward;
        if (position.DeltaTo(wanderTarget, toward)) SetYaw(HeadingYaw(toward));
        visual.spriteFacing = yaw;
        aiState = CreatureAiState::Turning;
        return;
    }
    if (aiState == CreatureAiState::Turning) {
        aiState = CreatureAiState::Wander;
        visual.animationClip = kClipIdle;
        visual.animationTime = 0.0f;
        return;
    }
    if (aiState != CreatureAiState::Wander) return;
    visual.animationClip = kClipWalk;
    visual.animationTime += dt;
    Vec3 toward;
    // A goal that cannot be measured counts as reached, which ends the walk instead of leaving it
    // stuck.
    const float distance = position.DeltaTo(wanderTarget, toward) ? Planar(toward) : 0.0f;
    if (distance < kUnboundArrival) {
        aiState = CreatureAiState::Idle;
        visual.animationClip = kClipIdle;
        idleTimer = NextRandom() * 2.5f + 1.5f;
        return;
    }
    // Capped at the distance left, so the last step does not overshoot. The yaw was set when the
    // goal was drawn and is not corrected on the way.
    const float step = std::min(2.0f * dt, distance);
    const Vec3 heading = HeadingVector(yaw);
    WorldPosition next = position;
    if (next.Offset(Vec3{heading.x * step, 0.0f, heading.z * step})) SetPosition(next);
}

void CreatureEntity::UpdateHostile(float slice) {
    if (health <= 0) {
        SetAnimation(kClipDead, slice, false);
        return;
    }
    // RunAi adds to the animation time when the body moves. Clip, time and position are kept from
    // before it, so that AnimateHostile can start from the old clock and measure the real move.
    const int32_t rememberedClip = visual.animationClip;
    const float rememberedTime = visual.animationTime;
    const WorldPosition before = position;
    bool windUpStarted = false;
    RunAi(slice, windUpStarted);
    visual.spriteFacing = yaw;
    AnimateHostile(slice, rememberedClip, rememberedTime, before, windUpStarted);
}

// Chooses the clip from the state RunAi left and from whether the body really moved, so a pursuer
// that could not move gets the idle clip. During an attack or cast of a civilian set the clock
// then follows the strike, not the elapsed slices.
void CreatureEntity::AnimateHostile(float slice, int32_t rememberedClip, float rememberedTime,
                                    const WorldPosition& before, bool windUpStarted) {
    const bool casting = aiState == CreatureAiState::Cast;
    const bool attacking = aiState == CreatureAiState::Attack;
    int32_t clip = kClipIdle;
    if (aiState == CreatureAiState::Hit) {
        clip = blockedHit ? kClipBlock : kClipGotHit;
    } else if (casting) {
        clip = profile.usesArrows ? kClipAttack : kClipCast;
    } else if (attacking) {
        clip = kClipAttack;
    } else if (PlanarMoved(before, position) > 1e-6f) {
        clip = aiState == CreatureAiState::Pursue ? kClipRun : kClipWalk;
    }

    // A strike, hit or cast clip plays to its end before the body walks on.
    if (clip <= kClipRun && IsOneShot(rememberedClip)) {
        // Without art the frame count is 0, so the old clip gives way at once. Six frames of 0.1
        // seconds would hold it until 0.6.
        const int n = FrameCount(visual.spriteSet, rememberedClip);
        if (rememberedTime + slice < DefaultFrameDuration(rememberedClip) * static_cast<float>(n)) clip = rememberedClip;
    }
    visual.animationClip = rememberedClip;
    visual.animationTime = rememberedTime;
    SetAnimation(clip, slice, windUpStarted);

    // Line the strike frame up with the moment the strike lands.
    if ((attacking || casting) && attackDuration > 0.0f && visual.spriteSet.starts_with(kCivilianPrefix)) {
        const std::string_view set = std::string_view(visual.spriteSet).substr(kCivilianPrefix.size());
        // w is the share of the clip at which the strike frame stands. With w 0.6, a strike at 0.5
        // and an attack of 0.9 seconds, clock 0.25 gives progress 0.3 and clock 0.7 gives 0.6 +
        // 0.4 * 0.5 = 0.8.
        const float w = set.starts_with("humanoid_") ? 0.5001f : (casting ? kCastStrikeShare : 0.6f);
        float progress = 0.0f;
        if (attackClock <= strikeTime) {
            progress = attackClock * w / std::max(strikeTime, 0.001f);
        } else {
            progress = w + (1.0f - w) * std::clamp((attackClock - strikeTime) / std::max(attackDuration - strikeTime, 0.001f),
                                                    0.0f, 1.0f);
        }
        const int n = FrameCount(visual.spriteSet, visual.animationClip);
        const float f = DefaultFrameDuration(visual.animationClip);
        visual.animationTime = std::min(AnimationRateFor(*this, visual.animationClip) * progress * static_cast<float>(n) * f,
                                        f * static_cast<float>(n - 1));
    }
}

// One slice of a hostile's decisions, in a fixed order: recover, sit out a hit, choose a target,
// finish a strike under way, then stroll or fight, and last move. Several steps return early,
// which skips the move. windUpStarted is set only when a melee attack begins.
void CreatureEntity::RunAi(float slice, bool& windUpStarted) {
    if (health <= 0 || world == nullptr) return;
    World& w = *world;

    // Tier 0 recovers nothing here. Otherwise fatigue fills up to 100, and a caster's mana up to
    // 150 * tier - 50: 100 at tier 1, 250 at tier 2.
    if (tier != 0) {
        const auto a = static_cast<float>(CreatureAttributeBonus(tier));
        fatigue = std::min(100.0f, fatigue + (1.0f + a * 0.03f) * 4.0f * slice);
        if (profile.ranged && !profile.usesArrows) {
            const float cap = 150.0f * static_cast<float>(tier) - 50.0f;
            mana = std::min(cap, mana + (1.0f + static_cast<float>(tier - 1) * 0.45f) * 2.0f * slice);
        }
    }
    // Cooldowns run on through hits and attacks and stop at one slice below zero, so they do not
    // sink without limit.
    meleeCooldown = std::max(meleeCooldown - slice, -slice);
    rangedCooldown = std::max(rangedCooldown - slice, -slice);
    visual.walking = 0;

    // The whole slice is lost while staggered. Coming out of it the creature is marked engaged,
    // even if it had not noticed anyone before.
    if (aiState == CreatureAiState::Hit) {
        hitTimer -= slice;
        if (hitTimer <= 0.0f) {
            aiState = CreatureAiState::Pursue;
            engaged = true;
        }
        return;
    }

    const bool striking = aiState == CreatureAiState::Attack || aiState == CreatureAiState::Cast;
    // A target stays fixed during an attack or cast. Otherwise it is kept only while engaged,
    // present and visible; failing that, the nearest visible body that passes the detection test
    // is taken.
    if (!striking) {
        const Entity* current = w.FindEntity(targetId);
        if (!(engaged && current != nullptr && !IsInvisibleBody(*current))) {
            engaged = false;
            targetId = 0;
            double best = 0.0;
            for (EntityID bodyId : w.PlayerBodyIds()) {
                const Entity* body = w.FindEntity(bodyId);
                if (body == nullptr || IsInvisibleBody(*body)) continue;
                if (!IsTargetInStrikeReach(w, *this, *body, profile.detectionRange)) continue;
                const double d = WorldPosition::PlanarDistance(position, body->position);
                if (targetId == 0 || d < best) {
                    best = d;
                    targetId = bodyId;
                }
            }
        }
    }

    const Entity* target = w.FindEntity(targetId);
    // Losing the target drops a strike in progress. This returns ahead of the stroll below, so a
    // hostile strolls only while it has a visible target it is not engaged with.
    if (target == nullptr || (w.observerFilter && !w.observerFilter(targetId)) || IsInvisibleBody(*target)) {
        aiState = CreatureAiState::Idle;
        strikePending = false;
        engaged = false;
        return;
    }
    Vec3 offset;
    if (!position.DeltaTo(target->position, offset)) return;
    const float k = Planar(offset);
    // The target's scale.y is taken off the height difference: with 1.8, an offset from just above
    // -0.2 to just below 3.8 counts as level.
    const bool level = std::fabs(offset.y - target->scale.y) < kLevelTolerance;

    if (striking) {
        attackClock += slice;
        if (strikePending && strikeTime <= attackClock + 1e-6f) {
            strikePending = false;
            const bool cast = aiState == CreatureAiState::Cast;
            WorldPosition origin = position;
            origin.localY += std::min(0.65f * scale.y, 0.8f);
            Vec3 aim;
            const bool aimed = origin.DeltaTo(target->position, aim);
            aim.y -= 0.35f * target->scale.y;
            const float e = std::sqrt(aim.x * aim.x + aim.y * aim.y + aim.z * aim.z);
            const float facing = k > 0.001f ? FacingShare(yaw, offset, k) : 1.0f;
            // Range, height and facing are tested again at the moment of the strike, so a target
            // that moved away or aside during the wind-up is missed.
            bool clear = aimed && e > 0.0f && level && facing >= kStrikeFacing &&
                         k <= (cast ? profile.rangedRange : profile.reach);
            const Vec3 dir = clear ? Vec3{aim.x / e, aim.y / e, aim.z / e} : Vec3{};
            if (clear) {
                Ray ray;
                ray.originX = origin.localX;
                ray.originY = origin.localY;
                ray.originZ = origin.localZ;
                ray.dirX = dir.x;
                ray.dirY = dir.y;
                ray.dirZ = dir.z;
                ray.tile = TileCoord{origin.tileX, origin.tileZ};
                RayHit hit;
                // A solid hit on the way stops blows as well as shots. The ray ends at length e,
                // so what lies behind the aim point does not count.
                clear = !w.RayCast(ray, e, hit, MakeQueryFilter(id, QueryMode::Solid));
            }
            if (clear && cast) {
                bool shoot = true;
                if (profile.usesArrows) {
                    // The arrow is spent at release, so a cast broken off or blocked before this
                    // costs none; mana is already paid when the cast starts.
                    shoot = arrowsLeft > 0;
                    if (shoot) --arrowsLeft;
                }
                if (shoot) {
                    const int32_t damage = DamageRoll(true);
                    w.AddEntity(std::make_unique<GhostBolt>(w, origin, dir, profile.projectileSpeed, damage,
                                                            profile.projectileLifetime, key, attackCallback,
                                                            profile.usesArrows != 0));
                }
            } else if (clear) {
                const int32_t damage = DamageRoll(false);
                // The world's hook takes the blow if set; the creature's own callback is the
                // fallback, so one blow is not reported twice.
                if (w.characterHitHook) w.characterHitHook(targetId, damage, key);
                else if (attackCallback) attackCallback(damage, key);
            }
        }
        if (attackDuration > attackClock) return;
        aiState = CreatureAiState::Pursue;
        attackDuration = 0.0f;
    }

    if (IsTargetInStrikeReach(w, *this, *target, profile.detectionRange)) engaged = true;
    // Tested after detection, so height and leash have the last word: a body within detection
    // range but beyond the leash is not engaged.
    if (!level || k > profile.leashRange) engaged = false;

    if (!engaged) {
        if (aiState != CreatureAiState::Idle && aiState != CreatureAiState::Wander) {
            aiState = CreatureAiState::Idle;
            idleTimer = 1.0f;
        }
        if (aiState == CreatureAiState::Idle) {
            idleTimer -= slice;
            if (idleTimer > 0.0f) return;
            const float angle = NextRandom() * kTwoPi;
            const float r = kind == CreatureKind::Ghost ? 4.0f : 12.0f;
            WorldPosition goal = home;
            goal.localX += std::cos(angle) * r;
            goal.localZ += std::sin(angle) * r;
            goal.Normalize();
            wanderTarget = goal;
            aiState = CreatureAiState::Wander;
        }
        Vec3 toward;
        if (!position.DeltaTo(wanderTarget, toward) || Planar(toward) < kArrival) {
            aiState = CreatureAiState::Idle;
            idleTimer = NextRandom() * 3.0f + 1.0f;
            return;
        }
        // The move at the end steers by offset, which from here on points at the goal, not the
        // target.
        offset = toward;
    } else {
        aiState = CreatureAiState::Pursue;
        SetYaw(HeadingYaw(offset));
        visual.spriteFacing = yaw;
        if (k <= profile.reach && level) {
            if (meleeCooldown <= kCooldownReady) {
                aiState = CreatureAiState::Attack;
                windUpStarted = true;
                attackClock = 0.0f;
                strikeTime = GameplayTuning(tuning_keys::kEnemyWindup) * profile.windupShare;
                // At least 0.2 seconds follow the strike: a strike at 0.6 with a minimum of 0.7
                // gives 0.8.
                attackDuration = std::max(strikeTime + 0.2f, profile.minAttackTime);
                strikePending = true;
                // Cooldown and attack run down together, so the next swing can start as this one
                // ends.
                meleeCooldown = attackDuration;
            }
            return;  // in reach it waits in place for its cooldown
        }
        if (profile.ranged) {
            // Rounded up and at least 1: a factor of 0.73 gives 7.3, so 8 mana.
            const int32_t cost =
                tier == 0 ? 10
                          : std::max(1, static_cast<int32_t>(std::ceil(
                                            SkillEfficiencyFactor(static_cast<float>(CreatureSkill(tier))) * 10.0f)));
            const bool ready = profile.usesArrows ? arrowsLeft > 0 : mana >= static_cast<float>(cost);
            if (ready && k <= profile.rangedRange && rangedCooldown <= kCooldownReady) {
                if (!profile.usesArrows) mana -= static_cast<float>(cost);
                aiState = CreatureAiState::Cast;
                attackClock = 0.0f;
                attackDuration = profile.castTime;
                strikeTime = profile.castTime * kCastStrikeShare;
                strikePending = true;
                rangedCooldown = profile.rangedCooldown;
            }
        }
    }

    const float base = engaged ? profile.runSpeed : profile.walkSpeed;
    float step = MoveSpeedFor(*this, base, engaged) * slice;
    // Stops the pursuer at 95 percent of its reach: at distance 2 with reach 1.5 it moves 0.575 at
    // most.
    if (engaged) step = std::min(step, std::max(k - kApproachShare * profile.reach, 0.0f));
    const bool moved = StepMove(HeadingYaw(offset), step, 0.0f);
    visual.walking = moved ? 1 : 0;
    if (moved) visual.animationTime += slice;
}

void CreatureEntity::UpdatePassiveAnimal(float slice) {
    if (health <= 0) {
        aiState = CreatureAiState::Dead;
        SetAnimation(kClipDead, slice, false);
        return;
    }
    const int32_t rememberedClip = visual.animationClip;
    const float rememberedTime = visual.animationTime;
    const WorldPosition before = position;
    visual.spriteFacing = yaw;

    Vec3 flee{0.0f, 0.0f, 1.0f};
    float u = 1.0f;
    if (world != nullptr) {
        if (const Entity* body = world->NearestPlayerBody(position)) {
            Vec3 toBody;
            if (position.DeltaTo(body->position, toBody)) {
                flee = Vec3{-toBody.x, 0.0f, -toBody.z};
                u = Planar(flee);
            }
        }
    }
    // Flight starts inside fleeDistance but ends only after more than 2 seconds on end beyond
    // calmDistance. Coming nearer restarts the count, so the animal does not flip between states
    // at one border.
    if (u < spawnProfile.fleeDistance) {
        aiState = CreatureAiState::Flee;
        fleeTimer = 0.0f;
    }
    if (aiState == CreatureAiState::Flee) {
        fleeTimer = u > spawnProfile.calmDistance ? fleeTimer + slice : 0.0f;
        if (fleeTimer > 2.0f) {
            aiState = CreatureAiState::Idle;
            idleTimer = 1.0f;
        }
    }

    bool arrived = false;
    // Any state but Flee and Wander falls back to Idle here, so a state set elsewhere does not
    // stick.
    if (aiState != CreatureAiState::Flee && aiState != CreatureAiState::Wander) {
        aiState = CreatureAiState::Idle;
        visual.animationClip = kClipIdle;
        idleTimer -= slice;
        if (idleTimer > 0.0f) arrived = true;  // still idling: no move this slice
        else {
            const float angle = NextRandom() * kTwoPi;
            const float radius = NextRandom() * spawnProfile.wanderRadius + 3.0f;
            WorldPosition goal = home;
            goal.localX += std::cos(angle) * radius;
            goal.localZ += std::sin(angle) * radius;
            goal.Normalize();
            wanderTarget = goal;
            aiState = CreatureAiState::Wander;
        }
    }

    const bool fleeing = aiState == CreatureAiState::Flee;
    if (!arrived) {
        Vec3 heading = flee;
        if (!fleeing) {
            if (!position.DeltaTo(wanderTarget, heading) || Planar(heading) < kArrival) {
                aiState = CreatureAiState::Idle;
                idleTimer = NextRandom() * 3.0f + 1.0f;
                arrived = true;
            }
        }
        if (!arrived && world != nullptr) {
            const float step = MoveSpeedFor(*this, spawnProfile.moveSpeed, fleeing) * slice;
            const bool moved = StepMove(HeadingYaw(heading), step, fleeing ? slice : 0.0f);
            if (moved) {
                visual.animationTime += slice;
            } else if (!fleeing) {
                // A stroll that is blocked gives up its goal and rests half a second; a fleeing
                // animal keeps trying.
                aiState = CreatureAiState::Idle;
                idleTimer = 0.5f;
            }
        }
    }

    // Strolling uses the run clip too, and a fleeing animal keeps it even when blocked.
    const int32_t clip = fleeing || PlanarMoved(before, position) > 1e-6f ? kClipRun : kClipIdle;
    // Undoes the time added for the move above, so SetAnimation works from the old clock.
    visual.animationClip = rememberedClip;
    visual.animationTime = rememberedTime;
    SetAnimation(clip, slice, false);
}

}  // namespace vantrel
