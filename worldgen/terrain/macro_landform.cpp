/*
 * Lays out a continent on a coarse 129 x 129 grid from a seed and a version, and answers point
 * queries on that grid and on its lakes and river segments. The constructor fills the cells first
 * and numbers connected land afterwards, because the numbering reads the land values. River
 * queries pick a fine cell list or a tile list by margin, and both end in the same distance test.
 * Queries write no members, and while no rivers or lakes exist the water queries answer kNoWater.
 */
#include "worldgen/terrain/macro_landform.h"

#include <algorithm>
#include <cmath>

#include "core/math/hash.h"
#include "worldgen/terrain/value_noise.h"

namespace vantrel {
namespace {

constexpr double kLandformTwoPi = 6.283185307179586;
constexpr uint64_t kTagRain = TagValue("RAIN");

double U(uint64_t h) { return UnitFromHash(h); }
uint64_t H(uint64_t v) { return HashMix64(v); }
double N(uint64_t key, double x, double z) { return LandformValueNoise(key, x, z); }

}  // namespace

// The first matching test wins, so later lines rely on earlier ones having failed. Land 0.5,
// temperature 25 and rainfall 0.3 give 7; at temperature 15 the same rainfall gives 5.
uint8_t ClimateClassOf(float land, float temperature, float rainfall) {
    if (land < kLandThreshold) return 0;
    if (temperature < -8.0f) return 1;
    if (temperature < 0.0f) return 2;
    if (temperature < 9.0f) return 3;
    if (rainfall < 0.23f) return 6;
    if (rainfall < 0.42f && temperature > 21.0f) return 7;
    if (rainfall < 0.42f) return 5;
    if (rainfall > 0.85f) return 9;
    if (temperature > 21.0f) return 8;
    return 4;
}

namespace {

// Map coordinates used whether or not they lie on the map: (0, 0) for a
// position that cannot be normalised or lies beyond 65 tiles.
void LooseMapCoord(const WorldPosition& p, double& u, double& v) {
    // Set first, so that both early returns leave (0, 0), which CellAt turns into the corner cell.
    u = 0.0;
    v = 0.0;
    WorldPosition q = p;
    if (!q.Normalize()) return;
    if (q.tileX < -65 || q.tileX > 65 || q.tileZ < -65 || q.tileZ > 65) return;
    // World 0 maps to 0.5 and -8192 to 0; results outside 0 to 1 are kept for the caller to clamp.
    u = q.WorldX() / 16384.0 + 0.5;
    v = q.WorldZ() / 16384.0 + 0.5;
}

}  // namespace

MacroLandform::MacroLandform(uint64_t seed, int32_t version)
    : seed_(seed), version_(version), cells_(kLandformCellCount) {
    BuildCells();
    NumberLandmasses();
}

void MacroLandform::BuildCells() {
    const uint64_t seed = seed_;
    const double angle = U(H(seed ^ 0x51)) * kLandformTwoPi;
    const bool channel = U(H(seed ^ 0x5d)) > 0.45;
    const double offset = (U(H(seed ^ 0x5e)) - 0.5) * 0.22;
    const double ca = std::cos(angle);
    const double sa = std::sin(angle);

    // Per-lobe and per-islet constants depend on the seed only.
    struct Lobe {
        double s, cz, wz, k;
    };
    Lobe lobes[2];
    for (int i = 0; i < 2; ++i) {
        // s is -1 and then 1, so the lobes read different hash keys: 149 and 151, 159 and 161, 169
        // and 171.
        const int64_t s = i == 0 ? -1 : 1;
        lobes[i].s = static_cast<double>(s);
        lobes[i].cz = (U(H(seed ^ static_cast<uint64_t>(s + 150))) - 0.5) * 0.1;
        lobes[i].wz = (U(H(seed ^ static_cast<uint64_t>(s + 160))) - 0.5) * 0.14 + 0.8;
        lobes[i].k = (U(H(seed ^ static_cast<uint64_t>(s + 170))) - 0.5) * 0.4;
    }
    struct Islet {
        uint64_t j;
        double ix, iz, n, phase;
    };
    Islet islets[7];
    for (uint64_t j = 240; j <= 246; ++j) {
        // j serves as hash key as well as counter: 240 to 246 fill slots 0 to 6, and the offsets
        // from j keep the other draws on keys of their own.
        Islet& it = islets[j - 240];
        it.j = j;
        const double b = U(H(seed ^ (j - 40))) * kLandformTwoPi;
        it.ix = 0.86 * std::cos(b);
        it.iz = 0.86 * std::sin(b);
        it.n = U(H(seed ^ j)) * 0.045 + 0.025;
        it.phase = U(H(seed ^ (j + 660))) * 6.2831853;
    }

    for (int r = 0; r < kLandformSize; ++r) {
        for (int c = 0; c < kLandformSize; ++c) {
            const double x = 2.0 * c / 128.0 - 1.0;
            const double z = 2.0 * r / 128.0 - 1.0;
            const double A = x * ca - z * sa;
            const double C = x * sa + z * ca;
            const double E = N(seed ^ 0x6f, 3.0 * A + 7.0, 3.0 * C + 5.0) * 0.055 + A;
            const double F = N(seed ^ 0x70, 3.0 * A + 3.0, 3.0 * C + 11.0) * 0.065 + C;
            // S keeps the largest value of any lobe or islet, so overlapping shapes merge into
            // one.
            double S = -10.0;
            for (const Lobe& lobe : lobes) {
                const double s = lobe.s;
                // The factor s puts the lobe centres on opposite sides, at -0.43 and 0.43 before
                // noise.
                const double cx = (N(seed ^ 0x71, 2.0 * C, s + 7.0) * 0.05 + 0.43) * s;
                const double wx = N(seed ^ 0x72, 4.0 * C, s + 9.0) * 0.018 + 0.315;
                const double ck = std::cos(lobe.k);
                const double sk = std::sin(lobe.k);
                const double px = std::fabs(((E - cx) * ck - (F - lobe.cz) * sk) / wx);
                const double pz = std::fabs(((F - lobe.cz) * ck + (E - cx) * sk) / lobe.wz);
                const double detail =
                    N(seed ^ 0x73, 9.0 * E + 2.0, 9.0 * F + 5.0) * 0.09 + N(seed ^ 0x74, 22.0 * E, 22.0 * F) * 0.035;
                // Without detail this is 1 at the lobe centre and 0 where the two powers sum to 1,
                // for example at px = 1 and pz = 0.
                double value = 1.0 - std::sqrt(std::pow(pz, 2.4) + std::pow(px, 1.8)) + detail;
                // On the line F = offset the cap is -0.25; it reaches 0 at a distance of 0.08 and
                // 1 at 0.4. The other lobe or an islet can still raise S there.
                if (channel && s < 0.0) value = std::min(value, (std::fabs(F - offset) - 0.08) / 0.32);
                S = std::max(S, value);
            }
            for (const Islet& it : islets) {
                double n = it.n;
                double dx = x - it.ix;
                double dz = z - it.iz;
                if (version_ >= 3) {
                    // The angle is taken before the offsets are scaled; the scaling then stretches
                    // the islet along x and shortens it along z.
                    const double t = std::atan2(dz, dx);
                    n = n * (N(seed ^ (it.j + 760), 80.0 * x, 80.0 * z) * 0.07 + std::sin(3.0 * t + it.phase) * 0.22 +
                             1.0 + std::sin(5.0 * t - it.phase) * 0.13);
                    dx = dx * 0.83;
                    dz = dz * 1.12;
                }
                S = std::max(S, (n - std::hypot(dx, dz)) / 0.3);
            }
            // On the outer rows and columns the edge term is -0.1, so g is 0 and border cells are
            // water whatever the seed.
            const double K = std::min((0.97 - std::max(std::fabs(x), std::fabs(z))) / 0.3, S);
            // K of -0.07, 0 and 0.07 gives g of 0, 0.5 and 1, which the cubic below eases into the
            // land value.
            const double g = std::clamp((K + 0.07) / 0.14, 0.0, 1.0);
            LandformCell& cell = cells_[static_cast<size_t>(r * kLandformSize + c)];
            cell.land = static_cast<float>((3.0 - 2.0 * g) * g * g);
            cell.temperature = static_cast<float>(30.0 - 51.0 * std::fabs(z) - 5.0 * std::max(K, 0.0));
            cell.rainfall = static_cast<float>(std::clamp(
                N(seed ^ kTagRain, 3.0 * x + 4.0, 3.0 * z + 3.0) * 0.4 + 0.55 - 0.18 * std::max(K, 0.0), 0.0, 1.0));
            cell.climateClass = ClimateClassOf(cell.land, cell.temperature, cell.rainfall);
        }
    }
}

// Breadth-first fill over the four straight neighbours, so land that touches only at a corner
// counts as separate. Ids start at 1, in row order of each landmass's first cell.
void MacroLandform::NumberLandmasses() {
    std::vector<int> queue;
    for (int start = 0; start < kLandformCellCount; ++start) {
        if (cells_[start].land < kLandThreshold || cells_[start].landmass != 0) continue;
        const int32_t id = ++landmassCount_;
        cells_[start].landmass = id;
        queue.assign(1, start);
        // Walked by index because push_back inside the loop can move the queue's storage.
        for (size_t head = 0; head < queue.size(); ++head) {
            const int i = queue[head];
            const int c = i % kLandformSize;
            const int r = i / kLandformSize;
            const int nc[4] = {c - 1, c + 1, c, c};
            const int nr[4] = {r, r, r - 1, r + 1};
            for (int k = 0; k < 4; ++k) {
                if (nc[k] < 0 || nc[k] >= kLandformSize || nr[k] < 0 || nr[k] >= kLandformSize) continue;
                LandformCell& n = cells_[static_cast<size_t>(nr[k] * kLandformSize + nc[k])];
                if (n.land < kLandThreshold || n.landmass != 0) continue;
                // Marked when queued rather than when visited, so that no cell enters the queue
                // twice.
                n.landmass = id;
                queue.push_back(nr[k] * kLandformSize + nc[k]);
            }
        }
    }
}

const LandformCell& MacroLandform::CellAt(const WorldPosition& p) const {
    double u = 0.0;
    double v = 0.0;
    LooseMapCoord(p, u, v);
    // Adding 0.5 and truncating rounds to the nearest cell: u = 0.5 gives 64.5 and column 64. The
    // inner clamp brings the value into int range before the cast.
    const int column = std::clamp(static_cast<int>(std::trunc(std::clamp(u * 128.0 + 0.5, -1.0, 1e6))), 0, 128);
    const int row = std::clamp(static_cast<int>(std::trunc(std::clamp(v * 128.0 + 0.5, -1.0, 1e6))), 0, 128);
    return Cell(column, row);
}

float MacroLandform::MaskAt(double x, double z) const {
    const double gx = std::clamp((x + 1.0) * 0.5 * 128.0, 0.0, 128.0);
    const double gz = std::clamp((z + 1.0) * 0.5 * 128.0, 0.0, 128.0);
    // Capped at 127 so that a + 1 exists; x = 1 then gives a = 127 and tx = 1, which reads column
    // 128 exactly.
    const int a = std::min(static_cast<int>(gx), 127);
    const int b = std::min(static_cast<int>(gz), 127);
    const float tx = static_cast<float>(gx - a);
    const float tz = static_cast<float>(gz - b);
    const float m00 = Cell(a, b).land;
    const float m10 = Cell(a + 1, b).land;
    const float m01 = Cell(a, b + 1).land;
    const float m11 = Cell(a + 1, b + 1).land;
    return (tx * m10 + (1.0f - tx) * m00) * (1.0f - tz) + (tx * m11 + (1.0f - tx) * m01) * tz;
}

float MacroLandform::LakeLevelAt(const WorldPosition& p, float margin) const {
    if (lakes_.empty()) return kNoWater;
    // Cheap rejection before the angle work. Shores drawn by GenerateLakes reach at most 1.29 x
    // 205, about 264, so 300 cuts none of them off.
    const double reachRoot = static_cast<double>(margin + 300.0f);
    const double reach = reachRoot * reachRoot;
    const double px = p.WorldX();
    const double pz = p.WorldZ();
    for (const LandformLake& lake : lakes_) {
        const double dx = px - lake.centre.WorldX();
        const double dz = pz - lake.centre.WorldZ();
        if (dx * dx + dz * dz > reach) continue;
        const int n = static_cast<int>(lake.shore.size());
        // With 48 entries, angle 0 gives t = 24 and angle pi gives 48, which the modulo below
        // wraps to entry 0. An empty shore would make that modulo divide by zero.
        const double t = (std::atan2(dz, dx) + M_PI) / (2.0 * M_PI) * n;
        const int k = static_cast<int>(std::floor(t));
        const float f = static_cast<float>(t - k);
        const float radius = (1.0f - f) * lake.shore[static_cast<size_t>(((n + k) % n + n) % n)] +
                             f * lake.shore[static_cast<size_t>(((n + k + 1) % n + n) % n)];
        if (std::hypot(dx, dz) <= static_cast<double>(radius + margin)) return lake.level;
    }
    return kNoWater;
}

namespace {

// Highest level among the listed segments within width + margin of q.
template <class Index>
float HighestRiverLevel(const std::vector<RiverSegment>& segments, const Index* first, const Index* last,
                        const WorldPosition& q, float margin) {
    const double px = q.WorldX();
    const double pz = q.WorldZ();
    float result = kNoWater;
    for (const Index* it = first; it != last; ++it) {
        const RiverSegment& s = segments[static_cast<size_t>(*it)];
        const double r = static_cast<double>(margin + s.width);
        const double ax = s.start.WorldX();
        const double az = s.start.WorldZ();
        const double bx = s.end.WorldX();
        const double bz = s.end.WorldZ();
        // The box test skips the projection for distant segments and drops none in reach, since a
        // segment lies inside its own box.
        if (px < std::min(ax, bx) - r || px > std::max(ax, bx) + r || pz < std::min(az, bz) - r ||
            pz > std::max(az, bz) + r) {
            continue;
        }
        const double dx = bx - ax;
        const double dz = bz - az;
        const double len2 = dx * dx + dz * dz;
        // Position of the nearest point along the segment, held between its ends; a zero-length
        // segment uses its start.
        const double t = len2 > 0.0 ? std::clamp(((px - ax) * dx + (pz - az) * dz) / len2, 0.0, 1.0) : 0.0;
        const double d = std::hypot(px - ax - t * dx, pz - az - t * dz);
        if (d <= r) {
            // Ends at 10 and 6 with t = 0.25 give a level of 9.
            const float diff = s.end.localY - s.start.localY;
            const float level = static_cast<float>(static_cast<double>(s.start.localY) + static_cast<double>(diff) * t);
            result = std::max(result, level);
        }
    }
    return result;
}

}  // namespace

float MacroLandform::RiverLevelAt(const WorldPosition& p, float margin) const {
    WorldPosition q = p;
    if (!q.Normalize()) return kNoWater;
    // The fine lists hold only segments within width + kFineRiverMargin, so a wider margin has to
    // use the tile lists.
    if (margin <= kFineRiverMargin) {
        // Same cell numbering as IndexSegmentsFinely: local -64 falls in cell 0 of the tile and
        // local 10 in cell 2. The clamp keeps a position on the tile's far edge in cell 3.
        const int64_t cx = q.tileX * kFineCellsPerTile +
                           std::clamp(static_cast<int64_t>(std::floor((static_cast<double>(q.localX) + 64.0) / 32.0)),
                                      int64_t{0}, int64_t{kFineCellsPerTile - 1}) - cellX0_;
        const int64_t cz = q.tileZ * kFineCellsPerTile +
                           std::clamp(static_cast<int64_t>(std::floor((static_cast<double>(q.localZ) + 64.0) / 32.0)),
                                      int64_t{0}, int64_t{kFineCellsPerTile - 1}) - cellZ0_;
        // Beyond the indexed cells no segment comes near enough.
        if (cx < 0 || cx >= cellColumns_ || cz < 0 || cz >= cellRows_) return kNoWater;
        // fineStart_ has one entry more than there are cells, so k + 1 is valid for the last cell
        // too.
        const size_t k = static_cast<size_t>(cz * cellColumns_ + cx);
        const uint32_t* list = fineSegments_.data();
        return HighestRiverLevel(segments_, list + fineStart_[k], list + fineStart_[k + 1], q, margin);
    }
    const std::vector<uint64_t>* list = SegmentsInTile(q.Tile());
    return list != nullptr ? RiverLevelAmong(*list, q, margin) : kNoWater;
}

const std::vector<uint64_t>* MacroLandform::SegmentsInTile(TileCoord tile) const {
    // find adds no entry for a missing tile. The returned pointer refers into the index and lasts
    // only until the index is rebuilt.
    const auto it = segmentsByTile_.find(tile);
    return it != segmentsByTile_.end() ? &it->second : nullptr;
}

float MacroLandform::RiverLevelAmong(const std::vector<uint64_t>& list, const WorldPosition& q, float margin) const {
    return HighestRiverLevel(segments_, list.data(), list.data() + list.size(), q, margin);
}

}  // namespace vantrel
