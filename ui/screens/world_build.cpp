// The shared start and end of every world build: new games, loaded games and
// journeys all pass through here.
#include "ui/screens/world_build.h"

#include <algorithm>
#include <stdexcept>

#include "audio/engine/audio.h"
#include "core/progress/generation_progress.h"
#include "platform/diagnostics/startup_diagnostics.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "streaming/worker/tile_prep_worker.h"
#include "ui/screens/front_end.h"
#include "ui/screens/travel/travel_map.h"

namespace vantrel {

namespace {

// Tells the sink of the build under way, when there is one, that the world
// stands ready.
void ReportWorldReady() {
    GenerationProgress* sink = CurrentGenerationProgress();
    if (sink == nullptr) return;
    sink->stage = "World ready";
    sink->step = 1;
    sink->total = 1;
    sink->fraction = std::max(sink->fraction, sink->scale);
    if (sink->callback) sink->callback(*sink);
}

}  // namespace

DiagnosticCounters SessionDiagnosticCounters(GameSession& game, uint64_t textures) {
    DiagnosticCounters counters;
    counters.tiles = game.streamer.ResidentTiles().size();
    for (const auto& [coord, tile] : game.streamer.ResidentTiles()) {
        if (tile.heightMesh != nullptr) ++counters.meshes;
        for (const TileFloraLayer& layer : tile.flora) counters.foliage += layer.instances.size();
        counters.rocks += tile.rocks.size();
    }
    if (const TilePrepWorker* worker = game.streamer.Worker()) {
        const TilePrepStats stats = worker->Stats();
        counters.queued = stats.queued;
        counters.prepared = stats.prepared;
        counters.generating = stats.generating ? 1 : 0;
    }
    counters.entities = game.CurrentWorld().LiveEntityCount();
    counters.textures = textures;
    return counters;
}

void BeginLoadingWorld(FrontEndState& state) {
    Audio::StopAll();
    LogStartupDiagnostic("Loading begin");
    GenerationProgress& progress = state.progress;
    progress.scale = state.services.finishWorld ? 0.9 : 1.0;
    progress.fraction = 0.0;
    progress.step = 0;
    progress.total = 1;
    progress.stage = "Preparing your world";
    state.mode = AppMode::Loading;
    state.screen = ScreenId::LoadingWorld;
    if (progress.callback) progress.callback(progress);
}

void FinishWorldBuild(FrontEndState& state, std::unique_ptr<GameSession> game) {
    LogStartupDiagnostic("CPU world finalization complete", SessionDiagnosticCounters(*game));
    state.progress.scale = 1.0;
    if (state.services.finishWorld) state.services.finishWorld(*game);
    if (state.prepareOnly) {
        // The prepared world must be one that could be saved the moment play
        // begins; a world that would not survive its own save is rejected now.
        if (state.services.items == nullptr) throw std::runtime_error("No item registry to check the world against");
        SavedGame snapshot;
        game->CaptureSavedGame(snapshot);
        std::string message;
        if (!snapshot.Validate(message, *state.services.items)) throw std::runtime_error(message);
        game->streamer.StopWorker();
        ReportWorldReady();
        state.preparedGame = std::move(game);
        return;
    }
    ReportWorldReady();
    state.runningGame = std::move(game);
    EnterPlay(state);
    LogStartupDiagnostic("Gameplay published", SessionDiagnosticCounters(*state.runningGame));
}

void EnterPlay(FrontEndState& state) {
    // A new game starts with the whole map in view and no message waiting;
    // the menu's pages and cursors are kept. Quest ids start over in every
    // game, so a quest tracked in the last one would name another here.
    ResetTravelMap(state.travelMap);
    state.characterMenu.trackedQuestId = 0;
    state.characterMenu.equipmentView = false;
    state.characterMenu.messageOpen = false;
    state.characterMenu.messageScroll = 0;
    state.characterMenu.message.clear();
    state.screen = ScreenId::Inventory;
    state.mode = AppMode::Playing;
    state.statusMessage.clear();
}

}  // namespace vantrel
