/*
 * Draws panels, list rows and side text with immediate-mode GL, layering plain quads under bitmap
 * text. BeginUi2D has to set the projection before the other calls place anything correctly. List
 * rows are both drawn and made clickable in one call: they read the pointer from the shared frame
 * state and write hit regions and hover text back to it.
 */
#include "app/primitives/ui_draw.h"

#include <GL/gl.h>

#include "app/primitives/ui_text.h"
#include "render/presentation/letterbox.h"
#include "render/text/bitmap_font.h"

namespace vantrel {

namespace {

void Quad(float x0, float y0, float x1, float y1) {
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

}  // namespace

void BeginUi2D() {
    TheUiFrameState().menuSpaceActive = false;
    glViewport(0, 0, kVirtualWidth, kVirtualHeight);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are passed swapped, which makes y grow downward.
    glOrtho(0.0, kVirtualWidth, kVirtualHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void FillRect(int x, int y, int w, int h, float r, float g, float b) {
    // Texturing left on by an earlier draw would otherwise sample into the flat colour.
    glDisable(GL_TEXTURE_2D);
    glColor3f(r, g, b);
    Quad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w), static_cast<float>(y + h));
}

void DrawPanel(int x, int y, int w, int h) {
    FillRect(x, y, w, h, 0.45f, 0.36f, 0.22f);
    // The inner fill is inset by one unit on each side, and the rim of the first fill left showing
    // is the border.
    FillRect(x + 1, y + 1, w - 2, h - 2, 0.055f, 0.073f, 0.078f);
}

void DrawFullScreenPanel(std::string_view title) {
    // Cleared before the rows are drawn, since they set it again when hovered.
    TheUiFrameState().hoverText.clear();
    BeginUi2D();
    FillRect(0, 0, kVirtualWidth, kVirtualHeight, 0.035f, 0.05f, 0.052f);
    DrawPanel(6, 6, 628, 348);
    DrawBitmapText(TheUiFonts().large, 16.0f, 27.0f, 0.95f, 0.84f, 0.58f, title);
}

void UiListButton(int x, int y, int w, int h, const std::string& label, UiAction action, bool selected,
                  bool enabled) {
    UiFrameState& ui = TheUiFrameState();
    const BitmapFont& font = TheUiFonts().medium;
    // The right and bottom edges are excluded, so two rows that touch are not both hovered.
    const bool hovered = ui.pointerX >= static_cast<float>(x) && ui.pointerX < static_cast<float>(x + w) &&
                         ui.pointerY >= static_cast<float>(y) && ui.pointerY < static_cast<float>(y + h);

    // Selection takes precedence over hovering, and a disabled row keeps the plain background
    // under the pointer.
    if (selected) {
        FillRect(x, y, w, h, 0.24f, 0.27f, 0.22f);
        FillRect(x, y, w, 2, 0.87f, 0.69f, 0.36f);
        FillRect(x, y + 2, 3, h - 2, 0.87f, 0.69f, 0.36f);
    } else if (hovered && enabled) {
        FillRect(x, y, w, h, 0.17f, 0.21f, 0.21f);
        FillRect(x + 1, y + 1, w - 2, 1, 0.65f, 0.59f, 0.39f);
        FillRect(x + 1, y + h - 2, w - 2, 1, 0.65f, 0.59f, 0.39f);
    } else {
        FillRect(x, y, w, h, 0.065f, 0.085f, 0.09f);
    }

    // Rows 60 units wide or narrower get no mark and so no "Unavailable" hover text; only their
    // text colour shows that they are disabled.
    const bool marked = !enabled && w > 60;
    const std::string shown = FitTextWithEllipsis(font, marked ? label + " [-]" : label, w - 12);
    if (enabled) {
        DrawBitmapText(font, static_cast<float>(x + 6), static_cast<float>(y + 14), 0.93f, 0.86f, 0.67f, shown);
        ui.menuHitRegions.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                     static_cast<float>(h), std::move(action), UiAction{}});
    } else {
        DrawBitmapText(font, static_cast<float>(x + 6), static_cast<float>(y + 14), 0.47f, 0.49f, 0.46f, shown);
    }

    if (hovered) {
        // The unshortened label becomes the hover text when it does not fit; for a marked row the
        // next line then replaces it.
        if (TextWidth(font, label) > w - 12 && ui.hoverText != label) ui.hoverText = label;
        if (marked) ui.hoverText = "Unavailable: " + label;
    }
}

void DrawSideColumnText(std::string_view text, float y, float r, float g, float b) {
    for (const std::string& line : SideColumnLines(text)) {
        DrawBitmapText(TheUiFonts().small, 620.0f, y, r, g, b, line);
        y += 23.0f;
    }
}

}  // namespace vantrel
