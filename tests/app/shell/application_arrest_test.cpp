// The arrest demand a play step leaves open, answered on the conversation
// screen the application tick opens; in a generated city, the three answers
// and the prison bed chosen with the keys and the click of a player; and in
// a new game's village whose lord's keep lies far off, each answer followed
// by the frames the game draws.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actors/people/human_entity.h"
#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "core/definitions/object_definitions.h"
#include "devlab/lab_state.h"
#include "devlab/lab_teleport.h"
#include "devlab/lab_teleport_runner.h"
#include "platform/input/virtual_keys.h"
#include "render/resources/render_resources.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/portal_entity.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/app/shell/keyed_shell.h"
#include "tests/app/shell/private_run_folder.h"
#include "tests/rules/item_test_support.h"
#include "tests/session/residents_city_fixture.h"
#include "tests/support/session_fixture.h"
#include "town/survival/jail_cell.h"
#include "ui/input/input_state.h"
#include "ui/screens/conversation_screen.h"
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

// A windowless shell running the city's game, fed the events the window
// would send.
struct KeyedGame : testing::KeyedShell {
    testing::ResidentsCity city;

    KeyedGame() : KeyedShell("arrest_city", false) {
        Lab::InstallTeleport(*city.session);  // as a game starting in the application has it
        Play(std::move(city.session));
    }
    // The game goes before the city whose places it was built on.
    ~KeyedGame() { shell.app.reset(); }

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

// The real game shell in a hidden window of this process, a new game of
// the seed built behind its loading screen, and the events a keyboard and
// mouse send, pushed through SDL's queue to the game's own frame loop.
class ShellGame {
public:
    explicit ShellGame(uint64_t seed) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // Held for the process, so that the leak checker at exit can still
        // name the system libraries.
        static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)held;
        dir_ = testing::MakePrivateRunFolder(VANTREL_TEST_RUN_DIR, "arrest_shell", {"graphics.hm", "saves"});
        std::ofstream(dir_ / "graphics.hm") << "0\n";  // no far landscape: a shorter build
        StartupOptions options;
        options.folder = dir_;
        options.windowed = true;
        options.hiddenWindow = true;
        options.showDialogs = false;
        shell_ = StartGameShell(options, exitCode_);
        if (!shell_) return;
        State().services.seedSource = [seed] { return seed; };
        Press(vk::kReturn);  // NEW GAME
        for (char c : std::string("Mira Vell")) {
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            event.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            event.text.text[0] = c;
            SDL_PushEvent(&event);
        }
        for (int i = 0; i < 8 && State().mode == AppMode::CharacterCreation; ++i) Press(vk::kReturn);
    }
    ~ShellGame() {
        shell_.reset();
        std::filesystem::remove_all(dir_);
    }

    bool Started() const { return shell_ && State().mode == AppMode::Playing && State().runningGame; }
    int ExitCode() const { return exitCode_; }
    FrontEndState& State() const { return shell_->app->Screens(); }
    GameSession& Game() const { return *State().runningGame; }
    Entity& Body() const { return *Game().CurrentWorld().FindEntity(Game().ActivePlayerEntityId()); }
    std::string Log() const {
        std::ifstream in(dir_ / "world-chapter15.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Loop passes until one has drawn a frame.
    void Frame() {
        for (int i = 0; i < 100000; ++i) {
            const int64_t before = shell_->frameClock;
            ASSERT_TRUE(RunFramePass(*shell_));
            if (shell_->frameClock != before) return;
        }
        FAIL() << "no frame drawn";
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Key(int virtualKey, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFromVirtualKey(virtualKey));
        SDL_PushEvent(&event);
    }
    // A press and release, then a frame to handle them.
    void Press(int virtualKey, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Key(virtualKey, true);
            Key(virtualKey, false);
            Frame();
        }
    }
    // In play after a screen: the click in the middle of the picture that
    // takes the mouse for looking again.
    void TakeMouse() {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = shell_->clientWidth / 2;
            event.button.y = shell_->clientHeight / 2;
            SDL_PushEvent(&event);
        }
        Frame();
    }
    // The body turned to look at a point (as the mouse would turn it).
    void LookAt(const WorldPosition& at) {
        Entity& body = Body();
        const double dx = at.WorldX() - body.position.WorldX();
        const double dz = at.WorldZ() - body.position.WorldZ();
        body.SetYaw(static_cast<float>(std::atan2(dx, -dz) * 57.29577951308232));
        body.pitch =
            static_cast<float>(std::atan2(body.position.localY - at.localY, std::hypot(dx, dz)) * 57.29577951308232);
    }
    // The Lab's move (its window's "Return to Previous Location" with the
    // point set), as its button runs it.
    bool LabMove(const WorldPosition& to) {
        LabState& lab = TheLabState();
        lab.returnPoint = LabReturnPoint{SpaceKey{}, to, {0.0f, 0.0f, 0.0f}};
        lab.hasReturnPoint = true;
        const bool moved = Lab::RunTeleport(lab, &Game(), true, false, false);
        Frame();
        return moved;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<GameShell> shell_;
    int exitCode_ = -1;
};

