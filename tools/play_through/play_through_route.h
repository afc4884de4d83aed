#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

class GameSession;
class Player;
class SettlementWorld;

// A walk through a town's streets (FindWalkPath) reduced to its corners:
// from each kept point on, the farthest point of the walk reached in a
// straight line clear of the buildings. Empty when the town has no walk.
std::vector<WorldPosition> StreetWalk(const SettlementWorld& settlements, const WorldPosition& from,
                                      const WorldPosition& to);

// Points every 15 units along the road that passes nearest `from`, in the
// direction away from `centre`, for `length` units; empty without a road
// within 250 units.
std::vector<WorldPosition> RoadAway(GameSession& game, const WorldPosition& from, const WorldPosition& centre,
                                    double length);

// A way for the player's body through the current level from `from` to a
// spot within `reach` of `to`: the centres of half-unit cells where the body
// stands touching nothing (a door's cells count as free: doors open),
// searched breadth first within a square around both ends; the way ends at
// the first cell that `accept` takes as well (none: any). Every third cell
// and the last; empty when no way is found.
std::vector<WorldPosition> FreeRoute(GameSession& game, const WorldPosition& from, const WorldPosition& to,
                                     double reach, const std::function<bool(const WorldPosition&)>& accept = {});

// The pitch (degrees, the game's sign: positive looks down) at which the
// use key's ray from the player's eye standing at `cell`, turned toward the
// entity, meets that entity first within `reach`: the first of a scan from
// level to far down (and a little up); nullopt when none does.
std::optional<float> AimPitch(GameSession& game, const WorldPosition& cell, EntityID target, double reach);
inline bool SeesFrom(GameSession& game, const WorldPosition& cell, EntityID target, double reach) {
    return AimPitch(game, cell, target, reach).has_value();
}

// Walks a FreeRoute up to a spot within `reach` of the entity from where it
// is in sight (SeesFrom): around furniture and through rooms indoors, round
// a passer-by outdoors; opens closed doors on the way (E). False when no way
// was found or the walk stalled.
bool WalkIntoSight(Player& p, EntityID target, double reach);

}  // namespace vantrel
