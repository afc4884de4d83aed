/*
 * Runs a summoned wolf that trails its owner and fights near it. The factory at the end builds
 * one, and each Update ages it, looks for a target, then strikes, stands still or takes one step
 * towards its goal. Targets and goals are measured on the ground plane, while sight and footing
 * are settled by rays cast through the world. Damage leaves through the strike callback, and the
 * end of its life is a request to the world to retire its id.
 */
#include "actors/allies/allied_wolf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "actors/creatures/creature_entity.h"
#include "actors/creatures/heading.h"
#include "core/world/query_filter.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

// The numbers index the character clip order: 0 idle, 2 run, 4 attack.
constexpr int32_t kClipIdleWolf = 0;
constexpr int32_t kClipRunWolf = 2;
constexpr int32_t kClipAttackWolf = 4;
constexpr float kFollowDistance = 2.5f;  // without a target
constexpr float kChaseDistance = 1.5f;   // with a target
constexpr float kSightRaise = 0.5f;
constexpr float kGroundProbeRaise = 1.5f;
// Counted from the raised start, so a probe begun 1.5 above the feet ends 1.5 below them.
constexpr float kGroundProbeReach = 3.0f;
constexpr float kMaxStepHeight = 0.6f;

// Ignores height. Without a delta the result is infinity, which fails any "closer than" test and
// so reads as out of range.
float PlanarDistance(const WorldPosition& a, const WorldPosition& b) {
    Vec3 d;
    if (!a.DeltaTo(b, d)) return std::numeric_limits<float>::infinity();
    return std::hypot(d.x, d.z);
}

class AlliedWolf final : public Entity {
public:
    AlliedWolf(World& world, EntityID owner, const WorldPosition& position, int32_t damage, float lifetime,
               AllyStrikeCallback strike, AllyHostilityFilter hostile)
        : Entity(EntityType::Creature),
          world_(world),
          owner_(owner),
          lifeLeft_(lifetime),
          strikeDamage_(damage),
          strike_(std::move(strike)),
          hostile_(std::move(hostile)) {
        // Borrow a wolf's look from a creature that never joins the world.
        CreatureEntity wolf(position, position, 0, 0.0f);
        wolf.Bind(world, owner, {}, SpawnProfile(), -1);
        wolf.Configure(CreatureKind::Wolf, DefaultCreatureProfile(CreatureKind::Wolf), {});
        visual = wolf.visual;
        // Must follow the copy of the whole visual, which would overwrite the tint.
        for (int i = 0; i < 3; ++i) visual.tint[i] = kAllyTint[i];
        SetPosition(wolf.position);
        SetYaw(wolf.yaw);
        SetScale(wolf.scale);
        SetColliderOffset(wolf.colliderOffset);
        SetCollidable(true);
        mobile = true;
        solid = false;
        bodyBlocks = false;
        rayHittable = false;
    }

    void Update(float dt) override;
    // Only the lifetime runs here: the wolf doesn't move, look for targets or check its owner, and
    // the strike cooldown stands still.
    void UpdateDistant(float dt) override {
        lifeLeft_ -= dt;
        if (lifeLeft_ <= 0.0f) world_.RetireEntity(id);
    }

private:
    // The ground under a spot: the terrain, or a floor within reach below
    // `probeTop`, whichever is higher; none when neither answers.
    std::optional<float> GroundAt(const WorldPosition& spot, float probeTop) const;
    const CreatureEntity* FindTarget(const Entity& owner) const;
    void SetClip(int32_t clip, float dt);

    World& world_;
    EntityID owner_;
    float lifeLeft_;
    float strikeCooldown_ = 0.0f;
    int32_t strikeDamage_;
    AllyStrikeCallback strike_;
    AllyHostilityFilter hostile_;
};

std::optional<float> AlliedWolf::GroundAt(const WorldPosition& spot, float probeTop) const {
    std::optional<float> ground;
    if (world_.groundHeight) ground = world_.groundHeight(spot);
    Ray down;
    down.originX = spot.localX;
    down.originY = probeTop;
    down.originZ = spot.localZ;
    down.dirX = 0.0f;
    down.dirY = -1.0f;
    down.dirZ = 0.0f;
    down.tile = spot.Tile();
    RayHit hit;
    // With terrain at 2.0 and a floor hit at 2.4 the result is 2.4; where there is no terrain
    // height, the hit stands alone.
    if (world_.RayCast(down, kGroundProbeReach, hit, MakeQueryFilter(id, QueryMode::Solid)))
        ground = std::max(ground.value_or(hit.pointY), hit.pointY);
    return ground;
}

