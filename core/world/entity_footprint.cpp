#include "core/world/entity_footprint.h"

#include <algorithm>
#include <cmath>

#include "core/world/collider.h"
#include "core/world/collision_shapes.h"

namespace vantrel {

double FootprintPad(double worldMagnitude) { return 0.01 + worldMagnitude * 1e-14; }

GroundRect WorldRect(TileCoord tile, float minX, float maxX, float minZ, float maxZ) {
    const double ox = static_cast<double>(tile.x) * 128.0;
    const double oz = static_cast<double>(tile.z) * 128.0;
    GroundRect r{ox + minX, ox + maxX, oz + minZ, oz + maxZ};
    const double pad = FootprintPad(std::max({std::fabs(r.minX), std::fabs(r.maxX), std::fabs(r.minZ), std::fabs(r.maxZ)}));
    r.minX -= pad;
    r.maxX += pad;
    r.minZ -= pad;
    r.maxZ += pad;
    return r;
}

bool EntityFootprint(const Entity& e, GroundRect& out) {
    if (e.retired) return false;
    // Measured from the tile the entity is really in, so that the floats stay
    // small even when its locals were left far outside their tile.
    WorldPosition at = e.position;
    at.Normalize();
    const TileCoord tile = at.Tile();
    bool any = false;
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    auto join = [&](float x0, float x1, float z0, float z1) {
        if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(z0) && std::isfinite(z1))) return;
        if (!any) {
            minX = x0, maxX = x1, minZ = z0, maxZ = z1;
            any = true;
            return;
        }
        minX = std::min(minX, x0), maxX = std::max(maxX, x1);
        minZ = std::min(minZ, z0), maxZ = std::max(maxZ, z1);
    };
    ColliderBox box;
    if (ColliderBoxOf(e, tile, box)) {
        const Aabb b = BoundsOf(box);
        // As a mover the entity is a cylinder of radius scale.x / 2 about its
        // centre, which a turned box's bounds need not cover.
        const float r = e.scale.x / 2.0f;
        const float hx = std::max((b.maxX - b.minX) / 2.0f, r);
        const float hz = std::max((b.maxZ - b.minZ) / 2.0f, r);
        join(box.centre.x - hx, box.centre.x + hx, box.centre.z - hz, box.centre.z + hz);
    }
    // Shapes count whatever their visual kind, so that the footprint never
    // depends on a field outside the entity's indexed pose.
    Aabb shape;
    if (const StructureCollider* s = e.StructureShape(); s && s->ShapeBounds(tile, shape)) {
        join(shape.minX, shape.maxX, shape.minZ, shape.maxZ);
    } else if (const RockCollider* rock = e.RockShape(); rock && rock->ShapeBounds(tile, shape)) {
        join(shape.minX, shape.maxX, shape.minZ, shape.maxZ);
    }
    if (!any) return false;
    out = WorldRect(tile, minX, maxX, minZ, maxZ);
    return true;
}

}  // namespace vantrel
