// The short form of the session_monkey soak: two seeds, eight random
// actions each through the real game shell, every invariant checked after
// each. A sanitised build draws a frame in about a quarter of a second and
// builds a new game in twenty to fifty, so this costs about five minutes of
// CPU: it is kept out of the suite's default run (run it with
// --gtest_also_run_disabled_tests); the tool itself plays thousands of
// actions on a release build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/session_monkey/session_monkey.h"

namespace vantrel {
namespace {

TEST(SessionMonkey, DISABLED_RandomPlayOfTwoWorldsKeepsEveryInvariant) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    SessionMonkeyOptions options;
    options.runFolder = VANTREL_TEST_RUN_DIR;
    options.outFolder = std::filesystem::temp_directory_path() / ("vantrel_session_monkey_" + std::to_string(getpid()));
    options.seeds = {20261215, 0x5EED0F3A11CE5EEDull};
    options.actionsPerSeed = 8;
    options.rebuildEvery = 8;
    options.framesPerAction = 60;
    options.print = [](const std::string& line) { std::printf("%s\n", line.c_str()), std::fflush(stdout); };
    const SessionMonkeyReport report = RunSessionMonkey(options);
    for (const MonkeyFailure& failure : report.failures) {
        ADD_FAILURE() << "seed " << failure.seed << " action " << failure.actionIndex << ": " << failure.what
                      << "\n  replay file: " << failure.replayFile;
    }
    EXPECT_EQ(report.worlds, options.seeds.size());
    EXPECT_EQ(report.actions, options.seeds.size() * options.actionsPerSeed);
    EXPECT_GT(report.capturesRebuilt, 0u);
    EXPECT_GT(report.spacesChanged, 0u);
    std::printf("%llu frames, %.0f s of the main thread\n", static_cast<unsigned long long>(report.frames),
                report.mainThreadSeconds);
    if (report.Passed()) std::filesystem::remove_all(options.outFolder);
}

}  // namespace
}  // namespace vantrel
