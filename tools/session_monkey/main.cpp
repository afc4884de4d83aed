// session_monkey OUT_FOLDER [--seeds A,B,...] [--actions N] [--minutes M]
//                [--graphics LEVEL] [--rebuild-every K] [--keep-going] [--verbose]
// session_monkey OUT_FOLDER --replay FILE [--verbose]
// See CMakeLists.txt. Exit 1 when any invariant broke.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "tools/session_monkey/session_monkey.h"

namespace {

// Returns 2 so that main can hand a bad command line straight back as its exit code, apart from
// the 1 of a run that ended with failures.
int Usage() {
    std::fprintf(stderr,
                 "usage: session_monkey OUT_FOLDER [--seeds A,B,...] [--actions N] [--minutes M] [--graphics 0|1|2]\n"
                 "                      [--rebuild-every K] [--keep-going] [--verbose]\n"
                 "       session_monkey OUT_FOLDER --replay FILE [--verbose]\n");
    return 2;
}

// The whole text must be one number: strtod leaves end at the first character it can't use, so
// "12x" fails on the x and an empty text fails because end never moved. Negatives are refused here
// because callers cast the result to unsigned types; NaN fails the same comparison.
bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= 0.0;
}

// One line: the heading, then "name done/tried" for every name tried.
void PrintDoneOfTried(const char* heading, const std::map<std::string, uint64_t>& tried,
                      const std::map<std::string, uint64_t>& done) {
    std::string line = heading;
    // The names come from the tried map alone, so one that never succeeded still shows: tried ride
    // 5 and walk 9 with done walk 7 gives "ride 0/5 walk 7/9".
    for (const auto& [name, count] : tried) {
        const auto achieved = done.find(name);
        line += " " + name + " " + std::to_string(achieved == done.end() ? 0 : achieved->second) + "/" +
                std::to_string(count);
    }
    std::printf("%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantrel;
    // The output folder must come first; a leading dash means an option stands in its place.
    if (argc < 2 || argv[1][0] == '-') return Usage();
    SessionMonkeyOptions options;
    options.runFolder = VANTREL_DEFAULT_RUN_DIR;
    options.outFolder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (flag == "--keep-going") {
            options.keepGoing = true;
            continue;
        }
        // The two switches without a value have been dealt with above, so whatever flag is left
        // consumes the next argument.
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        double number = 0.0;
        if (flag == "--seeds") {
            // A later --seeds replaces the earlier list instead of adding to it.
            options.seeds.clear();
            // Base 0 lets decimal and hex mix: "7,0x10" reads 7, steps over the comma, reads 16
            // and stops at the end. A trailing comma is accepted, but "7,,8" is refused because
            // the second read consumes nothing.
            for (const char* at = value; *at != '\0';) {
                char* end = nullptr;
                options.seeds.push_back(std::strtoull(at, &end, 0));
                if (end == at) return Usage();
                at = *end == ',' ? end + 1 : end;
            }
        } else if (flag == "--replay") {
            uint64_t seed = 0;
            std::string error;
            if (!ReadMonkeyReplay(value, seed, options.replay, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 2;
            }
            // The recorded actions belong to the file's seed, so it displaces seeds given earlier
            // on the command line.
            options.seeds = {seed};
        } else if (!ParseNumber(value, number)) {
            return Usage();
        } else if (flag == "--actions") {
            // The cast drops a fraction, so 2.9 becomes 2, while --minutes keeps its fraction.
            options.actionsPerSeed = static_cast<uint32_t>(number);
        } else if (flag == "--minutes") {
            options.minutes = number;
        } else if (flag == "--graphics") {
            options.graphicsLevel = static_cast<int>(number);
        } else if (flag == "--rebuild-every") {
            options.rebuildEvery = static_cast<uint32_t>(number);
        } else {
            return Usage();
        }
    }
    // An empty --seeds value passes the loop without adding a seed and is caught here.
    if (options.seeds.empty()) return Usage();
    options.print = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Flushed per line so that progress already reported survives if the process dies mid-run.
        std::fflush(stdout);
    };
    const SessionMonkeyReport r = RunSessionMonkey(options);
    std::printf("%" PRIu64 " actions on %" PRIu64 " worlds, %" PRIu64 " frames, in %.0f s (%.0f s of the main thread)\n",
                r.actions, r.worlds, r.frames, r.seconds, r.mainThreadSeconds);
    std::printf("captures: %" PRIu64 " checked, %" PRIu64 " built back; saves %" PRIu64 " written, %" PRIu64
                " loaded; %" PRIu64 " deaths then saves (refused); %" PRIu64 " journeys; %" PRIu64
                " changes of space; %" PRIu64 " tiles made resident\n",
                r.capturesChecked, r.capturesRebuilt, r.savesWritten, r.savesLoaded, r.deathsThenSaves, r.journeys,
                r.spacesChanged, r.tilesCommitted);
    PrintDoneOfTried("actions (done/tried):", r.actionCounts, r.achieved);
    PrintDoneOfTried("arrests by answer (as answered/answered):", r.arrestsAnswered, r.arrestsAsAnswered);
    // Looked up with find because the report is const and a run that drew no ride may have no
    // entry.
    const auto rides = r.actionCounts.find("ride");
    const auto ridden = r.achieved.find("ride");
    // Ride counts a border crossing whatever the distance, so the last figure can include rides
    // shorter than 30 units.
    std::printf("rides: %" PRIu64 " tried, %" PRIu64 " of 30 units or more, %" PRIu64 " across a tile border\n",
                rides == r.actionCounts.end() ? 0 : rides->second, ridden == r.achieved.end() ? 0 : ridden->second,
                r.ridesAcrossTiles);
    std::printf("memory: live heap %.0f MiB at the end, %.0f MiB at most; resident %.0f MiB at the end, %.0f MiB at "
                "most\n",
                r.heapEndMiB, r.heapPeakMiB, r.rssEndMiB, r.rssPeakMiB);
    for (const auto& [seed, heaps] : r.heapAtNewGameMiB) {
        std::string line = "live heap at each new game of seed " + std::to_string(seed) + " (MiB):";
        // Adding 0.5 before the cast rounds to the nearest MiB: 812.6 prints as 813.
        for (const double heap : heaps) line += " " + std::to_string(static_cast<int>(heap + 0.5));
        std::printf("%s\n", line.c_str());
    }
    for (const std::string& note : r.notes) std::printf("log: %s\n", note.c_str());
    for (const MonkeyFailure& f : r.failures) {
        std::printf("failure: seed %" PRIu64 " action %zu: %s\n  replay: session_monkey %s --replay %s\n", f.seed,
                    f.actionIndex, f.what.c_str(), argv[1], f.replayFile.c_str());
    }
    std::printf("%s: %zu failures\n", r.Passed() ? "PASSED" : "FAILED", r.failures.size());
    return r.Passed() ? 0 : 1;
}
