/*
 * Puts simple entities into a World and supplies shapes whose collision answers can be worked out
 * by hand. Add gives the world ownership and returns a borrowed pointer, which AddBox and AddMover
 * then set up. TestStructure answers each query by converting its parts to boxes in the caller's
 * tile frame, while TestRock uses the geometry of a sphere. Whatever cannot be expressed in that
 * frame counts as absent.
 */
#pragma once

// Small entities shared by the collision, movement and door tests: plain
// boxes, and test shapes for the structure and rock interfaces.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/world/collider.h"
#include "core/world/collision_shapes.h"
#include "core/world/world.h"

namespace vantrel::testing {

// The returned pointer is borrowed: it is good only as long as the world keeps the entity.
template <typename T = Entity, typename... Args>
T* Add(World& world, Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    world.AddEntity(std::move(owned));
    return raw;
}

// Coordinates are stored as given, without normalising them into the tile.
inline WorldPosition Local(float x, float y, float z, int64_t tileX = 0, int64_t tileZ = 0) {
    WorldPosition p;
    p.tileX = tileX;
    p.tileZ = tileZ;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    return p;
}

// A solid, collidable box of the given size centred at p.
inline Entity* AddBox(World& world, const WorldPosition& p, Vec3 size, EntityType type = EntityType::Scenery) {
    Entity* e = Add(world, type);
    e->SetPosition(p);
    e->SetScale(size);
    e->SetCollidable(true);
    e->solid = true;
    return e;
}

// A mover shaped like the player's body: its reference point is its eye,
// 1.65 above its feet, under a 0.5 x 1.65 x 0.5 box.
inline Entity* AddMover(World& world, const WorldPosition& eye, EntityType type = EntityType::Creature) {
    Entity* e = Add(world, type);
    e->SetPosition(eye);
    e->SetScale({0.5f, 1.65f, 0.5f});
    // The offset is a fraction of the scale: -0.5 * 1.65 puts the box's centre 0.825 below the
    // eye. With the eye at 1.65 the box spans 0 to 1.65.
    e->SetColliderOffset({0.0f, -0.5f, 0.0f});
    e->SetCollidable(true);
    e->mobile = true;
    return e;
}

// Only builds the box; the caller still has to add it to a world.
inline StaticBox Wall(const WorldPosition& centre, Vec3 size) {
    StaticBox b;
    b.centre = centre;
    b.size = size;
    b.material = "stone";
    return b;
}

// Parts are turned boxes; supports are their tops.
class TestStructure : public StructureCollider {
public:
    TestStructure() : StructureCollider(EntityType::Scenery) {
        visual.kind = kVisualKindSettlementStructure;
        SetColliderShape(ColliderShape::YawBox);
        SetCollidable(true);
        solid = true;
    }
    const std::vector<PartBox>& PartBoxes() const override { return parts; }
    // Joins the boxes of all parts that reach the reference frame. With no such part it returns
    // false and leaves out untouched.
    bool ShapeBounds(TileCoord reference, Aabb& out) const override {
        bool any = false;
        for (const auto& part : parts) {
            ColliderBox box;
            if (!PartBoxOf(*this, part, reference, box)) continue;
            const Aabb b = BoundsOf(box);
            // The first box replaces whatever the caller had in out, which would otherwise widen
            // the result.
            if (!any) out = b;
            out = {std::min(out.minX, b.minX), std::min(out.minY, b.minY), std::min(out.minZ, b.minZ),
                   std::max(out.maxX, b.maxX), std::max(out.maxY, b.maxY), std::max(out.maxZ, b.maxZ)};
            any = true;
        }
        return any;
    }
    bool BlocksCylinder(const WorldPosition& foot, float radius, float height) const override {
        for (const auto& part : parts) {
            ColliderBox box;
            // The foot's own tile is the frame, so its local coordinates can be used as they are.
            if (PartBoxOf(*this, part, foot.Tile(), box) &&
                CylinderHitsBox({foot.localX, foot.localY, foot.localZ, radius, height}, box)) {
                return true;
            }
        }
        return false;
    }
    // Finds the highest top under the disc. The height of p is not considered, so a part far above
    // it counts too.
    bool GroundHeightAt(const WorldPosition& p, float radius, float& height) const override {
        bool any = false;
        for (const auto& part : parts) {
            ColliderBox box;
            if (!PartBoxOf(*this, part, p.Tile(), box)) continue;
            // Any part under the disc's centre, within its radius, supports it.
            if (!CylinderHitsBox({p.localX, box.centre.y - box.half.y, p.localZ, radius, 2 * box.half.y}, box)) continue;
            const float top = box.centre.y + box.half.y;
            // The first part sets the height whatever value the caller passed in.
            if (!any || top > height) height = top;
            any = true;
        }
        return any;
    }
    bool SweepCircle(const Ray& ray, float maxDistance, RayHit& hit) const override {
        ++sweeps;
        (void)ray, (void)maxDistance, (void)hit;
        return false;  // the part boxes answer rays in these tests
    }

