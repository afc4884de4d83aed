#include "render/scene/geometry_sink.h"

#include <GL/gl.h>

#include "render/resources/render_resources.h"

namespace vantrel {

void GlGeometrySink::Texture(const std::string& name) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, resources_.TextureByName(name));
}

void GlGeometrySink::Begin(Primitive primitive) { glBegin(primitive == Primitive::Quads ? GL_QUADS : GL_TRIANGLES); }

void GlGeometrySink::End() { glEnd(); }

void GlGeometrySink::Vertex(const Rgb& colour, float s, float t, const Vec3& p) {
    glColor3f(colour[0], colour[1], colour[2]);
    glTexCoord2f(s, t);
    glVertex3f(p.x, p.y, p.z);
}

}  // namespace vantrel
