/*
 * Draws a HUD bar and keeps the short memory of losses that makes a hit flash. DrawStatBar first
 * hands the frame's values to the trail, then paints the background, the flash and the fill,
 * asking LossFlashAt how bright a column beyond the current level is. A loss is found by comparing
 * with the values of the previous call, so a bar needs its own trail, kept by the caller between
 * frames.
 */
#include "ui/hud/stat_bar.h"

#include <algorithm>

#include "app/primitives/ui_draw.h"

namespace vantrel {

void StatBarTrail::Update(int32_t current, int32_t max, double now) {
    std::erase_if(segments, [now](const Segment& s) { return now - s.time >= 0.5; });
    if (initialised && max == lastMax) {
        if (current < lastCurrent && max > 0) {
            const float m = static_cast<float>(max);
            // A fall from 80 to 60 of 100 stores 0.6 to 0.8. Both ends are bounded, so a negative
            // value ends at 0 and a surplus starts at 1.
            segments.push_back({static_cast<float>(std::max(current, 0)) / m,
                                static_cast<float>(std::min(lastCurrent, max)) / m, now});
        }
    } else {
        segments.clear();
        initialised = true;
    }
    lastCurrent = current;
    lastMax = max;
}

float LossFlashAt(const StatBarTrail& trail, float u, double now) {
    float v = 0.0f;
    for (const StatBarTrail::Segment& s : trail.segments) {
        if (s.from <= u && u < s.to) {
            const float age = static_cast<float>(now - s.time);
            // At an age of 0.325 s this gives 1 - 0.175 / 0.35 = 0.5. Where segments overlap, the
            // brightest wins.
            v = std::max(v, std::clamp(1.0f - (age - 0.15f) / 0.35f, 0.0f, 1.0f));
        }
    }
    return v;
}

void DrawStatBar(int x, int y, int w, int h, int32_t current, int32_t max, const float colour[3], StatBarTrail& trail,
                 double now) {
    trail.Update(current, max, now);
    FillRect(x, y, w, h, 0.10f, 0.12f, 0.12f);
    if (max >= 1) {
        const float level = static_cast<float>(current) / static_cast<float>(max);
        for (int c = 0; c < w; ++c) {
            const float u = (static_cast<float>(c) + 0.5f) / static_cast<float>(w);
            // Columns are tested at their centres; those below the level are left to the fill.
            if (u < level) continue;
            const float v = LossFlashAt(trail, u, now);
            if (v > 0.0f) FillRect(x + c, y, 1, h, 0.9f * v + 0.1f, 0.88f * v + 0.12f, 0.88f * v + 0.12f);
        }
    }
    // A maximum below 2 divides by 1, so 0 cannot cause a division by zero.
    const float denominator = max >= 2 ? static_cast<float>(max) : 1.0f;
    const float f = std::clamp(static_cast<float>(current) / denominator, 0.0f, 1.0f);
    const int fill = static_cast<int>(static_cast<float>(w) * f);
    if (fill > 0) FillRect(x, y, fill, h, colour[0], colour[1], colour[2]);
}

}  // namespace vantrel
