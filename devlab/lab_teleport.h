#pragma once

#include <string>

#include "core/math/vec3.h"
#include "core/math/world_position.h"
#include "sites/interior/interior_portals.h"

namespace vantrel {

class GameSession;

namespace Lab {

// The staged move of the Developer Lab, which the jail uses in ordinary
// play: loads the destination's terrain, finds a safe spot on rings around
// the arrival point, enters the destination's interior when asked, and puts
// the player back where they stood when any stage fails. `destination` is
// the space (kind 0 outdoors, 1 a building, 2 a dungeon) and `facing` is
// (pitch, yaw, roll) in degrees. `exact` asks that an interior arrival be
// `position` itself, and that an outdoor arrival at the given spot be no
// lower than it. On success `message` is emptied; on failure it holds the
// reason ("Dismount before using a Lab teleport.", "Invalid destination.",
// "Destination does not exist in this world.", "Cannot <stage>; restoring
// prior location.", "Teleport failed: <what>", each perhaps followed by
// " Previous location could not be restored." or " Restoration failed.").
// Writes no save. Main thread only; the terrain load reports through the
// thread's current progress sink.
bool Teleport(GameSession& game, const SpaceKey& destination, const WorldPosition& position, const Vec3& facing,
              bool exact, std::string& message);

// The outdoor point a move to `destination` arrives at: `position` itself
// outdoors, the building's doorstep 2 units out, or the dungeon entrance's
// front 2 units out. False when the destination is not in this world.
bool ExteriorArrivalPoint(GameSession& game, const SpaceKey& destination, WorldPosition& position);

// The move itself, without the checks and the restoring of Teleport.
// `stage` names the stage that failed ("load destination terrain", "find
// safe exterior arrival", "enter destination[: <notice>]", "validate exact
// interior arrival"). Throws what the terrain load and the interior build
// throw.
bool StagedMove(GameSession& game, const SpaceKey& destination, const WorldPosition& position, const Vec3& facing,
                bool exact, std::string& stage);

// Gives the game this teleport as its GameSession::teleportHook.
void InstallTeleport(GameSession& game);

}  // namespace Lab
}  // namespace vantrel
