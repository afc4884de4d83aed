/*
 * Checks the dungeon generator for layout versions 2 and 3, both through finished layouts and
 * directly on the level grid it carves. On the grid, rooms are placed first and corridors then
 * connect them; in a layout the cells become modules joined by pairs of sockets, and lifts join
 * the levels. Most tests recompute a relation between these parts, such as cells against sockets
 * or links against loops, so they hold for different sites. The grid tests use fixed positions
 * whose results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "sites/dungeon/constructed_generator.h"
#include "tests/sites/dungeon_fixtures.h"

namespace vantrel {
namespace {

using testing_fixtures::MakeSite;
using K = DungeonModuleKind;

TEST(ConstructedGenerator, EntranceRoomInBothVersions) {
    for (int32_t version : {2, 3}) {
        const DungeonLayout layout =
            GenerateDungeonLayout(MakeSite(DungeonKind::Crypt, version, 1, 12, 40), DungeonGenerationLimits{});
        EXPECT_EQ(layout.version, version);
        const DungeonModule& entrance = layout.modules[0];
        EXPECT_EQ(entrance.kind, K::Entrance);
        EXPECT_TRUE(entrance.room);
        EXPECT_EQ(entrance.x, 0.0f);
        EXPECT_EQ(entrance.z, 0.0f);
        EXPECT_EQ(entrance.height, version == 2 ? 7.0f : 6.0f);
        ASSERT_EQ(entrance.floorRects.size(), 35u);  // 5 x 7 cells
        // Starting at zero works because the floor surrounds the origin, so both ends of each
        // range get replaced.
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        for (const FloorRect& r : entrance.floorRects) {
            minX = std::min(minX, r.minX);
            maxX = std::max(maxX, r.maxX);
            minZ = std::min(minZ, r.minZ);
            maxZ = std::max(maxZ, r.maxZ);
        }
        // Both versions use 5 x 7 cells, but a cell measures 2 units in version 2 and 4 in version
        // 3. The room is therefore 10 x 14 or 20 x 28, and passages scale with it, while the
        // height does not.
        const float unit = version == 2 ? 1.0f : 2.0f;
        EXPECT_EQ(maxX - minX, 10.0f * unit);
        EXPECT_EQ(maxZ - minZ, 14.0f * unit);
        for (const DungeonModule& m : layout.modules) {
            for (const DungeonSocket& s : m.sockets) {
                if (s.connector == DungeonConnector::Passage) {
                    EXPECT_EQ(s.width, 2.0f * unit);
                }
            }
        }
    }
}

TEST(ConstructedGenerator, CellsAndSocketsAgree) {
    const DungeonLayout layout =
        GenerateDungeonLayout(MakeSite(DungeonKind::Mine, 2, 2, 20, 60, 3), DungeonGenerationLimits{});
    size_t linked = 0;
    // The loop must take cells by reference: the index is worked out from the address of the cell
    // inside the vector, and a copy would have an unrelated address.
    for (const DungeonLayoutCell& cell : layout.cells) {
        EXPECT_EQ(layout.cellIndex.at({cell.x, cell.z, cell.level}),
                  static_cast<int32_t>(&cell - layout.cells.data()));
        const DungeonModule& m = layout.modules[static_cast<size_t>(cell.module)];
        EXPECT_EQ(m.level, cell.level);
        if (!m.room) {
            // Every corridor cell is its own module at the cell centre.
            EXPECT_EQ(m.x, 2.0f * static_cast<float>(cell.x));
            EXPECT_EQ(m.z, 2.0f * static_cast<float>(cell.z));
            EXPECT_EQ(m.floorRects.size(), 1u);
        }
        // Two directions are enough, since the other two would meet the same neighbours again from
        // the opposite cell.
        for (int32_t d : {1, 2}) {
            const auto it = layout.cellIndex.find({cell.x + kDirectionDx[d], cell.z + kDirectionDz[d], cell.level});
            if (it == layout.cellIndex.end()) continue;
            const DungeonLayoutCell& next = layout.cells[static_cast<size_t>(it->second)];
            // Neighbours in different modules are linked at their shared edge;
            // cells of the same module are not.
            int32_t pairs = 0;
            for (const DungeonSocket& s : m.sockets) {
                // Cells are 2 units wide, so one unit from the centre is the shared edge. For cell
                // x = 3 and a step of +1 the socket is at 7, midway between the centres 6 and 8.
                if (s.target == next.module && s.direction == d &&
                    s.x == 2.0f * static_cast<float>(cell.x) + static_cast<float>(kDirectionDx[d]) &&
                    s.z == 2.0f * static_cast<float>(cell.z) + static_cast<float>(kDirectionDz[d]))
                    ++pairs;
            }
            // Exactly one is required, so a doubled link fails just as a missing one does.
            EXPECT_EQ(pairs, next.module == cell.module ? 0 : 1);
            linked += static_cast<size_t>(pairs);
        }
    }
    EXPECT_GT(linked, 0u);
    // Corridor kinds follow their socket counts.
    for (const DungeonModule& m : layout.modules) {
        if (m.room) continue;
        const size_t n = m.sockets.size();
        // Straight also covers corridor cells with one socket and bends with two, because only the
        // count decides.
        EXPECT_EQ(m.kind, n > 3 ? K::FourWay : n == 3 ? K::TJunction : K::StraightCorridor);
    }
}

TEST(ConstructedGenerator, LiftsStackBetweenLevels) {
    for (uint64_t n = 1; n <= 4; ++n) {
        const DungeonLayout layout =
            GenerateDungeonLayout(MakeSite(DungeonKind::AbandonedFort, 3, 3, 30, 90, n), DungeonGenerationLimits{});
        int32_t descending = 0;
        for (const DungeonModule& m : layout.modules) {
            if (m.kind == K::DescendingLift) ++descending;
            if (m.kind != K::AscendingLift) continue;
            EXPECT_EQ(m.x, 0.0f);
            EXPECT_EQ(m.z, 0.0f);
            // Levels lie 16 apart, so level 1 is at -16 and level 2 at -32.
            EXPECT_FLOAT_EQ(m.y, -16.0f * static_cast<float>(m.level));
            // The vertical socket must be the last one added to a lift, on both ends of the link,
            // as this lookup and the one below take the back of the list.
            const DungeonSocket& up = m.sockets.back();
            ASSERT_EQ(up.connector, DungeonConnector::Vertical);
            const DungeonModule& above = layout.modules[static_cast<size_t>(up.target)];
            EXPECT_EQ(above.kind, K::DescendingLift);
            EXPECT_EQ(above.level, m.level - 1);
            const DungeonSocket& down = above.sockets.back();
            EXPECT_TRUE(SocketsMate(down, up));
            EXPECT_EQ(up.x, above.x);
            // The link sits halfway between levels: under a lift at y = 0 it is at -8.
            EXPECT_FLOAT_EQ(up.y, above.y - 8.0f);
        }
        // Three levels need two lifts down, and the last level holds the terminal chamber instead
        // of a third.
        EXPECT_EQ(descending, 2);
        EXPECT_EQ(layout.modules[static_cast<size_t>(layout.tail)].kind, K::TerminalChamber);
        EXPECT_EQ(layout.modules[static_cast<size_t>(layout.tail)].level, 2);
        EXPECT_EQ(layout.mainPath.front(), 0);
        EXPECT_EQ(layout.mainPath.back(), layout.tail);
    }
}

// Keeps just the carved positions of the first level, so layouts can be compared by their ground
// regardless of cell order or module numbering.
std::set<std::tuple<int32_t, int32_t>> FirstLevelCells(const DungeonLayout& layout) {
    std::set<std::tuple<int32_t, int32_t>> cells;
    for (const DungeonLayoutCell& c : layout.cells)
        if (c.level == 0) cells.insert({c.x, c.z});
    return cells;
}

TEST(ConstructedGenerator, ZeroLoopChanceCarvesNoExtraCorridors) {
    const DungeonSite site = MakeSite(DungeonKind::Crypt, 2, 1, 12, 60, 5);
    DungeonGenerationLimits none;
    none.loopLimit = 0;
    DungeonGenerationLimits never;
    never.loopLimit = 64;
    never.loopChance = 0.0f;
    DungeonGenerationLimits always;
    always.loopLimit = 64;
    always.loopChance = 1.0f;
    const auto base = FirstLevelCells(GenerateDungeonLayout(site, none));
    // A limit of 64 with chance zero must carve the same ground as a limit of zero.
    EXPECT_EQ(FirstLevelCells(GenerateDungeonLayout(site, never)), base);
    // This shows that the site has room for extra corridors; otherwise the equality above would
    // prove nothing.
    EXPECT_NE(FirstLevelCells(GenerateDungeonLayout(site, always)), base);
}

TEST(ConstructedGenerator, RepeatsAndValidates) {
    for (DungeonKind kind : {DungeonKind::Mine, DungeonKind::Crypt, DungeonKind::AbandonedFort}) {
        for (uint64_t n = 1; n <= 2; ++n) {
            // The first n gives version 3 with two levels, the second version 2 with three.
            const DungeonSite site = MakeSite(kind, 2 + static_cast<int32_t>(n % 2), static_cast<int32_t>(n % 3) + 1,
                                              13, 20 + static_cast<int32_t>(n) * 20, n);
            const DungeonLayout a = GenerateDungeonLayout(site, DungeonGenerationLimits{});
            EXPECT_EQ(a, GenerateDungeonLayout(site, DungeonGenerationLimits{}));
            std::string message;
            EXPECT_TRUE(a.Validate(message)) << message;
            int32_t sockets = 0;
            for (const DungeonModule& m : a.modules) sockets += static_cast<int32_t>(m.sockets.size());
            // Each link owns two sockets, and a layout without loops has one link fewer than
            // modules. With 10 modules and 22 sockets there are 11 links, hence 11 - 10 + 1 = 2
            // loops.
            EXPECT_EQ(a.loopCount, sockets / 2 - static_cast<int32_t>(a.modules.size()) + 1);
        }
    }
}

TEST(ConstructedRooms, RoomsNeverTouch) {
    ConstructedLevelGrid grid(24, 2, 99);
    // The sizes are half extents: 2 and 3 give x from -2 to 2 and z from -3 to 3, which is 5 x 7 =
    // 35 cells.
    ASSERT_TRUE(grid.PlaceConstructedRoom(0, 0, 2, 3, 0));
    EXPECT_EQ(grid.Rooms()[0].cells.size(), 35u);
    // One free cell between rooms is not enough: the ring must stay empty.
    EXPECT_FALSE(grid.PlaceConstructedRoom(0, -5, 1, 1, 0));
    // Centred on z = -6 the room covers rows -7 to -5 and leaves row -4 empty. At -5 it would
    // cover -6 to -4 and lie directly against row -3 of the first room. The refused attempt adds
    // no room, so the count is two.
    EXPECT_TRUE(grid.PlaceConstructedRoom(0, -6, 1, 1, 0));
    EXPECT_EQ(grid.Rooms().size(), 2u);
    // Shapes: corners cut, or the (+x, +z) quadrant cut.
    ASSERT_TRUE(grid.PlaceConstructedRoom(-10, -15, 2, 2, 1));
    EXPECT_EQ(grid.Rooms()[2].cells.size(), 21u);
    EXPECT_EQ(grid.At(-12, -17), ConstructedLevelGrid::kEmpty);
    ASSERT_TRUE(grid.PlaceConstructedRoom(10, -15, 2, 2, 2));
    // Both shapes remove 4 of 25 cells. Here these are the cells with positive offsets on both
    // axes, so (11, -14) is empty while (11, -15), on the centre row, stays and holds the room's
    // index.
    EXPECT_EQ(grid.Rooms()[3].cells.size(), 21u);
    EXPECT_EQ(grid.At(11, -14), ConstructedLevelGrid::kEmpty);
    EXPECT_EQ(grid.At(11, -15), 3);
}

TEST(ConstructedRooms, CorridorsReachTheEntranceFromItsFarSide) {
    ConstructedLevelGrid grid(24, 2, 7);
    ASSERT_TRUE(grid.PlaceConstructedRoom(0, 0, 2, 3, 0));
    ASSERT_TRUE(grid.PlaceConstructedRoom(14, 0, 1, 1, 0));  // level with the entrance, off to +x
    ASSERT_TRUE(grid.ConnectConstructedRooms(0, 1));
    bool corridor = false;
    for (int32_t x = grid.MinX(); x <= grid.MaxX(); ++x) {
        for (int32_t z = grid.MinZ(); z <= grid.MaxZ(); ++z) {
            if (grid.At(x, z) != ConstructedLevelGrid::kCorridor) continue;
            corridor = true;
            // The entrance covers x from -2 to 2 and z from -3 to 3. The excluded strip adds one
            // column on each side and everything beyond it towards +z, so a direct corridor along
            // z = 0 would fail at x = 3; the way in must come from z below -3.
            EXPECT_FALSE(std::abs(x) <= 3 && z >= -3) << x << "," << z;
        }
    }
    EXPECT_TRUE(corridor);
}

}  // namespace
}  // namespace vantrel
