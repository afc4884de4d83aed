/*
 * Gathers vertices and hands them to GL in batches. Texture and Begin decide whether the current
 * batch can go on or must be drawn first, Vertex appends to it, and Flush draws and empties it.
 */
#include "render/scene/geometry_sink.h"

#include <GL/gl.h>

#include "render/resources/render_resources.h"

namespace vantrel {

GlGeometrySink::~GlGeometrySink() { Flush(); }

void GlGeometrySink::Texture(const std::string& name) {
    // The same texture again changes nothing: the batch goes on.
    if (!texture_.empty() && name == texture_) return;
    // Must come before the bind, because the gathered vertices belong to the old texture. Flush
    // also clears texture_, so the new name is stored last.
    Flush();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, resources_.TextureByName(name));
    texture_ = name;
}

void GlGeometrySink::Begin(Primitive primitive) {
    if (primitive != primitive_) {
        Flush();
        primitive_ = primitive;
    }
}

// The batch stays open here so that a following Begin of the same kind can join it.
void GlGeometrySink::End() {}

void GlGeometrySink::Vertex(const Rgb& colour, float s, float t, const Vec3& p) {
    batch_.push_back({colour[0], colour[1], colour[2], s, t, p.x, p.y, p.z});
}

void GlGeometrySink::Flush() {
    texture_.clear();  // others may bind between uses
    if (batch_.empty()) return;
    DrawColouredVertices(primitive_, batch_);
    batch_.clear();
}

void DrawColouredVertices(Primitive primitive, const std::vector<ColouredVertex>& vertices) {
    if (vertices.empty()) return;
    const GLsizei stride = sizeof(ColouredVertex);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glColorPointer(3, GL_FLOAT, stride, &vertices.front().r);
    glTexCoordPointer(2, GL_FLOAT, stride, &vertices.front().s);
    glVertexPointer(3, GL_FLOAT, stride, &vertices.front().x);
    glDrawArrays(primitive == Primitive::Quads ? GL_QUADS : GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glPopClientAttrib();
    const ColouredVertex& last = vertices.back();
    // GL leaves the current colour and texture coordinate undefined after drawing from enabled
    // arrays, so they are set explicitly.
    glColor3f(last.r, last.g, last.b);
    glTexCoord2f(last.s, last.t);
}

}  // namespace vantrel
