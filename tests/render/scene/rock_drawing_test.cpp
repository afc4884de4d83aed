#include "render/scene/rock_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/rocks/rock_entity.h"
#include "render/scene/geometry_sink.h"

namespace vantrel {
namespace {

struct Recorded {
    Rgb colour;
    float s, t;
    Vec3 p;
};

class RecordingSink final : public GeometrySink {
public:
    void Texture(const std::string&) override {}
    void Begin(Primitive p) override { primitives.push_back(p); }
    void End() override {}
    void Vertex(const Rgb& colour, float s, float t, const Vec3& p) override { vertices.push_back({colour, s, t, p}); }
    std::vector<Primitive> primitives;
    std::vector<Recorded> vertices;
};

// A yawed, scaled boulder: every face is a fan of triangles at mesh
// coordinates times the rock scale, one colour per face lit with the face's
// normal turned by the rock's yaw, and textured every 3 m across the face.
TEST(RockDrawing, FacesAreScaledFansLitWithTheirTurnedNormals) {
    RockPlacement placement;
    placement.variant = 2;
    placement.scale = 1.1f;
    placement.yaw = 90.0f;
    const RockEntity rock(placement, false);

    SceneLighting lighting;
    lighting.ambient = {0.1f, 0.1f, 0.1f};
    lighting.sunDirection = {1.0f, 0.0f, 0.0f};  // low in the east
    lighting.sunColour = {1.0f, 1.0f, 1.0f};
    lighting.sunStrength = 1.0f;

    RecordingSink sink;
    EmitRock(rock, lighting, sink);
    ASSERT_EQ(sink.primitives, std::vector<Primitive>{Primitive::Triangles});

    const Rgb grey{0.77f, 0.79f, 0.78f};
    size_t next = 0;
    bool litFromTheEast = false;
    for (const RockPiece& piece : rock.Mesh().pieces) {
        for (const RockFace& face : piece) {
            ASSERT_GE(face.vertices.size(), 3u);
            const Vec3& n = face.normal;
            // Yaw 90 turns mesh +z to world +x and mesh +x to world -z.
            const Rgb expected = ShadeColour(grey, {n.z, n.y, -n.x}, lighting);
            litFromTheEast = litFromTheEast || (n.z > 0.9f && expected[0] > 0.5f);
            for (size_t i = 2; i < face.vertices.size(); ++i) {
                for (size_t corner : {size_t{0}, i - 1, i}) {
                    ASSERT_LT(next, sink.vertices.size());
                    const Recorded& v = sink.vertices[next++];
                    const Vec3 m = face.vertices[corner];
                    EXPECT_FLOAT_EQ(v.p.x, m.x * 1.1f);
                    EXPECT_FLOAT_EQ(v.p.y, m.y * 1.1f);
                    EXPECT_FLOAT_EQ(v.p.z, m.z * 1.1f);
                    EXPECT_FLOAT_EQ(v.s, (std::fabs(n.x) > 0.5f ? v.p.z : v.p.x) / 3.0f);
                    EXPECT_FLOAT_EQ(v.t, (std::fabs(n.y) > 0.5f ? v.p.z : v.p.y) / 3.0f);
                    for (int c = 0; c < 3; ++c) EXPECT_NEAR(v.colour[c], expected[c], 1e-5f);
                }
            }
        }
    }
    EXPECT_EQ(next, sink.vertices.size());
    EXPECT_TRUE(litFromTheEast);  // a face turned to the sun by the yaw takes its light
}

}  // namespace
}  // namespace vantrel
