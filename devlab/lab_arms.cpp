/*
 * Drives the Lab's browsing of first-person arms frames and decides which tuning type and property
 * an edit applies to. The selection narrows in steps, from class to clip to sprite to frame, and
 * each list is rebuilt from the catalogue using the indices above it. Those indices live in
 * LabState, and the list functions clamp and write back the ones they use, which is why they take
 * it non-const. Stepping a selection resets the frame or moves it and stops playback; StepArmsClip
 * moves the frame while a clip plays.
 */
#include "devlab/lab_arms.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "core/tuning/tuning_registry.h"
#include "devlab/lab_state.h"

namespace vantrel {

namespace {

// Upper limit on the time one StepArmsClip call may add, so a long pause between calls does not
// jump far ahead in the clip.
constexpr float kLongestClipStep = 0.1f;  // seconds

// Writes the index back clamped into a list of n entries; n must be > 0.
void Clamp(int32_t& index, size_t n) { index = std::clamp<int32_t>(index, 0, static_cast<int32_t>(n) - 1); }

std::vector<std::string> Sorted(const std::set<std::string>& names) { return {names.begin(), names.end()}; }

// Clamps a copy of the index, since the state is const here. The upper bound 3 goes with the four
// entries of ArmsClassNames and has to change with them.
const std::string& SelectedClass(const LabState& lab) {
    const auto& names = ArmsClassNames();
    return names[static_cast<size_t>(std::clamp<int32_t>(lab.armsClass, 0, 3))];
}

// Besides being shown, this label is what ArmsFrameList compares frames by. Including the part
// keeps equal sprite names of different parts apart.
std::string SpriteLabel(const FirstPersonArmsFrame& frame) { return frame.part + " / " + frame.sprite; }

// Adding the count first keeps the left side of % from going negative on a step back: index 0,
// step -1 and n 5 give 4 % 5 = 4. It needs n > 0 and a non-negative index.
int32_t Wrap(int32_t index, int32_t step, size_t n) {
    const auto count = static_cast<int32_t>(n);
    return (index + count + step) % count;
}

}  // namespace

// Built on the first call and shared from then on, so pointers to its frames stay usable between
// calls.
const FirstPersonArmsCatalogue& TheFirstPersonArmsCatalogue() {
    static const FirstPersonArmsCatalogue catalogue;
    return catalogue;
}

const std::vector<std::string>& ArmsClassNames() {
    static const std::vector<std::string> names = {"bare", "robe", "light_armor", "heavy_armor"};
    return names;
}

const std::vector<std::string>& ArmsPlacementProperties() {
    static const std::vector<std::string> names = {"sprite_scale", "sprite_x", "sprite_y", "sprite_angle"};
    return names;
}

const std::vector<std::string>& ArmsMotionProperties() {
    static const std::vector<std::string> names = {"bob_strength",  "bob_cadence",    "movement_sway",
                                                   "look_sway",     "maximum_offset", "head_bob"};
    return names;
}

// The frame number is not part of the key, so the frames of one sprite in a clip share their
// tuning.
std::string FirstPersonClipKey(const FirstPersonArmsFrame& frame) {
    return "fps.clip." + frame.armsClass + "." + frame.clip + "." + frame.part + "." + frame.sprite;
}

// Only the file name without its extension counts: "arms/idle_01.png" gives "fps.frame.idle_01".
// Going through u8string keeps the key in UTF-8 whatever the platform's own path encoding is.
std::string FirstPersonFrameKey(const FirstPersonArmsFrame& frame) {
    const std::u8string stem = std::filesystem::path(frame.imagePath).stem().u8string();
    return "fps.frame." + std::string(stem.begin(), stem.end());
}

void RegisterFirstPersonMotionTuningType(TuningRegistry& registry) {
    registry.RegisterVariantType(kFirstPersonMotionTuningType, "First-person motion", ArmsMotionProperties());
}

namespace Lab {

// The set drops repeats and sorts the names, which gives armsClip a stable order to index into.
std::vector<std::string> ArmsClipList(LabState& lab, const FirstPersonArmsCatalogue& catalogue) {
    const std::string& armsClass = SelectedClass(lab);
    std::set<std::string> clips;
    for (const FirstPersonArmsFrame& frame : catalogue) {
        if (frame.armsClass == armsClass) clips.insert(frame.clip);
    }
    return Sorted(clips);
}

// Clamping armsClip here repairs an index left over from a class with more clips, since changing
// class does not reset it.
std::vector<std::string> ArmsSpriteList(LabState& lab, const FirstPersonArmsCatalogue& catalogue) {
    const std::vector<std::string> clips = ArmsClipList(lab, catalogue);
    if (clips.empty()) return {};
    Clamp(lab.armsClip, clips.size());
    const std::string& clip = clips[static_cast<size_t>(lab.armsClip)];
    const std::string& armsClass = SelectedClass(lab);
    std::set<std::string> labels;
    for (const FirstPersonArmsFrame& frame : catalogue) {
        if (frame.armsClass == armsClass && frame.clip == clip) labels.insert(SpriteLabel(frame));
    }
    return Sorted(labels);
}

// ArmsSpriteList has to run first: it clamps armsClip, which then indexes clips without another
// check. The empty test on sprites covers an empty clip list as well. The returned pointers refer
// into the catalogue and last no longer than it does.
std::vector<const FirstPersonArmsFrame*> ArmsFrameList(LabState& lab, const FirstPersonArmsCatalogue& catalogue) {
    const std::vector<std::string> sprites = ArmsSpriteList(lab, catalogue);
    const std::vector<std::string> clips = ArmsClipList(lab, catalogue);
    if (sprites.empty()) return {};
    Clamp(lab.armsSprite, sprites.size());
    const std::string& clip = clips[static_cast<size_t>(lab.armsClip)];
    const std::string& label = sprites[static_cast<size_t>(lab.armsSprite)];
    const std::string& armsClass = SelectedClass(lab);
    std::vector<const FirstPersonArmsFrame*> frames;
    for (const FirstPersonArmsFrame& frame : catalogue) {
        if (frame.armsClass == armsClass && frame.clip == clip && SpriteLabel(frame) == label) {
            frames.push_back(&frame);
        }
    }
    // The catalogue's own order is not relied on; armsFrame is a position in this sorted list, not
    // a frame number.
    std::sort(frames.begin(), frames.end(),
              [](const FirstPersonArmsFrame* a, const FirstPersonArmsFrame* b) { return a->frameNumber < b->frameNumber; });
    return frames;
}

// Settles the whole selection, since the calls beneath it clamp clip and sprite before the frame
// is clamped here. Null means the selected class has no frames.
const FirstPersonArmsFrame* CurrentArmsPreviewFrame(LabState& lab, const FirstPersonArmsCatalogue& catalogue) {
    const std::vector<const FirstPersonArmsFrame*> frames = ArmsFrameList(lab, catalogue);
    if (frames.empty()) return nullptr;
    Clamp(lab.armsFrame, frames.size());
    return frames[static_cast<size_t>(lab.armsFrame)];
}

// The groups differ in length, so the shared index is clamped on use: property 5 of the six motion
// names becomes 3 among the four placement names.
const TuningDescriptor* ArmsMotionDescriptor(LabState& lab) {
    const std::vector<std::string>& names = lab.bobSwayGroup ? ArmsMotionProperties() : ArmsPlacementProperties();
    Clamp(lab.motionProperty, names.size());
    return TuningRegistry::FindDescriptor(names[static_cast<size_t>(lab.motionProperty)]);
}

// Bob and sway are tuned once for all arms and need no frame. Placement is tuned per clip sprite
// or per single image, and an empty string means there is no frame to tune.
std::string ArmsMotionTuningType(LabState& lab, const FirstPersonArmsCatalogue& catalogue) {
    if (lab.bobSwayGroup) return kFirstPersonMotionTuningType;
    const FirstPersonArmsFrame* frame = CurrentArmsPreviewFrame(lab, catalogue);
    if (frame == nullptr) return {};
    return lab.wholeClipScope ? FirstPersonClipKey(*frame) : FirstPersonFrameKey(*frame);
}

void PreviousArmsClass(LabState& lab) {
    // Adding 3 modulo 4 is a step back that never goes below zero: 0 becomes 3, and 2 becomes 1.
    lab.armsClass = (lab.armsClass + 3) % 4;
    lab.armsFrame = 0;
    lab.playClip = false;
}

void NextArmsClass(LabState& lab) {
    lab.armsClass = (lab.armsClass + 1) % 4;
    lab.armsFrame = 0;
    lab.playClip = false;
}

namespace {

// Sprite and frame indices refer to lists of the old clip, so both start again at 0. Playback
// stops so that it does not move the frame off the new choice.
void StepClip(LabState& lab, const FirstPersonArmsCatalogue& catalogue, int32_t step) {
    const std::vector<std::string> clips = ArmsClipList(lab, catalogue);
    if (!clips.empty()) lab.armsClip = Wrap(lab.armsClip, step, clips.size());
    lab.armsSprite = 0;
    lab.armsFrame = 0;
    lab.playClip = false;
}

void StepSprite(LabState& lab, const FirstPersonArmsCatalogue& catalogue, int32_t step) {
    const std::vector<std::string> sprites = ArmsSpriteList(lab, catalogue);
    if (!sprites.empty()) lab.armsSprite = Wrap(lab.armsSprite, step, sprites.size());
    lab.armsFrame = 0;
    lab.playClip = false;
}

// ArmsFrameList clamps clip and sprite, and the frame then wraps around at either end of that
// sprite's list.
void StepFrame(LabState& lab, const FirstPersonArmsCatalogue& catalogue, int32_t step) {
    const auto frames = ArmsFrameList(lab, catalogue);
    if (!frames.empty()) lab.armsFrame = Wrap(lab.armsFrame, step, frames.size());
    lab.playClip = false;
}

}  // namespace

void PreviousArmsClip(LabState& lab, const FirstPersonArmsCatalogue& catalogue) { StepClip(lab, catalogue, -1); }
void NextArmsClip(LabState& lab, const FirstPersonArmsCatalogue& catalogue) { StepClip(lab, catalogue, 1); }
void PreviousArmsSprite(LabState& lab, const FirstPersonArmsCatalogue& catalogue) { StepSprite(lab, catalogue, -1); }
void NextArmsSprite(LabState& lab, const FirstPersonArmsCatalogue& catalogue) { StepSprite(lab, catalogue, 1); }
void PreviousArmsFrame(LabState& lab, const FirstPersonArmsCatalogue& catalogue) { StepFrame(lab, catalogue, -1); }
void NextArmsFrame(LabState& lab, const FirstPersonArmsCatalogue& catalogue) { StepFrame(lab, catalogue, 1); }

// The clock is set from the frame on show, so playback goes on from there instead of jumping to
// the start of the clip.
void ToggleArmsClipPlay(LabState& lab) {
    lab.playClip = !lab.playClip;
    lab.clipTime = static_cast<float>(lab.armsFrame) * kArmsClipFrameSeconds;
}

// Does nothing unless the arms section is open, showing the selected sprite and playing. The clock
// keeps growing and only the frame index wraps: with 6 frames, a clock of 8.5 frame lengths floors
// to 8 and shows index 2.
void StepArmsClip(LabState& lab, const FirstPersonArmsCatalogue& catalogue, float elapsed) {
    if (!lab.open || lab.section != kLabSectionArms || !lab.viewSelectedSprite || !lab.playClip) return;
    const auto frames = ArmsFrameList(lab, catalogue);
    if (frames.empty()) return;
    lab.clipTime += std::min(elapsed, kLongestClipStep);
    const auto count = static_cast<int64_t>(frames.size());
    lab.armsFrame = static_cast<int32_t>(static_cast<int64_t>(std::floor(lab.clipTime / kArmsClipFrameSeconds)) % count);
}

bool ArmsMotionTestActive(const LabState& lab) {
    return lab.open && lab.section == kLabSectionArms && lab.motionTest;
}

}  // namespace Lab
}  // namespace vantrel