// A village of seed 20261215 ruled from a keep 1,040 units away: the guards
// take the player there, and every answer moves the player to ground loaded
// at once around it, which the next frame draws. The answers' screens rest
// the tile worker, so the frame after them builds the ground as after a
// load; the same move made while the worker streams (the session's teleport
// called between two frames of play) is drawn by the very next frame too.
TEST(GameShellArrest, EachAnswerInAVillageFarFromItsKeepPlaysOnOutdoors) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    ShellGame game(20261215);
    ASSERT_TRUE(game.Started()) << game.ExitCode() << " " << game.State().statusMessage;
    const SettlementWorld& settlements = *SettlementWorldOf(*game.Game().macroWorld);
    // The village whose lord's keep lies farthest: the neighbourhood loaded
    // around the keep's door shares no tile with the village's.
    const Settlement* village = nullptr;
    const SettlementBuilding* keep = nullptr;
    double farthest = 0.0;
    for (const Settlement& s : settlements.settlements) {
        const SettlementBuilding* k = settlements.FindBuilding(s.lordKeepId);
        if (s.siteKind != kSiteVillage || s.factionId == 0 || k == nullptr) continue;
        const double d = WorldPosition::PlanarDistance(k->position, s.centre);
        if (d > farthest) village = &s, keep = k, farthest = d;
    }
    ASSERT_NE(village, nullptr);
    EXPECT_EQ(village->name, "Windwood");
    ASSERT_GT(farthest, 5.0 * 128.0 + 128.0);
    const WorldPosition doorstep = keep->DoorstepPoint(2.5f);
    const uint64_t faction = village->factionId;

    // In the village at noon, a blow at its people on record (as a landed
    // blow notes it); a guard of the village beside the player demands their
    // surrender.
    const auto arrested = [&]() {
        GameSession& s = game.Game();
        s.clock.second = 12 * 3600;
        ASSERT_TRUE(game.LabMove(village->centre)) << TheLabState().message;
        game.Frames(3);
        s.NoteStrikeOnHuman(faction);
        for (int frame = 0; frame < 20 && !InConversation(game.State()); ++frame) {
            const HumanEntity* guard = nullptr;
            double nearest = 1e9;
            for (const auto& [key, id] : s.level.trackedHumans) {
                const auto* person = dynamic_cast<const HumanEntity*>(s.world.FindEntity(id));
                if (person == nullptr || !person->IsGuard() || person->health <= 0 ||
                    person->identity.settlementFactionId != faction)
                    continue;
                const double d = WorldPosition::PlanarDistance(person->position, village->centre);
                if (d < nearest) guard = person, nearest = d;
            }
            ASSERT_NE(guard, nullptr) << "no guard of the village about";
            WorldPosition beside = guard->position;
            beside.localX += 0.8f;
            ASSERT_TRUE(beside.Normalize());
            beside.localY = s.world.groundHeight(beside) + kPlayerStandingHeight;
            game.Body().SetPosition(beside);
            game.LookAt(guard->position);
            game.Frame();
        }
        ASSERT_TRUE(InConversation(game.State()));
        ASSERT_EQ(s.refinement.jail.pendingArrestCase, faction);
    };
    // Frames drawn after the answer: no error, every resident tile drawable,
    // and the player walks on outdoors by the keep's door.
    const auto playsOnByTheKeep = [&](const std::string& answer) {
        SCOPED_TRACE(answer);
        game.Frame();
        GameSession& s = game.Game();
        ASSERT_EQ(game.State().mode, AppMode::Playing) << game.State().statusMessage;
        EXPECT_EQ(game.Log().find("GAMEPLAY ERROR"), std::string::npos);
        ASSERT_FALSE(s.currentInterior);
        for (const auto& [tile, resident] : s.streamer.ResidentTiles())
            EXPECT_NE(TheRenderResources().FindTileTexture(tile), 0u) << tile.x << "," << tile.z;
        EXPECT_LT(WorldPosition::PlanarDistance(game.Body().position, doorstep), 40.0);
        game.TakeMouse();
        const WorldPosition before = game.Body().position;
        game.Key('W', true);
        game.Frames(15);
        game.Key('W', false);
        game.Frames(5);
        EXPECT_EQ(game.State().mode, AppMode::Playing) << game.State().statusMessage;
        EXPECT_EQ(game.Log().find("GAMEPLAY ERROR"), std::string::npos);
        EXPECT_GT(WorldPosition::PlanarDistance(before, game.Body().position), 1.0);
    };
    // Taken to the cell ("Go to jail", Down twice).
    const auto jailed = [&]() {
        game.Press(vk::kDown, 2);
        game.Press(vk::kReturn);
        game.Frames(2);
        ASSERT_EQ(game.State().mode, AppMode::Playing) << game.State().statusMessage;
        ASSERT_EQ(game.Game().CurrentSpaceKey(), (SpaceKey{kSpaceKindBuilding, keep->id}));
        ASSERT_EQ(game.Game().refinement.jail.cases.at(faction).state, JailCaseState::Jailed);
    };

    // The jail's own move made while the tiles stream (as any caller of the
    // session's teleport may make it): the ground around the keep's door is
    // loaded at once, and the next frame draws it.
    ASSERT_TRUE(game.LabMove(village->centre)) << TheLabState().message;
    game.Frames(3);
    ASSERT_TRUE(game.Game().streamer.HasWorker());
    ASSERT_FALSE(game.Game().streamer.IsPaused());
    std::string message;
    ASSERT_TRUE(game.Game().teleportHook(game.Game(), SpaceKey{}, doorstep, Vec3{}, false, message)) << message;
    playsOnByTheKeep("a move while streaming");

    // The fine ("Pay fine", Down once).
    arrested();
    game.Game().economy.gold += 500;
    game.Press(vk::kDown);
    game.Press(vk::kReturn);
    EXPECT_EQ(game.Game().refinement.jail.cases.count(faction), 0u);
    playsOnByTheKeep("fine");

    // The sentence: E at the cell's prison bed, confirmed on its screen.
    arrested();
    jailed();
    GameSession& s = game.Game();
    WorldPosition bed = s.beds.at(PrisonBedId(keep->id)).position;
    bed.localY += 0.18f;
    game.LookAt(bed);
    game.TakeMouse();
    game.Press('E');
    ASSERT_EQ(game.State().screen, ScreenId::Sleep) << s.statusMessage;
    game.Press(vk::kReturn);
    EXPECT_EQ(game.Game().refinement.jail.cases.count(faction), 0u);
    playsOnByTheKeep("sentence");

    // Out of the cell (as after its lock is picked), and out of the castle
    // by its door.
    arrested();
    jailed();
    InteriorSpace& castle = *game.Game().currentInterior;
    const PortalEntity* exit = nullptr;
    for (const auto& entity : castle.world.Entities()) {
        const auto* portal = dynamic_cast<const PortalEntity*>(entity.get());
        if (portal != nullptr && !portal->retired && portal->spaceKind == PortalSpaceKind::Exterior &&
            portal->openingIndex < 0)
            exit = portal;
    }
    ASSERT_NE(exit, nullptr);
    std::optional<WorldPosition> spot;
    for (int k = 0; k < 16 && !spot; ++k) {
        const double angle = k * 3.14159265358979323846 / 8.0;
        WorldPosition at = exit->position;
        if (!at.Offset({1.4f * static_cast<float>(std::cos(angle)), 0.0f, 1.4f * static_cast<float>(std::sin(angle))}))
            continue;
        at.localY = castle.FloorAt(at) + kPlayerStandingHeight;
        if (castle.SettleOnFloor(at) && !castle.world.IsBlockedAt(castle.playerId, at, false)) spot = at;
    }
    ASSERT_TRUE(spot);
    game.Body().SetPosition(*spot);
    game.LookAt(exit->position);
    game.TakeMouse();
    game.Frame();
    EXPECT_EQ(game.Game().refinement.jail.cases.at(faction).state, JailCaseState::Escaped);
    game.Press('E');
    ASSERT_FALSE(game.Game().currentInterior) << game.Game().statusMessage;
    playsOnByTheKeep("walked out");
}

}  // namespace
}  // namespace vantrel
