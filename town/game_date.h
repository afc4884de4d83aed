#pragma once

#include <compare>
#include <cstdint>

#include "core/time/game_clock.h"

namespace vantrel {

// A moment of the game calendar as a GameClock holds it. Records that store
// a time (quest deadlines, bed rentals) keep this pair rather than a clock.
struct GameDate {
    int64_t day = 0;      // valid when not negative
    uint32_t second = 0;  // second of the day; valid below kSecondsPerDay

    bool IsValid() const { return day >= 0 && second < kSecondsPerDay; }

    // Earlier days first, then earlier seconds.
    friend auto operator<=>(const GameDate&, const GameDate&) = default;
};

}  // namespace vantrel
