#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// One tunable property. The default is what the game runs with when the
// tuning file sets nothing; [minimum, maximum] is the inclusive range a stored
// value must lie in; step is only the increment of the Lab's controls.
struct TuningDescriptor {
    std::string name;   // property name in keys and in the tuning file
    std::string label;  // shown by the Lab and in pending-change lines
    std::string unit;   // may be empty
    float defaultValue = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 0.0f;
};

// One actor tuning type: the creatures of one kind, the horse, or the
// townspeople of one town role.
struct CreatureTuningType {
    std::string key;
    std::string label;
    int32_t creatureKind = 0;  // creature kind number; 3 for townspeople, -1 for the horse
    std::string townRole;      // empty except for townspeople
};

// The first rows of AllTuningDescriptors are the actor properties: "scale",
// "offset_y", "walk", "run" and "animation_0" .. "animation_7". Creature
// tuning types accept exactly these.
inline constexpr std::size_t kActorTuningPropertyCount = 12;

// Every tunable property (86): the actor rows, the first-person frame and
// motion rows, then GlobalTuningDescriptors. Built on first use, never changed.
const std::vector<TuningDescriptor>& AllTuningDescriptors();

// The 64 properties of the "gameplay" type, in table order.
const std::vector<TuningDescriptor>& GlobalTuningDescriptors();

// The 26 actor tuning types: 15 creature kinds, "horse", ten "npc.<role>".
const std::vector<CreatureTuningType>& CreatureTuningTypes();

// The ten town roles of the "npc.<role>" types, in table order.
const std::vector<std::string>& TownRoleNames();

}  // namespace vantrel
