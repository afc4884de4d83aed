/*
 * Turns a box into lit, textured quads for a GeometrySink, and switches the GL state for night
 * glass. EmitLitBox shades each face by its turned normal and, when local lights exist, adds light
 * gathered per corner. BeginNightGlass and EndNightGlass bracket the drawing of the glass and must
 * be called as a pair.
 */
#include "render/scene/lit_box.h"

#include <GL/gl.h>

#include <array>
#include <cmath>

#include "render/scene/geometry_sink.h"

namespace vantrel {

// Vertices go to the sink in the box's own frame, so the caller's modelview has to place them.
// `normals`, `origin` and `yawDegrees` serve the lighting and world-aligned texturing, and must
// describe that same placement.
void EmitLitBox(const LitBoxShape& b, float bottom, const Rgb& base, const SceneLighting& lighting, const Mat3& normals,
                const Vec3& origin, BoxTexturing texturing, float yawDegrees, GeometrySink& sink) {
    const Rgb tinted{base[0] * 0.78f, base[1] * 0.77f, base[2] * 0.72f};
    const float w = (b.x1 - b.x0) / 2.0f, d = (b.z1 - b.z0) / 2.0f, h = (b.top - bottom) / 2.0f;
    const float yaw = yawDegrees * 0.017453292f;
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    const bool perVertex = lighting.pointLightCount > 0 || lighting.carried.radius > 0.0f;
    struct Corner {
        float u, v, x, y, z;
    };
    struct Face {
        Direction n;
        Corner c[4];
    };
    // Each face turns counter-clockwise seen from outside the box: the
    // entity cache culls the faces turned away from the camera.
    const Face faces[6] = {
        {{0, 0, 1}, {{0, 0, b.x0, bottom, b.z1}, {w, 0, b.x1, bottom, b.z1}, {w, h, b.x1, b.top, b.z1}, {0, h, b.x0, b.top, b.z1}}},
        {{0, 0, -1}, {{0, 0, b.x1, bottom, b.z0}, {w, 0, b.x0, bottom, b.z0}, {w, h, b.x0, b.top, b.z0}, {0, h, b.x1, b.top, b.z0}}},
        {{-1, 0, 0}, {{0, 0, b.x0, bottom, b.z0}, {d, 0, b.x0, bottom, b.z1}, {d, h, b.x0, b.top, b.z1}, {0, h, b.x0, b.top, b.z0}}},
        {{1, 0, 0}, {{0, 0, b.x1, bottom, b.z1}, {d, 0, b.x1, bottom, b.z0}, {d, h, b.x1, b.top, b.z0}, {0, h, b.x1, b.top, b.z1}}},
        {{0, 1, 0}, {{0, 0, b.x0, b.top, b.z0}, {0, d, b.x0, b.top, b.z1}, {w, d, b.x1, b.top, b.z1}, {w, 0, b.x1, b.top, b.z0}}},
        {{0, -1, 0}, {{0, 0, b.x0, bottom, b.z0}, {w, 0, b.x1, bottom, b.z0}, {w, d, b.x1, bottom, b.z1}, {0, d, b.x0, bottom, b.z1}}},
    };
    // Per-vertex light: the lights gathered at each of the 8 corners once
    // (every face through a corner turns it to the same world position, so
    // the same bits), the sun and moon once per face.
    std::array<Rgb, 8> cornerLight{};
    std::array<bool, 8> cornerLit{};
    sink.Begin(Primitive::Quads);
    // The bottom face is last in the table, so stopping at 5 leaves out just that one.
    for (int f = 0; f < (bottom != 0.0f ? 6 : 5); ++f) {
        const Face& face = faces[f];
        const Direction turned = normals.TransformDirection(face.n);
        const SceneLighting::Diffuse diffuse = lighting.SkyDiffuse(turned);
        const Rgb faceColour = lighting.ShadeWith(tinted, lighting.ambient, diffuse);
        for (const Corner& c : face.c) {
            float u = c.u, v = c.v;
            if (texturing == BoxTexturing::Stretched) {
                u = std::fabs(face.n[2]) > 0.5f ? (c.x - b.x0) / (b.x1 - b.x0) : (c.z - b.z0) / (b.z1 - b.z0);
                v = (c.y - bottom) / (b.top - bottom);
            } else if (texturing == BoxTexturing::WorldAligned) {
                const float wx = c.x * cy + c.z * sy + origin.x;
                const float wz = c.z * cy - c.x * sy + origin.z;
                // The sum is the x part of the face's normal after the yaw. A +z face turned by 90
                // degrees points along x, so its u follows world z; the top and bottom give 0 and
                // take u from x and v from z.
                u = std::fabs(sy * face.n[2] + cy * face.n[0]) > 0.5f ? wz / 3.0f : wx / 3.0f;
                v = std::fabs(face.n[1]) > 0.5f ? wz / 3.0f : (c.y + origin.y) / 3.0f;
            }
            Rgb colour = faceColour;
            if (perVertex) {
                // One bit per axis numbers the corner: x1, top, z0 gives 1 + 2 = 3. Exact
                // comparison works because the corners are copies of these same values.
                const size_t k = (c.x == b.x1 ? 1u : 0u) | (c.y == b.top ? 2u : 0u) | (c.z == b.z1 ? 4u : 0u);
                if (!cornerLit[k]) {
                    cornerLight[k] = lighting.AccumulatedAmbient(origin.x + c.x * cy + c.z * sy, origin.y + c.y,
                                                                 origin.z - c.x * sy + c.z * cy);
                    cornerLit[k] = true;
                }
                colour = lighting.ShadeWith(tinted, cornerLight[k], diffuse);
            }
            sink.Vertex(colour, u, v, {c.x, c.y, c.z});
        }
    }
    sink.End();
}

void BeginNightGlass() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.001f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Glass lying exactly on a box face has equal depth and would fail under GL_LESS.
    glDepthFunc(GL_LEQUAL);
}

void EndNightGlass() {
    // Texturing and the blend function stay as BeginNightGlass set them; depth function, alpha
    // test and blending are switched back.
    glDepthFunc(GL_LESS);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
}

}  // namespace vantrel
