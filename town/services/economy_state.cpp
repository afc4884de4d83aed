/*
 * Checks a player's economy values against their limits, stopping at the first one that fails.
 */
#include "town/services/economy_state.h"

#include <cmath>

namespace vantrel {
namespace {

bool Within(float value, float low, float high) {
    return std::isfinite(value) && value >= low && value <= high;
}

}  // namespace

bool EconomyState::IsValid() const {
    if (gold > kMaxGold) return false;
    if (!Within(hunger, 0.0f, 100.0f) || !Within(sleep, 0.0f, 100.0f)) return false;
    // Within accepts both ends, so a capacity of exactly 0 needs its own test, as does a remainder
    // of exactly 1 below.
    if (!Within(carryCapacity, 0.0f, kMaxCarryCapacity) || carryCapacity <= 0.0f) return false;
    if (!Within(starvationRemainder, 0.0f, 1.0f) || starvationRemainder >= 1.0f) return false;
    if (bedRentals.size() > kMaxBedRentals) return false;
    for (const auto& [bedId, expiry] : bedRentals) {
        if (bedId == 0 || !expiry.IsValid()) return false;
    }
    return true;
}

}  // namespace vantrel
