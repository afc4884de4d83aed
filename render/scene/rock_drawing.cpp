/*
 * Turns a rock's mesh into lit triangles and draws them back from a display list. EmitRock bakes
 * colour and texture coordinates into the vertices, so a change of lighting needs the list
 * compiled anew; DrawRockList supplies only the texture state around the call.
 */
#include "render/scene/rock_drawing.h"

#include <GL/gl.h>

#include <cmath>

#include "content/rocks/rock_entity.h"
#include "render/resources/render_resources.h"
#include "render/scene/geometry_sink.h"

namespace vantrel {

void EmitRock(const RockEntity& rock, const SceneLighting& lighting, GeometrySink& sink) {
    constexpr Rgb kRockGrey{0.77f, 0.79f, 0.78f};
    const float s = rock.RockScale();
    sink.Begin(Primitive::Triangles);
    for (const RockPiece& piece : rock.Mesh().pieces) {
        for (const RockFace& face : piece) {
            const size_t count = face.vertices.size();
            if (count < 3) continue;
            const Vec3 n = face.normal;
            // Only the normal is turned, for the shading: the positions and the choice of texture
            // axes stay in the rock's own frame.
            const Vec3 turned = rock.RotateToWorld(n);
            const Rgb colour = ShadeColour(kRockGrey, {turned.x, turned.y, turned.z}, lighting);
            // A face looking along y takes (x, z) as its texture axes, one along x takes (z, y),
            // and one along z takes (x, y).
            const bool alongX = std::fabs(n.x) > 0.5f;
            const bool alongY = std::fabs(n.y) > 0.5f;
            const auto emit = [&](const Vec3& v) {
                const Vec3 p{v.x * s, v.y * s, v.z * s};
                sink.Vertex(colour, (alongX ? p.z : p.x) / 3.0f, (alongY ? p.z : p.y) / 3.0f, p);
            };
            // Five corners give the triangles 0-1-2, 0-2-3 and 0-3-4, which keep the face's
            // winding.
            for (size_t i = 2; i < count; ++i) {
                emit(face.vertices[0]);
                emit(face.vertices[i - 1]);
                emit(face.vertices[i]);
            }
        }
    }
    sink.End();
}

void DrawRockList(const RockEntity& rock, const RenderResources& resources, GLuint list) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, resources.TextureByName(rock.visual.material));
    // Wrap modes belong to the texture object, not to the draw, so without the restore other users
    // of this texture would inherit the repeat.
    GLint wrapS = GL_REPEAT, wrapT = GL_REPEAT;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glCallList(list);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
}

}  // namespace vantrel
