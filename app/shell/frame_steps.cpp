/*
 * Turns the time since the last frame into either a wait or a number of equal simulation steps.
 */
#include "app/shell/frame_steps.h"

#include <cmath>

namespace vantrel {

int64_t FramePacingWait(double dt) {
    // Written as a negation so that a NaN runs a frame at once.
    if (!(dt < kFrameInterval)) return 0;
    const double remaining = kFrameInterval - dt;
    if (remaining <= 0.0) return 0;
    const auto units = static_cast<int64_t>(remaining * 10000000.0);
    return units < 1 ? 1 : units;
}

FrameSteps SliceFrame(double dt) {
    if (!std::isfinite(dt) || dt <= 0.0) return {};
    const double count = std::ceil(dt / kMaxSimulationStep);
    return {static_cast<int64_t>(count), static_cast<float>(dt / count)};
}

}  // namespace vantrel
