/*
 * Drives a townsperson or guard through the day. Update cuts the elapsed time into slices;
 * StepBehaviour picks what matters in each (approach, combat, a hit, flight, greeting) and leaves
 * the rest to Walk, which turns aiState into a heading and a step. UpdateDistant is the coarser
 * path, which puts some people at their door instead of walking them there. aiState carries the
 * choice between slices, and ResetScheduleState derives it again from health, role, post, home
 * place and outFlag. Once done is set a living body stops updating; SetScheduleTarget and SetRoute
 * clear it.
 */
#include "actors/people/human_entity.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "actors/art/character_art_registry.h"
#include "actors/creatures/corpse_loot.h"
#include "actors/creatures/creature_combat.h"
#include "actors/creatures/heading.h"

namespace vantrel {
namespace {

// The person's own states are cast into the creature enum so that the one aiState field can hold
// either kind; HumanState casts back.
constexpr CreatureAiState kAtWork = static_cast<CreatureAiState>(kHumanAtWork);
constexpr CreatureAiState kIndoors = static_cast<CreatureAiState>(kHumanIndoors);
constexpr CreatureAiState kReturningHome = static_cast<CreatureAiState>(kHumanReturningHome);
constexpr CreatureAiState kLeavingHome = static_cast<CreatureAiState>(kHumanLeavingHome);

constexpr float kMaxUpdate = 1.0f;        // seconds of one update; the rest is dropped
constexpr float kApproachRange = 28.0f;   // a guard walks up to a player it sees this near
constexpr float kApproachStop = 2.0f;
constexpr float kIndoorCombatField = 220.0f;  // the player, from the wander centre
constexpr float kGuardCombatField = 240.0f;   // the guard, from the wander centre
constexpr float kGreetingHeight = 3.0f;
constexpr float kRouteSpeed = 3.5f;
constexpr float kReplanSeconds = 3.0f;
constexpr float kPathSkip = 0.25f;
constexpr float kNearArrival = 0.2f;
constexpr float kFinalArrival = 0.7f;
constexpr float kCivilianHitSeconds = 0.28f;
constexpr float kFleeGiveUp = 8.0f;
constexpr float kFleeCalm = 2.0f;
constexpr float kFleeSafeDistance = 15.0f;
constexpr int kWanderTries = 24;
constexpr float kWanderRetry = 0.5f;
constexpr float kWanderArrival = 0.5f;
constexpr float kWanderLegLimit = 12.0f;
constexpr float kTwoPi = 6.28318530718f;
constexpr int64_t kRouteTileReach = 8;

// States that a schedule change must not cut short. SetScheduleTarget still stores the new
// outFlag, and the next ResetScheduleState acts on it.
bool Fighting(CreatureAiState s) {
    return s == CreatureAiState::Flee || s == CreatureAiState::Hit || s == CreatureAiState::Pursue ||
           s == CreatureAiState::Attack || s == CreatureAiState::Cast;
}

float PlanarLength(const Vec3& v) { return std::hypot(v.x, v.z); }

}  // namespace

HumanEntity::HumanEntity(const HumanIdentity& person, const WorldPosition& at, uint8_t place, int32_t startHealth,
                         World& in, EntityID target, CreatureStandingTest test, const WorldPosition& centre,
                         float radius, const PopulationConfig& settings)
    : CreatureEntity(at, place == 0 ? person.outdoorSpot : person.indoorSpot, person.id, 0.0f),
      identity(person),
      placeIndex(place),
      movement(settings),
      wanderCentre(centre),
      wanderRadius(radius) {
    // The pick replaces the recorded set in this body's own copy of the record, so ApplyAppearance
    // and PlayAnimation below work with the set that is worn.
    identity.appearanceSet = CharacterArtRegistry::Instance().PickTownRoleAppearance(
        identity.id, identity.female != 0 ? 1 : 0, person.appearanceSet, identity.roleKey);
    Bind(in, target, std::move(test), SpawnProfile{}, startHealth);
    kind = CreatureKind::Human;
    SetScale(Vec3{scale.x, kBodyHeight, scale.z});
    visual.spriteHeight = kBodyHeight;
    // Starts the person settled where it lives: place 0 gives true (out, at the outdoor spot),
    // place 1 gives false (in, at the indoor spot). ResetScheduleState reads this flag, so it has
    // to be set first.
    outFlag = (placeIndex ^ 1u) != 0;
    if (identity.role == kRoleGuildMember) {
        // Guild members stay within 4 units of their indoor spot, whatever centre and radius the
        // caller passed.
        wanderCentre = identity.indoorSpot;
        wanderRadius = 4.0f;
    }
    ResetScheduleState();
    ApplyAppearance(identity.appearanceSet, kBodyHeight);
    bodyBlocks = health > 0;
    // The huge advance runs past the end of the clip, and PlayAnimation cuts it back to the last
    // frame.
    if (health <= 0) PlayAnimation(kClipDead, 1e6f, true);  // a corpse shows its last frame
}

// While hostilityTest is empty, IsHostile is false and StepBehaviour skips its combat branch.
// Profile fields not set here keep their defaults.
void HumanEntity::EnableCombat(std::function<bool()> hostility, CreatureAttackCallback attack) {
    hostilityTest = std::move(hostility);
    CreatureProfile combat;
    combat.detectionRange = 28.0f;
    combat.leashRange = 60.0f;
    combat.runSpeed = 3.5f;
    Configure(CreatureKind::Human, combat, std::move(attack));
}

void HumanEntity::SetScheduleTarget(bool out) {
    if (identity.role == kRoleGuildMember) return;
    // Reserve guards work the opposite shift: with out true, a reserve guard wants to be in while
    // the others want to be out.
    const bool wanted = IsGuard() ? out != (identity.reserve != 0) : out;
    // Repeated calls with the same target must not get further, or they would throw away the
    // planned path and restart the door timer.
    if (wanted == outFlag) return;
    outFlag = wanted;
    transitionTimer = 0.0f;
    path.clear();
    pathIndex = 0;
    replanTimer = 0.0f;
    // Lets a body that finished its last leave or return update again.
    done = false;
    doorSnapped = false;
    if (!Fighting(aiState)) ResetScheduleState();
}

void HumanEntity::ResetScheduleState() {
    if (health <= 0) {
        aiState = CreatureAiState::Dead;
        return;
    }
    if (identity.role == kRoleGuildMember) {
        aiState = CreatureAiState::Idle;
        idleTimer = 1.0f;
        wanderTimer = 0.0f;
        return;
    }
    // Staff posts win over home place and flag, so they stay at work. For the others a mismatch
    // means a walk: living indoors but wanting out leaves, living outdoors but wanting in returns.
    if (identity.postKind == kPostStaff) aiState = kAtWork;
    else if (placeIndex != 0) aiState = outFlag ? kLeavingHome : kIndoors;
    else aiState = outFlag ? CreatureAiState::Idle : kReturningHome;
    wanderTimer = 0.0f;
    // The random part keeps people from setting off together; a draw of 0.5 gives a pause of 1.3
    // seconds.
    idleTimer = 0.3f + 2.0f * NextRandom();
}

void HumanEntity::SetRoute(std::vector<WorldPosition> points) {
    route = std::move(points);
    onRoute = true;
    routeWalker = true;
    routeIndex = 0;
    done = false;
    transitionTimer = 0.0f;
}

// Tests the post, not the role: someone with the guard role but another post can still be
// frightened. A player body that is not in the world counts as no threat.
bool HumanEntity::PlayerThreatNearby() const {
    if (IsGuard() || !threatTest || !threatTest() || world == nullptr) return false;
    const Entity* body = world->FindEntity(targetId);
    return body != nullptr && WorldPosition::PlanarDistance(body->position, position) <= kThreatRange;
}

void HumanEntity::PlayAnimation(int32_t clip, float advance, bool restart) {
    if (restart || clip != visual.animationClip) visual.animationTime = 0.0f;
    visual.animationClip = clip;
    visual.animationTime += AnimationRateFor(*this, clip) * std::max(advance, 0.0f);
    if (clip != kClipDead) return;
    const CharacterArtRegistry& art = CharacterArtRegistry::Instance();
    const std::string_view set = identity.appearanceSet;
    if (!art.Has(set)) return;
    const CharacterAppearance& a = art.Appearance(set);
    const size_t frames = a.Animation(clip).size();
    // The start time of the last frame: five frames of 0.2 seconds hold at 0.8. A clip without
    // frames holds at 0.
    const float last = a.FrameDuration(clip) * static_cast<float>(frames > 0 ? frames - 1 : 0);
    visual.animationTime = std::min(visual.animationTime, last);
}

float HumanEntity::FloorHeightAt(const WorldPosition& p) const {
    return world != nullptr && world->groundHeight ? world->groundHeight(p) : 0.0f;
}

void HumanEntity::Update(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    // A dead body goes on, so that its death clip can play to the end.
    if (done && health > 0) return;
    for (float slice : CreatureSlices(std::min(dt, kMaxUpdate))) {
        if (IsGuardBody()) {
            // Clip and time are saved before the step and put back after it, so PlayAnimation
            // compares with the clip really shown last and restarts only on a true change. When
            // the combat AI ran (creatureAi), its own animation is kept instead.
            const int32_t clip = visual.animationClip;
            const float time = visual.animationTime;
            creatureAi = false;
            StepBehaviour(slice);
            if (health > 0) visual.spriteFacing = yaw;
            if (!creatureAi) {
                visual.animationClip = clip;
                visual.animationTime = time;
                int32_t next = kClipDead;
                if (health > 0) {
                    if (aiState == CreatureAiState::Hit) next = kClipGotHit;
                    else if (aiState == CreatureAiState::Attack) next = kClipAttack;
                    else if (aiState == CreatureAiState::Pursue) next = kClipRun;
                    else next = moved ? kClipWalk : kClipIdle;
                }
                PlayAnimation(next, slice, false);
            }
        } else {
            int32_t next = kClipDead;
            if (health > 0) {
                const int32_t clip = visual.animationClip;
                const float time = visual.animationTime;
                StepBehaviour(slice);
                visual.spriteFacing = yaw;
                // For civilians the timer only picks the clip; they are already fleeing while the
                // hit shows. Guard bodies count theirs down in StepBehaviour and stand still
                // meanwhile.
                hitTimer = std::max(hitTimer - slice, 0.0f);
                visual.animationClip = clip;
                visual.animationTime = time;
                if (hitTimer > 0.0f) next = kClipGotHit;
                else if (aiState == CreatureAiState::Flee || fleeOutside) next = kClipRun;
                else next = moved ? kClipWalk : kClipIdle;
            } else {
                aiState = CreatureAiState::Dead;
            }
            PlayAnimation(next, slice, false);
        }
        if (done && health > 0) break;
    }
}

// The order of the blocks is the priority: approach, combat, a guard's hit pause, flight,
// greeting, then standing or walking. Each earlier block that applies returns, so a slice acts on
// one of them.
void HumanEntity::StepBehaviour(float slice) {
    if (health <= 0 || done || world == nullptr) return;
    Entity* player = world->FindEntity(targetId);

    // A guard told to approach walks up to a player it can see.
    if (approachTest && approachTest() && player != nullptr &&
        IsTargetInStrikeReach(*world, *this, *player, kApproachRange)) {
        Vec3 offset;
        if (position.DeltaTo(player->position, offset)) {
            const float d = PlanarLength(offset);
            // The step is cut so the guard halts 2 units away: in a 0.05 second slice it moves 0.1
            // from 5 units off, but only 0.05 from 2.05.
            if (d > kApproachStop) StepMove(HeadingYaw(offset), std::min(d - kApproachStop, 2.0f * slice), 0.0f);
        }
        return;
    }

    if (IsGuardBody() && !onRoute && hostilityTest && hostilityTest()) {
        // With a nonzero placeIndex any present player is in the field. Otherwise both limits must
        // hold: a player 230 units from the wander centre ends the fight even when the guard
        // stands beside it.
        const bool inField =
            player != nullptr &&
            (placeIndex != 0 ||
             (WorldPosition::PlanarDistance(player->position, wanderCentre) <= kIndoorCombatField &&
              WorldPosition::PlanarDistance(position, wanderCentre) <= kGuardCombatField));
        if (inField) {
            creatureAi = true;
            UpdateHostile(slice);
            return;
        }
        // Out of the field, the chase is dropped and the guard goes back to its schedule in this
        // same slice.
        engaged = false;
        if (aiState == CreatureAiState::Pursue || aiState == CreatureAiState::Attack) ResetScheduleState();
    }

    moved = false;
    if (IsGuardBody() && aiState == CreatureAiState::Hit) {
        hitTimer -= slice;
        if (hitTimer <= 0.0f) {
            // A post guard returns to its schedule after the pause; one who is a guard by role
            // alone runs instead.
            if (IsGuard()) {
                ResetScheduleState();
            } else {
                aiState = CreatureAiState::Flee;
                fleeTimer = 0.0f;
            }
        }
        return;
    }

    if (PlayerThreatNearby() && aiState != CreatureAiState::Hit) {
        aiState = CreatureAiState::Flee;
        // Fleeing from an interior means heading for the door. The flag outlives the Flee state,
        // which the next block replaces with leaving home, so Update and Walk test it to keep the
        // running clip and speed.
        if (placeIndex != 0) fleeOutside = true;
    }
    bool canGreet = false;
    if (onRoute || fleeOutside) {
        aiState = kLeavingHome;
    } else {
        // Worked out after the states above have settled, so nobody in flight or on the way
        // through a door stops to greet.
        canGreet = aiState != CreatureAiState::Flee && aiState != kReturningHome && aiState != kLeavingHome;
    }
    if (Greet(canGreet)) return;
    if (aiState == kAtWork || aiState == kIndoors) return;
    Walk(slice);
}

// Picks the nearest visible player body, then applies two distances so the greeting does not
// flicker: at 3.5 units a greeting under way continues, but a new one does not start.
bool HumanEntity::Greet(bool possible) {
    const Entity* nearest = nullptr;
    double nearestDistance = 1e9;
    for (EntityID bodyId : world->PlayerBodyIds()) {
        const Entity* body = world->FindEntity(bodyId);
        if (body == nullptr) continue;
        const double d = WorldPosition::PlanarDistance(position, body->position);
        if (d > kGreetingRange || d >= nearestDistance) continue;
        if (!IsTargetInStrikeReach(*world, *this, *body, kGreetingRange)) continue;
        nearest = body;
        nearestDistance = d;
    }
    if (!possible || nearest == nullptr) {
        greeting = false;
        return false;
    }
    Vec3 offset;
    const bool measured = position.DeltaTo(nearest->position, offset);
    // The body's position is its eye; its height is its y scale.
    const float dy = measured ? offset.y - nearest->scale.y : 1e9f;
    if (!measured || std::fabs(dy) > kGreetingHeight) greeting = false;
    else if (nearestDistance < kGreetingStart) greeting = true;
    if (!greeting) return false;
    // Almost on top of each other the offset gives no useful direction, so the old heading stays.
    if (nearestDistance > 0.05) SetYaw(HeadingYaw(offset));
    return true;
}

// Each state fills offset and base speed, and the shared end turns them into one step. An early
// return means the person does not step this slice.
void HumanEntity::Walk(float slice) {
    float base = onRoute ? kRouteSpeed : movement.walkSpeed;
    Vec3 offset{0.0f, 0.0f, 0.0f};
    if (aiState == CreatureAiState::Flee) {
        fleeTimer += slice;
        base = movement.runSpeed;
        const Entity* player = world->FindEntity(targetId);
        double distance = 1e9;
        // Measured from the player to the person, so the offset points away and the common step
        // below runs from the player. Without a player it stays zero and the person stands until
        // calm.
        if (player != nullptr && player->position.DeltaTo(position, offset)) distance = PlanarLength(offset);
        // With no threat near, 3 seconds of flight are enough at 16 units, while at 10 units it
        // lasts until the 8 seconds are over.
        if (!PlayerThreatNearby() &&
            (fleeTimer > kFleeGiveUp || (fleeTimer > kFleeCalm && distance > kFleeSafeDistance))) {
            ResetScheduleState();
            return;
        }
    } else if (aiState == kReturningHome || aiState == kLeavingHome) {
        WorldPosition target;
        if (onRoute) {
            if (routeIndex >= route.size()) return;
            target = route[routeIndex];
        } else {
            target = DoorTarget();
        }
        bool onPath = false;
        if (!onRoute && identity.postKind == kPostResident && pathPlanner) {
            replanTimer = std::max(replanTimer - slice, 0.0f);
            // Plans only when no path is left and the wait has run out. An empty plan leaves the
            // door itself as target, so the person walks straight at it.
            if (path.empty() && replanTimer <= 0.0f) {
                std::optional<std::vector<WorldPosition>> planned = pathPlanner(position, target);
                if (!planned) return;  // stands until the planner has time
                path = std::move(*planned);
                pathIndex = 0;
                replanTimer = kReplanSeconds;
            }
            // Passes over points already reached but never the last one, which is left to the
            // arrival test.
            while (pathIndex + 1 < path.size() && WorldPosition::PlanarDistance(path[pathIndex], position) <= kPathSkip)
                ++pathIndex;
            if (pathIndex < path.size()) {
                target = path[pathIndex];
                onPath = true;
            }
        }
        transitionTimer += slice;
        const bool morePath = onPath && pathIndex + 1 < path.size();
        const bool moreRoute = onRoute && routeIndex + 1 < route.size();
        // Corners are taken tightly (0.2) so that the walker does not cut them; the end of the
        // walk is accepted from 0.7.
        const float arrival = morePath || moreRoute ? kNearArrival : kFinalArrival;
        if (!position.DeltaTo(target, offset)) return;
        if (PlanarLength(offset) <= arrival) {
            if (morePath) {
                ++pathIndex;
            } else if (onRoute) {
                ++routeIndex;
                transitionTimer = 0.0f;
                if (routeIndex >= route.size()) done = true;
            } else {
                done = true;
            }
            return;
        }
        // Anyone but a resident who is still walking after doorDelay is put at the door, so an
        // obstacle cannot hold up the schedule. The next slice then finds the person arrived.
        // Residents have to walk the whole way.
        if (identity.postKind != kPostResident && !onRoute && transitionTimer >= movement.doorDelay) {
            if (!doorSnapped) {
                WorldPosition door = DoorTarget();
                door.localY = FloorHeightAt(door);
                SetPosition(door);
                doorSnapped = true;
            } else {
                done = true;
            }
            return;
        }
    } else {
        if (aiState == CreatureAiState::Idle) {
            idleTimer -= slice;
            if (idleTimer > 0.0f) return;
            // Wander targets cannot be checked without the test, so an outdoor or guild person
            // must have one by the end of its first pause.
            if (!standingTest) throw std::logic_error("Townsperson wanders without a standing test");
            bool found = false;
            for (int attempt = 0; attempt < kWanderTries && !found; ++attempt) {
                const float angle = kTwoPi * NextRandom();
                // The square root spreads targets evenly over the disc instead of crowding the
                // centre: a draw of 0.25 gives half the radius, and that inner circle holds a
                // quarter of the area.
                const float distance = std::sqrt(NextRandom()) * wanderRadius;
                WorldPosition candidate = wanderCentre;
                if (!candidate.Offset(Vec3{std::cos(angle) * distance, 0.0f, std::sin(angle) * distance})) continue;
                if (!standingTest(candidate)) continue;
                wanderTarget = candidate;
                found = true;
            }
            if (!found) {
                idleTimer = kWanderRetry;
                return;
            }
            aiState = CreatureAiState::Wander;
            wanderTimer = 0.0f;
        }
        if (aiState != CreatureAiState::Wander) return;
        if (!position.DeltaTo(wanderTarget, offset)) return;
        wanderTimer += slice;
        // The time limit gives up a leg that something blocks; either way the person pauses and
        // picks a new target.
        if (PlanarLength(offset) < kWanderArrival || wanderTimer > kWanderLegLimit) {
            ResetScheduleState();
            return;
        }
    }

    const float distance = PlanarLength(offset);
    if (distance < 0.001f) return;
    const bool fleeing = aiState == CreatureAiState::Flee || fleeOutside;
    const bool running = fleeing || onRoute;
    const float speed = MoveSpeedFor(*this, base, running);
    // Capping the step at the remaining distance keeps a walker from overshooting its target.
    if (StepMove(HeadingYaw(offset), std::min(distance, speed * slice), fleeing ? slice : 0.0f)) {
        moved = true;
    } else if (aiState == kReturningHome && replanTimer <= 0.0f) {
        // Reached only after the replan wait is over, so a blocked walker does not ask the planner
        // in every slice.
        path.clear();  // stuck: the next slice plans again
    }
}

void HumanEntity::UpdateDistant(float dt) {
    // Done before the time check, so a strike begun nearby is cancelled even when no time passes.
    if (aiState == CreatureAiState::Attack || aiState == CreatureAiState::Cast) {
        strikePending = false;
        attackDuration = 0.0f;
        attackClock = 0.0f;
        ResetScheduleState();
    }
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    const bool dead = health <= 0;
    if (!IsGuardBody()) {
        if (dead) {
            PlayAnimation(kClipDead, dt, false);
            return;
        }
        PlayAnimation(aiState == CreatureAiState::Flee || fleeOutside ? kClipRun : kClipIdle, dt, false);
    } else if (dead) {
        SetAnimation(kClipDead, dt, false);
    }
    if (done || dead) return;
    if (onRoute) {
        WalkRouteDistant(dt);
        return;
    }
    if (aiState != kReturningHome && aiState != kLeavingHome) return;
    if (identity.postKind == kPostResident) {
        // Residents keep the full update because their walk follows a planned path; the others
        // just wait out doorDelay and are placed at the door.
        Update(dt);
        return;
    }
    transitionTimer += dt;
    if (transitionTimer < movement.doorDelay) return;
    WorldPosition door = DoorTarget();
    door.localY = FloorHeightAt(door);
    SetPosition(door);
    done = true;
}

// Spends one distance budget over as many points as it covers: with 3 units left and a point 2
// away, it reaches that point and goes 1 unit towards the next. Moves straight, setting the height
// from the ground.
void HumanEntity::WalkRouteDistant(float dt) {
    const float speed = MoveSpeedFor(*this, kRouteSpeed, true);
    float budget = speed * std::min(dt, kMaxUpdate);
    while (routeIndex < route.size()) {
        const WorldPosition& point = route[routeIndex];
        // A point more than 8 tiles off on either axis is not walked to; the body stays where it
        // is.
        if (std::llabs(point.tileX - position.tileX) > kRouteTileReach ||
            std::llabs(point.tileZ - position.tileZ) > kRouteTileReach) {
            return;
        }
        Vec3 offset;
        if (!position.DeltaTo(point, offset)) return;
        const float distance = PlanarLength(offset);
        const float step = std::min(budget, distance);
        // Also guards the division: a point right underfoot has distance 0, takes no step and is
        // simply passed.
        if (step > 0.0f) {
            WorldPosition next = position;
            if (!next.Offset(Vec3{offset.x * step / distance, 0.0f, offset.z * step / distance})) return;
            next.localY = FloorHeightAt(next);
            if (!next.Normalize()) return;
            SetPosition(next);
            budget -= step;
        }
        if (step < distance) return;
        ++routeIndex;
    }
    done = true;
}

bool HumanEntity::TakeDamage(int32_t amount) {
    if (IsGuardBody()) {
        const bool landed = CreatureEntity::TakeDamage(amount);
        if (landed) fleeTimer = 0.0f;
        return landed;
    }
    // Returns false for a hit that cannot count: an unbound body, a corpse or an amount of zero or
    // less.
    if (!bound || world == nullptr || health <= 0 || amount <= 0) return false;
    // Health stops at 0: 40 damage against 30 leaves 0, not -10.
    health = std::max(health - amount, 0);
    PlayActionSound(*world, health > 0 ? "hurt" : "death");
    engaged = true;
    fleeTimer = 0.0f;
    if (health > 0) {
        aiState = CreatureAiState::Flee;
        // Shows the hit clip for 0.28 seconds while the flight has already begun.
        hitTimer = kCivilianHitSeconds;
        PlayAnimation(kClipGotHit, 0.0f, true);
    } else {
        aiState = CreatureAiState::Dead;
        hitTimer = 0.0f;
        // A corpse no longer stands in anyone's way.
        solid = false;
        bodyBlocks = false;
        PlayAnimation(kClipDead, 0.0f, true);
    }
    return true;
}

uint64_t HumanEntity::LootKey() const { return health > 0 ? 0 : CorpseContainerKey(identity.id); }

bool HumanEntity::IsInteractable() const {
    if (retired) return false;
    if (health <= 0) return true;
    // Comes before the threat and hostility tests, which would otherwise refuse the talk.
    if (interactionOverride && interactionOverride()) return true;
    if (PlayerThreatNearby() || IsHostile()) return false;
    const uint32_t s = HumanState();
    // Lets through idle, turning and wandering (0 to 2), dead (5) and casting up to leaving home
    // (8 to 12); fleeing, hit, pursuing and attacking fall in the gaps.
    return s <= kHumanWander || s == kHumanDead || (s >= kHumanCast && s <= kHumanLeavingHome);
}

std::string HumanEntity::StateLabel() const {
    switch (HumanState()) {
        case kHumanAtWork: return HumanRoleLabel(identity.role);
        case kHumanIndoors: return IsGuard() ? "OFF DUTY" : "INDOOR";
        case kHumanReturningHome: return "RETURN HOME";
        case kHumanLeavingHome: return "LEAVING HOME";
        default: return CreatureEntity::StateLabel();
    }
}

std::string HumanEntity::TuningType() const { return TownRoleTuningType(identity.roleKey); }

}  // namespace vantrel
