/*
 * Checks positions stored as an integer tile plus a float offset within it. A tile is 128 wide and
 * its local range is [-64, 64), so a point on a border belongs to one tile only. Normalize, Offset
 * and CheckedAdd return false and leave their target unchanged when a result cannot be held, and
 * the tests compare against a copy or a preset value to prove it. The remaining tests cover the
 * limits on relative positions and the distance helpers.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/math/world_position.h"

namespace vantrel {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Sets the fields without normalizing, so a test can build positions outside the local range, such
// as localX = 64.
WorldPosition At(int64_t tx, int64_t tz, float x, float y, float z) {
    WorldPosition p;
    p.tileX = tx;
    p.tileZ = tz;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    return p;
}

TEST(WorldPosition, NormalizeSplitsLocalX) {
    struct Case {
        float in;
        int64_t tile;
        float local;
    };
    // 191.5 splits into 1 * 128 + 63.5. The two borders differ: 64 moves on to tile 1 at -64,
    // while -64 stays in tile 0.
    for (const Case& c : {Case{64.0f, 1, -64.0f}, Case{-64.0f, 0, -64.0f}, Case{191.5f, 1, 63.5f},
                          Case{-64.001f, -1, 63.999f}, Case{0.0f, 0, 0.0f}}) {
        WorldPosition p = At(0, 0, c.in, 0, 0);
        ASSERT_TRUE(p.Normalize()) << c.in;
        EXPECT_EQ(p.tileX, c.tile) << c.in;
        EXPECT_NEAR(p.localX, c.local, 1e-3) << c.in;
    }
}

TEST(WorldPosition, RefusesToCarryPastTheEdge) {
    WorldPosition p = At(kMax, 0, 64.0f, 0, 0);
    const WorldPosition before = p;
    EXPECT_FALSE(p.Normalize());
    EXPECT_EQ(p, before);
    // The outermost tile at each end of the int64 range is refused as a placement although it can
    // be stored; one tile further in is accepted.
    EXPECT_FALSE(At(kMax, 0, 0, 0, 0).IsValidPlacement());
    EXPECT_FALSE(At(0, kMin, 0, 0, 0).IsValidPlacement());
    EXPECT_TRUE(At(kMax - 1, kMin + 1, 0, 0, 0).IsValidPlacement());
    EXPECT_FALSE(At(0, 0, 64.0f, 0, 0).IsValidPlacement());
    EXPECT_FALSE(At(0, 0, 0, std::numeric_limits<float>::quiet_NaN(), 0).IsValidPlacement());

    WorldPosition bad = At(3, 4, std::numeric_limits<float>::infinity(), 1, 2);
    const WorldPosition badBefore = bad;
    EXPECT_FALSE(bad.Normalize());
    EXPECT_EQ(bad, badBefore);
}

TEST(WorldPosition, OffsetCrossesTilesInDouble) {
    WorldPosition p;
    ASSERT_TRUE(p.Offset({1000.0f, 0.0f, -1000.0f}));
    // 1000 = 8 * 128 - 24, and the z axis mirrors it.
    EXPECT_EQ(p, At(8, -8, -24.0f, 0.0f, 24.0f));

    WorldPosition q = At(1, 1, 0, 3.0e38f, 0);
    const WorldPosition before = q;
    // The sum of 6e38 fits in a double but not in a float, whose maximum is about 3.4e38.
    EXPECT_FALSE(q.Offset({0, 3.0e38f, 0}));
    EXPECT_EQ(q, before);
}

TEST(WorldPosition, DeltaAndFrameLimitedToEightTiles) {
    const WorldPosition a = At(0, 0, 1, 2, 3);
    Vec3 out;
    EXPECT_TRUE(a.DeltaTo(At(8, -8, 0, 0, 0), out));
    // 8 * 128 + 0 - 1 = 1023, and for z -8 * 128 + 0 - 3 = -1027. The limit counts tiles on each
    // axis, not distance.
    EXPECT_FLOAT_EQ(out.x, 1023.0f);
    EXPECT_FLOAT_EQ(out.y, -2.0f);
    EXPECT_FLOAT_EQ(out.z, -1027.0f);
    EXPECT_FALSE(a.DeltaTo(At(9, 0, 0, 0, 0), out));
    EXPECT_FALSE(a.DeltaTo(At(0, -9, 0, 0, 0), out));
    // The tile difference overflows int64. Wrapped around it would be -1 and pass for a
    // neighbouring tile.
    EXPECT_FALSE(At(kMin, 0, 0, 0, 0).DeltaTo(At(kMax, 0, 0, 0, 0), out));

    EXPECT_TRUE(At(8, 0, 5, 6, 7).InTileFrame({0, 0}, out));
    EXPECT_EQ(out, (Vec3{1029.0f, 6.0f, 7.0f}));
    EXPECT_FALSE(At(-9, 0, 0, 0, 0).InTileFrame({0, 0}, out));
}

TEST(WorldPosition, FromWorldXZ) {
    EXPECT_EQ(WorldPosition::FromWorldXZ(-64, 0), At(0, 0, -64, 0, 0));
    EXPECT_EQ(WorldPosition::FromWorldXZ(64, 0), At(1, 0, -64, 0, 0));
    const WorldPosition p = WorldPosition::FromWorldXZ(1000.5, -300.25);
    EXPECT_DOUBLE_EQ(p.WorldX(), 1000.5);
    EXPECT_DOUBLE_EQ(p.WorldZ(), -300.25);
}

TEST(WorldPosition, Distances) {
    const WorldPosition a = At(0, 0, 0, 0, 0);
    const WorldPosition b = At(1, 0, 0, 50, 0);
    // The height of 50 does not count.
    EXPECT_DOUBLE_EQ(WorldPosition::PlanarDistance(a, b), 128.0);
    const WorldPosition p = At(0, 0, 3, 0, 4);
    // Both ends coincide, so the projection must not divide by the zero length. The answer is the
    // distance to the point, 5 from 3 and 4.
    EXPECT_DOUBLE_EQ(DistanceToSegment(p, a, a), 5.0);
    // The point lies at 256, past the end at 128, so the nearest point is clamped to that end.
    EXPECT_DOUBLE_EQ(DistanceToSegment(At(2, 0, 0, 0, 0), a, b), 128.0);
    EXPECT_DOUBLE_EQ(DistanceToSegment(At(0, 0, 64, 0, 10), a, b), 10.0);
}

// The shortcut must answer as the root does, above all at the limit itself
// and one step either side of it, where the squares cannot tell.
TEST(WorldPosition, HypotWithinAnswersAsTheRootDoes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::array<double, 3>> cases = {
        {3, 4, 5}, {0, 0, 0}, {0, 0, -1}, {1, 0, -1}, {nan, 1, 5}, {1, 1, nan}, {inf, 0, 5}, {0, 0, inf}, {-3, -4, 5}};
    // A fixed start value gives the same 2000 pairs on each run, with both signs on both axes.
    uint64_t state = 12345;
    for (int i = 0; i < 2000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double dx = static_cast<double>(state >> 40) / 1000.0 - 8000.0;
        const double dz = static_cast<double>((state >> 16) & 0xFFFFFF) / 700.0 - 12000.0;
        const double d = std::hypot(dx, dz);
        for (double limit : {d, std::nextafter(d, 0.0), std::nextafter(d, inf), d * (1.0 + 1e-10), d * (1.0 - 1e-10)})
            cases.push_back({dx, dz, limit});
    }
    for (const auto& [dx, dz, limit] : cases) {
        const double d = std::hypot(dx, dz);
        // The last argument chooses between < and <=. With a NaN both comparisons are false, and
        // the shortcut must agree.
        EXPECT_EQ(HypotWithin(dx, dz, limit, false), d < limit) << dx << " " << dz << " " << limit;
        EXPECT_EQ(HypotWithin(dx, dz, limit, true), d <= limit) << dx << " " << dz << " " << limit;
    }
}

TEST(TileCoord, HashAndCheckedAdd) {
    EXPECT_NE(TileCoordHash({1, 2}), TileCoordHash({2, 1}));
    EXPECT_EQ(TileCoordHash({-5, 9}), TileCoordHash({-5, 9}));
    // Preset to a value that neither refused sum would give, so a partial write shows.
    TileCoord out{7, 7};
    EXPECT_FALSE(TileCoord::CheckedAdd({kMax, 0}, {1, 0}, out));
    EXPECT_FALSE(TileCoord::CheckedAdd({0, kMin}, {0, -1}, out));
    EXPECT_EQ(out, (TileCoord{7, 7}));
    EXPECT_TRUE(TileCoord::CheckedAdd({kMax, kMin}, {-1, 1}, out));
    EXPECT_EQ(out, (TileCoord{kMax - 1, kMin + 1}));
}

}  // namespace
}  // namespace vantrel
