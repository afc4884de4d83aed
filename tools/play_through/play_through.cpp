#include "tools/play_through/play_through.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "platform/image/png_image.h"
#include "platform/input/virtual_keys.h"
#include "render/presentation/back_buffer_readback.h"
#include "render/presentation/letterbox.h"
#include "render/presentation/palette_presenter.h"
#include "session/game_session.h"
#include "actors/people/human_entity.h"
#include "session/records/saved_game.h"
#include "ui/screens/conversation_screen.h"
#include "ui/input/input_state.h"

namespace vantrel {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game writes its logs and saves beside its data: a folder of the run's
// own, linked to the build's run folder for everything else.
fs::path MakeRunFolder(const fs::path& runFolder, const fs::path& outFolder) {
    const fs::path dir = outFolder / "run";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const fs::directory_entry& entry : fs::directory_iterator(runFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".log") || name == "saves" || name == "vantrel") continue;
        fs::create_symlink(fs::absolute(entry.path()), dir / name);
    }
    return dir;
}

// A log line that reports something gone wrong, in any of the game's words
// for it.
bool NamesAnError(const std::string& line) {
    for (const char* word : {"ERROR", "Error", "error", "failed", "Failed", "FAILED", "Missing", "exception"}) {
        if (line.find(word) != std::string::npos) return true;
    }
    return false;
}

class Player {
public:
    Player(GameShell& shell, const PlayThroughOptions& options, PlayThroughResult& result)
        : shell_(shell), options_(options), result_(result) {}

    FrontEndState& State() { return shell_.app->Screens(); }
    GameSession* Game() { return State().runningGame.get(); }

    void Say(const std::string& line) {
        if (options_.report) options_.report(line);
    }
    bool Check(bool ok, const std::string& what) {
        if (!ok) {
            result_.failures.push_back(step_ + ": " + what);
            Say("  FAILED: " + what);
        }
        return ok;
    }
    void Step(const std::string& name) {
        step_ = name;
        Say(name);
    }

    // Loop passes until one frame has been drawn.
    void Frame() {
        for (int i = 0; i < 100000; ++i) {
            const int64_t before = shell_.frameClock;
            if (!RunFramePass(shell_)) return;
            if (shell_.frameClock != before) return;
        }
    }
    // The game's own loop for `seconds` of real time (at least one frame).
    void RunFor(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        do {
            Frame();
        } while (Clock::now() < end);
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
        }
        Frame();
    }
    void Type(const std::string& text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        text.copy(event.text.text, sizeof(event.text.text) - 1);
        SDL_PushEvent(&event);
        Frame();
    }
    void Click(float ux, float uy, bool release = true) {
        const LetterboxRect rect = FitLetterbox(shell_.clientWidth, shell_.clientHeight);
        SDL_Event button{};
        button.type = SDL_MOUSEBUTTONDOWN;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = SDL_PRESSED;
        button.button.x = rect.x + static_cast<int32_t>(ux * static_cast<float>(rect.width) / 640.0f);
        button.button.y = rect.y + static_cast<int32_t>(uy * static_cast<float>(rect.height) / 360.0f);
        SDL_PushEvent(&button);
        if (release) {
            button.type = SDL_MOUSEBUTTONUP;
            button.button.state = SDL_RELEASED;
            SDL_PushEvent(&button);
        }
        Frame();
    }
    void Look(int32_t dx, int32_t dy) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.xrel = dx;
        motion.motion.yrel = dy;
        SDL_PushEvent(&motion);
        Frame();
    }

    // What the window shows now, as `name`.png in the out folder.
    void Picture(const std::string& name) {
        shell_.app->RenderFrame();
        shell_.presenter->Present(shell_.clientWidth, shell_.clientHeight);
        const RgbaImage image = ReadBackBuffer(shell_.clientWidth, shell_.clientHeight);
        Check(WritePngFile((options_.outFolder / (name + ".png")).string(), image), "cannot write " + name + ".png");
    }

    const Entity* Body() {
        GameSession* game = Game();
        return game != nullptr ? game->CurrentWorld().FindEntity(game->ActivePlayerEntityId()) : nullptr;
    }

private:
    GameShell& shell_;
    const PlayThroughOptions& options_;
    PlayThroughResult& result_;
    std::string step_;
};

size_t CreaturesWithin(const World& world, const WorldPosition& at, double distance) {
    size_t count = 0;
    for (const auto& entity : world.Entities()) {
        if (entity->retired || entity->type != EntityType::Creature) continue;
        if (WorldPosition::PlanarDistance(entity->position, at) <= distance) ++count;
    }
    return count;
}

