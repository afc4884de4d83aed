#pragma once

#include <functional>

#include "core/world/entity.h"

namespace vantrel {

// What the collision queries need of a player body: a predicate naming the
// entities it passes through (a rider and the horse under it, say), consulted
// both ways by World::IsBlockedAt. The actors subsystem's player entity
// derives from this; the queries look for it only on entities of type
// PlayerBody.
class PlayerBodyHooks : public Entity {
public:
    using Entity::Entity;

    // Empty: exempts nothing.
    std::function<bool(EntityID)> collisionExemption;
};

}  // namespace vantrel
