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

// The sections of the Lab window.
inline constexpr int32_t kLabSectionCreatures = 0;
inline constexpr int32_t kLabSectionTeleport = 1;
inline constexpr int32_t kLabSectionChanges = 2;
inline constexpr int32_t kLabSectionArms = 3;
inline constexpr int32_t kLabSectionGameplay = 4;
inline constexpr int32_t kLabSectionSkills = 5;

// Edit modes: what typed characters go into.
inline constexpr int32_t kLabEditNone = 0;
inline constexpr int32_t kLabEditSearch = 1;
inline constexpr int32_t kLabEditNumber = 2;

// The longest search text or typed number, in characters.
inline constexpr size_t kLabTextLimit = 60;

// The Developer Lab's record: one per process (TheLabState), alive for the
// whole run and never saved. Games come and go under it, so it names the
// game it is bound to by the session's serial, never by address: a new
// session can be built where an old one stood. Main thread only.
struct LabState {
    bool open = false;           // overlay shown and taking input
    bool worldPaused = true;     // while open: the main loop runs no simulation steps
    bool showHitboxes = false;   // the scene outlines tuned entities' boxes
    bool busy = false;           // a Lab teleport runs: input is dropped
    int32_t section = kLabSectionCreatures;
    int32_t selectedTypeRow = 0;   // index into CreatureTuningTypes
    int32_t selectedProperty = 0;  // index into AllTuningDescriptors (0..11, or 0..1)
    int32_t typeListPage = 0;      // page of eight rows of the filtered type list
    int32_t destinationCategory = 0;  // 0 to 10, see Lab::DestinationCategoryName
    int32_t destinationExample = 0;   // index into the category's destination list
    int32_t previewState = 0;         // 0 Idle .. 7 Block, shown by the specimen
    int32_t editMode = kLabEditNone;
    int32_t changesPage = 0;          // page of eight lines in Changes / Save
    int32_t appearanceIndex = 0;      // 0 all appearances; k the k-th set of the row
    std::string searchText;           // filter of the type list
    std::string typedNumber;          // the number being typed
    std::string message;              // the window's message line
    EntityID previewEntity = 0;       // the preview specimen; 0 none
    uint64_t owningSerial = 0;        // serial of the game last bound; 0 none
    SpaceKey previewSpace;            // where the specimen was made
    uint64_t worldSeed = 0;           // seed of the bound game's macro world
    LabReturnPoint returnPoint;
    bool hasReturnPoint = false;

    // The Lab's process-wide values beside the record proper: the arms
    // preview that the first-person view and the arms lists read, and the
    // section switches. They survive every rebinding.
    int32_t armsClass = 0;        // index into ArmsClassNames
    int32_t armsClip = 0;         // index into Lab::ArmsClipList
    int32_t armsSprite = 0;       // index into Lab::ArmsSpriteList
    int32_t armsFrame = 0;        // index into Lab::ArmsFrameList
    int32_t motionProperty = 0;   // within the active motion group
    bool wholeClipScope = true;   // placement edits go to the clip's key, else the frame's
    bool viewSelectedSprite = true;
    bool playClip = false;
    bool fullView = false;        // section 3 hides its controls
    bool bobSwayGroup = false;    // false: sprite placement (4), true: bob / sway (6)
    bool motionTest = false;
    float clipTime = 0.0f;        // seconds into the playing clip
    bool selectAll = true;        // the next character or Backspace replaces the text
    bool developerMode = false;
    bool showActorNames = false;  // names show only while both switches are on
    int32_t gameplayProperty = 0;  // index into GlobalTuningDescriptors
    uint64_t skillIndex = 0;       // index into SkillCatalogue
};

// The process's Lab record, made on first use.
LabState& TheLabState();

}  // namespace vantrel
