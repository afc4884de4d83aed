#include "tools/play_through/play_through_player.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "actors/creatures/creature_entity.h"
#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "platform/image/png_image.h"
#include "platform/input/virtual_keys.h"
#include "platform/time/high_resolution_timer.h"
#include "render/presentation/back_buffer_readback.h"
#include "render/presentation/letterbox.h"
#include "render/presentation/palette_presenter.h"
#include "session/game_session.h"
#include "tools/play_through/play_through_route.h"
#include "ui/input/input_state.h"
#include "ui/screens/front_end.h"

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kDegreesPerCount = 0.12f;  // the game's mouse-look rate

// The most game time one frame of the play-through carries, in seconds. The
// script steers once a frame: on a busy machine (a sanitised build beside
// other tests, each frame taking a second) a frame's step would otherwise
// carry the player metres past the point it walks to, and back, and the
// outcome would depend on the machine's load. On a quiet machine frames are
// shorter than this and the game runs on its own clock.
constexpr double kLongestFrameSeconds = 1.0 / 30.0;
constexpr double kDegrees = 57.29577951308232;

// The heading (degrees, the game's yaw convention) from `from` to `to`, and
// the planar distance.
float HeadingTo(const WorldPosition& from, const WorldPosition& to, double& distance) {
    const double dx = to.WorldX() - from.WorldX();
    const double dz = to.WorldZ() - from.WorldZ();
    distance = std::hypot(dx, dz);
    return static_cast<float>(HeadingDegrees(from, to));
}

}  // namespace

WorldPosition Here(Player& p) { return p.Body() != nullptr ? p.Body()->position : WorldPosition{}; }

double HeadingDegrees(const WorldPosition& from, const WorldPosition& to) {
    return std::atan2(to.WorldX() - from.WorldX(), -(to.WorldZ() - from.WorldZ())) * kDegrees;
}

FrontEndState& Player::State() { return shell_.app->Screens(); }
GameSession* Player::Game() { return State().runningGame.get(); }

const Entity* Player::Body() {
    GameSession* game = Game();
    return game != nullptr ? game->CurrentWorld().FindEntity(game->ActivePlayerEntityId()) : nullptr;
}

void Player::Say(const std::string& line) {
    if (!options_.report) return;
    // Lines within a step carry the seconds since the step began.
    if (line.rfind("  ", 0) == 0 && !step_.empty()) {
        const double seconds = std::chrono::duration<double>(Clock::now() - stepStart_).count();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%6.1f", seconds);
        options_.report(stamp + line);
        return;
    }
    options_.report(line);
}

bool Player::Check(bool ok, const std::string& what) {
    if (!ok) {
        result_.failures.push_back(step_ + ": " + what);
        Say("  FAILED: " + what);
        // What the window showed at the failure, once per failure.
        if (!picturing_ && options_.picturesOfFailures) {
            picturing_ = true;
            Picture("failed_" + std::to_string(result_.failures.size()));
            picturing_ = false;
        }
    }
    return ok;
}

void Player::Step(const std::string& name) {
    const auto now = Clock::now();
    if (!step_.empty()) {
        const double seconds = std::chrono::duration<double>(now - stepStart_).count();
        Say("  (" + std::to_string(static_cast<int>(seconds)) + " s, " + std::to_string(frames_) + " frames)");
    }
    frames_ = 0;
    stepStart_ = now;
    step_ = name;
    Say(name);
}

double Player::Frame() {
    if (budget_ > 0 && ++spent_ > budget_) throw FrameBudgetSpent{};
    ++frames_;
    ++framesDrawn_;
    const double frequency = static_cast<double>(CounterFrequency());
    const bool fixed = options_.frameSeconds > 0.0;
    const int64_t longest = static_cast<int64_t>((fixed ? options_.frameSeconds : kLongestFrameSeconds) * frequency);
    for (int i = 0; i < 100000; ++i) {
        // The clock moved back so the frame steps no more than the longest
        // (or, fixed, exactly that).
        if (fixed || CounterNow() - shell_.frameClock > longest) shell_.frameClock = CounterNow() - longest;
        const int64_t before = shell_.frameClock;
        // A pass that restarts the frame clock (after a load) runs no frame.
        const bool restart = shell_.resetFlag;
        if (!RunFramePass(shell_)) return 0.0;
        if (!restart && shell_.frameClock != before) {
            if (afterFrame) afterFrame();
            return static_cast<double>(shell_.frameClock - before) / frequency;
        }
    }
    return 0.0;
}

void Player::RunFor(double seconds) {
    // Counted in game time: a busy machine's frames carry less of it than
    // their real length.
    double run = 0.0;
    for (int i = 0; i < 100000; ++i) {
        run += Frame();
        if (run >= seconds) return;
    }
}

