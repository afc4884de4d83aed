// The vertical side of the player's movement: standing, jumping, falling and
// landing, and the stance (sneaking height and visibility).
#include <algorithm>
#include <cmath>

#include "actors/player/player_entity.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/sound_cue.h"
#include "rules/magic/spell_effects.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr float kGravity = 14.0f;          // units per second squared
constexpr float kGroundTolerance = 0.04f;  // a top this close above the ground stands on it
constexpr float kVerticalSubStep = 0.05f;  // units
constexpr float kCrouchedHeight = 0.5f * kPlayerStandingHeight;
constexpr float kFallDamageSpeed = 9.0f;  // units per second of fall before it hurts
// Slower than both the 2.5 that makes a landing heard and the 9 that hurts, so a slowed fall ends
// silently and without damage.
constexpr float kSlowfallLimit = -1.5f;
constexpr float kLevitationSpeed = 2.5f;

}  // namespace

// Maps levels 5 to 100 onto 0 to 1, clamped at both ends: level 24 gives 19 / 95 = 0.2, and a
// level below 5 counts as 0.
float GameSession::PlayerSkillShare(SkillId skill) const {
    const float level = static_cast<float>(profile.SkillLevel(skill, 0));
    return std::clamp((level - 5.0f) / 95.0f, 0.0f, 1.0f);
}

Entity* GameSession::PlayerBody() const {
    return CurrentWorld().FindEntity(ActivePlayerEntityId());
}

float GameSession::TerrainHeightAt(const WorldPosition& p) const {
    const World& level = CurrentWorld();
    return level.groundHeight ? level.groundHeight(p) : 0.0f;
}

float GameSession::GroundUnderFeet(const Entity& body) const {
    WorldPosition feet = body.position;
    feet.localY -= body.scale.y;
    return TerrainHeightAt(feet);
}

bool GameSession::StreamingHoldsTile(const WorldPosition& p) const {
    // Without terrain the ground is everywhere; inside, the streamer rests.
    if (currentInterior || streamer.Macro() == nullptr) return true;
    return streamer.FindResidentTile(p.Tile()) != nullptr;
}

// Returns the height of the body's top when it stands, since a position is the top of the body and
// the feet are scale.y below it. The highest of three supports wins: terrain, a solid hit by the
// ray, and a structure.
float GameSession::StandingHeight(const Entity& body) const {
    const World& level = CurrentWorld();
    const float h = body.scale.y;
    const float top = body.position.localY;
    const float feet = top - h;
    float ground = GroundUnderFeet(body);

    // A floor at most 0.15 above the feet carries the body.
    Ray down;
    down.originX = body.position.localX;
    down.originY = top;
    down.originZ = body.position.localZ;
    down.dirX = 0.0f;
    down.dirY = -1.0f;
    down.dirZ = 0.0f;
    down.tile = body.position.Tile();
    RayHit hit;
    // With a body 1.8 high the ray is 1.92 long and a hit counts from 1.65 on, so a floor may lie
    // 0.12 below the feet or 0.15 above. A nearer hit, such as a ledge at waist height, does not
    // lift the body.
    if (level.RayCast(down, h + 0.12f, hit, MakeQueryFilter(body.id, QueryMode::Solid)) && hit.distance >= h - 0.15f)
        ground = std::max(ground, top - hit.distance);

    float structure = 0.0f;
    if (level.StructureSupportHeight(body.position, body.scale.x / 2.0f, structure) && structure <= feet + 0.15f)
        ground = std::max(ground, structure);
    return ground + h;
}

void GameSession::SpendJump() {
    CueSink("move.jump");
    // Rounded up and at least 1, so no skill makes a jump free. Fatigue stops at 0, and a tired
    // player can still jump.
    const int32_t cost =
        std::max(1, static_cast<int32_t>(std::ceil(SkillEfficiencyFactor(profile.SkillLevel(kSkillJumping, 0)) * 10.0f)));
    vitals.fatigue = std::max(0, vitals.fatigue - cost);
    PracticeSkill(kSkillJumping, 1.0f, true);
}

