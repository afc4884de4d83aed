/*
 * A pointer press goes to sliders, then buttons, or else ends text entry, all through one shared
 * LabRegions object. A pressed slider keeps receiving drags until EndSliderDrag, so the fixture
 * clears that object before and after each test.
 */
#include "ui/frame/lab_regions.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

class LabRegionsTest : public ::testing::Test {
protected:
    void SetUp() override { TheLabRegions() = LabRegions{}; }
    void TearDown() override { TheLabRegions() = LabRegions{}; }
};

TEST_F(LabRegionsTest, ASliderTakesItsValueAcrossAndClampsWhileDragged) {
    std::vector<float> values;
    TheLabRegions().sliderRegions.push_back({100, 10, 50, 10, [&values](float v) { values.push_back(v); }});
    // The value is (x - 100) / 50 held to 0..1: 125 gives 0.5, 400 would give 6 and becomes 1, and
    // -5 becomes 0.
    BeginUiPointerPress(100, 15);  // the left edge gives 0
    DragSlider(125);
    DragSlider(400);
    DragSlider(-5);
    EndSliderDrag();
    DragSlider(125);  // released: nothing
    EXPECT_EQ(values, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.0f}));
}

TEST_F(LabRegionsTest, TheFirstButtonRunsElseTextEntryEnds) {
    std::string ran;
    bool ended = false;
    LabRegions& lab = TheLabRegions();
    lab.endTextEntry = [&ended] { ended = true; };
    lab.clickRegions.push_back({0, 0, 10, 10, [&ran] {
                                    ran += "a";
                                    TheLabRegions().clickRegions.clear();  // the action may change the list
                                }});
    lab.clickRegions.push_back({0, 0, 10, 10, [&ran] { ran += "b"; }});
    BeginUiPointerPress(5, 5);
    EXPECT_EQ(ran, "a");
    EXPECT_FALSE(ended);
    // The first action emptied the list, so the same point now hits no button.
    BeginUiPointerPress(5, 5);
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace vantrel
