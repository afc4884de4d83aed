/*
 * Keeps the game date as whole days and seconds plus a carried fraction. AdvanceHours and
 * AdvanceReal convert their input to whole seconds and leave the day rollover and overflow check
 * to AdvanceSeconds.
 */
#include "core/time/game_clock.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vantrel {

bool GameClock::AdvanceSeconds(uint64_t seconds) {
    // Reducing first keeps the sum under two days, so it cannot wrap: second 86000 plus 1000 gives
    // 87000, which is one day and second 600.
    const uint64_t s = static_cast<uint64_t>(second) + seconds % kSecondsPerDay;
    const uint64_t days = seconds / kSecondsPerDay + s / kSecondsPerDay;
    if (days > static_cast<uint64_t>(std::numeric_limits<int64_t>::max() - day)) return false;
    day += static_cast<int64_t>(days);
    second = static_cast<uint32_t>(s % kSecondsPerDay);
    return true;
}

bool GameClock::AdvanceHours(uint64_t hours) {
    // The largest hour count whose product with 3600 still fits in 64 unsigned bits.
    if (hours > 5124095576030431ull) return false;
    return AdvanceSeconds(hours * 3600);
}

bool GameClock::SetTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0.0 || scale > 1000000.0) return false;
    timeScale = scale;
    return true;
}

bool GameClock::AdvanceReal(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.0) return false;
    double a = realSeconds * timeScale + fraction;
    if (!std::isfinite(a) || a >= 18446744073709551616.0) return false;
    const double rounded = std::round(a);
    // The cast below truncates, so a sum such as 0.9999999999 would otherwise lose its second
    // until a later step.
    if (std::fabs(a - rounded) < 1e-5) a = rounded;
    const uint64_t whole = static_cast<uint64_t>(a);
    if (!AdvanceSeconds(whole)) return false;
    // Stored only after the advance succeeds, so a refusal keeps the old fraction.
    fraction = a - static_cast<double>(whole);
    return true;
}

bool GameClock::Restore(int64_t savedDay, uint32_t savedSecond) {
    if (savedDay < 0 || savedSecond >= kSecondsPerDay) return false;
    day = savedDay;
    second = savedSecond;
    fraction = 0.0;
    return true;
}

std::string FormatGameClock(const GameClock& clock) {
    if (clock.day < 0 || clock.second >= kSecondsPerDay) return "Invalid time";
    char text[96];
    std::snprintf(text, sizeof text, "Y%lld M%lld D%lld  %02u:%02u", static_cast<long long>(clock.Year()),
                  static_cast<long long>(clock.Month()), static_cast<long long>(clock.DayOfMonth()), clock.Hour(),
                  clock.Minute());
    return text;
}

}  // namespace vantrel
