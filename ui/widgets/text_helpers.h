#pragma once

#include <GL/gl.h>

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Small shared helpers of the screens. Widths are measured with the 13 px
// font's character widths, whichever font then draws the text. Positions
// are baselines; colours RGB 0..1.

// Text in the 9 px font at raster (x, y).
void DrawSmallText(float x, float y, std::string_view text, float r, float g, float b);

// Lines of at most `width` pixels: a newline always ends a line, a line
// breaks at the last space that fits (a word longer than the width is cut
// hard, one character at least), and the spaces and newlines at a break do
// not start the next line. No empty lines.
std::vector<std::string> WrapTextToWidth(std::string_view text, int width);

// The first `maxLines` lines of WrapTextToWidth at (x, y + 16 i), 13 px font,
// in the front end's text colour.
void DrawWrappedText(int x, int y, int width, std::string_view text, int maxLines);

// A textured quad with the image's first row at the bottom of texture space;
// nothing for texture 0.
void DrawTexturedRect(GLuint texture, int x, int y, int w, int h);

// The UI pointer lies in the half-open rectangle.
bool IsPointerInRect(int x, int y, int w, int h);

}  // namespace vantrel
