// The lunar powers: the two used with the cast key, the three that answer a
// heavy blow, their timed states and the one readiness they share.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/world/player_body_hooks.h"
#include "core/world/query_filter.h"
#include "core/world/sound_cue.h"
#include "rules/character/identity_choices.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

// Ids held in profile.power and looked up in the power catalogue, so they have to agree with its
// rows.
constexpr uint16_t kPowerSanctuary = 1;
constexpr uint16_t kPowerMoonshadow = 2;
constexpr uint16_t kPowerMoonstep = 3;
constexpr uint16_t kPowerLunarWrath = 6;

constexpr double kPowerCooldownSeconds = 86400.0;  // one game day between uses
constexpr float kTimedStateSeconds = 10.0f;        // Rage, Ethereal and Flight
constexpr float kAllySeconds = 40.0f;
constexpr float kRecoverySeconds = 0.4f;  // after a manual use, before the next attack or cast

constexpr std::array<const char*, 5> kLockDifficultyNames = {"Very Easy", "Easy", "Medium", "Hard", "Very Hard"};

// Radii tried, nearest first, when the player's body must be freed.
constexpr std::array<float, 10> kFreeingRadii = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f};
constexpr int kDirections = 64;
constexpr float kPathStep = 0.025f;  // units between the points tested along a way
constexpr int kPushSteps = 120;      // an actor pushed aside moves at most 3 units

// Rounding up keeps a state that still runs from showing 0s: 0.2 seconds left reads 1s.
int32_t WholeSecondsUp(float seconds) { return static_cast<int32_t>(std::ceil(seconds)); }

// The lock difficulty index Open reaches at a character level.
uint32_t OpenAllowance(int32_t level) {
    // The result also indexes kLockDifficultyNames: level 5 gives 2, Medium, and a lock of level 3
    // is then refused.
    if (level >= 10) return 4;
    if (level >= 7) return 3;
    if (level >= 4) return 2;
    return 1;
}

// Splits the circle into 64 equal bearings: 0 points along +z, and 16, a quarter turn, along +x.
Vec3 DirectionOffset(int i, float r) {
    const double a = static_cast<double>(i) * 2.0 * std::numbers::pi / kDirections;
    return {static_cast<float>(r * std::sin(a)), 0.0f, static_cast<float>(r * std::cos(a))};
}

// Every point of the straight way from `from` by `offset`, in equal steps no
// longer than kPathStep, leaves the entity unblocked.
bool WayIsFree(const World& level, EntityID id, const WorldPosition& from, const Vec3& offset) {
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kPathStep)));
    // Starts at 1 because the starting point may itself be blocked, which is the reason for moving
    // the body.
    for (int k = 1; k <= steps; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(steps);
        WorldPosition p = from;
        if (!p.Offset({offset.x * f, offset.y * f, offset.z * f})) return false;
        if (level.IsBlockedAt(id, p, false)) return false;
    }
    return true;
}

}  // namespace

std::string GameSession::PowerStatusText() const {
    if (profile.power == kPowerMoonshadow) return "Passive: noise x0.5";
    if (profile.power == kPowerAbsorption) return "Passive: awake hunger x0.5";
    std::string text;
    if (signPower.Running()) {
        text += "Rage " + std::to_string(WholeSecondsUp(signPower.runSeconds)) + "s; buffer " +
                std::to_string(signPower.temporaryHealth) + ". ";
    }
    if (signPower.etherealSeconds > 0.0f)
        text += "Ethereal " + std::to_string(WholeSecondsUp(signPower.etherealSeconds)) + "s. ";
    if (signPower.flightSeconds > 0.0f)
        text += "Flight " + std::to_string(WholeSecondsUp(signPower.flightSeconds)) + "s. ";
    if (profile.power == kPowerSecondLife && ally.Exists() && ally.seconds > 0.0f)
        text += "Ally " + std::to_string(WholeSecondsUp(ally.seconds)) + "s. ";
    if (profile.power == kPowerOpen)
        text += std::string("Through ") + kLockDifficultyNames[OpenAllowance(profile.Level())] + ". ";
    const double left = signPower.readyTime - AbsoluteGameTime();
    if (left <= 0.0) return text + "Ready";
    // Rounded up to whole minutes: 5430 seconds left are 90.5 minutes, shown as 1h 31m.
    const int64_t minutes = static_cast<int64_t>(std::ceil(left / 60.0));
    return text + "Ready in " + std::to_string(minutes / 60) + "h " + std::to_string(minutes % 60) + "m game time";
}

