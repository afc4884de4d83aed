#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/math/world_position.h"

namespace vantrel {

class MacroWorld;
class WorldSites;
struct Road;

// The way actually travelled between places, for prices and journey times:
// a carriage follows the roads between sites, a boat the open water between
// two ports' water points. Main thread only.

// Length in units of the shortest way over the layout's roads between sites
// `from` and `to` (0 from a site to itself), or -1 when either index is
// negative or not below the number of sites, or when no road connects them.
// A road's length is the horizontal length of its polyline; a road end that
// names no site joins nothing.
double RoadDistanceBetweenSites(const WorldSites& sites, int32_t from, int32_t to);
double RoadDistanceBetweenSites(size_t siteCount, std::span<const Road> roads, int32_t from, int32_t to);
// The road distance from `from` to every site (index = site index) in one
// search, each entry equal to RoadDistanceBetweenSites(from, site); all -1
// when `from` names no site.
std::vector<double> RoadDistancesFromSite(const WorldSites& sites, int32_t from);

// The sea-lane grid: 257 x 257 cells of 64 units over the whole map; cell
// (x, z) is centred on world ((x - 128) x 64, (z - 128) x 64) and has index
// x + z x 257.
inline constexpr int32_t kSeaLaneSide = 257;
inline constexpr int32_t kSeaLaneCellCount = kSeaLaneSide * kSeaLaneSide;
inline constexpr double kSeaLaneCellSize = 64.0;

// Whether world (x, z) is open water: ground more than 0.5 below the water
// level there.
using OpenWaterTest = std::function<bool(double x, double z)>;
OpenWaterTest OpenWaterOf(const MacroWorld& world);

// The index of the nearest open-water cell among the 7 x 7 around the point
// that the straight line from the point reaches over water; -1 when there is
// none or the point lies off the map.
int32_t NearestSeaLaneCell(const OpenWaterTest& openWater, const WorldPosition& from);
int32_t NearestSeaLaneCell(const MacroWorld& world, const WorldPosition& from);

// The length of the water route between two points (the way to the nearest
// lane cell, 64 units a lane step, the way from the last cell), or -1 when
// either end has no lane cell or the lanes do not join. Uncached.
double SearchSeaLane(const OpenWaterTest& openWater, const WorldPosition& from, const WorldPosition& to);
double SearchSeaLane(const MacroWorld& world, const WorldPosition& from, const WorldPosition& to);

// SearchSeaLane remembered per (world seed, version, both ends' world x and
// z), -1 results included, in one memo shared by every game of the process.
// The memo is emptied whole before a new entry when it holds more than
// 2,048. Main thread only.
double SeaRouteDistance(const MacroWorld& world, const WorldPosition& from, const WorldPosition& to);
size_t SeaRouteMemoSize();
inline constexpr size_t kSeaRouteMemoLimit = 2048;

}  // namespace vantrel
