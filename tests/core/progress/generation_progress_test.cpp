/*
 * Checks how progress reports travel to a sink. ProgressSinkScope makes a GenerationProgress
 * current for its lifetime, ReportGenerationProgress updates that sink and runs its callback, and
 * leaving the scope, normally or by an exception, brings back the one before. The stored fraction
 * is scale times the point between from and to, and it does not fall below its earlier value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/progress/generation_progress.h"

namespace vantrel {
namespace {

TEST(ReportGenerationProgress, ClampsStepAndTotalAndOnlyRises) {
    struct Case {
        uint64_t step, total;
        double from, to, scale, before, fraction;
        uint64_t wantStep, wantTotal;
    };
    // In the last row the stage is complete, so the value is 0.99 * 0.9 = 0.891.
    const Case cases[] = {
        {5, 0, 0.0, 1.0, 1.0, 0.0, 1.0, 1, 1},      // total 0 counts as 1
        {7, 4, 0.2, 0.4, 1.0, 0.0, 0.4, 4, 4},      // step clamped to total
        {1, 1, 0.2, 0.3, 1.0, 0.55, 0.55, 1, 1},    // an earlier, lower stage never lowers it
        {1, 1, 0.92, 0.99, 0.9, 0.0, 0.891, 1, 1},  // scale applies to the whole value
    };
    for (const Case& c : cases) {
        GenerationProgress sink;
        sink.scale = c.scale;
        sink.fraction = c.before;
        ProgressSinkScope scope(&sink);
        ReportGenerationProgress("Stage", c.step, c.total, c.from, c.to);
        EXPECT_EQ(sink.step, c.wantStep);
        EXPECT_EQ(sink.total, c.wantTotal);
        EXPECT_NEAR(sink.fraction, c.fraction, 1e-12);
        EXPECT_EQ(sink.stage, "Stage");
    }
}

TEST(ReportGenerationProgress, GoesToTheInnermostScopeOnlyAndRunsItsCallback) {
    ReportGenerationProgress("Dropped", 1, 2, 0.0, 1.0);  // no sink: nothing happens
    GenerationProgress outer;
    std::vector<std::string> seen;
    outer.callback = [&](const GenerationProgress& p) { seen.push_back(p.stage); };
    {
        ProgressSinkScope a(&outer);
        {
            GenerationProgress inner;
            ProgressSinkScope b(&inner);
            ReportGenerationProgress("Inner", 1, 2, 0.0, 1.0);
            EXPECT_EQ(inner.stage, "Inner");
        }
        ReportGenerationProgress("Outer", 1, 2, 0.0, 1.0);
    }
    // The inner report is not passed outwards, and once the inner scope ends the outer sink
    // receives reports again.
    EXPECT_EQ(seen, std::vector<std::string>{"Outer"});
    EXPECT_EQ(CurrentGenerationProgress(), nullptr);
}

TEST(ReportGenerationProgress, CancellationUnwindsAndRestoresTheSink) {
    GenerationProgress sink;
    // Generation is stopped by throwing from the callback, so the exception has to pass through
    // the reporting call.
    sink.callback = [](const GenerationProgress&) { throw GenerationCancelled(); };
    try {
        ProgressSinkScope scope(&sink);
        ReportGenerationProgress("Generating terrain", 0, 2048, 0.02, 0.28);
        // Reached only if the report returned without throwing.
        FAIL() << "expected cancellation";
    } catch (const GenerationCancelled& e) {
        EXPECT_STREQ(e.what(), "World generation cancelled");
    }
    EXPECT_EQ(CurrentGenerationProgress(), nullptr);
}

}  // namespace
}  // namespace vantrel
