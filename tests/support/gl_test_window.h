#pragma once

// A hidden window with a current GL context for tests that draw. Tests skip,
// saying why, only when no display or GL driver can be had at all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "platform/window/gl_window.h"

namespace vantrel::testing {

inline std::unique_ptr<GlWindow> OpenTestWindow(int width, int height, std::string& why) {
    // Same pixels on every machine: Mesa's software rasteriser.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // Keep the video subsystem and the GL library loaded for the whole
    // process, so that the leak checker at exit can still name the system
    // libraries whose allocations it sees (and apply their suppressions).
    static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)held;
    GlWindowOptions options;
    options.title = "Vantrel test";
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.resizable = false;
    return GlWindow::Create(options, why);
}

// Fixture: a 1000 x 600 window, or the test is skipped.
class GlTest : public ::testing::Test {
protected:
    static constexpr int kWindowWidth = 1000;
    static constexpr int kWindowHeight = 600;

    void SetUp() override {
        std::string why;
        window_ = OpenTestWindow(kWindowWidth, kWindowHeight, why);
        if (!window_) GTEST_SKIP() << "No display or OpenGL context available: " << why;
    }
    void TearDown() override { window_.reset(); }

    std::unique_ptr<GlWindow> window_;
};

}  // namespace vantrel::testing
