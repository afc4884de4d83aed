// The arrest demand a play step leaves open, answered on the conversation
// screen the application tick opens; in a generated city, the three answers
// and the prison bed chosen with the keys and the click of a player.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "actors/people/human_entity.h"
#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "core/definitions/object_definitions.h"
#include "devlab/lab_teleport.h"
#include "platform/input/virtual_keys.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "tests/rules/item_test_support.h"
#include "tests/session/residents_city_fixture.h"
#include "tests/support/session_fixture.h"
#include "town/survival/jail_cell.h"
#include "ui/input/input_state.h"
#include "ui/screens/front_end.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

TEST(ApplicationArrest, TheTickOpensTheThreeAnswers) {
    const fs::path dir = fs::temp_directory_path() / ("vantrel_arrest_" + std::to_string(getpid()));
    {
        Application app(ObjectDefinitionRegistry::BuiltIn(), dir / "saves", {}, testing::GameItems(), false, {});
        FrontEndState& state = app.Screens();
        state.runningGame = testing::MakeFlatSession();
        state.mode = AppMode::Playing;
        GameSession& game = *state.runningGame;
        game.refinement.jail.cases[3].offences = 3;
        game.refinement.jail.pendingArrestCase = 3;
        game.economy.gold = 150;
        app.Tick(0.05f, 0.0f, 0.0f);
        ASSERT_EQ(state.mode, AppMode::InGameScreen);
        ASSERT_EQ(state.screen, ScreenId::Conversation);
        const std::vector<MenuOption> rows = BuildMenuOptions(state);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].label, "Resist arrest");
        EXPECT_EQ(rows[1].label, "Pay fine - 150 gold");
        EXPECT_TRUE(rows[1].enabled);  // exactly the fine
        EXPECT_EQ(rows[2].label, "Go to jail");
        HandleMenuCommand(state, MenuCommand::Down);
        HandleMenuCommand(state, MenuCommand::Down);
        EXPECT_EQ(state.selection, 2u);
        HandleMenuCommand(state, MenuCommand::Down);
        EXPECT_EQ(state.selection, 0u);
    }
    fs::remove_all(dir);
}

// A windowless shell running the game, fed the events the window would send.
struct KeyedGame {
    testing::ResidentsCity city;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vantrel_arrest_city_" + std::to_string(getpid()));
    GameShell shell;

    KeyedGame() {
        shell.app = std::make_unique<Application>(ObjectDefinitionRegistry::BuiltIn(), dir / "saves",
                                                  Application::Logger{}, testing::GameItems(), false,
                                                  Application::SeedSource{});
        FrontEndState& state = Screens();
        Lab::InstallTeleport(*city.session);  // as a game starting in the application has it
        state.runningGame = std::move(city.session);
        state.mode = AppMode::Playing;
        ResetInputState(state);
    }
    ~KeyedGame() {
        shell.app.reset();
        std::filesystem::remove_all(dir);
    }

    FrontEndState& Screens() { return shell.app->Screens(); }
    GameSession& Game() { return *Screens().runningGame; }

    void Key(int virtualKey, int times = 1) {
        for (int i = 0; i < times; ++i) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFromVirtualKey(virtualKey));
            HandleWindowEvent(shell, event);
            event.type = SDL_KEYUP;
            event.key.state = SDL_RELEASED;
            HandleWindowEvent(shell, event);
        }
    }
    // A left click in the middle of the picture: in play it takes the mouse
    // for looking.
    void ClickIntoPlay() {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = shell.clientWidth / 2;
        event.button.y = shell.clientHeight / 2;
        HandleWindowEvent(shell, event);
        event.type = SDL_MOUSEBUTTONUP;
        HandleWindowEvent(shell, event);
    }

    // A strike on the city's faction, and the player put beside one of its
    // living guards; the next tick brings the demand.
    void ConfrontedByAGuard(uint64_t faction) {
        GameSession& s = Game();
        s.NoteStrikeOnHuman(faction);
        s.SyncResidents(false);
        HumanEntity* guard = nullptr;
        for (const auto& [key, id] : s.level.trackedHumans) {
            auto* person = dynamic_cast<HumanEntity*>(s.CurrentWorld().FindEntity(id));
            if (guard == nullptr && person != nullptr && person->IsGuard() && person->health > 0 &&
                person->identity.settlementFactionId == faction)
                guard = person;
        }
        ASSERT_NE(guard, nullptr);
        WorldPosition at = guard->position;
        at.localX += 0.8f;
        ASSERT_TRUE(at.Normalize());
        at.localY = s.world.groundHeight(at) + kPlayerStandingHeight;
        s.CurrentWorld().FindEntity(s.ActivePlayerEntityId())->SetPosition(at);
        shell.app->Tick(0.05f, 0.0f, 0.0f);
        ASSERT_EQ(Screens().mode, AppMode::InGameScreen);
        ASSERT_EQ(Screens().screen, ScreenId::Conversation);
        ASSERT_EQ(s.refinement.jail.pendingArrestCase, faction);
    }
};

