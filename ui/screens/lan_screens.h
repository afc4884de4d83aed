#pragma once

#include <cstdint>
#include <vector>

#include "ui/screens/screen_ids.h"

namespace vantrel {

struct FrontEndState;

// A LAN session is running: the front end holds a session token and the
// running game has an action hook installed. Nothing in this game installs
// the hook, so every game runs locally.
bool IsLanSessionActive(const FrontEndState& state);

// The rows of NEW LAN GAME, FIND / JOIN LAN GAME and LAN CONNECTION, and of
// the pause menu while a LAN session is active; empty on any other screen.
std::vector<MenuOption> LanMenuItems(const FrontEndState& state);

// Offered every menu command before the other screens: handles Up, Down,
// Confirm and Back on the three LAN screens and on the LAN pause menu (while
// a field is being typed into, every command), and returns false on any
// other screen.
bool HandleLanMenuAction(FrontEndState& state, MenuCommand command);

}  // namespace vantrel