void Player::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void Player::Key(int virtualKey, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFromVirtualKey(virtualKey));
    SDL_PushEvent(&event);
}

void Player::Press(int virtualKey, int times) {
    for (int i = 0; i < times; ++i) {
        Key(virtualKey, true);
        Key(virtualKey, false);
    }
    Frame();
}

void Player::Type(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    text.copy(event.text.text, sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
    Frame();
}

void Player::Click(float ux, float uy, bool release) {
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

void Player::Release() {
    const LetterboxRect rect = FitLetterbox(shell_.clientWidth, shell_.clientHeight);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = SDL_RELEASED;
    button.button.x = rect.x + rect.width / 2;
    button.button.y = rect.y + rect.height / 2;
    SDL_PushEvent(&button);
    Frame();
}

void Player::Look(int32_t dx, int32_t dy) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = dx;
    motion.motion.yrel = dy;
    SDL_PushEvent(&motion);
    Frame();
}

void Player::TakeMouse() {
    if (State().mode == AppMode::Playing && !TheInputState().mouseLookActive) Click(320.0f, 180.0f);
}

void Player::Picture(const std::string& name) {
    shell_.app->RenderFrame();
    shell_.presenter->Present(shell_.clientWidth, shell_.clientHeight);
    const RgbaImage image = ReadBackBuffer(shell_.clientWidth, shell_.clientHeight);
    Check(WritePngFile((options_.outFolder / (name + ".png")).string(), image), "cannot write " + name + ".png");
}

bool Player::SelectRow(const std::string& label, int presses) {
    for (int i = 0; i <= presses; ++i) {
        const std::vector<MenuOption> rows = BuildMenuOptions(State());
        const uint64_t at = State().selection;
        if (at < rows.size() && rows[at].label.rfind(label, 0) == 0) return true;
        if (i < presses) Press(vk::kDown);
    }
    return false;
}

bool WalkTo(Player& p, const SteerTarget& target, double reach, int frames, bool sidestep) {
    p.TakeMouse();
    bool walking = false;
    bool arrived = false;
    WorldPosition last;
    WorldPosition previous;
    double stride = 0.0;
    int side = 'D';
    for (int frame = 0; frame < frames; ++frame) {
        const Entity* body = p.Body();
        const std::optional<WorldPosition> where = target();
        if (body == nullptr || !where) break;
        if (walking) stride = WorldPosition::PlanarDistance(previous, body->position);
        previous = body->position;
        // Caught on a corner or a passer-by: a step aside, then on again.
        if (frame % 20 == 0) {
            if (sidestep && frame > 0 && walking && WorldPosition::PlanarDistance(body->position, last) < 0.5) {
                p.Key(side, true);
                p.Frames(8);
                p.Key(side, false);
                side = side == 'D' ? 'A' : 'D';
            }
            last = body->position;
        }
        double distance = 0.0;
        const float wanted = HeadingTo(body->position, *where, distance);
        const float turn = std::remainder(wanted - body->yaw, 360.0f);
        const float tilt = -body->pitch;
        if (std::fabs(turn) > 1.0f || std::fabs(tilt) > 1.0f) {
            p.Look(static_cast<int32_t>(std::lround(turn / kDegreesPerCount)),
                   static_cast<int32_t>(std::lround(tilt / kDegreesPerCount)));
        }
        // A step between two looks can be longer than the reach (long
        // frames, a fast player): within half of one is as near as the walk
        // gets; on, it would only step past and back again.
        if (distance <= reach || distance <= stride / 2.0) {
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

bool Approach(Player& p, EntityID target, double reach, int frames, bool sidestep) {
    return WalkTo(
        p,
        [&p, target]() -> std::optional<WorldPosition> {
            const Entity* other = p.Game() != nullptr ? p.Game()->CurrentWorld().FindEntity(target) : nullptr;
            if (other == nullptr) return std::nullopt;
            return other->position;
        },
        reach, frames, sidestep);
}

void Face(Player& p, EntityID target) {
    p.TakeMouse();
    for (int i = 0; i < 3; ++i) {
        const Entity* body = p.Body();
        const Entity* other = p.Game()->CurrentWorld().FindEntity(target);
        if (body == nullptr || other == nullptr) return;
        double distance = 0.0;
        const float turn = std::remainder(HeadingTo(body->position, other->position, distance) - body->yaw, 360.0f);
        if (std::fabs(turn) <= 1.0f && std::fabs(body->pitch) <= 1.0f) return;
        p.Look(static_cast<int32_t>(std::lround(turn / kDegreesPerCount)),
               static_cast<int32_t>(std::lround(-body->pitch / kDegreesPerCount)));
    }
}

bool UseEntity(Player& p, EntityID target, const std::function<bool()>& done) {
    GameSession& game = *p.Game();
    // E only while the use key's target (what the HUD's prompt names) is
    // this entity: someone passing in front would be spoken to instead.
    const auto aimed = [&game, target] {
        RayHit hit;
        return game.CurrentWorld().FindInteractionTarget(game.ActivePlayerEntityId(), hit, 2.5) && hit.id == target;
    };
    const auto use = [&] {
        if (!aimed()) return false;
        p.Press('E');
        p.Frame();
        return done();
    };
    Face(p, target);
    // Aimed where the use key's ray meets it (a bed lies low).
    if (const Entity* body = p.Body()) {
        if (const std::optional<float> pitch = AimPitch(game, body->position, target, 2.4)) {
            p.Look(0, static_cast<int32_t>(std::lround((*pitch - body->pitch) / kDegreesPerCount)));
            if (use()) return true;
        }
    }
    for (int tilt = 0; tilt <= 5; ++tilt) {
        if (tilt == 0) Face(p, target);
        if (use()) return true;
        p.TakeMouse();
        p.Look(0, 40);  // about five degrees lower
    }
    return false;
}

bool WalkRoute(Player& p, const std::vector<WorldPosition>& route, double reach) {
    for (size_t i = 0; i < route.size(); ++i) {
        const Entity* body = p.Body();
        if (body == nullptr) return false;
        const double distance = WorldPosition::PlanarDistance(body->position, route[i]);
        const WorldPosition point = route[i];
        const double near = i + 1 == route.size() ? reach : 2.0;
        // A walk at the game's own pace covers about 4 units a second, 60
        // frames: a leg gets twice the frames that takes, for the passers-by
        // and corners it steps around.
        if (!WalkTo(p, [point] { return std::optional<WorldPosition>(point); }, near,
                    60 + static_cast<int>(distance * 30.0))) {
            return false;
        }
    }
    return true;
}

bool RideTo(Player& p, const WorldPosition& target, double reach, int gait, int frames, bool stop) {
    GameSession* game = p.Game();
    if (game == nullptr || !game->horse.mounted) return false;
    p.TakeMouse();
    int turnKey = 0;
    bool forward = false;
    bool arrived = false;
    const auto hold = [&p](int& held, int key) {
        if (held == key) return;
        if (held != 0) p.Key(held, false);
        if (key != 0) p.Key(key, true);
        held = key;
    };
    WorldPosition last = Here(p);
    double since = 0.0;  // game seconds since `last`
    for (int frame = 0; frame < frames; ++frame) {
        const Entity* body = p.Body();
        if (body == nullptr || !game->horse.mounted) break;
        // Stopped by a wall, a steep bank or water, the horse only stops
        // again however long the rider urges it on. Looked at in game time:
        // from a stand the horse needs half a second for half a unit, and
        // thirty frames of a fast machine are less.
        if (since >= 1.0) {
            if (WorldPosition::PlanarDistance(body->position, last) < 0.5) break;
            last = body->position;
            since = 0.0;
        }
        double distance = 0.0;
        const float wanted = HeadingTo(body->position, target, distance);
        if (distance <= reach) {
            arrived = true;
            break;
        }
        const float turn = std::remainder(wanted - game->horse.yaw, 360.0f);
        hold(turnKey, turn > 4.0f ? 'D' : (turn < -4.0f ? 'A' : 0));
        // Slow to a trot for a sharp turn: a gallop turns wide.
        const int want = std::fabs(turn) > 60.0f ? std::min(gait, 2) : gait;
        const bool faster = game->horseRiding.gait < want;
        if (faster != forward) {
            p.Key('W', faster);
            forward = faster;
        }
        if (game->horseRiding.gait > want) p.Press('S');
        since += p.Frame();
    }
    hold(turnKey, 0);
    if (forward) p.Key('W', false);
    if (!stop) return arrived;
    // Rein in to a stop.
    for (int i = 0; i < 20 && game->horse.mounted && game->horseRiding.gait > 0; ++i) {
        p.Key('S', true);
        p.Frames(3);
        p.Key('S', false);
        p.Frame();
    }
    for (int i = 0; i < 60 && game->horse.mounted && game->horseRiding.speed > 0.0f; ++i) p.Frame();
    return arrived;
}

EntityID NearestEntity(GameSession& game, const WorldPosition& at, double distance,
                       const std::function<bool(const Entity&)>& accept) {
    EntityID best = 0;
    for (const auto& entity : game.CurrentWorld().Entities()) {
        if (!entity || entity->retired || !accept(*entity)) continue;
        const double d = WorldPosition::PlanarDistance(entity->position, at);
        if (d <= distance) best = entity->id, distance = d;
    }
    return best;
}

}  // namespace vantrel
