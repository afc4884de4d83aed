#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct SDL_Window;

namespace vantrel {

// Exclusive fullscreen at the desktop's own mode on the display that holds
// the window. Entering and leaving append one line each to a small log
// (relative to the working folder; lost when its folder is missing).
// Main thread only.
class ExclusiveFullscreen {
public:
    ExclusiveFullscreen() = default;
    ~ExclusiveFullscreen() { Restore(); }
    ExclusiveFullscreen(const ExclusiveFullscreen&) = delete;
    ExclusiveFullscreen& operator=(const ExclusiveFullscreen&) = delete;

    // True when the window is now in exclusive fullscreen. While already
    // active: true without a change; while a switch runs: the current state.
    // A refused switch leaves the window as it was.
    bool Enter(SDL_Window* window);
    // Back to the desktop mode and the window's earlier frame and place;
    // nothing when not active.
    void Restore();

    bool Active() const { return active_; }
    void SetLogPath(const std::filesystem::path& path) { logPath_ = path; }

private:
    void Log(const std::string& line) const;

    SDL_Window* window_ = nullptr;
    int32_t savedX_ = 0;
    int32_t savedY_ = 0;
    int32_t savedWidth_ = 0;
    int32_t savedHeight_ = 0;
    bool active_ = false;
    bool busy_ = false;
    std::filesystem::path logPath_ = "work/fullscreen.log";
};

}  // namespace vantrel
