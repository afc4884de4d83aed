#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/math/world_position.h"
#include "worldgen/civilisation/layout_terrain.h"
#include "worldgen/civilisation/site_terrain.h"

namespace vantrel {

enum class WorldSiteKind : int32_t {
    City = 0,
    Castle = 1,
    Village = 2,  // also a castle's companion village and a harbour
    Inn = 4,
    Temple = 5,
    Guild = 6,
};

// Castle pairs, then institutions (inns, temples and guild halls together).
struct CivilisationCounts {
    int32_t castlePairs = 20;
    int32_t institutions = 6;
};

struct WorldSite {
    uint64_t id = 0;
    WorldSiteKind kind = WorldSiteKind::City;
    WorldPosition position;  // y is the ground height when the site was added
    // The site this one hangs from: a village's city, a castle's nearest city,
    // a companion village's castle (site index), a harbour's city; -1 else.
    int32_t link = -1;
    WorldPosition anchor;  // where roads starting here begin
    int32_t region = -1;   // city index 0..9 of the site's region, or -1
    std::string name;
    int32_t harbourSide = 0;  // -1/+1: side along z facing the water
};

// One road of the layout. Major roads are 12 units wide, minor ones 4.
struct Road {
    uint64_t id = 0;
    bool major = false;
    // City indices for major roads, site indices otherwise.
    int32_t fromIndex = -1;
    int32_t toIndex = -1;
    std::vector<WorldPosition> points;  // shaped polyline, road height in y
    std::vector<WorldPosition> route;   // the grid route before shaping
    int32_t parentRoad = -1;
};

// A straight piece of a road; ends never closer than 0.001 units.
struct RoadSegment {
    WorldPosition a;
    WorldPosition b;
    bool major = false;
    double minX = 0.0;
    double maxX = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;
};

inline constexpr float kMajorRoadHalfWidth = 6.0f;
inline constexpr float kMinorRoadHalfWidth = 2.0f;
// Segments are indexed under every tile their bounds reach when widened by this.
inline constexpr double kSegmentIndexMargin = 24.0;

// Surface classes: they index the six terrain materials in this order.
enum SurfaceClass : int {
    kSurfaceSand = 0,
    kSurfaceMeadow = 1,
    kSurfaceBedrock = 2,
    kSurfaceStoneRoad = 3,
    kSurfaceDirtPath = 4,
    kSurfaceFarmField = 5,
};

// The civilisation layout of one world: name, sites, roads and the tile index
// of road segments. Built whole by the constructor, immutable afterwards and
// shared read-only between threads (hold it as shared_ptr<const WorldSites>).
class WorldSites : public RoadGrading {
public:
    // Throws std::invalid_argument "Invalid civilisation counts" for more than
    // 60 castle pairs or 24 institutions (negative counts included), and
    // std::runtime_error when the continent cannot carry a layout.
    // GenerationCancelled from a progress report passes through. The bulk
    // terrain probes run on up to `threads` threads (0: one per core); the
    // layout is the same for every count.
    WorldSites(const LayoutTerrain& terrain, CivilisationCounts counts, unsigned threads = 0);
    WorldSites(const MacroWorld& world, CivilisationCounts counts, unsigned threads = 0);

    std::string name;
    CivilisationCounts counts;
    uint64_t seed = 0;
    int32_t version = 0;
    std::vector<WorldSite> sites;
    std::vector<Road> roads;
    std::vector<RoadSegment> segments;
    std::unordered_map<TileCoord, std::vector<uint64_t>, TileCoordHasher> segmentIndex;

    // 0 no road, 1 minor, 2 major. `paving` selects the worn, noisy edge used
    // for drawing; `radius` widens every road by that many units.
    int RoadKindAt(WorldPosition p, bool paving, float radius) const;
    // The natural (quantised) height h pulled toward nearby road heights:
    // at most 4 units, only on dry land, always an even number when it acts.
    float RoadGradedHeight(const LayoutTerrain& terrain, WorldPosition p, float h) const;
    float RoadGradedHeight(const MacroWorld& world, const WorldPosition& p, float h) const override;
    // Surface class 0..5; `wet` (optional) receives whether a road found there
    // is flooded. Streets, city grounds and fields come from the settlements
    // the terrain holds (none before the settlement world is installed).
    int GroundSurfaceAt(const LayoutTerrain& terrain, const WorldPosition& p, bool* wet) const;
    int GroundSurfaceAt(const MacroWorld& world, const WorldPosition& p, bool* wet) const;
    // The removal test for a flora instance of `layer` (0..3) at p with
    // clearance radius (or half width when the clearance is 0).
    bool IsDressingOnRoad(int layer, const WorldPosition& p, float clearance, float width) const;

private:
    template <class IsDry>
    float GradedHeight(WorldPosition p, float h, IsDry isDry) const;
};

// The layout of a world, shared. Keeps the last four layouts built (first in,
// first out) and serves a world with the same seed and version from there,
// reporting "Reusing civilisation layout". A world without terrain always
// gets a fresh, uncached "Debug World". Main thread only.
std::shared_ptr<const WorldSites> AcquireWorldSites(const LayoutTerrain& terrain);
std::shared_ptr<const WorldSites> AcquireWorldSites(const MacroWorld& world);

// The same cache policy with the construction supplied by the caller (the
// standard one builds with counts (20, 6)).
using WorldSitesBuilder = std::function<std::shared_ptr<const WorldSites>(const LayoutTerrain&)>;
std::shared_ptr<const WorldSites> AcquireWorldSites(const LayoutTerrain& terrain, const WorldSitesBuilder& build);

// Drops every cached layout (for tests and shutdown).
void ClearWorldSitesCache();

}  // namespace vantrel
