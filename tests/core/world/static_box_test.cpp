/*
 * Checks the grid of 8-unit cells through which a World finds its static boxes. CellRangeOf gives
 * the cells that a centre and half extents touch, and BoxesOverlapping collects the boxes listed
 * in those cells as ascending indices without repeats. The result is a list of candidates, which
 * may include boxes that do not really overlap the query. Adding or replacing boxes must show in
 * the very next query.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/world/world.h"

namespace vantrel {
namespace {

StaticBox BoxAt(double x, double y, double z, Vec3 size) {
    StaticBox b;
    b.centre = WorldPosition::FromWorldXZ(x, z);
    b.centre.localY = static_cast<float>(y);
    b.size = size;
    b.material = "stone";
    return b;
}

std::vector<uint32_t> Indices(std::initializer_list<uint32_t> list) { return list; }

TEST(BoxGrid, BoxOnCellBoundaryTouchesTheCellsBeyond) {
    // The box spans 0 to 8 on each axis. The upper bound 8 / 8 = 1 already counts as cell 1, which
    // makes 2 * 2 * 2 = 8 cells.
    const GridCellRange r = CellRangeOf(BoxAt(4, 4, 4, {8, 8, 8}).centre, {4, 4, 4});
    EXPECT_EQ(r.first, (GridCell{0, 0, 0}));
    EXPECT_EQ(r.last, (GridCell{1, 1, 1}));
    EXPECT_EQ(r.CellCount(), 8.0);
}

TEST(BoxGrid, NegativeCoordinatesUseFloor) {
    // The range -1.5 to -0.5 lies wholly in cell -1. Rounding towards zero would put it in cell 0,
    // together with the boxes on the positive side.
    const GridCellRange a = CellRangeOf(BoxAt(-1.0, 0, 0, {1, 1, 1}).centre, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(a.first.x, -1);
    EXPECT_EQ(a.last.x, -1);
    const GridCellRange b = CellRangeOf(BoxAt(-0.5, 0, 0, {1, 1, 1}).centre, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(b.first.x, -1);
    EXPECT_EQ(b.last.x, 0);
}

TEST(BoxGrid, EveryChangeKeepsTheGridCurrent) {
    World world;
    world.AddStaticBox(BoxAt(4, 4, 4, {8, 8, 8}));
    world.AddStaticBox(BoxAt(100, 4, 100, {2, 2, 2}));
    const WorldPosition nearFirst = BoxAt(3, 3, 3, {}).centre;
    EXPECT_EQ(world.BoxesOverlapping(nearFirst, {1, 1, 1}), Indices({0}));

    world.AddStaticBox(BoxAt(3, 3, 3, {1, 1, 1}));
    EXPECT_EQ(world.BoxesOverlapping(nearFirst, {1, 1, 1}), Indices({0, 2}));
    // Replacing the list numbers the boxes anew: the small box was index 2 and is now 1. An index
    // must not be kept across this call.
    world.SetStaticBoxes({BoxAt(100, 4, 100, {2, 2, 2}), BoxAt(3, 3, 3, {1, 1, 1})});
    EXPECT_EQ(world.BoxesOverlapping(nearFirst, {1, 1, 1}), Indices({1}));
    world.SetStaticBoxes({});
    EXPECT_TRUE(world.BoxesOverlapping(nearFirst, {1, 1, 1}).empty());
}

TEST(BoxGrid, LargeQueriesFallBackToEveryBox) {
    World world;
    world.AddStaticBox(BoxAt(4, 4, 4, {8, 8, 8}));
    world.AddStaticBox(BoxAt(4000, 4, 4000, {2, 2, 2}));
    // Half extent 64 centred in a cell middle spans 16 cells per axis: grid.
    const WorldPosition centre = BoxAt(4, 4, 4, {}).centre;
    // The query covers -56 to 64, which is cells -7 to 8. That is 16 per axis, and 16 * 16 * 16 =
    // 4096 is still within the limit.
    EXPECT_EQ(world.BoxesOverlapping(centre, {60, 60, 60}), Indices({0}));
    // 17 cells per axis (4913 > 4096): every index.
    EXPECT_EQ(world.BoxesOverlapping(centre, {68, 68, 68}), Indices({0, 1}));
    EXPECT_TRUE(World().BoxesOverlapping(centre, {1, 1, 1}).empty());
}

TEST(BoxGrid, BoxesListedInSeveralCellsComeBackOnce) {
    World world;
    world.AddStaticBox(BoxAt(0, 0, 0, {30, 30, 30}));
    world.AddStaticBox(BoxAt(5, 0, 5, {30, 2, 2}));
    // Both boxes share many of the cells searched, so the gathered indices must be reduced to one
    // of each.
    EXPECT_EQ(world.BoxesOverlapping(BoxAt(0, 0, 0, {}).centre, {20, 20, 20}), Indices({0, 1}));
}

TEST(BoxGrid, HugeBoxesStayCandidates) {
    World world;
    // Listed cell by cell, this slab would fill 2501 * 2 * 2501 cells, about 12.5 million. It must
    // be found wherever it lies without that cost.
    world.AddStaticBox(BoxAt(0, -1, 0, {20000, 2, 20000}));  // a ground slab
    world.AddStaticBox(BoxAt(50, 0, 50, {1, 1, 1}));
    EXPECT_EQ(world.BoxesOverlapping(BoxAt(5000, 0, 5000, {}).centre, {1, 1, 1}), Indices({0}));
    EXPECT_EQ(world.BoxesOverlapping(BoxAt(50, 0, 50, {}).centre, {1, 1, 1}), Indices({0, 1}));
}

TEST(BoxGrid, StaticBoxBoundsInReferenceFrame) {
    StaticBox box = BoxAt(130, 2, -10, {4, 2, 6});
    Aabb out;
    // x 130 is local 2 in tile 1, so a width of 4 spans 0 to 4 in that tile's frame.
    ASSERT_TRUE(StaticBoxBounds(box, {1, 0}, out));
    EXPECT_FLOAT_EQ(out.minX, 0.0f);
    EXPECT_FLOAT_EQ(out.maxX, 4.0f);
    EXPECT_FLOAT_EQ(out.minY, 1.0f);
    EXPECT_FLOAT_EQ(out.minZ, -13.0f);
    EXPECT_TRUE(out.IsValid());
    // The box is nine tiles from this reference tile, too far to be expressed in its frame, so the
    // call reports failure.
    EXPECT_FALSE(StaticBoxBounds(box, {10, 0}, out));
    EXPECT_FALSE((Aabb{1, 0, 0, 0, 1, 1}).IsValid());
}

}  // namespace
}  // namespace vantrel
