/*
 * Builds the roads of a layout: finds a route on the road grid, bends it into a natural line,
 * rounds its corners and stores it in the layout. BuildRoad runs these steps in order and may
 * refuse a road that mostly follows existing ones. FindRoadLink looks for a point on a stored road
 * from which a target can be reached. Both depend on the roads built before, through layout.roads
 * and, for the overlap test, the point index, so the order of building affects the result.
 */
#include "worldgen/civilisation/road_building.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "core/math/hash.h"
#include "worldgen/civilisation/site_placement.h"

namespace vantrel {
namespace {

// "ROADV1" followed by two zero bytes.
constexpr uint64_t kRoadIdTag = TagValue("ROADV1") << 16;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

WorldPosition AtXZ(double x, double z) { return WorldPosition::FromWorldXZ(x, z); }

WorldPosition MovedZ(WorldPosition p, float dz) {
    p.Offset(Vec3{0.0f, 0.0f, dz});
    return p;
}

// A shaped segment must stay out of the city squares and on dry land.
bool Passes(LayoutContext& ctx, const WorldPosition& a, const WorldPosition& b) {
    return ctx.grid.IsClearOfCities(a, b) && IsDryCorridor(ctx.terrain, a, b, &ctx.grid.Lattice());
}

// Lengths of the legs into and out of a point, and the cosine of the change of direction: 1 is
// straight on, 0 a right angle, -1 a reversal.
struct Turn {
    double d1;
    double d2;
    double cosine;
};

Turn TurnAt(const WorldPosition& a, const WorldPosition& b, const WorldPosition& c) {
    const double ux = b.WorldX() - a.WorldX();
    const double uz = b.WorldZ() - a.WorldZ();
    const double vx = c.WorldX() - b.WorldX();
    const double vz = c.WorldZ() - b.WorldZ();
    // The cosine stays -1 when a leg has almost no length, so the clean-up passes treat such a
    // point as a reversal and try to drop it.
    Turn t{std::hypot(ux, uz), std::hypot(vx, vz), -1.0};
    if (t.d1 * t.d2 > 1e-8) t.cosine = (ux * vx + uz * vz) / (t.d1 * t.d2);
    return t;
}

// Maps 0..1 onto 0..1 with zero slope at both ends, so the sway sets in without a kink.
double Smoothstep(double f) { return f * f * (3.0 - 2.0 * f); }

// Splits each segment into equal pieces of at most 8 units: one of 20 units gives 3 pieces of
// about 6.67. Each segment adds its start but not its end, so joints are not doubled, and the
// final point is added once afterwards.
std::vector<WorldPosition> Resample(const std::vector<WorldPosition>& points) {
    std::vector<WorldPosition> out;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const WorldPosition& p = points[k];
        const WorldPosition& q = points[k + 1];
        const double length = WorldPosition::PlanarDistance(p, q);
        if (length < 0.001) continue;
        const int64_t n = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(length / 8.0)));
        const double px = p.WorldX();
        const double pz = p.WorldZ();
        const double dx = q.WorldX() - px;
        const double dz = q.WorldZ() - pz;
        for (int64_t j = 0; j < n; ++j) {
            const double f = static_cast<double>(j) / static_cast<double>(n);
            out.push_back(AtXZ(px + dx * f, pz + dz * f));
        }
    }
    if (!points.empty()) {
        WorldPosition last = points.back();
        // The last point is a copy that may carry a height; shaping works in the plane and sets
        // heights at the end.
        last.localY = 0.0f;
        out.push_back(last);
    }
    return out;
}

// Weights 1-2-1 in the plane only; the input heights are not carried over.
WorldPosition Blend3(const WorldPosition& a, const WorldPosition& b, const WorldPosition& c) {
    return AtXZ(0.25 * a.WorldX() + 0.5 * b.WorldX() + 0.25 * c.WorldX(),
                0.25 * a.WorldZ() + 0.5 * b.WorldZ() + 0.25 * c.WorldZ());
}

}  // namespace

WorldPosition LerpRoadPoint(const WorldPosition& a, const WorldPosition& b, double t) {
    const double ax = a.WorldX();
    const double az = a.WorldZ();
    WorldPosition p = AtXZ(ax + (b.WorldX() - ax) * t, az + (b.WorldZ() - az) * t);
    p.localY = static_cast<float>(static_cast<double>(a.localY) +
                                  (static_cast<double>(b.localY) - static_cast<double>(a.localY)) * t);
    return p;
}

