#pragma once

#include "core/world/player_body_hooks.h"

namespace vantrel {

// The player's body in the World of the current level. Its position is the
// top of the body (the eye): the feet lie at position y - scale.y, and the
// collider spans from the feet to the top. The session moves it; creatures
// read how visible it is.
class PlayerEntity : public PlayerBodyHooks {
public:
    // Tile (0, 0) local (0, 1.65, 10), size 0.56 x 1.65 x 0.56, collidable
    // and mobile, neither ray-hittable nor blocking walkers.
    PlayerEntity();

    bool IsAlive() const override { return alive; }

    float visibility = 1.0f;     // multiplies every creature's detection range; written by the stance step
    float noticedRadius = 0.0f;  // observers nearer than this always notice the player
    bool invisible = false;      // Invisibility runs: never noticed, never targeted
    bool alive = false;          // set by the roster's avatar refresh only
    float speed = 0.0f;          // units per second, written by the movement step
    float noise = 0.0f;          // noise level, written by the movement step
};

inline constexpr float kPlayerStandingHeight = 1.65f;
inline constexpr float kPlayerBodyWidth = 0.56f;

}  // namespace vantrel
