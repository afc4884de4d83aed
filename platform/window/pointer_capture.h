#pragma once

namespace vantrel {

// Mouse-look: confines the pointer to the game window, hides it and reports
// relative motion (on), or gives it back (off).
void SetPointerCaptured(bool on);

// Slider drags: mouse events keep coming to the game's window while the
// button is held outside it (on), or stop (off).
void SetMouseCaptured(bool on);

// The game's window holds the keyboard focus (is the foreground window).
bool GameWindowHasFocus();

}  // namespace vantrel
