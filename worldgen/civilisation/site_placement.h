#pragma once

#include <cstdint>
#include <string>

#include "core/math/world_position.h"
#include "worldgen/civilisation/layout_context.h"

namespace vantrel {

// Ground suitable for `kind` and far enough from every site already placed:
// 1500 between cities, 450 between a city and anything else, otherwise
// r(a) + r(b) + 100 with r 100 for a castle and 65 for the rest.
bool CheckSiteSpacing(LayoutContext& ctx, const WorldPosition& p, WorldSiteKind kind);

// On a network node, settleable, joined to its node by dry ground, and dry
// over a square of half size 192 (city), 88 (castle) or 80 (others).
bool IsSuitableSiteGround(LayoutContext& ctx, const WorldPosition& p, WorldSiteKind kind);

// Away from rivers and lakes, dry, not sand, slope at most 0.26, and dry on a
// ring of radius 1100 (city) or 48 around it.
bool IsSettleableTerrain(const LayoutTerrain& terrain, const WorldPosition& p, bool city);

// Can hold a city whose gates, 448 units along z, reach the road network.
bool IsCityRoadNode(LayoutContext& ctx, const WorldPosition& p);
// The same test without filling the lattice memo: safe to run on several
// threads at once while nothing else changes the context.
bool IsCityRoadNodeShared(const LayoutContext& ctx, const WorldPosition& p);

// The road gate of a city, 256 units from its centre along z: on `side`, or
// always landward for a city on a shore site.
WorldPosition CityGatePoint(const LayoutContext& ctx, int32_t cityIndex, int32_t side);

// The side of the shore site lying within 0.01 units of p, else 0.
int32_t ShoreSideAt(const LayoutContext& ctx, const WorldPosition& p);

// Appends a site (id from its index, the seed and "SITESV1"); sets p.y to the
// ground height first. Returns the new site's index.
int32_t AddSite(LayoutContext& ctx, WorldSiteKind kind, WorldPosition& p, int32_t link);

// Two syllables chosen by HashMix64(tag ^ seed).
std::string ComposeSiteName(uint64_t seed, uint64_t tag);

}  // namespace vantrel
