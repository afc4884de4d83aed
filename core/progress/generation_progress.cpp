/*
 * Routes progress reports to the sink installed on the calling thread, so working code needs no
 * sink parameter.
 */
#include "core/progress/generation_progress.h"

#include <algorithm>

namespace vantrel {
namespace {

thread_local GenerationProgress* tCurrentSink = nullptr;

}  // namespace

GenerationProgress* CurrentGenerationProgress() { return tCurrentSink; }

// The old pointer is saved before it is replaced, which lets scopes nest.
ProgressSinkScope::ProgressSinkScope(GenerationProgress* sink) : previous_(tCurrentSink) { tCurrentSink = sink; }

ProgressSinkScope::~ProgressSinkScope() { tCurrentSink = previous_; }

void ReportGenerationProgress(const char* stage, uint64_t step, uint64_t total, double from, double to) {
    GenerationProgress* sink = tCurrentSink;
    if (sink == nullptr) return;
    sink->stage = stage;
    sink->total = total > 1 ? total : 1;
    sink->step = std::min(step, sink->total);
    // Step 5 of 10 over [0.2, 0.6] at scale 1 gives 0.4.
    const double value =
        ((to - from) * static_cast<double>(sink->step) / static_cast<double>(sink->total) + from) * sink->scale;
    sink->fraction = std::max(value, sink->fraction);
    // Runs last because it may throw; the sink is already up to date.
    if (sink->callback) sink->callback(*sink);
}

}  // namespace vantrel
