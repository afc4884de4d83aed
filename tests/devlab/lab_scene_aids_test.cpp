#include "devlab/lab_scene_aids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devlab/lab_state.h"
#include "devlab/lab_text.h"

namespace vantrel {
namespace {

FirstPersonArmsFrame ArmsFrame(std::string texture, int32_t n) {
    FirstPersonArmsFrame f;
    f.texture = std::move(texture);
    f.armsClass = "bare";
    f.clip = "idle";
    f.part = "arm";
    f.sprite = "right";
    f.frameNumber = n;
    f.imagePath = "arms/frame" + std::to_string(n) + ".png";
    return f;
}

TEST(LabSceneAids, TheSwitchesReachTheScene) {
    LabState lab;
    const FirstPersonArmsCatalogue empty;
    SceneDeveloperAids aids = Lab::SceneAids(lab, empty);
    EXPECT_FALSE(aids.hitboxes);
    EXPECT_FALSE(aids.creatureLabels);
    EXPECT_FALSE(aids.armsPreview);

    lab.showHitboxes = true;  // closed or open, the boxes show while switched on
    EXPECT_TRUE(Lab::SceneAids(lab, empty).hitboxes);
    // Names only with both switches.
    const std::vector<std::pair<bool, bool>> switches = {{true, false}, {false, true}, {true, true}};
    for (const auto& [developer, names] : switches) {
        lab.developerMode = developer;
        lab.showActorNames = names;
        EXPECT_EQ(Lab::SceneAids(lab, empty).creatureLabels, developer && names) << developer << names;
    }
}

// Open on Arms / Motion with the selected sprite in view, the current frame
// takes the first-person view's place; with no frame there is none at all.
TEST(LabSceneAids, TheArmsPreviewReplacesTheViewOnlyOpenOnArmsWithTheSelectedSprite) {
    LabState lab;
    const FirstPersonArmsCatalogue catalogue = {ArmsFrame("arms/frame2", 2), ArmsFrame("arms/frame1", 1)};
    lab.open = true;
    lab.section = kLabSectionArms;
    lab.viewSelectedSprite = true;
    lab.armsFrame = 7;  // beyond the list: clamped to the last frame
    SceneDeveloperAids aids = Lab::SceneAids(lab, catalogue);
    EXPECT_TRUE(aids.armsPreview);
    EXPECT_EQ(aids.armsPreviewTexture, "arms/frame2");
    EXPECT_EQ(lab.armsFrame, 1);

    aids = Lab::SceneAids(lab, FirstPersonArmsCatalogue{});
    EXPECT_TRUE(aids.armsPreview);
    EXPECT_EQ(aids.armsPreviewTexture, "");

    lab.viewSelectedSprite = false;  // "View: equipped"
    EXPECT_FALSE(Lab::SceneAids(lab, catalogue).armsPreview);
    lab.viewSelectedSprite = true;
    lab.section = kLabSectionTeleport;
    EXPECT_FALSE(Lab::SceneAids(lab, catalogue).armsPreview);
    lab.section = kLabSectionArms;
    lab.open = false;
    EXPECT_FALSE(Lab::SceneAids(lab, catalogue).armsPreview);
}

TEST(LabText, WrapsAtSpacesAndCutsOnlyWordsLongerThanALine) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Lab::WrapAtSpaces("", 10), Lines{});
    EXPECT_EQ(Lab::WrapAtSpaces("anything", 0), Lines{});
    EXPECT_EQ(Lab::WrapAtSpaces("   ", 2), Lines{});
    EXPECT_EQ(Lab::WrapAtSpaces("  ab cd", 3), (Lines{"ab", "cd"}));
    EXPECT_EQ(Lab::WrapAtSpaces("short", 10), Lines{"short"});
    // A word that ends exactly at the line's end stays on it.
    EXPECT_EQ(Lab::WrapAtSpaces("pause and previews are", 18), (Lines{"pause and previews", "are"}));
    EXPECT_EQ(Lab::WrapAtSpaces("pause and previews are", 17), (Lines{"pause and", "previews are"}));
    EXPECT_EQ(Lab::WrapAtSpaces("one  two   three", 4), (Lines{"one", "two", "thre", "e"}));
    EXPECT_EQ(Lab::WrapAtSpaces("abcdefghij klm", 4), (Lines{"abcd", "efgh", "ij", "klm"}));

    // The Teleport section's note, as the Lab draws it: no word is split.
    const std::string note =
        "Destinations come from this world's existing records. Teleports, return history, pause and previews "
        "are temporary and never written as defaults.";
    const Lines lines = Lab::WrapAtSpaces(note, 96);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Destinations come from this world's existing records. Teleports, return history, pause and");
    EXPECT_EQ(lines[1], "previews are temporary and never written as defaults.");
}

}  // namespace
}  // namespace vantrel
