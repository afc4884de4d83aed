#include "devlab/lab_teleport_runner.h"

#include <GL/gl.h>

#include <exception>

#include "core/progress/generation_progress.h"
#include "devlab/lab_destinations.h"
#include "devlab/lab_state.h"
#include "render/resources/render_resources.h"
#include "render/scene/first_person_view.h"
#include "render/text/bitmap_font.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"

namespace vantrel::Lab {

namespace {

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

TeleportScreenHooks& TheTeleportScreenHooks() {
    static TeleportScreenHooks hooks;
    return hooks;
}

void TeleportProgress(const GenerationProgress& progress) {
    const TeleportScreenHooks& hooks = TheTeleportScreenHooks();
    // Input that arrives meanwhile is dropped: the Lab is busy.
    Run(hooks.pumpMessages);
    if (!hooks.beginScene) return;
    hooks.beginScene();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glClearColor(0.02f, 0.025f, 0.03f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 640.0, 360.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const BitmapFont& font = TheUiFonts().small;
    DrawBitmapText(font, 30, 130, 0.75f, 0.79f, 0.77f, "Developer Lab - preparing destination");
    DrawBitmapText(font, 30, 155, 0.75f, 0.79f, 0.77f, progress.stage);
    Run(hooks.present);
}

bool RunTeleport(LabState& lab, GameSession* game, bool returnToPrevious, bool inside, bool nearest) {
    if (game == nullptr) return false;
    lab.busy = true;
    bool ok = false;
    {
        GenerationProgress progress;
        progress.callback = TeleportProgress;
        const ProgressSinkScope scope(&progress);
        try {
            ok = returnToPrevious ? ReturnToPreviousLocation(lab, *game) : GoToDestination(lab, *game, inside, nearest);
            // A move that failed after its load went back to where the
            // player stood and loaded the whole neighbourhood there, tiles
            // still streaming in among them: whatever the outcome, every
            // resident tile gets its terrain before the next frame draws it.
            TheRenderResources().PrepareInitialTerrain(game->streamer);
            if (game->currentInterior) game->streamer.Pause();
            TheFirstPersonView().Update(FirstPersonFacts{}, 0.0f, false);
        } catch (const std::exception& e) {
            lab.message = e.what();
            ok = false;
        }
    }
    lab.busy = false;
    Run(TheTeleportScreenHooks().afterTeleport);
    return ok;
}

}  // namespace vantrel::Lab
