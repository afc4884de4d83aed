/*
 * Reads the monotonic clock as a nanosecond count and sleeps on that same clock, with both public
 * sleeps converting their unit to nanoseconds for one shared loop.
 */
#include "platform/time/high_resolution_timer.h"

#include <cerrno>
#include <ctime>

namespace vantrel {
namespace {

bool SleepNanoseconds(int64_t ns) {
    if (ns < 1) ns = 1;
    timespec request{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    timespec remaining{};
    // An interrupted sleep continues for what is left, like a timer wait.
    for (;;) {
        // The error number is the return value here, not errno.
        const int rc = clock_nanosleep(CLOCK_MONOTONIC, 0, &request, &remaining);
        if (rc == 0) return true;
        if (rc != EINTR) return false;
        request = remaining;
    }
}

}  // namespace

int64_t CounterNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t CounterFrequency() { return 1000000000; }

// Widening comes first because 3000 ms is already 3000000000 ns, too much for a 32-bit int.
void SleepMilliseconds(int milliseconds) { SleepNanoseconds(static_cast<int64_t>(milliseconds) * 1000000); }

bool WaitHundredNanoseconds(int64_t units) { return SleepNanoseconds((units < 1 ? 1 : units) * 100); }

}  // namespace vantrel
