#pragma once

#include <functional>

namespace vantrel {

class GameSession;
struct GenerationProgress;
struct LabState;

namespace Lab {

// What the Lab's loading screen needs of the shell, which installs it at
// start-up. Empty members are skipped (tests run the teleport without a
// window).
struct TeleportScreenHooks {
    std::function<void()> pumpMessages;  // dispatch pending window messages
    std::function<void()> beginScene;    // bind the presenter's scene target
    std::function<void()> present;       // show it in the window and swap, when the window has a size
    // Once the teleport is over: the frame clock restarts at the next frame
    // (the time spent is not simulated) and the input state is reset.
    std::function<void()> afterTeleport;
};
TeleportScreenHooks& TheTeleportScreenHooks();

// A Lab teleport behind its own loading screen: "Go to Nearest" (false,
// false, true), "Go to Entrance" (false, false, false), "Go Inside" (false,
// true, false), "Return to Previous Location" (true, false, false). While it
// runs the Lab is busy and the window drops input. The outcome, or the text
// of anything thrown, is the Lab message. True on success.
bool RunTeleport(LabState& lab, GameSession* game, bool returnToPrevious, bool inside, bool nearest);

// The loading screen of a Lab teleport: "Developer Lab - preparing
// destination" and the stage, with no bar and no cancelling.
void TeleportProgress(const GenerationProgress& progress);

}  // namespace Lab
}  // namespace vantrel