// Refusals come first and leave the readiness as it was. The day's wait starts after the lock has
// opened or the wolf has been summoned, so a failed attempt does not use up the power.
bool GameSession::UseLunarPower() {
    if (vitals.health <= 0 || (profile.power != kPowerOpen && profile.power != kPowerSecondLife))
        return ShowActionNotice("No manual lunar power");
    if (signPower.readyTime > AbsoluteGameTime()) return ShowActionNotice(PowerStatusText());
    const int32_t level = profile.Level();
    if (profile.power == kPowerOpen) {
        const LockInfo lock = LockInReach();
        if (lock.lockId == 0 || !lock.locked) return ShowActionNotice("Aim at a locked normal door or chest");
        if (lock.level > OpenAllowance(level)) return ShowActionNotice("Beyond your power's current lock allowance");
        if (!OpenLock(lock, lock.strength)) return false;
    } else if (!SummonAlliedWolf(6 * level + 6, kAllySeconds)) {
        return ShowActionNotice("No safe space for your ally");
    }
    signPower.readyTime = AbsoluteGameTime() + kPowerCooldownSeconds;
    BreakConcealment();
    TickEffectEndTimers(0.0);
    CueSink("magic.alteration.start");
    // Built after readyTime is set, so the text already tells the new wait.
    combatMessage = "Lunar power used. " + PowerStatusText();
    combatMessageTime = 4.0f;
    combat.busyTime = kRecoverySeconds;
    return true;
}

// Answers a blow that leaves the player alive with less than a fifth of full health: of 100, 19
// sets it off and 20 does not. It stays out of LAN play and does nothing while restoring is set.
void GameSession::TriggerPowerOnHit() {
    if (!RosterCharacterIds().empty() || restoring) return;
    const uint16_t power = profile.power;
    if (vitals.health <= 0 || !(5 * vitals.health < vitals.maxHealth) || signPower.readyTime > AbsoluteGameTime())
        return;
    if (power != kPowerSanctuary && power != kPowerMoonstep && power != kPowerLunarWrath) return;
    const int32_t level = profile.Level();
    // Spent before the effects run, so another blow taken meanwhile does not set the power off
    // twice.
    signPower.readyTime = AbsoluteGameTime() + kPowerCooldownSeconds;
    if (power == kPowerSanctuary) {
        // At level 5 this gives 18 bonus points and a buffer of 90 health.
        signPower.runSeconds = kTimedStateSeconds;
        signPower.bonusPoints = 2 * level + 8;
        signPower.temporaryHealth = 10 * level + 40;
        // The raised maximum holds the buffer, so the health it adds fits.
        RecomputeDerivedStats();
        vitals.health += signPower.temporaryHealth;
        CueSink("magic.alteration.start");
    } else if (power == kPowerMoonstep) {
        TickEffectEndTimers(0.0);
        signPower.flightSeconds = kTimedStateSeconds;
        signPower.etherealSeconds = kTimedStateSeconds;
        // The hook is brought in line at once, without waiting for the next countdown. The stance
        // step of no time then refreshes visibility without changing the height.
        SyncPlayerPowerHook();
        UpdateStance(0.0f);
        TickEffectEndTimers(0.0);
        CueSink("magic.alteration.start");
    } else {
        World& current = CurrentWorld();
        const Entity* body = PlayerBody();
        // A fresh wave forgets whom an earlier one struck. The positions noted below give its
        // first step a starting point for the hostile actors present.
        fireWave = FireWave();
        fireWave.level = &current;
        fireWave.centre = body != nullptr ? body->position : OutdoorPlayerPosition();
        fireWave.damage = 10 * level + 15;
        for (const auto& entity : current.Entities()) {
            if (!entity->retired && IsHostileActor(entity->id)) fireWave.previous[entity->id] = entity->position;
        }
        CueSink("magic.fire.start");
    }
    const IdentityChoice* row = FindIdentityChoice(PowerCatalogue(), power);
    combatMessage = (row != nullptr ? row->name : std::string()) + ": " + PowerStatusText();
    combatMessageTime = 5.0f;
}

