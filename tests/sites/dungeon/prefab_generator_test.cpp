/*
 * Checks the generator that builds a dungeon from a site and a set of limits. It first lays a
 * backbone from the entrance to the terminal chamber, with lifts between levels, and then adds
 * branches and loops within the module budget. The tests switch the extras off to see the bare
 * backbone, run full layouts through Validate, and check the choice of version, the refusal of bad
 * input, the attempt limit and the drawing of a single prefab. Results depend only on the site and
 * the limits, so comparisons can be exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "sites/dungeon/prefab_generator.h"
#include "tests/sites/dungeon_fixtures.h"

namespace vantrel {
namespace {

using testing_fixtures::MakeSite;
using K = DungeonModuleKind;

TEST(PrefabGenerator, BackboneOnlyFollowsTheLevelPlan) {
    DungeonGenerationLimits limits;
    // With no branches and no loops, the budget of 40 goes unused and the layout is the backbone
    // alone.
    limits.branchTries = 0;
    limits.loopLimit = 0;
    for (uint64_t n = 1; n <= 6; ++n) {
        const DungeonLayout layout =
            GenerateDungeonLayout(MakeSite(DungeonKind::Crypt, 1, 3, 12, 40, n), limits);
        ASSERT_EQ(layout.modules.size(), 12u) << n;  // exactly the backbone
        EXPECT_EQ(layout.tail, 11);
        EXPECT_EQ(layout.mainPath.size(), 12u);
        // Entrance at the origin, and the path leaves it toward -z.
        EXPECT_EQ(layout.modules[0].kind, K::Entrance);
        EXPECT_EQ(layout.modules[0].rotation, 0);
        EXPECT_EQ(layout.modules[1].x, 0.0f);
        EXPECT_EQ(layout.modules[1].z, -20.0f);
        // Twelve cells over three levels make four per level, so a level starts at index level * 4
        // and ends 3 later: level 1 covers 4 to 7.
        for (int32_t level = 0; level < 3; ++level) {
            const DungeonModule& first = layout.modules[static_cast<size_t>(level * 4)];
            const DungeonModule& last = layout.modules[static_cast<size_t>(level * 4 + 3)];
            EXPECT_EQ(first.kind, level == 0 ? K::Entrance : K::AscendingLift);
            EXPECT_EQ(last.kind, level == 2 ? K::TerminalChamber : K::DescendingLift);
            EXPECT_EQ(first.level, level);
            EXPECT_FLOAT_EQ(first.y, -16.0f * static_cast<float>(level));
            // The two cells between the ends of a level are ordinary pieces, drawn from kinds 1 to
            // 8.
            for (int32_t c = 1; c <= 2; ++c) {
                const auto kind = static_cast<int32_t>(layout.modules[static_cast<size_t>(level * 4 + c)].kind);
                EXPECT_GE(kind, 1);
                EXPECT_LE(kind, 8);
            }
            if (level > 0) {
                // A level starts right below the last cell of the level above.
                const DungeonModule& above = layout.modules[static_cast<size_t>(level * 4 - 1)];
                EXPECT_EQ(first.x, above.x);
                EXPECT_EQ(first.z, above.z);
            }
        }
    }
}

TEST(PrefabGenerator, FullLayoutsKeepTheirInvariants) {
    const DungeonGenerationLimits limits;
    for (DungeonKind kind : {DungeonKind::Cave, DungeonKind::Mine, DungeonKind::Crypt, DungeonKind::AbandonedFort}) {
        for (uint64_t n = 1; n <= 8; ++n) {
            // n % 3 + 1 runs through 2, 3 and 1 levels. The backbone of 14 is enough for three
            // levels, which need at least 4 cells each.
            const DungeonSite site = MakeSite(kind, 1, static_cast<int32_t>(n % 3) + 1, 14, 60, n);
            const DungeonLayout a = GenerateDungeonLayout(site, limits);
            EXPECT_EQ(a, GenerateDungeonLayout(site, limits));  // deterministic
            EXPECT_EQ(a.version, 1);
            EXPECT_EQ(a.style, static_cast<int32_t>(kind));
            EXPECT_LE(a.modules.size(), 60u);
            const int32_t tailDepth = a.modules[static_cast<size_t>(a.tail)].depth;
            for (const DungeonModule& m : a.modules) {
                // Branches may not lead deeper than the tail, so the terminal chamber stays the
                // furthest point.
                EXPECT_LE(m.depth, tailDepth);
                // 240 is twelve cells of 20, counted from the entrance at the origin.
                EXPECT_LE(std::fabs(m.x), 240.0f);
                EXPECT_LE(std::fabs(m.z), 240.0f);
            }
            // Validate covers links, overlaps and the main path; its message is printed if a
            // layout fails.
            std::string message;
            EXPECT_TRUE(a.Validate(message)) << message;
        }
    }
}

TEST(PrefabGenerator, CavesStayPrefabInEveryVersion) {
    const DungeonSite v3 = MakeSite(DungeonKind::Cave, 3, 2, 12, 40);
    // A copy keeps the id and budgets, so the version is the one thing that differs.
    DungeonSite v1 = v3;
    v1.layoutVersion = 1;
    const DungeonLayout layout = GenerateDungeonLayout(v3, DungeonGenerationLimits{});
    // A cave that asks for version 3 gets version 1, and the next check shows it is the very
    // layout a version 1 site gets.
    EXPECT_EQ(layout.version, 1);
    EXPECT_EQ(layout, GenerateDungeonLayout(v1, DungeonGenerationLimits{}));
    // A mine keeps the version it asks for.
    EXPECT_EQ(GenerateDungeonLayout(MakeSite(DungeonKind::Mine, 2, 1, 12, 40), DungeonGenerationLimits{}).version, 2);
}

TEST(PrefabGenerator, RejectsBadInput) {
    const DungeonSite good = MakeSite(DungeonKind::Mine, 1, 2, 12, 40);
    const DungeonGenerationLimits fine;
    struct Case {
        const char* what;
        void (*change)(DungeonSite&, DungeonGenerationLimits&);
    };
    // Each change breaks one rule. For the high backbone both budgets become 81, since raising the
    // backbone alone would also put it above the module budget; 80 itself is accepted, as the
    // attempt test shows. A module budget of 11 fails because the backbone already needs 12.
    const Case limitCases[] = {
        {"kind", [](DungeonSite& s, DungeonGenerationLimits&) { s.kind = static_cast<DungeonKind>(-1); }},
        {"id", [](DungeonSite& s, DungeonGenerationLimits&) { s.id = 0; }},
        {"levels", [](DungeonSite& s, DungeonGenerationLimits&) { s.levelCount = 4; }},
        {"backbone", [](DungeonSite& s, DungeonGenerationLimits&) { s.backboneBudget = 7; }},  // below 4 x 2
        {"backbone high", [](DungeonSite& s, DungeonGenerationLimits&) { s.backboneBudget = s.moduleBudget = 81; }},
        {"modules", [](DungeonSite& s, DungeonGenerationLimits&) { s.moduleBudget = 11; }},
        {"modules high", [](DungeonSite& s, DungeonGenerationLimits&) { s.moduleBudget = 121; }},
        {"radius", [](DungeonSite&, DungeonGenerationLimits& l) { l.gridRadius = 3; }},
        {"attempts", [](DungeonSite&, DungeonGenerationLimits& l) { l.backboneAttempts = 0; }},
        {"tries", [](DungeonSite&, DungeonGenerationLimits& l) { l.branchTries = -1; }},
        {"branch limit", [](DungeonSite&, DungeonGenerationLimits& l) { l.branchLimit = 129; }},
        {"length", [](DungeonSite&, DungeonGenerationLimits& l) { l.branchLength = 9; }},
        {"loops", [](DungeonSite&, DungeonGenerationLimits& l) { l.loopLimit = 65; }},
        {"chance", [](DungeonSite&, DungeonGenerationLimits& l) { l.branchChance = NAN; }},
        {"loop chance", [](DungeonSite&, DungeonGenerationLimits& l) { l.loopChance = 1.5f; }},
    };
    for (const Case& c : limitCases) {
        // Both are copied for each case, so an earlier change cannot cause a later refusal.
        DungeonSite site = good;
        DungeonGenerationLimits limits = fine;
        c.change(site, limits);
        try {
            GenerateDungeonLayout(site, limits);
            ADD_FAILURE() << c.what;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid dungeon generation limits") << c.what;
        }
    }
    DungeonSite version = good;
    // An unknown version has its own message, apart from the one for limits.
    version.layoutVersion = 4;
    try {
        GenerateDungeonLayout(version, fine);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unsupported dungeon layout version");
    }
}

TEST(PrefabGenerator, BackboneThatCannotFitRunsOutOfAttempts) {
    // 80 cells in one level cannot fit a 9 x 9 grid.
    DungeonGenerationLimits limits;
    // Radius 4 is the smallest accepted and gives 2 * 4 + 1 = 9 cells a side. Of those 81, the
    // backbone would have to fill all but one.
    limits.gridRadius = 4;
    // A low limit ends the search soon. The input is in range, so the failure is a runtime_error
    // and not an invalid_argument.
    limits.backboneAttempts = 3;
    try {
        GenerateDungeonLayout(MakeSite(DungeonKind::Crypt, 1, 1, 80, 80), limits);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Dungeon backbone attempt limit reached");
    }
}

TEST(PrefabGenerator, PrefabChoiceHonoursMaskAndWeights) {
    DungeonDrawStream stream{42};
    for (int i = 0; i < 64; ++i) {
        // Bit n of the mask stands for direction n, so 0b0101 asks for sockets at 0 and 2. Style 1
        // selects the mine's weights.
        const auto [kind, rotation] = ChooseDungeonPrefab(1, 0b0101, stream);  // -z and +z
        // Mines never pick the broken cavern; corners cannot join opposite sides.
        EXPECT_NE(kind, K::BrokenCavern);
        EXPECT_NE(kind, K::CornerCorridor);
        if (kind == K::StraightCorridor) {
            // An unturned straight corridor has its sockets at -z and +z. An odd turn would move
            // them to the x sides, which the mask does not ask for.
            EXPECT_EQ(rotation % 2, 0);
        }
    }
    // A second stream from the same seed, advanced 64 times, must end in the same state. An extra
    // draw in one choice would shift each later pick and change the layout a seed gives.
    EXPECT_EQ(stream.h, [] {
        DungeonDrawStream s{42};
        for (int i = 0; i < 64; ++i) s.Next();
        return s.h;
    }());  // one draw per choice
}

}  // namespace
}  // namespace vantrel
