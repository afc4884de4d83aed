#include "core/tuning/actor_tuning.h"

#include <algorithm>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"

namespace vantrel {

std::string CreatureTuningTypeOf(int32_t creatureKind) {
    for (const CreatureTuningType& type : CreatureTuningTypes()) {
        if (type.creatureKind == creatureKind && type.townRole.empty()) return type.key;
    }
    return {};
}

std::string TownRoleTuningType(std::string_view role) { return "npc." + std::string(role); }

std::string TuningTypeOf(const Entity& entity) {
    const auto* source = dynamic_cast<const ActorTuningSource*>(&entity);
    return source ? source->TuningType() : std::string();
}

namespace {

// The civilian appearance set within the visual's sprite set, empty for others.
std::string_view CivilianSet(const EntityVisual& visual) {
    constexpr std::string_view kPrefix = "civilian/";
    const std::string_view set = visual.spriteSet;
    return set.starts_with(kPrefix) ? set.substr(kPrefix.size()) : std::string_view{};
}

// The type an entity's tuning is read under. With nothing tuned (the game
// as shipped) every type reads the defaults, so the type's name, which
// hundreds of actors would make each frame, is not made at all.
std::string LookupTypeOf(const TuningRegistry& registry, const Entity& entity) {
    return registry.WorkingValues().empty() ? std::string() : TuningTypeOf(entity);
}

}  // namespace

float AnimationRateFor(const TuningRegistry& registry, std::string_view type, int32_t state) {
    state = std::clamp(state, 0, 7);
    return registry.Get(type, tuning_keys::kAnimation[state], false);
}

float AnimationRateFor(const Entity& entity, int32_t state) {
    const TuningRegistry& registry = TuningRegistry::Instance();
    return AnimationRateFor(registry, LookupTypeOf(registry, entity), state);
}

float MoveSpeedFor(const TuningRegistry& registry, std::string_view type, float baseSpeed, bool running) {
    return baseSpeed * registry.Get(type, running ? tuning_keys::kRun : tuning_keys::kWalk, false);
}

float MoveSpeedFor(const Entity& entity, float baseSpeed, bool running) {
    const TuningRegistry& registry = TuningRegistry::Instance();
    return MoveSpeedFor(registry, LookupTypeOf(registry, entity), baseSpeed, running);
}

std::string CivilianAppearanceOf(const EntityVisual& visual) { return std::string(CivilianSet(visual)); }

SpriteTuning CreatureSpriteTuning(const TuningRegistry& registry, const EntityVisual& visual, std::string_view type) {
    if (type.empty()) return {};
    float variantScale = 1.0f;
    float variantOffset = 0.0f;
    if (const std::string_view set = CivilianSet(visual); !set.empty()) {
        // Hundreds of sprites a frame: the type's name is made in a kept buffer.
        thread_local std::string variant;
        variant.assign("variant.").append(set);
        variantScale = registry.Get(variant, tuning_keys::kScale, false);
        variantOffset = registry.Get(variant, tuning_keys::kOffsetY, false);
    }
    return {registry.Get(type, tuning_keys::kScale, false) * variantScale,
            registry.Get(type, tuning_keys::kOffsetY, false) + variantOffset};
}

SpriteTuning CreatureSpriteTuning(const Entity& entity) {
    const TuningRegistry& registry = TuningRegistry::Instance();
    return CreatureSpriteTuning(registry, entity.visual, LookupTypeOf(registry, entity));
}

bool SetNameMatches(std::string_view candidate, std::string_view baseName) {
    if (candidate == baseName) return true;
    return candidate.size() > baseName.size() && candidate.starts_with(baseName) && candidate[baseName.size()] == '_';
}

}  // namespace vantrel
