#pragma once

namespace vantrel {

struct FrontEndState;

// The use key in play: the running game uses what the player faces; a bed
// opens the sleep screen, an open container the container screen, a
// townsperson the conversation with their greeting. The tile worker stops
// while one of those screens holds the game. False when nothing was used.
bool InteractWithTarget(FrontEndState& state);

}  // namespace vantrel