// Trims short end segments, resamples, sways the line sideways, then removes kinks and smooths
// again. A move or removal after resampling is taken only if the new segments pass, otherwise the
// old point stays. The first and last points keep their place throughout, and heights are computed
// last, once the positions are final.
void ShapeRoadPolyline(LayoutContext& ctx, Road& road) {
    // Keeps the unshaped route beside the shaped points.
    road.route = road.points;
    std::vector<WorldPosition> pts = road.points;

    // Drops second points closer than 48 units to the start, as long as the direct segment to the
    // third point passes. The next loop does the same from the other end.
    while (pts.size() >= 3 && WorldPosition::PlanarDistance(pts[0], pts[1]) < 48.0 && Passes(ctx, pts[0], pts[2])) {
        pts.erase(pts.begin() + 1);
    }
    while (pts.size() >= 3) {
        const size_t n = pts.size();
        if (!(WorldPosition::PlanarDistance(pts[n - 2], pts[n - 1]) < 48.0 && Passes(ctx, pts[n - 3], pts[n - 1]))) break;
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(n - 2));
    }

    const std::vector<WorldPosition> r = Resample(pts);
    const size_t n = r.size();
    // Accepted moves go into o, while r keeps the resampled line as the fallback and as the base
    // for arc lengths.
    std::vector<WorldPosition> o = r;

    if (n >= 3) {
        std::vector<WorldPosition> s = r;
        // Both buffers start as full copies, because the passes write only inner points and the
        // end points must survive each swap. Two buffers also make each pass read nothing but the
        // previous pass.
        std::vector<WorldPosition> next = r;
        for (int pass = 0; pass < 16; ++pass) {
            for (size_t i = 1; i + 1 < n; ++i) next[i] = Blend3(s[i - 1], s[i], s[i + 1]);
            std::swap(s, next);
        }

        std::vector<double> arc(n, 0.0);
        for (size_t i = 1; i < n; ++i) arc[i] = arc[i - 1] + WorldPosition::PlanarDistance(r[i - 1], r[i]);
        const double total = arc[n - 1];

        const double amplitude = road.major ? 85.0 : 18.0;
        const double wavelength = road.major ? 1100.0 : 260.0;
        // Distance from either end over which the sway grows from nothing to full strength.
        const double fade = road.major ? 240.0 : 72.0;
        // Derived from the world seed and the road id alone, so the same road sways the same way
        // in each run.
        const double phase = kTwoPi * UnitFromHash(HashMix64(ctx.layout.seed ^ road.id));
        const bool lively = ctx.layout.version >= 3;
        const double gain = lively ? 1.35 : 1.0;
        for (size_t i = 1; i + 1 < n; ++i) {
            // The direction at a point is taken from its two neighbours; the offset is then
            // applied at right angles to it.
            const double dx = s[i + 1].WorldX() - s[i - 1].WorldX();
            const double dz = s[i + 1].WorldZ() - s[i - 1].WorldZ();
            const double len = std::hypot(dx, dz);
            if (len < 0.001) continue;
            // On a major road, 120 units from an end gives f = 0.5 and e = 0.5, so half the sway;
            // 240 units or more gives all of it.
            const double f = std::clamp(std::min(arc[i], total - arc[i]) / fade, 0.0, 1.0);
            const double e = Smoothstep(f);
            const double w0 = 0.72 * std::sin(phase + kTwoPi * arc[i] / wavelength);
            const double w1 = 0.28 * std::sin(kTwoPi * arc[i] / (0.37 * wavelength) + 1.73 * phase);
            const double w2 = lively ? 0.12 * std::sin(0.7 * phase + kTwoPi * arc[i] / 95.0) : 0.0;
            // The first two waves add up to at most 1, so a major road strays up to 85 units from
            // the smoothed line before version 3. From version 3 the third wave and the gain raise
            // that to 1.12 * 1.35 * 85, about 128.5.
            const double offset = (w0 + w1 + w2) * e * gain * amplitude;
            const double cx = s[i].WorldX() + offset * (-dz) / len;
            const double cz = s[i].WorldZ() + offset * dx / len;
            const double rx = r[i].WorldX();
            const double rz = r[i].WorldZ();
            // Tries the full move, then a half, a quarter and so on down to 1/64 of the way from
            // the resampled point. If none passes, the point stays where it was.
            for (double t = 1.0; t >= 1.0 / 64.0; t *= 0.5) {
                const WorldPosition p = AtXZ(rx + t * (cx - rx), rz + t * (cz - rz));
                // Tests against the settled previous point and the unmoved next one. The next
                // point may therefore fall back to r[i + 1] without breaking the segment that
                // leads to it.
                if (Passes(ctx, o[i - 1], p) && Passes(ctx, p, r[i + 1])) {
                    o[i] = p;
                    break;
                }
            }
        }

        // Removes points with a leg under 2 units or a turn sharper than 45 degrees. Repeats
        // because a removal changes the turns beside it, and stops early once a pass removes
        // nothing.
        for (int pass = 0; pass < 8 && o.size() >= 3; ++pass) {
            bool removed = false;
            size_t i = 2;
            while (i < o.size()) {
                const Turn turn = TurnAt(o[i - 2], o[i - 1], o[i]);
                if (turn.d1 >= 2.0 && turn.d2 >= 2.0 && turn.cosine >= 0.70710678) {
                    ++i;
                } else if (Passes(ctx, o[i - 2], o[i])) {
                    // The index i is not advanced: the following point has moved into its place
                    // and is judged against the same o[i - 2].
                    o.erase(o.begin() + static_cast<std::ptrdiff_t>(i - 1));
                    removed = true;
                } else {
                    ++i;
                }
            }
            if (!removed) break;
        }

        // Works in place, so each point sees its predecessor already moved. The segment test
        // relies on that, as it checks the line in its current state.
        for (int pass = 0; pass < 4; ++pass) {
            for (size_t i = 1; i + 1 < o.size(); ++i) {
                const WorldPosition candidate = Blend3(o[i - 1], o[i], o[i + 1]);
                if (Passes(ctx, o[i - 1], candidate) && Passes(ctx, candidate, o[i + 1])) o[i] = candidate;
            }
        }

        size_t i = 1;
        while (i + 1 < o.size()) {
            const Turn turn = TurnAt(o[i - 1], o[i], o[i + 1]);
            // A last sweep for what the smoothing left: legs under 0.1 units or turns sharper than
            // 60 degrees.
            if (turn.d1 >= 0.1 && turn.d2 >= 0.1 && turn.cosine >= 0.5) {
                ++i;
            } else if (Passes(ctx, o[i - 1], o[i + 1])) {
                o.erase(o.begin() + static_cast<std::ptrdiff_t>(i));
                // Steps back one point, since the removal changed the outgoing leg of the point
                // before, but never onto the first point.
                i = std::max<size_t>(1, i - 1);
            } else {
                ++i;
            }
        }
    }

    // Heights follow a 1-2-3-2-1 average of the ground, held within one unit
    // of the ground under each point.
    const auto count = static_cast<int64_t>(o.size());
    std::vector<float> ground(o.size());
    for (size_t k = 0; k < o.size(); ++k) ground[k] = ctx.terrain.GroundHeight(o[k]);
    // Indices beyond the ends repeat the end value, so the weights still add up to 9 there.
    auto h = [&](int64_t k) { return ground[static_cast<size_t>(std::clamp<int64_t>(k, 0, count - 1))]; };
    for (int64_t k = 0; k < count; ++k) {
        const float m = (h(k - 2) + 2.0f * h(k - 1) + 3.0f * h(k) + 2.0f * h(k + 1) + h(k + 2)) / 9.0f;
        const float g = h(k);
        // A lone point at height 10 among neighbours at 0 averages 30 / 9, about 3.3, and is
        // raised to 9, one unit below its ground.
        o[static_cast<size_t>(k)].localY = m > g + 1.0f ? g + 1.0f : (m < g - 1.0f ? g - 1.0f : m);
    }
    road.points = std::move(o);
}

