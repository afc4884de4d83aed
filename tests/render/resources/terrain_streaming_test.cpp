#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>

#include "core/definitions/object_definitions.h"
#include "core/world/world.h"
#include "render/resources/render_resources.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/support/gl_test_window.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

std::shared_ptr<const TerrainMaterialSet> Materials() {
    auto set = std::make_shared<TerrainMaterialSet>();
    for (size_t m = 0; m < set->materials.size(); ++m) {
        TerrainPixels& t = set->materials[m];
        t.width = 4;
        t.height = 4;
        for (int i = 0; i < 16; ++i) t.pixels.insert(t.pixels.end(), {uint8_t(40 * m), 90, uint8_t(i), 255});
    }
    return set;
}

WorldPosition StreamAt(int64_t x, int64_t z, float lx = 0.0f) {
    WorldPosition p;
    p.tileX = x;
    p.tileZ = z;
    p.localX = lx;
    return p;
}

// A streamer on a macro world without relief, its 25 tiles loaded.
class TerrainStreamingTest : public testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        macro_ = std::make_unique<MacroWorld>(5, 1, true, 1);
        streamer_ = std::make_unique<TileStreamer>(world_, ObjectDefinitionRegistry::BuiltIn(), 5);
        streamer_->SetMacroWorld(macro_.get());
        streamer_->diagnosticHook = [this](const std::string& line, const TileStreamer&, const World*, uint64_t) {
            log_.push_back(line);
        };
        ASSERT_TRUE(streamer_->LoadAround(StreamAt(0, 0)));
        resources().ReleaseTerrain();
        resources().SetTerrainMaterials(Materials());
        // Records this world's stamp, whatever an earlier test left.
        resources().EvictTerrain(*streamer_);
    }
    void TearDown() override {
        if (streamer_) streamer_->StopWorker();
        if (!IsSkipped()) resources().ReleaseTerrain();
        GlTest::TearDown();
    }
    static RenderResources& resources() { return TheRenderResources(); }
    size_t Lines(const std::string& suffix) const {
        size_t n = 0;
        for (const std::string& l : log_) n += l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0;
        return n;
    }

    World world_;
    std::unique_ptr<MacroWorld> macro_;
    std::unique_ptr<TileStreamer> streamer_;
    std::vector<std::string> log_;
};

