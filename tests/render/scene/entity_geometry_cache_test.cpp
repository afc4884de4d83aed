// The lit boxes kept in display lists: after any change to what lights or
// shapes them the next frame of the world scene is the frame drawn with
// nothing kept, and the lists of boxes that left are deleted.
#include "render/scene/entity_geometry_cache.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/rocks/rock_entity.h"
#include "core/world/world.h"
#include "render/resources/render_resources.h"
#include "render/scene/world_scene.h"
#include "render/sky/sky_state.h"
#include "sites/settlement/settlement_entity.h"
#include "tests/sites/building_fixtures.h"
#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

using Picture = std::vector<uint8_t>;

class EntityGeometryCacheTest : public testing::GlTest {
protected:
    void SetUp() override {
        testing::GlTest::SetUp();
        if (IsSkipped()) return;
        auto body = std::make_unique<Entity>(EntityType::PlayerBody);
        body->SetPosition({0, 0, 0.0f, 1.6f, 12.0f});
        world_.AddEntity(std::move(body));
        camera_ = world_.Entities().back()->id;
        lighting_.ambient = {0.4f, 0.4f, 0.4f};
    }
    void TearDown() override {
        if (window_) {
            for (const std::string& name : textures_) TheRenderResources().SetNamedTexture(name, 0);
            TheRenderResources().EntityGeometry().Release();
        }
        testing::GlTest::TearDown();
    }

