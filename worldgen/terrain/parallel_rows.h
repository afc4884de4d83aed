#pragma once

#include <functional>

namespace vantrel {

// CPUs this process may run on (its affinity mask, which CPU pinning and
// container cpusets narrow), at least 1.
unsigned UsableCpuCount();

// Thread count for a build: `requested`, or one per usable CPU when 0, at
// most 16.
unsigned ResolveBuildThreads(unsigned requested);

// Runs work(row) once for every row in [0, rows) on up to `threads` threads,
// the calling thread among them; the others come from one pool of helper
// threads that lives as long as the process. Rows must be independent of each
// other, so the result does not depend on the thread count. `progress`, when
// set, runs on the calling thread only, with the number of finished rows
// (rising, the last call with `rows`). An exception from `progress` or from
// any work stops the remaining rows, waits for every helper to leave the call
// and is rethrown to the caller. A call made while another is running (from
// a row, or from another thread) runs all its rows on its own thread.
void ParallelRows(int rows, unsigned threads, const std::function<void(int)>& work,
                  const std::function<void(int)>& progress = {});

}  // namespace vantrel
