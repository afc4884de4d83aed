/*
 * Turns the world's static boxes into runs of textured, vertex-lit quads. EmitStaticBoxes walks
 * the list once, culls, opens a batch when the material changes and passes six faces per box to
 * EmitFace, which asks the lighting for a colour at each vertex and hands it to the sink. Lighting
 * and texture coordinates use world positions, while emitted positions are relative to the camera
 * tile. GL is touched only in the sink.
 */
#include "render/scene/static_box_drawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/world/world.h"
#include "render/resources/render_resources.h"

namespace vantrel {
namespace {

constexpr Rgb kBoxBase{0.85f, 0.85f, 0.85f};

struct BoxFrame {
    float worldX = 0.0f, worldY = 0.0f, worldZ = 0.0f;  // centre: world x, local height, world z
    Vec3 offset;                                         // centre in the camera tile's frame
    Vec3 half;
    bool lit = false;
};

// A light of this radius at (lx, ly, lz) reaches the box: nearer than its
// radius to the box's surface.
bool Reaches(const BoxFrame& box, float lx, float ly, float lz, float radius) {
    if (!(radius > 0.0f)) return false;
    // Distance from the box to the light along each axis, zero while the light is within the box's
    // extent on that axis. With half.x 2 and a light 5 away in x alone, dx is 3: radius 3 does not
    // reach (9 > 9 fails), radius 4 does.
    const float dx = std::max(0.0f, std::fabs(box.worldX - lx) - box.half.x);
    const float dy = std::max(0.0f, std::fabs(box.worldY - ly) - box.half.y);
    const float dz = std::max(0.0f, std::fabs(box.worldZ - lz) - box.half.z);
    return radius * radius > dx * dx + dy * dy + dz * dz;
}

bool LightReachesBox(const BoxFrame& box, const SceneLighting& l) {
    if (Reaches(box, l.carried.x, l.carried.y, l.carried.z, l.carried.radius)) return true;
    for (uint32_t i = 0; i < l.pointLightCount && i < kMaxPointLights; ++i) {
        const PointLight& p = l.pointLights[i];
        if (Reaches(box, p.x, p.y, p.z, p.radius)) return true;
    }
    return false;
}

Vec3 Lerp3(const Vec3& p0, const Vec3& p1, const Vec3& p3, float s, float t) {
    return {p0.x + (p1.x - p0.x) * s + (p3.x - p0.x) * t, p0.y + (p1.y - p0.y) * s + (p3.y - p0.y) * t,
            p0.z + (p1.z - p0.z) * s + (p3.z - p0.z) * t};
}

void EmitFace(const BoxFrame& box, const SceneLighting& lighting, const Vec3& p0, const Vec3& p1, const Vec3& p3,
              const Direction& normal, float extentU, float extentV, BoxVertexSink& sink) {
    int columns = 1, rows = 1;
    // Colours are set only at vertices, so a nearby light needs more of them. The extents are size
    // / 3, so times 3 and 0.5 gives half the size: a side of 5 becomes ceil(2.5) = 3 cells of
    // about 1.67. Unlit boxes keep one quad per face.
    if (box.lit) {
        columns = std::max(1, static_cast<int>(std::ceil(extentU * 3.0f * 0.5f)));
        rows = std::max(1, static_cast<int>(std::ceil(extentV * 3.0f * 0.5f)));
    }
    // The two texture axes are the ones lying in the face: z and y on x-facing sides, x and z on
    // top and bottom, x and y otherwise. The normals passed in lie along an axis, so one component
    // above 0.5 settles it.
    const bool sideways = std::fabs(normal[0]) > 0.5f;
    const bool flat = std::fabs(normal[1]) > 0.5f;
    auto corner = [&](float s, float t) {
        const Vec3 p = Lerp3(p0, p1, p3, s, t);
        const float wx = box.worldX + p.x, wy = box.worldY + p.y, wz = box.worldZ + p.z;
        const Rgb colour = lighting.ShadeAt(kBoxBase, normal, wx, wy, wz);
        const float u = (sideways ? wz : wx) / 3.0f;
        const float v = (flat ? wz : wy) / 3.0f;
        sink.Vertex(colour, u, v, {p.x + box.offset.x, p.y + box.offset.y, p.z + box.offset.z});
    };
    for (int i = 0; i < rows; ++i) {
        const float t0 = static_cast<float>(i) / rows, t1 = static_cast<float>(i + 1) / rows;
        for (int j = 0; j < columns; ++j) {
            const float s0 = static_cast<float>(j) / columns, s1 = static_cast<float>(j + 1) / columns;
            corner(s0, t0);
            corner(s1, t0);
            corner(s1, t1);
            corner(s0, t1);
        }
    }
}

class GlBoxSink final : public BoxVertexSink {
public:
    explicit GlBoxSink(const RenderResources& resources) : resources_(resources) {}
    void BeginBatch(const std::string& material) override {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, resources_.TextureByName(material));
        // The wrap mode belongs to the bound texture, so it is set after the bind, and before
        // glBegin, inside which neither call is allowed.
        if (material == "terrain_authored_3") {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        glBegin(GL_QUADS);
    }
    void EndBatch() override { glEnd(); }
    void Vertex(const Rgb& colour, float s, float t, const Vec3& p) override {
        glColor3f(colour[0], colour[1], colour[2]);
        glTexCoord2f(s, t);
        glVertex3f(p.x, p.y, p.z);
    }

private:
    const RenderResources& resources_;
};

}  // namespace

void EmitStaticBoxes(const World& world, TileCoord cameraTile, const SceneLighting& lighting,
                     const ViewConePredicate* inView, BoxVertexSink& sink) {
    const std::string* current = nullptr;
    for (const StaticBox& b : world.StaticBoxes()) {
        BoxFrame box;
        if (!b.centre.InTileFrame(cameraTile, box.offset)) continue;
        const Vec3& size = b.size;
        if (inView != nullptr && *inView) {
            // Half the diagonal, the smallest sphere around the box: size 2 x 2 x 1 gives 1.5.
            const float radius = 0.5f * std::sqrt(size.x * size.x + size.y * size.y + size.z * size.z);
            if (!(*inView)(box.offset, radius)) continue;
        }
        // Compared only after culling, so a skipped box neither opens nor breaks a batch: stone,
        // hidden wood, stone stays one batch.
        if (current == nullptr || *current != b.material) {
            if (current != nullptr) sink.EndBatch();
            current = &b.material;
            sink.BeginBatch(b.material);
        }
        box.worldX = static_cast<float>(b.centre.WorldX());
        box.worldY = b.centre.localY;
        box.worldZ = static_cast<float>(b.centre.WorldZ());
        box.half = {size.x / 2.0f, size.y / 2.0f, size.z / 2.0f};
        box.lit = LightReachesBox(box, lighting);
        const float hx = box.half.x, hy = box.half.y, hz = box.half.z;
        const float ux = size.x / 3.0f, uy = size.y / 3.0f, uz = size.z / 3.0f;
        // In each call the edge to the second corner spans the first extent and the edge to the
        // third corner the second. All six faces wind the same way, clockwise seen from outside,
        // which matters when face culling is on.
        EmitFace(box, lighting, {-hx, -hy, -hz}, {hx, -hy, -hz}, {-hx, hy, -hz}, {0, 0, -1}, ux, uy, sink);
        EmitFace(box, lighting, {hx, -hy, hz}, {-hx, -hy, hz}, {hx, hy, hz}, {0, 0, 1}, ux, uy, sink);
        EmitFace(box, lighting, {-hx, -hy, hz}, {-hx, -hy, -hz}, {-hx, hy, hz}, {-1, 0, 0}, uz, uy, sink);
        EmitFace(box, lighting, {hx, -hy, -hz}, {hx, -hy, hz}, {hx, hy, -hz}, {1, 0, 0}, uz, uy, sink);
        EmitFace(box, lighting, {-hx, hy, -hz}, {hx, hy, -hz}, {-hx, hy, hz}, {0, 1, 0}, ux, uz, sink);
        EmitFace(box, lighting, {-hx, -hy, hz}, {hx, -hy, hz}, {-hx, -hy, -hz}, {0, -1, 0}, ux, uz, sink);
    }
    if (current != nullptr) sink.EndBatch();
}

void DrawStaticBoxes(const World& world, TileCoord cameraTile, const RenderResources& resources,
                     const SceneLighting& lighting, const ViewConePredicate* inView) {
    GlBoxSink sink(resources);
    EmitStaticBoxes(world, cameraTile, lighting, inView, sink);
}

}  // namespace vantrel
