#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "town/game_date.h"

namespace vantrel {

// The player's purse and bodily needs. The game session holds one by value;
// saved games carry a copy. Gold is not an inventory item.
struct EconomyState {
    static constexpr uint64_t kMaxGold = 1'000'000'000;
    static constexpr float kMaxCarryCapacity = 100000.0f;
    static constexpr size_t kMaxBedRentals = 4096;

    uint64_t gold = 0;
    float hunger = 100.0f;                    // satiety: 100 fully fed, 0 starving
    float sleep = 100.0f;                     // rest: 100 fully rested, 0 exhausted
    float carryCapacity = 60.0f;              // in item weight units; recomputed from the character
    float starvationRemainder = 0.0f;         // the part of a point of starvation damage not dealt yet, [0, 1)
    std::map<uint64_t, GameDate> bedRentals;  // guest bed id -> when the rental ends; never erased

    // Gold within its limit, hunger and sleep finite within 0 to 100, a
    // finite capacity above 0 and at most 100000, a finite remainder in
    // [0, 1), at most 4096 rentals, each of a nonzero bed on a valid date.
    bool IsValid() const;

    friend bool operator==(const EconomyState&, const EconomyState&) = default;
};

}  // namespace vantrel
