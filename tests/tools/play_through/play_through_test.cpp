// The game played through its own window and input events, from the title
// through the first town, a cave and an inn to a saved and reloaded game,
// with every log line read for errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/play_through/play_through.h"

namespace vantrel {
namespace {

TEST(PlayThrough, TitleThroughTownCaveAndInnToSavedAndReloadedGame) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    PlayThroughOptions options;
    options.runFolder = VANTREL_TEST_RUN_DIR;
    // A folder of this process's own: other runs of the tests may play at the same time.
    options.outFolder = std::filesystem::temp_directory_path() / ("vantrel_play_through_" + std::to_string(getpid()));
    // The short form: the far landscape off keeps a sanitised build's frames
    // quick, the test controls' player speed shortens the walks through the
    // town, and the stable's horse, the ride across tiles and the wolf of
    // the wilds (minutes of riding) are left to the tool's long form.
    options.graphicsLevel = 0;
    options.playerSpeed = 4.0f;
    options.steps = {7, 8, 9, 12, 13};
    // The tool's own account of each step, so that a failure in CI shows
    // where the player was and what it tried.
    options.report = [](const std::string& line) { std::printf("%s\n", line.c_str()), std::fflush(stdout); };
    const PlayThroughResult result = RunPlayThrough(options);
    for (const std::string& failure : result.failures) ADD_FAILURE() << failure;
    for (const std::string& line : result.logErrors) ADD_FAILURE() << "log error: " << line;
    std::filesystem::remove_all(options.outFolder);
}

}  // namespace
}  // namespace vantrel