// Counts the timed states down, acts at the moment one ends, then moves the fire wave on. What ran
// before the countdown is remembered, so an ending is reported once and not on later calls.
void GameSession::ExpireLunarPowers(float dt) {
    const bool flightBefore = signPower.flightSeconds > 0.0f;
    const bool etherealBefore = signPower.etherealSeconds > 0.0f;
    signPower.etherealSeconds = std::max(signPower.etherealSeconds - dt, 0.0f);
    signPower.flightSeconds = std::max(signPower.flightSeconds - dt, 0.0f);
    if (signPower.runSeconds > 0.0f) {
        signPower.runSeconds = std::max(signPower.runSeconds - dt, 0.0f);
        if (signPower.runSeconds == 0.0f) {
            // The buffer is withdrawn, but it never kills: a living player
            // keeps at least 1, and a dead one stays dead.
            if (vitals.health > 0) vitals.health = std::max(vitals.health - signPower.temporaryHealth, 1);
            // Cleared before the recompute, so the raised maximum goes with the buffer. With a
            // buffer of 90, a player at 120 health drops to 30 and one at 60 drops to 1.
            signPower.bonusPoints = 0;
            signPower.temporaryHealth = 0;
            RecomputeDerivedStats();
            combatMessage = "Rage ended";
            combatMessageTime = 3.0f;
        }
    }
    if (flightBefore && signPower.flightSeconds <= 0.0f) {
        CueSink("magic.expire");
        combatMessage = "Lunar flight ended";
        combatMessageTime = 3.0f;
    }
    if (etherealBefore && signPower.etherealSeconds <= 0.0f) {
        // The ethereal time is already 0, so hostile actors block the body again and it could be
        // stuck inside one; it is moved out first.
        ResolvePlayerOverlap();
        UpdateStance(0.0f);
        combatMessage = "Ethereal invisibility ended";
        combatMessageTime = 3.0f;
    }
    SyncPlayerPowerHook();

    if (!fireWave.Running()) return;
    World& current = CurrentWorld();
    // The wave belongs to the world it started in: when the player moves to another one or dies,
    // it is dropped.
    if (fireWave.level != &current || restoring || vitals.health <= 0) {
        fireWave = FireWave();
        return;
    }
    // The step covers the ring between the radius at the last call and the radius now. The age is
    // capped, so a long frame does not carry the fire past its full radius.
    const float before = fireWave.age * kFireWaveRadius / kFireWaveSeconds;
    fireWave.age = std::min(fireWave.age + dt, kFireWaveSeconds);
    const float now = fireWave.age * kFireWaveRadius / kFireWaveSeconds;
    const EntityID bodyId = ActivePlayerEntityId();

    // Striking may kill and leave corpses: the actors are listed first.
    std::vector<EntityID> actors;
    for (const auto& entity : current.Entities()) {
        if (!entity->retired && IsHostileActor(entity->id)) actors.push_back(entity->id);
    }
    for (const EntityID id : actors) {
        const Entity* actor = current.FindEntity(id);
        if (actor == nullptr) continue;
        const auto known = fireWave.previous.find(id);
        // An actor first seen during the wave has no earlier position and is taken as having stood
        // still.
        const WorldPosition earlier = known != fireWave.previous.end() ? known->second : actor->position;
        const WorldPosition later = actor->position;
        // Updated before the skips below, so the next call sweeps from here even if this one finds
        // no contact.
        fireWave.previous[id] = later;
        if (fireWave.struck.count(id) != 0) continue;
        Vec3 from;
        Vec3 to;
        if (!fireWave.centre.DeltaTo(earlier, from) || !fireWave.centre.DeltaTo(later, to)) continue;
        // Actor and ring both move during the step. The contact time is a share of the step,
        // negative when they do not meet: an actor going from 4 to 6 units away with t at 0.5 is
        // met at 5.
        const float t = FireWaveContactTime(from, to, before, now);
        if (t < 0.0f) continue;
        const Vec3 at{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), from.z + t * (to.z - from.z)};
        // The ring lies 0.8 below the centre. An actor counts from 1.75 below the centre to 0.15
        // above it, so one on another floor is passed over.
        if (std::fabs(at.y + 0.8f) > 0.95f) continue;
        // The fire must reach the actor: nothing solid on the way.
        const Vec3 aim{at.x, at.y + 0.8f, at.z};
        const float distance = std::sqrt(aim.x * aim.x + aim.y * aim.y + aim.z * aim.z);
        // A distance of zero would be divided by below, and leaves nothing in between to test.
        if (distance > 0.0f) {
            Ray ray;
            ray.tile = fireWave.centre.Tile();
            ray.originX = fireWave.centre.localX;
            ray.originY = fireWave.centre.localY;
            ray.originZ = fireWave.centre.localZ;
            ray.dirX = aim.x / distance;
            ray.dirY = aim.y / distance;
            ray.dirZ = aim.z / distance;
            RayHit hit;
            // Hitting the actor itself is no obstruction. A shielded actor is not marked as
            // struck, so it can still be hit if the ring meets it again.
            if (current.RayCast(ray, distance, hit, MakeQueryFilter(bodyId, QueryMode::Solid)) && hit.id != id)
                continue;
        }
        // Marked so that one wave hurts an actor once, however many steps it touches it in.
        fireWave.struck.insert(id);
        const WorldPosition struckAt = later;
        DamageCreature(id, fireWave.damage);
        if (effectHooks.spawn) effectHooks.spawn(6, struckAt, 1.5f, 0, Vec3{});
    }
    if (effectHooks.spawn) {
        for (int i = 0; i < 48; ++i) {
            const double a = static_cast<double>(i) * 2.0 * std::numbers::pi / 48.0;
            WorldPosition flame = fireWave.centre;
            if (!flame.Offset({static_cast<float>(now * std::sin(a)), -0.8f, static_cast<float>(now * std::cos(a))}))
                continue;
            effectHooks.spawn(6, flame, 0.9f, 0, Vec3{});
        }
    }
    if (fireWave.age >= kFireWaveSeconds) fireWave = FireWave();
}

