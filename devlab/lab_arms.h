#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/tuning/tuning_descriptors.h"

namespace vantrel {

struct LabState;

// One image of the first-person arms: which armour class, clip and sprite
// it belongs to and where it sits in its sprite's frames.
struct FirstPersonArmsFrame {
    std::string texture;    // the texture the world scene draws when it is previewed
    std::string armsClass;  // one of ArmsClassNames
    std::string clip;
    std::string part;       // first half of the sprite's label
    std::string sprite;     // second half of the sprite's label
    std::string imagePath;  // its file stem names the frame
    int32_t frameNumber = 0;
};

using FirstPersonArmsCatalogue = std::vector<FirstPersonArmsFrame>;

// The catalogue the first-person view holds. Nothing adds a record to it
// yet, so it is empty for the whole run.
const FirstPersonArmsCatalogue& TheFirstPersonArmsCatalogue();

// "bare", "robe", "light_armor", "heavy_armor".
const std::vector<std::string>& ArmsClassNames();

// The placement and bob / sway properties the Arms / Motion section edits.
const std::vector<std::string>& ArmsPlacementProperties();  // 4
const std::vector<std::string>& ArmsMotionProperties();     // 6

// Tuning type keys: a whole clip of one sprite, and one frame image.
std::string FirstPersonClipKey(const FirstPersonArmsFrame& frame);
std::string FirstPersonFrameKey(const FirstPersonArmsFrame& frame);

inline constexpr const char* kFirstPersonMotionTuningType = "fps.motion";

// Registers "fps.motion" with the six bob / sway properties, so that the
// Lab can preview them and the tuning file may hold them.
void RegisterFirstPersonMotionTuningType(class TuningRegistry& registry);

namespace Lab {

// The lists of the Arms / Motion section over `catalogue`. Each clamps the
// Lab's indices it depends on into its lists (and writes them back); an
// empty list leaves its index alone. Sorted lists are byte order without
// duplicates; frames come by frame number.
std::vector<std::string> ArmsClipList(LabState& lab, const FirstPersonArmsCatalogue& catalogue);
std::vector<std::string> ArmsSpriteList(LabState& lab, const FirstPersonArmsCatalogue& catalogue);
std::vector<const FirstPersonArmsFrame*> ArmsFrameList(LabState& lab, const FirstPersonArmsCatalogue& catalogue);
const FirstPersonArmsFrame* CurrentArmsPreviewFrame(LabState& lab, const FirstPersonArmsCatalogue& catalogue);

// The edited motion property (clamped into its group) and the type it is
// edited under: "fps.motion" for bob / sway, else the current frame's clip
// or frame key, or "" with no frame.
const TuningDescriptor* ArmsMotionDescriptor(LabState& lab);
std::string ArmsMotionTuningType(LabState& lab, const FirstPersonArmsCatalogue& catalogue);

// The section's stepping buttons.
void PreviousArmsClass(LabState& lab);
void NextArmsClass(LabState& lab);
void PreviousArmsClip(LabState& lab, const FirstPersonArmsCatalogue& catalogue);
void NextArmsClip(LabState& lab, const FirstPersonArmsCatalogue& catalogue);
void PreviousArmsSprite(LabState& lab, const FirstPersonArmsCatalogue& catalogue);
void NextArmsSprite(LabState& lab, const FirstPersonArmsCatalogue& catalogue);
void PreviousArmsFrame(LabState& lab, const FirstPersonArmsCatalogue& catalogue);
void NextArmsFrame(LabState& lab, const FirstPersonArmsCatalogue& catalogue);
// "Play clip" / "Pause clip": playback restarts from the shown frame.
void ToggleArmsClipPlay(LabState& lab);

// Seconds per frame of a playing clip.
inline constexpr float kArmsClipFrameSeconds = 0.12f;

// Once per frame after the simulation steps: while the Lab is open on Arms
// / Motion with the selected sprite shown and the clip playing, the clip
// advances by the frame time (at most 0.1 s) and loops.
void StepArmsClip(LabState& lab, const FirstPersonArmsCatalogue& catalogue, float elapsed);

// Whether the first-person view runs its motion test this frame.
bool ArmsMotionTestActive(const LabState& lab);

}  // namespace Lab
}  // namespace vantrel
