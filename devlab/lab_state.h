#pragma once

#include <cstdint>
#include <string>

#include "core/math/vec3.h"
#include "core/math/world_position.h"
#include "core/world/entity.h"
#include "sites/interior/interior_portals.h"

namespace vantrel {

// Where the player stood before a Lab teleport: the space, the position
// and the facing (pitch, yaw, roll) in degrees.
struct LabReturnPoint {
    SpaceKey space;
    WorldPosition position;
    Vec3 facing;
};

// The Developer Lab's record: one per process (TheLabState), alive for the
// whole run and never saved. Games come and go under it, so it names the
// game it is bound to by the session's serial, never by address: a new
// session can be built where an old one stood. Main thread only.
struct LabState {
    bool open = false;           // overlay shown and taking input; nothing sets it
    bool showHitboxes = false;   // the scene outlines tuned entities' boxes
    int32_t destinationCategory = 0;  // 0 to 10, see Lab::DestinationCategoryName
    int32_t destinationExample = 0;   // index into the category's destination list
    int32_t editMode = 0;             // 0 none, 1 search text, 2 typed number
    std::string message;              // the window's message line
    EntityID previewEntity = 0;       // the preview specimen; 0 none
    uint64_t owningSerial = 0;        // serial of the game last bound; 0 none
    SpaceKey previewSpace;            // where the specimen was made
    uint64_t worldSeed = 0;           // seed of the bound game's macro world
    LabReturnPoint returnPoint;
    bool hasReturnPoint = false;
};

// The process's Lab record, made on first use.
LabState& TheLabState();

}  // namespace vantrel
