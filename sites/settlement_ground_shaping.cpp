#include "sites/settlement_ground_shaping.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

#include "sites/settlement_geometry.h"
#include "sites/settlement_world.h"
#include "sites/street_lamps.h"

namespace vantrel {
namespace {

double Clamp01(double t) { return std::clamp(t, 0.0, 1.0); }
// Smoothstep of a weight clamped to [0, 1].
double Smooth(double t) {
    t = Clamp01(t);
    return t * t * (3.0 - 2.0 * t);
}
// Blends x toward target by weight w.
void Blend(double& x, double target, double w) { x += w * (target - x); }

double Radians(float degrees) { return static_cast<double>(degrees) * (std::numbers::pi / 180.0); }

// Planar distance from (x, z) to the rectangle [minX, maxX] x [minZ, maxZ]; 0 inside.
double RectangleDistance(double x, double z, double minX, double maxX, double minZ, double maxZ) {
    const double ox = std::max({minX - x, 0.0, x - maxX});
    const double oz = std::max({minZ - z, 0.0, z - maxZ});
    return std::hypot(ox, oz);
}

double WaterfrontEdge(const Settlement& s) { return s.IsCity() ? kCityHalfExtent : 60.0; }

// Blend weight of a pad: full within 12 of the grown footprint, none from 24.
double PadWeight(double ox, double oz) {
    return Smooth((24.0 - std::hypot(std::max(ox, 0.0), std::max(oz, 0.0))) / 12.0);
}

}  // namespace

float ClearingWeight(const SettlementWorld& world, const WorldPosition& position, float* plateau) {
    WorldPosition p = position;
    if (!p.Normalize()) return 0.0f;
    const std::vector<uint64_t>& nearby = world.SettlementsInTile(p.Tile());
    if (nearby.empty()) return 0.0f;
    const double x = p.WorldX();
    const double z = p.WorldZ();
    double best = 0.0, sum = 0.0, total = 0.0;
    for (uint64_t index : nearby) {
        const Settlement& s = world.settlements[index];
        const double dx = x - s.centre.WorldX();
        const double dz = z - s.centre.WorldZ();
        if (s.waterfrontSide != 0) {
            const double along = s.waterfrontSide * dz;
            if (along > (s.IsCity() ? kCityHalfExtent : 64.0)) continue;
        }
        const double h = s.plateauHeight;
        if (s.stableIndex >= 0 && static_cast<size_t>(s.stableIndex) < world.buildings.size()) {
            const SettlementBuilding& stable = world.buildings[static_cast<size_t>(s.stableIndex)];
            const double bx = stable.position.WorldX(), bz = stable.position.WorldZ();
            double minX = bx - stable.HalfExtentX(), maxX = bx + stable.HalfExtentX();
            double minZ = bz - stable.HalfExtentZ(), maxZ = bz + stable.HalfExtentZ();
            if (stable.paddockWidth > 0.0f) {
                const double px = stable.paddockCentre.WorldX(), pz = stable.paddockCentre.WorldZ();
                minX = std::min(minX, px - stable.paddockWidth / 2.0);
                maxX = std::max(maxX, px + stable.paddockWidth / 2.0);
                minZ = std::min(minZ, pz - stable.paddockDepth / 2.0);
                maxZ = std::max(maxZ, pz + stable.paddockDepth / 2.0);
            }
            const double d = RectangleDistance(x, z, minX - 5.0, maxX + 5.0, minZ - 5.0, maxZ + 5.0);
            if (d == 0.0) {
                if (plateau) *plateau = s.plateauHeight;
                return 1.0f;
            }
            const double w = Smooth(1.0 - d / 16.0);
            best = std::max(best, w);
            sum += h * w;
            total += w;
        }
        const double r = std::hypot(dx, dz);
        if (r <= s.radius) {
            if (plateau) *plateau = s.plateauHeight;
            return 1.0f;
        }
        const double w = Smooth((s.falloffWidth + s.radius - r) / s.falloffWidth);
        best = std::max(best, w);
        sum += h * w;
        total += w;
    }
    if (plateau && total != 0.0) *plateau = static_cast<float>(sum / total);
    return static_cast<float>(best);
}

float ShapedHeightAt(const SettlementWorld& world, const WorldPosition& position, float natural) {
    float plateau = natural;
    const float w = ClearingWeight(world, position, &plateau);
    const float shaped = natural + (plateau - natural) * w;
    if (world.detailedShaping) return RefineShapedHeight(world, position, shaped);

    WorldPosition p = position;
    if (!p.Normalize()) return shaped;
    const double x = p.WorldX();
    const double z = p.WorldZ();
    double y = shaped;
    // Carriage-stop pads: 16 x 22, level across the middle 12 x 18.
    for (const TravelStop& stop : world.travelStops) {
        if (stop.port) continue;
        const double adx = std::fabs(x - stop.pad.WorldX());
        const double adz = std::fabs(z - stop.pad.WorldZ());
        if (adx < 8.0 && adz < 11.0) Blend(y, stop.pad.localY, Smooth((8.0 - adx) / 2.0) * Smooth((11.0 - adz) / 2.0));
    }
    // Waterfront slope down toward the water; the ground only ever goes down here.
    for (uint64_t index : world.SettlementsInTile(p.Tile())) {
        const Settlement& s = world.settlements[index];
        if (s.waterfrontSide == 0) continue;
        const double e = s.IsCity() ? kCityHalfExtent : 60.0;
        const double halfBand = s.IsCity() ? 84.0 : 18.0;
        const double adx = std::fabs(x - s.centre.WorldX());
        const double u = s.waterfrontSide * (z - s.centre.WorldZ()) - e;
        if (u < 0.0 || u > 100.0 || adx > halfBand + 16.0) continue;
        const double target = s.plateauHeight - std::min(4.5, u / 4.0);
        Blend(y, std::min(target, y), Smooth((halfBand + 16.0 - adx) / 16.0) * Smooth((100.0 - u) / 32.0));
    }
    return static_cast<float>(y);
}

float RefineShapedHeight(const SettlementWorld& world, const WorldPosition& position, float height) {
    if (!world.detailedShaping) return height;
    WorldPosition p = position;
    if (!p.Normalize()) return height;
    const std::vector<uint64_t>& nearby = world.SettlementsInTile(p.Tile());
    if (nearby.empty()) return height;
    const double x = p.WorldX();
    const double z = p.WorldZ();
    double h = height;
    for (uint64_t index : nearby) {
        const Settlement& s = world.settlements[index];
        const double plateau = s.plateauHeight;
        const double dx = x - s.centre.WorldX();
        const double dz = z - s.centre.WorldZ();
        const double parcel = s.waterfrontParcelDistance;
        if (s.waterfrontSide != 0 && parcel != 0.0) {
            const double e = WaterfrontEdge(s);
            const double a = std::fabs(dx);
            const double b = s.waterfrontSide * dz;
            const double k = s.IsCity() ? 40.0 : 20.0;
            if (e + 24.0 < b && b < parcel + 100.0 && a < (s.IsCity() ? 52.0 : 32.0)) {
                // The channel runs from the plateau at the edge down to -5 at the parcel.
                const double span = parcel - e - 24.0;
                const double f = span > 0.0 ? Clamp01((b - e - 24.0) / span) : 1.0;
                const double target = plateau + (-5.0 - plateau) * f;
                Blend(h, std::min(target, h), Smooth((parcel + 100.0 - b) / 16.0) * Smooth((k + 12.0 - a) / 12.0));
            }
            if (e - 8.0 <= b && b <= e + 24.0 && a < 12.0) Blend(h, plateau, Smooth((12.0 - a) / 4.0));
        }
        for (uint64_t bi : s.buildingIndices) {
            const SettlementBuilding& building = world.buildings[bi];
            const double bdx = x - building.position.WorldX();
            const double bdz = z - building.position.WorldZ();
            if (std::fabs(bdx) < building.HalfExtentX() + 25.0 && std::fabs(bdz) < building.HalfExtentZ() + 25.0) {
                const double r = Radians(building.rotation);
                const double lx = bdx * std::cos(r) - bdz * std::sin(r);
                const double lz = bdx * std::sin(r) + bdz * std::cos(r);
                const double ox = std::fabs(lx) - building.width / 2.0 - 0.3;
                const double oz = std::fabs(lz) - building.depth / 2.0 - 0.3;
                Blend(h, building.position.localY, PadWeight(ox, oz));
            }
            if (building.paddockWidth > 0.0f) {
                const double pdx = std::fabs(x - building.paddockCentre.WorldX());
                const double pdz = std::fabs(z - building.paddockCentre.WorldZ());
                if (pdx < building.paddockWidth / 2.0 + 25.0 && pdz < building.paddockDepth / 2.0 + 25.0) {
                    Blend(h, building.paddockCentre.localY,
                          PadWeight(pdx - building.paddockWidth / 2.0 - 0.3, pdz - building.paddockDepth / 2.0 - 0.3));
                }
            }
        }
        if (s.stableIndex >= 0 && static_cast<size_t>(s.stableIndex) < world.buildings.size()) {
            const SettlementBuilding& stable = world.buildings[static_cast<size_t>(s.stableIndex)];
            for (const StreetSegment& street : s.streets) {
                if (WorldPosition::PlanarDistance(street.a, stable.position) > 40.0 &&
                    WorldPosition::PlanarDistance(street.a, stable.paddockCentre) > 25.0) {
                    continue;
                }
                Blend(h, plateau, Smooth((street.width / 2.0 + 20.0 - DistanceToSegment(p, street.a, street.b)) / 12.0));
            }
        }
    }
    return static_cast<float>(h);
}

void ShapeHeightMap(const SettlementWorld& world, float* heights, int samples, double size, unsigned threads,
                    const std::function<void(int rowsDone)>& progress) {
    if (samples < 2) return;
    auto sampleWorld = [&](int i) { return size * (static_cast<double>(i) / (samples - 1) - 0.5); };
    auto shapeRow = [&](int r) {
        const double z = sampleWorld(r);
        float* row = heights + static_cast<size_t>(r) * static_cast<size_t>(samples);
        for (int c = 0; c < samples; ++c) row[c] = ShapedHeightAt(world, WorldPosition::FromWorldXZ(sampleWorld(c), z), row[c]);
    };
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(samples));

