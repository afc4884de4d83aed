// play_through OUT_FOLDER [SEED]: plays the game from the title to a saved and
// reloaded game through SDL input events, leaving a picture of every step in
// OUT_FOLDER. Prints each step and every failure; exit 1 when any check
// failed or a log line names an error. Needs a display (xvfb-run).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/play_through/play_through.h"

int main(int argc, char** argv) {
    using namespace vantrel;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: play_through OUT_FOLDER [SEED]\n");
        return 2;
    }
    PlayThroughOptions options;
    options.runFolder = VANTREL_DEFAULT_RUN_DIR;
    options.outFolder = argv[1];
    if (argc == 3) options.seed = std::strtoull(argv[2], nullptr, 10);
    options.report = [](const std::string& line) { std::printf("%s\n", line.c_str()), std::fflush(stdout); };
    const PlayThroughResult result = RunPlayThrough(options);
    for (const std::string& line : result.logErrors) std::printf("log error: %s\n", line.c_str());
    std::printf("%s: %zu failed checks, %zu log errors\n", result.Passed() ? "PASSED" : "FAILED",
                result.failures.size(), result.logErrors.size());
    return result.Passed() ? 0 : 1;
}