    std::vector<PartBox> parts;
    // Counts calls to SweepCircle, which is const, hence mutable.
    mutable int sweeps = 0;
};

// A ball of `radius` around the entity's position.
class TestRock : public RockCollider {
public:
    explicit TestRock(float radius) : RockCollider(EntityType::Scenery), radius(radius) {
        visual.kind = kVisualKindRock;
        SetCollidable(true);
        solid = true;
        // The scale is the diameter on each axis. It is set only here, so changing radius later
        // would leave it behind.
        SetScale({2 * radius, 2 * radius, 2 * radius});
    }
    bool ShapeBounds(TileCoord reference, Aabb& out) const override {
        Vec3 c;
        if (!position.InTileFrame(reference, c)) return false;
        out = {c.x - radius, c.y - radius, c.z - radius, c.x + radius, c.y + radius, c.z + radius};
        return true;
    }
    bool Overlaps(const Vec3& centre, const Vec3& half, TileCoord reference, bool cylinder) const override {
        (void)cylinder;  // the ball test is close enough for a cylinder here
        Vec3 c;
        if (!position.InTileFrame(reference, c)) return false;
        // The clamp finds the point of the box nearest to the ball's centre. Touching is not
        // overlapping: with radius 1 at 0 and a box from 1 to 2, the distance is 1 and the strict
        // comparison fails.
        const float dx = c.x - std::clamp(c.x, centre.x - half.x, centre.x + half.x);
        const float dy = c.y - std::clamp(c.y, centre.y - half.y, centre.y + half.y);
        const float dz = c.z - std::clamp(c.z, centre.z - half.z, centre.z + half.z);
        return dx * dx + dy * dy + dz * dz < radius * radius;
    }
    // The hit type needs its namespace because this method's name hides it inside the class.
    bool RayHit(const Ray& ray, float maxDistance, vantrel::RayHit& hit) const override {
        Vec3 c;
        if (!position.InTileFrame(ray.tile, c)) return false;
        const float ox = ray.originX - c.x, oy = ray.originY - c.y, oz = ray.originZ - c.z;
        // Solves for the crossings with the sphere, assuming a unit direction. From x = -5 towards
        // a ball of radius 1 at 0: b = -5, disc = 25 - 24 = 1, so the crossings are at 4 and 6.
        const float b = ox * ray.dirX + oy * ray.dirY + oz * ray.dirZ;
        const float disc = b * b - (ox * ox + oy * oy + oz * oz - radius * radius);
        // A negative far crossing means the whole ball lies behind the origin.
        if (disc < 0.0f || -b + std::sqrt(disc) < 0.0f) return false;
        // From inside the ball the near crossing is negative, so the distance becomes 0.
        const float t = std::max(0.0f, -b - std::sqrt(disc));
        if (t > maxDistance) return false;
        hit.distance = t;
        // The normal is simply up, not the sphere's own. The other fields of hit keep the caller's
        // values.
        hit.normalY = 1.0f;
        return true;
    }

    float radius;
};

}  // namespace vantrel::testing
