#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace vantrel {

// Progress of long work on the main thread (world build, loading, journeys).
// The loading screen reads it; its callback runs after every report and may
// throw GenerationCancelled to abandon the work.
struct GenerationProgress {
    std::string stage = "Preparing character";
    uint64_t step = 0;     // at most total
    uint64_t total = 1;    // at least 1
    double fraction = 0.0; // 0..1; never falls while the sink is in use
    double scale = 1.0;    // applied to every reported fraction
    std::function<void(const GenerationProgress&)> callback;
};

// Thrown from a progress callback to stop the work that reported. Generators
// hold what they own by scope, so unwinding releases it.
class GenerationCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "World generation cancelled"; }
};

// The calling thread's current sink, null by default on every thread; worker
// threads therefore report nothing.
GenerationProgress* CurrentGenerationProgress();

// Points this thread's sink at `sink` for the scope's lifetime and restores
// the previous pointer on exit, also when the work ends by an exception.
class ProgressSinkScope {
public:
    explicit ProgressSinkScope(GenerationProgress* sink);
    ~ProgressSinkScope();
    ProgressSinkScope(const ProgressSinkScope&) = delete;
    ProgressSinkScope& operator=(const ProgressSinkScope&) = delete;

private:
    GenerationProgress* previous_;
};

// Records `step` of `total` of a stage that covers the overall fraction range
// [from, to], then runs the sink's callback. Dropped when the thread has no
// sink. Total 0 counts as 1; step is clamped to total; the fraction only rises.
void ReportGenerationProgress(const char* stage, uint64_t step, uint64_t total, double from, double to);

}  // namespace vantrel