    Entity& AddBox(const WorldPosition& at, const Vec3& size, const std::string& material = "untextured",
                   const std::string& definition = "crate") {
        auto box = std::make_unique<Entity>(EntityType::Scenery);
        box->SetPosition(at);
        box->SetScale(size);
        box->visual.kind = 1;
        box->visual.material = material;
        box->definitionId = definition;
        world_.AddEntity(std::move(box));
        return *world_.Entities().back();
    }
    // A decoration sprite 1.2 x 2 m standing at (x, z) of the camera's tile.
    EntityID AddSprite(const std::string& texture, float x, float z) {
        auto e = std::make_unique<Entity>(EntityType::Scenery);
        e->SetPosition({0, 0, x, 0.5f, z});
        e->visual.kind = 6;
        e->visual.material = texture;
        e->visual.spriteWidth = 1.2f;
        e->visual.spriteHeight = 2.0f;
        world_.AddEntity(std::move(e));
        return world_.Entities().back()->id;
    }
    // A one-storey house standing at `at`, its door towards +z.
    Entity& AddHouse(const WorldPosition& at, float width = 7.0f, float depth = 5.0f) {
        SettlementBuilding b = testing::MakeBuilding(kBuildingHouse, 0, width, depth, 1);
        b.position = at;
        world_.AddEntity(std::make_unique<SettlementEntity>(b));
        return *world_.Entities().back();
    }
    // A 2 x 2 texture of one colour filed under `name`.
    void AddTexture(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        const std::vector<uint8_t> texels{r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        TheRenderResources().SetNamedTexture(name, id);
        textures_.push_back(name);
    }

    // The running game's scene of the world as the frame routine draws it,
    // read back from the 640 x 360 target.
    Picture Frame() {
        WorldSceneInputs in;
        in.cameraEntity = camera_;
        in.graphicsLevel = 0;
        SkyState sky;
        DrawWorldScene(world_, nullptr, sky, lighting_, in, nullptr, nullptr, TheRenderResources());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Picture rgba(640 * 360 * 4);
        glReadPixels(0, 0, 640, 360, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    // The same with nothing kept from earlier frames.
    Picture Fresh() {
        TheRenderResources().EntityGeometry().Release();
        return Frame();
    }
    struct Change {
        const char* what;
        std::function<void()> change;
    };
    // Makes each change in turn: every one shows in the next frame, and that
    // frame is the one drawn with nothing kept.
    void ExpectEachShowsInTheNextFrame(Picture before, const std::vector<Change>& changes) {
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            c.change();
            const Picture next = Frame();
            EXPECT_NE(next, before);
            EXPECT_EQ(next, Fresh());
            before = next;
        }
    }
    // Display lists the GL holds among the first names.
    static size_t GlLists() {
        size_t n = 0;
        for (GLuint name = 1; name < 4096; ++name) n += glIsList(name) ? 1 : 0;
        return n;
    }

    World world_;
    EntityID camera_ = 0;
    SceneLighting lighting_;
    std::vector<std::string> textures_;
};

TEST_F(EntityGeometryCacheTest, AChangeShowsInTheNextFrame) {
    AddTexture("test_paint", 200, 30, 30);
    AddTexture("test_pane/night_glass", 255, 230, 90);
    std::vector<EntityID> row;
    for (int i = -2; i <= 2; ++i) row.push_back(AddBox({0, 0, 2.0f * i, 1.6f, 0.0f}, {1.5f, 1.5f, 1.5f}).id);
    const EntityID window = AddBox({0, 0, 0.0f, 2.6f, 3.0f}, {0.8f, 0.6f, 0.1f}, "test_pane", "world_window").id;
    const EntityID door = AddBox({0, 0, 3.0f, 1.0f, 4.0f}, {1.2f, 2.0f, 0.1f}).id;
    const auto box = [&](EntityID id) -> Entity& { return *world_.FindEntity(id); };

    Picture before = Frame();
    EXPECT_GT(TheRenderResources().EntityGeometry().ListCount(), 0u);
    EXPECT_EQ(Frame(), before);
    EXPECT_EQ(TheRenderResources().EntityGeometry().RebuiltLastFrame(), 0u) << "nothing changed: nothing lit again";

    ExpectEachShowsInTheNextFrame(before, {
        {"a box moved", [&] { box(row[1]).SetPosition({0, 0, -2.6f, 1.6f, 0.0f}); }},
        {"a door opened", [&] { box(door).SetYaw(75.0f); }},
        {"a box tipped over", [&] { box(row[4]).roll = 30.0f; }},
        {"a box grew", [&] { box(row[0]).SetScale({2.0f, 1.0f, 1.5f}); }},
        {"an item picked up", [&] { box(row[3]).visual.kind = 0; }},
        {"a creature died", [&] { world_.RetireEntity(row[2]); }},
        {"a box repainted", [&] { box(row[0]).visual.material = "test_paint"; }},
        {"a box appeared", [&] { AddBox({0, 0, 1.0f, 3.4f, 0.0f}, {0.9f, 0.9f, 0.9f}); }},
        {"a torch lit beside the boxes",
         [&] {
             PointLight& torch = lighting_.pointLights[lighting_.pointLightCount++];
             torch.x = -1.0f, torch.y = 2.0f, torch.z = 1.5f, torch.radius = 5.0f, torch.strength = 1.0f;
         }},
        {"the torch burns brighter", [&] { lighting_.pointLights[0].strength = 1.4f; }},
        {"a torch in the player's hand",
         [&] { lighting_.carried = {0.3f, 1.7f, 4.0f, 10.0f, 1.15f}; }},
        {"the torch put away", [&] { lighting_.carried = {}; }},
        {"dusk: the window's glass lit", [&] { lighting_.nightLightFactor = 0.8f; }},
        {"night: the sky darker", [&] { lighting_.ambient = {0.2f, 0.22f, 0.25f}; }},
        {"the sun came out",
         [&] {
             lighting_.sunDirection = {0.0f, 0.6f, 0.8f};
             lighting_.sunColour = {1.0f, 0.9f, 0.8f};
             lighting_.sunStrength = 0.6f;
         }},
        {"the window shut", [&] { world_.RetireEntity(window); }},
    });
}

// The sun moving a colour step at a time is caught up within a few frames.
TEST_F(EntityGeometryCacheTest, TheSkysSlowDriftIsCaughtUp) {
    for (int i = 0; i < 40; ++i) AddBox({0, 0, 1.2f * (i % 8) - 4.0f, 1.0f + 1.2f * (i / 8), 0.0f}, {1, 1, 1});
    lighting_.sunDirection = {0.0f, 0.6f, 0.8f};
    lighting_.sunColour = {1.0f, 0.9f, 0.8f};
    lighting_.sunStrength = 0.6f;
    Frame();
    lighting_.ambient = {0.41f, 0.41f, 0.41f};
    Picture cached;
    for (int frame = 0; frame < 4; ++frame) cached = Frame();
    EXPECT_EQ(cached, Fresh());
}

// A walk across 24 tiles with the boxes of the 3 x 3 tiles around the
// camera resident, as streaming keeps them: the lists of the tiles left are
// deleted, so their number does not grow, and none stay once the boxes go.
TEST_F(EntityGeometryCacheTest, TheListsOfTilesLeftAreDeleted) {
    const size_t others = GlLists();
    std::vector<std::pair<int64_t, EntityID>> resident;  // tile x, entity
    size_t first = 0, most = 0;
    for (int64_t step = 0; step < 24; ++step) {
        for (auto& [tile, id] : resident) {
            if (tile < step - 1) world_.RetireEntity(id);
        }
        std::erase_if(resident, [&](const auto& r) { return r.first < step - 1; });
        for (int64_t tile = step == 0 ? -1 : step + 1; tile <= step + 1; ++tile) {
            for (int64_t z = -1; z <= 1; ++z) {
                for (int k = 0; k < 6; ++k) {
                    const float x = -60.0f + 23.0f * k;
                    const EntityID id = AddBox({tile, z, x, 1.0f, -40.0f + 15.0f * k}, {1.5f, 2.0f, 1.5f}).id;
                    resident.emplace_back(tile, id);
                    AddBox({tile, z, x + 2.0f, 0.3f, 10.0f}, {0.3f, 0.3f, 0.3f}, "test_small");
                    resident.emplace_back(tile, world_.Entities().back()->id);
                }
            }
        }
        world_.PurgeRetired();
        world_.FindEntity(camera_)->SetPosition({step, 0, 0.0f, 1.6f, 0.0f});
        Frame();
        const size_t lists = TheRenderResources().EntityGeometry().ListCount();
        EXPECT_EQ(GlLists(), others + lists) << "step " << step;
        // From the third step the tile behind the camera has been seen from
        // both sides, each side's faces in a list of their own.
        if (step == 2) first = lists;
        if (step >= 2) most = std::max(most, lists);
    }
    EXPECT_GT(first, 0u);
    EXPECT_EQ(most, first);
    for (auto& [tile, id] : resident) world_.RetireEntity(id);
    world_.PurgeRetired();
    Frame();
    EXPECT_EQ(TheRenderResources().EntityGeometry().ListCount(), 0u);
    EXPECT_EQ(GlLists(), others);
}

// A new context starts with nothing kept: the lists of the last one are
// gone with it.
TEST_F(EntityGeometryCacheTest, ANewContextStartsAfresh) {
    AddBox({0, 0, 0.0f, 1.6f, 0.0f}, {2, 2, 2});
    const Picture first = Frame();
    window_.reset();
    std::string why;
    window_ = testing::OpenTestWindow(kWindowWidth, kWindowHeight, why);
    ASSERT_TRUE(window_) << why;
    EXPECT_EQ(Frame(), first);
}

// Boxes seen from every side in turn, from above and from below, keep the
// lists of the faces seen from each side: every frame is the one drawn with
// nothing kept.
TEST_F(EntityGeometryCacheTest, BoxesSeenFromEverySideShowAsDrawnAfresh) {
    AddTexture("test_paint", 200, 30, 30);
    AddBox({0, 0, 0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    AddBox({0, 0, 1.5f, 0.8f, -1.0f}, {1.2f, 1.6f, 0.8f}, "test_paint").SetYaw(30.0f);
    Entity& tipped = AddBox({0, 0, -1.6f, 0.6f, 0.8f}, {1.4f, 0.6f, 0.9f});
    tipped.pitch = 20.0f;
    tipped.roll = 35.0f;
    AddBox({0, 0, 0.2f, 3.2f, 1.2f}, {2.0f, 0.2f, 1.0f}, "test_paint");  // a sign overhead
    Entity& camera = *world_.FindEntity(camera_);
    std::vector<WorldPosition> eyes;
    for (float height : {1.6f, 4.5f}) {
        for (int step = 0; step < 8; ++step) {
            const float a = 0.785398f * static_cast<float>(step);
            eyes.push_back({0, 0, 6.0f * std::sin(a), height, 6.0f * std::cos(a)});
        }
    }
    eyes.push_back({0, 0, 0.2f, 2.0f, 4.0f});  // under the sign
    const auto lookFrom = [&](const WorldPosition& eye) {
        camera.SetPosition(eye);
        camera.SetYaw(std::atan2(-eye.localX, eye.localZ) * 57.29578f);
        camera.pitch = eye.localY > 3.0f ? 25.0f : 0.0f;  // looking down
    };
    std::vector<Picture> kept;
    for (int round = 0; round < 2; ++round) {
        for (const WorldPosition& eye : eyes) {
            lookFrom(eye);
            kept.push_back(Frame());
        }
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        lookFrom(eyes[i % eyes.size()]);
        EXPECT_EQ(kept[i], Fresh()) << "eye " << i;
        EXPECT_NE(kept[i], kept[(i + 1) % kept.size()]);
    }
}

// Houses drawn with the other solid houses of their cell: a change to any
// of them or to their light shows in the next frame, and a cell's lists go
// with its last house.
TEST_F(EntityGeometryCacheTest, HousesShowTheirChangesInTheNextFrame) {
    lighting_.sunDirection = {0.6f, 0.5f, 0.6f};
    lighting_.sunColour = {1.0f, 0.9f, 0.8f};
    lighting_.sunStrength = 0.6f;
    // Two houses share a cell; the third stands in the next one.
    const EntityID left = AddHouse({0, 0, -14.0f, 0.0f, -14.0f}).id;
    const EntityID middle = AddHouse({0, 0, -3.0f, 0.0f, -16.0f}).id;
    const EntityID right = AddHouse({0, 0, 9.0f, 0.0f, -14.0f}).id;
    const auto house = [&](EntityID id) -> Entity& { return *world_.FindEntity(id); };

    Picture before = Frame();
    EXPECT_EQ(Frame(), before);
    EXPECT_EQ(TheRenderResources().EntityGeometry().RebuiltLastFrame(), 0u);
    ExpectEachShowsInTheNextFrame(before, {
        {"a house turned", [&] { house(middle).SetYaw(35.0f); }},
        {"a torch lit beside a house",
         [&] {
             PointLight& torch = lighting_.pointLights[lighting_.pointLightCount++];
             torch.x = 9.0f, torch.y = 2.0f, torch.z = -9.0f, torch.radius = 8.0f, torch.strength = 1.2f;
         }},
        {"a torch in the player's hand", [&] { lighting_.carried = {-10.0f, 1.7f, -8.0f, 10.0f, 1.15f}; }},
        {"night: the sky darker", [&] { lighting_.ambient = {0.2f, 0.22f, 0.25f}; }},
        {"a house pulled down", [&] { world_.RetireEntity(left); }},
        {"a house built", [&] { AddHouse({0, 0, -16.0f, 0.0f, -24.0f}, 9.0f, 6.0f); }},
        {"the last house of a cell pulled down", [&] { world_.RetireEntity(right); }},
    });
    const size_t others = GlLists() - TheRenderResources().EntityGeometry().ListCount();
    for (const auto& e : world_.Entities()) {
        if (e->id != camera_) world_.RetireEntity(e->id);
    }
    world_.PurgeRetired();
    Frame();
    EXPECT_EQ(TheRenderResources().EntityGeometry().ListCount(), 0u);
    EXPECT_EQ(GlLists(), others);
}

// A boulder kept in its list: changes to it or its light show in the next
// frame, it is not lit again for being out of view a while, and its list
// goes with it.
TEST_F(EntityGeometryCacheTest, ARockShowsItsChangesInTheNextFrame) {
    AddTexture("terrain_authored_2", 150, 140, 120);
    RockPlacement placement;
    placement.position = {0, 0, 0.0f, 0.25f, -6.0f};
    placement.variant = 1;
    placement.scale = 0.8f;
    world_.AddEntity(std::make_unique<RockEntity>(placement, false));
    Entity& rock = *world_.Entities().back();
    Entity& camera = *world_.FindEntity(camera_);
    // A low sun, so that the faces' shading turns with the rock.
    lighting_.sunDirection = {0.8f, 0.4f, 0.2f};
    lighting_.sunColour = {1.0f, 0.9f, 0.8f};
    lighting_.sunStrength = 0.7f;

    Picture before = Frame();
    EXPECT_EQ(Frame(), before);
    EXPECT_EQ(TheRenderResources().EntityGeometry().RebuiltLastFrame(), 0u);
    camera.SetYaw(180.0f);  // the rock behind the player
    const Picture away = Frame();
    EXPECT_NE(away, before);
    camera.SetYaw(0.0f);
    EXPECT_EQ(Frame(), before);
    EXPECT_EQ(TheRenderResources().EntityGeometry().RebuiltLastFrame(), 0u) << "kept while out of view";

    ExpectEachShowsInTheNextFrame(before, {
        {"the rock rolled", [&] { rock.SetYaw(130.0f); }},
        {"the rock moved", [&] { rock.SetPosition({0, 0, 1.5f, 0.25f, -6.0f}); }},
        {"a torch lit beside the rock",
         [&] {
             PointLight& torch = lighting_.pointLights[lighting_.pointLightCount++];
             torch.x = 2.0f, torch.y = 1.0f, torch.z = -3.0f, torch.radius = 12.0f, torch.strength = 1.0f;
         }},
        {"the torch held over the rock", [&] { lighting_.carried = {1.5f, 2.0f, -5.0f, 10.0f, 1.15f}; }},
        {"night: the sky darker", [&] { lighting_.ambient = {0.2f, 0.22f, 0.25f}; }},
    });
    EXPECT_GT(TheRenderResources().EntityGeometry().ListCount(), 0u);
    world_.RetireEntity(rock.id);
    world_.PurgeRetired();
    Frame();
    EXPECT_EQ(TheRenderResources().EntityGeometry().ListCount(), 0u);
}

// Sprites are drawn after the boxes, one texture at a time: whatever the
// world's order, the nearest of sprites and boxes shows, every sprite keeps
// its own texture and none is lost.
TEST_F(EntityGeometryCacheTest, SpritesShowByDepthWhateverTheWorldsOrder) {
    AddTexture("test_red", 220, 20, 20);
    AddTexture("test_blue", 20, 20, 220);
    const auto sprite = [&](const std::string& texture, float x, float z) { return AddSprite(texture, x, z); };
    // Seen from z = 12: a red sprite before a blue one, a grey box half
    // hiding a second blue one, and a red one alone to the left.
    const std::vector<std::function<EntityID()>> adds = {
        [&] { return sprite("test_red", 0.0f, 8.0f); },
        [&] { return sprite("test_blue", 0.9f, 5.0f); },
        [&] { return AddBox({0, 0, 2.0f, 1.5f, 6.0f}, {1.0f, 2.0f, 0.5f}).id; },
        [&] { return sprite("test_blue", 4.0f, 3.0f); },
        [&] { return sprite("test_red", -3.0f, 4.0f); },
    };
    const auto picture = [&](bool reversed) {
        std::vector<EntityID> ids;
        for (size_t i = 0; i < adds.size(); ++i) ids.push_back(adds[reversed ? adds.size() - 1 - i : i]());
        const Picture p = Frame();
        for (EntityID id : ids) world_.RetireEntity(id);
        world_.PurgeRetired();
        return p;
    };
    const Picture forward = picture(false);
    EXPECT_EQ(picture(true), forward);
    size_t red = 0, blue = 0;
    for (size_t i = 0; i < forward.size(); i += 4) {
        red += forward[i] > 3 * forward[i + 2] ? 1 : 0;
        blue += forward[i + 2] > 3 * forward[i] ? 1 : 0;
    }
    EXPECT_GT(red, 1000u);
    EXPECT_GT(blue, 200u);
    // The middle of the near red sprite, over the blue one behind it.
    const size_t middle = (180 * 640 + 320) * 4;
    EXPECT_GT(forward[middle], 3 * forward[middle + 2]);
}

// A sprite's texture is kept by its place among the frame's entities: a
// new name, a picture filed anew or taken away under a name, and sprites
// moving up a place when one before them goes each show in the next frame.
TEST_F(EntityGeometryCacheTest, SpritesShowTheirTexturesChangesInTheNextFrame) {
    AddTexture("test_red", 220, 20, 20);
    AddTexture("test_blue", 20, 20, 220);
    const EntityID first = AddSprite("test_red", -3.0f, 4.0f);
    AddSprite("test_blue", -1.5f, 4.0f);
    const EntityID third = AddSprite("test_red", 0.0f, 4.0f);
    AddSprite("test_blue", 1.5f, 4.0f);
    AddSprite("test_green", 3.0f, 4.0f);  // nothing filed under it yet: untextured
    Picture before = Frame();
    EXPECT_EQ(Frame(), before);
    ExpectEachShowsInTheNextFrame(before, {
        {"a sprite repainted", [&] { world_.FindEntity(third)->visual.material = "test_blue"; }},
        {"a picture filed anew under a name", [&] { AddTexture("test_blue", 240, 200, 30); }},
        {"a missing picture filed", [&] { AddTexture("test_green", 20, 220, 20); }},
        {"a picture taken away", [&] { TheRenderResources().SetNamedTexture("test_red", 0); }},
        {"the first sprite gone, the others a place up", [&] { world_.RetireEntity(first); }},
    });
}

}  // namespace
}  // namespace vantrel
