// The short form of the session_monkey soak: two seeds, a few actions each
// through the real game shell, every invariant checked after each. The
// first world goes into a dungeon, pauses, saves, leaves and loads that
// save, then dies and tries to save over it; the second plays drawn
// actions; a sanitised build spends most of the time building games (two
// new ones, the save's rebuild, the load).
// Nothing here is timed: the tiles are waited for, however slow the
// machine. The tool itself plays thousands of actions on a release build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/session_monkey/session_monkey.h"

namespace vantrel {
namespace {

TEST(SessionMonkey, RandomPlayOfTwoWorldsKeepsEveryInvariant) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    SessionMonkeyOptions options;
    options.runFolder = VANTREL_TEST_RUN_DIR;
    options.outFolder = std::filesystem::temp_directory_path() / ("vantrel_session_monkey_" + std::to_string(getpid()));
    // The first world's second action (its numbers drawn from the seed) is
    // a Lab visit to a dungeon: the save is made and loaded inside it.
    options.seeds = {0x5EED0F3A11CE5EEDull, 20261215};
    options.opening = {"wait", "visit", "pause", "save", "leave", "load", "die"};
    options.actionsPerSeed = 7;
    options.rebuildEvery = 0;
    options.framesPerAction = 60;
    options.print = [](const std::string& line) { std::printf("%s\n", line.c_str()), std::fflush(stdout); };
    const SessionMonkeyReport report = RunSessionMonkey(options);
    for (const MonkeyFailure& failure : report.failures) {
        ADD_FAILURE() << "seed " << failure.seed << " action " << failure.actionIndex << ": " << failure.what
                      << "\n  replay file: " << failure.replayFile;
    }
    EXPECT_EQ(report.worlds, options.seeds.size());
    EXPECT_EQ(report.actions, options.seeds.size() * options.actionsPerSeed);
    EXPECT_GT(report.savesWritten, 0u);
    EXPECT_GT(report.savesLoaded, 0u);
    EXPECT_GE(report.capturesRebuilt, report.savesWritten);
    EXPECT_GT(report.spacesChanged, 2u);
    EXPECT_GT(report.actionCounts.count("pause"), 0u);
    EXPECT_GT(report.deathsThenSaves, 0u);
    std::printf("%llu frames, %.0f s of the main thread\n", static_cast<unsigned long long>(report.frames),
                report.mainThreadSeconds);
    if (report.Passed()) std::filesystem::remove_all(options.outFolder);
}

// The exit-door sequence in a fort, a crypt, a mine and a cave: the Lab's
// Go Inside, then W held into the exit door (alone, with jumps, with
// sidesteps, levitating), a save through the pause menu, and out by the
// door's use. The body stays inside after every frame and each save loads.
TEST(SessionMonkey, PushingIntoTheExitDoorsOfFourDungeonsKeepsTheBodyInsideAndTheSavesLoad) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    SessionMonkeyOptions options;
    options.runFolder = VANTREL_TEST_RUN_DIR;
    options.outFolder =
        std::filesystem::temp_directory_path() / ("vantrel_session_walkout_" + std::to_string(getpid()));
    options.seeds = {20261215};
    // "visit K 2": the Lab's Go Inside of the first of category K (3 an
    // abandoned fort, 1 a crypt, 2 a mine, 0 a cave). "walkout 0 B": the
    // exit door, pushed in the way B / 8 names.
    // Every save is built back into a whole game whose capture must be the
    // same bytes, so each of the four saves is shown to load; the fort's,
    // where the walk out began, is also loaded through the menus.
    for (const uint32_t category : {3u, 1u, 2u, 0u}) {
        options.replay.push_back({"visit", category, 2});
        for (const uint32_t how : {0u, 8u, 16u, 32u}) options.replay.push_back({"walkout", 0, how});
        options.replay.push_back({"save", 0, 0});
        if (category == 3u) options.replay.push_back({"load", 0, 0});
        options.replay.push_back({"leave", 0, 0});
    }
    options.rebuildEvery = 0;
    options.print = [](const std::string& line) { std::printf("%s\n", line.c_str()), std::fflush(stdout); };
    const SessionMonkeyReport report = RunSessionMonkey(options);
    for (const MonkeyFailure& failure : report.failures) {
        ADD_FAILURE() << "action " << failure.actionIndex << ": " << failure.what
                      << "\n  replay file: " << failure.replayFile;
    }
    const auto done = [&report](const std::string& name) {
        const auto found = report.achieved.find(name);
        return found == report.achieved.end() ? uint64_t{0} : found->second;
    };
    EXPECT_EQ(report.actions, options.replay.size());
    EXPECT_EQ(done("visit"), 4u);
    EXPECT_EQ(done("walkout"), 16u);
    EXPECT_EQ(report.savesWritten, 4u);
    EXPECT_EQ(report.capturesRebuilt, 4u);
    EXPECT_EQ(report.savesLoaded, 1u);
    EXPECT_EQ(done("leave"), 4u);
    if (report.Passed()) std::filesystem::remove_all(options.outFolder);
}

}  // namespace
}  // namespace vantrel
