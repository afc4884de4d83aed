/*
 * Gives a placed rock its collision shape and answers bounds, overlap and ray queries against the
 * convex pieces of a shared mesh. Queries arrive in the frame of some tile; the rock's position is
 * first brought into that frame, and a rock too far away for this reports no contact. Points and
 * rays are then moved into mesh units by undoing position, yaw and scale, so the cached mesh is
 * never copied or changed. The scale divides these values and must not be zero.
 */
#include "content/rocks/rock_entity.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;

float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

RockEntity::RockEntity(const RockPlacement& placement, bool cave)
    : RockCollider(EntityType::Scenery),
      mesh_(&RockMesh::ForVariant(placement.variant, cave)),
      rockScale_(placement.scale) {
    WorldPosition p = placement.position;
    if (p.Normalize()) SetPosition(p);
    SetYaw(placement.yaw);
    const RockMesh& m = *mesh_;
    const float s = rockScale_;
    SetScale({(m.max_x - m.min_x) * s, (m.max_y - m.min_y) * s, (m.max_z - m.min_z) * s});
    // The collider offset is a fraction of the box size. Bounds -1 to 3 at scale 2 give size 8 and
    // centre 2, so the offset is 0.25; a flat axis gets 0 instead of a division by zero. It reads
    // the entity's `scale`, so SetScale has to come first.
    auto offset = [s](float lo, float hi, float size) { return size > 0.0f ? (lo + hi) * s * 0.5f / size : 0.0f; };
    SetColliderOffset({offset(m.min_x, m.max_x, scale.x), offset(m.min_y, m.max_y, scale.y),
                       offset(m.min_z, m.max_z, scale.z)});
    SetColliderShape(ColliderShape::YawBox);
    SetCollidable(true);
    solid = true;
    visual.kind = kVisualKindRock;
    visual.material = "terrain_authored_2";
    definitionId = cave ? "wilderness_rock_cave" : "wilderness_rock";
}

// Exact inverse of the placement: subtract the position, turn by minus yaw, divide by the scale.
// At yaw 90 and scale 2, a point 2 along world x from the rock becomes z = 1.
bool RockEntity::ToRockSpace(const Vec3& p, TileCoord reference, Vec3& out) const {
    Vec3 r;
    if (!position.InTileFrame(reference, r)) return false;
    const float dx = p.x - r.x, dy = p.y - r.y, dz = p.z - r.z;
    const float phi = -yaw * kRadiansPerDegree;
    const float c = std::cos(phi), sn = std::sin(phi);
    const float s = rockScale_;
    out = {(dz * sn + dx * c) / s, dy / s, (dz * c - dx * sn) / s};
    return true;
}

// Rotation only, so a unit normal stays a unit normal; at yaw 90, mesh z turns into world x.
Vec3 RockEntity::RotateToWorld(const Vec3& v) const {
    const float psi = yaw * kRadiansPerDegree;
    const float c = std::cos(psi), sn = std::sin(psi);
    return {v.z * sn + v.x * c, v.y, v.z * c - v.x * sn};
}

bool RockEntity::ShapeBounds(TileCoord reference, Aabb& out) const {
    Vec3 c;
    if (!position.InTileFrame(reference, c)) return false;
    const RockMesh& m = *mesh_;
    const float s = rockScale_;
    // Any yaw: the farthest corner of the mesh bounds on x and z.
    const float ex = std::max(std::fabs(m.min_x), std::fabs(m.max_x));
    const float ez = std::max(std::fabs(m.min_z), std::fabs(m.max_z));
    // With farthest extents 5 and 4 at scale 1 the radius is about 6.4. The box may be wider than
    // the rock at its present yaw, but never cuts into it.
    const float r = std::hypot(ex, ez) * s;
    out = {c.x - r, c.y + m.min_y * s, c.z - r, c.x + r, c.y + m.max_y * s, c.z + r};
    return out.IsValid();
}

bool RockEntity::Overlaps(const Vec3& centre, const Vec3& half, TileCoord reference, bool cylinder) const {
    Vec3 m;
    if (!ToRockSpace(centre, reference, m)) return false;
    const float psi = yaw * kRadiansPerDegree;
    const float c = std::cos(psi), sn = std::sin(psi);
    const float s = rockScale_;
    for (const RockPiece& piece : mesh_->pieces) {
        bool separated = false;
        for (const RockFace& face : piece) {
            const Vec3& n = face.normal;
            // The tested box is aligned to the world's axes, so the normal is turned into the
            // world to measure how far the box reaches along it.
            const float nx = n.z * sn + n.x * c;
            const float nz = n.z * c - n.x * sn;
            const float reach =
                cylinder ? std::hypot(nx, nz) * half.x : std::fabs(nz) * half.z + std::fabs(nx) * half.x;
            // The left side is in mesh units and the extents are in world units, hence the
            // division by s. At scale 2, a half height of 1 against an upward face gives a limit
            // of 0.5. Exact touching counts as separated.
            if (Dot(n, m) - face.d >= (std::fabs(n.y) * half.y + reach) / s) {
                separated = true;
                break;
            }
        }
        if (!separated) return true;
    }
    return false;
}

bool RockEntity::RayHit(const Ray& ray, float maxDistance, vantrel::RayHit& hit) const {
    Vec3 o;
    if (!ToRockSpace({ray.originX, ray.originY, ray.originZ}, ray.tile, o)) return false;
    const float phi = -yaw * kRadiansPerDegree;
    const float c = std::cos(phi), sn = std::sin(phi);
    const float s = rockScale_;
    // Divided by the scale but not normalised again, so t means the same along this ray as along
    // the world ray and needs no conversion for the hit point.
    const Vec3 v{(ray.dirZ * sn + ray.dirX * c) / s, ray.dirY / s, (ray.dirZ * c - ray.dirX * sn) / s};
    float best = maxDistance;
    bool found = false;
    for (const RockPiece& piece : mesh_->pieces) {
        float tIn = 0.0f;
        // Starting from the best hit so far discards pieces that begin farther away.
        float tOut = best;
        Vec3 entering{0.0f, 0.0f, 0.0f};
        bool missed = false;
        for (const RockFace& face : piece) {
            const float den = Dot(face.normal, v);
            const float num = Dot(face.normal, o) - face.d;
            // A ray parallel to a face misses the piece if it runs outside that plane; otherwise
            // the face sets no limit.
            if (std::fabs(den) < 0.000001f) {
                if (num > 0.0f) {
                    missed = true;
                    break;
                }
                continue;
            }
            const float t = -num / den;
            // Faces met from outside raise the entry distance and the others lower the exit. A
            // piece between 2 and 5 along the ray ends with tIn 2 and tOut 5, so the hit is at 2;
            // once the exit lies before the entry, the ray has missed.
            if (den < 0.0f) {
                if (t > tIn) {
                    tIn = t;
                    entering = face.normal;
                }
            } else if (t < tOut) {
                tOut = t;
            }
            if (tOut < tIn) {
                missed = true;
                break;
            }
        }
        if (missed || tIn > best) continue;
        const Vec3 normal = RotateToWorld(entering);
        hit.id = id;
        hit.distance = tIn;
        hit.pointX = ray.originX + tIn * ray.dirX;
        hit.pointY = ray.originY + tIn * ray.dirY;
        hit.pointZ = ray.originZ + tIn * ray.dirZ;
        hit.normalX = normal.x;
        hit.normalY = normal.y;
        hit.normalZ = normal.z;
        best = tIn;
        found = true;
    }
    return found;
}

}  // namespace vantrel
