// What the streamer and the dressing put into a generated world reaches the
// picture: a new game's session is moved to a boulder in open country, a
// cave's mouth, a stable's paddock, a carriage and into a crypt, and each
// time the running game's frame is drawn with and without the thing (or its
// lights). SCENE_COVERAGE_PICTURES=FOLDER keeps the pictures as PNG files.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/dressing/rocks/tile_rocks.h"
#include "core/definitions/object_definitions.h"
#include "core/math/tile_data.h"
#include "core/settings/graphics_level.h"
#include "core/world/world.h"
#include "platform/image/png_image.h"
#include "render/resources/render_resources.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/rules/item_test_support.h"
#include "tests/support/gl_test_window.h"
#include "ui/frame/world_frame.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr uint64_t kSeed = 0x5EED0F3A11CE5EEDull;
constexpr int kWidth = 640, kHeight = 360;

using CoveragePicture = std::vector<uint8_t>;  // RGBA rows of the 640 x 360 target, bottom row first

// Pixels whose colour differs by more than a rounding step in any channel.
size_t DifferingPixels(const CoveragePicture& a, const CoveragePicture& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > 2) {
                ++n;
                break;
            }
        }
    }
    return n;
}

double MeanBrightness(const CoveragePicture& p) {
    double sum = 0.0;
    for (size_t i = 0; i < p.size(); i += 4) sum += (p[i] + p[i + 1] + p[i + 2]) / 3.0;
    return sum / static_cast<double>(p.size() / 4);
}

