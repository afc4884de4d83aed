// One whole picture of the game, routed by the mode and screen.
#include <GL/gl.h>

#include <chrono>

#include "app/primitives/ui_draw.h"
#include "audio/music/music_category.h"
#include "audio/music/music_thread.h"
#include "platform/diagnostics/frame_record.h"
#include "render/resources/render_resources.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "ui/frame/click_dispatch.h"
#include "ui/frame/menu_space.h"
#include "ui/frame/world_frame.h"
#include "ui/input/input_state.h"
#include "ui/screens/character_creation.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/front_end.h"
#include "ui/screens/in_game_overlay.h"
#include "ui/screens/world_history_screen.h"

namespace vantrel {

namespace {

// Every drawn frame tells the music thread what fits the player's place and
// hour; "Day" without a game and while a world loads.
void UpdateMusicCategory(const GameSession* session) {
    // Null stands for two cases: no running game, and a world still loading, for which
    // RenderApplicationFrame passes null even if a session object exists.
    if (session == nullptr) {
        MusicThread::SetCategory(kMusicWithoutGame, AmbienceCue{});
        return;
    }
    MusicPlace place;
    place.secondOfDay = static_cast<int>(session->clock.second);
    place.fraction = session->clock.fraction;
    // Outdoors this block is skipped and interiorKind keeps its default, so MusicCategoryFor
    // decides from the hour alone.
    if (const InteriorSpace* inside = session->currentInterior.get()) {
        place.interiorKind = inside->kind;
        if (inside->kind == kSpaceKindBuilding && session->macroWorld != nullptr) {
            const SettlementWorld* settlements = SettlementWorldOf(*session->macroWorld);
            // Either lookup can come back null, for the settlements or for the building;
            // buildingKind then keeps its default and only the interior kind counts.
            const SettlementBuilding* building =
                settlements != nullptr ? settlements->FindBuilding(inside->interior.id) : nullptr;
            if (building != nullptr) place.buildingKind = building->kind;
        }
    }
    MusicThread::SetCategory(MusicCategoryFor(place), AmbienceCue{});
}

// Seconds from the monotonic clock, handed to DrawHud to time the stat bar trails. The starting
// point is arbitrary, so only differences between two readings mean anything; a change of the
// system time does not disturb them.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sets the viewport itself because no world pass has run to do so, and clears depth along with
// colour so that nothing of an earlier picture stays behind.
void ClearEmptyScene() {
    glViewport(0, 0, 640, 360);
    glClearColor(0.035f, 0.045f, 0.055f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The dimmed backdrop of an in-game screen; the world shows through at 10 %
// except on the screens that hide it.
void DrawOverlayBackdrop(const FrontEndState& state) {
    // Texturing, fog or depth testing left on by the world pass would tint or hide the flat quad.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    // Both matrices are replaced, not pushed, so whatever draws next has to set up its own space.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 640.0, 360.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const bool opaque = state.screen == ScreenId::WorldHistory || state.screen == ScreenId::QuestJournal ||
                        state.screen == ScreenId::AvailableWork || state.screen == ScreenId::QuestOffer;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.025f, 0.035f, 0.045f, opaque ? 1.0f : 0.9f);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(640.0f, 0.0f);
    glVertex2f(640.0f, 360.0f);
    glVertex2f(0.0f, 360.0f);
    glEnd();
    glDisable(GL_BLEND);
}

}  // namespace

// Picks exactly one path per frame. The full-picture screens return early and skip the world pass;
// what is left draws the world or an empty scene first and then puts the HUD or a screen over it.
void RenderApplicationFrame(Application& app, FrontEndState& state, const WorldFrameResources& resources) {
    (void)app;  // handed to region actions by the click dispatch, not here
    UpdateMusicCategory(state.mode == AppMode::Loading ? nullptr : state.runningGame.get());
    // Runs ahead of every branch, so the early returns below also start with this frame's regions.
    BeginFrameRegions(state);
    switch (state.mode) {
        case AppMode::MainMenu:
        case AppMode::Paused:
        case AppMode::Loading: DrawFrontEndScreen(state); return;
        default: break;
    }
    if (state.mode == AppMode::CharacterCreation) {
        DrawCharacterCreation(state);
        return;
    }
    // Tested by screen and not by mode, and before the world is drawn, because this screen and the
    // character menu fill the picture themselves.
    if (state.screen == ScreenId::ConfirmJourney) {
        DrawFrontEndScreen(state);
        return;
    }
    if (IsCharacterMenuOpen(state)) {
        DrawCharacterMenu(state);
        return;
    }
    // A conversation hides the world: its screen is the whole picture.
    if (InConversation(state)) {
        DrawConversationScreen(state);
        return;
    }
    if (state.runningGame != nullptr) {
        DrawRunningWorld(*state.runningGame, TheInputState().mouseLookActive, resources);
    } else {
        // Nothing of a world survives its game: a later one starts clean.
        TheRenderResources().ReleaseTerrain();
        ClearEmptyScene();
    }
    if (state.mode == AppMode::Playing && state.runningGame != nullptr) {
        // Leaves before the timer is made, so a hidden HUD adds no "hud" part to the frame record.
        if (resources.hudHidden) return;
        const FramePartTimer timed("hud");
        DrawHud(*state.runningGame, state.hud, SteadySeconds());
        return;
    }
    if (state.mode == AppMode::InGameScreen) {
        // The backdrop must come first: it loads plain 640 x 360 matrices, which would wipe out
        // the menu scale that BeginMenuSpace sets for the text.
        DrawOverlayBackdrop(state);
        BeginMenuSpace();
        if (state.screen == ScreenId::WorldHistory || IsCharacterMenuOpen(state)) {
            DrawBackButton(state);
            if (state.screen == ScreenId::WorldHistory) DrawWorldHistoryScreen(state);
        } else {
            DrawInGameScreenOverlay(state);
        }
    }
}

}  // namespace vantrel
