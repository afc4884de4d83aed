#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// The frame-time record: with VANTREL_FRAME_RECORD=path in the environment
// the game writes one line per drawn frame to `path`, so that what the player
// gets can be measured in the real loop rather than in a tool's own loop:
//
//   frame 812 play wall 14.21 cpu 9.87 at 5120.402113 events 0.02 step 1.04 ... present 1.40 swap 0.90
//
// `wall` runs from the start of the frame's work (after the pacing wait) to
// the end of the swap; `cpu` is the main thread's own CPU time over the same
// span (the software rasteriser's helper threads are not in it); `at` is the
// start in seconds of the monotonic clock, so that a frame can be matched
// with what a tool saw of the machine at that moment. Every other
// pair is a part of the frame in milliseconds of wall-clock time; the
// scene's passes are timed as the main thread submits them, without waiting
// for the GL. A line "mark NAME" is written by Mark. Parts are named by
// their callers; the record keeps no list of them.
class FrameRecord {
public:
    // Opens the file named by VANTREL_FRAME_RECORD once, on the first call;
    // false (and nothing written) when the variable is unset or empty or the
    // file cannot be written.
    static bool Active();
    // Opens (truncates) `path` as the record instead of the environment's;
    // an empty path closes it.
    static void Open(const std::filesystem::path& path);

    static void BeginFrame();
    // Adds `ms` to the part `name` of the frame begun (names of static
    // storage: kept by address until the frame ends).
    static void AddPart(std::string_view name, double ms);
    // Ends the frame begun and writes its line; `state` names what the frame
    // showed ("play", "loading", ...).
    static void EndFrame(std::string_view state);
    static void Mark(std::string_view name);

    // The calling thread's own CPU time, milliseconds.
    static double ThreadCpuMs();
};

// Times its own life as one part of the frame, when the record is on.
class FramePartTimer {
public:
    explicit FramePartTimer(std::string_view name) : name_(name), on_(FrameRecord::Active()) {
        if (on_) start_ = std::chrono::steady_clock::now();
    }
    ~FramePartTimer() {
        if (on_) FrameRecord::AddPart(name_, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
    }
    FramePartTimer(const FramePartTimer&) = delete;
    FramePartTimer& operator=(const FramePartTimer&) = delete;

private:
    std::string_view name_;
    bool on_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace vantrel
