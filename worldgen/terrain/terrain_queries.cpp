/*
 * Answers ground height, slope and surface class queries from heights on a lattice of nodes,
 * computing a node on first use and then keeping it in a cache of the calling thread. Height and
 * slope queries first get their cache from CacheFor, which empties it if the world, context or
 * terrain revision has changed, and then read nodes through it. The surface class builds on height
 * and slope without a context, and the open-ground test falls back on the class. Tile meshes read
 * the same nodes and split cells along the same diagonal, so they agree with the point queries.
 */
#include "worldgen/terrain/terrain_queries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/math/hash.h"
#include "core/world/terrain_revision.h"

namespace vantrel {
namespace {

constexpr size_t kNodeCacheLimit = 65536;
constexpr uint64_t kTagSurface = TagValue("SURFACE");

// One thread's node heights for one (world, context, revision): an
// open-addressing table keyed by the packed lattice node. Emptying it is a
// stamp bump, so a terrain change costs nothing until the next query. Node
// numbers on the map fit 32 bits each (tiles -65..65, 16 nodes a tile).
class NodeCache {
public:
    // Must run before each use of the cache, as the keys hold only node numbers. Alternating
    // between two worlds or two contexts on one thread empties the table at every switch.
    void Bind(const MacroWorld* w, const RoadGrading* c, uint64_t rev) {
        if (bound_ && world_ == w && context_ == c && revision_ == rev) return;
        Clear();
        world_ = w;
        context_ = c;
        revision_ = rev;
        bound_ = true;
    }

    // Linear probing: a slot with an old stamp counts as empty and ends the search. That works
    // because entries are never removed singly, so no gap can open in a probe chain. The returned
    // pointer is good only until the next Insert or Clear.
    const float* Find(uint64_t key) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & kMask) {
            const Slot& s = slots_[i];
            if (s.stamp != stamp_) return nullptr;
            if (s.key == key) return &s.height;
        }
    }

    void Insert(uint64_t key, float height) {
        // The table is allocated on the first insert, so a thread that never stores a node doesn't
        // pay for its 131,072 slots.
        if (slots_.empty()) slots_.resize(kCapacity);
        // A full cache is dropped as a whole instead of evicting entries, which also keeps free
        // slots for the probe loops to stop at.
        if (count_ > kNodeCacheLimit) Clear();
        for (size_t i = Home(key);; i = (i + 1) & kMask) {
            Slot& s = slots_[i];
            if (s.stamp != stamp_) {
                s = {key, height, stamp_};
                ++count_;
                return;
            }
            if (s.key == key) {
                s.height = height;
                return;
            }
        }
    }

    static uint64_t Key(int64_t gx, int64_t gz) {
        // Both numbers are cut to 32 bits before they are joined; otherwise the sign bits of a
        // negative gz would overwrite gx. Node (-1, 2) becomes 0xFFFFFFFF00000002.
        return (static_cast<uint64_t>(static_cast<uint32_t>(gx)) << 32) | static_cast<uint32_t>(gz);
    }

private:
    struct Slot {
        uint64_t key = 0;
        float height = 0.0f;
        uint32_t stamp = 0;
    };
    // At most kNodeCacheLimit + 1 live entries: the table stays at most half full.
    static constexpr size_t kCapacity = 1u << 17;
    static constexpr size_t kMask = kCapacity - 1;

    // The shift by 47 leaves the top 17 bits of the product, a slot number below 2^17. It has to
    // change together with kCapacity.
    static size_t Home(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 47); }

    void Clear() {
        count_ = 0;
        if (++stamp_ == 0) {  // wrapped: old stamps could match again
            std::fill(slots_.begin(), slots_.end(), Slot{});
            stamp_ = 1;
        }
    }

    const MacroWorld* world_ = nullptr;
    const RoadGrading* context_ = nullptr;
    uint64_t revision_ = 0;
    bool bound_ = false;
    // Starts at 1 because fresh slots carry stamp 0 and must read as empty.
    uint32_t stamp_ = 1;
    size_t count_ = 0;
    std::vector<Slot> slots_;
};