// Replaces the corner at i with a 17-point quadratic curve that uses the corner as its control
// point. Needs a point on either side of i. The corner is left alone if a leg is almost zero, the
// turn is under 60 degrees, or no curve size passes.
void RoundRoadCorner(LayoutContext& ctx, Road& road, size_t i) {
    const WorldPosition p = road.points[i - 1];
    const WorldPosition c = road.points[i];
    const WorldPosition nx = road.points[i + 1];
    const Turn turn = TurnAt(p, c, nx);
    const double l1 = turn.d1;
    const double l2 = turn.d2;
    if (l1 < 0.01 || l2 < 0.01) return;
    if (turn.cosine > 0.5) return;
    // The curve starts and ends at most 48 units from the corner and uses no more than 45% of
    // either leg: legs of 100 and 60 give min(48, 45, 27) = 27.
    double r = std::min({48.0, 0.45 * l1, 0.45 * l2});
    while (r > 0.01) {
        const WorldPosition e1 = LerpRoadPoint(c, p, r / l1);
        const WorldPosition e2 = LerpRoadPoint(c, nx, r / l2);
        std::vector<WorldPosition> curve;
        curve.reserve(17);
        for (int k = 0; k <= 16; ++k) {
            const double t = static_cast<double>(k) / 16.0;
            // Two interpolations towards and away from the control value, then one between them: t
            // = 0 gives the first end, t = 1 the second.
            auto quad = [t](double a, double ctrl, double b) {
                const double q0 = a + (ctrl - a) * t;
                const double q1 = ctrl + (b - ctrl) * t;
                return q0 + (q1 - q0) * t;
            };
            WorldPosition point = AtXZ(quad(e1.WorldX(), c.WorldX(), e2.WorldX()),
                                       quad(e1.WorldZ(), c.WorldZ(), e2.WorldZ()));
            point.localY = static_cast<float>(quad(e1.localY, c.localY, e2.localY));
            curve.push_back(point);
        }
        bool ok = true;
        for (size_t k = 0; k + 1 < curve.size(); ++k) ok = Passes(ctx, curve[k], curve[k + 1]) && ok;
        if (ok) {
            road.points.erase(road.points.begin() + static_cast<std::ptrdiff_t>(i));
            road.points.insert(road.points.begin() + static_cast<std::ptrdiff_t>(i), curve.begin(), curve.end());
            return;
        }
        // A smaller curve hugs the corner more closely, so it may pass where the larger one did
        // not.
        r *= 0.5;
    }
}

