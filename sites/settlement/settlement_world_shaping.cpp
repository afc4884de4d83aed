// How settlements shape the terrain: plateaus blending into natural ground,
// carriage pads, waterfront slopes, harbour channels, quay ramps, building
// pads and the lanes from a city's stable.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {
namespace {

double Clamp01(double t) { return std::clamp(t, 0.0, 1.0); }
// Eases in and out with zero slope at both ends. The argument must already be within 0 to 1,
// because the curve turns back outside it: t = 2 gives -4.
double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }
// h moved toward target by weight w.
double Blend(double h, double target, double w) { return h + w * (target - h); }

// Planar distance from (x, z) to an axis-aligned rectangle; 0 inside.
double DistanceToRectangle(double x, double z, double minX, double maxX, double minZ, double maxZ) {
    // Inside the rectangle both terms are exactly 0, which lets ClearingWeight compare the result
    // with 0.0 directly.
    const double dx = std::fmax(std::fmax(minX - x, x - maxX), 0.0);
    const double dz = std::fmax(std::fmax(minZ - z, z - maxZ), 0.0);
    return std::hypot(dx, dz);
}

// Ground within 12 of a footprint (grown by 0.3) takes the floor height,
// fading out by 24; ox and oz are the outside distances.
double PadWeight(double ox, double oz) {
    const double a = std::fmax(ox, 0.0);
    const double b = std::fmax(oz, 0.0);
    // Every world samples this around each building; the distance is only
    // worked out where it can matter, and to the same value where it does.
    if (a >= 24.0 || b >= 24.0) return 0.0;
    const double d = a == 0.0 ? b : b == 0.0 ? a : std::hypot(a, b);
    // Full weight up to d = 12, half at 18 and none from 24 on.
    return Smooth(Clamp01((24.0 - d) / 12.0));
}

}  // namespace

// The weight returned is the strongest single one, while the plateau is the mean of all that reach
// the point. Weights 0.5 and 0.25 with plateaus 10 and 16 give weight 0.5 and height 12. A point
// fully inside one settlement returns at once with that height, ignoring any neighbours.
float SettlementWorld::ClearingWeight(const WorldPosition& position, float* plateau) const {
    WorldPosition p = position;
    p.Normalize();
    const double x = p.WorldX();
    const double z = p.WorldZ();
    double best = 0.0;
    double sum = 0.0;
    double total = 0.0;
    for (uint64_t index : SettlementsInTile(p.Tile())) {
        const Settlement& s = settlements[index];
        const double cx = s.centre.WorldX();
        const double cz = s.centre.WorldZ();
        // Past this line on the water side the settlement adds nothing, its stable included, so
        // the shore is left to the waterfront steps.
        if (s.waterfrontSide != 0 && s.waterfrontSide * (z - cz) > (s.IsCity() ? kCityHalfExtent : 64.0)) continue;
        // An index of -1 means no stable. Otherwise one box around stable and paddock, grown by 5,
        // is held at plateau height and fades over a further 16.
        if (s.stableIndex != -1) {
            const SettlementBuilding& stable = buildings[static_cast<size_t>(s.stableIndex)];
            const double sx = stable.position.WorldX();
            const double sz = stable.position.WorldZ();
            const double px = stable.paddockCentre.WorldX();
            const double pz = stable.paddockCentre.WorldZ();
            const double minX = std::fmin(sx - stable.HalfExtentX(), px - stable.paddockWidth / 2.0) - 5.0;
            const double maxX = std::fmax(sx + stable.HalfExtentX(), px + stable.paddockWidth / 2.0) + 5.0;
            const double minZ = std::fmin(sz - stable.HalfExtentZ(), pz - stable.paddockDepth / 2.0) - 5.0;
            const double maxZ = std::fmax(sz + stable.HalfExtentZ(), pz + stable.paddockDepth / 2.0) + 5.0;
            const double d = DistanceToRectangle(x, z, minX, maxX, minZ, maxZ);
            if (d == 0.0) {
                if (plateau) *plateau = s.plateauHeight;
                return 1.0f;
            }
            const double w = Smooth(Clamp01(1.0 - d / 16.0));
            best = std::fmax(best, w);
            sum += s.plateauHeight * w;
            total += w;
        }
        const double r = std::hypot(x - cx, z - cz);
        if (r <= s.radius) {
            if (plateau) *plateau = s.plateauHeight;
            return 1.0f;
        }
        // Here r is greater than the radius, so a falloff width of 0 gives minus infinity, which
        // clamps to weight 0 and leaves a hard edge.
        const double w = Smooth(Clamp01((static_cast<double>(s.falloffWidth) + s.radius - r) / s.falloffWidth));
        best = std::fmax(best, w);
        sum += s.plateauHeight * w;
        total += w;
    }
    // With no weight at all the caller's value is left as it was, so callers should set it
    // beforehand.
    if (plateau && total != 0.0) *plateau = static_cast<float>(sum / total);
    return static_cast<float>(best);
}

