#pragma once

#include <cstdint>
#include <vector>

namespace vantrel {

// The recent losses of one HUD bar, so that a hit flashes the part of the
// bar it took. Fractions of the bar; times in steady-clock seconds.
struct StatBarTrail {
    struct Segment {
        float from = 0.0f;
        float to = 0.0f;
        double time = 0.0;
    };
    int32_t lastCurrent = 0;
    int32_t lastMax = 0;
    bool initialised = false;
    std::vector<Segment> segments;

    // Forgets segments older than 0.5 s; a fall of `current` under an
    // unchanged maximum adds one. A new maximum (or the first update) starts
    // over without a flash.
    void Update(int32_t current, int32_t max, double now);
    void Reset() {
        initialised = false;
        segments.clear();
    }
};

// The brightness of the loss flash at bar fraction u: full for 0.15 s after
// the loss, fading to nothing at 0.5 s; 0 outside every segment.
float LossFlashAt(const StatBarTrail& trail, float u, double now);

// A bar of w x h UI units at (x, y): dark background, the flash of recent
// losses over the empty part, then the fill in `colour` (RGB 0..1).
void DrawStatBar(int x, int y, int w, int h, int32_t current, int32_t max, const float colour[3], StatBarTrail& trail,
                 double now);

}  // namespace vantrel
