// One palette presentation of the 640 x 360 scene into a 1280 x 720 window,
// waited for with glFinish. Needs a display (run under xvfb-run); with
// LIBGL_ALWAYS_SOFTWARE=1 it measures Mesa's software rasteriser.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/gl_window.h"
#include "render/presentation/palette_presenter.h"

namespace {

using namespace vantrel;

struct PresentFixture {
    std::unique_ptr<GlWindow> window;
    PalettePresenter presenter;
    std::string error;

    explicit PresentFixture(int width, int height) {
        GlWindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.resizable = false;
        window = GlWindow::Create(options, error);
        if (!window) return;
        const char* runDir = std::getenv("VANTREL_RUN_DIR");
        presenter.Initialise(runDir != nullptr ? runDir : VANTREL_DEFAULT_RUN_DIR);
        // A busy scene: every pixel different, so no shortcut helps.
        std::vector<uint8_t> pixels(640 * 360 * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
        presenter.BeginScene();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRasterPos2f(-1.0f, -1.0f);
        glDrawPixels(640, 360, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    ~PresentFixture() { presenter.Release(); }
};

// CPU time of every thread of the process (the software rasteriser's
// threads too), milliseconds: steadier than the wall clock on a busy machine.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_PresentWindow(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    PresentFixture fixture(width, height);
    if (!fixture.window) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    // Third argument 1: the searching quantiser the lookup replaced.
    fixture.presenter.ForceSearchQuantiser(state.range(2) != 0);
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        fixture.presenter.Present(width, height);
        glFinish();
    }
    state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
    state.counters["palette"] = static_cast<double>(fixture.presenter.Palette().entries.size());
    state.counters["lookup"] = fixture.presenter.QuantisesByLookup() ? 1.0 : 0.0;
}
BENCHMARK(BM_PresentWindow)
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Building the lookup cube is part of every start-up.
void BM_PresenterInitialise(benchmark::State& state) {
    PresentFixture fixture(1280, 720);
    if (!fixture.window) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    const char* runDir = std::getenv("VANTREL_RUN_DIR");
    for (auto _ : state) {
        fixture.presenter.Release();
        fixture.presenter.Initialise(runDir != nullptr ? runDir : VANTREL_DEFAULT_RUN_DIR);
        glFinish();
    }
}
BENCHMARK(BM_PresenterInitialise)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