const CreatureEntity* AlliedWolf::FindTarget(const Entity& owner) const {
    const CreatureEntity* best = nullptr;
    // Starting at the sight range means a target must lie within 12 units of the wolf as well as
    // of the owner. The strict comparison below keeps the earlier entity on a tie.
    float bestDistance = kAllySightRange;
    for (const auto& entity : world_.Entities()) {
        const auto* creature = dynamic_cast<const CreatureEntity*>(entity.get());
        if (creature == nullptr || creature->retired || creature->health < 1) continue;
        if (!hostile_ || !hostile_(*creature)) continue;
        if (PlanarDistance(owner.position, creature->position) > kAllySightRange) continue;
        const float distance = PlanarDistance(position, creature->position);
        if (!(distance < bestDistance)) continue;
        // Clear sight from the wolf's head to the creature.
        Vec3 d;
        if (!position.DeltaTo(creature->position, d)) continue;
        // The ray starts 0.5 above the wolf's position, so the same amount comes off the height to
        // make it end at the creature's position. For a creature 3 units away on level ground, d
        // becomes 0.5 downwards over 3 across, a length of about 3.04.
        d.y -= kSightRaise;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A zero length has no direction to normalise; such a creature counts as seen.
        if (length > 0.0f) {
            Ray sight;
            sight.originX = position.localX;
            sight.originY = position.localY + kSightRaise;
            sight.originZ = position.localZ;
            sight.dirX = d.x / length;
            sight.dirY = d.y / length;
            sight.dirZ = d.z / length;
            sight.tile = position.Tile();
            RayHit hit;
            if (world_.RayCast(sight, length, hit, MakeQueryFilter(id, QueryMode::Solid))) continue;
        }
        best = creature;
        bestDistance = distance;
    }
    return best;
}

void AlliedWolf::SetClip(int32_t clip, float dt) {
    // Staying on a clip advances its time; a change restarts it at zero, so callers can name the
    // wanted clip on each update.
    if (visual.animationClip == clip) {
        visual.animationTime += dt;
    } else {
        visual.animationClip = clip;
        visual.animationTime = 0.0f;
    }
}

void AlliedWolf::Update(float dt) {
    const Entity* owner = world_.FindEntity(owner_);
    lifeLeft_ -= dt;
    strikeCooldown_ -= dt;
    // The null test comes first because the owner is dereferenced below. An unset observer filter
    // lets every owner pass.
    if (owner == nullptr || lifeLeft_ <= 0.0f || (world_.observerFilter && !world_.observerFilter(owner_))) {
        world_.RetireEntity(id);
        return;
    }

    const CreatureEntity* target = FindTarget(*owner);
    const WorldPosition goal = target != nullptr ? target->position : owner->position;
    const float u = PlanarDistance(position, goal);

    if (target != nullptr && u < kAllyStrikeRange) {
        if (strikeCooldown_ <= 0.0f) {
            // The id is copied and the cooldown set before the callback runs, and the target isn't
            // touched after it, so the strike may change the creature freely.
            const EntityID targetId = target->id;
            strikeCooldown_ = kAllyStrikeCooldown;
            if (strike_) strike_(targetId, strikeDamage_);
        }
        SetClip(kClipAttackWolf, dt);
        return;
    }

    const float keep = target != nullptr ? kChaseDistance : kFollowDistance;
    // Written as a negation so that NaN also ends here. An infinite distance means there is no
    // delta to steer by. A chase doesn't stop on distance, as 1.5 is less than the strike range of
    // 1.8 already ruled out above.
    if (!(u > keep) || !std::isfinite(u)) {
        SetClip(kClipIdleWolf, dt);
        return;
    }
    Vec3 d;
    // The result needs no test: a finite u shows the same call has already succeeded.
    position.DeltaTo(goal, d);
    SetYaw(HeadingYaw(d));
    // Capped at the distance left, so a long dt can't overshoot the goal. With d of 3 and 4, u is
    // 5, and a dt of 0.1 gives a step of 0.3, moving 0.18 and 0.24.
    const float step = std::min(u, kAllySpeed * dt);
    WorldPosition next = position;
    if (next.Offset(Vec3{d.x / u * step, 0.0f, d.z / u * step})) {
        const std::optional<float> ground = GroundAt(next, next.localY + kGroundProbeRaise);
        // Compared with the height before the step, in both directions: a rise or a drop of 0.6 or
        // more refuses the step, as does having no ground at all.
        if (ground && std::fabs(*ground - position.localY) < kMaxStepHeight) {
            next.localY = *ground;
            if (!world_.IsBlockedAt(id, next, false)) SetPosition(next);
        }
    }
    SetClip(kClipRunWolf, dt);
}

}  // namespace

std::unique_ptr<Entity> MakeAlliedWolf(World& world, EntityID owner, const WorldPosition& position, int32_t damage,
                                       float lifetime, AllyStrikeCallback strike, AllyHostilityFilter hostile) {
    return std::make_unique<AlliedWolf>(world, owner, position, damage, lifetime, std::move(strike),
                                        std::move(hostile));
}

}  // namespace vantrel
