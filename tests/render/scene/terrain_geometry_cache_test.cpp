// The resident tiles' ground kept lit in display lists: a frame drawn from
// the lists is the frame lit anew after any change of the lights that reach
// the ground, and the sky's slow drift is caught up within a few frames.
#include "render/scene/terrain_geometry_cache.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

using Picture = std::vector<uint8_t>;

// A tile's 17 x 17 height mesh over rolling ground, laid out as the terrain
// builds it.
TileHeightMesh RollingGround(float phase) {
    // Vertices go in row by row, so row r, column c is at 17 * r + c. Columns run along x and rows
    // along z, from -64 to 64 (8 * 16 - 64). The height stays within 6 of zero, which is what lets
    // Cached pass -6 and 6 as the tile's bounds.
    TileHeightMesh mesh;
    for (int r = 0; r < 17; ++r) {
        for (int c = 0; c < 17; ++c) {
            mesh.vertices.push_back(
                {8.0f * c - 64.0f, 6.0f * std::sin(0.7f * c + phase) * std::cos(0.5f * r), 8.0f * r - 64.0f});
        }
    }
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            // d + 1 is the next column, d + 17 the next row and d + 18 the corner across, so both
            // triangles share the diagonal from d to d + 18. The last cell has d = 270 and reaches
            // 288, the last of the 289 vertices.
            const uint16_t d = static_cast<uint16_t>(17 * r + c);
            for (const auto& index :
                 {std::array<uint16_t, 3>{d, static_cast<uint16_t>(d + 18), static_cast<uint16_t>(d + 1)},
                  std::array<uint16_t, 3>{d, static_cast<uint16_t>(d + 17), static_cast<uint16_t>(d + 18)}}) {
                TileHeightMesh::Triangle t;
                t.index = index;
                const Vec3 a = mesh.vertices[index[0]], b = mesh.vertices[index[1]], e = mesh.vertices[index[2]];
                const Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{e.x - a.x, e.y - a.y, e.z - a.z};
                Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
                const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
                // Turning the normal over does not alter its length, so the length taken before
                // still holds.
                if (n.y < 0.0f) n = {-n.x, -n.y, -n.z};
                t.normal = {n.x / length, n.y / length, n.z / length};
                mesh.triangles.push_back(t);
            }
        }
    }
    return mesh;
}

class TerrainGeometryCacheTest : public testing::GlTest {
protected:
    struct Tile {
        TileCoord coord;
        TileHeightMesh mesh;
    };

    void SetUp() override {
        testing::GlTest::SetUp();
        // Returning from the base SetUp does not end this one, so a skipped test has to leave here
        // by itself.
        if (IsSkipped()) return;
        // Each tile gets its own phase, so a list drawn at the wrong tile's place would change the
        // picture.
        for (int64_t x = -1; x <= 1; ++x) tiles_.push_back({{x, 0}, RollingGround(static_cast<float>(x))});
        lighting_.ambient = {0.35f, 0.35f, 0.35f};
        lighting_.sunDirection = {0.3f, 0.8f, 0.5f};
        lighting_.sunColour = {1.0f, 0.95f, 0.85f};
        lighting_.sunStrength = 0.6f;
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp too, when there may be no window. The lists go
        // before the base class's teardown.
        if (window_) cache_.Release();
        testing::GlTest::TearDown();
    }