// Pixels of flame colour (hot and yellow-orange) in the box of half size
// `half` around the screen's centre.
size_t FlamePixelsAtCentre(const CoveragePicture& p, int half) {
    size_t n = 0;
    for (int y = kHeight / 2 - half; y < kHeight / 2 + half; ++y) {
        for (int x = kWidth / 2 - half; x < kWidth / 2 + half; ++x) {
            const uint8_t* c = &p[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
            if (c[0] > 200 && c[1] > 90 && c[2] < c[1]) ++n;
        }
    }
    return n;
}

// One world for every scene: the first-load tiles of a new game, the
// shipped art as start-up loads it (which measures the horse frames), and
// the 640 x 360 scene target read back after each frame.
class SceneCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string why;
        window_ = testing::OpenTestWindow(1000, 600, why).release();
        if (window_ == nullptr) {
            skipReason_ = new std::string("No display or OpenGL context available: " + why);
            return;
        }
        // The game's whole art (every character set the towns ask for), in
        // the folders start-up reads. Start-up writes its log beside them: a
        // hard-linked copy of the folders keeps the run folder as it is.
        root_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                          ("vantrel_scene_coverage_" + std::to_string(getpid())));
        std::filesystem::remove_all(*root_);
        std::filesystem::create_directories(*root_);
        for (const auto& folder : std::filesystem::directory_iterator(VANTREL_STARTUP_TREE)) {
            if (!folder.is_directory()) continue;
            const std::filesystem::path name = folder.path().filename();
            std::filesystem::copy(std::filesystem::path(VANTREL_TEST_RUN_DIR) / name, *root_ / name,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::create_hard_links);
        }
        TheRenderResources().LoadStartupTextures(*root_);
        TheFirstPersonView().SetAssetRoot(*root_);
        SetGraphicsLevel(0);  // the far landscape shows none of what is compared here
        SavedGame saved;
        saved.seed = kSeed;
        session_ = new GameSession(ObjectDefinitionRegistry::BuiltIn(), saved, {}, testing::GameItems(), true, true,
                                   true);
        session_->clock.second = 12 * 3600;
    }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
        if (window_ != nullptr) {
            TheFirstPersonView().ReleaseTextures();
            TheRenderResources().ReleaseAll();
        }
        delete window_;
        window_ = nullptr;
        if (root_ != nullptr) std::filesystem::remove_all(*root_);
        delete root_;
        root_ = nullptr;
        delete skipReason_;
        skipReason_ = nullptr;
    }
    void SetUp() override {
        if (skipReason_ != nullptr) GTEST_SKIP() << *skipReason_;
    }

    static GameSession& Session() { return *session_; }
    static const MacroWorld& Macro() { return *session_->macroWorld; }
    static const SettlementWorld& Settlements() { return *SettlementWorldOf(*session_->macroWorld); }

    // The player's body at `eye` (on the ground, at eye height) looking at
    // `target`, with the tiles around it loaded as a teleport loads them.
    static void StandAndLook(WorldPosition eye, WorldPosition target) {
        GameSession& s = Session();
        eye.Normalize();
        eye.localY = s.world.groundHeight(eye) + 1.65f;
        s.streamer.Pause();
        s.streamer.ClearLoaded();
        ASSERT_TRUE(s.streamer.LoadAround(eye));
        Entity* body = s.world.FindEntity(s.playerId);
        ASSERT_NE(body, nullptr);
        body->SetPosition(eye);
        Look(*body, target);
    }
    static void Look(Entity& body, const WorldPosition& target) {
        Vec3 d;
        ASSERT_TRUE(body.position.DeltaTo(target, d));
        body.SetYaw(static_cast<float>(std::atan2(d.x, -d.z) * 57.29577951308232));
        body.pitch = static_cast<float>(std::atan2(-d.y, std::hypot(d.x, d.z)) * 57.29577951308232);
    }

    // The running game's frame as play draws it (no crosshair), read back.
    static CoveragePicture Draw(const std::string& name) {
        DrawRunningWorld(Session(), false, WorldFrameResources{});
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        CoveragePicture rgba(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        if (const char* folder = std::getenv("SCENE_COVERAGE_PICTURES")) {
            RgbaImage image;
            image.width = kWidth;
            image.height = kHeight;
            for (int row = kHeight - 1; row >= 0; --row) {
                const auto from = rgba.begin() + static_cast<std::ptrdiff_t>(row) * kWidth * 4;
                image.pixels.insert(image.pixels.end(), from, from + kWidth * 4);
            }
            std::filesystem::create_directories(folder);
            WritePngFile((std::filesystem::path(folder) / (name + ".png")).string(), image);
        }
        return rgba;
    }

    // The picture with the entities `hidden` picks and without them.
    static std::pair<CoveragePicture, CoveragePicture> WithAndWithout(const std::string& name,
                                                      const std::function<bool(const Entity&)>& hidden) {
        const CoveragePicture with = Draw(name);
        std::vector<std::pair<Entity*, int32_t>> kept;
        for (const auto& e : Session().world.Entities()) {
            if (!e->retired && e->visual.kind != 0 && hidden(*e)) kept.emplace_back(e.get(), e->visual.kind);
        }
        EXPECT_FALSE(kept.empty()) << name;
        for (auto& [e, kind] : kept) e->visual.kind = 0;
        const CoveragePicture without = Draw(name + "_without");
        for (auto& [e, kind] : kept) e->visual.kind = kind;
        return {with, without};
    }

    // The scenes, each a picture with and without the thing.
    void Rocks();
    void Paddock();
    void Carriage();
    void Crypt();

private:
    static inline GlWindow* window_ = nullptr;
    static inline std::filesystem::path* root_ = nullptr;
    static inline std::string* skipReason_ = nullptr;
    static inline GameSession* session_ = nullptr;
};

