#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/world/entity.h"
#include "core/world/entity_visual.h"

namespace vantrel {

class TuningRegistry;

// Implemented by every entity that has an actor tuning type: creatures (by
// creature kind), townspeople ("npc.<role>"), horses ("horse") and the Lab's
// preview specimen (the type it previews). Entities without it have no type.
class ActorTuningSource {
public:
    virtual ~ActorTuningSource() = default;
    virtual std::string TuningType() const = 0;
};

inline constexpr std::string_view kHorseTuningType = "horse";

// The key of the first creature tuning type of this creature kind with no
// town role; "" when there is none (kind 3, Human, is tuned by role).
std::string CreatureTuningTypeOf(int32_t creatureKind);

// "npc." + the town role name.
std::string TownRoleTuningType(std::string_view role);

// The entity's tuning type key, or "" when it has none.
std::string TuningTypeOf(const Entity& entity);

// The working playback rate of animation state 0 (idle) to 7 (block) in the
// tuning type; states outside are clamped. An empty type reads the default.
float AnimationRateFor(const TuningRegistry& registry, std::string_view type, int32_t state);
float AnimationRateFor(const Entity& entity, int32_t state);

// baseSpeed x the working "run" (running) or "walk" factor of the type.
float MoveSpeedFor(const TuningRegistry& registry, std::string_view type, float baseSpeed, bool running);
float MoveSpeedFor(const Entity& entity, float baseSpeed, bool running);

// The art set of a "civilian/<set>" sprite set, or "".
std::string CivilianAppearanceOf(const EntityVisual& visual);

// How the sprite is drawn: its size times `scale`, the product of "scale" of
// the type and, for a civilian art set, of "variant.<set>"; its offset plus
// `lift`, the sum of their "offset_y". An empty type leaves the sprite as it
// is (1 and 0). The scene reads this for hundreds of sprites a frame, so it
// leaves the visual uncopied; the entity is never changed.
struct SpriteTuning {
    float scale = 1.0f;
    float lift = 0.0f;
};
SpriteTuning CreatureSpriteTuning(const TuningRegistry& registry, const EntityVisual& visual, std::string_view type);
SpriteTuning CreatureSpriteTuning(const Entity& entity);

// True when the candidate is the base name or begins with it followed by "_".
bool SetNameMatches(std::string_view candidate, std::string_view baseName);

}  // namespace vantrel
