/*
 * Checks the point queries and the mesh parts of a DungeonLayout against positions worked out by
 * hand. The layouts are a single prefab module, modules or cells filled in directly, or the output
 * of the real generator. The queries turn a world position into a level, a module index or a floor
 * hit, while BuildGeometry turns a layout into textured boxes that the tests find again by centre
 * and size. The style number decides the look: 0 for caves, 1 for mines, 2 for crypts and 3 for
 * forts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sites/dungeon/dungeon_geometry.h"
#include "sites/dungeon/dungeon_layout.h"
#include "sites/dungeon/prefab_generator.h"
#include "tests/sites/dungeon_fixtures.h"

namespace vantrel {
namespace {

using K = DungeonModuleKind;

// The module sits at the origin on level 0 with no socket linked, so expected coordinates can be
// read straight from the module's own shape.
DungeonLayout OneModule(int32_t style, K kind, int32_t rotation) {
    DungeonLayout layout;
    layout.style = style;
    layout.modules.push_back(MakeDungeonModule(kind, {0, 0, 0}, 0, rotation, 0, true));
    return layout;
}

TEST(DungeonPointQueries, LevelAtRoundsHalvesAwayAndClamps) {
    DungeonLayout layout;
    layout.levelCount = 3;
    struct Case {
        float y;
        int32_t level;
    };
    // Levels lie 16 apart going down: -8 / 16 gives a half and rounds to 1, -24 gives 1.5 and
    // rounds to 2, and -100 gives 6.25, which is clamped to the last level, 2. Negative infinity
    // gives 0 and not 2, so non-finite heights do not go through the clamp.
    for (const Case& c : {Case{-8.0f, 1}, Case{-7.9f, 0}, Case{-100.0f, 2}, Case{5.0f, 0}, Case{-24.0f, 2},
                          Case{NAN, 0}, Case{-INFINITY, 0}}) {
        EXPECT_EQ(layout.LevelAt(DungeonPoint(0, c.y, 0)), c.level) << c.y;
    }
}

TEST(DungeonPointQueries, PrefabFloorsAreInclusive) {
    // A mine corridor turned once runs along x; its strip is 3.5 wide.
    const DungeonLayout mine = OneModule(1, K::StraightCorridor, 1);
    // Half of 3.5 is 1.75, a value a float holds exactly, so this point tests the edge itself.
    EXPECT_TRUE(mine.ContainsPoint(DungeonPoint(6, 0, 1.75f)));
    EXPECT_FALSE(mine.ContainsPoint(DungeonPoint(6, 0, 1.8f)));
    EXPECT_TRUE(mine.ContainsPoint(DungeonPoint(-9.9f, 0, 0)));
    EXPECT_FALSE(mine.ContainsPoint(DungeonPoint(0, 0, 6)));

    // Caves add a 17.5 square to their chambers; crypts do not.
    const WorldPosition p = DungeonPoint(8, 0, 5);
    // Half of the 17.5 square is 8.75, so x 8 lies inside it, though the chamber's own floor does
    // not reach that point.
    EXPECT_TRUE(OneModule(0, K::SmallChamber, 0).ContainsPoint(p));
    EXPECT_FALSE(OneModule(2, K::SmallChamber, 0).ContainsPoint(p));
    EXPECT_EQ(OneModule(0, K::Entrance, 0).ModuleFloorRects(OneModule(0, K::Entrance, 0).modules[0]).size(), 2u);

    // Modules are found within 10 on both axes, on the point's level.
    EXPECT_EQ(mine.ModuleIndexAt(DungeonPoint(10, 0, -10)), 0);
    EXPECT_EQ(mine.ModuleIndexAt(DungeonPoint(10.01f, 0, 0)), -1);
}

TEST(DungeonPointQueries, ConstructedLookupsUseTheCellGrid) {
    for (int32_t version : {2, 3}) {
        const DungeonLayout layout = GenerateDungeonLayout(
            testing_fixtures::MakeSite(DungeonKind::Crypt, version, 1, 12, 40), DungeonGenerationLimits{});
        // Version 2 cells are 2 wide and version 3 cells 4 wide. The entrance reaches two cells
        // from the origin plus half a cell, so it ends at 5 or at 10, and the points 0.01 either
        // side of that edge must differ.
        const float c = version == 2 ? 2.0f : 4.0f;
        EXPECT_EQ(layout.ModuleIndexAt(DungeonPoint(0, 0, 0)), 0);
        EXPECT_EQ(layout.ModuleIndexAt(DungeonPoint(2 * c + c / 2 - 0.01f, 0, 0)), 0);  // last entrance cell
        EXPECT_FALSE(layout.ContainsPoint(DungeonPoint(2 * c + c / 2 + 0.01f, 0, 0)));  // ring around rooms
        EXPECT_EQ(layout.ModuleIndexAt(DungeonPoint(0, 0, 3 * c + c / 2 + 0.5f)), -1);
        WorldPosition far;
        // Tiles are 128 wide, so 2 * 128 + 1 is 257. A lookup that used localX alone would see 1
        // and wrongly land in the entrance.
        far.tileX = 2;
        far.localX = 1.0f;  // world x 257
        EXPECT_EQ(layout.ModuleIndexAt(far), -1);
        far.localY = NAN;
        EXPECT_EQ(layout.ModuleIndexAt(far), -1);
    }
}

// Compares centres in plan only: height, size and texture are ignored, so any part centred there
// counts.
bool HasPartAt(const std::vector<DungeonGeometryPart>& parts, float x, float z, float tolerance = 0.01f) {
    for (const DungeonGeometryPart& p : parts)
        if (std::fabs(p.centre.WorldX() - x) < tolerance && std::fabs(p.centre.WorldZ() - z) < tolerance) return true;
    return false;
}

TEST(DungeonGeometry, PrefabWallsOpenOnlyAtLinkedSockets) {
    DungeonLayout layout = OneModule(2, K::StraightCorridor, 0);
    // The second corridor lies 20 further along -z, so the two modules meet at z -10. An end wall
    // is centred 0.1 inside the module's edge, hence 9.9 below.
    layout.modules.push_back(MakeDungeonModule(K::StraightCorridor, {0, 0, -20}, 0, 0, 1, true));
    ASSERT_TRUE(layout.ConnectModules(0, 1));
    const auto parts = layout.BuildGeometry();
    // Module 0's -z end (linked) stays open; its +z end (free) is walled.
    EXPECT_FALSE(HasPartAt(parts, 0, -9.9f));
    EXPECT_TRUE(HasPartAt(parts, 0, 9.9f));
    // Sorted by texture, in plain byte order.
    for (size_t i = 1; i < parts.size(); ++i) EXPECT_LE(parts[i - 1].texture, parts[i].texture);
    EXPECT_EQ(parts.front().texture, "dungeon_ceiling2");
    EXPECT_EQ(parts.back().texture, "dungeon_wall2");
}

TEST(DungeonGeometry, PrefabDetailsByStyle) {
    // The entrance's front wall has a doorway with a lintel, except in caves.
    const auto crypt = OneModule(2, K::Entrance, 0).BuildGeometry();
    int lintels = 0;
    // The lintel is recognised by its height of 1.708 and by lying in the plane of the front wall
    // at z 6.9.
    for (const DungeonGeometryPart& p : crypt)
        if (std::fabs(p.sizeY - 1.708f) < 1e-4f && std::fabs(p.centre.localZ - 6.9f) < 1e-4f) ++lintels;
    EXPECT_EQ(lintels, 1);
    // True when a wall 4 high in the front plane covers x 0, the middle of the door. A side piece
    // centred at x 3 and 4 wide covers 1 to 5 and does not count, since 3 is not below 2.
    auto fullWallAcrossDoor = [](const std::vector<DungeonGeometryPart>& parts) {
        for (const DungeonGeometryPart& p : parts)
            if (p.sizeY == 4.0f && std::fabs(p.centre.localZ - 6.9f) < 1e-4f &&
                std::fabs(p.centre.localX) < p.sizeX / 2.0f)
                return true;
        return false;
    };
    EXPECT_FALSE(fullWallAcrossDoor(crypt));
    EXPECT_TRUE(fullWallAcrossDoor(OneModule(0, K::Entrance, 0).BuildGeometry()));

    // Mine corridors carry timber frames, turned with the module.
    int timber = 0;
    for (const DungeonGeometryPart& p : OneModule(1, K::StraightCorridor, 1).BuildGeometry()) {
        if (p.texture != "dungeon_timber") continue;
        ++timber;
        // The 3.6-high timbers are the uprights. One quarter turn swaps their footprint, so 0.4
        // lies along x and 0.25 along z.
        if (p.sizeY == 3.6f) {
            EXPECT_EQ(p.sizeX, 0.4f);
            EXPECT_EQ(p.sizeZ, 0.25f);
        }
    }
    EXPECT_EQ(timber, 3);

    int pillars = 0;
    // The 0.8 by 0.8 footprint is what tells a pillar from the chamber's other parts.
    for (const DungeonGeometryPart& p : OneModule(3, K::TerminalChamber, 0).BuildGeometry())
        if (p.sizeX == 0.8f && p.sizeZ == 0.8f) ++pillars;
    EXPECT_EQ(pillars, 4);
}

TEST(DungeonGeometry, ConstructedWallStripWhereTallMeetsLow) {
    // A 7-high room cell beside a 5-high corridor cell.
    DungeonLayout layout;
    layout.version = 2;
    layout.style = 1;
    layout.modules.resize(2);
    // The layout is filled by hand, so cells and cellIndex have to agree: a key repeats the first
    // three numbers of its cell.
    layout.cells = {{0, 0, 0, 0, 7.0f}, {1, 0, 0, 1, 5.0f}};
    layout.cellIndex = {{{0, 0, 0}, 0}, {{1, 0, 0}, 1}};
    const auto parts = layout.BuildGeometry();
    int strips = 0;
    // The cells meet at x 1, and the tall cell's wall is centred 0.1 inside it, at 0.9. The low
    // ceiling leaves a gap from 5 to 7, so the strip is 2 high with its centre at 6.
    for (const DungeonGeometryPart& p : parts) {
        if (std::fabs(p.centre.localX - 0.9f) < 1e-4f && p.texture == "dungeon_wall1") {
            ++strips;
            EXPECT_FLOAT_EQ(p.sizeY, 2.0f);
            EXPECT_FLOAT_EQ(p.centre.localY, 6.0f);
        }
        EXPECT_FALSE(std::fabs(p.centre.localX - 1.1f) < 1e-4f) << "the low cell gets no wall on that side";
    }
    EXPECT_EQ(strips, 1);
    // Different ceiling heights make separate floor runs.
    int floors = 0;
    for (const DungeonGeometryPart& p : parts) floors += p.texture == "dungeon_floor1";
    EXPECT_EQ(floors, 2);
}

}  // namespace
}  // namespace vantrel
