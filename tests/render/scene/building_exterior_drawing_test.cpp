/*
 * Draws building wings and whole settlement buildings into a sink that records geometry instead of
 * rendering it, then checks the recorded vertices. Each Begin opens a batch stamped with the
 * current texture, and the tests pick batches out by texture, primitive or plane. Coordinates are
 * relative to the wing's centre, so the floor of a wing 4 high lies at y = -2 and its front wall
 * at z = -depth / 2. Several checks depend on the order in which pieces are emitted.
 */
#include "render/scene/building_exterior_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/scene/geometry_sink.h"
#include "sites/building/building_exterior.h"
#include "sites/settlement/settlement_entity.h"

namespace vantrel {
namespace {

// The vertices, uv and colours grow together, so one index names the same vertex in all three.
struct Batch {
    std::string texture;
    Primitive primitive;
    std::vector<Vec3> vertices;
    std::vector<std::array<float, 2>> uv;
    std::vector<Rgb> colours;
};

// Texture only stores the name, which the next Begin copies into its batch. Vertex appends to the
// last batch, so a Begin has to come first; End needs no work because the next Begin opens a new
// batch.
class ExteriorRecordingSink final : public GeometrySink {
public:
    void Texture(const std::string& name) override { texture = name; }
    void Begin(Primitive primitive) override { batches.push_back({texture, primitive, {}, {}, {}}); }
    void End() override {}
    void Vertex(const Rgb& colour, float s, float t, const Vec3& p) override {
        batches.back().vertices.push_back(p);
        batches.back().uv.push_back({s, t});
        batches.back().colours.push_back(colour);
    }
    // Quads of wall panels: batches on the wall texture with quads.
    std::vector<const Batch*> WithTexture(const std::string& name, Primitive primitive) const {
        // The pointers lead into batches, so they hold only while the sink lives and records
        // nothing more.
        std::vector<const Batch*> out;
        for (const Batch& b : batches) {
            if (b.texture == name && b.primitive == primitive) out.push_back(&b);
        }
        return out;
    }

