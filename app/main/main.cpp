// The game's entry: start-up, the frame loop and shutdown on the main thread.
#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/shell/frame_steps.h"
#include "app/shell/menu_keys.h"
#include "app/shell/window_placement.h"
#include "platform/fs/executable_folder.h"
#include "platform/fs/log_file.h"
#include "platform/input/virtual_keys.h"
#include "platform/time/high_resolution_timer.h"
#include "platform/window/gl_window.h"
#include "platform/window/message_box.h"
#include "platform/window/work_area.h"
#include "render/presentation/palette_presenter.h"
#include "render/text/bitmap_font.h"
#include "ui/screens/front_end.h"

namespace {

using namespace vantrel;

constexpr const char* kTitle = "Vantrel: Embermoor";

// Every start-up failure: logged, shown in a box (standard error only without
// a display, or when VANTREL_NO_DIALOGS is set so that scripted runs never
// block on a box), exit code 1.
template <typename Log>
int FailStartup(const std::string& text, SDL_Window* owner, const Log& log, const char* title = kTitle) {
    log(text);
    if (std::getenv("VANTREL_NO_DIALOGS") != nullptr) {
        std::fprintf(stderr, "%s: %s\n", title, text.c_str());
    } else {
        ShowErrorBox(title, text, owner);
    }
    return 1;
}

std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const bool windowed = IsWindowedCommandLine(JoinArguments(argc, argv));
    (void)windowed;  // exclusive fullscreen comes with the display-mode layer
    const std::filesystem::path folder = ExecutableFolder();

    // Every start empties the log; each line reaches the file at once.
    const std::filesystem::path logPath = folder / "world-chapter15.log";
    const bool logOpen = RewriteLogFile(logPath, "");
    auto logLine = [&logPath, logOpen](const std::string& text) {
        if (logOpen) AppendToLogFile(logPath, text + "\n");
    };

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return FailStartup("Could not create an OpenGL context.", nullptr, logLine);
    DesktopRect work{0, 0, 1280 + 64, 720 + 64};
    WorkAreaNearPointer(work);
    const WindowPlacement placement = PlaceFirstWindow(work, 0, 0);

    GlWindowOptions options;
    options.width = placement.clientWidth;
    options.height = placement.clientHeight;
    std::string error;
    std::unique_ptr<GlWindow> window = GlWindow::Create(options, error);
    if (!window) return FailStartup("Could not create an OpenGL context.", nullptr, logLine);

    PalettePresenter presenter;
    try {
        presenter.Initialise(folder);
    } catch (const std::exception& e) {
        return FailStartup(e.what(), window->Handle(), logLine, "Vantrel: Embermoor palette/display error");
    }
    if (!LoadUiFonts(folder, error)) return FailStartup(error, window->Handle(), logLine);

    logLine("Application starts at Main Menu; no gameplay World");
    FrontEndState state;

    int64_t frameClock = CounterNow();
    bool running = true;
    while (running && !state.quitRequested) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            try {
                if (event.type == SDL_QUIT) running = false;
                if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                    const std::optional<int> command =
                        MenuCommandForKey(VirtualKeyFromScancode(event.key.keysym.scancode));
                    if (command) HandleFrontEndCommand(state, *command);
                }
            } catch (const std::exception& e) {
                logLine(std::string("Runtime error: ") + e.what());
            }
        }
        if (!running || state.quitRequested) break;
        const double dt = static_cast<double>(CounterNow() - frameClock) / static_cast<double>(CounterFrequency());
        if (const int64_t wait = FramePacingWait(dt); wait > 0) {
            if (!WaitHundredNanoseconds(wait)) SleepMilliseconds(1);
            continue;
        }
        frameClock = CounterNow();
        try {
            presenter.BeginScene();
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawFrontEndScreen(state);
            int width = 0;
            int height = 0;
            window->ClientSize(width, height);
            if (width > 0 && height > 0) {
                presenter.Present(width, height);
                window->SwapBuffers();
            }
        } catch (const std::exception& e) {
            logLine(std::string("Runtime error: ") + e.what());
            frameClock = CounterNow();
        }
    }

    ReleaseUiFonts();
    presenter.Release();
    window.reset();
    return 0;
}