// Routes, shapes and stores one road. Returns false, with nothing added to the layout or the point
// index, if there is no route or the overlap test refuses it. For a major road request.start is
// overwritten with the gate point, even when the result is false.
bool BuildRoad(LayoutContext& ctx, RoadRequest& request) {
    WorldSites& layout = ctx.layout;
    WorldPosition q;
    if (request.major) {
        // The index toIndex refers to the cities for a major road and to the sites otherwise.
        q = ctx.cities[static_cast<size_t>(request.toIndex)];
    } else if (request.end) {
        q = *request.end;
    } else {
        q = layout.sites[static_cast<size_t>(request.toIndex)].anchor;
    }

    const WorldPosition s = request.start;
    WorldPosition a1 = request.start;
    WorldPosition a2 = q;
    WorldPosition g1;
    WorldPosition g2;
    if (request.major) {
        // Unless the request names a side, each city uses the gate on the z side facing the other
        // one; equal z gives -1 for both.
        const int32_t s1 = request.fromSide != 0 ? request.fromSide : (q.WorldZ() > s.WorldZ() ? 1 : -1);
        g1 = CityGatePoint(ctx, request.fromIndex, s1);
        const int32_t s2 = request.toSide != 0 ? request.toSide : (s.WorldZ() > q.WorldZ() ? 1 : -1);
        g2 = CityGatePoint(ctx, request.toIndex, s2);
        request.start = g1;
        // The route search begins and ends 192 units beyond the gates, on the side away from the
        // city centres.
        a1 = MovedZ(g1, g1.WorldZ() > s.WorldZ() ? 192.0f : -192.0f);
        a2 = MovedZ(g2, g2.WorldZ() > q.WorldZ() ? 192.0f : -192.0f);
    }

    Road road;
    // The id depends on how many roads are already stored, so a refused road uses up no id and the
    // next attempt gets the same one.
    road.id = HashMix64(static_cast<uint64_t>(layout.roads.size()) ^ layout.seed ^ kRoadIdTag);
    road.major = request.major;
    road.fromIndex = request.fromIndex;
    road.toIndex = request.toIndex;
    road.parentRoad = request.parentRoad;

    // A route handed in with the request, such as the one FindRoadLink returns, saves a second
    // search.
    std::vector<WorldPosition> route = request.route ? *request.route : ctx.grid.FindRoute(a1, a2);
    if (route.empty()) return false;

    if (request.major) {
        road.points.reserve(route.size() + 2);
        road.points.push_back(g1);
        road.points.insert(road.points.end(), route.begin(), route.end());
        road.points.push_back(g2);
        ShapeRoadPolyline(ctx, road);
        // The city centres are added only after shaping, which keeps its segments clear of the
        // cities. They retain their own heights, and road.route gets the same two ends.
        road.points.insert(road.points.begin(), s);
        road.points.push_back(q);
        road.route.insert(road.route.begin(), s);
        road.route.push_back(q);
    } else {
        road.points = std::move(route);
        ShapeRoadPolyline(ctx, road);
    }

    // The size is read anew at each step because rounding a corner inserts points; the walk also
    // visits those.
    for (size_t i = 1; i + 1 < road.points.size(); ++i) RoundRoadCorner(ctx, road, i);

    // Samples every fourth point and counts those within 28 units of an indexed road point. More
    // than 45% refuses the road: of 10 samples, 5 near ones refuse it and 4 do not. The test runs
    // before this road is indexed, so it cannot match itself.
    if (request.rejectOverlap) {
        size_t checked = 0;
        size_t near = 0;
        for (size_t i = 0; i < road.points.size(); i += 4) {
            ++checked;
            const WorldPosition& p = road.points[i];
            const TileCoord tile = p.Tile();
            bool isNear = false;
            // Neighbouring tiles are searched too, as a point by a tile's edge can have close ones
            // across it.
            for (int64_t dz = -1; dz <= 1 && !isNear; ++dz) {
                for (int64_t dx = -1; dx <= 1 && !isNear; ++dx) {
                    const auto it = ctx.pointIndex.find(TileCoord{tile.x + dx, tile.z + dz});
                    if (it == ctx.pointIndex.end()) continue;
                    for (const WorldPosition& other : it->second) {
                        if (WorldPosition::PlanarDistance(p, other) < 28.0) {
                            isNear = true;
                            break;
                        }
                    }
                }
            }
            if (isNear) ++near;
        }
        if (static_cast<double>(near) > 0.45 * static_cast<double>(checked)) return false;
    }

    for (size_t i = 0; i < road.points.size(); i += 2) {
        ctx.pointIndex[road.points[i].Tile()].push_back(road.points[i]);
    }
    layout.roads.push_back(std::move(road));
    return true;
}

