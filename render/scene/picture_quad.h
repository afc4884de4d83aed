#pragma once

#include <GL/gl.h>

namespace vantrel {

// A texture blended over the 640 x 360 picture at (x0, y0)-(x1, y1), origin
// top left, tinted by (r, g, b, a): depth test and fog are switched off
// (and stay off), blending and texturing are left off, and both matrices are
// restored. Used by the first-person layers drawn after the scene.
void DrawPictureQuad(GLuint texture, float x0, float y0, float x1, float y1, float r, float g, float b, float a);

}  // namespace vantrel