// Blends the ground toward the plateau first, then applies either the detailed steps or the
// simpler pad and shore steps below, never both.
float SettlementWorld::ShapedHeightAt(const WorldPosition& position, float natural) const {
    // Carriage pads lie well inside their city's registered tiles, so ground
    // that no settlement reaches keeps its natural height.
    WorldPosition tile = position;
    tile.Normalize();
    if (SettlementsInTile(tile.Tile()).empty()) return natural;
    // Starting from the natural height makes the blend a no-op when no settlement gives a weight.
    float target = natural;
    const float w = ClearingWeight(position, &target);
    double y = natural + (target - natural) * w;
    if (detailedShaping) return RefineShapedHeight(position, static_cast<float>(y));
    WorldPosition p = position;
    p.Normalize();
    const double x = p.WorldX();
    const double z = p.WorldZ();
    for (const TravelStop& stop : travelStops) {
        if (stop.port) continue;
        const double dx = std::fabs(x - stop.pad.WorldX());
        const double dz = std::fabs(z - stop.pad.WorldZ());
        if (dx < 8.0 && dz < 11.0) {
            // The pad is level to 6 by 9 from its centre and fades over the last 2 units each way.
            // At dx = 7 and dz = 0 the ground is halfway to pad height.
            y = Blend(y, stop.pad.localY, Smooth(Clamp01((8.0 - dx) / 2.0)) * Smooth(Clamp01((11.0 - dz) / 2.0)));
        }
    }
    for (uint64_t index : SettlementsInTile(p.Tile())) {
        const Settlement& s = settlements[index];
        if (s.waterfrontSide == 0) continue;
        const double edge = s.IsCity() ? kCityHalfExtent : 60.0;
        const double halfBand = s.IsCity() ? 84.0 : 18.0;
        const double dx = std::fabs(x - s.centre.WorldX());
        // Distance past the waterfront edge toward the water, on whichever side it lies.
        const double u = s.waterfrontSide * (z - s.centre.WorldZ()) - edge;
        if (u < 0.0 || u > 100.0 || dx > halfBand + 16.0) continue;
        // The shore drops 1 in 4 and levels out 4.5 below the plateau, at u = 18.
        const double slope = s.plateauHeight - std::fmin(4.5, u / 4.0);
        // Taking the lower of slope and ground means this step can dig but not raise. It holds
        // full strength to u = 68 and is gone at 100.
        y = Blend(y, std::fmin(slope, y),
                  Smooth(Clamp01((halfBand + 16.0 - dx) / 16.0)) * Smooth(Clamp01((100.0 - u) / 32.0)));
    }
    return static_cast<float>(y);
}

