#pragma once

#include <cstdint>

#include "core/world/entity.h"

namespace vantrel {

// What World::Update needs of a creature: its behaviour state before the
// update, and a chance to emit the sound cues of the change afterwards. The
// actors subsystem's creature entity derives from this; World::Update looks
// for it only on entities of type Creature.
class CreatureStateHooks : public Entity {
public:
    using Entity::Entity;

    virtual int32_t BehaviourState() const = 0;
    virtual void EmitStateSound(World& world, const WorldPosition& before, int32_t stateBefore, float dt) = 0;
};

}  // namespace vantrel
