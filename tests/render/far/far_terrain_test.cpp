// Far terrain: when it runs, the fades of arriving near tiles, the chunks it
// holds, a failed landscape reported once while the game goes on, the
// colours rebuilt for another game or "far_vivid", and the detail each
// chunk is drawn at by its distance.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/definitions/object_definitions.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/world.h"
#include "render/far/far_fade.h"
#include "render/far/far_lists.h"
#include "render/far/far_terrain.h"
#include "render/resources/render_resources.h"
#include "streaming/distant/distant_landscape.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/support/gl_test_window.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// A flat chunk of one facet per part, so that a list's part shows in the
// cache; tiles in `failing` throw instead.
DistantLandscape::ChunkBuilder FlatChunks(std::vector<TileCoord> failing = {}) {
    return [failing](TileCoord tile) {
        for (TileCoord f : failing) {
            if (f == tile) throw std::runtime_error("no heights here");
        }
        auto chunk = std::make_shared<DistantChunk>();
        chunk->tile = tile;
        chunk->fullFacets = {{{-64, 0, -64}, {64, 0, -64}, {64, 0, 64}, 1, 0}};
        chunk->halfFacets = chunk->fullFacets;
        chunk->quarterFacets = chunk->fullFacets;
        return std::shared_ptr<const DistantChunk>(chunk);
    };
}

void SetTuning(const char* property, float value) {
    RegisterGameplayTuningType(TuningRegistry::Instance());
    std::string message;
    ASSERT_TRUE(TuningRegistry::Instance().SetPreview("gameplay", property, value, message)) << message;
}

// A streamer on a macro world without relief with its 25 tiles around
// (0, 0) resident, and a camera body in its centre tile.
class FarTerrain : public testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        macro_ = std::make_unique<MacroWorld>(5, 1, true, 1);
        streamer_ = std::make_unique<TileStreamer>(world_, ObjectDefinitionRegistry::BuiltIn(), 5);
        streamer_->SetMacroWorld(macro_.get());
        ASSERT_TRUE(streamer_->LoadAround(At(0, 0)));
        camera_.SetPosition(At(0, 0));
    }
    void TearDown() override {
        if (!IsSkipped()) {
            ReleaseFarTerrainLists();
            SceneFarTerrain() = FarTerrainState{};
            SceneFarFade() = FarFadeState{};
            SetTuning("far_vivid", 1.0f);
            SetTuning("far_detail", 0.0f);
        }
        if (streamer_) streamer_->StopWorker();
        GlTest::TearDown();
    }
    static WorldPosition At(int64_t x, int64_t z, float lx = 0.0f) {
        WorldPosition p;
        p.tileX = x;
        p.tileZ = z;
        p.localX = lx;
        return p;
    }
    void Update(const FarTerrainSource& source, bool wanted = true) {
        UpdateFarTerrain(source, &world_, streamer_.get(), &camera_, wanted, 1, TheRenderResources());
    }

    World world_;
    std::unique_ptr<MacroWorld> macro_;
    std::unique_ptr<TileStreamer> streamer_;
    Entity camera_{EntityType::PlayerBody};
};

TEST(FarTerrainRules, RangeAndFadeIn) {
    EXPECT_EQ(FarRange(1), 768.0f);
    EXPECT_EQ(FarRange(2), 1536.0f);
    EXPECT_FLOAT_EQ(NearFadeIn(1.0f, 0.0), 0.0f);     // just arrived: invisible
    EXPECT_FLOAT_EQ(NearFadeIn(1.0f, 0.175), 0.5f);   // half way through 0.35 s
    EXPECT_FLOAT_EQ(NearFadeIn(1.0f, 0.35), 1.0f);
    EXPECT_FLOAT_EQ(NearFadeIn(0.25f, 10.0), 0.25f);  // the outer band caps it
}

TEST_F(FarTerrain, RunsOnlyWhenWantedWithALandscapeAndHoldsTheSquareAroundTheCamera) {
    DistantLandscape landscape(nullptr, nullptr, FlatChunks());
    Update({nullptr, 1, {}});
    EXPECT_FALSE(SceneFarFade().farActive);
    Update({&landscape, 1, {}}, false);
    EXPECT_FALSE(SceneFarFade().farActive);
    EXPECT_TRUE(SceneFarTerrain().heldChunks.empty());

    Update({&landscape, 1, {}});
    ASSERT_TRUE(SceneFarFade().farActive);
    ASSERT_EQ(SceneFarTerrain().heldChunks.size(), 225u);
    EXPECT_EQ(SceneFarTerrain().heldChunks.front()->tile, (TileCoord{-7, -7}));
    // Every resident tile has a fade; just arrived, each starts invisible.
    EXPECT_EQ(SceneFarFade().tileFade.size(), 25u);
    for (const auto& [tile, fade] : SceneFarFade().tileFade) EXPECT_EQ(fade, 0.0f);
    EXPECT_EQ(TileFadeAlpha({9, 9}), 0.0f);  // not resident
}

