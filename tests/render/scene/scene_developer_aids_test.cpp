#include "render/scene/scene_developer_aids.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/creatures/test_dummy_entity.h"
#include "core/tuning/actor_tuning.h"
#include "core/world/world.h"
#include "render/lighting/scene_lighting.h"
#include "render/resources/render_resources.h"
#include "render/scene/creature_labels.h"
#include "render/scene/hitbox_outlines.h"
#include "render/scene/world_scene.h"
#include "render/sky/sky_state.h"
#include "render/text/bitmap_font.h"
#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

// A tuned body: what the Lab's hitboxes and the tuning editor look for.
class TunedBody : public Entity, public ActorTuningSource {
public:
    TunedBody() : Entity(EntityType::Creature) {}
    std::string TuningType() const override { return "wolf"; }
};

WorldPosition AidAt(float x, float y, float z) { return WorldPosition{0, 0, x, y, z}; }

TEST(SceneDeveloperAids, AHitboxIsTheColliderOfATunedEntityAroundItsOrigin) {
    TunedBody tuned;
    tuned.SetPosition(AidAt(3.0f, 1.0f, -4.0f));
    tuned.SetScale({1.0f, 2.0f, 0.5f});
    tuned.SetColliderOffset({0.0f, 0.5f, 0.0f});  // the box stands on the origin
    Aabb box;
    EXPECT_FALSE(HitboxRelativeToOrigin(tuned, box));  // not collidable: no collider
    tuned.SetCollidable(true);
    ASSERT_TRUE(HitboxRelativeToOrigin(tuned, box));
    EXPECT_FLOAT_EQ(box.minX, -0.5f);
    EXPECT_FLOAT_EQ(box.maxX, 0.5f);
    EXPECT_FLOAT_EQ(box.minY, 0.0f);
    EXPECT_FLOAT_EQ(box.maxY, 2.0f);
    EXPECT_FLOAT_EQ(box.minZ, -0.25f);
    EXPECT_FLOAT_EQ(box.maxZ, 0.25f);

    Entity plain(EntityType::Scenery);  // a collider, but no tuning type
    plain.SetCollidable(true);
    EXPECT_FALSE(HitboxRelativeToOrigin(plain, box));
}

TEST(SceneDeveloperAids, ALabelIsRaisedAndPulledHalfAMetreTowardsTheEye) {
    CameraPose eye;
    eye.y = 1.68f;
    const Vec3 point = CreatureLabelPoint({0.0f, 0.0f, -10.0f}, eye);
    EXPECT_FLOAT_EQ(point.x, 0.0f);
    EXPECT_FLOAT_EQ(point.y, 1.68f);
    EXPECT_FLOAT_EQ(point.z, -9.5f);
    const Vec3 near = CreatureLabelPoint({0.0f, 0.0f, -0.6f}, eye);  // never beyond halfway
    EXPECT_FLOAT_EQ(near.z, -0.3f);
    eye.x = 3.0f;
    eye.y = 5.68f;  // seen from above and aside: the same line of sight
    const Vec3 slanted = CreatureLabelPoint({0.0f, 0.0f, 0.0f}, eye);
    EXPECT_NEAR(slanted.x, 0.3f, 1e-5f);
    EXPECT_NEAR(slanted.y, 1.68f + 0.4f, 1e-5f);
}