TEST_F(TerrainStreamingTest, InitialTerrainUploadsEveryResidentTileThenStreams) {
    resources().PrepareInitialTerrain(*streamer_);
    EXPECT_EQ(resources().TileTextureCount(), 25u);
    EXPECT_TRUE(streamer_->HasWorker());
    EXPECT_TRUE(resources().StreamingLive());
    EXPECT_EQ(log_.front(), "Initial terrain resources begin");
    EXPECT_EQ(log_.back(), "Initial terrain resources complete");
    EXPECT_EQ(Lines(" CPU complete; upload begin"), 25u);
    EXPECT_EQ(Lines(" upload complete"), 25u);

    // Again after a pause: nothing to compose, every tile still logged.
    streamer_->Pause();
    log_.clear();
    resources().StreamFrame(*streamer_, StreamAt(0, 0));
    EXPECT_EQ(Lines(" CPU complete; upload begin"), 0u);
    EXPECT_EQ(Lines(" upload complete"), 25u);
    EXPECT_FALSE(streamer_->IsPaused());

    // Walking a tile east: frames take at most one tile each until the new
    // column is resident, and every resident tile keeps a texture.
    size_t frames = 0;
    for (; frames < 20000; ++frames) {
        const uint64_t before = resources().TileTextureCount();
        resources().StreamFrame(*streamer_, StreamAt(1, 0));
        EXPECT_LE(resources().TileTextureCount(), before + 1);
        if (streamer_->FindResidentTile({3, 0}) && streamer_->ResidentTiles().size() == 25 &&
            streamer_->FindResidentTile({3, 2}) && streamer_->FindResidentTile({3, -2}) &&
            streamer_->FindResidentTile({3, 1}) && streamer_->FindResidentTile({3, -1})) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(resources().TileTextureCount(), 25u);
    EXPECT_EQ(resources().FindTileTexture({-2, 0}), 0u);
    for (const auto& [tile, resident] : streamer_->ResidentTiles()) EXPECT_NE(resources().TileTexture(*macro_, tile), 0u);
}

// A move loads the tiles around its arrival at once while streaming runs
// (the jail's, a Lab teleport's): they are drawable in the very next frame,
// whether the draw or the frame's streaming step meets them first.
TEST_F(TerrainStreamingTest, TilesLoadedAtOnceWhileStreamingAreDrawableInTheNextFrame) {
    resources().PrepareInitialTerrain(*streamer_);
    const auto moveTo = [this](const WorldPosition& arrival) {
        streamer_->Pause();
        streamer_->ClearLoaded();
        ASSERT_TRUE(streamer_->LoadAround(arrival));
        streamer_->Resume();
    };

    // The draw first (a move made in the session's step): each tile it asks
    // for is composed there.
    moveTo(StreamAt(10, 0));
    resources().EvictTerrain(*streamer_);
    EXPECT_TRUE(resources().StreamingLive());
    EXPECT_EQ(resources().TileTextureCount(), 0u);
    for (const auto& [tile, resident] : streamer_->ResidentTiles()) {
        EXPECT_NO_THROW(EXPECT_NE(resources().TileTexture(*macro_, tile), 0u));
    }
    EXPECT_EQ(resources().TileTextureCount(), 25u);

    // The frame's step first: every resident tile without a texture gets
    // one there, and the worker streams on.
    moveTo(StreamAt(20, 0));
    log_.clear();
    resources().StreamFrame(*streamer_, StreamAt(20, 0));
    EXPECT_EQ(resources().TileTextureCount(), 25u);
    for (const auto& [tile, resident] : streamer_->ResidentTiles()) EXPECT_NE(resources().FindTileTexture(tile), 0u);
    EXPECT_EQ(Lines("Terrain textures built for 25 tiles loaded outside streaming"), 1u);
    EXPECT_TRUE(resources().StreamingLive());
    EXPECT_TRUE(streamer_->HasWorker());

    // Walking on from there streams as before.
    for (int frame = 0; frame < 20000 && !streamer_->FindResidentTile({23, 0}); ++frame) {
        resources().StreamFrame(*streamer_, StreamAt(21, 0));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_NE(streamer_->FindResidentTile({23, 0}), nullptr);
    EXPECT_EQ(resources().TileTextureCount(), streamer_->ResidentTiles().size());
    EXPECT_EQ(Lines("Terrain textures built for 25 tiles loaded outside streaming"), 1u);
}

TEST_F(TerrainStreamingTest, ATakenTileGoesUpOverTwoFrames) {
    resources().PrepareInitialTerrain(*streamer_);
    // Walking a tile east: a tile joins the resident set at most every
    // other frame, each with its texture, and never without one.
    std::set<TileCoord, bool (*)(TileCoord, TileCoord)> seen(
        [](TileCoord a, TileCoord b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    for (const auto& [tile, resident] : streamer_->ResidentTiles()) seen.insert(tile);
    int lastArrival = -10, arrivals = 0;
    for (int frame = 0; frame < 20000 && arrivals < 5; ++frame) {
        resources().StreamFrame(*streamer_, StreamAt(1, 0));
        for (const auto& [tile, resident] : streamer_->ResidentTiles()) {
            if (!seen.insert(tile).second) continue;
            EXPECT_GE(frame - lastArrival, 2) << "two tiles committed in neighbouring frames";
            EXPECT_NE(resources().FindTileTexture(tile), 0u);
            lastArrival = frame;
            ++arrivals;
        }
        EXPECT_EQ(resources().TileTextureCount(), streamer_->ResidentTiles().size());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(arrivals, 5);

}

TEST_F(TerrainStreamingTest, EvictionFollowsTheResidentSetAndTheWorld) {
    EXPECT_NE(resources().TileTexture(*macro_, {0, 0}), 0u);  // composed on demand while not live
    EXPECT_NE(resources().TileTexture(*macro_, {9, 9}), 0u);
    resources().EvictTerrain(*streamer_);
    EXPECT_EQ(resources().TileTextureCount(), 1u);  // (9, 9) is not resident

    // Another world with the same tiles drops every texture.
    World other;
    TileStreamer reseeded(other, ObjectDefinitionRegistry::BuiltIn(), 6);
    reseeded.SetMacroWorld(macro_.get());
    ASSERT_TRUE(reseeded.LoadAround(StreamAt(0, 0)));
    resources().EvictTerrain(reseeded);
    EXPECT_EQ(resources().TileTextureCount(), 0u);

    EXPECT_NE(resources().TileTexture(*macro_, {0, 0}), 0u);
    resources().ReleaseTerrain();
    EXPECT_EQ(resources().TileTextureCount(), 0u);
}

TEST_F(TerrainStreamingTest, UploadIgnoresStaleErrorsAndFilterModesClamp) {
    glEnable(0xFFFF);  // leaves GL_INVALID_ENUM behind
    const std::vector<uint8_t> pixels(kTileImageBytes, 200);
    const GLuint texture = resources().UploadTileTexture({0, 0}, pixels);
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const auto minFilter = [&] {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
        return value;
    };
    EXPECT_EQ(minFilter(), GL_NEAREST_MIPMAP_LINEAR);
    for (const auto& [mode, expected] : {std::pair{-3, GL_NEAREST}, {7, GL_LINEAR_MIPMAP_LINEAR}, {1, GL_NEAREST_MIPMAP_LINEAR}}) {
        resources().SetTerrainFilter(mode);
        EXPECT_EQ(minFilter(), expected) << mode;
    }
    EXPECT_EQ(resources().TerrainFilter(), 1);
}

TEST_F(TerrainStreamingTest, OtherThreadsAreRefused) {
    bool refused = false;
    std::thread other([&] {
        try {
            resources().EvictTerrain(*streamer_);
        } catch (const std::logic_error& e) {
            refused = std::string(e.what()) == "OpenGL resource access outside owning thread";
        }
    });
    other.join();
    EXPECT_TRUE(refused);
}

TEST_F(TerrainStreamingTest, AquaticPlantClearanceIsCachedPerScale) {
    AquaticPlant plant;
    plant.position = StreamAt(0, 0, 10.0f);
    plant.height = 1.0f;
    plant.seed = 77;
    plant.kind = 0;
    EXPECT_TRUE(resources().IsAquaticPlantClear(world_, 0, {0, 0}, plant, 1.0f));

    auto post = std::make_unique<Entity>(EntityType::Scenery);
    post->SetPosition(StreamAt(0, 0, 10.0f));
    post->SetScale({1.0f, 3.0f, 1.0f});
    post->SetCollidable(true);
    post->solid = true;
    world_.AddEntity(std::move(post));
    EXPECT_TRUE(resources().IsAquaticPlantClear(world_, 0, {0, 0}, plant, 1.0f));  // cached
    EXPECT_FALSE(resources().IsAquaticPlantClear(world_, 0, {0, 0}, plant, 2.0f));  // new scale, asked again

    AquaticPlant far = plant;
    far.position = StreamAt(20, 0);
    far.seed = 78;
    EXPECT_FALSE(resources().IsAquaticPlantClear(world_, 0, {0, 0}, far, 2.0f));
}

}  // namespace
}  // namespace vantrel
