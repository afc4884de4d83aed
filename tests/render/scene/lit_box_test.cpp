/*
 * Emits several boxes through EmitLitBox into a sink that keeps only corner positions, then checks
 * the winding of each run of four corners. A face passes when the cross product of its edges
 * points away from the box's middle.
 */
#include "render/scene/lit_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/scene/geometry_sink.h"

namespace vantrel {
namespace {

class CornerSink final : public GeometrySink {
public:
    void Texture(const std::string&) override {}
    void Begin(Primitive) override {}
    void End() override {}
    void Vertex(const Rgb&, float, float, const Vec3& p) override { corners.push_back(p); }
    std::vector<Vec3> corners;
};

Vec3 Minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The entity cache draws boxes with the faces turned away culled: a face
// wound the other way would leave a hole where it faces the camera.
TEST(LitBox, EveryFaceTurnsCounterClockwiseSeenFromOutside) {
    struct Case {
        LitBoxShape shape;
        float bottom;
        // Five when the bottom lies at exactly 0, since that box comes without its underside.
        size_t faces;
    };
    const Case cases[] = {
        {{-0.5f, -0.5f, 0.5f, 0.5f, 0.5f}, -0.5f, 6},
        {{-2.0f, -0.1f, 2.0f, 0.1f, 0.05f}, -0.05f, 6},  // a thin rail
        {{1.0f, 3.0f, 4.0f, 3.5f, 6.0f}, 2.0f, 6},       // off its origin
        {{-0.5f, -0.5f, 0.5f, 0.5f, 1.0f}, 0.0f, 5},      // no bottom
    };
    SceneLighting lighting;
    const Mat3 normals = Mat3::NormalMatrix(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    for (const Case& c : cases) {
        CornerSink sink;
        EmitLitBox(c.shape, c.bottom, {1, 1, 1}, lighting, normals, {}, BoxTexturing::PerFace, 0.0f, sink);
        // Asserted, not expected: the loop below indexes four corners per face and would read past
        // the end of a shorter list.
        ASSERT_EQ(sink.corners.size(), c.faces * 4);
        const Vec3 centre{(c.shape.x0 + c.shape.x1) / 2, (c.bottom + c.shape.top) / 2, (c.shape.z0 + c.shape.z1) / 2};
        for (size_t f = 0; f < c.faces; ++f) {
            const Vec3* q = &sink.corners[f * 4];
            const Vec3 u = Minus(q[1], q[0]), v = Minus(q[2], q[0]);
            const Vec3 winding{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
            // The midpoint of the diagonal q[0] to q[2] is the face's centre, so this points
            // outwards from the box.
            const Vec3 out = Minus({(q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2, (q[0].z + q[2].z) / 2}, centre);
            // Only the sign matters, so nothing is normalised; a face without area gives 0 and
            // fails too.
            EXPECT_GT(winding.x * out.x + winding.y * out.y + winding.z * out.z, 0.0f) << "face " << f;
        }
    }
}

}  // namespace
}  // namespace vantrel
