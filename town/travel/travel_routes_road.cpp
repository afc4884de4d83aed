// Road distances: Dijkstra's search over the sites, roads as edges.
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "town/travel/travel_routes.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {
namespace {

double PolylineLength(const std::vector<WorldPosition>& points) {
    double length = 0.0;
    for (size_t k = 1; k < points.size(); ++k) length += WorldPosition::PlanarDistance(points[k - 1], points[k]);
    return length;
}

bool NamesSite(int32_t index, size_t siteCount) {
    return index >= 0 && static_cast<size_t>(index) < siteCount;
}

}  // namespace

double RoadDistanceBetweenSites(const WorldSites& sites, int32_t from, int32_t to) {
    return RoadDistanceBetweenSites(sites.sites.size(), sites.roads, from, to);
}

double RoadDistanceBetweenSites(size_t siteCount, std::span<const Road> roads, int32_t from, int32_t to) {
    // An index past the last site names nothing, like a negative one.
    if (!NamesSite(from, siteCount) || !NamesSite(to, siteCount)) return -1.0;

    struct Edge {
        int32_t to;
        double length;
    };
    std::vector<std::vector<Edge>> edges(siteCount);
    for (const Road& road : roads) {
        if (!NamesSite(road.fromIndex, siteCount) || !NamesSite(road.toIndex, siteCount)) continue;
        const double length = PolylineLength(road.points);
        edges[static_cast<size_t>(road.fromIndex)].push_back({road.toIndex, length});
        edges[static_cast<size_t>(road.toIndex)].push_back({road.fromIndex, length});
    }

    constexpr double kUnreached = 1e30;
    std::vector<double> distance(siteCount, kUnreached);
    using Entry = std::pair<double, int32_t>;  // smallest distance, then smallest index, first
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    distance[static_cast<size_t>(from)] = 0.0;
    queue.emplace(0.0, from);
    while (!queue.empty()) {
        const auto [d, site] = queue.top();
        queue.pop();
        if (d != distance[static_cast<size_t>(site)]) continue;
        if (site == to) return d;
        for (const Edge& edge : edges[static_cast<size_t>(site)]) {
            const double reached = d + edge.length;
            if (reached < distance[static_cast<size_t>(edge.to)]) {
                distance[static_cast<size_t>(edge.to)] = reached;
                queue.emplace(reached, edge.to);
            }
        }
    }
    return -1.0;
}

}  // namespace vantrel
