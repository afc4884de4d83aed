#pragma once

// A windowless game shell with a running game, fed the events its window
// would send: keys go through the window procedure, so the front end's own
// key table, screens and commands answer them as in play. Its saves folder
// is a folder of the test's own, removed with it.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "core/definitions/object_definitions.h"
#include "platform/input/virtual_keys.h"
#include "save/slots/save_slots.h"
#include "session/game_session.h"
#include "tests/rules/item_test_support.h"
#include "ui/input/input_state.h"
#include "ui/screens/front_end.h"

namespace vantrel::testing {

// A press and release of the key, as the window procedure gets them.
inline void PressKey(GameShell& shell, int virtualKey) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFromVirtualKey(virtualKey));
    HandleWindowEvent(shell, event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    HandleWindowEvent(shell, event);
}

struct KeyedShell {
    std::filesystem::path dir;
    GameShell shell;

    // `name` makes the folder the test's own; loads build worlds with their
    // terrain when `terrain` is set. Play starts once a game is handed in.
    KeyedShell(const std::string& name, bool terrain)
        : dir(std::filesystem::temp_directory_path() / ("vantrel_" + name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir);
        shell.app =
            std::make_unique<Application>(ObjectDefinitionRegistry::BuiltIn(), dir / "saves", Application::Logger{},
                                          GameItems(), terrain, Application::SeedSource{});
    }
    KeyedShell(const KeyedShell&) = delete;
    KeyedShell& operator=(const KeyedShell&) = delete;
    ~KeyedShell() {
        shell.app.reset();
        std::filesystem::remove_all(dir);
    }

    FrontEndState& Screens() { return shell.app->Screens(); }
    GameSession& Game() { return *Screens().runningGame; }
    std::filesystem::path Slot(int slot) { return SaveSlotPath(dir / "saves", slot); }

    // `game` becomes the running game, in play.
    void Play(std::unique_ptr<GameSession> game) {
        FrontEndState& state = Screens();
        state.runningGame = std::move(game);
        state.mode = AppMode::Playing;
        ResetInputState(state);
    }

    // A press and release of the key, `times` times.
    void Key(int virtualKey, int times = 1) {
        for (int i = 0; i < times; ++i) PressKey(shell, virtualKey);
    }

    // Esc, SAVE GAME, the slot's row and Enter; then back to play. The
    // status line the save screen showed.
    std::string SaveFromThePauseMenu(int slot) {
        Key(vk::kEscape);
        EXPECT_EQ(Screens().screen, ScreenId::Paused);
        Key(vk::kDown);
        Key(vk::kReturn);
        EXPECT_EQ(Screens().screen, ScreenId::SaveGame);
        Key(vk::kDown, slot - 1);
        Key(vk::kReturn);
        const std::string status = Screens().statusMessage;
        Key(vk::kEscape, 2);
        EXPECT_EQ(Screens().mode, AppMode::Playing);
        return status;
    }

    // Esc, LOAD GAME, the slot's row and Enter.
    void LoadFromThePauseMenu(int slot) {
        Key(vk::kEscape);
        Key(vk::kDown, 2);
        Key(vk::kReturn);
        ASSERT_EQ(Screens().screen, ScreenId::LoadGame);
        Key(vk::kDown, slot - 1);
        Key(vk::kReturn);
    }
};

}  // namespace vantrel::testing
