#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/creatures/creature_kind.h"
#include "core/math/world_position.h"
#include "core/tuning/actor_tuning.h"
#include "core/world/creature_hooks.h"
#include "core/world/world.h"

namespace vantrel {

class ItemRegistry;

enum class CreatureAiState : int32_t {
    Idle = 0,
    Turning = 1,
    Wander = 2,
    Flee = 3,
    Hit = 4,
    Dead = 5,
    Pursue = 6,
    Attack = 7,
    Cast = 8,
    // HumanEntity adds 9 to 12.
};

// Animation clips; 0 to 2 loop, 3 to 7 play once and hold their last frame.
enum CreatureAnimation : int32_t {
    kClipIdle = 0,
    kClipWalk = 1,
    kClipRun = 2,
    kClipDead = 3,
    kClipAttack = 4,
    kClipGotHit = 5,
    kClipCast = 6,
    kClipBlock = 7,
};

// An archer's quiver when fresh, and the most a restored count may hold.
inline constexpr int32_t kCreatureFullArrows = 12;

// Receives the damage of a strike or bolt and the striker's persistent key.
using CreatureAttackCallback = std::function<void(int32_t damage, uint64_t key)>;
// Whether the creature may stand at a position (its spawner's roaming rule).
using CreatureStandingTest = std::function<bool(const WorldPosition&)>;

// The live body of an animal, monster or armed humanoid; the base of the
// townsperson and the test dummy. Built in three steps: construct, add to a
// World and Bind, then Configure (SetupPassiveAnimal for deer and rabbits).
// The World then drives it. Main thread only.
//
// Fields are public: the session sets tier, weapon and remembered state, and
// the spell effects write the slow time.
class CreatureEntity : public CreatureStateHooks, public ActorTuningSource {
public:
    // The position and home are normalised; an invalid position falls back
    // to the home, then to the zero position. Not collidable until bound.
    CreatureEntity(const WorldPosition& position, const WorldPosition& home, uint64_t key, float yaw);
    ~CreatureEntity() override = default;

    // Home = position, key 0, yaw 0.
    static std::unique_ptr<CreatureEntity> ConstructFromPlacement(const WorldPosition& position);

    // Stores the world and first target, takes the standing test and the
    // spawn profile, gives health (< 0: the spawn profile's), seeds the random
    // stream from the key and becomes collidable. Health 0 starts it Dead.
    void Bind(World& world, EntityID target, CreatureStandingTest standingTest, const SpawnProfile& spawn,
              int32_t startHealth);
    // Kind, combat profile and look for every kind but deer and rabbit.
    // Throws std::runtime_error "Missing character appearance: <set>" when the
    // art registry lacks the kind's set (a spider turns into a plain box).
    void Configure(CreatureKind kind, const CreatureProfile& combat, CreatureAttackCallback callback);
    // Kind and look of a deer or a rabbit; other kinds are ignored.
    void SetupPassiveAnimal(CreatureKind kind);
    // Draws the creature with an art set `spriteHeight` units tall. Throws
    // std::runtime_error "Missing character appearance: <set>".
    void ApplyAppearance(std::string_view set, float spriteHeight);

    // Entity.
    void Update(float dt) override;
    void UpdateDistant(float dt) override;
    bool IsAlive() const override { return bound && health > 0; }
    // False (nothing changes) when dead, unbound or amount < 1; true when the
    // hit landed, even when armour or a block absorbed all of it.
    bool TakeDamage(int32_t amount) override;
    // The corpse container key of a searchable corpse, else 0.
    uint64_t LootKey() const override;
    bool IsInteractable() const override { return bound && health <= 0; }

    // Behaviour and labels.
    virtual std::string StateLabel() const;
    virtual bool IsHostile() const;
    virtual bool BypassesDamageReduction() const { return false; }
    virtual std::string DisplayName() const { return CreatureKindName(kind); }
    // The dotted sound key ("creature.wolf", "human.female", ...).
    virtual std::string SoundKey() const;

    // CreatureStateHooks: the state cues after each full update.
    int32_t BehaviourState() const override { return static_cast<int32_t>(aiState); }
    void EmitStateSound(World& w, const WorldPosition& before, int32_t stateBefore, float dt) override;
    // ActorTuningSource: the creature type row of the kind.
    std::string TuningType() const override;

    // One slice (at most 0.05 s) of a hostile creature; guards reuse it.
    void UpdateHostile(float slice);
    // The decision part of UpdateHostile; sets windUpStarted when a melee
    // attack begins.
    void RunAi(float slice, bool& windUpStarted);
    void UpdatePassiveAnimal(float slice);

