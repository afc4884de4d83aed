/*
 * Exercises the Lab's browsing of first-person arms frames, from clip to sprite to frame, and the
 * tuning key that results from the selection. The catalogue is passed in, so each test builds its
 * own, while the chosen indices live in LabState. Lookups clamp those indices and store them back,
 * so reading a list can change the state that later calls see. Playback drives the same frame
 * index from a clock.
 */
#include "devlab/lab_arms.h"

#include <gtest/gtest.h>

#include "devlab/lab_state.h"

namespace vantrel {
namespace {

FirstPersonArmsFrame Frame(std::string armsClass, std::string clip, std::string part, std::string sprite, int32_t n,
                           std::string image = "arms/frame.png") {
    FirstPersonArmsFrame f;
    f.armsClass = std::move(armsClass);
    f.clip = std::move(clip);
    f.part = std::move(part);
    f.sprite = std::move(sprite);
    f.frameNumber = n;
    f.imagePath = std::move(image);
    return f;
}

TEST(LabArms, EmptyCatalogueLeavesTheIndicesAndEditsOnlyMotion) {
    LabState lab;
    lab.armsClip = 3;
    lab.armsSprite = 2;
    lab.armsFrame = 4;
    const FirstPersonArmsCatalogue empty;
    EXPECT_TRUE(Lab::ArmsClipList(lab, empty).empty());
    EXPECT_TRUE(Lab::ArmsFrameList(lab, empty).empty());
    // With nothing to select, the lookup gives a null frame and an empty key, and the out-of-range
    // indices stay as they were instead of being clamped to zero.
    EXPECT_EQ(Lab::CurrentArmsPreviewFrame(lab, empty), nullptr);
    EXPECT_EQ(Lab::ArmsMotionTuningType(lab, empty), "");
    EXPECT_EQ(lab.armsClip, 3);
    EXPECT_EQ(lab.armsSprite, 2);
    EXPECT_EQ(lab.armsFrame, 4);
    // The bob and sway group edits one shared type, so it has a key even when no frame exists.
    lab.bobSwayGroup = true;
    EXPECT_EQ(Lab::ArmsMotionTuningType(lab, empty), "fps.motion");

    // Stepping an empty list still resets what follows it and stops playback.
    lab.playClip = true;
    Lab::NextArmsClip(lab, empty);
    EXPECT_EQ(lab.armsClip, 3);
    EXPECT_EQ(lab.armsSprite, 0);
    EXPECT_EQ(lab.armsFrame, 0);
    EXPECT_FALSE(lab.playClip);
}

TEST(LabArms, MotionPropertyIsClampedIntoItsGroup) {
    LabState lab;
    lab.bobSwayGroup = true;
    lab.motionProperty = 9;
    EXPECT_EQ(Lab::ArmsMotionDescriptor(lab)->name, "head_bob");
    // The clamped index is written back, so 9 becomes 5, the last entry of the bob and sway group,
    // and that 5 is what the other group starts from below.
    EXPECT_EQ(lab.motionProperty, 5);
    lab.bobSwayGroup = false;
    EXPECT_EQ(Lab::ArmsMotionDescriptor(lab)->name, "sprite_angle");
    lab.motionProperty = -3;
    EXPECT_EQ(Lab::ArmsMotionDescriptor(lab)->name, "sprite_scale");
}

TEST(LabArms, ListsSortAndKeysNameTheClipOrTheFrame) {
    const FirstPersonArmsCatalogue catalogue = {
        Frame("bare", "walk", "hand", "right", 3, "arms/bare_walk_3.png"),
        Frame("bare", "idle", "hand", "right", 1),
        Frame("bare", "walk", "hand", "right", 1, "arms/bare_walk_1.png"),
        Frame("bare", "walk", "hand", "left", 1),
        Frame("bare", "walk", "hand", "right", 2, "arms/bare_walk_2.png"),
        Frame("robe", "cast", "hand", "right", 1),
    };
    LabState lab;
    EXPECT_EQ(Lab::ArmsClipList(lab, catalogue), (std::vector<std::string>{"idle", "walk"}));
    lab.armsClip = 7;  // clamped onto "walk"
    EXPECT_EQ(Lab::ArmsSpriteList(lab, catalogue), (std::vector<std::string>{"hand / left", "hand / right"}));
    EXPECT_EQ(lab.armsClip, 1);
    lab.armsSprite = 1;
    const auto frames = Lab::ArmsFrameList(lab, catalogue);
    // The catalogue lists the right hand's walk frames as 3, 1, 2; the list must hold just those
    // three, ordered by frame number.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->frameNumber, 1);
    EXPECT_EQ(frames[2]->frameNumber, 3);
    // Index 1 is the second sorted frame, number 2. Whole-clip scope builds the key from class,
    // clip, part and sprite, while frame scope uses the image's file name without folder or
    // extension.
    lab.armsFrame = 1;
    EXPECT_EQ(Lab::ArmsMotionTuningType(lab, catalogue), "fps.clip.bare.walk.hand.right");
    lab.wholeClipScope = false;
    EXPECT_EQ(Lab::ArmsMotionTuningType(lab, catalogue), "fps.frame.bare_walk_2");
}

TEST(LabArms, ClipPlaysOneFramePerStepAndLoops) {
    FirstPersonArmsCatalogue catalogue;
    for (int32_t n = 1; n <= 5; ++n) catalogue.push_back(Frame("bare", "swing", "hand", "right", n));
    LabState lab;
    lab.open = true;
    lab.section = kLabSectionArms;
    lab.armsFrame = 2;
    Lab::ToggleArmsClipPlay(lab);
    EXPECT_TRUE(lab.playClip);
    // Playback starts at the selected frame: index 2 gives 0.24 s, or 0.12 s a frame. Five frames
    // then last 0.60 s, so 0.61 s below has just passed the end and lands on index 0.
    EXPECT_FLOAT_EQ(lab.clipTime, 0.24f);
    lab.clipTime = 0.51f;
    Lab::StepArmsClip(lab, catalogue, 0.5f);  // only 0.1 s of a long frame counts
    EXPECT_FLOAT_EQ(lab.clipTime, 0.61f);
    EXPECT_EQ(lab.armsFrame, 0);  // frame 5 of 5 wraps to the first
    // Outside the arms section the clock stands still, though playClip has not been switched off.
    lab.section = kLabSectionCreatures;
    Lab::StepArmsClip(lab, catalogue, 0.05f);
    EXPECT_FLOAT_EQ(lab.clipTime, 0.61f);
}

}  // namespace
}  // namespace vantrel
