#pragma once

#include <cstdint>

namespace vantrel {

// Frames run at most 60 times a second; a frame's elapsed time is cut into
// equal simulation steps of at most 0.05 s.
inline constexpr double kFrameInterval = 1.0 / 60.0;
inline constexpr double kMaxSimulationStep = 0.05;

// How long to wait before the next frame may run, in units of 100 ns (at
// least 1), when dt (seconds since the last frame) is below the frame
// interval; 0 when a frame runs now.
int64_t FramePacingWait(double dt);

// The steps one frame's dt is cut into: `count` steps of `step` seconds each.
// No steps for a dt that is not finite or not above 0. There is no upper bound
// on the count: 2 s gives 40 steps of 0.05 s.
struct FrameSteps {
    int64_t count = 0;
    float step = 0.0f;
};
FrameSteps SliceFrame(double dt);

}  // namespace vantrel
