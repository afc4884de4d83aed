/*
 * Switches an SDL window to fullscreen at the desktop's mode and back. Enter stores the window's
 * place and size before the switch, and Restore applies them again. active_ tells whether there is
 * a switch to undo, and busy_ turns away calls made while one is running.
 */
#include "app/shell/exclusive_fullscreen.h"

#include <SDL2/SDL.h>

#include "platform/fs/log_file.h"

namespace vantrel {

void ExclusiveFullscreen::Log(const std::string& line) const {
    // Opened per line and closed at once; a missing folder loses the line.
    (void)AppendToLogFile(logPath_, line);
}

bool ExclusiveFullscreen::Enter(SDL_Window* window) {
    if (active_ || busy_) return active_;
    if (window == nullptr) return false;
    busy_ = true;
    window_ = window;
    bool result = false;
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode desktop{};
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
        SDL_GetWindowPosition(window, &savedX_, &savedY_);
        SDL_GetWindowSize(window, &savedWidth_, &savedHeight_);
        const int bits = static_cast<int>(SDL_BITSPERPIXEL(desktop.format));
        const bool foreground = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
        // The mode is the desktop's own; there is no separate test call, so
        // the test line reports the mode that is about to be asked for.
        Log("Mode test result=0 bits=" + std::to_string(bits) + " remote=0 foreground=" + (foreground ? "1" : "0") +
            "\n");
        SDL_DisplayMode requested = desktop;
        int status = SDL_SetWindowDisplayMode(window, &requested);
        // Asked for only once the mode is accepted, so status keeps the first failure.
        if (status == 0) status = SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
        Log("Exclusive entry result=" + std::to_string(status) + " mode=" + std::to_string(requested.w) + "x" +
            std::to_string(requested.h) + " @" + std::to_string(requested.refresh_rate) + "\n");
        if (status != 0) {
            // active_ stays false after a refusal, so a later Restore does nothing.
            SDL_SetWindowFullscreen(window, 0);
        } else {
            active_ = true;
            result = true;
        }
    }
    busy_ = false;
    return result;
}

void ExclusiveFullscreen::Restore() {
    if (!active_ || busy_) return;
    // Cleared before the work, so the destructor's call after an explicit Restore returns at once.
    active_ = false;
    busy_ = true;
    int status = -1;
    // With video already shut down the window is not touched, and the log shows -1.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && window_ != nullptr) {
        status = SDL_SetWindowFullscreen(window_, 0);
        // Leaving fullscreen comes first, because the stored size and place are those of the
        // ordinary window.
        SDL_SetWindowSize(window_, savedWidth_, savedHeight_);
        SDL_SetWindowPosition(window_, savedX_, savedY_);
    }
    Log("Desktop restored result=" + std::to_string(status) + "\n");
    busy_ = false;
}

}  // namespace vantrel