    if (threads <= 1) {
        for (int r = 0; r < samples; ++r) {
            if (progress && r % 64 == 0) progress(r);
            shapeRow(r);
        }
        if (progress) progress(samples);
        return;
    }

    // Workers take rows in turn; the calling thread only reports progress,
    // so a progress callback that throws (a cancelled build) stops the
    // workers before the exception leaves.
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    auto work = [&] {
        for (int r = next.fetch_add(1); r < samples; r = next.fetch_add(1)) {
            shapeRow(r);
            if (done.fetch_add(1) + 1 == samples) {
                std::lock_guard<std::mutex> lock(mutex);
                finished.notify_all();
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) pool.emplace_back(work);
    auto stopAndJoin = [&] {
        next.store(samples);
        for (std::thread& t : pool) t.join();
    };
    try {
        std::unique_lock<std::mutex> lock(mutex);
        while (done.load() < samples) {
            finished.wait_for(lock, std::chrono::milliseconds(20));
            if (progress) {
                lock.unlock();
                progress(done.load());
                lock.lock();
            }
        }
    } catch (...) {
        stopAndJoin();
        throw;
    }
    stopAndJoin();
    if (progress) progress(samples);
}

void FitFoundationsToTerrain(SettlementWorld& world, const SettlementTerrainQueries& terrain) {
    for (SettlementBuilding& b : world.buildings) {
        if (!b.raisedFoundation) continue;
        const double x = b.position.WorldX(), z = b.position.WorldZ();
        const double hx = b.HalfExtentX(), hz = b.HalfExtentZ();
        double lowest = b.position.localY;
        for (double d = -hz - 1.0; d <= hz + 1.0; d += 1.0) {
            for (double e = -hx - 1.0; e <= hx + 1.0; e += 1.0) {
                lowest = std::min(lowest, static_cast<double>(terrain.groundHeight(PositionAtWorld(x + e, z + d, 0.0f))));
            }
        }
        b.foundationDepth = static_cast<float>(std::max(b.position.localY - lowest + 1.0, 0.8));
    }
    PlaceStreetLamps(world, terrain);
    if (!world.detailedShaping) return;
    for (size_t i = 0; i + 2 < world.pierBoxes.size(); i += 3) {
        const float top = world.pierBoxes[i].centre.localY - 0.15f;
        for (size_t k = i + 1; k <= i + 2; ++k) {
            StaticBox& post = world.pierBoxes[k];
            const float bottom = std::min(terrain.groundHeight(post.centre) - 0.5f, top - 0.2f);
            post.size.y = top - bottom;
            post.centre.localY = (top + bottom) / 2.0f;
        }
    }
}

}  // namespace vantrel
