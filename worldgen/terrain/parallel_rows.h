#pragma once

#include <functional>

namespace vantrel {

// Thread count for a build: `requested`, or one per core when 0, at most 16.
unsigned ResolveBuildThreads(unsigned requested);

// Runs work(row) once for every row in [0, rows) on up to `threads` threads,
// the calling thread among them. Rows must be independent of each other, so
// the result does not depend on the thread count. `progress`, when set, runs
// on the calling thread only, with the number of finished rows (rising, the
// last call with `rows`). An exception from `progress` or from any work stops
// the remaining rows, joins every thread and is rethrown to the caller.
void ParallelRows(int rows, unsigned threads, const std::function<void(int)>& work,
                  const std::function<void(int)>& progress = {});

}  // namespace vantrel
