#include "render/scene/scene_developer_aids.h"

#include <GL/gl.h>

#include "render/resources/render_resources.h"

namespace vantrel {

void DrawArmsPreviewFrame(const RenderResources& resources, const std::string& texture) {
    if (texture.empty()) return;
    const GLuint id = resources.TextureByName(texture);
    if (id == 0) return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 640.0, 360.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1, 0), glVertex2f(640.0f, 0.0f);
    glTexCoord2f(1, 1), glVertex2f(640.0f, 360.0f);
    glTexCoord2f(0, 1), glVertex2f(0.0f, 360.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace vantrel