// Two caches, so that mixing queries with and without a context doesn't empty one table over and
// over.
thread_local NodeCache tPlainNodes;
thread_local NodeCache tContextNodes;

NodeCache& CacheFor(const MacroWorld* world, const RoadGrading* context) {
    NodeCache& cache = context != nullptr ? tContextNodes : tPlainNodes;
    cache.Bind(world, context, TerrainRevision());
    return cache;
}

// Halves round away from zero: 5 gives 6, -5 gives -6, and 4.9 gives 4.
float RoundToStep2(float h) { return std::round(h * 0.5f) * 2.0f; }

bool OnLatticeRange(const WorldPosition& p) {
    return p.tileX >= -65 && p.tileX <= 65 && p.tileZ >= -65 && p.tileZ <= 65;
}

double RoundQuarter(double q) { return std::round(q * 4.0) / 4.0; }

// Share of rough ground on a slope, dithered by n.
double RockCoverage(float slope, double n) {
    const double s = slope;
    // Coverage climbs from 0 to 1 between slopes 0.13 and 0.23 when n is 0, and n moves that ramp
    // by up to 0.015. Slope 0.2 with n = 0 gives 0.7, rounded to 0.75, then scaled to 0.5625
    // because the slope is under 0.55.
    const double q = RoundQuarter(std::clamp((n * 0.015 + (s - 0.18)) / 0.1 + 0.5, 0.0, 1.0));
    return q * (s >= 0.55 ? 1.0 : 0.75);
}

}  // namespace

// Height of the uncached node at normalised position p: the macro height
// rounded to 2, road-graded, pulled back toward the natural height under
// settlement clearings and refined there.
static float ComputeNodeHeight(const MacroWorld& world, const WorldPosition& p, const RoadGrading* context) {
    const float h = RoundToStep2(world.SampleHeight(p));
    float g = context != nullptr ? context->RoadGradedHeight(world, p, h) : h;
    if (const auto& settlements = world.Settlements()) {
        const float w = settlements->ClearingWeight(p, nullptr);
        // Weight 1 restores the natural height and 0 keeps the graded one. With h = 10, g = 16 and
        // w = 0.5 the blend is 13, which rounds to 14. The refinement comes after this rounding,
        // and its result is not rounded again.
        g = RoundToStep2(g + (h - g) * w);
        if (world.Version() >= 4) g = settlements->RefineShapedHeight(p, g);
    }
    return g;
}

// The caller must pass gx and gz that number the very node at p, since the height is computed from
// p but stored under the numbers.
static float CachedNode(NodeCache& cache, const MacroWorld& world, int64_t gx, int64_t gz, const WorldPosition& p,
                        const RoadGrading* context) {
    const uint64_t key = NodeCache::Key(gx, gz);
    if (const float* h = cache.Find(key)) return *h;
    const float g = ComputeNodeHeight(world, p, context);
    cache.Insert(key, g);
    return g;
}

float MacroWorld::GroundNodeHeight(const WorldPosition& node, const RoadGrading* context) const {
    NodeCache& cache = CacheFor(this, context);
    WorldPosition p = node;
    if (!p.Normalize() || !OnLatticeRange(p)) return kOffMapHeight;
    // Tile 3 with localX -40 gives 48 + 3 = 51. The numbers are rounded to the nearest node while
    // the height is taken at p itself, so callers have to pass a lattice position; the value is
    // then shared with the other queries under the same key.
    const int64_t gx = p.tileX * 16 + static_cast<int64_t>(std::round((static_cast<double>(p.localX) + 64.0) * 0.125));
    const int64_t gz = p.tileZ * 16 + static_cast<int64_t>(std::round((static_cast<double>(p.localZ) + 64.0) * 0.125));
    return CachedNode(cache, *this, gx, gz, p, context);
}