    // The three tiles from above, each drawn by `draw` under its tile's
    // place; read back.
    Picture Frame(const std::function<void(const Tile&, bool lit)>& draw) {
        glViewport(0, 0, 384, 128);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The box is 384 by 128 units for as many pixels, so one unit is one pixel and a tile
        // fills 128 columns. Turned to look down from y = 200, ground of height y lies at depth
        // 200 - y, here 194 to 206, well between 1 and 400.
        glOrtho(-192.0, 192.0, -64.0, 64.0, 1.0, 400.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        glTranslatef(0.0f, -200.0f, 0.0f);
        // The box given to LightsReaching does not depend on the tile, so lit is the same for all
        // three.
        for (const Tile& tile : tiles_) {
            glPushMatrix();
            glTranslatef(static_cast<float>(tile.coord.x) * 128.0f, 0.0f, static_cast<float>(tile.coord.z) * 128.0f);
            // As the scene decides it, but by the whole tile's box.
            draw(tile, LightsReaching(lighting_, {-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}).count > 0);
            glPopMatrix();
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Picture rgba(384 * 128 * 4);
        // A row is 384 * 4 bytes, a multiple of four, so the default pack alignment adds no
        // padding.
        glReadPixels(0, 0, 384, 128, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    // BeginFrame comes once, before the tiles, since the catching up of slow changes is counted by
    // frames.
    Picture Cached() {
        cache_.BeginFrame(lighting_);
        return Frame([this](const Tile& t, bool lit) {
            EXPECT_TRUE(cache_.DrawTile(t.coord, t.mesh, -6.0f, 6.0f, lit, lighting_));
        });
    }
    // The reference picture: it never touches cache_, so it can be compared with Cached in either
    // order of evaluation.
    Picture Direct() {
        return Frame([this](const Tile& t, bool lit) {
            std::vector<ColouredVertex> vertices;
            AppendLitGround(t.mesh, t.coord, lit, lighting_, vertices);
            DrawColouredVertices(Primitive::Triangles, vertices);
        });
    }

    std::vector<Tile> tiles_;
    SceneLighting lighting_;
    TerrainGeometryCache cache_;
};

TEST_F(TerrainGeometryCacheTest, AChangeOfTheLightsShowsInTheNextFrame) {
    Picture before = Cached();
    ASSERT_EQ(before, Direct());
    EXPECT_EQ(Cached(), before);

    // The changes add up and must run in this order: the second and third alter the lamp that the
    // first puts in slot 0.
    const struct {
        const char* what;
        std::function<void()> change;
    } kChanges[] = {
        {"a lamp lit over the middle tile",
         [&] {
             // At x = 10 with radius 30 the lamp spans -20 to 40, inside the middle tile's -64 to
             // 64. Moved to 120 it spans 90 to 150, so the middle tile must lose its light as the
             // next one gains it.
             PointLight& lamp = lighting_.pointLights[lighting_.pointLightCount++];
             lamp.x = 10.0f, lamp.y = 4.0f, lamp.z = -5.0f, lamp.radius = 30.0f, lamp.strength = 1.0f;
             lamp.colour = {1.0f, 0.8f, 0.5f};
         }},
        {"the lamp burns brighter", [&] { lighting_.pointLights[0].strength = 1.4f; }},
        {"the lamp carried to the next tile", [&] { lighting_.pointLights[0].x = 120.0f; }},
        {"the lamp out", [&] { lighting_.pointLightCount = 0; }},
        {"dusk: the sky darker",
         [&] {
             lighting_.ambient = {0.2f, 0.22f, 0.25f};
         }},
        {"the sun lower",
         [&] {
             lighting_.sunDirection = {0.8f, 0.3f, 0.5f};
         }},
    };
    for (const auto& c : kChanges) {
        SCOPED_TRACE(c.what);
        c.change();
        const Picture next = Cached();
        // Without a visible change, a stale list would pass the comparison with Direct.
        EXPECT_NE(next, before);
        EXPECT_EQ(next, Direct());
        before = next;
    }
}

// The sun dimming two colour steps is caught up two tiles a frame; the
// carried light is left to the caller, and evicted tiles lose their lists.
TEST_F(TerrainGeometryCacheTest, TheSkysDriftIsCaughtUpAndTheCarriedLightLeftToTheCaller) {
    Cached();
    lighting_.sunStrength -= 2.0f / 255.0f;
    // Three tiles at two a frame need two frames: this one may still show an old tile and is not
    // compared, the next must match.
    Cached();
    EXPECT_EQ(Cached(), Direct());

    lighting_.carried = {0.0f, 2.0f, 0.0f, 10.0f, 1.15f};
    cache_.BeginFrame(lighting_);
    // The refusal is the signal to the caller to light and draw this tile itself.
    EXPECT_FALSE(cache_.DrawTile(tiles_[1].coord, tiles_[1].mesh, -6.0f, 6.0f, true, lighting_));

    const auto lists = [] {
        size_t n = 0;
        for (GLuint name = 1; name < 4096; ++name) n += glIsList(name) ? 1 : 0;
        return n;
    };
    const size_t held = lists();
    // The predicate names the tiles to keep: of x = -1, 0 and 1 only the last fails it, so the
    // count drops by one list.
    cache_.Evict([](TileCoord tile) { return tile.x != 1; });
    EXPECT_EQ(lists(), held - 1);
}

}  // namespace
}  // namespace vantrel
