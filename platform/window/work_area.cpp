/*
 * Finds the display whose bounds contain the mouse pointer and returns its usable rectangle,
 * keeping display 0 when none matches.
 */
#include "platform/window/work_area.h"

#include <SDL2/SDL.h>

namespace vantrel {

bool WorkAreaNearPointer(DesktopRect& area) {
    const int displays = SDL_GetNumVideoDisplays();
    if (displays < 1) return false;
    int px = 0;
    int py = 0;
    SDL_GetGlobalMouseState(&px, &py);
    int chosen = 0;
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        const SDL_Point point{px, py};
        if (SDL_PointInRect(&point, &bounds)) {
            chosen = i;
            break;
        }
    }
    SDL_Rect usable;
    // Full bounds stand in when the usable ones cannot be had; `area` is written only on success.
    if (SDL_GetDisplayUsableBounds(chosen, &usable) != 0 && SDL_GetDisplayBounds(chosen, &usable) != 0) return false;
    area = {usable.x, usable.y, usable.w, usable.h};
    return true;
}

}  // namespace vantrel
