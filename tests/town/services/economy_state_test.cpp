/*
 * Pins the starting values of EconomyState and the limits that IsValid enforces. The limits are a
 * table: each row makes one change to a fresh default state and says whether the result is still
 * valid, so a failing row points at a single rule.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "town/services/economy_state.h"

namespace vantrel {
namespace {

// The name is printed when the row fails, as the change itself cannot be shown.
struct EconomyCase {
    const char* name;
    std::function<void(EconomyState&)> change;
    bool valid;
};

TEST(EconomyState, DefaultsAreAFreshCharacter) {
    const EconomyState e;
    EXPECT_EQ(e.gold, 0u);
    EXPECT_EQ(e.hunger, 100.0f);
    EXPECT_EQ(e.sleep, 100.0f);
    EXPECT_EQ(e.carryCapacity, 60.0f);
    EXPECT_EQ(e.starvationRemainder, 0.0f);
    EXPECT_TRUE(e.bedRentals.empty());
    // The table below relies on this. If the defaults were invalid, the rows expecting false would
    // pass for the wrong reason.
    EXPECT_TRUE(e.IsValid());
}

TEST(EconomyState, IsValidCases) {
    // NaN compares false with everything, so a check that only rejects values below the minimum or
    // above the maximum would let it through. Each float field therefore has its own NaN row.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Makes a change that adds the given number of rentals. The keys are 3, 5, 7 and so on,
    // distinct and never 0, and the rentals themselves are valid, so only the count can decide the
    // result.
    const auto rentals = [](size_t count) {
        return [count](EconomyState& e) {
            for (uint64_t id = 1; id <= count; ++id) e.bedRentals[id * 2 + 1] = {3, 100};
        };
    };
    // Limits are tested on both sides. Gold, hunger and sleep include their ends, capacity must be
    // above 0 but may equal 100000, and the remainder must stay below 1. Near 100000 floats are
    // about 0.008 apart, so 100000.01f is still stored as more than the limit.
    const std::vector<EconomyCase> cases = {
        {"gold 1e9", [](EconomyState& e) { e.gold = 1'000'000'000; }, true},
        {"gold 1e9 + 1", [](EconomyState& e) { e.gold = 1'000'000'001; }, false},
        {"hunger 0", [](EconomyState& e) { e.hunger = 0.0f; }, true},
        {"hunger 100.001", [](EconomyState& e) { e.hunger = 100.001f; }, false},
        {"hunger below 0", [](EconomyState& e) { e.hunger = -0.001f; }, false},
        {"hunger NaN", [=](EconomyState& e) { e.hunger = kNaN; }, false},
        {"sleep 0", [](EconomyState& e) { e.sleep = 0.0f; }, true},
        {"sleep 100.001", [](EconomyState& e) { e.sleep = 100.001f; }, false},
        {"sleep NaN", [=](EconomyState& e) { e.sleep = kNaN; }, false},
        {"capacity 0", [](EconomyState& e) { e.carryCapacity = 0.0f; }, false},
        {"capacity tiny", [](EconomyState& e) { e.carryCapacity = 1e-30f; }, true},
        {"capacity 100000", [](EconomyState& e) { e.carryCapacity = 100000.0f; }, true},
        {"capacity above 100000", [](EconomyState& e) { e.carryCapacity = 100000.01f; }, false},
        {"capacity infinite", [=](EconomyState& e) { e.carryCapacity = kInf; }, false},
        {"capacity NaN", [=](EconomyState& e) { e.carryCapacity = kNaN; }, false},
        {"remainder 0.9999", [](EconomyState& e) { e.starvationRemainder = 0.9999f; }, true},
        {"remainder 1", [](EconomyState& e) { e.starvationRemainder = 1.0f; }, false},
        {"remainder negative", [](EconomyState& e) { e.starvationRemainder = -0.0001f; }, false},
        {"remainder NaN", [=](EconomyState& e) { e.starvationRemainder = kNaN; }, false},
        {"4096 rentals", rentals(4096), true},
        {"4097 rentals", rentals(4097), false},
        {"rental of bed 0",
         [](EconomyState& e) {
             // The end time is valid here, so it is the bed id of 0 that is refused.
             e.bedRentals[0] = {1, 0};
         },
         false},
        {"rental ending day 0",
         [](EconomyState& e) {
             // Day 0 at second 0 is the earliest end allowed.
             e.bedRentals[5] = {0, 0};
         },
         true},
        {"rental ending on a negative day",
         [](EconomyState& e) {
             e.bedRentals[5] = {-1, 0};
         },
         false},
        {"rental ending at second 86399",
         [](EconomyState& e) {
             e.bedRentals[5] = {2, 86399};
         },
         true},
        {"rental ending at second 86400",
         [](EconomyState& e) {
             // Seconds run from 0 to 86399; this moment has to be written as day 3, second 0.
             e.bedRentals[5] = {2, 86400};
         },
         false},
    };
    for (const EconomyCase& test : cases) {
        // A new state for each row, so no change carries over to the next.
        EconomyState e;
        test.change(e);
        EXPECT_EQ(e.IsValid(), test.valid) << test.name;
    }
}

}  // namespace
}  // namespace vantrel
