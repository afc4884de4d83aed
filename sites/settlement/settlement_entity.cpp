/*
 * Gives a settlement building its outdoor collision: an enclosing box, the shell's part boxes and
 * gabled roofs computed from the wings. The constructor derives all of this once from its copy of
 * the building, and the queries afterwards only read it. Queries turn world positions or rays into
 * building-local axes, work on the unrotated wings there, and turn results back where needed. Two
 * height origins are in play: wings and shell boxes are measured from the floor, while the
 * entity's own position is half a wall height above it.
 */
#include "sites/settlement/settlement_entity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/world/collider.h"
#include "core/world/entity_visual.h"
#include "sites/building/settlement_building.h"

namespace vantrel {
namespace {

// Offsets of a point from a wing's rectangle, and its place across the roof's slope.
struct WingOffsets {
    double ox = 0.0;      // outside distance along local x (0 inside)
    double oz = 0.0;      // along local z
    double across = 0.0;  // offset from the ridge line across the slope
    double span = 0.0;    // half span across the slope
    double beyond = 0.0;  // outside distance along the ridge
};

// With a wing 10 wide at x = 0, a point at lx = 7 gives ox = 2. For an unturned roof it also gives
// across = 7 and span = 5. Across keeps its sign and is not clamped to the wing, unlike the
// outside distances.
WingOffsets OffsetsOf(const BuildingWing& w, bool roofTurned, double lx, double lz) {
    WingOffsets o;
    o.ox = std::max(std::fabs(lx - w.x) - w.width / 2.0, 0.0);
    o.oz = std::max(std::fabs(lz - w.z) - w.depth / 2.0, 0.0);
    // Unturned roofs slope across local x (ridge along z); turned ones across z.
    o.across = roofTurned ? lz - w.z : lx - w.x;
    o.span = roofTurned ? w.depth / 2.0 : w.width / 2.0;
    o.beyond = roofTurned ? o.ox : o.oz;
    return o;
}

}  // namespace

SettlementEntity::SettlementEntity(const SettlementBuilding& building)
    : StructureCollider(EntityType::Scenery), building_(building), wings_(building.ShapeWings()), shell_(building.ShellParts()) {
    const float h = building_.height;
    WorldPosition raised = building_.position;
    if (raised.Offset({0.0f, h / 2.0f, 0.0f})) SetPosition(raised);

    float sy = 0.0f;
    float f = 0.0f;
    if (!building_.HasInterior()) {
        sy = h + 1.2f;
        f = 0.2f / sy;
        sy = h + 2.0f;
    } else {
        // The box runs from the floor to the highest ridge. The offset is a fraction of the scale,
        // hence the last division: h = 4 and a ridge at 7 give sy = 7 and f = 1.5 / 7, which puts
        // the box centre at 2 + 1.5 = 3.5.
        sy = h;
        for (const BuildingWing& w : wings_) sy = std::max(sy, w.wallHeight + w.roofHeight);
        f = (sy - h) / 2.0f / sy;
    }
    if (building_.raisedFoundation) {
        // Extends the box downwards while its top stays put, so the centre drops by half the
        // depth. Continuing with sy = 7 and an offset of 1.5, a depth of 2 gives a height of 9 and
        // an offset of 0.5, so the box spans -2 to 7.
        const float depth = building_.foundationDepth;
        const float grown = sy + depth;
        f = (sy * f - depth / 2.0f) / grown;
        sy = grown;
    }
    SetScale({building_.width, sy, building_.depth});
    SetColliderOffset({0.0f, f, 0.0f});
    if (building_.raisedFoundation && building_.style == kGateTowerStyle) {
        // The collider also spans the gate arch beside the tower, 12.5 along local x.
        SetScale({32.0f, scale.y, scale.z});
        // The offset is again a fraction of the scale: 0.390625 * 32 = 12.5. This has to follow
        // the general offset above, whose y and z it keeps.
        SetColliderOffset({0.390625f, colliderOffset.y, colliderOffset.z});
    }
    SetYaw(building_.rotation);
    SetColliderShape(ColliderShape::YawBox);
    SetCollidable(true);
    solid = true;
    visual.kind = kVisualKindSettlementStructure;
    definitionId = "settlement_exterior";

    parts_.reserve(shell_.size());
    for (const ShellBox& b : shell_) {
        // Shell boxes are measured from the floor and parts from the raised entity position, so
        // half the wall height comes off.
        parts_.push_back({{b.centreX, b.centreY - h / 2.0f, b.centreZ}, {b.sizeX, b.sizeY, b.sizeZ}});
    }
}

// Undoes the building's rotation about its footprint centre. At a quarter turn, a point 1 unit
// along world x comes out as lx = 0, lz = 1. SweepCircle applies the same rotation to rays and its
// inverse to normals, so the signs in all three places must agree.
void SettlementEntity::ToLocal(const WorldPosition& p, double& lx, double& lz) const {
    const double dx = p.WorldX() - building_.position.WorldX();
    const double dz = p.WorldZ() - building_.position.WorldZ();
    const double r = RotationRadians(building_.rotation);
    lx = dx * std::cos(r) - dz * std::sin(r);
    lz = dx * std::sin(r) + dz * std::cos(r);
}

bool SettlementEntity::RoofTop(double lx, double lz, float radius, float& top) const {
    const double r = radius;
    const double floor = building_.position.localY;
    bool touched = false;
    double best = 0.0;
    for (const BuildingWing& w : wings_) {
        const WingOffsets o = OffsetsOf(w, building_.roofTurned != 0, lx, lz);
        if (o.ox * o.ox + o.oz * o.oz > r * r) continue;
        // Half the disc's width across the slope, at the point where the disc comes nearest the
        // wing along the ridge. The disc's highest contact is that much closer to the ridge than
        // its centre is.
        const double c = std::sqrt(std::max(r * r - o.beyond * o.beyond, 0.0));
        // With walls 3, roof 2, span 4, across 3 and c = 1, the contact is 2 from the ridge, so
        // the height is 3 + 2 * 0.5 = 4 above the floor. For a disc that touches the wing, the
        // result does not fall below the eaves. Span must not be zero.
        const double t = floor + w.wallHeight + w.roofHeight * (1.0 - std::max(std::fabs(o.across) - c, 0.0) / o.span);
        // The flag, not the value, marks the first wing, because roof heights can be negative.
        if (!touched || t > best) best = t;
        touched = true;
    }
    if (touched) top = static_cast<float>(best);
    return touched;
}

// The height of p is not considered: a point beneath the roof gets the same answer as one above
// it.
bool SettlementEntity::GroundHeightAt(const WorldPosition& p, float radius, float& height) const {
    if (!building_.HasInterior() || wings_.empty()) return false;
    double lx = 0.0, lz = 0.0;
    ToLocal(p, lx, lz);
    return RoofTop(lx, lz, radius, height);
}

bool SettlementEntity::BlocksCylinder(const WorldPosition& bottomCentre, float radius, float height) const {
    double lx = 0.0, lz = 0.0;
    ToLocal(bottomCentre, lx, lz);
    float top = 0.0f;
    // The 0.002 tolerance keeps a body resting on the roof from being blocked by the surface that
    // carries it.
    if (building_.HasInterior() && RoofTop(lx, lz, radius, top) && bottomCentre.localY < top - 0.002f) {
        // Reaching above the eaves of a wing under the disc is reaching into its roof.
        const double r = radius;
        const double above = bottomCentre.localY - building_.position.localY;
        for (const BuildingWing& w : wings_) {
            const WingOffsets o = OffsetsOf(w, building_.roofTurned != 0, lx, lz);
            // With walls 3 high, a body 1.8 tall standing 0.5 above the floor reaches 2.3 and
            // passes this test, but at 1.5 it reaches 3.3 and is blocked. The distance test is
            // strict, unlike RoofTop's, so a disc just touching a wing's edge is not blocked by
            // its roof.
            if (o.ox * o.ox + o.oz * o.oz < r * r && above + height > w.wallHeight) return true;
        }
    }
    // Walls, plinths, battlements and turrets are the shell's solid parts.
    Vec3 local;
    // Cylinder and part boxes must share one tile frame for the comparison below, so both use the
    // cylinder's own tile.
    if (!bottomCentre.InTileFrame(bottomCentre.Tile(), local)) return false;
    Cylinder c;
    c.x = local.x;
    c.z = local.z;
    c.bottom = bottomCentre.localY;
    c.radius = radius;
    c.height = height;
    for (const PartBox& part : parts_) {
        ColliderBox box;
        if (PartBoxOf(*this, part, bottomCentre.Tile(), box) && CylinderHitsBox(c, box)) return true;
    }
    return false;
}

bool SettlementEntity::ShapeBounds(TileCoord reference, Aabb& out) const {
    Vec3 centre;
    if (!building_.position.InTileFrame(reference, centre)) return false;
    // Turned parts stay within the circle through their farthest corners.
    double reach = 0.0;
    // Both start at 0, the floor, so the bounds include floor level even if no box touches it.
    // Parts below the floor make low negative.
    double low = 0.0, high = 0.0;
    for (const ShellBox& b : shell_) {
        reach = std::max(reach, std::hypot(std::fabs(b.centreX) + b.sizeX / 2.0, std::fabs(b.centreZ) + b.sizeZ / 2.0));
        low = std::min(low, static_cast<double>(b.centreY - b.sizeY / 2.0f));
        high = std::max(high, static_cast<double>(b.centreY + b.sizeY / 2.0f));
    }
    for (const BuildingWing& w : wings_) {
        // For a wing 10 by 8 at x = 3, z = 0 the farthest corner is hypot(8, 4), about 8.94, from
        // the centre. That radius holds for any rotation.
        reach = std::max(reach, std::hypot(std::fabs(w.x) + w.width / 2.0, std::fabs(w.z) + w.depth / 2.0));
        high = std::max(high, static_cast<double>(w.wallHeight + w.roofHeight));
    }
    const float floor = centre.y;
    out.minX = static_cast<float>(centre.x - reach);
    out.maxX = static_cast<float>(centre.x + reach);
    out.minZ = static_cast<float>(centre.z - reach);
    out.maxZ = static_cast<float>(centre.z + reach);
    out.minY = floor + static_cast<float>(low);
    out.maxY = floor + static_cast<float>(high);
    return out.IsValid();
}

bool SettlementEntity::SweepCircle(const Ray& ray, float maxDistance, RayHit& hit) const {
    if (!building_.HasInterior()) return false;
    Vec3 building;
    if (!building_.position.InTileFrame(ray.tile, building)) return false;
    const double r = RotationRadians(building_.rotation);
    const double cr = std::cos(r), sr = std::sin(r);
    // The ray in building-local axes, measured from the footprint centre.
    const double ox = ray.originX - building.x, oz = ray.originZ - building.z;
    const double o[3] = {ox * cr - oz * sr, static_cast<double>(ray.originY) - building_.position.localY, ox * sr + oz * cr};
    // Rotation preserves length, so a t found in local axes is also valid along the world ray.
    const double v[3] = {ray.dirX * cr - ray.dirZ * sr, static_cast<double>(ray.dirY), ray.dirX * sr + ray.dirZ * cr};
    const bool turned = building_.roofTurned != 0;
    const int slopeAxis = turned ? 2 : 0;  // local axis across the slope
    const int ridgeAxis = turned ? 0 : 2;  // local axis along the ridge

    // Shrinks with each accepted hit, so later surfaces count only if they are at least as near.
    double best = maxDistance;
    bool found = false;
    double normal[3] = {0.0, 0.0, 0.0};
    for (const BuildingWing& w : wings_) {
        const double centre[3] = {w.x, 0.0, w.z};
        const double span = turned ? w.depth / 2.0 : w.width / 2.0;
        const double length = turned ? w.width / 2.0 : w.depth / 2.0;
        const double eaves = w.wallHeight, ridge = w.wallHeight + w.roofHeight;
        // Roof drop per unit of distance from the ridge.
        const double g = w.roofHeight / span;
        auto inRectangle = [&](const double* p, double grow) {
            return std::fabs(p[slopeAxis] - centre[slopeAxis]) <= span + grow &&
                   std::fabs(p[ridgeAxis] - centre[ridgeAxis]) <= length + grow;
        };
        for (int k = -1; k <= 1; k += 2) {
            // The slope on side k: y = ridge - k g (offset across the slope).
            const double denom = v[1] + k * g * v[slopeAxis];
            if (std::fabs(denom) >= 1e-6) {
                // Puts the ray into the slope's equation and solves for t. Straight down from y =
                // 10, at offset 2 on side k = 1 with ridge 5 and g = 0.5, it gives (5 - 1 - 10) /
                // -1 = 6, a hit at y = 4. Nearly parallel rays are skipped above to avoid dividing
                // by almost zero.
                const double t = (ridge - k * g * (o[slopeAxis] - centre[slopeAxis]) - o[1]) / denom;
                const double p[3] = {o[0] + t * v[0], o[1] + t * v[1], o[2] + t * v[2]};
                // Each slope's plane continues past the ridge, so a hit must be on side k. The
                // 0.001 slack keeps a ray aimed at the ridge from slipping between the two slopes.
                if (t >= 0.0 && t <= best && k * (p[slopeAxis] - centre[slopeAxis]) >= -0.001 && inRectangle(p, 0.001)) {
                    best = t;
                    found = true;
                    double n[3] = {0.0, 1.0, 0.0};
                    // The normal points up and outwards even when the ray arrives from beneath.
                    // For g = 0.5 it is about 0.447 across and 0.894 up.
                    n[slopeAxis] = k * g;
                    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                    for (int i = 0; i < 3; ++i) normal[i] = n[i] / len;
                }
            }
            // The gable end at this end of the ridge.
            if (std::fabs(v[ridgeAxis]) > 0.0) {
                const double plane = centre[ridgeAxis] + k * length;
                const double t = (plane - o[ridgeAxis]) / v[ridgeAxis];
                const double p[3] = {o[0] + t * v[0], o[1] + t * v[1], o[2] + t * v[2]};
                const double u = std::fabs(p[slopeAxis] - centre[slopeAxis]);
                // Accepts the triangle between eaves and ridge: with roof 2 and span 4, a point 2
                // from the middle may be at most 1 above the eaves. Anything lower belongs to the
                // wall.
                if (t >= 0.0 && t <= best && u <= span && p[1] >= eaves && p[1] <= eaves + w.roofHeight * (1.0 - u / span)) {
                    best = t;
                    found = true;
                    normal[0] = normal[1] = normal[2] = 0.0;
                    normal[ridgeAxis] = k;
                }
            }
        }
    }
    if (!found) return false;
    hit.id = id;
    hit.distance = static_cast<float>(best);
    // The point is taken from the world ray, so it stays in the frame of ray.tile and needs no
    // turning back.
    hit.pointX = static_cast<float>(ray.originX + best * ray.dirX);
    hit.pointY = static_cast<float>(ray.originY + best * ray.dirY);
    hit.pointZ = static_cast<float>(ray.originZ + best * ray.dirZ);
    // Back into world axes: local (x, z) lies along (x cos + z sin, z cos - x sin).
    hit.normalX = static_cast<float>(normal[0] * cr + normal[2] * sr);
    hit.normalY = static_cast<float>(normal[1]);
    hit.normalZ = static_cast<float>(normal[2] * cr - normal[0] * sr);
    return true;
}

}  // namespace vantrel
