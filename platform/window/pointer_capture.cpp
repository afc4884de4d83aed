/*
 * Switches SDL's relative mouse mode and mouse capture and reports keyboard focus; without
 * initialised SDL video the setters do nothing and focus is false.
 */
#include "platform/window/pointer_capture.h"

#include <SDL2/SDL.h>

namespace vantrel {

void SetPointerCaptured(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void SetMouseCaptured(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

bool GameWindowHasFocus() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetKeyboardFocus() != nullptr; }

}  // namespace vantrel
