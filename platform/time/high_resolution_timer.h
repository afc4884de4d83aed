#pragma once

#include <cstdint>

namespace vantrel {

// A monotonic counter and its ticks per second (nanoseconds here).
int64_t CounterNow();
int64_t CounterFrequency();

// Sleeps at least this many milliseconds.
void SleepMilliseconds(int milliseconds);

// Sleeps for a relative time in units of 100 ns (at least one unit), on the
// monotonic clock; returns false when the wait could not be made, so that the
// caller falls back to a 1 ms sleep.
bool WaitHundredNanoseconds(int64_t units);

}  // namespace vantrel
