/*
 * Checks ground heights, slopes, tile meshes and ground classes that are derived from a lattice of
 * nodes 8 units apart. Most tests replace the plateau function of a shared settlement object,
 * which makes the expected node heights simple arithmetic. Node heights are cached per thread, so
 * each replacement must be followed by InvalidateHeightCaches before the next query. The remaining
 * tests use generated terrain to check the cache itself and queries from several threads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/world/terrain_revision.h"
#include "tests/worldgen/fakes.h"
#include "worldgen/terrain/terrain_queries.h"

namespace vantrel {
namespace {

constexpr uint64_t kQuerySeed = 0xC0FFEE1234ull;

// A version-1 world whose every position is cleared to plateau(x, z), so
// node heights are exactly what a test asks for.
class ShapedGround : public ::testing::Test {
protected:
    // The default plateau rises 1 unit for every 4 along x. The default argument also lets the
    // test framework construct the fixture without parameters.
    explicit ShapedGround(std::function<float(double, double)> plateau = [](double x, double) {
        return static_cast<float>(x / 4.0);
    }) {
        settlements->plateau = std::move(plateau);
        // Both members are already built by their initializers here, and the plateau is set first
        // so that the world is shaped with the requested ground.
        world.ShapeForSettlements(settlements);
    }
    // Tests keep this pointer to the object the world was shaped with, so they can change the
    // ground without building another world.
    std::shared_ptr<PlateauSettlements> settlements = std::make_shared<PlateauSettlements>();
    MacroWorld world{kQuerySeed, 1, false};
};

TEST_F(ShapedGround, GroundHeightInterpolatesNodesOnTwoTriangles) {
    settlements->plateau = [](double x, double z) { return static_cast<float>(x / 4.0 + (z > 0 ? 2.0 : 0.0)); };
    // Replacing the function does not change the height revision by itself, so without this call
    // heights cached from the previous plateau could still be returned.
    InvalidateHeightCaches();
    // Nodes of tile (1, 0) at local x = -64 + 8c: heights (128 - 64 + 8c) / 4.
    const WorldPosition node{1, 0, -56.0f, 0.0f, -64.0f};
    // Tile 1 with local -56 is world x 72, and 72 / 4 is 18. World z is -64, so the extra 2 for
    // positive z is not added.
    EXPECT_EQ(world.GroundHeight(node, nullptr), 18.0f);
    EXPECT_EQ(world.GroundNodeHeight(node, nullptr), 18.0f);
    // Centre of a cell: (h00 + h11) / 2; on the x side of the diagonal only
    // x moves the height.
    EXPECT_EQ(world.GroundHeight({1, 0, -52.0f, 0.0f, -60.0f}, nullptr), 19.0f);
    // The nodes at world x 72 and 80 have heights 18 and 20. Local -50 is world x 78, three
    // quarters of the way, which gives 19.5.
    EXPECT_EQ(world.GroundHeight({1, 0, -50.0f, 0.0f, -60.0f}, nullptr), 19.5f);
    // A node at local 64 is node 0 of the next tile.
    EXPECT_EQ(world.GroundNodeHeight({0, 0, 64.0f, 0.0f, 8.0f}, nullptr),
              world.GroundNodeHeight({1, 0, -64.0f, 0.0f, 8.0f}, nullptr));
    EXPECT_EQ(world.GroundHeight({66, 0, 0.0f, 0.0f, 0.0f}, nullptr), -8.0f);  // beyond tile 65
    EXPECT_EQ(world.GroundHeight({0, 0, NAN, 0.0f, 0.0f}, nullptr), -8.0f);
    // Neighbouring nodes differ by 2 over 8 units, hence 0.25. For a position that is not finite,
    // the slope is 0.
    EXPECT_FLOAT_EQ(world.SlopeAt({1, 0, -50.0f, 0.0f, -60.0f}), 0.25f);
    EXPECT_EQ(world.SlopeAt({0, 0, INFINITY, 0.0f, 0.0f}), 0.0f);
}

TEST_F(ShapedGround, NodesRoundToStepsOfTwoAndToTheNearestLatticeNode) {
    struct Case {
        float plateau;
        float node;
    };
    // The height is halved, rounded with halves going away from zero, and doubled: 3 becomes 1.5,
    // then 2, then 4, while 2.9 becomes 1.45, then 1, then 2.
    for (const Case& c : {Case{3.0f, 4.0f}, {1.0f, 2.0f}, {-3.0f, -4.0f}, {2.9f, 2.0f}, {-0.9f, 0.0f}}) {
        // The lambda refers to this iteration's case, so it must be replaced before any query made
        // after the iteration ends. The next pass or the assignment below does that.
        settlements->plateau = [&](double, double) { return c.plateau; };
        InvalidateHeightCaches();
        EXPECT_EQ(world.GroundNodeHeight({2, 2, 0.0f, 0.0f, 0.0f}, nullptr), c.node) << c.plateau;
    }
    // Local -60 is (4 / 8 = 0.5) of a cell: rounds away from zero to node 1,
    // the node at -56, whose cached height it then returns.
    settlements->plateau = [](double x, double) { return static_cast<float>(x); };
    InvalidateHeightCaches();
    const float atNode = world.GroundNodeHeight({0, 0, -56.0f, 0.0f, 0.0f}, nullptr);
    EXPECT_EQ(world.GroundNodeHeight({0, 0, -60.0f, 0.0f, 0.0f}, nullptr), atNode);
    // Local -60.5 is 3.5 / 8 = 0.4375 of a cell, which rounds down to node 0 at -64, a different
    // height on this slope.
    EXPECT_NE(world.GroundNodeHeight({0, 0, -60.5f, 0.0f, 0.0f}, nullptr), atNode);
}

TEST(GroundHeight, CachesPerContextUntilTheRevisionChanges) {
    const MacroWorld world(kQuerySeed, 1, false);
    CountingRoads roads;
    roads.lift = 10.0f;
    const WorldPosition p{3, -1, 5.0f, 0.0f, 7.0f};
    const float plain = world.GroundHeight(p, nullptr);
    const float graded = world.GroundHeight(p, &roads);
    // One grading call is made for each of the four corners of the cell. The earlier query without
    // roads filled its own cache entries, which must not answer for this context.
    EXPECT_EQ(roads.calls, 4);
    // All four corners are lifted by the same 10, so blending them lifts the result by 10 too.
    EXPECT_FLOAT_EQ(graded, plain + 10.0f);
    EXPECT_EQ(world.GroundHeight(p, &roads), graded);
    EXPECT_EQ(roads.calls, 4);  // served from this thread's cache
    InvalidateHeightCaches();
    world.GroundHeight(p, &roads);
    // The new revision makes the four cached corners stale, so the roads are asked four more
    // times.
    EXPECT_EQ(roads.calls, 8);
    // Under a full settlement clearing the natural height wins over grading.
    MacroWorld shaped(kQuerySeed, 1, false);
    auto flat = std::make_shared<PlateauSettlements>();
    flat->plateau = [](double, double) { return 4.0f; };
    shaped.ShapeForSettlements(flat);
    EXPECT_EQ(shaped.GroundHeight(p, &roads), 4.0f);
}

TEST_F(ShapedGround, TileMeshOfFlatGround) {
    settlements->plateau = [](double, double) { return 6.0f; };
    InvalidateHeightCaches();
    const TileHeightMesh mesh = BuildTileHeightMesh(world, {4, -7}, nullptr);
    // A tile has 16 by 16 cells, which needs 17 by 17 = 289 vertices including both borders, and
    // two triangles per cell make 512.
    ASSERT_EQ(mesh.vertices.size(), 289u);
    ASSERT_EQ(mesh.triangles.size(), 512u);
    EXPECT_EQ(mesh.vertices[0], (Vec3{-64.0f, 6.0f, -64.0f}));
    // Vertices are stored row by row. Row 2, column 3 lies at x = -64 + 3 x 8 = -40 and z = -64 +
    // 2 x 8 = -48.
    EXPECT_EQ(mesh.vertices[17 * 2 + 3], (Vec3{-40.0f, 6.0f, -48.0f}));
    EXPECT_EQ(mesh.vertices[288], (Vec3{64.0f, 6.0f, 64.0f}));
    // Here d is 19, so the cell's triangles are (19, 37, 20) and (19, 36, 37). They share the
    // diagonal from 19 to 37, and this winding goes with normals that point up.
    const int d = 17 * 1 + 2;  // cell (row 1, column 2)
    EXPECT_EQ(mesh.triangles[2 * (16 + 2)].index, (std::array<uint16_t, 3>{uint16_t(d), uint16_t(d + 18), uint16_t(d + 1)}));
    EXPECT_EQ(mesh.triangles[2 * (16 + 2) + 1].index,
              (std::array<uint16_t, 3>{uint16_t(d), uint16_t(d + 17), uint16_t(d + 18)}));
    for (const auto& t : mesh.triangles) ASSERT_EQ(t.normal, (Vec3{0.0f, 1.0f, 0.0f}));

    settlements->plateau = [](double x, double) { return static_cast<float>(x / 4.0); };
    InvalidateHeightCaches();
    const TileHeightMesh slope = BuildTileHeightMesh(world, {0, 0}, nullptr);
    const Vec3 n = slope.triangles[0].normal;
    EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-6f);
    // The unnormalised normal is (-0.25, 1, 0), whose length is the square root of 1.0625.
    EXPECT_NEAR(n.x, -0.25f / std::sqrt(1.0625f), 1e-6f);  // the ground rises toward +x
    EXPECT_GT(n.y, 0.9f);
}

TEST_F(ShapedGround, GroundClassIsConstantPerHalfUnitAndFollowsSlope) {
    // Steep terrain: rough ground except where the dither says otherwise.
    settlements->plateau = [](double x, double) { return static_cast<float>(x * 2.0); };
    InvalidateHeightCaches();
    int rough = 0;
    for (int i = 0; i < 40; ++i) {
        // Each step moves to the next half-unit cell and stays 0.1 inside it. The offsets added
        // below reach 0.4 in x and 0.45 in z, so both points remain in one cell.
        const WorldPosition p{2, 3, -30.0f + i * 0.5f + 0.1f, 0.0f, 10.1f};
        const int cls = world.GroundClassAt(p);
        WorldPosition same = p;
        same.localX += 0.3f;
        same.localZ += 0.35f;
        ASSERT_EQ(world.GroundClassAt(same), cls);
        ASSERT_EQ(world.GroundClassAt(p), cls);  // reproducible
        rough += cls == kGroundRough;
    }
    EXPECT_EQ(rough, 40);
    EXPECT_FALSE(world.IsOpenGround({2, 3, 0.1f, 0.0f, 0.1f}));
    // The flag takes effect without invalidating any cache, and it makes even this steep ground
    // open.
    settlements->walkable = true;
    EXPECT_TRUE(world.IsOpenGround({2, 3, 0.1f, 0.0f, 0.1f}));
    // Cleared again so that the flat ground below is open because of its slope and not because of
    // the flag.
    settlements->walkable = false;
    // Flat land is open ground.
    settlements->plateau = [](double, double) { return 20.0f; };
    InvalidateHeightCaches();
    EXPECT_EQ(world.GroundClassAt({2, 3, 0.1f, 0.0f, 0.1f}), kGroundOpen);
    EXPECT_TRUE(world.IsOpenGround({2, 3, 0.1f, 0.0f, 0.1f}));
    EXPECT_EQ(world.GroundClassAt({0, 0, NAN, 0.0f, 0.0f}), kGroundShore);
}

TEST(GroundHeight, ThreadsQueryingAtOnceGetTheMainThreadsAnswers) {
    MacroWorld world(kQuerySeed, 1, false);
    // With settlements that reach nowhere, the threads compare natural terrain heights and shore
    // answers.
    world.ShapeForSettlements(std::make_shared<NoSettlements>());
    std::vector<WorldPosition> points;
    for (int i = 0; i < 200; ++i) points.push_back(At(-6000.0 + i * 61.3, 2500.0 - i * 23.7));
    std::vector<float> heights;
    std::vector<char> shore;
    // The expected answers are collected before any thread starts, so the vectors are only read
    // while the threads run.
    for (const WorldPosition& p : points) {
        heights.push_back(world.GroundHeight(p, nullptr));
        shore.push_back(world.IsWaterOrShore(p));
    }
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                // Each thread begins at a different point and wraps round: thread 3 visits 3 to
                // 199 and then 0 to 2. The threads thus work on different points at the same
                // moment, and the repeated rounds ask for points already seen.
                for (size_t i = t; i < points.size() + t; ++i) {
                    const size_t k = i % points.size();
                    if (world.GroundHeight(points[k], nullptr) != heights[k]) ++mismatches;
                    if (world.IsWaterOrShore(points[k]) != static_cast<bool>(shore[k])) ++mismatches;
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// The value is divided by 4 and only the fraction above the next lower whole number is kept: -1
// gives -0.25 and wraps to 0.75, while 5 gives 1.25 and leaves 0.25.
TEST(QuarterFraction, WrapsIntoUnitRange) {
    EXPECT_EQ(QuarterFraction(-1.0f), 0.75f);
    EXPECT_EQ(QuarterFraction(5.0f), 0.25f);
    EXPECT_EQ(QuarterFraction(8.0f), 0.0f);
}

}  // namespace
}  // namespace vantrel
