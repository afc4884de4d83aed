/*
 * Chooses where dungeons stand and answers lookups about them. The constructor checks the limits,
 * draws candidate points from hashes of the world seed, keeps those that pass the ground,
 * clearance and spacing tests, and then indexes the accepted sites by map tile. Since each draw
 * comes from a hash, the same seed, terrain and limits give the same sites. The lookups refer to
 * sites by their index in sites_, so that list must not be reordered once filled.
 */
#include "sites/dungeon/dungeon_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/math/hash.h"
#include "worldgen/civilisation/site_terrain_shaping.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagSite = TagValue("DUNGSITE");
constexpr uint64_t kTagId = TagValue("DUNGEONI");
constexpr uint64_t kTagLayout = TagValue("DUNGLAYO");
constexpr uint64_t kTagVert = TagValue("VERT");
constexpr double kPi = 3.14159265358979323846;

// Takes the hash modulo the sum of the positive weights and subtracts weights until the remainder
// drops below zero. With weights 3, 3, 2, 2 and a remainder of 6, the steps give 3, 0 and -2, so
// index 2 is picked. The remainder starts below the sum, so the loop returns by the last positive
// weight at the latest.
template <size_t N>
int32_t WeightedPick(const std::array<int32_t, N>& weights, uint64_t hash, int32_t fallback) {
    int64_t sum = 0;
    for (int32_t w : weights)
        if (w > 0) sum += w;
    if (sum <= 0) throw std::invalid_argument("Empty dungeon weights");
    auto r = static_cast<int64_t>(hash % static_cast<uint64_t>(sum));
    for (size_t i = 0; i < N; ++i) {
        if (weights[i] <= 0) continue;
        r -= weights[i];
        if (r < 0) return static_cast<int32_t>(i);
    }
    return fallback;
}

void Validate(const DungeonPlacementTerrain& terrain, const DungeonPlacementLimits& l) {
    if (!terrain.HasSettlements()) throw std::invalid_argument("Dungeons require claimed settlement space first");
    const float clear = l.coreRadius + l.clearingMargin;
    // Finiteness is tested separately because comparisons with NaN are false and would let it
    // through the range checks.
    const bool finite = std::isfinite(l.spacing) && std::isfinite(l.settlementClearance) &&
                        std::isfinite(l.roadClearance) && std::isfinite(l.coreRadius) &&
                        std::isfinite(l.clearingMargin) && std::isfinite(l.heightSpread) &&
                        std::isfinite(l.secondLevelChance);
    // A negative attempts value becomes huge as an unsigned number and is refused too. Spacing
    // must be at least twice the clearing reach, so that clearings of two sites do not overlap;
    // ClearingWeight depends on this.
    if (!finite || l.secondLevelChance < 0.0f || l.secondLevelChance > 1.0f || clear > l.settlementClearance ||
        clear > l.roadClearance || l.coreRadius > 100.0f || l.clearingMargin > 100.0f || l.siteCount > 500u ||
        static_cast<uint32_t>(l.attempts) > 100000u || 2.0f * clear > l.spacing || l.coreRadius < 22.0f ||
        l.clearingMargin < 8.0f || l.heightSpread < 0.0f)
        throw std::invalid_argument("Invalid dungeon placement limits");
    for (size_t i = 0; i < 3; ++i) {
        const int32_t backbone = l.backboneBudget[i];
        const int32_t modules = l.moduleBudget[i];
        // The gap of 2 covers DrawDungeonSite, which adds up to 2 to the backbone and may add
        // nothing to the modules, so the drawn module budget is not smaller than the drawn
        // backbone.
        if (backbone < 4 * static_cast<int32_t>(i + 1) || backbone > 77 || modules < backbone + 2 || modules > 112)
            throw std::invalid_argument("Invalid dungeon size budgets");
    }
    int64_t kinds = 0, sizes = 0;
    bool over = false;
    for (int32_t w : l.kindWeights) {
        // The unsigned cast makes negative weights fail the same test as oversized ones.
        over = over || static_cast<uint32_t>(w) > 10000u;
        kinds += w;
    }
    for (int32_t w : l.sizeWeights) {
        over = over || static_cast<uint32_t>(w) > 10000u;
        sizes += w;
    }
    if (over || kinds == 0 || sizes == 0) throw std::invalid_argument("Invalid dungeon weights");
}

// The tiles that a square of half-size r around (x, z) overlaps, z outer.
template <typename F>
void ForTilesOfSquare(double x, double z, double r, F&& visit) {
    const TileCoord lo = WorldPosition::FromWorldXZ(x - r, z - r).Tile();
    const TileCoord hi = WorldPosition::FromWorldXZ(x + r, z + r).Tile();
    for (int64_t tz = lo.z; tz <= hi.z; ++tz)
        for (int64_t tx = lo.x; tx <= hi.x; ++tx) visit(TileCoord{tx, tz});
}

}  // namespace

