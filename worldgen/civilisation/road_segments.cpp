/*
 * Turns the roads' point lists into numbered straight segments and a lookup from tile to segment
 * numbers. A segment's number is its position in the layout's list. Both containers are added to
 * without being cleared, so a second run on the same layout would list every segment twice.
 */
#include "worldgen/civilisation/road_segments.h"

#include <algorithm>

namespace vantrel {

void BuildRoadSegmentIndex(WorldSites& layout) {
    for (const Road& road : layout.roads) {
        for (size_t m = 1; m < road.points.size(); ++m) {
            const WorldPosition& a = road.points[m - 1];
            const WorldPosition& b = road.points[m];
            if (WorldPosition::PlanarDistance(a, b) < 0.001) continue;
            RoadSegment segment;
            segment.a = a;
            segment.b = b;
            segment.major = road.major;
            segment.minX = std::min(a.WorldX(), b.WorldX());
            segment.maxX = std::max(a.WorldX(), b.WorldX());
            segment.minZ = std::min(a.WorldZ(), b.WorldZ());
            segment.maxZ = std::max(a.WorldZ(), b.WorldZ());
            const auto s = static_cast<uint64_t>(layout.segments.size());
            layout.segments.push_back(segment);
            // With the margin, looking up the single tile that holds a point also finds segments
            // just across a tile border, up to the margin away.
            const TileCoord lo =
                WorldPosition::FromWorldXZ(segment.minX - kSegmentIndexMargin, segment.minZ - kSegmentIndexMargin)
                    .Tile();
            const TileCoord hi =
                WorldPosition::FromWorldXZ(segment.maxX + kSegmentIndexMargin, segment.maxZ + kSegmentIndexMargin)
                    .Tile();
            for (int64_t tz = lo.z; tz <= hi.z; ++tz) {
                for (int64_t tx = lo.x; tx <= hi.x; ++tx) layout.segmentIndex[TileCoord{tx, tz}].push_back(s);
            }
        }
    }
}

}  // namespace vantrel
