#include "session/game_session.h"

#include "session/interior/interior_space.h"
#include "sites/settlement/population/settlement_population.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/history/world_history.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

// The two threads read the macro world, the layout and the outdoor World, so
// both stop before any member goes; the members then go in reverse order.
GameSession::~GameSession() {
    streamer.StopWorker();
    distantLandscape.reset();
}

}  // namespace vantrel