TEST(SceneDeveloperAids, LabelsShowTheStateOfActiveCreaturesAndKeepBelowTheTop) {
    const std::vector<std::pair<int32_t, bool>> states = {{0, false}, {2, false}, {3, true},   {5, true},
                                                          {9, true},  {10, false}, {12, true}, {13, false}};
    for (const auto& [state, shown] : states) EXPECT_EQ(ShowsCreatureStateLine(state), shown) << state;
    EXPECT_FLOAT_EQ(CreatureLabelLift(100.0f, 18.0f), 0.0f);
    EXPECT_FLOAT_EQ(CreatureLabelLift(285.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(CreatureLabelLift(290.0f, 0.0f), -5.0f);
    EXPECT_FLOAT_EQ(CreatureLabelLift(290.0f, 18.0f), -23.0f);
}

// The scene of a flat world without terrain, seen from a camera body at the
// origin looking down -z, read back from the 640 x 360 target.
class DeveloperAidsPixels : public testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        ASSERT_TRUE(LoadUiFonts(VANTREL_TEST_RUN_DIR, error)) << error;
        auto camera = std::make_unique<Entity>(EntityType::PlayerBody);
        camera->SetPosition(AidAt(0.0f, 0.0f, 0.0f));
        cameraId_ = AddTo(std::move(camera))->id;
    }
    void TearDown() override {
        ReleaseUiFonts();
        GlTest::TearDown();
    }

    Entity* AddTo(std::unique_ptr<Entity> e) {
        Entity* raw = e.get();
        world_.AddEntity(std::move(e));
        return raw;
    }
    TestDummyEntity* AddCreature(float x, float z) {
        auto dummy = std::make_unique<TestDummyEntity>(AidAt(x, 0.0f, z), AidAt(x, 0.0f, z), 1, 0.0f);
        dummy->bound = true;  // as Bind leaves it, without its world services
        dummy->visual.kind = 0;  // only its label shows
        return static_cast<TestDummyEntity*>(AddTo(std::move(dummy)));
    }

    // Pixels of the frame for which `match` holds, by (x, row from the top).
    std::vector<std::pair<int, int>> Draw(const SceneDeveloperAids& aids,
                                          const std::function<bool(const uint8_t*)>& match) {
        WorldSceneInputs in;
        in.cameraEntity = cameraId_;
        in.graphicsLevel = 0;
        in.developer = aids;
        SkyState sky;
        sky.daylight = 1.0f;
        DrawWorldScene(world_, nullptr, sky, ComputeSceneLighting(sky), in, nullptr, nullptr, resources_);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        std::vector<uint8_t> rgba(640 * 360 * 4);
        glReadPixels(0, 0, 640, 360, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<std::pair<int, int>> hits;
        for (int row = 0; row < 360; ++row) {
            for (int x = 0; x < 640; ++x) {
                if (match(&rgba[(static_cast<size_t>(row) * 640 + static_cast<size_t>(x)) * 4])) {
                    hits.emplace_back(x, 359 - row);
                }
            }
        }
        return hits;
    }

    World world_;
    RenderResources resources_;
    EntityID cameraId_ = 0;
};

bool IsOutline(const uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[1] < 230 && p[2] < 70; }
bool IsLabel(const uint8_t* p) { return p[0] > 200 && p[1] > 180 && p[2] > 100 && p[2] < 180; }

// A tuned body's box is outlined only while the switch is on, and through
// the wall that stands in front of it.
TEST_F(DeveloperAidsPixels, HitboxesOutlineTunedBodiesOnlyWhileSwitchedOn) {
    auto tuned = std::make_unique<TunedBody>();
    tuned->SetPosition(AidAt(0.0f, 0.0f, -8.0f));
    tuned->SetScale({1.0f, 2.0f, 1.0f});
    tuned->SetCollidable(true);
    tuned->visual.kind = 6;  // a sprite too small to see
    tuned->visual.spriteWidth = 0.001f;
    tuned->visual.spriteHeight = 0.001f;
    AddTo(std::move(tuned));
    auto wall = std::make_unique<Entity>(EntityType::Scenery);  // a grey box between
    wall->SetPosition(AidAt(0.0f, 0.0f, -4.0f));
    wall->SetScale({6.0f, 6.0f, 0.2f});
    wall->SetCollidable(true);
    wall->visual.kind = 10;
    for (float& c : wall->visual.tint) c = 0.3f;
    AddTo(std::move(wall));

    SceneDeveloperAids aids;
    EXPECT_TRUE(Draw(aids, IsOutline).empty());
    aids.hitboxes = true;
    const auto lines = Draw(aids, IsOutline);
    ASSERT_GT(lines.size(), 100u);
    // The box's 1 x 2 front face 7.5 m off spans about 34 x 68 pixels
    // around the middle of the picture.
    const auto [left, right] = std::minmax_element(lines.begin(), lines.end());
    EXPECT_NEAR(left->first, 320 - 17, 2);
    EXPECT_NEAR(right->first, 320 + 17, 2);
}

// Names show over creatures within 100 m, only with both switches, centred
// over them; a creature in an active state has its state line too.
TEST_F(DeveloperAidsPixels, CreatureNamesShowNearbyOnlyWithBothSwitches) {
    TestDummyEntity* dummy = AddCreature(0.0f, -10.0f);
    SceneDeveloperAids aids;
    EXPECT_TRUE(Draw(aids, IsLabel).empty());
    aids.creatureLabels = true;
    auto label = Draw(aids, IsLabel);
    ASSERT_FALSE(label.empty());
    const auto [left, right] = std::minmax_element(label.begin(), label.end());
    EXPECT_NEAR((left->first + right->first) / 2.0, 320.0, 3.0);
    const auto rows = [](const std::vector<std::pair<int, int>>& hits) {
        const auto [top, bottom] = std::minmax_element(hits.begin(), hits.end(), [](auto a, auto b) {
            return a.second < b.second;
        });
        return bottom->second - top->second + 1;
    };
    EXPECT_LT(rows(label), 12);  // one line: the name
    // The creature's own sprite, taller than the label's height, hides none
    // of it.
    dummy->visual.kind = 6;
    dummy->visual.spriteWidth = 1.0f;
    dummy->visual.spriteHeight = 2.2f;
    for (float& c : dummy->visual.tint) c = 0.2f;
    EXPECT_EQ(Draw(aids, IsLabel).size(), label.size());
    dummy->visual.kind = 0;
    dummy->aiState = CreatureAiState::Pursue;
    EXPECT_GT(rows(Draw(aids, IsLabel)), 20);  // the name over "PURSUE"
    dummy->aiState = CreatureAiState::Idle;

    const std::vector<std::pair<float, bool>> distances = {{99.0f, true}, {101.0f, false}};
    for (const auto& [distance, shown] : distances) {
        dummy->SetPosition(AidAt(0.0f, 0.0f, -distance));
        EXPECT_EQ(!Draw(aids, IsLabel).empty(), shown) << distance;
    }
    dummy->SetPosition(AidAt(61.0f, 0.0f, -80.0f));  // 100.6 m off, not straight ahead
    EXPECT_TRUE(Draw(aids, IsLabel).empty());
    dummy->SetPosition(AidAt(0.0f, 0.0f, -10.0f));
    dummy->bound = false;
    EXPECT_TRUE(Draw(aids, IsLabel).empty());
    dummy->bound = true;
    world_.RetireEntity(dummy->id);
    EXPECT_TRUE(Draw(aids, IsLabel).empty());
}

}  // namespace
}  // namespace vantrel
