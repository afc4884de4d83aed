// Pausing a game in play, by the window's own events: whatever the player
// was doing with the mouse ends, so that a button let go behind the pause
// menu (or in another window) leaves nothing held for the resumed game.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "actors/player/player_entity.h"
#include "actors/player/weapon_projectile.h"
#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "core/definitions/object_definitions.h"
#include "platform/input/virtual_keys.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/app/shell/keyed_shell.h"
#include "tests/rules/item_test_support.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"
#include "ui/input/input_state.h"
#include "ui/screens/front_end.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Gives every material a single opaque grey pixel, four bytes for a 1 by 1 picture, so the tile
// worker can start without loading any terrain art.
std::shared_ptr<const TerrainMaterialSet> Materials() {
    auto set = std::make_shared<TerrainMaterialSet>();
    for (TerrainPixels& t : set->materials) {
        t.width = 1;
        t.height = 1;
        t.pixels = {90, 90, 90, 255};
    }
    return set;
}

// A windowless shell playing a flat game with a bow and arrows in hand and
// the tile worker running, fed the events the window would send.
struct PlayedGame {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("vantrel_pause_" + std::to_string(getpid()));
    MacroWorld macro{5, 1, true, 1};  // outlives the worker that reads it
    GameShell shell;

    // The order matters: Game() dereferences runningGame, so the session is set before anything
    // touches it, and the worker starts only once the macro world is set.
    PlayedGame() {
        testing::LoadShippedCharacterArtOnce();
        shell.app = std::make_unique<Application>(ObjectDefinitionRegistry::BuiltIn(), dir / "saves",
                                                  Application::Logger{}, testing::GameItems(), false,
                                                  Application::SeedSource{});
        FrontEndState& state = Screens();
        state.runningGame = testing::MakeFlatSession();
        GameSession& s = Game();
        s.playerId = CreatePlayerEntity(s.world);
        WorldPosition p;
        p.localY = kPlayerStandingHeight;
        s.world.FindEntity(s.playerId)->SetPosition(p);
        std::string error;
        EXPECT_TRUE(s.GiveItem("arrow", 20, error)) << error;
        EXPECT_TRUE(s.GiveItem("bow", 1, error)) << error;
        // The bow is equipped by slot, so its slot is looked up through the definition of each
        // item held.
        for (const InventoryEntry& entry : s.inventory.List()) {
            if (s.itemStore.Find(entry.id)->definitionId != "bow") continue;
            EXPECT_TRUE(s.EquipFromSlot(entry.slot));
        }
        s.weaponDrawn = true;
        s.streamer.SetMacroWorld(&macro);
        s.streamer.StartWorker(Materials());
        state.mode = AppMode::Playing;
        // The input state is reached through a global accessor, so a button or mouse-look left by
        // an earlier test must be cleared here.
        ResetInputState(state);
    }
    ~PlayedGame() {
        // Stops a worker still running before the session and the macro world go. The check is
        // needed because Game() dereferences the running game.
        if (Screens().runningGame) Game().streamer.StopWorker();
        shell.app.reset();
        fs::remove_all(dir);
    }

    FrontEndState& Screens() { return shell.app->Screens(); }
    GameSession& Game() { return *Screens().runningGame; }

    void Key(int virtualKey) { testing::PressKey(shell, virtualKey); }
    void Button(bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = shell.clientWidth / 2;
        event.button.y = shell.clientHeight / 2;
        HandleWindowEvent(shell, event);
    }
    void Window(uint8_t what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        HandleWindowEvent(shell, event);
    }
    // Mouse-look on, then the bow drawn for half a second.
    void DrawTheBow() {
        // The first click only takes the mouse for looking. It is the second press, below, that
        // starts the draw.
        Button(true);
        Button(false);
        ASSERT_TRUE(TheInputState().mouseLookActive);
        Button(true);
        ASSERT_EQ(Game().combat.state, PlayerActionState::Drawing);
        // Ten ticks of 0.05 make the half second. The button is still down on return, so the
        // callers pause in the middle of a draw.
        for (int i = 0; i < 10; ++i) shell.app->Tick(0.05f, 0.0f, 0.0f);
    }
    size_t Arrows() {
        size_t n = 0;
        // Retired entities can still be in the list, so only projectiles not yet retired count.
        for (const auto& e : Game().world.Entities())
            n += !e->retired && dynamic_cast<const WeaponProjectile*>(e.get()) != nullptr ? 1 : 0;
        return n;
    }
};

TEST(ApplicationPause, EscWithTheBowDrawnLoosesNothingOnResume) {
    PlayedGame played;
    GameSession& s = played.Game();
    FrontEndState& state = played.Screens();
    played.DrawTheBow();
    played.Key(vk::kEscape);
    ASSERT_EQ(state.mode, AppMode::Paused);
    // The hold must end with the pause itself: the release sent below reaches the menu, not the
    // game.
    EXPECT_FALSE(s.combat.attackHeld);
    EXPECT_EQ(s.combat.state, PlayerActionState::Ready);
    EXPECT_FALSE(s.streamer.HasWorker());
    played.Button(false);  // let go on the pause menu
    played.Key(vk::kEscape);
    ASSERT_EQ(state.mode, AppMode::Playing);
    // One second of play, twice the length of the draw, so an arrow loosed a little after resuming
    // would be counted too.
    for (int i = 0; i < 20; ++i) played.shell.app->Tick(0.05f, 0.0f, 0.0f);
    EXPECT_EQ(played.Arrows(), 0u);
    EXPECT_EQ(s.combat.state, PlayerActionState::Ready);
}

// Unlike the Esc test, no release is sent after the bow is drawn, as when the button is let go
// over another window. Losing focus alone has to end the draw.
TEST(ApplicationPause, AltTabLeavesNoAttackHeld) {
    PlayedGame played;
    GameSession& s = played.Game();
    FrontEndState& state = played.Screens();
    played.DrawTheBow();
    played.Window(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_EQ(state.mode, AppMode::Paused);
    EXPECT_FALSE(TheInputState().mouseLookActive);
    EXPECT_FALSE(s.combat.attackHeld);
    EXPECT_EQ(s.combat.state, PlayerActionState::Ready);
    EXPECT_FALSE(s.streamer.HasWorker());
    played.Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Regaining focus does not resume the game. If it did, this Esc would pause it again and the
    // next assertion would fail.
    played.Key(vk::kEscape);
    ASSERT_EQ(state.mode, AppMode::Playing);
    // Back in play, the next press draws afresh.
    played.Button(true);
    played.Button(false);
    // Focus loss ended mouse-look, so the click before this one only takes the mouse back, and
    // this press draws the bow.
    played.Button(true);
    EXPECT_EQ(s.combat.state, PlayerActionState::Drawing);
}

}  // namespace
}  // namespace vantrel