    std::string texture;
    std::vector<Batch> batches;
};

WingDrawing Wing(float width, float depth, float height, bool door) {
    WingDrawing wing;
    wing.record.id = 42;
    wing.record.width = width;
    wing.record.depth = depth;
    wing.record.height = height;
    wing.record.roofHeight = 2.0f;
    wing.hasDoor = door;
    return wing;
}

// Wall panels of side 0 (z = -depth / 2), as batches of quads.
std::vector<const Batch*> FrontPanels(const ExteriorRecordingSink& sink, float depth) {
    std::vector<const Batch*> out;
    for (const Batch& b : sink.batches) {
        if (b.primitive != Primitive::Quads || b.vertices.empty()) continue;
        bool front = true;
        // Every vertex has to lie in the wall's plane. The tight tolerance keeps out the door,
        // which stands 0.025 in front of it.
        for (const Vec3& v : b.vertices) front = front && std::fabs(v.z + depth / 2.0f) < 1e-5f;
        if (front) out.push_back(&b);
    }
    return out;
}

TEST(BuildingExterior, WallsAreCutIntoPanelsAbout3Point5Wide) {
    // The argument is half the wall's length. A wall of 12 holds 12 / 3.5 = 3.4 panel widths and
    // gets 3 panels of 4 each; a zero length still gets one.
    EXPECT_EQ(WallPanelCount(7.0f / 2.0f), 2);
    EXPECT_EQ(WallPanelCount(5.0f / 2.0f), 1);
    EXPECT_EQ(WallPanelCount(12.0f / 2.0f), 3);
    EXPECT_EQ(WallPanelCount(0.0f), 1);

    ExteriorRecordingSink sink;
    EmitBuildingWing(Wing(7.0f, 12.0f, 4.0f, false), SceneLighting{}, sink);
    EXPECT_EQ(FrontPanels(sink, 12.0f).size(), 2u);
    // Takes the wall's texture from the first batch, so this relies on walls being emitted before
    // anything else.
    const std::string wall = sink.batches.front().texture;
    // 2 + 3 + 2 + 3 panels of one quad each, then the gables and slopes.
    size_t quads = 0;
    // Counting vertices rather than batches keeps the total independent of how the quads are
    // grouped.
    for (const Batch* b : sink.WithTexture(wall, Primitive::Quads)) quads += b->vertices.size() / 4;
    EXPECT_EQ(quads, 10u);
    EXPECT_EQ(sink.WithTexture(wall, Primitive::Triangles).size(), 2u);
}

struct Span {
    float x0, x1, y0;
};

// The front wall's pieces as (left, right, bottom), in drawing order.
std::vector<Span> FrontSpans(float doorOffset) {
    WingDrawing wing = Wing(7.0f, 5.0f, 4.0f, true);
    wing.record.doorOffset = doorOffset;
    ExteriorRecordingSink sink;
    EmitBuildingWing(wing, SceneLighting{}, sink);
    std::vector<Span> spans;
    for (const Batch* b : FrontPanels(sink, 5.0f)) {
        // The limits start far outside the wall's -3.5 to 3.5, so the first vertex replaces them.
        Span s{100.0f, -100.0f, 100.0f};
        for (const Vec3& v : b->vertices) s.x0 = std::min(s.x0, v.x), s.x1 = std::max(s.x1, v.x), s.y0 = std::min(s.y0, v.y);
        spans.push_back(s);
    }
    return spans;
}

TEST(BuildingExterior, TheDoorPanelLeavesTheOpening) {
    // Panels -3.5..0 and 0..3.5 (H = 2). A door at 2.2 cuts only the second.
    std::vector<Span> spans = FrontSpans(2.2f);
    // In order: the whole first panel, the second panel's wall left of the opening, the wall right
    // of it, and the lintel. With a half width of 0.692 the opening runs from 1.508 to 2.892.
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_NEAR(spans[1].x1, 2.2f - 0.692f, 1e-5f);
    EXPECT_NEAR(spans[2].x0, 2.2f + 0.692f, 1e-5f);
    EXPECT_NEAR(spans[3].x1 - spans[3].x0, 1.384f, 1e-5f);
    EXPECT_NEAR(spans[3].y0 + 2.0f, 2.292f, 1e-5f);  // the opening's top, from the floor

    // A door 0.5 past the panel edge at 0 still cuts both panels (the 1.1
    // margin); each keeps its part of the opening above the lintel.
    spans = FrontSpans(0.5f);
    std::vector<Span> lintels;
    for (const Span& s : spans) {
        // Pieces that start above the floor at -2 can only be the ones over the opening.
        if (s.y0 > -2.0f + 1e-4f) lintels.push_back(s);
    }
    ASSERT_EQ(lintels.size(), 2u);
    // The opening runs from -0.192 to 1.192 and is split at the panel edge: one lintel covers
    // -0.192 to 0, the other 0 to 1.192.
    EXPECT_NEAR(lintels[0].x0, 0.5f - 0.692f, 1e-5f);
    EXPECT_NEAR(lintels[0].x1, 0.0f, 1e-5f);
    EXPECT_NEAR(lintels[1].x1, 0.5f + 0.692f, 1e-5f);
}

TEST(BuildingExterior, TheDoorStandsInTheOpening) {
    ExteriorRecordingSink sink;
    EmitBuildingWing(Wing(7.0f, 5.0f, 4.0f, true), SceneLighting{}, sink);
    const Batch* door = nullptr;
    for (const Batch& b : sink.batches) {
        // Finds the door by its plane, z = -2.525, which is 0.025 in front of the wall at -2.5.
        if (!b.vertices.empty() && std::fabs(b.vertices[0].z + 2.5f + 0.025f) < 1e-5f) door = &b;
    }
    ASSERT_NE(door, nullptr);
    EXPECT_NEAR(door->vertices[0].x, -0.692f, 1e-5f);
    // The door's foot is 0.03 above the floor, while its top meets the top of the opening at
    // 2.292.
    EXPECT_NEAR(door->vertices[0].y, 0.03f - 2.0f, 1e-5f);
    EXPECT_NEAR(door->vertices[2].y, 2.292f - 2.0f, 1e-5f);
}

TEST(BuildingExterior, SignsHangOrLieFlatByEmblem) {
    for (int emblem : {0, 1, 2, 3, 5}) {
        WingDrawing wing = Wing(7.0f, 5.0f, 4.0f, true);
        wing.emblem = emblem;
        ExteriorRecordingSink sink;
        EmitBuildingWing(wing, SceneLighting{}, sink);
        const std::string name = "settlement_emblem" + std::to_string(emblem);
        const std::vector<const Batch*> signs = sink.WithTexture(name, Primitive::Quads);
        if (emblem == 0) {
            EXPECT_TRUE(signs.empty());
            continue;
        }
        ASSERT_EQ(signs.size(), 1u) << emblem;
        const std::vector<Vec3>& v = signs[0]->vertices;
        // The sign is 1 high and starts 0.2 above the opening's top: 2.292 + 0.2 = 2.492 from the
        // floor.
        EXPECT_NEAR(v[0].y, 2.492f - 2.0f, 1e-5f);
        EXPECT_NEAR(v[2].y, 3.492f - 2.0f, 1e-5f);
        if (emblem <= 2) {
            // Perpendicular to the wall, standing out 0.6 in front of the door's centre line.
            EXPECT_NEAR(v[0].x, v[1].x, 1e-5f) << emblem;
            EXPECT_NEAR(std::fabs(v[0].z - v[1].z), 1.2f, 1e-5f);
            // Centred at -3.125 and 1.2 wide, the sign reaches from -2.525 to -3.725, so its inner
            // edge lies in the door's plane.
            EXPECT_NEAR((v[0].z + v[1].z) / 2.0f, -2.525f - 0.6f, 1e-5f);
        } else {
            EXPECT_NEAR(v[0].z, -2.525f, 1e-5f);
            EXPECT_NEAR(v[1].x - v[0].x, 1.2f, 1e-5f);
        }
    }
}

TEST(BuildingExterior, LitWingsAreCutIntoUnitCells) {
    WingDrawing wing = Wing(3.0f, 3.0f, 4.0f, false);
    SceneLighting lamp;
    lamp.pointLightCount = 1;
    lamp.pointLights[0] = PointLight{0.0f, 0.0f, -3.0f, 7.0f, 1.0f};
    ExteriorRecordingSink sink;
    EmitBuildingWing(wing, WingLightSet(lamp, 0.0f, 0.0f, 0.0f, 3.0f, 3.0f, 4.0f), sink);
    const std::vector<const Batch*> front = FrontPanels(sink, 3.0f);
    // A wall 3 wide is a single panel, so all its cells land in one batch.
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0]->vertices.size(), 4u * 3u * 4u);  // 3 columns x 4 rows
    // The lamp brightens the wall nearest to it.
    EXPECT_GT(front[0]->colours[0][0], 0.0f);