// Tests the whole clearing, not just its centre: water and ground are judged out to the core
// radius plus the margin, 48 units with the default limits.
bool IsDungeonSiteSuitable(const DungeonPlacementTerrain& terrain, const WorldPosition& p,
                           const DungeonPlacementLimits& limits) {
    const float r = limits.coreRadius + limits.clearingMargin;
    if (terrain.HasLandform()) {
        if (terrain.RiverLevelAt(p, r) > -1e8f) return false;
        if (terrain.LakeLevelAt(p, r) > -1e8f) return false;
    }
    if (!terrain.HasSettlements()) return false;
    if (!terrain.OnMap(p)) return false;
    if (terrain.NearSettlement(p, limits.settlementClearance)) return false;
    if (terrain.NearRoad(p, limits.roadClearance)) return false;
    const float g = terrain.SampleHeight(p);
    if (g < 6.0f) return false;
    float lo = g, hi = g;
    const double x = p.WorldX();
    const double z = p.WorldZ();
    // Eight samples, 45 degrees apart on the clearing's rim, join the centre height. Each must be
    // above 2, and the highest and lowest may differ by at most heightSpread: 10 to 23 passes a
    // limit of 14, 10 to 25 does not.
    for (int j = 0; j < 8; ++j) {
        const double m = j * kPi / 4.0;
        const float h = terrain.SampleHeight(WorldPosition::FromWorldXZ(x + std::cos(m) * r, z + std::sin(m) * r));
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    return lo > 2.0f && limits.heightSpread >= hi - lo;
}

// Fills in what follows from the hash and the limits; position and yaw stay at their defaults
// until Place sets them. Each draw mixes in its own constant so that one choice does not fix
// another, and changing a constant changes the dungeons of existing seeds.
DungeonSite DrawDungeonSite(uint64_t h, uint64_t worldSeed, const DungeonPlacementLimits& limits) {
    DungeonSite site;
    site.placementHash = h;
    site.id = HashMix64(h ^ kTagId);
    site.layoutSeed = HashMix64(site.id ^ worldSeed ^ kTagLayout);
    site.kind = static_cast<DungeonKind>(WeightedPick(limits.kindWeights, HashMix64(h ^ 0x11), 3));
    site.sizeClass = WeightedPick(limits.sizeWeights, HashMix64(h ^ 0x1D), 2);
    const auto size = static_cast<size_t>(site.sizeClass);
    // Adds 0 to 8 modules, so a base of 40 gives 40 to 48.
    site.moduleBudget = static_cast<int32_t>(HashMix64(h ^ 0x33) % 9) + limits.moduleBudget[size];
    site.backboneBudget = static_cast<int32_t>(HashMix64(h ^ 0x3D) % 3) + limits.backboneBudget[size];
    if (site.sizeClass == 0) {
        site.levelCount = 1;
    } else if (site.sizeClass == 2) {
        site.levelCount = 3;
    } else {
        // A draw of 0.5 against a chance of 0.75 gives two levels, and a draw of 0.8 gives one.
        site.levelCount =
            static_cast<double>(limits.secondLevelChance) > HashUnitInterval(site.layoutSeed ^ kTagVert) ? 2 : 1;
    }
    static constexpr float kMeasures[4][3] = {{12, 10, 6}, {10, 8, 5}, {8, 8, 5}, {12, 10, 6}};
    const auto kind = static_cast<size_t>(site.kind);
    site.entranceWidth = kMeasures[kind][0];
    site.entranceDepth = kMeasures[kind][1];
    site.entranceThird = kMeasures[kind][2];
    site.layoutVersion = limits.layoutVersion;
    return site;
}

// The order matters: bad limits throw before any site is placed, and the indexes need the finished
// site list.
DungeonWorld::DungeonWorld(const DungeonPlacementTerrain& terrain, const DungeonPlacementLimits& limits)
    : limits_(limits) {
    Validate(terrain, limits_);
    Place(terrain);
    BuildIndexes();
}

// Ends when enough sites stand or the attempts run out, so there may be fewer sites than
// siteCount. Earlier candidates win: a later one that is too close to an accepted site is dropped.
void DungeonWorld::Place(const DungeonPlacementTerrain& terrain) {
    const uint64_t seed = terrain.WorldSeed();
    for (int32_t i = 1; i <= limits_.attempts && sites_.size() < limits_.siteCount; ++i) {
        const uint64_t h = HashMix64(static_cast<uint64_t>(static_cast<int64_t>(i)) ^ seed ^ kTagSite);
        // Moves the unit draw to a square of 16384 units centred on the origin, so a draw of 0.75
        // lands at 4096.
        const double x = (HashUnitInterval(h) - 0.5) * 16384.0;
        const double z = (HashUnitInterval(h ^ 0x7B) - 0.5) * 16384.0;
        WorldPosition candidate = WorldPosition::FromWorldXZ(x, z);
        if (!IsDungeonSiteSuitable(terrain, candidate, limits_)) continue;
        bool crowded = false;
        for (const DungeonSite& s : sites_) {
            if (WorldPosition::PlanarDistance(s.position, candidate) < limits_.spacing) {
                crowded = true;
                break;
            }
        }
        if (crowded) continue;
        // Must be the same formula as in DrawDungeonSite, since byId_ is keyed by this value and
        // the site carries the other. Zero is refused because FindSite treats it as no site.
        const uint64_t id = HashMix64(h ^ kTagId);
        if (id == 0 || byId_.count(id) || terrain.IsSettlementBuildingId(id)) continue;

        DungeonSite site = DrawDungeonSite(h, seed, limits_);
        // Halving, rounding and doubling gives an even height: 13.2 becomes 6.6, then 7, then 14.
        const float ground = 2.0f * std::round(terrain.SampleHeight(candidate) * 0.5f);
        candidate.localY = ground;
        site.position = candidate;

        // Tries the four quarter turns and keeps the one with the flattest way out; on a tie the
        // lowest yaw stays. The sine and cosine signs match EntranceFrontPoint, so the samples lie
        // in front of the entrance.
        double best = 1e9;
        int32_t bestK = 0;
        for (int32_t k = 0; k < 4; ++k) {
            const double a = k * kPi / 2.0;
            double cost = 0.0;
            for (double d : {24.0, 40.0, 64.0}) {
                const float y = terrain.SampleHeight(WorldPosition::FromWorldXZ(x - std::sin(a) * d, z - std::cos(a) * d));
                const double diff = static_cast<double>(y) - static_cast<double>(ground);
                // Rising ground costs three times as much as falling ground: 5 units up adds 15, 5
                // units down adds 5. Ground below 2 adds 1000, so such a side is taken only when
                // the others are about as bad.
                cost += std::fabs(diff) + 2.0 * std::max(diff, 0.0) + (y < 2.0f ? 1000.0 : 0.0);
            }
            if (cost < best) {
                best = cost;
                bestK = k;
            }
        }
        site.yaw = 90.0f * static_cast<float>(bestK);

        // The size is read before the push, which makes it the index the new site is about to get.
        byId_[id] = static_cast<uint32_t>(sites_.size());
        sites_.push_back(site);
    }
}

// A site near a tile border is entered in every tile its square touches, so a lookup needs just
// the one tile holding the point. Landmarks use a half-size of 10, clearings the full reach of the
// levelled ground.
void DungeonWorld::BuildIndexes() {
    const double clear = static_cast<double>(limits_.coreRadius) + static_cast<double>(limits_.clearingMargin);
    for (size_t i = 0; i < sites_.size(); ++i) {
        const auto index = static_cast<uint32_t>(i);
        const double x = sites_[i].position.WorldX();
        const double z = sites_[i].position.WorldZ();
        ForTilesOfSquare(x, z, 10.0, [&](TileCoord t) { landmarks_[t].push_back(index); });
        ForTilesOfSquare(x, z, clear, [&](TileCoord t) { clearings_[t].push_back(index); });
    }
}

const DungeonSite* DungeonWorld::FindSite(uint64_t id) const {
    if (id == 0) return nullptr;
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &sites_[it->second];
}

const std::vector<uint32_t>& DungeonWorld::SitesInTile(TileCoord tile) const {
    // A static empty list keeps the returned reference valid when the tile has no sites.
    static const std::vector<uint32_t> kNone;
    const auto it = landmarks_.find(tile);
    return it == landmarks_.end() ? kNone : it->second;
}

// Gives the pull of a clearing on the ground at p. The height is written only when p lies within a
// clearing; on the other paths the result is 0 and the caller's value stays untouched.
float DungeonWorld::ClearingWeight(const WorldPosition& p, float* height) const {
    WorldPosition at = p;
    // The tile key is right only for a normalised position, so the copy is normalised before the
    // lookup.
    if (!at.Normalize()) return 0.0f;
    const auto it = clearings_.find(at.Tile());
    if (it == clearings_.end()) return 0.0f;
    const double reach = static_cast<double>(limits_.coreRadius) + static_cast<double>(limits_.clearingMargin);
    // Tiles are larger hits than circles, so the distance still has to be tested. The first site
    // within reach can be returned at once, because the spacing rule keeps a point from lying
    // inside two clearings.
    for (uint32_t index : it->second) {
        const DungeonSite& site = sites_[index];
        const double d = WorldPosition::PlanarDistance(at, site.position);
        if (!(d < reach)) continue;
        if (height) *height = site.position.localY;
        return ClearingBlendWeight(d, limits_.coreRadius, limits_.clearingMargin);
    }
    return 0.0f;
}

}  // namespace vantrel