// The height of lattice node (tile x 16 + column, tile z 16 + row) where
// column and row run 0..16: column 16 is node 0 of the next tile. Off the
// lattice range it is kOffMapHeight.
static float LatticeNodeHeight(NodeCache& cache, const MacroWorld& world, int64_t tileX, int64_t tileZ, int column,
                               int row, const RoadGrading* context) {
    // Column 16 of tile 2 is looked up as tile 3 at local x -64, while the key stays 2 * 16 + 16 =
    // 48, the same number as 3 * 16 + 0. Both tiles thus share one entry for a node on their
    // common edge.
    const int64_t nodeTileX = tileX + column / 16;
    const int64_t nodeTileZ = tileZ + row / 16;
    if (nodeTileX < -65 || nodeTileX > 65 || nodeTileZ < -65 || nodeTileZ > 65) return kOffMapHeight;
    const uint64_t key = NodeCache::Key(tileX * 16 + column, tileZ * 16 + row);
    if (const float* cached = cache.Find(key)) return *cached;
    const WorldPosition n{nodeTileX, nodeTileZ, static_cast<float>((column % 16) * 8 - 64), 0.0f,
                          static_cast<float>((row % 16) * 8 - 64)};
    const float h = ComputeNodeHeight(world, n, context);
    cache.Insert(key, h);
    return h;
}

float MacroWorld::GroundHeight(const WorldPosition& position, const RoadGrading* context) const {
    WorldPosition p = position;
    if (!p.Normalize()) return kOffMapHeight;
    // Every node of a tile beyond these lies off the lattice range.
    if (p.tileX < -66 || p.tileX > 65 || p.tileZ < -66 || p.tileZ > 65) return kOffMapHeight;
    // The clamp keeps a local coordinate of exactly 64 in the last cell: 16 becomes 15, x0 is 56
    // and u is 1.
    const int c = std::clamp(static_cast<int>(std::floor((p.localX + 64.0f) * 0.125f)), 0, 15);
    const int r = std::clamp(static_cast<int>(std::floor((p.localZ + 64.0f) * 0.125f)), 0, 15);
    const float x0 = static_cast<float>(c * 8 - 64);
    const float z0 = static_cast<float>(r * 8 - 64);
    const float u = (p.localX - x0) / 8.0f;
    const float v = (p.localZ - z0) / 8.0f;

    NodeCache& cache = CacheFor(this, context);
    const float h00 = LatticeNodeHeight(cache, *this, p.tileX, p.tileZ, c, r, context);
    const float h10 = LatticeNodeHeight(cache, *this, p.tileX, p.tileZ, c + 1, r, context);
    const float h01 = LatticeNodeHeight(cache, *this, p.tileX, p.tileZ, c, r + 1, context);
    const float h11 = LatticeNodeHeight(cache, *this, p.tileX, p.tileZ, c + 1, r + 1, context);
    // Picks the triangle on this side of the diagonal and adds the rise along its x and z legs.
    // Where u equals v, both formulas reduce to h00 + (h11 - h00) * u, so the surface has no step
    // along the diagonal.
    if (u >= v) return h00 + (h10 - h00) * u + (h11 - h10) * v;
    return h00 + (h11 - h01) * u + (h01 - h00) * v;
}

float MacroWorld::SlopeAt(const WorldPosition& position) const {
    WorldPosition p = position;
    if (!p.Normalize()) return 0.0f;
    const int c = std::clamp(static_cast<int>(std::floor((p.localX + 64.0f) * 0.125f)), 0, 15);
    const int r = std::clamp(static_cast<int>(std::floor((p.localZ + 64.0f) * 0.125f)), 0, 15);
    const float x0 = static_cast<float>(c * 8 - 64);
    const float z0 = static_cast<float>(r * 8 - 64);
    // The plain ground height at a lattice node is the node's own height,
    // so the triangle's corners are read straight from the lattice.
    if (p.tileX < -66 || p.tileX > 65 || p.tileZ < -66 || p.tileZ > 65) return 0.0f;  // every corner off the map
    NodeCache& cache = CacheFor(this, nullptr);
    auto at = [&](int column, int row) { return LatticeNodeHeight(cache, *this, p.tileX, p.tileZ, column, row, nullptr); };
    const float a = at(c, r);
    const float b = at(c + 1, r + 1);
    float sx = 0.0f;
    float sz = 0.0f;
    // The same split as in GroundHeight, so the slope belongs to the triangle that gives the
    // height. Its legs are 8 units long, hence the factor 0.125: corner heights 10, 12, 12 give sx
    // = 2, sz = 0 and a slope of 0.25.
    if (p.localX - x0 >= p.localZ - z0) {
        const float cc = at(c + 1, r);
        sx = cc - a;
        sz = b - cc;
    } else {
        const float cc = at(c, r + 1);
        sx = b - cc;
        sz = cc - a;
    }
    return std::hypot(sx, sz) * 0.125f;
}

