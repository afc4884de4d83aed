/*
 * Paints the Lab's basic controls in immediate mode and records where they can be clicked or
 * dragged. Drawing goes straight to GL, while Button and Slider append regions with their actions
 * to the shared TheLabRegions lists. DrawWindow empties those lists before each drawing, so a
 * control stays usable only if it is drawn again.
 */
#include "devlab/lab_widgets.h"

#include <GL/gl.h>

#include <string>
#include <vector>

#include "devlab/lab_text.h"
#include "render/text/bitmap_font.h"
#include "ui/frame/lab_regions.h"
#include "ui/widgets/text_helpers.h"

namespace vantrel::Lab {

namespace {

constexpr float kTextR = 0.88f;
constexpr float kTextG = 0.88f;
constexpr float kTextB = 0.80f;
constexpr float kButtonHeight = 18.0f;
constexpr size_t kWrappedLines = 4;
constexpr float kWrappedLineStep = 11.0f;

}  // namespace

void FillRect(float x, float y, float width, float height, float r, float g, float b, float a) {
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + width, y);
    glVertex2f(x + width, y + height);
    glVertex2f(x, y + height);
    glEnd();
}

void DrawText(float x, float y, std::string_view text) {
    DrawBitmapText(TheUiFonts().small, x, y, kTextR, kTextG, kTextB, text);
}

void DrawWrappedText(float x, float y, std::string_view text, size_t perLine) {
    const std::vector<std::string> lines = WrapAtSpaces(text, perLine);
    // Lines past the fourth are dropped without a mark, so callers choose perLine to make the text
    // fit.
    for (size_t line = 0; line < kWrappedLines && line < lines.size(); ++line) {
        DrawText(x, y + kWrappedLineStep * static_cast<float>(line), lines[line]);
    }
}

void DrawNote(float x, float y, std::string_view text) { DrawSmallText(x, y, text, kTextR, kTextG, kTextB); }

void Button(float x, float y, float width, std::string_view label, std::function<void()> action) {
    FillRect(x, y, width, kButtonHeight, 0.15f, 0.18f, 0.19f, 1.0f);
    DrawText(x + 4.0f, y + 12.0f, label);
    // The region has the same rectangle as the fill, and the action is moved into it to run later.
    TheLabRegions().clickRegions.push_back(ClickRegion{x, y, width, kButtonHeight, std::move(action)});
}

// Registers the region only. The caller paints the track and knob, as DrawValueEditor does.
void Slider(float x, float y, float width, float height, std::function<void(float)> onValue) {
    TheLabRegions().sliderRegions.push_back(SliderRegion{x, y, width, height, std::move(onValue)});
}

}  // namespace vantrel::Lab
