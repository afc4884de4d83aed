/*
 * Decides where sites may stand, records the accepted ones and derives their ids and names. The
 * ground tests combine the terrain, the road grid's network flags and straight dry corridors to
 * the nearest node, so the grid must be labelled first. The corridor test is passed in as a
 * callable, which lets the same checks run with a cache that fills or one that is only read.
 */
#include "worldgen/civilisation/site_placement.h"

#include <array>
#include <cmath>
#include <numbers>

#include "core/math/hash.h"
#include "worldgen/civilisation/site_names.h"

namespace vantrel {
namespace {

// "SITESV1" followed by one zero byte.
constexpr uint64_t kSiteIdTag = TagValue("SITESV1") << 8;

WorldPosition Moved(WorldPosition p, float dx, float dz) {
    p.Offset(Vec3{dx, 0.0f, dz});
    return p;
}

// Two castles need 300 units between them, a castle and another non-city site 265, and two of the
// remaining kinds 230.
double MinimumSpacing(WorldSiteKind a, WorldSiteKind b) {
    const bool cityA = a == WorldSiteKind::City;
    const bool cityB = b == WorldSiteKind::City;
    if (cityA && cityB) return 1500.0;
    if (cityA || cityB) return 450.0;
    const double ra = a == WorldSiteKind::Castle ? 100.0 : 65.0;
    const double rb = b == WorldSiteKind::Castle ? 100.0 : 65.0;
    return ra + rb + 100.0;
}

// Writes to the grid's shared lattice, so it must not run on several threads at once.
auto FillingCorridor(LayoutContext& ctx) {
    return [&ctx](const WorldPosition& a, const WorldPosition& b) {
        return IsDryCorridor(ctx.terrain, a, b, &ctx.grid.Lattice());
    };
}

template <class Corridor>
bool SuitableGround(const LayoutContext& ctx, const WorldPosition& p, WorldSiteKind kind, Corridor corridor) {
    const int32_t node = ctx.grid.NodeIndexAt(p);
    if (!ctx.grid.IsNetworkNode(node)) return false;
    if (!IsSettleableTerrain(ctx.terrain, p, kind == WorldSiteKind::City)) return false;
    if (!corridor(p, RoadGrid::NodePosition(node))) return false;
    // The square is surveyed every 8 units: 49 by 49 points for a city, 23 by 23 for a castle, 21
    // by 21 otherwise.
    const int e = kind == WorldSiteKind::City ? 192 : kind == WorldSiteKind::Castle ? 88 : 80;
    for (int dz = -e; dz <= e; dz += 8) {
        for (int dx = -e; dx <= e; dx += 8) {
            if (!ctx.terrain.IsDryLand(Moved(p, static_cast<float>(dx), static_cast<float>(dz)))) return false;
        }
    }
    return true;
}

template <class Corridor>
bool CityRoadNode(const LayoutContext& ctx, const WorldPosition& p, Corridor corridor) {
    // With a nonzero s, d is ignored and both approaches are the same point; otherwise they lie
    // 448 units either way along z.
    const int32_t s = ShoreSideAt(ctx, p);
    auto approachAt = [&](int d) {
        WorldPosition approach = Moved(p, 0.0f, 448.0f * static_cast<float>(s != 0 ? -s : d));
        approach.localY = 0.0f;
        return approach;
    };
    // Every test is pure, so the two look-ups of the approach nodes go before
    // the ground survey, which costs thousands of dry-land probes.
    for (int d : {-1, 1}) {
        if (!ctx.grid.IsNetworkNode(ctx.grid.NodeIndexAt(approachAt(d)))) return false;
    }
    if (s != 0) {
        // A shore centre skips the ground survey and needs only a network node and dry land.
        if (!ctx.grid.IsNetworkNode(ctx.grid.NodeIndexAt(p)) || !ctx.terrain.IsDryLand(p)) return false;
    } else if (!SuitableGround(ctx, p, WorldSiteKind::City, corridor)) {
        return false;
    }
    for (int d : {-1, 1}) {
        const WorldPosition approach = approachAt(d);
        if (!corridor(p, approach)) return false;
        if (!corridor(approach, RoadGrid::NodePosition(ctx.grid.NodeIndexAt(approach)))) return false;
    }
    return true;
}

}  // namespace

// Tests the ground first, then the distance to every recorded site; a distance equal to the
// minimum passes.
bool CheckSiteSpacing(LayoutContext& ctx, const WorldPosition& p, WorldSiteKind kind) {
    if (!IsSuitableSiteGround(ctx, p, kind)) return false;
    for (const WorldSite& site : ctx.layout.sites) {
        if (WorldPosition::PlanarDistance(p, site.position) < MinimumSpacing(kind, site.kind)) return false;
    }
    return true;
}

bool IsSuitableSiteGround(LayoutContext& ctx, const WorldPosition& p, WorldSiteKind kind) {
    return SuitableGround(ctx, p, kind, FillingCorridor(ctx));
}

bool IsSettleableTerrain(const LayoutTerrain& terrain, const WorldPosition& p, bool city) {
    const float margin = city ? 350.0f : 160.0f;
    if (terrain.HasLandform()) {
        // A level above -1e8 counts as water within the margin and rules the spot out.
        if (terrain.RiverLevelAt(p, margin) > -1e8f) return false;
        if (terrain.LakeLevelAt(p, margin) > -1e8f) return false;
    }
    if (!terrain.IsDryLand(p)) return false;
    if (terrain.GroundClassAt(p) == 0) return false;
    if (terrain.SlopeAt(p) > 0.26f) return false;
    const double radius = city ? 1100.0 : 48.0;
    for (int i = 0; i < 8; ++i) {
        const double angle = static_cast<double>(i) * std::numbers::pi / 4.0;
        const WorldPosition probe =
            Moved(p, static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle)));
        if (!terrain.IsDryLand(probe)) return false;
    }
    return true;
}