int MacroWorld::GroundClassAt(const WorldPosition& position) const {
    WorldPosition p = position;
    if (!p.Normalize()) return kGroundShore;
    // Snaps to the centre of a half-unit square, so every point in the square gets the same class:
    // localX 3.7 gives i = 7 and becomes 3.75.
    const int64_t i = static_cast<int64_t>(std::floor(static_cast<double>(p.localX) * 2.0));
    const int64_t j = static_cast<int64_t>(std::floor(static_cast<double>(p.localZ) * 2.0));
    p.localX = static_cast<float>((static_cast<double>(i) + 0.5) / 2.0);
    p.localZ = static_cast<float>((static_cast<double>(j) + 0.5) / 2.0);

    const float f = GroundHeight(p, nullptr);
    const float slope = SlopeAt(p);
    // A tile spans 256 half-unit squares, so tile * 256 + index numbers them across the map;
    // negative values wrap consistently. The tag sets z apart from x, as equal keys would cancel
    // out in the XOR below.
    const uint64_t zKey = static_cast<uint64_t>(p.tileZ) * 256u + static_cast<uint64_t>(j) + kTagSurface;
    const uint64_t xKey = static_cast<uint64_t>(p.tileX) * 256u + static_cast<uint64_t>(i);
    const uint64_t h = HashMix64(HashMix64(zKey) ^ HashMix64(xKey) ^ seed_);
    // n comes from the top 24 bits and runs from -1 to 1. t comes from two lower bits and is
    // 0.125, 0.375, 0.625 or 0.875, so `t < q` holds for one of its four values per quarter of q.
    const double n = static_cast<double>(h >> 40) / 16777215.0 * 2.0 - 1.0;
    const double t = (static_cast<double>((h >> 16) & 3u) + 0.5) * 0.25;

    // Low ground by the water fades from shore to rough with height: f = 0.6 and n = 0 give q =
    // 0.5, so two of the four t values are rough. The cheap height test comes first and spares
    // most ground the water lookup.
    if (f < 1.0f && IsWaterOrShore(p)) {
        if (f <= 0.0f) return kGroundShore;
        const double q = RoundQuarter(std::clamp(n * 0.15 + f, 0.0, 1.0));
        return t < q ? kGroundRough : kGroundShore;
    }
    const double k = RockCoverage(slope, n);

    // Blend with the neighbouring cell's slope within half a unit of a cell
    // edge or of the cell's diagonal, so rock boundaries follow the triangles.
    const double a = (static_cast<double>(p.localX) + 64.0) - 8.0 * std::floor((static_cast<double>(p.localX) + 64.0) / 8.0);
    const double b = (static_cast<double>(p.localZ) + 64.0) - 8.0 * std::floor((static_cast<double>(p.localZ) + 64.0) / 8.0);
    // e holds the distance to the nearest border found so far, and step leads across it. At a =
    // 0.25, b = 4.25 the step goes toward smaller x. The diagonal, at distance |a - b| / sqrt(2),
    // wins only if it is nearer still, and its step crosses into the other triangle.
    double e = 0.5;
    bool hasNeighbour = false;
    Vec3 step;
    if (a < e) { e = a; step = {-0.5f, 0.0f, 0.0f}; hasNeighbour = true; }
    if (8.0 - a < e) { e = 8.0 - a; step = {0.5f, 0.0f, 0.0f}; hasNeighbour = true; }
    if (b < e) { e = b; step = {0.0f, 0.0f, -0.5f}; hasNeighbour = true; }
    if (8.0 - b < e) { e = 8.0 - b; step = {0.0f, 0.0f, 0.5f}; hasNeighbour = true; }
    if (e > std::fabs(a - b) / 1.4142135) {
        step = a >= b ? Vec3{-0.5f, 0.0f, 0.5f} : Vec3{0.5f, 0.0f, -0.5f};
        hasNeighbour = true;
    }
    if (!hasNeighbour) return t < k ? kGroundRough : kGroundOpen;
    WorldPosition neighbour = p;
    // The neighbour counts for a quarter: k = 0.75 beside flat ground with kn = 0 gives 0.5625,
    // rounded to 0.5. If the step can't be taken, k stands in for the neighbour. The same n and t
    // are used on both sides.
    const double kn = neighbour.Offset(step) ? RockCoverage(SlopeAt(neighbour), n) : k;
    const double q = RoundQuarter(std::clamp(0.25 * kn + 0.75 * k, 0.0, 1.0));
    return t < q ? kGroundRough : kGroundOpen;
}

