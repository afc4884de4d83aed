#pragma once

#include <cstdint>

#include "core/math/vec3.h"
#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

// Swim modes of PlayerLocomotion::swimMode.
inline constexpr int32_t kSwimNone = 0;
inline constexpr int32_t kSwimSurface = 1;
inline constexpr int32_t kSwimUnder = 2;

// The player's hold on a wall while climbing.
struct ClimbState {
    bool climbing = false;
    float pushTimer = 0.0f;      // seconds pushed against the same wall before a grab
    float gripLossTimer = 0.0f;  // seconds without a wall under the hands
    float cooldown = 0.0f;       // seconds before a released wall can be grabbed again
    EntityID wallId = 0;         // 0 for static geometry
    Vec3 wallNormal;             // outward, horizontal
    WorldPosition anchor;        // where the body hung at the end of the last climbing step
};

// Everything the session keeps between steps about how the player's body
// moves: stance, keys held, the vertical motion, climbing and swimming, and
// the fractions of fatigue the drains have not taken yet. Owned by the
// session; the movement step and its parts read and write it.
struct PlayerLocomotion {
    bool walking = false;   // chosen walk; with neither flag the player runs
    bool sneaking = false;  // takes precedence over walking
    bool jumpRequest = false;  // set by the jump key, used or dropped by the next movement step
    bool ascendHeld = false;   // Space: rise while levitating or swimming
    bool descendHeld = false;  // Shift: sink while levitating or swimming
    bool movingForward = false;  // the last step moved the body with forward input
    float verticalSpeed = 0.0f;  // units per second, up positive
    ClimbState climb;
    double climbFatigueCarry = 0.0;  // fraction of a fatigue point climbing has not taken yet
    double fatigueRemainder = 0.0;   // the same for running and swimming
    int32_t swimMode = kSwimNone;
    Vec3 swimVelocity;     // units per second, y up
    bool diving = false;   // a dive from the surface is still sinking
};

}  // namespace vantrel
