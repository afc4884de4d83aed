/*
 * Shows errors in an SDL message box, or on standard error if that fails, and copies out clipboard
 * text.
 */
#include "platform/window/message_box.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace vantrel {

void ShowErrorBox(const std::string& title, const std::string& text, SDL_Window* owner) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), owner) != 0) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
}

std::string ClipboardText() {
    if (SDL_HasClipboardText() != SDL_TRUE) return {};
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return {};
    // Copied first, because SDL's buffer must be released with SDL_free.
    std::string result(text);
    SDL_free(text);
    return result;
}

}  // namespace vantrel