// A boulder of open country, far from towns, seen from 10 units beyond its
// reach; and the rock formation at the mouth of a cave.
void SceneCoverage::Rocks() {
    const MacroWorld& macro = Macro();
    const WorldSites* sites = Session().sites.get();
    RockPlacement boulder;
    bool found = false;
    for (int r = 3; r < 40 && !found; ++r) {
        for (int i = -r; i <= r && !found; ++i) {
            const TileCoord tile{i, r};
            for (const RockPlacement& rock : PlaceTileRocks(macro, sites, tile)) {
                WorldPosition eye = rock.position;
                eye.Offset({0.0f, 0.0f, 7.0f * rock.scale + 10.0f});
                eye.Normalize();
                bool nearTown = false;
                for (const Settlement& s : Settlements().settlements) {
                    nearTown = nearTown || WorldPosition::PlanarDistance(s.centre, rock.position) < 400.0;
                }
                if (nearTown || !macro.IsDryLand(eye)) continue;
                boulder = rock;
                found = true;
                break;
            }
        }
    }
    ASSERT_TRUE(found);
    WorldPosition eye = boulder.position;
    eye.Offset({0.0f, 0.0f, 7.0f * boulder.scale + 10.0f});
    WorldPosition middle = boulder.position;
    middle.localY += 1.0f;
    StandAndLook(eye, middle);
    auto [with, without] = WithAndWithout("rock", [&](const Entity& e) {
        return e.definitionId == "wilderness_rock" && WorldPosition::PlanarDistance(e.position, boulder.position) < 0.5;
    });
    EXPECT_GT(DifferingPixels(with, without), 3000u);

    const DungeonSite* cave = nullptr;
    for (const DungeonSite& site : DungeonWorldOf(macro)->Sites()) {
        if (site.kind == DungeonKind::Cave) {
            cave = &site;
            break;
        }
    }
    ASSERT_NE(cave, nullptr);
    WorldPosition mouth = cave->position;
    mouth.localY += 1.5f;
    StandAndLook(cave->EntranceFrontPoint(14.0f), mouth);
    auto [withCave, withoutCave] =
        WithAndWithout("cave_mouth", [](const Entity& e) { return e.definitionId == "wilderness_rock_cave"; });
    EXPECT_GT(DifferingPixels(withCave, withoutCave), 3000u);
}

// The fence of a stable's paddock, seen from behind its back rails.
void SceneCoverage::Paddock() {
    const SettlementWorld& settlements = Settlements();
    const SettlementBuilding* stable = nullptr;
    for (const Settlement& s : settlements.settlements) {
        if (s.stableIndex >= 0) {
            stable = &settlements.buildings.at(static_cast<size_t>(s.stableIndex));
            break;
        }
    }
    ASSERT_NE(stable, nullptr);
    const float back = std::fmod(stable->rotation, 360.0f) == 180.0f ? -1.0f : 1.0f;
    WorldPosition eye = stable->paddockCentre;
    eye.Offset({0.0f, 0.0f, back * (stable->paddockDepth / 2.0f + 7.0f)});
    WorldPosition centre = stable->paddockCentre;
    centre.localY += 0.7f;
    StandAndLook(eye, centre);
    auto [with, without] = WithAndWithout("paddock", [&](const Entity& e) {
        const Entity* parent = e.parentId != 0 ? Session().world.FindEntity(e.parentId) : nullptr;
        return e.visual.material == "dungeon_timber" && parent != nullptr &&
               WorldPosition::PlanarDistance(parent->position, stable->position) < 0.01;
    });
    EXPECT_GT(DifferingPixels(with, without), 2000u);
}

// The horses in front of a carriage, seen from ahead of them.
void SceneCoverage::Carriage() {
    const TravelStop* stop = nullptr;
    for (const TravelStop& t : Settlements().travelStops) {
        if (t.port == 0) {
            stop = &t;
            break;
        }
    }
    ASSERT_NE(stop, nullptr);
    const float theta = stop->yaw * 0.017453292f;
    const auto along = [&](float x, float y, float z) {
        WorldPosition p = stop->pad;
        p.Offset({std::cos(theta) * x + std::sin(theta) * z, y, std::cos(theta) * z - std::sin(theta) * x});
        p.Normalize();
        return p;
    };
    WorldPosition horses = along(0.0f, 0.0f, -4.8f);
    horses.localY = Session().world.groundHeight(horses) + 1.0f;
    StandAndLook(along(0.0f, 0.0f, -13.0f), horses);
    auto [with, without] = WithAndWithout("carriage", [&](const Entity& e) {
        return e.visual.spriteSet == "civilian/horse" && WorldPosition::PlanarDistance(e.position, stop->pad) < 8.0;
    });
    EXPECT_GT(DifferingPixels(with, without), 800u);
}

