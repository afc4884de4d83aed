/*
 * Turns stretches of game time into changes of hunger, sleep and starvation damage, and formats
 * the status line. Damage is handed out in whole points, with the fraction kept in the economy
 * between calls.
 */
#include "town/survival/survival.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrel {

// The seconds part may be negative: from 23:00 to 01:00 the next day it gives -22 + 24 = 2 hours.
double ElapsedHours(const GameClock& start, const GameClock& now) {
    if (now.day < start.day || (now.day == start.day && now.second < start.second)) return 0.0;
    // Whole days are counted in double so no day count can overflow.
    return (static_cast<double>(now.second) - static_cast<double>(start.second)) / 3600.0 +
           (static_cast<double>(now.day) - static_cast<double>(start.day)) * 24.0;
}

int32_t PassSurvivalHours(EconomyState& economy, double hours, bool sleeping, bool absorption) {
    // The negated test turns away NaN as well as zero and negative hours.
    if (!(hours > 0.0)) return 0;
    const double rate = absorption ? kAbsorptionHungerPerHour : kHungerPerHour;
    double sleepRate = kSleepGainPerHour;
    double starvingHours = 0.0;
    if (!sleeping) {
        const double before = economy.hunger;
        economy.hunger = static_cast<float>(std::max(0.0, before - hours * rate));
        // Hunger 10 at 2 per hour lasts 5 hours, so 8 hours awake leave 3 starving hours, or 15
        // points.
        starvingHours = std::max(0.0, hours - before / rate);
        sleepRate = -kSleepLossPerHour;
    }
    economy.sleep = static_cast<float>(std::clamp(economy.sleep + sleepRate * hours, 0.0, 100.0));

    // The cap keeps the total well inside the int32_t range of the result.
    const double owed =
        std::min(starvingHours * kStarvationDamagePerHour + economy.starvationRemainder, kStarvationCap);
    double whole = std::floor(owed);
    economy.starvationRemainder = static_cast<float>(owed - whole);
    // Rounding to float can carry the remainder up to a whole point.
    if (economy.starvationRemainder >= 1.0f) {
        whole += 1.0;
        economy.starvationRemainder = 0.0f;
    }
    return static_cast<int32_t>(whole);
}

std::string SurvivalStatusLine(uint64_t gold, float weight, float capacity, float hunger, float sleep) {
    char line[kStatusLineBytes];
    std::snprintf(line, sizeof line, "Gold: %llu   Weight: %.1f / %.1f   Hunger: %.0f   Sleep: %.0f",
                  static_cast<unsigned long long>(gold), static_cast<double>(weight), static_cast<double>(capacity),
                  static_cast<double>(hunger), static_cast<double>(sleep));
    return line;
}

}  // namespace vantrel