// The order matters: inland water rules a point out even on a settlement square, and a walkable
// square is open whatever its ground class.
bool MacroWorld::IsOpenGround(const WorldPosition& p) const {
    if (landform_ && (HasWater(landform_->RiverLevelAt(p, 3.0f)) || HasWater(landform_->LakeLevelAt(p, 3.0f)))) {
        return false;
    }
    if (settlements_ && settlements_->IsWalkableSquare(p, 0.0f)) return true;
    return GroundClassAt(p) == kGroundOpen;
}

TileHeightMesh BuildTileHeightMesh(const MacroWorld& world, TileCoord tile, const RoadGrading* context) {
    TileHeightMesh mesh;
    mesh.vertices.resize(17 * 17);
    for (int row = 0; row <= 16; ++row) {
        for (int col = 0; col <= 16; ++col) {
            const float x = static_cast<float>(col * 8 - 64);
            const float z = static_cast<float>(row * 8 - 64);
            // Column or row 16 is the first node of the next tile, so adjoining meshes get equal
            // heights along their shared edge.
            const float y = world.GroundNodeHeight(WorldPosition{tile.x, tile.z, x, 0.0f, z}, context);
            mesh.vertices[static_cast<size_t>(row * 17 + col)] = {x, y, z};
        }
    }
    // The normal is (B - A) x (C - A). With the corner orders used below its y part is 8 * 8 = 64
    // before scaling, so normals point up and len is never zero.
    auto face = [&](int ia, int ib, int ic) {
        const Vec3& A = mesh.vertices[ia];
        const Vec3& B = mesh.vertices[ib];
        const Vec3& C = mesh.vertices[ic];
        const float ux = B.x - A.x, uy = B.y - A.y, uz = B.z - A.z;
        const float vx = C.x - A.x, vy = C.y - A.y, vz = C.z - A.z;
        const float nx = uy * vz - uz * vy;
        const float ny = uz * vx - ux * vz;
        const float nz = ux * vy - uy * vx;
        const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        TileHeightMesh::Triangle t;
        t.index = {static_cast<uint16_t>(ia), static_cast<uint16_t>(ib), static_cast<uint16_t>(ic)};
        t.normal = {nx / len, ny / len, nz / len};
        mesh.triangles.push_back(t);
    };
    mesh.triangles.reserve(512);
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            const int d = 17 * r + c;
            face(d, d + 18, d + 1);
            face(d, d + 17, d + 18);
        }
    }
    return mesh;
}

float QuarterFraction(float x) {
    const float q = x / 4.0f;
    // Floor rather than truncation keeps negative input rising within its step: x = -1 gives -0.25
    // + 1 = 0.75.
    return q - std::floor(q);
}

}  // namespace vantrel