// The nearest townsperson who is not a guard, within `distance`; 0 for none.
EntityID NearestTownsperson(const World& world, const WorldPosition& at, double distance) {
    EntityID best = 0;
    for (const auto& entity : world.Entities()) {
        const auto* person = dynamic_cast<const HumanEntity*>(entity.get());
        if (person == nullptr || person->retired || !person->IsAlive() || person->IsGuardBody()) continue;
        const double d = WorldPosition::PlanarDistance(person->position, at);
        if (d <= distance) best = person->id, distance = d;
    }
    return best;
}

// Turns toward the entity by the mouse and walks up to it with W until it
// is within `reach` units; false when it is gone or still out of reach after
// `frames` frames. Counted in frames, not seconds: a slow (sanitised, busy)
// build takes longer steps per frame but as many frames.
bool Approach(Player& p, EntityID target, double reach, int frames) {
    constexpr float kDegreesPerCount = 0.12f;  // the game's mouse-look rate
    bool walking = false;
    bool arrived = false;
    for (int frame = 0; frame < frames; ++frame) {
        const Entity* body = p.Body();
        const Entity* other = p.Game()->CurrentWorld().FindEntity(target);
        if (body == nullptr || other == nullptr) break;
        const double dx = other->position.WorldX() - body->position.WorldX();
        const double dz = other->position.WorldZ() - body->position.WorldZ();
        const float wanted = static_cast<float>(std::atan2(dx, -dz) * 57.29577951308232);
        const float turn = std::remainder(wanted - body->yaw, 360.0f);
        const float tilt = -body->pitch;
        if (std::fabs(turn) > 1.0f || std::fabs(tilt) > 1.0f) {
            p.Look(static_cast<int32_t>(std::lround(turn / kDegreesPerCount)),
                   static_cast<int32_t>(std::lround(tilt / kDegreesPerCount)));
        }
        if (std::hypot(dx, dz) <= reach) {
            arrived = true;
            break;
        }
        if (!walking) p.Key('W', true), walking = true;
        p.Frame();
    }
    if (walking) p.Key('W', false);
    p.Frame();
    return arrived;
}

