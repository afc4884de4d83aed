// The loading callback: keeps the window alive while a world builds on the
// main thread, and cancels the build on Esc or a closed window.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "platform/diagnostics/startup_diagnostics.h"
#include "session/game_session.h"
#include "ui/input/input_state.h"

namespace vantrel {

namespace {

struct LoadingCallbackState {
    GameShell* shell = nullptr;
    int64_t lastRedrawMs = 0;
    std::string lastStage;
    uint64_t lastStep = ~uint64_t{0};
};

int64_t TickCountMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void OnLoadingProgress(LoadingCallbackState& self, const GenerationProgress& progress) {
    GameShell& shell = *self.shell;
    shell.resetFlag = true;
    SetMouseLook(false);
    PumpWindowEvents(shell);
    if (!shell.appRunning || shell.app->Screens().cancelRequested) throw GenerationCancelled();
    if (progress.stage != self.lastStage || progress.step != self.lastStep) {
        LogStartupDiagnostic("Loading " + progress.stage + " " + std::to_string(progress.step) + "/" +
                             std::to_string(progress.total) + " " +
                             std::to_string(static_cast<int32_t>(progress.fraction * 100.0)) + "%");
        self.lastStage = progress.stage;
        self.lastStep = progress.step;
    }
    const int64_t now = TickCountMs();
    if (now - self.lastRedrawMs <= 32 && progress.fraction < 1.0) return;
    shell.app->RenderFrame();
    PresentFrame(shell);
    self.lastRedrawMs = now;
}

// The last step of every world build: the GPU side has everything it needs.
void FinalizeWorldGraphics(GameSession& session) {
    (void)session;
    LogStartupDiagnostic("Graphics finalization begin");
    if (GenerationProgress* sink = CurrentGenerationProgress()) {
        sink->stage = "Finishing graphics uploads";
        sink->total = 1;
        sink->step = 0;
        sink->fraction = std::max(sink->fraction, 0.98 * sink->scale);
        if (sink->callback) sink->callback(*sink);
    }
    glFinish();
    if (glGetError() != GL_NO_ERROR) {
        throw std::runtime_error("Graphics finalization failed; see startup-diagnostics.log");
    }
    if (GenerationProgress* sink = CurrentGenerationProgress()) {
        sink->stage = "Finishing graphics uploads";
        sink->total = 1;
        sink->step = 1;
        sink->fraction = std::max(sink->fraction, 0.99 * sink->scale);
        if (sink->callback) sink->callback(*sink);
    }
    LogStartupDiagnostic("Graphics finalization complete");
}

}  // namespace

void InstallLoadingCallbacks(GameShell& shell) {
    auto state = std::make_shared<LoadingCallbackState>();
    state->shell = &shell;
    shell.app->Screens().progress.callback = [state](const GenerationProgress& progress) {
        OnLoadingProgress(*state, progress);
    };
    shell.app->Screens().services.finishWorld = [](GameSession& session) { FinalizeWorldGraphics(session); };
}

}  // namespace vantrel