bool IsCityRoadNode(LayoutContext& ctx, const WorldPosition& p) { return CityRoadNode(ctx, p, FillingCorridor(ctx)); }

// Only reads the lattice, so several threads may call it while nothing fills the cache.
bool IsCityRoadNodeShared(const LayoutContext& ctx, const WorldPosition& p) {
    return CityRoadNode(ctx, p, [&ctx](const WorldPosition& a, const WorldPosition& b) {
        return IsDryCorridorReadOnly(ctx.terrain, a, b, ctx.grid.Lattice());
    });
}

// For a shore city `side` has no effect and both gates coincide. The index is used unchecked and
// must be valid.
WorldPosition CityGatePoint(const LayoutContext& ctx, int32_t cityIndex, int32_t side) {
    const WorldPosition& centre = ctx.cities[static_cast<size_t>(cityIndex)];
    const int32_t s = ShoreSideAt(ctx, centre);
    WorldPosition gate = Moved(centre, 0.0f, 256.0f * static_cast<float>(s != 0 ? -s : side));
    gate.localY = 0.0f;
    return gate;
}

int32_t ShoreSideAt(const LayoutContext& ctx, const WorldPosition& p) {
    for (const ShoreSite& shore : ctx.shoreSites) {
        if (WorldPosition::PlanarDistance(shore.position, p) < 0.01) return shore.side;
    }
    return 0;
}

// The index goes into the id, so adding sites in another order changes their ids. The caller's p
// also receives the ground height.
int32_t AddSite(LayoutContext& ctx, WorldSiteKind kind, WorldPosition& p, int32_t link) {
    p.localY = ctx.terrain.GroundHeight(p);
    const auto index = static_cast<int32_t>(ctx.layout.sites.size());
    WorldSite site;
    site.id = HashMix64(static_cast<uint64_t>(index) ^ ctx.layout.seed ^ kSiteIdTag);
    site.kind = kind;
    site.position = p;
    site.link = link;
    site.anchor = p;
    ctx.layout.sites.push_back(std::move(site));
    return index;
}

// The low four bits pick the prefix and the next four the suffix: a hash ending in hex 53 gives
// "Stonefall". With 256 combinations, names can repeat.
std::string ComposeSiteName(uint64_t seed, uint64_t tag) {
    const uint64_t h = HashMix64(tag ^ seed);
    return std::string(kNameSyllablePrefixes[h & 15]) + std::string(kNameSyllableSuffixes[(h >> 4) & 15]);
}

}  // namespace vantrel