// Makes the exemption match the ethereal state. The methods below lend the body another one for a
// test and call this to take it back, so a new return between the two would leave the loan in
// place.
Entity* GameSession::SyncPlayerPowerHook() {
    Entity* body = PlayerBody();
    auto* hooks = dynamic_cast<PlayerBodyHooks*>(body);
    if (hooks == nullptr) return body;
    if (signPower.etherealSeconds > 0.0f) {
        hooks->collisionExemption = EtherealHostileTest(CurrentWorld());
    } else {
        hooks->collisionExemption = nullptr;
    }
    return body;
}

// The end point is tested under the exemption in force and has to be free. The way there is tested
// with hostile actors let through, since the body may start inside one.
bool GameSession::TryShiftPlayerBody(const Vec3& offset) {
    Entity* body = PlayerBody();
    auto* hooks = dynamic_cast<PlayerBodyHooks*>(body);
    if (hooks == nullptr) return false;
    World& level = CurrentWorld();
    WorldPosition end = body->position;
    if (!end.Offset(offset) || level.IsBlockedAt(body->id, end, false)) return false;
    hooks->collisionExemption = HostileActorTest();
    const bool free = WayIsFree(level, body->id, body->position, offset);
    SyncPlayerPowerHook();
    if (!free) return false;
    end.Normalize();
    body->SetPosition(end);
    return true;
}

// Frees a body that ended up inside something. Rings of 64 bearings are tried from 0.25 to 8
// units, and after each ring a lift by the same distance, so near places come before far ones.
void GameSession::ResolvePlayerOverlap() {
    Entity* body = SyncPlayerPowerHook();
    auto* hooks = dynamic_cast<PlayerBodyHooks*>(body);
    if (hooks == nullptr) return;
    World& level = CurrentWorld();
    if (!level.IsBlockedAt(body->id, body->position, false)) return;

    for (const float r : kFreeingRadii) {
        for (int i = 0; i < kDirections; ++i) {
            const Vec3 offset = DirectionOffset(i, r);
            WorldPosition spot = body->position;
            if (!spot.Offset(offset) || level.IsBlockedAt(body->id, spot, false)) continue;
            hooks->collisionExemption = HostileActorTest();
            const bool free = WayIsFree(level, body->id, body->position, offset);
            SyncPlayerPowerHook();
            if (!free) continue;
            body->SetPosition(spot);
            return;
        }
        if (TryShiftPlayerBody({0.0f, r, 0.0f})) return;
    }

    // Nowhere to go: the hostile actors close by are pushed aside instead,
    // the player's body passable for them while they move.
    const WorldPosition centre = body->position;
    // Ids are collected first and looked up again when their turn comes, which keeps the moves out
    // of the loop over the entities.
    std::vector<EntityID> near;
    for (const auto& entity : level.Entities()) {
        if (entity->retired || !IsHostileActor(entity->id)) continue;
        if (WorldPosition::PlanarDistance(centre, entity->position) <= 2.0) near.push_back(entity->id);
    }
    hooks->collisionExemption = HostileActorTest();
    for (const EntityID id : near) {
        Entity* actor = level.FindEntity(id);
        if (actor == nullptr) continue;
        for (int i = 0; i < kDirections; ++i) {
            const Vec3 step = DirectionOffset(i, kPathStep);
            WorldPosition p = actor->position;
            bool free = true;
            // All 120 steps of 0.025 have to be free, which makes a push of 3 units. A bearing
            // blocked part way is given up for the next, and an actor with no free bearing stays
            // where it is.
            for (int k = 0; k < kPushSteps && free; ++k) free = p.Offset(step) && !level.IsBlockedAt(id, p, false);
            if (!free) continue;
            p.Normalize();
            actor->SetPosition(p);
            break;
        }
    }
    // Ends the loan; without it hostile actors would stay passable for the player's body.
    SyncPlayerPowerHook();
}

}  // namespace vantrel
