// session_walk SEED [MINUTES] [--unpaced]: see CMakeLists.txt.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "tools/session_walk/session_walk.h"

namespace {

// Turns the command line into options, runs one walk on the calling thread and prints its report.
// The exit status carries the verdict: 0 for a clean walk, 1 for one that is not clean or threw, 2
// for bad arguments.
int Usage() {
    std::fprintf(stderr, "usage: session_walk SEED [MINUTES] [--unpaced]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantrel;
    SessionWalkOptions options;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        // Tested before the positions, so the flag may stand before, between or after the numbers.
        if (std::strcmp(argv[i], "--unpaced") == 0) {
            options.paced = false;
        } else if (positional == 0) {
            // Base 0 also takes hex and octal: "0x10" is seed 16, "010" is seed 8.
            options.seed = std::strtoull(argv[i], &end, 0);
            if (end == argv[i] || *end != '\0') return Usage();
            ++positional;
        } else if (positional == 1) {
            options.minutes = std::strtod(argv[i], &end);
            // Written as a negation so that NaN, which strtod accepts, is refused too.
            if (end == argv[i] || *end != '\0' || !(options.minutes > 0.0) || options.minutes > 600.0) return Usage();
            ++positional;
        } else {
            return Usage();
        }
    }
    if (positional == 0) return Usage();
    options.print = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    try {
        const SessionWalkReport r = RunSessionWalk(options);
        std::printf("%" PRIu64 " steps over %" PRIu64 " tiles, %" PRIu64 " tiles committed, %" PRIu64
                    " steps held back, %" PRIu64 " creatures met, at most %zu entities\n",
                    r.steps, r.tilesVisited, r.commits, r.heldBackSteps, r.creaturesSpawned, r.maxEntities);
        std::printf("second square %s\n", r.rode ? "ridden" : "on foot");
        std::printf("orphan entities %" PRIu64 ", stale world items %" PRIu64 ", exceptions %" PRIu64 "\n", r.orphans,
                    r.staleItems, r.exceptions);
        // The walk keeps only the first five messages, so this list can be shorter than the count
        // above.
        for (const std::string& error : r.errors) std::printf("  exception: %s\n", error.c_str());
        // Not shown is no failure by itself: Clean() asks that shown and resident agree.
        std::printf("start item: %s, its tile %s, %s\n", r.droppedItemKept ? "kept" : "LOST",
                    r.droppedItemTileResident ? "resident" : "not resident", r.droppedItemShown ? "shown" : "not shown");
        // A walk shorter than a minute takes its first reading at its last step.
        std::printf("memory: %.0f MiB after the first minute, %.0f MiB at the end, %.0f MiB at most\n", r.rssStartMiB,
                    r.rssEndMiB, r.rssPeakMiB);
        std::printf("%s\n", r.Clean() ? "CLEAN" : "NOT CLEAN");
        return r.Clean() ? 0 : 1;
    } catch (const std::exception& e) {
        std::printf("world build failed: %s\n", e.what());
        return 1;
    }
}