// Each step blends onto the result of the one before, so where they overlap the later one has the
// stronger say: harbour channel, quay ramp, each building with its paddock, then the stable's
// lanes.
float SettlementWorld::RefineShapedHeight(const WorldPosition& position, float height) const {
    if (!detailedShaping) return height;
    WorldPosition p = position;
    p.Normalize();
    const double x = p.WorldX();
    const double z = p.WorldZ();
    double h = height;
    for (uint64_t index : SettlementsInTile(p.Tile())) {
        const Settlement& s = settlements[index];
        const bool city = s.IsCity();
        const double cx = s.centre.WorldX();
        const double cz = s.centre.WorldZ();
        const double plateau = s.plateauHeight;
        if (s.waterfrontSide != 0 && s.waterfrontParcelDistance != 0.0f) {
            const double e = city ? kCityHalfExtent : 60.0;
            const double parcel = s.waterfrontParcelDistance;
            const double a = std::fabs(x - cx);
            const double b = s.waterfrontSide * (z - cz);
            if (e + 24.0 < b && b < parcel + 100.0 && a < (city ? 52.0 : 32.0)) {
                // The bed falls evenly from the plateau at e + 24 to -5 at the parcel distance.
                // With plateau 3, e = 60 and parcel 184, b = 134 is halfway and gives -1.
                const double target = plateau + (-5.0 - plateau) * Clamp01((b - e - 24.0) / (parcel - e - 24.0));
                const double k = city ? 40.0 : 20.0;
                // The channel has full depth to k either side and fades over 12 more, which gives
                // the 52 and 32 limits tested above.
                const double w = Smooth(Clamp01((parcel + 100.0 - b) / 16.0)) * Smooth(Clamp01((k + 12.0 - a) / 12.0));
                h = Blend(h, std::fmin(target, h), w);
            }
            // Holds the quay approach at plateau height up to e + 24, where the channel's bed
            // starts from that same height, so the two meet without a step.
            if (e - 8.0 <= b && b <= e + 24.0 && a < 12.0) h = Blend(h, plateau, Smooth(Clamp01((12.0 - a) / 4.0)));
        }
        for (uint64_t b : s.buildingIndices) {
            const SettlementBuilding& building = buildings[b];
            const double dx = x - building.position.WorldX();
            const double dz = z - building.position.WorldZ();
            // Keeps the sine and cosine to nearby buildings. A pad ends 24.3 from the footprint,
            // so the 25 limit cuts nothing off.
            if (std::fabs(dx) < building.HalfExtentX() + 25.0 && std::fabs(dz) < building.HalfExtentZ() + 25.0) {
                const double r = building.rotation * (std::numbers::pi / 180.0);
                // Turns the offset into the building's own axes, so that width and depth can be
                // measured directly. Paddocks below are aligned with the world axes and need no
                // turn.
                const double lx = dx * std::cos(r) - dz * std::sin(r);
                const double lz = dx * std::sin(r) + dz * std::cos(r);
                const double ox = std::fabs(lx) - building.width / 2.0 - 0.3;
                const double oz = std::fabs(lz) - building.depth / 2.0 - 0.3;
                h = Blend(h, building.position.localY, PadWeight(ox, oz));
            }
            if (building.paddockWidth > 0.0f) {
                const double px = std::fabs(x - building.paddockCentre.WorldX());
                const double pz = std::fabs(z - building.paddockCentre.WorldZ());
                if (px < building.paddockWidth / 2.0 + 25.0 && pz < building.paddockDepth / 2.0 + 25.0) {
                    const double ox = px - building.paddockWidth / 2.0 - 0.3;
                    const double oz = pz - building.paddockDepth / 2.0 - 0.3;
                    h = Blend(h, building.paddockCentre.localY, PadWeight(ox, oz));
                }
            }
        }
        if (s.stableIndex != -1) {
            const SettlementBuilding& stable = buildings[static_cast<size_t>(s.stableIndex)];
            for (const StreetSegment& street : s.streets) {
                // A street is matched by its start point a alone, so the end from which a lane is
                // stored decides whether it counts.
                const auto near = [&](const WorldPosition& to, double reach) {
                    return HypotWithin(street.a.WorldX() - to.WorldX(), street.a.WorldZ() - to.WorldZ(), reach, true);
                };
                if (!(near(stable.position, 40.0) || near(stable.paddockCentre, 25.0))) continue;
                // Level to 8 beyond the street's half width and faded out at 20: a street 4 wide
                // is flat to 10 and done at 22.
                const double t = Clamp01((street.width / 2.0 + 20.0 - DistanceToSegment(p, street.a, street.b)) / 12.0);
                h = Blend(h, plateau, Smooth(t));
            }
        }
    }
    return static_cast<float>(h);
}

}  // namespace vantrel
