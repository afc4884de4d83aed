#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "actors/creatures/creature_entity.h"
#include "sites/settlement/population/settlement_population.h"

namespace vantrel {

// AI states of a townsperson: the creature states it shares, then its own.
enum HumanAiState : uint32_t {
    kHumanIdle = 0,
    kHumanTurning = 1,
    kHumanWander = 2,
    kHumanFlee = 3,
    kHumanHit = 4,
    kHumanDead = 5,
    kHumanPursue = 6,
    kHumanAttack = 7,
    kHumanCast = 8,
    kHumanAtWork = 9,
    kHumanIndoors = 10,
    kHumanReturningHome = 11,
    kHumanLeavingHome = 12,
};

// Plans a walk between two outdoor positions; empty when there is none, and
// nothing when the planner has no time left in this game step (the walker
// waits and asks again next step).
using WalkPlanner =
    std::function<std::optional<std::vector<WorldPosition>>(const WorldPosition& from, const WorldPosition& to)>;

// The live body of one townsperson or guard: a creature body with a copy of
// the person's record, a daily schedule (leave home, be out, return home,
// stay in), walks to the home door along planned paths, greetings, flight
// from a hostile player, a fixed route when dispatched and, for guards, the
// creature combat AI. Owned by its World, which must outlive it; the
// session creates and retires it. Main thread only.
class HumanEntity : public CreatureEntity {
public:
    static constexpr int32_t kDefaultHealth = 30;
    static constexpr float kThreatRange = 18.0f;    // a hostile player this near is fled from
    static constexpr float kGreetingRange = 4.2f;   // greeting holds up to here
    static constexpr float kGreetingStart = 3.0f;   // and starts nearer than this
    static constexpr float kBodyHeight = 1.85f;

    // Binds the body to `world` (not added to it: the caller adds it) with
    // the default spawn profile, `health` (0: a corpse) and `targetId`, the
    // player's body in that world. `placeIndex` 0 makes the outdoor spot its
    // home, 1 the indoor spot. Throws std::runtime_error "Missing character
    // appearance: <set>" when the art registry lacks the person's set.
    HumanEntity(const HumanIdentity& identity, const WorldPosition& position, uint8_t placeIndex, int32_t health,
                World& world, EntityID targetId, CreatureStandingTest standingTest, const WorldPosition& wanderCentre,
                float wanderRadius, const PopulationConfig& movement);

    // Guards only: the hostility test and the creature combat profile with
    // a longer sight (28), leash (60) and run speed (3.5).
    void EnableCombat(std::function<bool()> hostility, CreatureAttackCallback attack);
    // Whether the person should be out now (a guard turns it into its shift).
    // Nothing changes when that equals the current out flag; guild members
    // ignore it.
    void SetScheduleTarget(bool out);
    // Chooses the AI state again from the daily schedule: dead, idle for a
    // guild member, at work for staff, else by home place and out flag.
    void ResetScheduleState();
    // Walks `points` in order (a dispatched guard); done at the last.
    void SetRoute(std::vector<WorldPosition> points);
    // Never for guards: the threat test passes and the player's body stands
    // within 18 units (planar).
    bool PlayerThreatNearby() const;
    // Plays `clip`, advancing it by the tuned rate x `advance` seconds; a
    // new clip or `restart` starts it at 0. The dead clip holds its last frame.
    void PlayAnimation(int32_t clip, float advance, bool restart);
    // One slice (at most 0.05 s) of the behaviour.
    void StepBehaviour(float slice);

    uint64_t PersistentKey() const { return identity.id; }
    // Post kind guard.
    bool IsGuard() const { return identity.postKind == kPostGuard; }
    // Guards by post or by role: they fight and shrug off hits.
    bool IsGuardBody() const { return identity.postKind == kPostGuard || identity.role == kRoleGuard; }
    uint32_t HumanState() const { return static_cast<uint32_t>(aiState); }

    // Entity and creature.
    void Update(float dt) override;
    void UpdateDistant(float dt) override;
    bool TakeDamage(int32_t amount) override;
    // The corpse container key once dead, else 0.
    uint64_t LootKey() const override;
    // Searchable when dead; talkable when the override passes, or when not
    // threatened, not hostile and not fleeing, hit, pursuing or attacking.
    bool IsInteractable() const override;
    std::string StateLabel() const override;
    bool IsHostile() const override { return hostilityTest && hostilityTest(); }
    std::string DisplayName() const override { return identity.fullName; }
    std::string SoundKey() const override { return identity.female != 0 ? "human.female" : "human.male"; }
    // "npc." + the role key.
    std::string TuningType() const override;

    HumanIdentity identity;  // its appearance set is the one worn
    uint8_t placeIndex = 0;  // 0: home is the outdoor spot, 1: the indoor spot (lives in the interior)
    bool greeting = false;   // stands and faces a nearby player
    bool creatureAi = false;  // a guard ran the creature combat AI this slice
    // Guards: is the settlement's faction hostile to the player.
    std::function<bool()> hostilityTest;
    // Is the settlement's faction hostile to the player (the person flees).
    std::function<bool()> threatTest;
    // Guards: walk up to the player.
    std::function<bool()> approachTest;
    // Guards: may be talked to even while hostile.
    std::function<bool()> interactionOverride;
    WalkPlanner pathPlanner;  // outdoor residents: the walk home
    std::vector<WorldPosition> path;
    uint64_t pathIndex = 0;
    float replanTimer = 0.0f;  // seconds until a new path may be planned
    PopulationConfig movement;  // walk and run speed, door delay
    WorldPosition wanderCentre;
    float wanderRadius = 0.0f;
    bool outFlag = true;  // the person wants to be out
    bool done = false;    // the leave, return or route finished; stays until the session acts
    bool doorSnapped = false;
    bool onRoute = false;
    bool fleeOutside = false;  // threatened indoors: runs out of the building
    std::vector<WorldPosition> route;
    uint64_t routeIndex = 0;
    float transitionTimer = 0.0f;  // seconds on the current leave or return (or last route leg)
    float wanderTimer = 0.0f;      // seconds on the current wander leg
    bool moved = false;            // the last slice's step moved the body
    // The flight's seconds are the creature's fleeTimer.

private:
    // Where a leave or return heads: the inside-door spot indoors, else the doorstep.
    const WorldPosition& DoorTarget() const { return placeIndex != 0 ? identity.insideDoorSpot : identity.doorstep; }
    float FloorHeightAt(const WorldPosition& p) const;
    // Steps 8 and 9 of a slice: the heading of the state and the step.
    void Walk(float slice);
    // The greeting rule; true when the person stands greeting this slice.
    bool Greet(bool possible);
    void WalkRouteDistant(float dt);
};

}  // namespace vantrel
