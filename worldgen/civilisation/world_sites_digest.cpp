/*
 * Folds a layout into one 64-bit value by feeding its fields to the digest in a fixed order, so
 * reordering the calls or adding a field changes the result. The tile index and the segments'
 * bounds are left out, and a difference only there goes unnoticed.
 */
#include "worldgen/civilisation/world_sites_digest.h"

#include "core/math/digest.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {

uint64_t WorldSitesDigest(const WorldSites& layout) {
    Digest64 d;
    d.Add(layout.name);
    d.Add(layout.counts.castlePairs);
    d.Add(layout.counts.institutions);
    d.Add(layout.seed);
    d.Add(layout.version);
    for (const WorldSite& site : layout.sites) {
        d.Add(site.id);
        d.Add(static_cast<int32_t>(site.kind));
        d.Add(site.position);
        d.Add(site.link);
        d.Add(site.anchor);
        d.Add(site.region);
        d.Add(site.name);
        d.Add(site.harbourSide);
    }
    for (const Road& road : layout.roads) {
        d.Add(road.id);
        d.Add(static_cast<int32_t>(road.major));
        d.Add(road.fromIndex);
        d.Add(road.toIndex);
        d.Add(road.parentRoad);
        // The length goes in ahead of the points, so moving a point from the end of points to the
        // start of route still changes the input.
        d.Add(static_cast<uint64_t>(road.points.size()));
        for (const WorldPosition& p : road.points) d.Add(p);
        d.Add(static_cast<uint64_t>(road.route.size()));
        for (const WorldPosition& p : road.route) d.Add(p);
    }
    for (const RoadSegment& s : layout.segments) {
        d.Add(s.a);
        d.Add(s.b);
        d.Add(static_cast<int32_t>(s.major));
    }
    return d.Value();
}

}  // namespace vantrel
