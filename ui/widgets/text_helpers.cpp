/*
 * Measures, wraps and draws text, draws textured rectangles and tests the pointer against a
 * rectangle. Wrapping takes its widths from the medium font, the same one DrawWrappedText draws
 * with. Drawing uses immediate-mode OpenGL and the shared UI fonts.
 */
#include "ui/widgets/text_helpers.h"

#include <algorithm>

#include "app/primitives/ui_frame_state.h"
#include "render/text/bitmap_font.h"

namespace vantrel {

void DrawSmallText(float x, float y, std::string_view text, float r, float g, float b) {
    DrawBitmapText(TheUiFonts().small, x, y, r, g, b, text);
}

std::vector<std::string> WrapTextToWidth(std::string_view text, int width) {
    const BitmapFont& font = TheUiFonts().medium;
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        size_t n = 0;
        int32_t used = 0;
        while (n < rest.size() && rest[n] != '\n') {
            // The cast keeps bytes above 127 from becoming negative indices where char is signed.
            const int32_t next = used + font.widths[static_cast<unsigned char>(rest[n])];
            if (next > width) break;
            used = next;
            ++n;
        }
        // Taking one character at least keeps the loop moving even when the first is wider than
        // the line.
        size_t cut = std::max<size_t>(n, 1);
        if (cut < rest.size() && rest[cut] != '\n') {
            // The search includes position cut itself, so a word that ends exactly at the limit
            // stays whole. If "aa b" of "aa bb" fits, cut is 4, the space is at 2, and the lines
            // are "aa" and "bb".
            const size_t space = rest.rfind(' ', cut);
            if (space != std::string_view::npos && space >= 1) cut = space;
        }
        lines.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\n')) rest.remove_prefix(1);
    }
    return lines;
}

void DrawWrappedText(int x, int y, int width, std::string_view text, int maxLines) {
    const std::vector<std::string> lines = WrapTextToWidth(text, width);
    const int count = std::min(maxLines, static_cast<int>(lines.size()));
    for (int i = 0; i < count; ++i) {
        DrawBitmapText(TheUiFonts().medium, static_cast<float>(x), static_cast<float>(y + 16 * i), 0.91f, 0.86f,
                       0.70f, lines[static_cast<size_t>(i)]);
    }
}

void DrawTexturedRect(GLuint texture, int x, int y, int w, int h) {
    if (texture == 0) return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(x, y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(x + w, y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(x + w, y + h);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(x, y + h);
    glEnd();
    // Blending and texturing end up off whatever they were before; the texture binding, blend
    // function and white colour stay set.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

bool IsPointerInRect(int x, int y, int w, int h) {
    const UiFrameState& ui = TheUiFrameState();
    return static_cast<float>(x) <= ui.pointerX && ui.pointerX < static_cast<float>(x + w) &&
           static_cast<float>(y) <= ui.pointerY && ui.pointerY < static_cast<float>(y + h);
}

}  // namespace vantrel
