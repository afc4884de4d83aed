#pragma once

#include <cstdint>

#include "actors/creatures/creature_entity.h"
#include "core/math/vec3.h"
#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

class World;

// A creature's shot: a frost bolt (ghosts, vampire mages) or an arrow
// (archers). Flies straight without gravity until it meets a player body,
// solid geometry or the end of its lifetime; it hurts only player bodies and
// is never saved. The World owns it; `world` must be that World.
class GhostBolt : public Entity {
public:
    // The origin is normalised (an invalid one leaves the zero position);
    // `direction` must be of unit length.
    GhostBolt(World& world, const WorldPosition& origin, const Vec3& direction, float speed, int32_t damage,
              float lifetime, uint64_t shooterKey, CreatureAttackCallback hitCallback, bool arrow);

    void Update(float dt) override;

    float age = 0.0f;           // seconds flown
    bool arrow = false;
    World* world = nullptr;     // not owned
    Vec3 direction;
    float speed = 0.0f;         // units per second
    float lifetimeLeft = 0.0f;  // seconds
    int32_t damage = 0;
    uint64_t shooterKey = 0;
    CreatureAttackCallback hitCallback;  // used when the world has no hit hook

private:
    void Cue(const char* key) const;
};

}  // namespace vantrel
