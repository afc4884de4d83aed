/*
 * Draws one blended, textured rectangle in a fixed 640 x 360 picture space, under a projection and
 * modelview pushed for the draw and popped after it.
 */
#include "render/scene/picture_quad.h"

namespace vantrel {

void DrawPictureQuad(GLuint texture, float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is 360 and top 0, so y grows downwards and texture row v = 0 lands on y0.
    glOrtho(0.0, 640.0, 360.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(x0, y0);
    glTexCoord2f(1, 0), glVertex2f(x1, y0);
    glTexCoord2f(1, 1), glVertex2f(x1, y1);
    glTexCoord2f(0, 1), glVertex2f(x0, y1);
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The matrix mode is not saved: modelview is current on return, whatever it was before.
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace vantrel
