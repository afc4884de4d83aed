#include "devlab/lab_teleport_runner.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/progress/generation_progress.h"
#include "devlab/lab_state.h"
#include "render/resources/render_resources.h"
#include "tests/session/interiors_fixture.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

TEST(LabTeleportRunner, RefusalLeavesTheLabUsableAndRestoresTheSink) {
    const auto game = testing::MakeFlatSession();
    LabState lab;
    int after = 0;
    Lab::TeleportScreenHooks& hooks = Lab::TheTeleportScreenHooks();
    const Lab::TeleportScreenHooks saved = hooks;
    hooks = {};
    hooks.afterTeleport = [&after] { ++after; };
    GenerationProgress outer;
    {
        const ProgressSinkScope scope(&outer);
        EXPECT_FALSE(Lab::RunTeleport(lab, game.get(), true, false, false));
        EXPECT_EQ(CurrentGenerationProgress(), &outer);
    }
    EXPECT_EQ(lab.message, "No previous Lab location.");
    EXPECT_FALSE(lab.busy);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(Lab::RunTeleport(lab, nullptr, true, false, false));
    EXPECT_EQ(after, 1);
    hooks = saved;
}

std::shared_ptr<const TerrainMaterialSet> PlainMaterials() {
    auto set = std::make_shared<TerrainMaterialSet>();
    for (TerrainPixels& t : set->materials) {
        t.width = 4;
        t.height = 4;
        t.pixels.assign(64, 128);
    }
    return set;
}

class LabTeleportTerrain : public testing::GlTest {
protected:
    void TearDown() override {
        if (!IsSkipped()) TheRenderResources().ReleaseTerrain();
        GlTest::TearDown();
    }
};

// A move that fails after loading its destination goes back to where the
// player stood, loading the whole neighbourhood there, tiles still to stream
// in among them: each of them is drawn with its terrain.
TEST_F(LabTeleportTerrain, AFailedMoveLeavesEveryResidentTileATexture) {
    testing::VillageSession v;
    GameSession& s = *v.session;
    s.streamer.SetMacroWorld(s.macroWorld.get());
    RenderResources& resources = TheRenderResources();
    resources.ReleaseTerrain();
    resources.SetTerrainMaterials(PlainMaterials());
    ASSERT_TRUE(s.streamer.LoadAround(WorldPosition{0, 0, 0.0f, 0.0f, 0.0f}));
    resources.PrepareInitialTerrain(s.streamer);
    // Walked into the next tile: its far column is not resident yet.
    Entity& body = *s.world.FindEntity(s.playerId);
    body.SetPosition(WorldPosition{1, 0, 0.0f, 1.65f, 0.0f});
    // Nowhere to stand at the destination: the move fails after its load.
    const WorldPosition away{6, 0, 0.0f, 1.65f, 0.0f};
    testing::AddSolidBlock(s.world, WorldPosition{6, 0, 0.0f, 0.0f, 0.0f}, {100.0f, 6.0f, 100.0f});
    LabState lab;
    lab.returnPoint = LabReturnPoint{SpaceKey{}, away, {0.0f, 0.0f, 0.0f}};
    lab.hasReturnPoint = true;
    EXPECT_FALSE(Lab::RunTeleport(lab, &s, true, false, false));
    EXPECT_EQ(s.world.FindEntity(s.playerId)->position.Tile(), (TileCoord{1, 0}));
    ASSERT_NE(s.streamer.FindResidentTile({3, 0}), nullptr);
    resources.EvictTerrain(s.streamer);
    for (const auto& [tile, resident] : s.streamer.ResidentTiles()) {
        EXPECT_NO_THROW(resources.TileTexture(*s.macroWorld, tile)) << tile.x << "," << tile.z;
    }
    s.streamer.StopWorker();
    s.streamer.SetMacroWorld(nullptr);
}

}  // namespace
}  // namespace vantrel
