/*
 * Finds clear ground near the active player body and puts an allied wolf there. SummonAlliedWolf
 * searches first and dismisses the present ally only once a spot is found, so a failed search
 * leaves that ally alone. The wolf is handed two callbacks, one to judge prey and one to deal
 * damage, and both run under the id of the character who summoned it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "actors/allies/allied_wolf.h"
#include "actors/creatures/creature_entity.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr int kSummonDirections = 16;
constexpr float kSummonDistance = 2.0f;
constexpr float kSummonGroundProbe = 3.0f;
constexpr float kSummonHeightReach = 1.5f;  // above or below the feet

}  // namespace

// Tries sixteen directions 22.5 degrees apart, starting towards +Z, and takes the first that fits.
// On success out lies at ground height; on failure it is left untouched.
bool GameSession::FindSummonSpot(WorldPosition& out) const {
    const World& level = CurrentWorld();
    const EntityID bodyId = ActivePlayerEntityId();
    const Entity* body = level.FindEntity(bodyId);
    if (body == nullptr) return false;
    const float height = body->scale.y;
    // The body's position sits scale.y above its feet: at height 11.8 with a scale.y of 1.8, the
    // feet are at 10.
    const float feet = body->position.localY - height;
    for (int i = 0; i < kSummonDirections; ++i) {
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 8.0f;
        WorldPosition candidate = body->position;
        if (!candidate.Offset(Vec3{kSummonDistance * std::sin(angle), 0.0f, kSummonDistance * std::cos(angle)}))
            continue;
        std::optional<float> ground;
        if (level.groundHeight) ground = level.groundHeight(candidate);
        Ray down;
        down.originX = candidate.localX;
        down.originY = candidate.localY;
        down.originZ = candidate.localZ;
        down.dirX = 0.0f;
        down.dirY = -1.0f;
        down.dirZ = 0.0f;
        down.tile = candidate.Tile();
        RayHit hit;
        // The higher of terrain and solid surface wins, so a floor above the terrain is used.
        // Where the world has no groundHeight, the ray alone must find the ground.
        if (level.RayCast(down, kSummonGroundProbe, hit, MakeQueryFilter(bodyId, QueryMode::Solid)))
            ground = std::max(ground.value_or(hit.pointY), hit.pointY);
        if (!ground || std::fabs(*ground - feet) > kSummonHeightReach) continue;
        WorldPosition standing = candidate;
        standing.localY = *ground + height;
        // The room is tested with the player's own body, raised by its height so that it stands on
        // the ground found.
        if (level.IsBlockedAt(bodyId, standing, true)) continue;
        out = candidate;
        out.localY = *ground;
        return true;
    }
    return false;
}

bool GameSession::SummonAlliedWolf(int32_t level, float duration) {
    WorldPosition spot;
    if (!FindSummonSpot(spot)) return false;
    DismissAlly();
    World& current = CurrentWorld();
    // Copied now because the active character may be a different one when the callbacks run.
    const uint64_t character = activeCharacterId;
    // Townspeople are never its prey: a guard turned hostile by a resisted
    // arrest is still the law, and every bite would be one more offence on
    // the player's case.
    auto hostile = [this, character, &current](const CreatureEntity& creature) {
        if (creature.kind == CreatureKind::Human) return false;
        bool answer = false;
        RunAsCharacter(character, current, [&] { answer = creature.IsHostile(); });
        return answer;
    };
    // The bite is the player's own blow: credited to them, under the
    // character that summoned.
    auto strike = [this, character, &current](EntityID target, int32_t damage) {
        RunAsCharacter(character, current, [&] { DamageCreature(target, damage); });
    };
    std::unique_ptr<Entity> wolf = MakeAlliedWolf(current, ActivePlayerEntityId(), spot, level, duration,
                                                  std::move(strike), std::move(hostile));
    // Moving the pointer does not move the wolf, so this reference still gives its id after the
    // world takes ownership.
    Entity& added = *wolf;
    current.AddEntity(std::move(wolf));
    ally = {added.id, CurrentSpaceKey(), duration, level};
    combatMessage = "Allied spirit wolf summoned";
    return true;
}

}  // namespace vantrel
