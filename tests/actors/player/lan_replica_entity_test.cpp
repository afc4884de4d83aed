/*
 * Checks how StepLanReplica blends a replica from its start to its target position and yaw over a
 * fixed time, using fields the tests fill in directly.
 */
#include "actors/player/lan_replica_entity.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A point on the ground of tile (tileX, 0).
WorldPosition ReplicaAt(int64_t tileX, float x, float z) { return WorldPosition{tileX, 0, x, 0.0f, z}; }

TEST(LanReplica, GlidesToTheTargetInATenthOfASecondAndHoldsIt) {
    LanReplicaEntity replica;
    replica.startPosition = ReplicaAt(0, 58.0f, 10.0f);
    replica.targetPosition = ReplicaAt(1, -54.0f, 10.0f);  // 16 units east, across the tile edge
    replica.startYaw = 0.0f;
    replica.targetYaw = 90.0f;

    // Half of the blend time covers 8 of the 16 units: 58 + 8 = 66, which is past the edge at 64
    // and so becomes 66 - 128 = -62 in tile 1. Blending the local values alone would send it west.
    StepLanReplica(replica, 0.05f);
    EXPECT_EQ(replica.position.tileX, 1);
    EXPECT_NEAR(replica.position.localX, -62.0f, 1e-3f);
    EXPECT_NEAR(replica.yaw, 45.0f, 1e-3f);
    EXPECT_EQ(replica.replicaYaw, replica.yaw);

    // Past the end the glide holds the target; the replica's clock still runs.
    StepLanReplica(replica, 0.2f);
    EXPECT_FLOAT_EQ(replica.blendTime, kLanReplicaBlendSeconds);
    EXPECT_EQ(replica.position.tileX, 1);
    EXPECT_NEAR(replica.position.localX, -54.0f, 1e-3f);
    EXPECT_NEAR(replica.yaw, 90.0f, 1e-3f);
    EXPECT_NEAR(replica.timeAccumulator, 0.25f, 1e-6f);
}

TEST(LanReplica, TurnsTheShorterWayRound) {
    struct Case {
        float start, target, halfway;
    };
    // The result is not wrapped to 0..360. From 350 to 10 the short way is +20, so halfway is 350
    // + 10 = 360, and from 10 to 350 it is -20, giving 0.
    for (const Case& c : {Case{350.0f, 10.0f, 360.0f}, Case{10.0f, 350.0f, 0.0f}, Case{0.0f, 90.0f, 45.0f},
                          Case{-170.0f, 170.0f, -180.0f}}) {
        LanReplicaEntity replica;
        replica.startYaw = c.start;
        replica.targetYaw = c.target;
        StepLanReplica(replica, 0.05f);
        EXPECT_NEAR(replica.replicaYaw, c.halfway, 1e-3f) << c.start << " -> " << c.target;
    }
}

TEST(LanReplica, ATargetMoreThanEightTilesAwayKeepsThePositionButStillTurns) {
    LanReplicaEntity replica;
    replica.SetPosition(ReplicaAt(0, 5.0f, 5.0f));
    replica.startPosition = ReplicaAt(0, 5.0f, 5.0f);
    replica.targetPosition = ReplicaAt(9, 5.0f, 5.0f);
    replica.targetYaw = 180.0f;
    // A full blend time would normally land on the target, so the unchanged position comes from
    // the distance limit alone.
    StepLanReplica(replica, 0.1f);
    EXPECT_EQ(replica.position.tileX, 0);
    EXPECT_FLOAT_EQ(replica.position.localX, 5.0f);
    EXPECT_NEAR(replica.yaw, 180.0f, 1e-3f);
}

}  // namespace
}  // namespace vantrel
