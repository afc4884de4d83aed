#pragma once

#include <cstdint>
#include <functional>

#include "actors/player/effect_hooks.h"
#include "core/math/ray.h"
#include "core/math/vec3.h"
#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

class World;

// The effect kind that means "none" (and, for an impact, "chosen by what was
// struck").
inline constexpr int32_t kNoEffectKind = 21;
// The dust an arrow or bolt raises where it strikes the ground.
inline constexpr int32_t kGroundDustEffect = 20;

// An arrow or spell bolt the player let fly: it moves through its World in
// steps of at most 0.2 units, stops at the first ground, geometry or body it
// meets, tells its hit callback which entity it struck, shows the impact and
// retires itself. Main thread only, driven by World::Update.
class WeaponProjectile : public Entity {
public:
    // Receives the struck entity and the projectile's damage; called once.
    using HitCallback = std::function<void(EntityID hit, int32_t damage)>;
    // False for a position the projectile may not reach (it then vanishes).
    using PositionCheck = std::function<bool(const WorldPosition&)>;

    // `direction` is normalised here; an invalid start leaves the projectile
    // at the default position. `world` must outlive the projectile (it is
    // the World that owns it).
    WeaponProjectile(World& world, EntityID owner, const WorldPosition& start, const Vec3& direction, float speed,
                     int32_t damage, float lifetime, HitCallback onHit, PositionCheck positionCheck);

    void Update(float dt) override;

    int32_t coreEffect = kNoEffectKind;    // looping billboard while the visual kind is 0
    int32_t trailEffect = kNoEffectKind;   // left behind every 0.07 s
    int32_t impactEffect = kNoEffectKind;  // kNoEffectKind: by the struck material
    float flightTime = 0.0f;               // seconds since launch
    float trailTimer = 0.0f;               // seconds since the last trail effect
    World& world;
    EntityID owner = 0;  // never struck by its own projectile
    Vec3 direction;      // unit length
    float speed = 0.0f;  // units per second
    float lifeLeft = 0.0f;
    int32_t damage = 0;
    HitCallback onHit;
    PositionCheck positionCheck;
    EffectHooks effects;  // where the impact and the trail are shown

private:
    void Impact(const WorldPosition& at, const RayHit& hit, int32_t kind);
};

}  // namespace vantrel
