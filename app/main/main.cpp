// The game's entry: start-up, the frame loop and shutdown on the main thread.
#include <cstdlib>
#include <memory>

#include "app/shell/game_shell.h"
#include "app/shell/window_placement.h"
#include "platform/fs/executable_folder.h"

int main(int argc, char** argv) {
    using namespace vantrel;
    StartupOptions options;
    options.windowed = IsWindowedCommandLine(JoinArguments(argc, argv));
    options.folder = ExecutableFolder();
    // Scripted runs never block on a box.
    options.showDialogs = std::getenv("VANTREL_NO_DIALOGS") == nullptr;
    int exitCode = 0;
    std::unique_ptr<GameShell> shell = StartGameShell(options, exitCode);
    if (!shell) return exitCode;
    RunFrameLoop(*shell);
    shell.reset();
    return 0;
}
