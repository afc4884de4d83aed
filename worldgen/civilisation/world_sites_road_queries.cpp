// Road queries on a finished layout. Read-only and lock-free: the tile
// workers and the main thread call them at the same time.
#include <algorithm>
#include <cmath>

#include "core/math/hash.h"
#include "core/world/flora_spacing.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// The point of a segment nearest to a query point, measured in x and z only. t is the fraction of
// the way from a to b, from 0 to 1, and distance is how far the query point lies from it.
struct Projection {
    double t;
    double distance;
};

// Takes the dot product over the squared length, so a and b must differ in x or z. For a segment
// from (0,0) to (10,0), the point (4,3) gives t 0.4 and distance 3.
Projection Project(const RoadSegment& s, double px, double pz) {
    const double ax = s.a.WorldX();
    const double az = s.a.WorldZ();
    const double dx = s.b.WorldX() - ax;
    const double dz = s.b.WorldZ() - az;
    double t = ((px - ax) * dx + (pz - az) * dz) / (dx * dx + dz * dz);
    // Without the clamp the segment would act as an endless line. With it, the point (13,4) in the
    // same example is measured from the end at (10,0): t 1, distance 5, so roads end in round
    // caps.
    t = std::clamp(t, 0.0, 1.0);
    return {t, std::hypot(px - (ax + t * dx), pz - (az + t * dz))};
}

double HalfWidth(const RoadSegment& s) { return s.major ? kMajorRoadHalfWidth : kMinorRoadHalfWidth; }

// Cheap box test that spares the projection. The margin has to cover the reach the caller tests
// afterwards, or segments that still touch the point are dropped.
bool OutsideBounds(const RoadSegment& s, double px, double pz, double margin) {
    return px < s.minX - margin || px > s.maxX + margin || pz < s.minZ - margin || pz > s.maxZ + margin;
}

}  // namespace

// Returns 0 for no road, 1 for a minor and 2 for a major one. With paving the point is snapped to
// a cell and the edges waver and fray; without it the test is a plain distance against half width
// plus radius.
int WorldSites::RoadKindAt(WorldPosition p, bool paving, float radius) const {
    p.Normalize();
    const double x = static_cast<double>(radius);
    const TileCoord tile = p.Tile();

    std::vector<uint64_t> wide;  // local: callers run on several threads
    const std::vector<uint64_t>* candidates = nullptr;
    // Up to 16 the point's own tile list is used directly, without a copy. Beyond that one ring of
    // tiles is added per started 128 units: radius 200 gives k = 2, so 25 tiles. The cap stops the
    // search growing past radius 16384.
    if (x > 16.0) {
        const auto k = static_cast<int64_t>(std::min(128.0, std::ceil(x / 128.0)));
        for (int64_t dz = -k; dz <= k; ++dz) {
            for (int64_t dx = -k; dx <= k; ++dx) {
                TileCoord around;
                if (!TileCoord::CheckedAdd(tile, TileCoord{dx, dz}, around)) continue;
                const auto it = segmentIndex.find(around);
                // A segment listed by several tiles is gathered more than once. That costs time
                // but not correctness, as the result is a maximum.
                if (it != segmentIndex.end()) wide.insert(wide.end(), it->second.begin(), it->second.end());
            }
        }
        candidates = &wide;
    } else {
        const auto it = segmentIndex.find(tile);
        if (it == segmentIndex.end()) return 0;
        candidates = &it->second;
    }

    double px = p.WorldX();
    double pz = p.WorldZ();
    if (paving) {
        // Snaps to the centre of a half-unit cell, so every point in a cell gets the same answer:
        // 3.3 becomes (6 + 0.5) / 2 = 3.25.
        px = (std::floor(2.0 * px) + 0.5) / 2.0;
        pz = (std::floor(2.0 * pz) + 0.5) / 2.0;
    }
    // Layouts below version 3 keep their straight edges, so their paving does not change.
    const bool waver = paving && version >= 3;
    const double waverPhase = static_cast<double>(seed % 97);

    int result = 0;
    bool nearMajor = false;
    for (uint64_t index : *candidates) {
        const RoadSegment& s = segments[static_cast<size_t>(index)];
        const double half = HalfWidth(s);
        if (OutsideBounds(s, px, pz, half + 2.0 + x)) continue;
        const double d = Project(s, px, pz).distance;
        double j = x + half;
        if (s.major && d <= x + 8.0) nearMajor = true;
        // Moves the edge by at most 0.35 + 0.18 = 0.53 either way. The sines depend on position
        // and seed alone, so the edge runs on smoothly from cell to cell.
        if (waver) j += 0.35 * std::sin(waverPhase + pz / 39.0 + px / 27.0) + 0.18 * std::sin(px / 7.0 - pz / 11.0);
        bool on = d <= j;
        if (!on && paving) {
            const double band = s.major ? 1.5 : 1.0;
            if (d > j && d < j + band) {
                const auto cx = static_cast<int64_t>(std::floor(2.0 * px));
                const auto cz = static_cast<int64_t>(std::floor(2.0 * pz));
                // The chance of paving falls from 1 at the edge to 0 across the band. On a major
                // road, 0.6 beyond the edge gives 1 - 0.6 / 1.5 = 0.6.
                const double keep = std::clamp(1.0 + (j - d) / band, 0.0, 1.0);
                // Hashing cell and seed instead of drawing from a shared generator gives the same
                // frayed edge whichever thread asks, and in whatever order.
                const uint64_t h =
                    HashMix64(HashMix64(static_cast<uint64_t>(cx)) ^ seed ^ HashMix64(static_cast<uint64_t>(cz)));
                on = keep > UnitFromHash(h);
            }
        }
        if (on) result = std::max(result, s.major ? 2 : 1);
    }
    // A minor road running into a major one is drawn as the major road.
    if (paving && result == 1 && nearMajor) result = 2;
    return result;
}

