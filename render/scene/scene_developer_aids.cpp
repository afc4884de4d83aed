/*
 * Covers the whole picture with one named texture through DrawPictureQuad, tinted white so that
 * its colours and alpha pass unchanged.
 */
#include "render/scene/scene_developer_aids.h"

#include <GL/gl.h>

#include "render/resources/render_resources.h"
#include "render/scene/picture_quad.h"

namespace vantrel {

void DrawArmsPreviewFrame(const RenderResources& resources, const std::string& texture) {
    if (texture.empty()) return;
    const GLuint id = resources.TextureByName(texture);
    if (id == 0) return;
    DrawPictureQuad(id, 0.0f, 0.0f, 640.0f, 360.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace vantrel
