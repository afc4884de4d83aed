/*
 * Stands in for real terrain in layout tests, answering LayoutTerrain queries from fields and
 * callbacks that a test can replace. Dryness, height and landmass come from callbacks taking world
 * x and z; slope, ground class and water levels are fixed. Dry-land queries are counted, so a test
 * can measure how much a layout probes.
 */
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "worldgen/civilisation/layout_terrain.h"

namespace vantrel::testing {

// A small, cheap continent for layout tests: dry land wherever `dry` says,
// ground height from `height` (flat 10 by default), meadow everywhere.
class SyntheticTerrain : public LayoutTerrain {
public:
    uint64_t seed = 1;
    int32_t version = 2;
    bool hasTerrain = true;
    std::function<bool(double x, double z)> dry = [](double, double) { return true; };
    std::function<float(double x, double z)> height = [](double, double) { return 10.0f; };
    std::function<int32_t(double x, double z)> landmass = [](double, double) { return 1; };
    std::vector<ShoreSite> shores;
    // Counts IsDryLand calls; atomic because layout builds probe in parallel.
    struct Counter {
        // An atomic cannot be copied, so the copy operations below are written out to keep the
        // terrain copyable.
        std::atomic<uint64_t> value{0};
        Counter() = default;
        Counter(const Counter& other) : value(other.value.load()) {}
        Counter& operator=(const Counter& other) {
            value = other.value.load();
            return *this;
        }
        Counter& operator=(uint64_t v) {
            value = v;
            return *this;
        }
        operator uint64_t() const { return value.load(); }
    };
    // Mutable because IsDryLand is const and still has to count.
    mutable Counter dryQueries;

    uint64_t Seed() const override { return seed; }
    int32_t Version() const override { return version; }
    bool HasTerrain() const override { return hasTerrain; }
    bool IsDryLand(const WorldPosition& p) const override {
        ++dryQueries.value;
        const double x = p.WorldX();
        const double z = p.WorldZ();
        // Beyond 8192 on either axis it is never dry and the callback is not run, though the query
        // has been counted. The edge itself is inside.
        return std::fabs(x) <= 8192.0 && std::fabs(z) <= 8192.0 && dry(x, z);
    }
    float GroundHeight(const WorldPosition& p) const override { return height(p.WorldX(), p.WorldZ()); }
    float SlopeAt(const WorldPosition&) const override { return 0.0f; }
    int GroundClassAt(const WorldPosition&) const override { return 1; }
    bool HasLandform() const override { return false; }
    float RiverLevelAt(const WorldPosition&, float) const override { return -1e9f; }
    float LakeLevelAt(const WorldPosition&, float) const override { return -1e9f; }
    int32_t LandmassIdAt(const WorldPosition& p) const override { return landmass(p.WorldX(), p.WorldZ()); }
    std::vector<ShoreSite> ScanShoreSites() const override { return shores; }
};

inline bool InDisc(double x, double z, double cx, double cz, double r) {
    // Comparing squares needs no root, and the rim counts as inside: (3, 4) around (0, 0) with r =
    // 5 gives 25 <= 25.
    return (x - cx) * (x - cx) + (z - cz) * (z - cz) <= r * r;
}

}  // namespace vantrel::testing
