/*
 * Checks that a RockEntity answers rays, overlaps and bounds from the RockMesh chosen by its
 * variant and cave flag. Test points come from the mesh itself: InsidePoint gives a point in mesh
 * space, and RotateToWorld, the scale and the position carry it into the world. Queries name a
 * reference tile, so the same local coordinates can hit or miss depending on the tile. The last
 * test asks through World instead of calling the entity directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/rocks/rock_entity.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

RockPlacement At(int64_t tileX, float x, float y, float z, float yaw = 0.0f, float scale = 1.0f, uint32_t variant = 0) {
    RockPlacement p;
    p.position.tileX = tileX;
    p.position.localX = x;
    p.position.localY = y;
    p.position.localZ = z;
    p.yaw = yaw;
    p.scale = scale;
    p.variant = variant;
    return p;
}

// A point strictly inside the first piece: the mean of its vertices.
Vec3 InsidePoint(const RockMesh& mesh) {
    Vec3 sum;
    int n = 0;
    // A vertex shared by several faces is added once for each. That shifts the mean, but it
    // remains a positively weighted average of the hull's vertices and so stays inside a convex
    // piece.
    for (const RockFace& face : mesh.pieces.front()) {
        for (const Vec3& v : face.vertices) {
            sum = {sum.x + v.x, sum.y + v.y, sum.z + v.z};
            ++n;
        }
    }
    return {sum.x / n, sum.y / n, sum.z / n};
}

// The direction is scaled to unit length so that hit distances are in world units; d must not be
// zero. The origin is local to the given tile.
Ray RayFrom(const Vec3& o, const Vec3& d, TileCoord tile = {}) {
    const float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    Ray r;
    r.originX = o.x, r.originY = o.y, r.originZ = o.z;
    r.dirX = d.x / l, r.dirY = d.y / l, r.dirZ = d.z / l;
    r.tile = tile;
    return r;
}

TEST(RockEntity, BuiltFromPlacementAndCaveFlag) {
    const RockEntity boulder(At(0, 10.0f, 2.0f, -5.0f, 30.0f, 0.9f, 3), false);
    // ForVariant hands out cached meshes, so comparing addresses shows that the entity shares the
    // cached one.
    EXPECT_EQ(&boulder.Mesh(), &RockMesh::ForVariant(3, false));
    EXPECT_EQ(boulder.definitionId, "wilderness_rock");
    EXPECT_EQ(boulder.visual.kind, kVisualKindRock);
    EXPECT_EQ(boulder.visual.material, "terrain_authored_2");
    EXPECT_TRUE(boulder.collidable && boulder.solid && boulder.rayHittable);
    EXPECT_EQ(boulder.colliderShape, ColliderShape::YawBox);
    const RockMesh& m = boulder.Mesh();
    EXPECT_FLOAT_EQ(boulder.scale.y, (m.max_y - m.min_y) * 0.9f);
    // The offset is stored as a fraction of the scale, so the product is the shift from the
    // position to the middle of the rock. With min_y -2.8, max_y 3.2 and scale 0.9 that is 0.4 *
    // 0.9 * 0.5 = 0.18.
    EXPECT_FLOAT_EQ(boulder.colliderOffset.y * boulder.scale.y, (m.min_y + m.max_y) * 0.9f * 0.5f);

    // The cave flag overrides the variant: 0 and 4 both end at the one cave mesh.
    for (uint32_t variant : {0u, 4u}) {
        const RockEntity cave(At(0, 0, 0, 0, 0, 1, variant), true);
        EXPECT_EQ(&cave.Mesh(), &RockMesh::ForVariant(0, true));
        EXPECT_EQ(cave.definitionId, "wilderness_rock_cave");
    }
}

TEST(RockEntity, RaysStartInsideMissAwayAndIgnoreFarRocks) {
    for (float yaw : {0.0f, 70.0f, 215.0f}) {
        const RockEntity rock(At(0, 3.0f, 1.0f, 2.0f, yaw, 1.1f, 2), false);
        const Vec3 inside = InsidePoint(rock.Mesh());
        // Mesh space to the world: turn by the yaw, scale, then move.
        const Vec3 turned = rock.RotateToWorld(inside);
        const Vec3 start{3.0f + turned.x * 1.1f, 1.0f + turned.y * 1.1f, 2.0f + turned.z * 1.1f};
        RayHit hit;
        ASSERT_TRUE(rock.RayHit(RayFrom(start, {0.3f, 0.1f, 1.0f}), 50.0f, hit)) << yaw;
        // A ray that starts inside the rock hits at once, at distance 0, with no surface to take a
        // normal from.
        EXPECT_EQ(hit.distance, 0.0f);
        EXPECT_EQ(hit.normalX, 0.0f);
        EXPECT_EQ(hit.normalY, 0.0f);

        // From outside toward the centre: a hit on the surface with an outward normal.
        const Vec3 outside{start.x - 30.0f, start.y, start.z};
        ASSERT_TRUE(rock.RayHit(RayFrom(outside, {1, 0, 0}), 50.0f, hit));
        EXPECT_GT(hit.distance, 0.0f);
        EXPECT_LT(hit.distance, 30.0f);
        // The ray travels towards +x, so the face it meets must look back towards -x.
        EXPECT_LT(hit.normalX, 0.0f);
        EXPECT_NEAR(hit.pointX, outside.x + hit.distance, 1e-4f);
        EXPECT_FALSE(rock.RayHit(RayFrom(outside, {-1, 0, 0}), 50.0f, hit));  // pointing away
        EXPECT_FALSE(rock.RayHit(RayFrom(outside, {1, 0, 0}), 10.0f, hit));   // stops short
    }

    // A rock 20 tiles east does not stand at the reference tile's centre.
    const RockEntity far(At(20, 0.0f, 0.0f, 0.0f), false);
    // With no yaw, scale 1 and a position at the tile's origin, mesh coordinates can be used
    // directly as local ones.
    const Vec3 inside = InsidePoint(far.Mesh());
    RayHit hit;
    EXPECT_FALSE(far.RayHit(RayFrom(inside, {0, 0, 1}), 50.0f, hit));
    EXPECT_FALSE(far.Overlaps(inside, {0.5f, 0.5f, 0.5f}, {0, 0}, false));
    EXPECT_FALSE(far.Overlaps(inside, {0.5f, 0.9f, 0.5f}, {0, 0}, true));
    Aabb bounds;
    // From 20 tiles away even the bounds are refused, so callers must check the result before
    // reading them.
    EXPECT_FALSE(far.ShapeBounds({0, 0}, bounds));
    // Seen from its own tile it is solid.
    EXPECT_TRUE(far.RayHit(RayFrom(inside, {0, 0, 1}, {20, 0}), 50.0f, hit));
    EXPECT_TRUE(far.Overlaps(inside, {0.5f, 0.5f, 0.5f}, {20, 0}, false));
}

TEST(RockEntity, CylinderAndBoxOverlapStayWithinTheShapeBounds) {
    const RockEntity rock(At(0, -4.0f, 0.0f, 6.0f, 40.0f, 1.0f, 1), false);
    Aabb b;
    ASSERT_TRUE(rock.ShapeBounds({0, 0}, b));
    const float midY = (b.minY + b.maxY) / 2.0f;
    // The half width of 0.4 against an offset of 0.41 leaves a gap of 0.01 at the sides. Above,
    // the half height of 0.9 against 1.0 leaves 0.1.
    const Vec3 half{0.4f, 0.9f, 0.4f};
    // Just beyond the bounds on each side: nothing.
    for (const Vec3& c : {Vec3{b.maxX + 0.41f, midY, 6.0f}, Vec3{b.minX - 0.41f, midY, 6.0f},
                          Vec3{-4.0f, midY, b.maxZ + 0.41f}, Vec3{-4.0f, b.maxY + 1.0f, 6.0f}}) {
        EXPECT_FALSE(rock.Overlaps(c, half, {0, 0}, true));
        EXPECT_FALSE(rock.Overlaps(c, half, {0, 0}, false));
    }
    // Moved inwards onto the rock: overlapping.
    const Vec3 turned = rock.RotateToWorld(InsidePoint(rock.Mesh()));
    // The scale is 1 and the height 0 here, so only the turn and the x and z offsets are applied.
    const Vec3 inside{-4.0f + turned.x, turned.y, 6.0f + turned.z};
    EXPECT_TRUE(rock.Overlaps(inside, half, {0, 0}, true));
    EXPECT_TRUE(rock.Overlaps(inside, half, {0, 0}, false));
    // A cylinder walked in from the east meets the rock before reaching its centre.
    bool met = false;
    // The walk starts 1.0 beyond the bounds, clear of the 0.4 radius, and goes in steps of 0.05.
    // It ends at the first contact, or fails on reaching the inner point.
    for (float x = b.maxX + 1.0f; x > inside.x && !met; x -= 0.05f) {
        met = rock.Overlaps({x, inside.y, inside.z}, half, {0, 0}, true);
    }
    EXPECT_TRUE(met);
}

TEST(RockEntity, WorldQueriesGoThroughTheHull) {
    World world;
    auto owned = std::make_unique<RockEntity>(At(0, 0.0f, 0.0f, 0.0f), false);
    // The world takes ownership on the next line, so a plain pointer is kept for reading the id
    // and mesh.
    RockEntity* rock = owned.get();
    world.AddEntity(std::move(owned));
    const Vec3 inside = InsidePoint(rock->Mesh());
    RayHit hit;
    ASSERT_TRUE(world.RayCast(RayFrom({inside.x, inside.y, inside.z - 40.0f}, {0, 0, 1}), 60.0f, hit,
                              MakeQueryFilter(0, QueryMode::Solid)));
    EXPECT_EQ(hit.id, rock->id);
    EXPECT_GT(hit.distance, 20.0f);
    const Aabb box{inside.x - 0.2f, inside.y - 0.2f, inside.z - 0.2f,
                   inside.x + 0.2f, inside.y + 0.2f, inside.z + 0.2f};
    // Comparing with a list of one also fails if the same rock is reported twice.
    EXPECT_EQ(world.OverlapBox(MakeQueryFilter(0, QueryMode::Solid), box, {0, 0}), std::vector<EntityID>{rock->id});
}

}  // namespace
}  // namespace vantrel
