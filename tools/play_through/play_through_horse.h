#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "core/math/world_position.h"

namespace vantrel {

class GameSession;
class Player;

// A way for a ridden horse from `from` toward `to`: the corners of a path on
// 1-unit cells of dry, resident ground clear for the horse's width with a
// margin (less of one where the horse stands close to a fence) and of gentle
// slope, pulled straight where the ground allows. Where `to` is not reached
// within `most` cells looked at, the way ends at the cell nearest it; empty
// when that is no farther on than where it starts.
std::vector<WorldPosition> HorseWay(GameSession& game, const WorldPosition& from, const WorldPosition& to,
                                    size_t most);

// Rides `way` by the reins (W and S for the gait, A and D to turn): at
// `gait` on the straight, at a walk before a sharp corner, turning on the
// spot at it. Stops where the horse does, at `until` frames, or at the end
// (reined in). Notes every tile the rider passes in `tiles`. True when the
// way's end was reached.
bool RideWay(Player& p, const std::vector<WorldPosition>& way, int gait, int64_t until,
             std::set<std::pair<int64_t, int64_t>>& tiles);

}  // namespace vantrel