TEST_F(FarTerrain, AFailedLandscapeIsReportedOnceAndTheFrameGoesOn) {
    DistantLandscape landscape(nullptr, nullptr, FlatChunks({{2, 2}}));
    std::vector<std::string> lines;
    const FarTerrainSource source{&landscape, 1, [&](const std::string& l) { lines.push_back(l); }};
    // The landscape itself keeps rethrowing to whoever waits on it.
    EXPECT_THROW(landscape.ChunksAround({0, 0}, 768.0f), std::runtime_error);

    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_NO_THROW(Update(source));
        EXPECT_FALSE(SceneFarFade().farActive);
        EXPECT_TRUE(SceneFarTerrain().heldChunks.empty());
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Distant landscape failed, far terrain off: no heights here");
    EXPECT_THROW(landscape.BuildAround({0, 0}, 768.0f), std::runtime_error);

    // Another game's landscape runs again.
    DistantLandscape healthy(nullptr, nullptr, FlatChunks());
    Update({&healthy, 2, {}});
    EXPECT_TRUE(SceneFarFade().farActive);
}

TEST_F(FarTerrain, AnotherGameOrVividToggledRecompilesTheLists) {
    DistantLandscape landscape(nullptr, nullptr, FlatChunks());
    SetTuning("far_vivid", 0.0f);
    Update({&landscape, 1, {}});
    for (size_t i = 0; i < kFarTreeColour; ++i) EXPECT_EQ(SceneFarTerrain().colours[i], PlainFarColours()[i]) << i;
    const auto chunk = SceneFarTerrain().heldChunks.front();
    CallFarDetailList(chunk, 0);
    const GLuint list = FarListCacheEntry(chunk).lists[0];
    ASSERT_NE(list, 0u);

    Update({&landscape, 1, {}});  // nothing changed: the list stays
    EXPECT_EQ(glIsList(list), GL_TRUE);
    SetTuning("far_vivid", 1.0f);
    Update({&landscape, 1, {}});
    EXPECT_EQ(glIsList(list), GL_FALSE);
    EXPECT_TRUE(SceneFarTerrain().lists.empty());

    CallFarDetailList(chunk, 0);
    const GLuint again = FarListCacheEntry(chunk).lists[0];
    Update({&landscape, 7, {}});  // a loaded game
    EXPECT_EQ(glIsList(again), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FarTerrain, DetailFallsOffWithDistanceAndOpaqueNearTilesHideTheirChunks) {
    DistantLandscape landscape(nullptr, nullptr, FlatChunks());
    Update({&landscape, 1, {}});
    ASSERT_TRUE(SceneFarFade().farActive);
    SceneFarFade().tileFade[{0, 0}] = 1.0f;  // the camera's own tile is fully near
    const auto always = [](const Vec3&, float) { return true; };
    const FarLandscapeStats stats =
        DrawFarLandscape(*streamer_, camera_, ViewVolume{CameraPose{}, 2000.0f}, SceneLighting{}, always,
                         [](const Vec3&, const Vec3&) { return true; }, TheRenderResources());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GT(stats.chunks, 100u);

    const auto& lists = SceneFarTerrain().lists;
    const auto parts = [&](TileCoord t) {
        const auto it = lists.find(t);
        std::string out;
        if (it == lists.end()) return out;
        for (int p = 0; p < 3; ++p) out += it->second.lists[static_cast<size_t>(p)] != 0 ? '0' + p : '-';
        return out;
    };
    EXPECT_EQ(parts({0, 0}), "");     // under its near tile
    EXPECT_EQ(parts({4, 0}), "0--");  // 512 m: full detail
    EXPECT_EQ(parts({5, 1}), "0--");  // 653 m: still full detail
    EXPECT_EQ(parts({5, 3}), "--2");  // 746 m: the coarse part alone, drawn once
    EXPECT_EQ(parts({6, 2}), "--2");  // 810 m: the quarter-detail part alone
    EXPECT_EQ(parts({7, 0}), "");     // 896 m: beyond the range and its 100 m margin
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_FALSE);  // the attributes come back as they were
}

}  // namespace
}  // namespace vantrel
