// The game played through its own window and input events, from the title to
// a saved and reloaded game, with every log line read for errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/play_through/play_through.h"

namespace vantrel {
namespace {

TEST(PlayThrough, TitleToFirstTownToSavedAndReloadedGame) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    PlayThroughOptions options;
    options.runFolder = VANTREL_TEST_RUN_DIR;
    // A folder of this process's own: other runs of the tests may play at the same time.
    options.outFolder = std::filesystem::temp_directory_path() / ("vantrel_play_through_" + std::to_string(getpid()));
    // The short form: the far landscape off keeps a sanitised build's frames
    // quick; the tool plays with the game's own level.
    options.graphicsLevel = 0;
    const PlayThroughResult result = RunPlayThrough(options);
    for (const std::string& failure : result.failures) ADD_FAILURE() << failure;
    for (const std::string& line : result.logErrors) ADD_FAILURE() << "log error: " << line;
    std::filesystem::remove_all(options.outFolder);
}

}  // namespace
}  // namespace vantrel
