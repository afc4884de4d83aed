// The loading callback: keeps the window alive while a world builds on the
// main thread, and cancels the build on Esc or a closed window.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "audio/engine/audio.h"
#include "devlab/lab_teleport.h"
#include "devlab/test_controls.h"
#include "platform/diagnostics/startup_diagnostics.h"
#include "render/effects/impact_effect.h"
#include "render/effects/visual_effects.h"
#include "render/resources/render_resources.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "streaming/streamer/tile_streamer.h"
#include "ui/frame/world_frame.h"
#include "ui/input/input_state.h"
#include "ui/screens/world_build.h"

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
    TheTestControlPanel().open = false;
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

void ReportFinishing(uint64_t step, double fraction) {
    if (GenerationProgress* sink = CurrentGenerationProgress()) {
        sink->stage = "Finishing graphics uploads";
        sink->total = 1;
        sink->step = step;
        sink->fraction = std::max(sink->fraction, fraction * sink->scale);
        if (sink->callback) sink->callback(*sink);
    }
}

// The effects a level shows (flames, impacts, overlays) live with its World;
// the strikes and projectiles of the session reach the current level's.
void InstallEffects(GameSession& session) {
    if (session.world.effects == nullptr) session.world.effects = std::make_unique<EffectsBlock>();
    GameSession* game = &session;
    const auto current = [game]() -> EffectsBlock* {
        World& level = game->CurrentWorld();
        if (level.effects == nullptr) level.effects = std::make_unique<EffectsBlock>();
        return dynamic_cast<EffectsBlock*>(level.effects.get());
    };
    session.effectHooks.spawn = [current](int kind, const WorldPosition& position, float scale, int orientation,
                                          const Vec3& vector) {
        if (EffectsBlock* effects = current()) effects->Spawn(kind, position, scale, orientation, vector);
    };
    session.effectHooks.overlay = [current](int kind, bool rising) {
        if (EffectsBlock* effects = current()) effects->PushOverlay(kind, rising ? 1 : 0);
    };
    session.effectHooks.impact = [game](const WorldPosition& origin, const RayHit& hit, int kind) {
        SpawnImpactEffect(game->CurrentWorld(), origin, hit, kind);
    };
    session.effectHooks.clear = [current] {
        if (EffectsBlock* effects = current()) effects->Clear();
    };
}

// The last step of every world build: the GPU side has everything it needs
// and the tile worker takes over the streaming.
void FinalizeWorldGraphics(GameSession& session, const WorldFrameResources& frame) {
    RenderResources& gpu = TheRenderResources();
    LogStartupDiagnostic("Graphics finalization begin", SessionDiagnosticCounters(session, gpu.TileTextureCount()));
    InstallEffects(session);
    // The step moves the listener to the player every step.
    session.listenerHook = [](const World& level, const WorldPosition& position, float yaw) {
        Audio::SetListener(&level, position, yaw);
    };
    session.stopSoundsHook = [] { Audio::StopAll(); };
    // The jail moves the player into the cell and out with the Lab's teleport.
    Lab::InstallTeleport(session);
    gpu.PrepareInitialTerrain(session.streamer);
    ReportFinishing(0, 0.98);
    glFinish();
    if (glGetError() != GL_NO_ERROR) {
        throw std::runtime_error("Graphics finalization failed; see startup-diagnostics.log");
    }
    if (session.streamer.Macro() != nullptr && session.streamer.ResidentTiles().size() != gpu.TileTextureCount()) {
        throw std::runtime_error("Incomplete initial terrain texture set");
    }
    if (session.currentInterior != nullptr) {
        session.streamer.Pause();
    } else if (const Entity* player = session.world.FindEntity(session.playerId)) {
        session.streamer.UpdateFocus(player->position);
    }
    // Two pictures of the world drawn here and never shown: the software
    // rasteriser compiles its shader variants and the far landscape its
    // display lists now, behind the loading screen, instead of in the
    // first frames of play. The rasteriser's second picture still takes
    // fresh working memory (half again as slow as the ones after it), so
    // that one is drawn here too.
    for (int picture = 0; picture < 2; ++picture) {
        DrawRunningWorld(session, false, frame);
        glFinish();
    }
    ReportFinishing(1, 0.99);
    LogStartupDiagnostic("Graphics finalization complete", SessionDiagnosticCounters(session, gpu.TileTextureCount()));
}

}  // namespace

void InstallLoadingCallbacks(GameShell& shell) {
    auto state = std::make_shared<LoadingCallbackState>();
    state->shell = &shell;
    shell.app->Screens().progress.callback = [state](const GenerationProgress& progress) {
        OnLoadingProgress(*state, progress);
    };
    GameShell* owner = &shell;
    shell.app->Screens().services.finishWorld = [owner](GameSession& session) {
        FinalizeWorldGraphics(session, WorldFrameResources{owner->presenter.get(), owner->sky.get()});
    };
}

}  // namespace vantrel
