#pragma once

#include <array>
#include <cstdint>

#include "core/world/entity.h"

namespace vantrel {

class World;
struct FrontEndState;

// The process-wide input state of the game window. Main thread only.
struct InputState {
    std::array<uint8_t, 256> heldKeys{};  // by game key code; movement keys recorded only during mouse-look
    bool mouseLookActive = false;         // pointer captured and hidden, motion turns the player
    World* activeWorld = nullptr;         // the level the player acts in, cached by ResetInputState
    EntityID activePlayerId = 0;
    // The screens whose running game the input acts on; the application
    // registers its own while it lives. Null: no game to stop.
    FrontEndState* frontEnd = nullptr;
};

InputState& TheInputState();

// Switches mouse-look. Turning it off (even when already off) stops what the
// running game's player was doing (a held attack, a drawn bow: its button
// may be let go where nothing sees it) and clears the held keys; the
// pointer is captured or released only when the flag changes.
void SetMouseLook(bool on);

// After every menu key and click: caches the running game's level and
// player, clears the held keys, and turns mouse-look on exactly when the
// game is being played, its window has the focus and no overlay holds the
// pointer.
void ResetInputState(FrontEndState& state);

// Asks `holdsPointer` (null: nothing does) in every ResetInputState whether
// an overlay works with the pointer; while one does, the pointer stays free
// and every click lands where it points.
void SetPointerOverlayQuery(bool (*holdsPointer)());

}  // namespace vantrel