void Play(Player& p, PlayThroughResult& result, uint64_t seed) {
    FrontEndState& state = p.State();
    state.services.seedSource = [seed] { return seed; };

    p.Step("01 title");
    p.Frame();
    p.Check(state.mode == AppMode::MainMenu && state.screen == ScreenId::Title, "the game does not open on the title");
    p.Picture("01_title");

    p.Step("02 new game: the world is built");
    const auto started = Clock::now();
    p.Press(vk::kReturn);  // NEW GAME
    result.worldSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (!p.Check(state.mode == AppMode::CharacterCreation && state.preparedGame != nullptr,
                 "no character creation after NEW GAME: " + state.statusMessage)) {
        return;
    }
    p.Say("  world of seed " + std::to_string(state.preparedGame->seed) + " ready in " +
          std::to_string(result.worldSeconds) + " s");
    p.Picture("02_creation_name");

    p.Step("03 character creation");
    p.Type("Mira Vell");
    p.Press(vk::kReturn);
    p.Press(vk::kDown);  // female
    p.Picture("03_creation_gender");
    p.Press(vk::kReturn);
    p.Press(vk::kReturn);  // sign
    p.Press(vk::kReturn);  // power
    p.Press(vk::kReturn);  // affinity
    p.Picture("03_creation_review");
    p.Press(vk::kReturn);  // start
    if (!p.Check(state.mode == AppMode::Playing && p.Game() != nullptr, "not in play after creation")) return;
    p.Check(p.Game()->profile.name == "Mira Vell", "the character is not named Mira Vell");

    p.Step("04 the first town");
    p.RunFor(1.0);
    const Entity* body = p.Body();
    if (!p.Check(body != nullptr, "the player has no body")) return;
    const WorldPosition start = body->position;
    p.Check(CreaturesWithin(p.Game()->CurrentWorld(), start, 80.0) >= 3, "fewer than 3 townspeople within 80 units");
    p.Picture("04_first_town");

    p.Step("05 walk and look around");
    p.Click(320.0f, 180.0f);  // takes the mouse for looking
    p.Check(TheInputState().mouseLookActive, "the click did not start mouse look");
    const float yaw = p.Body()->yaw;
    p.Look(240, 0);
    p.Check(std::fabs(p.Body()->yaw - yaw) > 5.0f, "the mouse did not turn the view");
    p.Key('W', true);
    p.RunFor(2.5);
    p.Key('W', false);
    p.Frame();
    const double walked = WorldPosition::PlanarDistance(p.Body()->position, start);
    p.Say("  walked " + std::to_string(walked) + " units");
    p.Check(walked > 3.0, "holding W did not walk");
    p.Picture("05_walked");

    p.Step("06 draw the weapon");
    p.Click(320.0f, 180.0f);
    p.RunFor(0.5);
    p.Check(p.Game()->weaponDrawn, "the click did not draw the weapon");
    p.Picture("06_weapon_drawn");

    p.Step("07 save");
    p.Press(vk::kEscape);
    p.Check(state.mode == AppMode::Paused, "Esc did not pause");
    p.Press(vk::kDown);
    p.Press(vk::kReturn);  // SAVE GAME
    p.Press(vk::kReturn);  // slot 1
    p.Check(state.statusMessage == "GAME SAVED", "saving said \"" + state.statusMessage + "\"");
    p.Picture("07_saved");
    SavedGame saved;
    p.Game()->CaptureSavedGame(saved);

    p.Step("08 quit to the main menu");
    p.Press(vk::kEscape);
    p.Press(vk::kDown, 3);
    p.Press(vk::kReturn);  // QUIT TO MAIN MENU
    p.Check(state.mode == AppMode::MainMenu && state.runningGame == nullptr, "not back on the main menu");
    p.Picture("08_main_menu");

    p.Step("09 load the save");
    p.Press(vk::kDown);
    p.Press(vk::kReturn);  // LOAD GAME
    p.Press(vk::kReturn);  // slot 1
    if (!p.Check(state.mode == AppMode::Playing && p.Game() != nullptr, "the save did not load: " + state.statusMessage)) {
        return;
    }
    SavedGame loaded;
    p.Game()->CaptureSavedGame(loaded);
    p.Check(loaded == saved, "the loaded game differs from the saved one");
    p.RunFor(0.5);
    p.Picture("09_loaded");

    p.Step("10 talk to a townsperson");
    p.Click(320.0f, 180.0f);  // the mouse again, for looking
    const EntityID person = NearestTownsperson(p.Game()->CurrentWorld(), p.Body()->position, 60.0);
    if (!p.Check(person != 0, "no townsperson within 60 units")) return;
    p.Check(Approach(p, person, 1.8, 1500), "could not walk up to the townsperson");
    p.Press('E');
    if (!p.Check(InConversation(state), "E did not start a conversation: " + state.statusMessage)) return;
    p.Check(!ConversationRows(state).empty(), "the conversation shows no rows");
    const size_t said = state.transcript.size();
    p.Press(vk::kReturn);  // the first topic
    p.Check(state.transcript.size() > said, "choosing a topic added nothing to the transcript");
    p.Picture("10_conversation");
    p.Press(vk::kEscape);
    p.Check(state.mode == AppMode::Playing && !InConversation(state), "Esc did not end the conversation");
}

void ReadLogs(const fs::path& folder, PlayThroughResult& result) {
    for (const char* name : {"world-chapter15.log", "startup-diagnostics.log"}) {
        std::ifstream in(folder / name);
        std::string line;
        while (std::getline(in, line)) {
            if (NamesAnError(line)) result.logErrors.push_back(std::string(name) + ": " + line);
        }
    }
}

}  // namespace

PlayThroughResult RunPlayThrough(const PlayThroughOptions& options) {
    PlayThroughResult result;
    fs::create_directories(options.outFolder);
    const fs::path run = MakeRunFolder(options.runFolder, options.outFolder);
    if (options.graphicsLevel >= 0) {
        fs::remove(run / "graphics.hm");  // a link would write into the build's run folder
        std::ofstream(run / "graphics.hm") << options.graphicsLevel << "\n";
    }
    // No sound card is needed: SDL's dummy driver keeps the music thread.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    StartupOptions startup;
    startup.folder = run;
    startup.windowed = true;
    // A hidden window takes no focus from other windows on the display (and
    // loses none to them, which would pause the game mid-step); the events
    // go into SDL's queue all the same.
    startup.hiddenWindow = true;
    startup.showDialogs = false;
    int exitCode = 0;
    {
        std::unique_ptr<GameShell> shell = StartGameShell(startup, exitCode);
        if (!shell) {
            result.failures.push_back("start-up failed with exit code " + std::to_string(exitCode));
        } else {
            Player player(*shell, options, result);
            Play(player, result, options.seed);
        }
    }
    ReadLogs(run, result);
    return result;
}

}  // namespace vantrel
