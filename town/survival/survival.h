#pragma once

#include <cstdint>
#include <string>

#include "core/time/game_clock.h"
#include "town/services/economy_state.h"

namespace vantrel {

// Hunger is lost per awake hour (1 with the Absorption power), sleep lost per
// awake hour and gained per hour asleep, and health lost per starving hour.
inline constexpr float kHungerPerHour = 2.0f;
inline constexpr float kAbsorptionHungerPerHour = 1.0f;
inline constexpr float kSleepLossPerHour = 4.0f;
inline constexpr float kSleepGainPerHour = 12.0f;
inline constexpr double kStarvationDamagePerHour = 5.0;
inline constexpr double kStarvationCap = 1'000'000.0;
inline constexpr size_t kStatusLineBytes = 192;

// Game hours from `start` to `now` in double precision; 0 when `now` is
// earlier (a clock that ran backwards counts as no time at all).
double ElapsedHours(const GameClock& start, const GameClock& now);

// Moves hunger, sleep and the starvation remainder of `economy` on by
// `hours` (> 0) awake or asleep and returns the whole points of starvation
// damage now due (never while sleeping the hours away). Hunger and sleep
// stay within 0 to 100.
int32_t PassSurvivalHours(EconomyState& economy, double hours, bool sleeping, bool absorption);

// "Gold: 12   Weight: 3.5 / 60.0   Hunger: 80   Sleep: 97", cut to 191
// characters.
std::string SurvivalStatusLine(uint64_t gold, float weight, float capacity, float hunger, float sleep);

}  // namespace vantrel
