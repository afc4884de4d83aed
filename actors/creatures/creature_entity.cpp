/*
 * Builds and dresses a creature's body, applies hits to it, and keeps its animation clock and
 * sound cues. Bind supplies the health and the random seed; Configure or SetupPassiveAnimal must
 * follow it, because they choose between the living and the dead pose from that health. A hit goes
 * through TakeDamage, which lets ReduceIncomingDamage shrink it before health, AI state and clip
 * change together. Looks are derived from the persistent key, so the same key and art give the
 * same appearance again.
 */
#include "actors/creatures/creature_entity.h"

#include <algorithm>
#include <cmath>

#include "actors/art/character_art_registry.h"
#include "actors/creatures/corpse_loot.h"
#include "core/math/angles.h"
#include "core/math/hash.h"

namespace vantrel {

namespace {

constexpr std::string_view kCivilianPrefix = "civilian/";
constexpr float kBatLift = 1.9f;

bool IsPassiveKind(CreatureKind kind) { return kind == CreatureKind::Deer || kind == CreatureKind::Rabbit; }

// The collider offset counts in box heights, so 0.5 lifts the centre by half the box and rests its
// bottom on the creature's position.
void SetBox(Entity& e, float width, float height, float depth) {
    e.SetScale(Vec3{width, height, depth});
    e.SetColliderOffset(Vec3{0.0f, 0.5f, 0.0f});
}

const char* RoleOf(CreatureKind kind) {
    switch (kind) {
        case CreatureKind::VampireSwordsman: return "vampire_swordsman";
        case CreatureKind::VampireArcher: return "vampire_archer";
        case CreatureKind::VampireMage: return "vampire_mage";
        case CreatureKind::BanditWarrior: return "bandit_warrior";
        case CreatureKind::BanditArcher: return "bandit_archer";
        case CreatureKind::BanditLeader: return "bandit_warrior_leader";
        default: return nullptr;
    }
}

}  // namespace

CreatureEntity::CreatureEntity(const WorldPosition& position, const WorldPosition& homePosition, uint64_t creatureKey,
                               float startYaw)
    : CreatureStateHooks(EntityType::Creature), home(homePosition), key(creatureKey) {
    visual.kind = 7;
    visual.material = "untextured";
    visual.spriteSet = "deer";
    visual.spriteWidth = 1.4f;
    visual.spriteHeight = 1.65f;
    SetBox(*this, 1.1f, 1.65f, 1.1f);
    rayHittable = true;
    solid = false;

    // Home is normalised first because it is the fallback when the start position turns out
    // invalid.
    const bool homeValid = home.Normalize();
    WorldPosition start = position;
    if (start.Normalize()) SetPosition(start);
    else if (homeValid) SetPosition(home);
    SetYaw(NormalizeDegrees(startYaw));
    visual.spriteFacing = yaw;
}

std::unique_ptr<CreatureEntity> CreatureEntity::ConstructFromPlacement(const WorldPosition& position) {
    return std::make_unique<CreatureEntity>(position, position, 0, 0.0f);
}

void CreatureEntity::Bind(World& w, EntityID target, CreatureStandingTest test, const SpawnProfile& spawn,
                          int32_t startHealth) {
    world = &w;
    targetId = target;
    standingTest = std::move(test);
    spawnProfile = spawn;
    bound = true;
    maxHealth = spawn.health;
    health = startHealth >= 0 ? startHealth : spawn.health;
    randomState = static_cast<uint32_t>(HashMix64(key)) * 1664525u + 1013904223u;
    // The low 16 bits of the seed spread the first idle wait over 1 to 4 seconds, so creatures
    // bound at the same moment do not all set off together.
    idleTimer = static_cast<float>(randomState & 0xFFFFu) / 65535.0f * 3.0f + 1.0f;
    aiState = health < 1 ? CreatureAiState::Dead : CreatureAiState::Idle;
    SetCollidable(true);
    solid = false;
    SetBox(*this, 1.1f, 1.65f, 1.1f);
}

void CreatureEntity::Configure(CreatureKind creatureKind, const CreatureProfile& combat, CreatureAttackCallback callback) {
    kind = creatureKind;
    profile = combat;
    bodyBlocks = health > 0;
    attackCallback = std::move(callback);
    maxHealth = combat.health;
    // This can lower health but not raise it: with a profile of 20, a creature bound at 12 stays
    // at 12 and one bound at 30 drops to 20.
    health = std::min(combat.health, health);
    // TakeDamage reads the stun from the spawn profile, so the combat profile's value has to be
    // copied there.
    spawnProfile.hitStun = combat.hitStun;
    if (kind == CreatureKind::Human) return;  // the townsperson dresses itself

    const bool dead = health <= 0;
    const float height = CreatureKindSpriteHeight(kind);
    const std::string set = CreatureKindAppearance(kind, key);
    // Asked before ApplyAppearance, which throws for a missing set.
    if (kind == CreatureKind::Spider && !CharacterArtRegistry::Instance().Has(set)) {
        // Without its art a spider still fights, drawn as a dark purple box.
        visual.kind = 3;
        visual.tint[0] = 0.3f;
        visual.tint[1] = 0.15f;
        visual.tint[2] = 0.35f;
        SetBox(*this, 0.7f, 0.35f, 0.7f);
    } else {
        ApplyAppearance(set, height);
        // Must come before SetAnimation: SetBox resets the collider offset, and a bat's lift is
        // worked out from the new box height.
        if (kind == CreatureKind::Rat || kind == CreatureKind::Bat) SetBox(*this, 0.55f, 0.6f, 0.55f);
    }
    // For a corpse, 100 seconds runs the clock past the end of the death clip and SetAnimation
    // cuts it back, so a creature restored dead lies in its last pose instead of falling again.
    SetAnimation(dead ? kClipDead : kClipIdle, dead ? 100.0f : 0.0f, true);
}

void CreatureEntity::SetupPassiveAnimal(CreatureKind creatureKind) {
    if (!IsPassiveKind(creatureKind)) return;
    kind = creatureKind;
    const bool rabbit = kind == CreatureKind::Rabbit;
    ApplyAppearance(CreatureKindAppearance(kind, key), rabbit ? 0.9f : 1.65f);
    if (rabbit) SetBox(*this, 0.55f, 0.5f, 0.55f);
    const bool dead = health <= 0;
    SetAnimation(dead ? kClipDead : kClipIdle, dead ? 100.0f : 0.0f, true);
}

void CreatureEntity::ApplyAppearance(std::string_view set, float spriteHeight) {
    const CharacterAppearance& art = CharacterArtRegistry::Instance().Appearance(set);
    const float reference = static_cast<float>(art.referenceHeight);
    visual.spriteSet = std::string(kCivilianPrefix) + std::string(set);
    // The figure is referenceHeight pixels tall inside a crop that may differ: with reference 100,
    // crop 120 and a height of 1.7, the sprite is 2.04 units high. Width uses the same scale,
    // which keeps the proportions.
    visual.spriteHeight = static_cast<float>(art.cropHeight) * spriteHeight / reference;
    visual.spriteWidth = static_cast<float>(art.cropWidth) * spriteHeight / reference;
    visual.spriteOffsetY = spriteHeight * art.groundOffset;
}

std::string CreatureKindAppearance(CreatureKind kind, uint64_t key) {
    switch (kind) {
        case CreatureKind::Deer: return (HashMix64(key) & 1u) != 0 ? "deer_male" : "deer_female";
        case CreatureKind::Wolf: return "wolf";
        case CreatureKind::Ghost: return "ghost";
        case CreatureKind::Rabbit: return "rabbit";
        case CreatureKind::Rat: return "rat";
        case CreatureKind::Bat: return "bat";
        case CreatureKind::Snake: return "snake";
        case CreatureKind::GrizzlyBear: return "grizzly_bear";
        case CreatureKind::Spider: return "spider";
        default: break;
    }
    const char* role = RoleOf(kind);
    if (role == nullptr) return "civilian_male_01";
    const CharacterArtRegistry& art = CharacterArtRegistry::Instance();
    // An even hash gives 1, which selects the female sets below. The bit comes from the key, so it
    // does not change between visits.
    const int gender = (HashMix64(key) & 1u) == 0 ? 1 : 0;
    std::string chosen = role;
    // Leader art may be lacking for the chosen gender; the leader then wears the ordinary
    // warrior's look.
    if (kind == CreatureKind::BanditLeader) {
        const std::string prefix = chosen + (gender == 1 ? "_female" : "_male");
        const bool found = std::any_of(art.Sets().begin(), art.Sets().end(),
                                       [&](const auto& entry) { return entry.first.starts_with(prefix); });
        if (!found) chosen = "bandit_warrior";
    }
    return art.PickTownRoleAppearance(key, gender, "", chosen);
}

// Sizes the drawing alone: a wolf is drawn 1.05 high but keeps the 1.65 high box from Bind.
float CreatureKindSpriteHeight(CreatureKind kind) {
    switch (kind) {
        case CreatureKind::Deer: return 1.65f;
        case CreatureKind::Wolf: return 1.05f;
        case CreatureKind::Rabbit: return 0.9f;
        case CreatureKind::Rat: return 0.45f;
        case CreatureKind::Bat:
        case CreatureKind::Spider: return 0.7f;
        case CreatureKind::Snake: return 0.5f;
        case CreatureKind::GrizzlyBear: return 1.7f;
        default: return 1.85f;
    }
}

bool CreatureEntity::TakeDamage(int32_t amount) {
    if (!IsAlive() || amount < 1) return false;
    // Cleared for each hit, since ReduceIncomingDamage sets it only when a block happens.
    blockedHit = false;
    // Runs before any state changes, because a block depends on the creature still being in
    // Pursue. Armour takes at most 0.6 of a hit, so a result of 0 means a block stopped
    // everything.
    const int32_t d = ReduceIncomingDamage(amount);
    if (d <= 0) return true;  // absorbed whole: the attack in progress goes on
    strikePending = false;
    attackDuration = 0.0f;
    health = std::max(health - d, 0);
    if (world != nullptr) PlayActionSound(*world, health > 0 ? "hurt" : "death");
    engaged = true;
    const bool passive = IsPassiveKind(kind);
    if (health > 0) {
        aiState = passive ? CreatureAiState::Flee : CreatureAiState::Hit;
    } else {
        bodyBlocks = false;
        aiState = CreatureAiState::Dead;
    }
    hitTimer = spawnProfile.hitStun;
    fleeTimer = 0.0f;
    int32_t clip = kClipDead;
    // A block that let some damage through still shows the block clip; a wounded deer or rabbit
    // goes straight into its run.
    if (health > 0) clip = passive ? kClipRun : (blockedHit ? kClipBlock : kClipGotHit);
    SetAnimation(clip, 0.0f, true);
    return true;
}

uint64_t CreatureEntity::LootKey() const { return IsInteractable() ? CorpseContainerKey(key) : 0; }

std::string CreatureEntity::StateLabel() const {
    switch (aiState) {
        case CreatureAiState::Turning: return "Turning";
        case CreatureAiState::Wander: return "Wander";
        case CreatureAiState::Flee: return "FLEE";
        case CreatureAiState::Hit: return "HIT";
        case CreatureAiState::Dead: return "DEAD";
        case CreatureAiState::Pursue: return "PURSUE";
        case CreatureAiState::Attack: return "ATTACK";
        case CreatureAiState::Cast: return "CAST";
        default: return "Idle";
    }
}

bool CreatureEntity::IsHostile() const { return !IsPassiveKind(kind) && kind != CreatureKind::Human; }

std::string CreatureEntity::TuningType() const { return CreatureTuningTypeOf(static_cast<int32_t>(kind)); }

void CreatureEntity::SetAnimation(int32_t clip, float dt, bool restart) {
    if (kind == CreatureKind::Bat) {
        // Replaces the offset from ApplyAppearance on every call, so a bat drops to the ground
        // once its health is gone. The collider follows: 1.9 / 0.6 + 0.5 puts its centre 2.2 units
        // up.
        visual.spriteOffsetY = health > 0 ? kBatLift : 0.0f;
        SetColliderOffset(Vec3{0.0f, visual.spriteOffsetY / scale.y + 0.5f, 0.0f});
    }
    if (restart || clip != visual.animationClip) visual.animationTime = 0.0f;
    visual.animationClip = clip;
    visual.animationTime += AnimationRateFor(*this, clip) * std::max(dt, 0.0f);
    // Only one-shot clips are cut at their end; looping clips let the time grow. The prefix test
    // also guards the substr and passes over the box-drawn spider, whose sprite set lacks the
    // prefix.
    if (clip >= kClipDead && clip <= kClipBlock && visual.spriteSet.starts_with(kCivilianPrefix)) {
        const CharacterArtRegistry& art = CharacterArtRegistry::Instance();
        const std::string_view set = std::string_view(visual.spriteSet).substr(kCivilianPrefix.size());
        if (art.Has(set)) {
            const CharacterAppearance& a = art.Appearance(set);
            const float end = a.FrameDuration(clip) * static_cast<float>(a.Animation(clip).size());
            visual.animationTime = std::min(visual.animationTime, end);
        }
    }
}

void CreatureEntity::SetMoveAnimation(int32_t moveKind, float dt, bool restart) {
    SetAnimation(moveKind == 2 ? kClipDead : (moveKind == 1 ? kClipRun : kClipIdle), dt, restart);
}

float CreatureEntity::NextRandom() {
    randomState = randomState * 1664525u + 1013904223u;
    // Both ends can occur: 0xFFFF gives exactly 1, so a caller turning this into an index must
    // allow for the upper end.
    return static_cast<float>(randomState & 0xFFFFu) / 65535.0f;
}

void CreatureEntity::RestoreArrowsLeft(int64_t count) {
    // Clamped while still 64 bits wide: narrowing first would turn 4294967300 into 4 instead of
    // 12.
    arrowsLeft = static_cast<int32_t>(std::clamp<int64_t>(count, 0, kCreatureFullArrows));
}

std::string CreatureEntity::SoundKey() const {
    switch (kind) {
        case CreatureKind::Deer: return "creature.deer";
        case CreatureKind::Wolf: return "creature.wolf";
        case CreatureKind::Ghost: return "creature.ghost";
        case CreatureKind::Rabbit: return "creature.rabbit";
        case CreatureKind::Rat: return "creature.rat";
        case CreatureKind::Bat: return "creature.bat";
        case CreatureKind::Snake: return "creature.snake";
        case CreatureKind::GrizzlyBear: return "creature.bear";
        case CreatureKind::Spider: return "creature.spider";
        case CreatureKind::VampireSwordsman:
        case CreatureKind::VampireArcher:
        case CreatureKind::VampireMage:
            // Searches for "female" because "male" is also part of that word. The answer depends
            // on the set Configure has put on.
            return visual.spriteSet.find("female") != std::string::npos ? "human.female" : "human.male";
        default: return "creature.bandit";
    }
}

void CreatureEntity::PlayActionSound(World& w, std::string_view action) const {
    w.Cue(CreatureSoundKey(*this) + "." + std::string(action));
}

void CreatureEntity::EmitStateSound(World& w, const WorldPosition& before, int32_t stateBefore, float dt) {
    // The dead are silent here; their death cue came from TakeDamage.
    if (health <= 0 || !std::isfinite(dt) || dt <= 0.0f) return;
    const auto now = aiState;
    if (static_cast<int32_t>(now) != stateBefore) {
        const auto previous = static_cast<CreatureAiState>(stateBefore);
        // Going back to the chase after a strike, cast or stagger is not a new sighting, so it
        // gets no alert.
        const bool fromStrike = previous == CreatureAiState::Hit || previous == CreatureAiState::Attack ||
                                previous == CreatureAiState::Cast;
        if (now == CreatureAiState::Attack || now == CreatureAiState::Cast) {
            PlayActionSound(w, "attack");
        } else if ((now == CreatureAiState::Pursue || now == CreatureAiState::Flee) && !fromStrike) {
            PlayActionSound(w, "alert");
        }
    }
    Vec3 moved;
    if (before.DeltaTo(position, moved)) {
        const float d = std::hypot(moved.x, moved.z);
        if (d < 2.0f) stepDistance += d;  // longer jumps are teleports
    }
    if (stepDistance > 1.8f) {
        stepDistance = 0.0f;
        const std::string sound = CreatureSoundKey(*this);
        w.Cue(sound.starts_with("human") ? std::string("step.stone") : sound + ".move");
    }
    idleSoundTimer += dt;
    // The id spreads the checks over 14 to 30 seconds: id 20 waits 3 + 14 = 17. The timer restarts
    // even when the creature is not idle, so a missed call waits a full interval.
    if (idleSoundTimer > static_cast<float>(id % 17 + 14)) {
        idleSoundTimer = 0.0f;
        if (aiState == CreatureAiState::Idle && kind != CreatureKind::Human) PlayActionSound(w, "idle");
    }
}

}  // namespace vantrel
