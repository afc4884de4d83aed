// Recorded digests of every stage of nine generated worlds, their history
// included: three seeds at macro versions 1, 3 and 5, each built as a new
// game builds it. Any change to a generated world fails here, whatever the
// build type or thread count; a change that is meant updates the recorded
// values in the same commit and says why. Each world is one test, so the nine
// build side by side under ctest, and every stage of a world is checked on
// the one build.
#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <string>

#include "sites/dungeon/dungeon_digest.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/settlement_digest.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/civilisation/world_sites_digest.h"
#include "worldgen/history/world_history.h"
#include "worldgen/terrain/macro_world.h"
#include "worldgen/terrain/macro_world_digest.h"

namespace vantrel {
namespace {

enum Stage {
    kTerrain,
    kLayout,
    kSettlements,
    kShapedHeights,
    kDungeons,
    kLevelledHeights,
    kPopulation,
    kHistory,
    kStages
};
constexpr const char* kStageNames[kStages] = {"terrain",  "layout",           "settlements", "shaped heights",
                                              "dungeons", "levelled heights", "population",  "history"};

struct GoldenWorld {
    uint64_t seed;
    int32_t version;
    unsigned threads;  // 0: one per usable CPU; each version is built with 1, 3 and the default
    std::array<uint64_t, kStages> digests;
};

// clang-format off
constexpr GoldenWorld kGoldenWorlds[] = {
    {0x1ull, 1, 1,
     {0x2313918fa0ba6d91ull, 0x216982e427c05831ull, 0xa666962e4aee57e4ull, 0xdd0701cb9ee75f50ull,
      0x375e826a27986324ull, 0x4505faf26e71f046ull, 0x48eb559d79cf94bfull, 0x687cb36302c06d1full}},
    {0x1ull, 3, 3,
     {0x116faeea35e20bfbull, 0x462b57cf3bc598d7ull, 0x317a3204e2b21fc6ull, 0x8b489adac9375ee0ull,
      0x8b30b9ee4029994eull, 0x83fd2301876fcadbull, 0xd201e2fa70727a68ull, 0xc3205bf2275ebc5aull}},
    {0x1ull, 5, 0,
     {0x2661bb8adbf3b397ull, 0x533e116b4d295322ull, 0xc7c9241caabaa4ecull, 0x1247df3d4e673098ull,
      0x8b30b9ee4029994eull, 0x02f86b6a428374c7ull, 0xbc836706ae6b093dull, 0x72e9eca539de7feeull}},
    {0x5eed0f3a11ce5eedull, 1, 3,
     {0x814d3800fa929aaaull, 0xeb075d21618b148eull, 0x7415e9b3838c5f94ull, 0xa0ce5a85ce899903ull,
      0x6766d797e79943c4ull, 0x53fbe94cd791b4c6ull, 0xd4bd06bb9ff15feeull, 0x54e8ef7849d13eddull}},
    {0x5eed0f3a11ce5eedull, 3, 0,
     {0xb816167d803f78e7ull, 0x86695b2aeb2b0047ull, 0xdfe5287fc5104430ull, 0x7a69b897ba53b313ull,
      0xf9770b800db990c7ull, 0x28d9dc752f46b9caull, 0x35118db35426d019ull, 0x17bf74f430b6e30bull}},
    {0x5eed0f3a11ce5eedull, 5, 1,
     {0x4cb055537f2e0542ull, 0xf7886d1b82c863cdull, 0x0145481dce19d3aeull, 0x59afb6b72fc87229ull,
      0xf9770b800db990c7ull, 0x2696ad9fa2e39d00ull, 0xbfe3a0f89fc2d818ull, 0x508020fecf0f3968ull}},
    {0xc0ffee2026ull, 1, 0,
     {0x0ff0acd110611dd7ull, 0x0a238a0d9711e878ull, 0x330b16c07863854eull, 0x8a8701521117df23ull,
      0xe3170b4ed81978b0ull, 0xad9e0b1de65e5432ull, 0xdfdd230dd9208e2cull, 0x3f413c2ad5797156ull}},
    {0xc0ffee2026ull, 3, 1,
     {0x64a4bee75bdbdb43ull, 0xb19bc29932c66e63ull, 0x7bf58f61f85f4a1dull, 0x952043ea9c0837f9ull,
      0x604a61962defb7ccull, 0xcb807038d9809482ull, 0x78ac418f3ee7a392ull, 0xe63cd7ecb3021253ull}},
    {0xc0ffee2026ull, 5, 3,
     {0x7ae432ab44cfc1eaull, 0xc41c149cc73c07b5ull, 0xab2f450cf3d9139dull, 0x2ce3891937dec80full,
      0x604a61962defb7ccull, 0x95b5c37e9bf5943aull, 0xaae6b276056b6abcull, 0xbb4ccf62889f2a11ull}},
};
// clang-format on

// Names the world in test listings instead of dumping its bytes.
void PrintTo(const GoldenWorld& world, std::ostream* out) {
    *out << "seed " << world.seed << " version " << world.version << " threads " << world.threads;
}

std::string Hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64 "ull", v);
    return text;
}

class WorldGoldens : public ::testing::TestWithParam<GoldenWorld> {};

TEST_P(WorldGoldens, EveryStageKeepsItsRecordedDigest) {
    const GoldenWorld& golden = GetParam();
    std::array<uint64_t, kStages> digests{};
    MacroWorld macro(golden.seed, golden.version, false, golden.threads);
    digests[kTerrain] = MacroWorldDigest(macro);
    const WorldSites layout(macro, CivilisationCounts{}, golden.threads);
    digests[kLayout] = WorldSitesDigest(layout);
    const auto settlements = BuildSettlementWorld(macro, layout);
    digests[kSettlements] = SettlementWorldDigest(*settlements);
    digests[kShapedHeights] = HeightMapDigest(macro.Heights());
    const auto dungeons = BuildDungeonWorld(macro, layout, DungeonPlacementLimits{});
    digests[kDungeons] = DungeonWorldDigest(*dungeons);
    digests[kLevelledHeights] = HeightMapDigest(macro.Heights());
    const SettlementPopulation population(*settlements, PopulationConfig{});
    digests[kPopulation] = SettlementPopulationDigest(population);
    const WorldHistory history(golden.seed, layout, *settlements, *dungeons, population, HistoryDensity{},
                               golden.threads);
    digests[kHistory] = WorldHistoryDigest(history);
    for (int stage = 0; stage < kStages; ++stage) {
        EXPECT_EQ(Hex(digests[stage]), Hex(golden.digests[stage])) << kStageNames[stage];
    }
}

INSTANTIATE_TEST_SUITE_P(ThreeSeedsThreeVersions, WorldGoldens, ::testing::ValuesIn(kGoldenWorlds),
                         [](const ::testing::TestParamInfo<GoldenWorld>& info) {
                             char name[48];
                             std::snprintf(name, sizeof name, "Seed%" PRIx64 "Version%d", info.param.seed,
                                           static_cast<int>(info.param.version));
                             return std::string(name);
                         });

}  // namespace
}  // namespace vantrel
