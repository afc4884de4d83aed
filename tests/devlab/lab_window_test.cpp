/*
 * Drives the Lab window without real mouse input: a draw registers click regions in a shared list,
 * and a press at fixed window coordinates is then matched against them. A test therefore has to
 * draw before it presses, and draw again once the section or the edit state has changed. The type
 * list's search and paging are checked on their own, without a window.
 */
#include "devlab/lab_window.h"

#include <gtest/gtest.h>

#include "core/tuning/tuning_registry.h"
#include "devlab/lab_state.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/session_fixture.h"
#include "ui/frame/lab_regions.h"

namespace vantrel {
namespace {

TEST(LabTypeList, SearchIsCaseBlindAndPagesClamp) {
    EXPECT_EQ(Lab::MatchingTypeRows("").size(), CreatureTuningTypes().size());
    EXPECT_TRUE(Lab::MatchingTypeRows("no such creature").empty());
    for (const int32_t row : Lab::MatchingTypeRows("NPC.")) {
        EXPECT_EQ(CreatureTuningTypes()[static_cast<size_t>(row)].key.rfind("npc.", 0), 0u);
    }
    EXPECT_EQ(Lab::LastPageOf(0), 0);
    // A page holds eight rows: the eighth still fits on page 0 and the ninth opens page 1. An
    // empty list also has page 0 as its last.
    EXPECT_EQ(Lab::LastPageOf(8), 0);
    EXPECT_EQ(Lab::LastPageOf(9), 1);
}

class LabWindow : public testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        RegisterGameplayTuningType(registry_);
        game_ = testing::MakeFlatSession();
        lab_.open = true;
    }
    void Draw() { Lab::DrawWindow(lab_, game_.get(), registry_); }
    // A press on the point, as the window procedure passes it on.
    void Press(float x, float y) {
        BeginUiPointerPress(x, y);
        // Ends the drag at once, so a press on the slider sets one value and later presses start
        // fresh.
        EndSliderDrag();
    }

    TuningRegistry registry_;
    std::unique_ptr<GameSession> game_;
    LabState lab_;
};

TEST_F(LabWindow, ClosedOrWithoutAGameItRegistersNothing) {
    // The regions are shared by the whole process, so what an earlier test drew is cleared before
    // emptiness can prove anything.
    TheLabRegions().clickRegions.clear();
    lab_.open = false;
    Draw();
    EXPECT_TRUE(TheLabRegions().clickRegions.empty());
    lab_.open = true;
    Lab::DrawWindow(lab_, nullptr, registry_);
    EXPECT_TRUE(TheLabRegions().clickRegions.empty());
}

TEST_F(LabWindow, SectionButtonsAndTheSliderWork) {
    Draw();
    Press(250, 35);  // "Changes / Save"
    EXPECT_EQ(lab_.section, kLabSectionChanges);
    Press(590, 17);  // "Close F8" closes nothing
    EXPECT_TRUE(lab_.open);
    Press(450, 17);  // "Gameplay / Developer Mode"
    EXPECT_EQ(lab_.section, kLabSectionGameplay);

    Draw();
    const TuningDescriptor& d = GlobalTuningDescriptors()[0];
    // The track starts at x = 20 and is 586 wide, so x = 459.5 is three quarters along and gives
    // the minimum plus 0.75 of the range.
    Press(20 + 586 * 0.75f, 190);
    EXPECT_NEAR(registry_.Get("gameplay", d.name), d.minimum + 0.75f * (d.maximum - d.minimum),
                (d.maximum - d.minimum) * 1e-5f);
    EXPECT_TRUE(registry_.HasUnsavedChanges());

    // The value field starts typing with the shown value selected.
    Draw();
    Press(100, 155);
    EXPECT_EQ(lab_.editMode, kLabEditNumber);
    EXPECT_TRUE(lab_.selectAll);
    // A press on empty space ends it.
    Draw();
    Press(400, 290);
    EXPECT_EQ(lab_.editMode, kLabEditNone);
}

TEST_F(LabWindow, EverySectionDraws) {
    for (int32_t section = 0; section <= 5; ++section) {
        lab_.section = section;
        Draw();
        EXPECT_FALSE(TheLabRegions().clickRegions.empty()) << section;
    }
    lab_.section = kLabSectionArms;
    lab_.fullView = true;
    Draw();
    // In full view the ordinary controls go away and a single region remains.
    EXPECT_EQ(TheLabRegions().clickRegions.size(), 1u);
}

}  // namespace
}  // namespace vantrel
