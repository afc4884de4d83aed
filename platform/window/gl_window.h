#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace vantrel {

struct GlWindowOptions {
    std::string title = "Vantrel: Embermoor";
    int width = 1280;   // client area, pixels
    int height = 720;
    bool hidden = false;     // tests, tools and benchmarks draw without showing a window
    bool resizable = true;
};

// One SDL window with a current OpenGL compatibility-profile context:
// RGBA8, 24-bit depth, double buffered, swap interval 0. Owns both; the
// context stays current on the creating thread until destruction.
class GlWindow {
public:
    // Null with `error` set when SDL's video, the window or the context cannot
    // be had (no display, no GL driver).
    static std::unique_ptr<GlWindow> Create(const GlWindowOptions& options, std::string& error);
    ~GlWindow();

    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    // Client size in pixels (drawable size; equals the window size without HiDPI scaling).
    void ClientSize(int& width, int& height) const;
    void SwapBuffers();

private:
    GlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
};

// Whether `driver`, the video driver SDL runs on, has no screen ("offscreen",
// "dummy", "evdev") although `requested` (SDL_VIDEODRIVER: driver names,
// comma-separated, any case; null when unset) does not name it. SDL falls
// back to such a driver when no display answers; a tool that wants to draw
// without a screen asks for one by name.
bool IsUnrequestedScreenlessDriver(const char* driver, const char* requested);
// The same for the video subsystem as it runs now (SDL video initialised).
bool VideoFellBackToNoScreen();

// Changes whenever GlWindow makes or deletes a context: display lists and
// textures named before a change may belong to a context that is gone.
uint64_t GlContextSerial();

}  // namespace vantrel