// Collects every fourth point of the stored roads, or of the major ones only, and tries routes
// from them to the target, nearest first. The first route found wins, so the link need not have
// the shortest route.
RoadLink FindRoadLink(LayoutContext& ctx, const WorldPosition& target, bool majorOnly) {
    const WorldSites& layout = ctx.layout;
    const int32_t targetLabel = ctx.grid.ComponentLabel(ctx.grid.NodeIndexAt(target));
    std::vector<std::tuple<double, int32_t, int32_t>> candidates;
    for (size_t r = 0; r < layout.roads.size(); ++r) {
        const Road& road = layout.roads[r];
        if (majorOnly && !road.major) continue;
        for (size_t k = 0; k < road.points.size(); k += 4) {
            const WorldPosition& point = road.points[k];
            // From version 2 on, points whose grid node has another component label than the
            // target's are dropped before any route search.
            if (layout.version >= 2 && ctx.grid.ComponentLabel(ctx.grid.NodeIndexAt(point)) != targetLabel) continue;
            bool nearCity = false;
            for (const WorldPosition& city : ctx.cities) {
                // Keeps junctions at least 330 units away from each city centre.
                if (WorldPosition::PlanarDistance(city, point) < 330.0) {
                    nearCity = true;
                    break;
                }
            }
            if (nearCity) continue;
            candidates.emplace_back(WorldPosition::PlanarDistance(point, target), static_cast<int32_t>(r),
                                    static_cast<int32_t>(k));
        }
    }
    // Equal distances are ordered by road and then by point index, which keeps the choice
    // repeatable.
    std::sort(candidates.begin(), candidates.end());

    std::optional<WorldPosition> lastTried;
    int failures = 0;
    for (const auto& [distance, r, k] : candidates) {
        const WorldPosition& point = layout.roads[static_cast<size_t>(r)].points[static_cast<size_t>(k)];
        // Skips a point within 48 units of the one tried last; earlier tries are not compared.
        if (lastTried && WorldPosition::PlanarDistance(point, *lastTried) < 48.0) continue;
        lastTried = point;
        std::vector<WorldPosition> route = ctx.grid.FindRoute(point, target);
        if (!route.empty()) {
            return RoadLink{layout.roads[static_cast<size_t>(r)].fromIndex, r, point, std::move(route)};
        }
        // Limits the cost of a hopeless target to 24 failed searches.
        if (++failures >= 24) break;
    }
    // A default RoadLink tells the caller that no link was found.
    return RoadLink{};
}

}  // namespace vantrel
