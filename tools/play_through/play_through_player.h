#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/math/world_position.h"
#include "core/world/entity.h"
#include "tools/play_through/play_through.h"

namespace vantrel {

class GameSession;
struct FrontEndState;
struct GameShell;
struct MenuOption;

// The hands and eyes of the play-through: input events pushed into SDL's
// queue of the game's own window, the game's own frame loop to handle them,
// pictures of what the window shows, and the record of failed checks. The
// script reads the game's state only to decide what a player looking at
// the screen would press next, and to check the outcome.
class Player {
public:
    Player(GameShell& shell, const PlayThroughOptions& options, PlayThroughResult& result)
        : shell_(shell), options_(options), result_(result) {}

    FrontEndState& State();
    GameSession* Game();
    // The player's body in the current level, or null.
    const Entity* Body();

    void Say(const std::string& line);
    // Records a failure of the current step unless `ok`; returns `ok`.
    bool Check(bool ok, const std::string& what);
    void Step(const std::string& name);
    const std::string& CurrentStep() const { return step_; }

    // Loop passes until one frame has been drawn; the game time (seconds)
    // the frame stepped, at most 1/30 s.
    double Frame();
    // The game's own loop for `seconds` of game time (at least one frame).
    void RunFor(double seconds);
    void Frames(int count);
    // Frames drawn since the player began.
    int64_t FramesDrawn() const { return framesDrawn_; }
    // Called after every frame the player runs (empty: nothing).
    std::function<void()> afterFrame;
    // From now on at most `frames` more frames (0: no limit); the frame
    // after the last throws FrameBudgetSpent, before it runs, out of
    // whatever helper asked for it.
    void SetFrameBudget(int64_t frames) {
        budget_ = frames;
        spent_ = 0;
    }

    void Key(int virtualKey, bool down);
    // A press and release, then a frame to handle them.
    void Press(int virtualKey, int times = 1);
    void Type(const std::string& text);
    // A left click at (ux, uy) of the 640 x 360 picture.
    void Click(float ux, float uy, bool release = true);
    // A left button release (ends a held attack).
    void Release();
    void Look(int32_t dx, int32_t dy);
    // In play without mouse-look (after any screen), the click that takes
    // the mouse for looking again; it does not attack.
    void TakeMouse();

    // What the window shows now, as `name`.png in the out folder.
    void Picture(const std::string& name);

    // Presses Down (at most `presses` times) until the menu row under the
    // selection starts with `label`; false when no row does.
    bool SelectRow(const std::string& label, int presses = 40);

private:
    GameShell& shell_;
    const PlayThroughOptions& options_;
    PlayThroughResult& result_;
    std::string step_;
    bool picturing_ = false;
    int64_t frames_ = 0;
    int64_t framesDrawn_ = 0;
    int64_t budget_ = 0;
    int64_t spent_ = 0;
    std::chrono::steady_clock::time_point stepStart_;
};

// What Player::Frame throws once the frame budget is spent.
struct FrameBudgetSpent {};

// Where the script steers to, read afresh every frame (the target may move);
// nullopt when it is gone.
using SteerTarget = std::function<std::optional<WorldPosition>()>;

// On foot: turns toward the target by mouse motion (level view) and walks
// with W until it is within `reach` units (planar); false when it is gone or
// still out of reach after `frames` frames. Counted in frames, not seconds:
// a slow (sanitised, busy) build's frames each step at most 1/30 s, so the
// walk takes as many frames as on a quiet machine or fewer.
// Where no progress is made for 20 frames it steps aside (A or D in turn)
// unless `sidestep` is false (the last steps up to a wall's door).
bool WalkTo(Player& p, const SteerTarget& target, double reach, int frames, bool sidestep = true);
// WalkTo an entity of the current level.
bool Approach(Player& p, EntityID target, double reach, int frames, bool sidestep = true);
// Where the player's body is (the default position without one).
WorldPosition Here(Player& p);
// The heading (degrees, the game's yaw convention) from `from` to `to`.
double HeadingDegrees(const WorldPosition& from, const WorldPosition& to);
// Faces the entity (mouse motion only, level view).
void Face(Player& p, EntityID target);
// Faces the entity and presses E, looking a little lower after each press
// that leaves `done` false (something low, or the ray over it); true once
// `done` holds.
bool UseEntity(Player& p, EntityID target, const std::function<bool()>& done);
// Walks the points one after the other (each within 2 units, the last
// within `reach`), with a frame budget by distance; false when stuck.
bool WalkRoute(Player& p, const std::vector<WorldPosition>& route, double reach);

// In the saddle: A and D turn the horse toward the target, W raises the gait
// to `gait` (0 stop .. 4 gallop) and S lowers it to a stop on arrival unless
// `stop` is false (a point on the way); false when out of reach after
// `frames` frames.
bool RideTo(Player& p, const WorldPosition& target, double reach, int gait, int frames, bool stop = true);

// The nearest live creature of the level passing `accept` within
// `distance`, 0 for none.
EntityID NearestEntity(GameSession& game, const WorldPosition& at, double distance,
                       const std::function<bool(const Entity&)>& accept);

}  // namespace vantrel
