// Road distances: Dijkstra's search over the sites, roads as edges.
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "town/travel/travel_routes.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {
namespace {

constexpr double kUnreached = 1e30;

double PolylineLength(const std::vector<WorldPosition>& points) {
    double length = 0.0;
    for (size_t k = 1; k < points.size(); ++k) length += WorldPosition::PlanarDistance(points[k - 1], points[k]);
    return length;
}

bool NamesSite(int32_t index, size_t siteCount) {
    return index >= 0 && static_cast<size_t>(index) < siteCount;
}

// Distances from `from` to every site, or until `to` is settled when it is
// not negative (then only its entry is final). A road's length is measured
// the first time the search reaches it: a shaped road has hundreds of points,
// and a search that ends early never measures most of them.
std::vector<double> ShortestWays(size_t siteCount, std::span<const Road> roads, int32_t from, int32_t to) {
    std::vector<std::vector<size_t>> linksOf(siteCount);
    for (size_t r = 0; r < roads.size(); ++r) {
        const Road& road = roads[r];
        if (!NamesSite(road.fromIndex, siteCount) || !NamesSite(road.toIndex, siteCount)) continue;
        linksOf[static_cast<size_t>(road.fromIndex)].push_back(r);
        linksOf[static_cast<size_t>(road.toIndex)].push_back(r);
    }
    std::vector<double> length(roads.size(), -1.0);

    std::vector<double> distance(siteCount, kUnreached);
    using Entry = std::pair<double, int32_t>;  // smallest distance, then smallest index, first
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    distance[static_cast<size_t>(from)] = 0.0;
    queue.emplace(0.0, from);
    while (!queue.empty()) {
        const auto [d, site] = queue.top();
        queue.pop();
        if (d != distance[static_cast<size_t>(site)]) continue;
        if (site == to) break;
        for (size_t r : linksOf[static_cast<size_t>(site)]) {
            const Road& road = roads[r];
            const int32_t next = road.fromIndex == site ? road.toIndex : road.fromIndex;
            if (length[r] < 0.0) length[r] = PolylineLength(road.points);
            const double reached = d + length[r];
            if (reached < distance[static_cast<size_t>(next)]) {
                distance[static_cast<size_t>(next)] = reached;
                queue.emplace(reached, next);
            }
        }
    }
    return distance;
}

}  // namespace

double RoadDistanceBetweenSites(const WorldSites& sites, int32_t from, int32_t to) {
    return RoadDistanceBetweenSites(sites.sites.size(), sites.roads, from, to);
}

double RoadDistanceBetweenSites(size_t siteCount, std::span<const Road> roads, int32_t from, int32_t to) {
    // An index past the last site names nothing, like a negative one.
    if (!NamesSite(from, siteCount) || !NamesSite(to, siteCount)) return -1.0;
    const double d = ShortestWays(siteCount, roads, from, to)[static_cast<size_t>(to)];
    return d < kUnreached ? d : -1.0;
}

std::vector<double> RoadDistancesFromSite(const WorldSites& sites, int32_t from) {
    const size_t count = sites.sites.size();
    if (!NamesSite(from, count)) return std::vector<double>(count, -1.0);
    std::vector<double> distance = ShortestWays(count, sites.roads, from, -1);
    for (double& d : distance) {
        if (d >= kUnreached) d = -1.0;
    }
    return distance;
}

}  // namespace vantrel
