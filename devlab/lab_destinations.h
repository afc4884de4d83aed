#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/world_position.h"

namespace vantrel {

class GameSession;
struct LabState;

// One place the Lab's Teleport section can send the player to.
struct LabDestination {
    std::string name;       // the list is sorted by it, byte by byte
    int32_t spaceKind = 0;  // 0 a settlement (no interior), 1 a building, 2 a dungeon
    uint64_t spaceId = 0;   // building id, dungeon site id, 0 for a settlement
    WorldPosition position;  // the exterior arrival point
    float facing = 0.0f;     // yaw on arrival, degrees
};

namespace Lab {

inline constexpr int32_t kDestinationCategoryCount = 11;

// The eleven category names, index 0 to 10: "Cave", "Crypt", "Mine",
// "Abandoned Fort", "Temple", "Tavern / Inn", "Fighters Guild", "Mages
// Guild", "City", "Village", "Castle". Built once, kept for the process.
const std::vector<std::string>& DestinationCategoryName();

// The places of a category in this game's world, sorted by name; empty for
// a category outside 0..10 or a world without the sites it lists.
std::vector<LabDestination> DestinationList(GameSession& game, int32_t category);

// "Go to Nearest" (false, true), "Go to Entrance" (false, false) and "Go
// Inside" (true, false) for the state's category and example; on success
// the place before becomes the return point. The result is in the state's
// message as well.
bool GoToDestination(LabState& lab, GameSession& game, bool inside, bool nearest);

// Back to the return point of the last Lab teleport, which is then spent.
bool ReturnToPreviousLocation(LabState& lab, GameSession& game);

}  // namespace Lab
}  // namespace vantrel
