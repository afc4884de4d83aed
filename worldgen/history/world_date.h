#pragma once

#include <cstdint>
#include <string>

#include "core/time/game_clock.h"

namespace vantrel {

// The year the recorded past ends and play begins in a world: 500 to 1000.
int32_t HistoryPresentYear(uint64_t seed);

// The in-game year during play: the present year plus the clock's whole
// 360-day years.
int64_t CurrentWorldYear(uint64_t seed, const GameClock& clock);

// The date the screens show, "Year 734 Day 1  08:00" (day of the year, two
// spaces, hours and minutes); "Invalid time" for a negative day or a second
// of day of 86400 or more.
std::string FormatWorldDate(uint64_t seed, const GameClock& clock);

}  // namespace vantrel
