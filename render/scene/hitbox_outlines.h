#pragma once

#include <cstdint>

#include "core/world/static_box.h"

namespace vantrel {

class Entity;
class World;

// The collider box of an entity that has a tuning type, relative to the
// entity's origin (world axes, units). False for an entity without a tuning
// type or without a collider (not collidable, retired, no size).
bool HitboxRelativeToOrigin(const Entity& entity, Aabb& out);

// The Developer Lab's hitboxes: the 12 edges of the collider box of every
// live entity with a visual and a tuning type, as lines in (1, 0.8, 0.1)
// with texturing and the depth test off, so that they show through what
// stands in front. The collider box is axis-aligned in the world, so each is
// drawn at its entity's position without the entity's turn or scale. Main
// thread, inside the scene's camera-tile modelview; the depth test is on
// again afterwards. Returns the number of boxes drawn.
uint32_t DrawHitboxOutlines(const World& world, const Entity* camera);

}  // namespace vantrel
