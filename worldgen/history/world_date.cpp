/*
 * Derives a world's calendar from its seed and the game clock, counting 360-day years from the
 * present year.
 */
#include "worldgen/history/world_date.h"

#include <cstdio>

#include "core/math/hash.h"
#include "worldgen/history/history_model.h"

namespace vantrel {

int32_t HistoryPresentYear(uint64_t seed) {
    return static_cast<int32_t>(HashMix64(seed ^ kTagHistoryYear) % 501u) + 500;
}

int64_t CurrentWorldYear(uint64_t seed, const GameClock& clock) {
    return HistoryPresentYear(seed) + clock.day / 360;
}

std::string FormatWorldDate(uint64_t seed, const GameClock& clock) {
    if (clock.day < 0 || clock.second >= kSecondsPerDay) return "Invalid time";
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u", clock.second / 3600, clock.second / 60 % 60);
    // Clock day 725 is two whole years and 5 days, shown as Day 6 because days count from 1.
    return "Year " + std::to_string(CurrentWorldYear(seed, clock)) + " Day " + std::to_string(clock.day % 360 + 1) +
           "  " + time;
}

}  // namespace vantrel
