#pragma once

#include <string>

struct SDL_Window;

namespace vantrel {

// A modal error box with the error icon; `owner` may be null. Falls back to
// standard error when no display can show it.
void ShowErrorBox(const std::string& title, const std::string& text, SDL_Window* owner);

// The clipboard's text as UTF-8; empty when there is none.
std::string ClipboardText();

}  // namespace vantrel