// The order matters: the body is first set onto its support, then riding, climbing and swimming
// each take over and return, and what remains is free flight under gravity or levitation.
void GameSession::UpdateJumpFallAndLanding(float dt, float forward, float strafe) {
    Entity* body = PlayerBody();
    if (body == nullptr || !std::isfinite(dt) || dt < 0.0f) return;
    PlayerLocomotion& m = locomotion;

    const float ground = StandingHeight(*body);
    // The speed test lets a jump leave the ground: in a very short frame the body rises less than
    // the tolerance, and would otherwise be pulled back down.
    const bool standing = body->position.localY <= ground + kGroundTolerance && m.verticalSpeed <= 0.0f;
    auto setTop = [body](float top) {
        WorldPosition p = body->position;
        p.localY = top;
        body->SetPosition(p);
    };
    if (standing) {
        setTop(ground);
        m.verticalSpeed = 0.0f;
    }
    if (horse.mounted) {
        setTop(ground);
        body->pitch = std::clamp(body->pitch, -35.0f, 40.0f);
        m.jumpRequest = false;
        m.verticalSpeed = 0.0f;
        return;
    }
    if (m.climb.climbing) {
        m.jumpRequest = false;
        m.verticalSpeed = 0.0f;
        return;
    }
    if (dt == 0.0f) return;

    const bool levitating = IsEffectActive(kEffectKindLevitation);
    const bool inWater = IsInWater();
    if (m.jumpRequest && standing && !inWater && !levitating) {
        SpendJump();
        // Take-off speed runs from 5.5 unskilled to 6.6 at full skill; against a gravity of 14
        // that is a rise of about 1.1 to 1.6 units.
        m.verticalSpeed = (1.0f + 0.2f * PlayerSkillShare(kSkillJumping)) * 5.5f;
    }
    // Used up even when refused, so a press in mid-air does not turn into a jump on landing. A
    // frame of no time returns earlier and keeps the request.
    m.jumpRequest = false;

    if (IsSwimming()) {
        UpdateSwimming(dt, forward, strafe);
        return;
    }

    if (!levitating) {
        m.verticalSpeed -= kGravity * dt;
        if (slowfallTimer > 0.0f) m.verticalSpeed = std::max(m.verticalSpeed, kSlowfallLimit);
    } else if (m.ascendHeld) {
        m.verticalSpeed = kLevitationSpeed;
    } else if (m.descendHeld) {
        m.verticalSpeed = -kLevitationSpeed;
    } else {
        m.verticalSpeed = 0.0f;
    }

    const float dy = m.verticalSpeed * dt;
    // The way is walked in pieces so a fast body does not skip past something thin: 6 units a
    // second over 0.02 seconds is 0.12, taken as three steps of 0.04.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(dy) / kVerticalSubStep)));
    for (int i = 0; i < steps; ++i) {
        WorldPosition next = body->position;
        next.localY += dy / static_cast<float>(steps);
        if (next.localY <= ground) {
            const float speed = m.verticalSpeed;
            if (!inWater && !levitating) {
                const float s = PlayerSkillShare(kSkillJumping);
                // Landing at 14 is 5 over the limit and costs 20 health unskilled; full skill
                // takes 70% off before rounding down. Free fall reaches the limit after about 2.9
                // units.
                const int32_t damage =
                    static_cast<int32_t>(std::floor((1.0f - 0.7f * s) * std::max(-speed - kFallDamageSpeed, 0.0f) * 4.0f));
                if (damage > 0) DamagePlayer(damage, 0, 0);
            }
            if (speed < -2.5f && !inWater) CueSink(speed < -8.0f ? "move.fall" : "move.land");
            setTop(ground);
            m.verticalSpeed = 0.0f;
            return;
        }
        // The body stays at the last free step. A jump into a ceiling loses its speed here and
        // starts to fall on the next call.
        if (CurrentWorld().IsBlockedAt(body->id, next, false)) {
            m.verticalSpeed = 0.0f;
            return;
        }
        body->SetPosition(next);
    }
}

// A call with a dt of 0 refreshes visibility and leaves the height alone, which the lunar powers
// rely on.
void GameSession::UpdateStance(float dt) {
    Entity* body = PlayerBody();
    if (body == nullptr || !std::isfinite(dt) || dt < 0.0f) return;
    const PlayerLocomotion& m = locomotion;

    const bool invisible = IsEffectActive(kEffectKindInvisibility);
    float visibility = 1.0f;
    if (invisible) {
        visibility = 0.0f;
    } else if (!horse.mounted && m.sneaking) {
        visibility = 0.75f - 0.35f * PlayerSkillShare(kSkillSneaking);
    }
    if (auto* player = dynamic_cast<PlayerEntity*>(body)) {
        player->visibility = visibility;
        player->invisible = invisible;
    }
    if (horse.mounted) return;

    const bool swimming = IsSwimming();
    const float target = m.sneaking && !swimming ? kCrouchedHeight : kPlayerStandingHeight;
    const float height = body->scale.y;
    // Crouched height is half the standing one, so it is also the distance between the two, and a
    // full change takes the tuned number of seconds.
    const float rate = dt * kCrouchedHeight / GameplayTuning(tuning_keys::kStanceSeconds);
    const float next = height < target ? std::min(target, height + rate) : std::max(target, height - rate);
    if (next == height) return;

    WorldPosition p = body->position;
    // The feet stay put, except while swimming, where the head keeps its place.
    if (!swimming) p.localY += next - height;
    const Vec3 oldScale = body->scale;
    // The new size is set before the test so the body is judged at it, and put back on failure;
    // the player then stays low under a ceiling and tries again on the next call. Shrinking is not
    // tested.
    body->SetScale(Vec3{oldScale.x, next, oldScale.z});
    // Standing up, the feet stay on what they rest on (a landing's top, a
    // rounding error into it), so the rule for a standing spot judges the
    // taller body; swimming, the feet sink as it grows and may meet nothing.
    if (next > height) {
        const World& level = CurrentWorld();
        const EntityID id = ActivePlayerEntityId();
        if (swimming ? level.IsBlockedAt(id, p, false) : !level.IsClearToStand(id, p, next, true)) {
            body->SetScale(oldScale);
            return;
        }
    }
    body->SetPosition(p);
}

}  // namespace vantrel
