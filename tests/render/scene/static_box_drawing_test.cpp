#include "render/scene/static_box_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/world/world.h"

namespace vantrel {
namespace {

struct RecordedVertex {
    Rgb colour;
    float s, t;
    Vec3 p;
};

class BoxRecordingSink final : public BoxVertexSink {
public:
    void BeginBatch(const std::string& material) override {
        ASSERT_FALSE(open);
        open = true;
        batches.push_back(material);
    }
    void EndBatch() override {
        ASSERT_TRUE(open);
        open = false;
    }
    void Vertex(const Rgb& colour, float s, float t, const Vec3& p) override {
        ASSERT_TRUE(open);
        vertices.push_back({colour, s, t, p});
    }
    size_t Quads() const { return vertices.size() / 4; }

    bool open = false;
    std::vector<std::string> batches;
    std::vector<RecordedVertex> vertices;
};

StaticBox Box(int64_t tileX, float x, float y, float z, Vec3 size, const char* material) {
    return StaticBox{WorldPosition{tileX, 0, x, y, z}, size, material};
}

TEST(StaticBoxDrawing, BatchesByMaterialAndSkipsFarBoxes) {
    World world;
    world.SetStaticBoxes({Box(0, 0, 0, 0, {1, 1, 1}, "stone"), Box(0, 5, 0, 0, {1, 1, 1}, "stone"),
                          Box(0, 10, 0, 0, {1, 1, 1}, "wood"), Box(8, 0, 0, 0, {1, 1, 1}, "wood"),
                          Box(9, 0, 0, 0, {1, 1, 1}, "stone")});
    BoxRecordingSink sink;
    EmitStaticBoxes(world, {0, 0}, SceneLighting{}, nullptr, sink);
    EXPECT_EQ(sink.batches, (std::vector<std::string>{"stone", "wood"}));
    EXPECT_EQ(sink.Quads(), 4u * 6u);  // the box 9 tiles away is not drawn
    EXPECT_FALSE(sink.open);

    // The predicate sees each box's centre in the camera tile's frame.
    std::vector<float> seen;
    const ViewConePredicate onlyNear = [&](const Vec3& c, float r) {
        seen.push_back(c.x);
        EXPECT_FLOAT_EQ(r, 0.8660254f);
        return c.x < 7.0f;
    };
    BoxRecordingSink culled;
    EmitStaticBoxes(world, {0, 0}, SceneLighting{}, &onlyNear, culled);
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 5.0f, 10.0f, 1024.0f}));
    EXPECT_EQ(culled.batches, (std::vector<std::string>{"stone"}));
    EXPECT_EQ(culled.Quads(), 12u);
}

TEST(StaticBoxDrawing, LitBoxesAreCutIntoCellsAndTexturedInWorldSpace) {
    World world;
    world.SetStaticBoxes({Box(1, 0, 2, 0, {10, 4, 0.5f}, "stone")});
    SceneLighting dark;
    BoxRecordingSink unlit;
    EmitStaticBoxes(world, {1, 0}, dark, nullptr, unlit);
    EXPECT_EQ(unlit.Quads(), 6u);
    // Front face corner (-5, -2, -0.25) about the centre at world x 128.
    const RecordedVertex& v = unlit.vertices[0];
    EXPECT_FLOAT_EQ(v.s, 123.0f / 3.0f);
    EXPECT_FLOAT_EQ(v.t, 0.0f);
    EXPECT_FLOAT_EQ(v.p.x, -5.0f);
    // Left face (facing -x): (world z / 3, world y / 3).
    const RecordedVertex& left = unlit.vertices[8];
    EXPECT_FLOAT_EQ(left.s, 0.25f / 3.0f);
    EXPECT_FLOAT_EQ(left.t, 0.0f);
    // Top face: (world x / 3, world z / 3).
    const RecordedVertex& top = unlit.vertices[16];
    EXPECT_FLOAT_EQ(top.s, 123.0f / 3.0f);
    EXPECT_FLOAT_EQ(top.t, -0.25f / 3.0f);

    // A torch within reach: faces of 10 x 4 become 5 x 2 cells, the top 5 x 1.
    SceneLighting torch;
    torch.carried = CarriedLight{128.0f, 2.0f, 3.0f, 3.0f, 1.0f};
    BoxRecordingSink lit;
    EmitStaticBoxes(world, {1, 0}, torch, nullptr, lit);
    EXPECT_EQ(lit.Quads(), 10u + 10u + 2u + 2u + 5u + 5u);
    // Cells nearer the torch are brighter.
    EXPECT_GT(lit.vertices[51].colour[0], lit.vertices[0].colour[0]);

    // Out of reach: just the 6 quads. A point light is tried when the
    // carried light does not reach.
    torch.carried.z = 3.26f;
    BoxRecordingSink beyond;
    EmitStaticBoxes(world, {1, 0}, torch, nullptr, beyond);
    EXPECT_EQ(beyond.Quads(), 6u);
    torch.pointLightCount = 1;
    torch.pointLights[0] = PointLight{133.0f, 2.0f, 0.0f, 0.5f, 1.0f};
    BoxRecordingSink point;
    EmitStaticBoxes(world, {1, 0}, torch, nullptr, point);
    EXPECT_EQ(point.Quads(), 34u);
}

}  // namespace
}  // namespace vantrel