TEST(ApplicationArrestCity, TheThreeAnswersAndThePrisonBedByKeys) {
    KeyedGame keyed;
    GameSession& s = keyed.Game();
    FrontEndState& state = keyed.Screens();
    const uint64_t faction = keyed.city.City().factionId;
    const uint64_t castle = keyed.city.City().lordKeepId;
    ASSERT_NE(faction, 0u);
    s.clock.second = 12 * 3600;
    s.SyncResidents(false);
    JailCases& jail = s.refinement.jail;

    // Down once: "Pay fine - 50 gold".
    s.economy.gold = 80;
    keyed.ConfrontedByAGuard(faction);
    keyed.Key(vk::kDown);
    keyed.Key(vk::kReturn);
    EXPECT_EQ(s.statusMessage, "Fine paid. Case resolved.");
    EXPECT_EQ(s.economy.gold, 30u);
    EXPECT_EQ(jail.cases.count(faction), 0u);
    EXPECT_EQ(state.mode, AppMode::Playing);

    // Down twice: "Go to jail"; then E on the cell's prison bed, and the
    // sentence confirmed on the bed's screen.
    keyed.ConfrontedByAGuard(faction);
    keyed.Key(vk::kDown, 2);
    keyed.Key(vk::kReturn);
    EXPECT_EQ(state.mode, AppMode::Playing);
    ASSERT_TRUE(s.currentInterior);
    EXPECT_EQ(s.CurrentSpaceKey(), (SpaceKey{kSpaceKindBuilding, castle}));
    ASSERT_EQ(jail.cases.at(faction).state, JailCaseState::Jailed);
    Entity& body = *s.CurrentWorld().FindEntity(s.ActivePlayerEntityId());
    const WorldPosition bed = s.beds.at(PrisonBedId(castle)).position;
    const double dx = bed.localX - body.position.localX;
    const double dz = bed.localZ - body.position.localZ;
    body.SetYaw(static_cast<float>(std::atan2(dx, -dz) * 57.29577951308232));
    body.pitch = static_cast<float>(std::atan2(body.position.localY - (bed.localY + 0.18), std::hypot(dx, dz)) *
                                    57.29577951308232);
    keyed.ClickIntoPlay();
    keyed.Key('E');
    ASSERT_EQ(state.screen, ScreenId::Sleep) << s.statusMessage;
    ASSERT_TRUE(s.IsAtPrisonBed());
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, "Serve 1 year(s) - confirm sentence");
    const int64_t jailedDay = s.clock.day;
    keyed.Key(vk::kReturn);
    EXPECT_EQ(s.statusMessage, "Sentence served. You have been released.");
    EXPECT_EQ(s.clock.day, jailedDay + 360);
    EXPECT_FALSE(s.currentInterior);
    EXPECT_EQ(jail.cases.count(faction), 0u);
    EXPECT_EQ(state.mode, AppMode::Playing);

    // Return at once: "Resist arrest", and the city turns hostile.
    keyed.ConfrontedByAGuard(faction);
    keyed.Key(vk::kReturn);
    EXPECT_EQ(jail.cases.at(faction).state, JailCaseState::Resisted);
    EXPECT_EQ(jail.pendingArrestCase, 0u);
    EXPECT_TRUE(s.IsFactionHostile(faction));
    EXPECT_EQ(state.mode, AppMode::Playing);
}

// The move into the cell fails after the player was taken back to where
// they stood (the Lab's teleport idles the player, ending the conversation,
// whenever it restores the prior location): the demand stays answerable.
TEST(ApplicationArrestCity, AFailedMoveToTheCellLeavesTheDemandAnswerable) {
    KeyedGame keyed;
    GameSession& s = keyed.Game();
    FrontEndState& state = keyed.Screens();
    const uint64_t faction = keyed.city.City().factionId;
    s.clock.second = 12 * 3600;
    s.SyncResidents(false);
    bool failed = false;
    s.teleportHook = [real = s.teleportHook, &failed](GameSession& game, const SpaceKey& to, const WorldPosition& at,
                                                      const Vec3& facing, bool exact, std::string& message) {
        if (std::exchange(failed, true)) return real(game, to, at, facing, exact, message);
        const Entity& body = *game.world.FindEntity(game.playerId);
        std::string restored;
        EXPECT_TRUE(real(game, SpaceKey{}, body.position, Vec3{body.pitch, body.yaw, body.roll}, true, restored))
            << restored;
        message = "Cannot enter destination; restoring prior location.";
        return false;
    };
    s.economy.gold = 80;
    keyed.ConfrontedByAGuard(faction);
    keyed.Key(vk::kDown, 2);
    keyed.Key(vk::kReturn);
    EXPECT_EQ(s.statusMessage, "Cannot enter destination; restoring prior location.");
    EXPECT_FALSE(s.currentInterior);
    ASSERT_EQ(state.screen, ScreenId::Conversation);
    EXPECT_EQ(s.refinement.jail.pendingArrestCase, faction);

    // Up once: "Pay fine - 50 gold", answered.
    keyed.Key(vk::kUp);
    keyed.Key(vk::kReturn);
    EXPECT_EQ(s.statusMessage, "Fine paid. Case resolved.");
    EXPECT_EQ(s.refinement.jail.cases.count(faction), 0u);
    EXPECT_EQ(state.mode, AppMode::Playing);
}

}  // namespace
}  // namespace vantrel
