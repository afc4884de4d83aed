#include "render/scene/quad_facing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/scene/lit_box.h"

namespace vantrel {
namespace {

class QuadSink final : public GeometrySink {
public:
    void Texture(const std::string&) override {}
    void Begin(Primitive) override {}
    void End() override {}
    void Vertex(const Rgb& c, float s, float t, const Vec3& p) override {
        vertices.push_back({c[0], c[1], c[2], s, t, p.x, p.y, p.z});
    }
    std::vector<ColouredVertex> vertices;
};

// The planes of a box of 2 x 1 x 4 m from its bottom at y 0, as the entity
// cache lights it; turned by `yaw` degrees (the quads turned by hand, as the
// cache places them).
FacingPlanes BoxPlanes(float yaw = 0.0f, std::vector<int>* facings = nullptr) {
    QuadSink sink;
    SceneLighting lighting;
    EmitLitBox({-1.0f, -2.0f, 1.0f, 2.0f, 1.0f}, 0.001f, {1, 1, 1}, lighting,
               Mat3::NormalMatrix(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f), {0, 0, 0}, BoxTexturing::PerFace, 0.0f, sink);
    const float a = yaw * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    for (ColouredVertex& v : sink.vertices) {
        const float x = v.x, z = v.z;
        v.x = c * x + s * z;
        v.z = -s * x + c * z;
    }
    FacingPlanes planes;
    for (size_t q = 0; q + 3 < sink.vertices.size(); q += 4) {
        FacePlane plane;
        const int f = QuadFacing(&sink.vertices[q], plane);
        planes.planes[static_cast<size_t>(f)].push_back(plane);
        if (facings != nullptr) facings->push_back(f);
    }
    return planes;
}

constexpr uint8_t kPX = 1, kNX = 2, kPY = 4, kNY = 8, kPZ = 16, kNZ = 32;

TEST(QuadFacing, EachFaceOfABoxFacesItsOwnWay) {
    std::vector<int> facings;
    BoxPlanes(0.0f, &facings);
    EXPECT_EQ(facings, (std::vector<int>{4, 5, 1, 0, 2, 3}));  // +z, -z, -x, +x, top, bottom
    facings.clear();
    BoxPlanes(90.0f, &facings);  // +z turned to +x, +x to -z
    EXPECT_EQ(facings, (std::vector<int>{0, 1, 4, 5, 2, 3}));

    ColouredVertex flat[4] = {};
    FacePlane plane;
    EXPECT_EQ(QuadFacing(flat, plane), 0);
    FacingPlanes onlyFlat;
    onlyFlat.planes[0].push_back(plane);
    EXPECT_EQ(FacingMask(onlyFlat, {5.0f, -3.0f, 2.0f}), kPX) << "a quad of no area is never left out";
}

// Only the faces an eye sees from behind are left out, and an eye on a
// face's plane or just behind it still counts it.
TEST(QuadFacing, TheMaskHoldsEveryFaceTheEyeMaySee) {
    struct Case {
        const char* where;
        Vec3 eye;
        float yaw;
        uint8_t mask;
    };
    const Case cases[] = {
        {"in front of +x, above the top", {5.0f, 3.0f, 0.0f}, 0.0f, kPX | kPY},
        {"off a corner, below the bottom", {-5.0f, -1.0f, -6.0f}, 0.0f, kNX | kNY | kNZ},
        {"inside", {0.0f, 0.5f, 0.0f}, 0.0f, 0},
        {"on the top's plane", {0.0f, 1.0f, 9.0f}, 0.0f, kPY | kPZ},
        {"2 cm under the top's plane", {0.0f, 0.98f, 9.0f}, 0.0f, kPY | kPZ},
        {"10 cm under the top's plane", {0.0f, 0.9f, 9.0f}, 0.0f, kPZ},
        {"far along the +x face's plane", {1.0f, 0.5f, 400.0f}, 0.0f, kPX | kPZ},
        {"turned a quarter: +z faces +x", {5.0f, 0.5f, 0.0f}, 90.0f, kPX},
        {"turned 30 degrees, seen from the corner between", {6.0f, 0.5f, 6.0f}, 30.0f, kPX | kPZ},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FacingMask(BoxPlanes(c.yaw), c.eye), c.mask) << c.where;
    }
}

}  // namespace
}  // namespace vantrel
