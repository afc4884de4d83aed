/*
 * Creates and destroys an SDL window together with its OpenGL context, and tells whether SDL is
 * running on a driver without a screen. Creation goes from video subsystem to window to context,
 * and a failure undoes the steps already taken. A process-wide serial rises with each context made
 * or deleted, which lets holders of GL names notice that they are stale.
 */
#include "platform/window/gl_window.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <string_view>

namespace vantrel {

namespace {

// Starts at 1 and only rises, so a remembered 0 can stand for no context yet.
std::atomic<uint64_t> g_contextSerial{1};

}  // namespace

uint64_t GlContextSerial() { return g_contextSerial.load(); }

// With driver "offscreen", a request of "x11,offscreen" gives false, and "x11" or null gives true.
bool IsUnrequestedScreenlessDriver(const char* driver, const char* requested) {
    if (driver == nullptr) return false;
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
    std::string_view list = requested != nullptr ? requested : "";
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        // Lengths are compared first because `item` is a slice of the list without a terminator of
        // its own.
        if (item.size() == name.size() && SDL_strncasecmp(item.data(), name.data(), name.size()) == 0) return false;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return true;
}

bool VideoFellBackToNoScreen() {
    return IsUnrequestedScreenlessDriver(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER));
}

std::unique_ptr<GlWindow> GlWindow::Create(const GlWindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video unavailable: ") + SDL_GetError();
        return nullptr;
    }
    // Attributes are global to SDL and shape the window's pixel format, so they are reset and set
    // before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window == nullptr) {
        error = std::string("Could not create the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0) {
        // The error text is taken before the clean-up, whose own SDL calls could replace it.
        error = std::string("Could not create an OpenGL context: ") + SDL_GetError();
        if (context != nullptr) SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // No waiting for the vertical blank; refused by some drivers, which is fine.
    SDL_GL_SetSwapInterval(0);
    ++g_contextSerial;
    return std::unique_ptr<GlWindow>(new GlWindow(window, context));
}

// Teardown mirrors Create: the context goes before its window, and the last call balances
// SDL_InitSubSystem, which SDL counts, so another window keeps video running.
GlWindow::~GlWindow() {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    ++g_contextSerial;
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::ClientSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

}  // namespace vantrel
