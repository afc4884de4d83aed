#include <gtest/gtest.h>

#include <string>

#include "core/math/hash.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/dungeon/prefab_generator.h"

namespace vantrel {
namespace {

// A sample of sites drawn as placement draws them, of every kind and layout
// version: each layout validates and repeats exactly. The tool dungeon_map
// runs the same check over 1,000 sites of each (--check 1000).
TEST(GeneratedSites, EveryKindAndVersionValidates) {
    constexpr int kSitesEach = 8;
    const DungeonGenerationLimits limits;
    for (int32_t version = 1; version <= 3; ++version) {
        for (int32_t kind = 0; kind < 4; ++kind) {
            DungeonPlacementLimits placement;
            placement.layoutVersion = version;
            placement.kindWeights = {kind == 0, kind == 1, kind == 2, kind == 3};
            for (int i = 0; i < kSitesEach; ++i) {
                const DungeonSite site =
                    DrawDungeonSite(HashMix64(0xABCDull + static_cast<uint64_t>(i)), 0xABCDull, placement);
                ASSERT_EQ(static_cast<int32_t>(site.kind), kind);
                const DungeonLayout layout = GenerateDungeonLayout(site, limits);
                std::string message;
                EXPECT_TRUE(layout.Validate(message)) << message;
                EXPECT_EQ(layout.version, kind == 0 ? 1 : version);
                EXPECT_EQ(layout.levelCount, site.levelCount);
                EXPECT_EQ(layout, GenerateDungeonLayout(site, limits));
            }
        }
    }
}

}  // namespace
}  // namespace vantrel
