// The game as it starts: the whole start-up to the first presented title
// frame, and then one title-screen frame (routing, drawing, palette
// presentation into a 1280 x 720 window, swap), waited for with glFinish.
// Needs a display (run under xvfb-run); with LIBGL_ALWAYS_SOFTWARE=1 it
// measures Mesa's software rasteriser. VANTREL_RUN_DIR names the run folder.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "app/shell/application.h"
#include "app/shell/game_shell.h"

namespace {

using namespace vantrel;

StartupOptions Options() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    StartupOptions options;
    const char* runDir = std::getenv("VANTREL_RUN_DIR");
    options.folder = runDir != nullptr ? runDir : VANTREL_DEFAULT_RUN_DIR;
    options.windowed = true;
    options.showDialogs = false;
    return options;
}

void BM_StartupToTitle(benchmark::State& state) {
    for (auto _ : state) {
        int exitCode = 0;
        std::unique_ptr<GameShell> shell = StartGameShell(Options(), exitCode);
        if (!shell) {
            state.SkipWithError("start-up failed");
            return;
        }
        shell->app->RenderFrame();
        PresentFrame(*shell);
        glFinish();
        state.PauseTiming();
        shell.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToTitle)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TitleFrame(benchmark::State& state) {
    int exitCode = 0;
    std::unique_ptr<GameShell> shell = StartGameShell(Options(), exitCode);
    if (!shell) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : state) {
        shell->app->RenderFrame();
        PresentFrame(*shell);
        glFinish();
    }
    state.counters["window_width"] = shell->clientWidth;
    state.counters["window_height"] = shell->clientHeight;
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