// Inside a crypt, 4 units in front of a wall torch and looking at it: the
// torches' light brightens the corridor and the flame burns at the centre.
void SceneCoverage::Crypt() {
    GameSession& s = Session();
    const DungeonSite* crypt = nullptr;
    for (const DungeonSite& site : DungeonWorldOf(Macro())->Sites()) {
        if (site.kind == DungeonKind::Crypt) {
            crypt = &site;
            break;
        }
    }
    ASSERT_NE(crypt, nullptr);
    StandAndLook(crypt->EntranceFrontPoint(2.0f), crypt->position);
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, crypt->id}, -1)) << s.statusMessage;
    World& level = s.currentInterior->world;
    ASSERT_FALSE(level.torchFlames.empty());
    Entity* body = level.FindEntity(s.currentInterior->playerId);
    ASSERT_NE(body, nullptr);

    // In front of the first torch with room to stand 4 units out from its
    // wall (the torch's bracket lies towards the wall) and a clear view.
    std::vector<const Entity*> parts;  // handle, head and bracket of each torch in turn
    for (const auto& e : level.Entities()) {
        if (e->definitionId == "dungeon_wall_torch") parts.push_back(e.get());
    }
    ASSERT_EQ(parts.size(), 3 * level.torchFlames.size());
    const WorldPosition* torch = nullptr;
    for (size_t k = 0; k < level.torchFlames.size() && torch == nullptr; ++k) {
        const WorldPosition& flame = level.torchFlames[k];
        Vec3 out;
        ASSERT_TRUE(parts[3 * k + 2]->position.DeltaTo(flame, out));
        const float length = std::hypot(out.x, out.z);
        WorldPosition eye = flame;
        eye.Offset({4.0f * out.x / length, -0.7f, 4.0f * out.z / length});
        if (!eye.Normalize() || !s.currentInterior->SettleOnFloor(eye)) continue;
        Vec3 d;
        ASSERT_TRUE(eye.DeltaTo(flame, d));
        Ray ray;
        ray.originX = eye.localX, ray.originY = eye.localY, ray.originZ = eye.localZ;
        ray.dirX = d.x, ray.dirY = d.y, ray.dirZ = d.z;
        ray.tile = eye.Tile();
        RayHit hit;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (level.RayCast(ray, distance - 0.6f, hit, MakeQueryFilter(body->id, QueryMode::Solid))) continue;
        body->SetPosition(eye);
        torch = &flame;
    }
    ASSERT_NE(torch, nullptr) << "no wall torch with room in front of it";
    Look(*body, *torch);

    const CoveragePicture lit = Draw("crypt");
    const std::vector<WorldPosition> torches = level.torchFlames;
    level.torchFlames.clear();
    const CoveragePicture dark = Draw("crypt_without");
    level.torchFlames = torches;
    EXPECT_GT(MeanBrightness(lit), MeanBrightness(dark) * 1.2);
    EXPECT_GT(FlamePixelsAtCentre(lit, 24), 20u);
    EXPECT_EQ(FlamePixelsAtCentre(dark, 24), 0u);
    EXPECT_TRUE(s.ExitInterior(-1)) << s.statusMessage;
}

// One test, so that the world is built once however the tests are run.
TEST_F(SceneCoverage, WhatTheWorldHoldsIsDrawn) {
    {
        SCOPED_TRACE("a boulder and a cave's mouth");
        Rocks();
    }
    {
        SCOPED_TRACE("a stable's paddock");
        Paddock();
    }
    {
        SCOPED_TRACE("a carriage");
        Carriage();
    }
    {
        SCOPED_TRACE("a crypt");
        Crypt();
    }
}

}  // namespace
}  // namespace vantrel