    // Clip bookkeeping: restart (or a new clip) starts at 0, then the time
    // grows by the tuned rate x dt; one-shot clips of an art set hold their
    // last frame.
    void SetAnimation(int32_t clip, float dt, bool restart);
    // Kind 2 plays the dead clip, 1 the run clip, anything else idle.
    void SetMoveAnimation(int32_t moveKind, float dt, bool restart);
    // Hands CreatureSoundKey(this) + "." + action to the world's cue sink.
    void PlayActionSound(World& w, std::string_view action) const;
    // The creature's own stream: a value in [0, 1].
    float NextRandom();

    // The stepping move: turnTime <= 0 faces the first free heading at once
    // (desired, then 30, 60, 90 and 135 degrees either side); a positive
    // turnTime turns at 38 degrees per second with one-second detours. False
    // when no step was taken.
    bool StepMove(float desiredYaw, float stepLength, float turnTime);
    // May the creature stand `distance` along `yaw`? The free spot on the
    // ground goes to `out`.
    bool ProbeStep(float yaw, float distance, WorldPosition& out) const;
    bool ProbePath(float yaw, float stepLength) const;
    bool CommitStep(float yaw, float stepLength);

    // Strike damage (spends fatigue for a tiered creature) and what is left
    // of a hit after a block and armour.
    int32_t DamageRoll(bool ranged);
    int32_t ReduceIncomingDamage(int32_t amount);

    // A restored arrow count, kept within 0..12 whatever the record says.
    void RestoreArrowsLeft(int64_t count);

    // Combat state.
    int32_t arrowsLeft = kCreatureFullArrows;
    int32_t tier = 0;         // encounter tier 1..5; 0: untiered (no regeneration, fixed damage)
    float fatigue = 100.0f;   // 0..100
    std::string weaponItemId;  // set by the session
    const ItemRegistry* itemRegistry = nullptr;  // what the damage rules read; not owned
    float slowTime = 0.0f;    // seconds of slowing (frost) left; steps are halved meanwhile
    float mana = 100.0f;
    bool blockedHit = false;  // the last hit was blocked
    float detourYaw = 0.0f;
    float detourTime = 0.0f;  // seconds
    CreatureKind kind = CreatureKind::Deer;
    CreatureProfile profile;
    CreatureAttackCallback attackCallback;
    bool routeWalker = false;  // a townsperson on a fixed route ignores player bodies when stepping
    bool engaged = false;
    float meleeCooldown = 0.0f;   // seconds; may reach minus one slice
    float rangedCooldown = 0.0f;  // seconds
    float attackClock = 0.0f;     // seconds since the attack or cast began
    float strikeTime = 0.0f;      // clock value of the strike or shot
    float attackDuration = 0.0f;  // clock value at which the attack or cast ends
    bool strikePending = false;
    EntityID attackerId = 0;      // who struck it last; set by the session before a hit
    World* world = nullptr;       // set by Bind; not owned
    EntityID targetId = 0;
    CreatureStandingTest standingTest;
    SpawnProfile spawnProfile;
    int32_t health = 30;
    int32_t maxHealth = 30;
    bool bound = false;
    float hitTimer = 0.0f;   // seconds left in Hit
    float fleeTimer = 0.0f;  // seconds a fleeing animal has been beyond its calm distance
    WorldPosition home;
    WorldPosition wanderTarget;
    uint64_t key = 0;  // persistent creature key
    CreatureAiState aiState = CreatureAiState::Idle;
    float idleTimer = 2.5f;   // seconds
    uint32_t randomState = 1;

    // What the session remembers between visits beyond the above.
    bool encounter = false;             // spawned as an interior encounter, not wildlife
    float strengthPercentage = 100.0f;  // 0..100
    float burnSeconds = 0.0f;
    float burnRemainder = 0.0f;         // fraction of a burn point not dealt yet
    uint64_t burnerId = 0;

    // Kept by EmitStateSound.
    float stepDistance = 0.0f;    // units walked since the last step cue
    float idleSoundTimer = 0.0f;  // seconds since the last idle check

protected:
    // An unbound creature strolls around its home without collision tests.
    void UpdateUnbound(float dt);
    // The hostile clip choice and its strike-frame alignment, after RunAi.
    void AnimateHostile(float slice, int32_t rememberedClip, float rememberedTime, const WorldPosition& before,
                        bool windUpStarted);

private:
    bool BlockedByCrowd(const WorldPosition& candidate) const;
};

// The slices World::Update's dt is cut into: 0.05 s each, the rest last.
// Empty for a dt that is not finite and positive.
std::vector<float> CreatureSlices(float dt);

// The art set a creature of the kind and key wears (deer by key parity,
// vampires and bandits by the town-role rules of the art registry).
std::string CreatureKindAppearance(CreatureKind kind, uint64_t key);
// The art's height of a kind in units (humans: 1.85, set by their subclass).
float CreatureKindSpriteHeight(CreatureKind kind);

// The dotted sound key of a creature or townsperson (its SoundKey).
inline std::string CreatureSoundKey(const CreatureEntity& creature) { return creature.SoundKey(); }

}  // namespace vantrel
