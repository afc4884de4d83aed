#pragma once

namespace vantrel {

class GameSession;
struct LabState;

namespace Lab {

// The Teleport section: the destination categories of this world, the
// teleport buttons and the way back.
void DrawTeleportSection(LabState& lab, GameSession& game);

}  // namespace Lab
}  // namespace vantrel
