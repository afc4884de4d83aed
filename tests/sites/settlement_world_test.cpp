/*
 * Builds the small fixture world once and prints the time taken and what each settlement holds; it
 * has no expectations, so only a failing build can fail it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "settlement_fixture.h"

namespace vantrel {
namespace {

TEST(SettlementWorldProbe, Builds) {
    // A steady clock cannot be set back during the build.
    const auto start = std::chrono::steady_clock::now();
    SettlementWorld world(testing::SmallWorld());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("built in %.1f ms: %zu buildings\n", ms, world.buildings.size());
    for (const Settlement& s : world.settlements) {
        std::printf("%s kind %d: %zu buildings %zu streets %zu fields %zu yards\n", s.name.c_str(), s.siteKind,
                    s.buildingIndices.size(), s.streets.size(), s.farmFields.size(), s.yards.size());
    }
}

}  // namespace
}  // namespace vantrel
