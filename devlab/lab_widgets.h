#pragma once

#include <functional>
#include <string_view>

namespace vantrel::Lab {

// The Lab's drawing in UI units (640 x 360, y down, text at its baseline),
// inside the projection DrawWindow sets up. Main thread, GL context current.

// One solid quad (x, y)-(x + width, y + height) in the colour.
void FillRect(float x, float y, float width, float height, float r, float g, float b, float a);
// The text in the main font at (x, y), in the Lab's text colour.
void DrawText(float x, float y, std::string_view text);
// The text in lines of at most `perLine` characters broken at spaces
// (WrapAtSpaces), at most four of them, 11 units apart from y.
void DrawWrappedText(float x, float y, std::string_view text, size_t perLine);
// The Lab's notes: the 9 px font in the text colour.
void DrawNote(float x, float y, std::string_view text);
// A button 18 units high: its fill, the label at (x + 4, y + 12), and a
// click region that runs `action`.
void Button(float x, float y, float width, std::string_view label, std::function<void()> action);
// A slider region over (x, y, width, height) whose action takes the
// pointer's fraction 0..1 across it.
void Slider(float x, float y, float width, float height, std::function<void(float)> onValue);

}  // namespace vantrel::Lab