    // A lamp out of reach is dropped from the wing's set: one quad a panel.
    lamp.pointLights[0].z = -30.0f;
    const SceneLighting far = WingLightSet(lamp, 0.0f, 0.0f, 0.0f, 3.0f, 3.0f, 4.0f);
    EXPECT_EQ(far.pointLightCount, 0u);
    lamp.carried = CarriedLight{0.0f, 0.0f, 12.0f, 10.0f, 1.0f};
    // At z = 12 the light is 10.5 from the nearest wall at 1.5, beyond its radius of 10, and is
    // still kept; at 13 it is dropped. The cut is therefore looser than the plain distance to the
    // wall. A dropped carried light shows as radius 0.
    EXPECT_EQ(WingLightSet(lamp, 0.0f, 0.0f, 0.0f, 3.0f, 3.0f, 4.0f).carried.radius, 10.0f);
    lamp.carried.z = 13.0f;
    EXPECT_EQ(WingLightSet(lamp, 0.0f, 0.0f, 0.0f, 3.0f, 3.0f, 4.0f).carried.radius, 0.0f);
}

SettlementBuilding Plain(bool raised) {
    SettlementBuilding b;
    b.id = 9;
    b.noInterior = 1;
    b.raisedFoundation = raised ? 1 : 0;
    b.foundationDepth = 1.2f;
    b.width = 6.0f;
    b.depth = 6.0f;
    b.height = 6.0f;
    return b;
}

TEST(BuildingExterior, BuildingsWithoutInteriorsArePlainBoxesFromPartZero) {
    const SettlementEntity raised(Plain(true));
    ExteriorRecordingSink sink;
    EmitSettlementExterior(raised, SceneLighting{}, sink);
    ASSERT_EQ(sink.batches.size(), 1u);
    EXPECT_EQ(sink.batches[0].texture, "settlement_wall15");
    // Five faces of four vertices make 20 per box, and all boxes share the one batch.
    EXPECT_EQ(sink.batches[0].vertices.size(), raised.ShellBoxes().size() * 5 * 4);  // no bottom faces
    EXPECT_FLOAT_EQ(sink.batches[0].uv[0][1], -0.3f);  // part 0 of a raised building
    // Index 20 is the first vertex of the second box, where the texture coordinate starts at 0
    // again.
    EXPECT_FLOAT_EQ(sink.batches[0].uv[20][1], 0.0f);

    // With an interior the wings take the place of the first parts.
    SettlementBuilding house = Plain(false);
    house.noInterior = 0;
    const SettlementEntity withInterior(house);
    ExteriorRecordingSink shell;
    EmitSettlementExterior(withInterior, SceneLighting{}, shell);
    const std::vector<const Batch*> plain = shell.WithTexture("settlement_wall15", Primitive::Quads);
    // Each wing replaces one shell box, so only the remainder is drawn plain. With no remainder
    // there is no plain batch at all, hence the two branches below.
    const size_t plainParts = withInterior.ShellBoxes().size() - withInterior.Wings().size();
    if (plainParts == 0) {
        EXPECT_TRUE(plain.empty());
    } else {
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_EQ(plain[0]->vertices.size(), plainParts * 20);
    }
    // Roof quads show that the wings themselves were drawn, not just left out of the plain boxes.
    EXPECT_FALSE(shell.WithTexture(RoofTextureName(house), Primitive::Quads).empty());
}

}  // namespace
}  // namespace vantrel
