// play_through OUT_FOLDER [SEED]: plays the game from the title to a saved and
// reloaded game through SDL input events, leaving a picture of every step in
// OUT_FOLDER (PLAY_THROUGH_STEPS=10,11 picks among the steps 07 to 13). Prints each step and every failure; exit 1 when any check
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
    // PLAY_THROUGH_SPEED=4 walks at four times the speed (the F3 controls).
    if (const char* speed = std::getenv("PLAY_THROUGH_SPEED")) options.playerSpeed = std::strtof(speed, nullptr);
    // PLAY_THROUGH_STEPS=10,11 plays only those of the steps 07 to 13.
    if (const char* steps = std::getenv("PLAY_THROUGH_STEPS")) {
        for (const char* at = steps; *at != '\0';) {
            char* end = nullptr;
            const long step = std::strtol(at, &end, 10);
            if (end == at) break;
            options.steps.push_back(static_cast<int>(step));
            at = *end == ',' ? end + 1 : end;
        }
    }
    options.report = [](const std::string& line) { std::printf("%s\n", line.c_str()), std::fflush(stdout); };
    const PlayThroughResult result = RunPlayThrough(options);
    for (const std::string& line : result.logErrors) std::printf("log error: %s\n", line.c_str());
    std::printf("%s: %zu failed checks, %zu log errors in %zu log lines\n", result.Passed() ? "PASSED" : "FAILED",
                result.failures.size(), result.logErrors.size(), result.logLines);
    return result.Passed() ? 0 : 1;
}