// Pulls the ground towards the height of nearby roads. h comes back untouched where no road
// reaches, in the spawn clearing and on ground that is not dry. The predicate lets both terrain
// sources share this code.
template <class IsDry>
float WorldSites::GradedHeight(WorldPosition p, float h, IsDry isDry) const {
    p.Normalize();
    const auto it = segmentIndex.find(p.Tile());
    if (it == segmentIndex.end()) return h;
    const double px = p.WorldX();
    const double pz = p.WorldZ();
    // The spawn clearing at the origin keeps its own ground.
    if (std::fabs(px) <= 8.0 && std::fabs(pz) <= 8.0) return h;
    double weightSum = 0.0;
    double heightSum = 0.0;
    double strongest = 0.0;
    for (uint64_t index : it->second) {
        const RoadSegment& s = segments[static_cast<size_t>(index)];
        const double reach = HalfWidth(s) + 12.0;
        if (OutsideBounds(s, px, pz, reach)) continue;
        const Projection proj = Project(s, px, pz);
        if (proj.distance >= reach) continue;
        // r is 1 on the road itself and drops to 0 over a 12-unit shoulder; u smooths that ramp.
        // Halfway out both are 0.5.
        const double r = std::clamp((reach - proj.distance) / 12.0, 0.0, 1.0);
        const double u = r * r * (3.0 - 2.0 * r);
        // Where roads meet, the squared distance lets the nearest one dominate the average height.
        const double w = u / (1.0 + proj.distance * proj.distance);
        const double ay = static_cast<double>(s.a.localY);
        weightSum += w;
        heightSum += w * (ay + proj.t * (static_cast<double>(s.b.localY) - ay));
        // The blend uses u rather than w, so ground on a road is graded in full even away from its
        // centre line.
        strongest = std::max(strongest, u);
    }
    // The dry test is asked last, and only for points that a road reaches.
    if (strongest == 0.0 || !isDry(p)) return h;
    const double target = weightSum != 0.0 ? heightSum / weightSum : static_cast<double>(h);
    // A road moves the ground by at most 4. With h 10, target 17 and strongest 0.5, delta is 4 and
    // the result is 12.
    const auto delta = static_cast<float>(std::clamp(target - static_cast<double>(h), -4.0, 4.0));
    // Even heights, like the natural corner heights, so graded ground keeps
    // the terrain's two-unit steps.
    return 2.0f * std::round((h + static_cast<float>(strongest) * delta) / 2.0f);
}

float WorldSites::RoadGradedHeight(const LayoutTerrain& terrain, WorldPosition p, float h) const {
    return GradedHeight(p, h, [&](const WorldPosition& q) { return terrain.IsDryLand(q); });
}

float WorldSites::RoadGradedHeight(const MacroWorld& world, const WorldPosition& p, float h) const {
    return GradedHeight(p, h, [&](const WorldPosition& q) { return world.IsDryLand(q); });
}

int WorldSites::GroundSurfaceAt(const MacroWorld& world, const WorldPosition& p, bool* wet) const {
    return GroundSurfaceAt(MacroLayoutTerrain(world), p, wet);
}

// Decides in order: city grounds, then roads and streets together, then farm fields, then the
// natural class. wet may be null; otherwise it is set on every return.
int WorldSites::GroundSurfaceAt(const LayoutTerrain& terrain, const WorldPosition& p, bool* wet) const {
    const SettlementSurfaces* settlements = terrain.StandingSettlements();
    auto setWet = [wet](bool value) {
        if (wet != nullptr) *wet = value;
    };
    // City grounds decide alone: the natural class and the roads are only
    // worked out outside them (most of a city tile's cost otherwise).
    if (settlements != nullptr && settlements->IsWithinCityGrounds(p)) {
        setWet(false);
        return settlements->StreetSurfaceAt(p) == 2 ? kSurfaceStoneRoad : kSurfaceMeadow;
    }
    const int natural = terrain.GroundClassAt(p);
    int kind = RoadKindAt(p, true, 0.0f);
    if (settlements != nullptr) {
        const int street = settlements->StreetSurfaceAt(p);
        // Streets share the 0 to 2 scale of RoadKindAt, so the higher class wins where they
        // overlap.
        if (street != 0) kind = std::max(kind, street);
        if (kind == 0 && settlements->IsOnFarmField(p, 0.0f)) {
            setWet(false);
            return kSurfaceFarmField;
        }
    }
    if (kind == 0) {
        setWet(false);
        return natural;
    }
    // Early worlds drew every sand road as flooded.
    const bool flooded = (version >= 3 || natural != 0) ? terrain.GroundHeight(p) <= -2.5f : true;
    setWet(flooded);
    // A flooded road shows the natural class, and only wet tells the caller that a road runs
    // there.
    if (flooded) return natural;
    return kind == 2 ? kSurfaceStoneRoad : kSurfaceDirtPath;
}

// Uses half the width when no clearance is given, never less than the layer's own radius. A width
// of 6 gives at least 3 + 2.25 = 5.25. Paving is off, so frayed edges play no part.
bool WorldSites::IsDressingOnRoad(int layer, const WorldPosition& p, float clearance, float width) const {
    const float r = clearance > 0.0f ? clearance : width * 0.5f;
    const float minimum = kFloraLayerRadius[static_cast<size_t>(std::clamp(layer, 0, kFloraLayerCount - 1))];
    return RoadKindAt(p, false, std::max(r, minimum) + 2.25f) != 0;
}

}  // namespace vantrel
