/*
 * Follows a value through the Lab's editor: characters fill a text field, Enter turns the text
 * into a preview in the registry, and saving or reverting settles the preview. The fixture gives
 * each test its own registry and tuning file in a temporary folder, so edits do not reach the
 * shared registry. Which property an edit changes depends on the section and index held in
 * LabState. Tests tell the outcomes apart by the Lab's message together with the registry's
 * working and saved values.
 */
#include "devlab/lab_editing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/tuning/tuning_registry.h"
#include "devlab/lab_arms.h"
#include "devlab/lab_state.h"
#include "devlab/lab_text.h"
#include "platform/fs/read_file.h"
#include "platform/input/virtual_keys.h"

namespace vantrel {
namespace {

// Binary mode keeps line endings as they are on disk, so two reads can be compared byte for byte.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Type(LabState& lab, std::string_view text) {
    // Going through unsigned char keeps bytes above 127 from turning negative where char is
    // signed.
    for (const char c : text) Lab::HandleCharacter(lab, static_cast<unsigned char>(c));
}

// A registry loaded from a tuning file of its own, and the Lab on the
// Gameplay section's first property.
class LabEditing : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed and the test's name keep the folders of different tests apart; anything left
        // there by an earlier run is deleted before use.
        folder_ = std::filesystem::temp_directory_path() /
                  ("lab_editing_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = folder_ / "developer_tuning.hm";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadFile reads it.
        std::ofstream(path_) << "# developer tuning\n";
        RegisterGameplayTuningType(registry_);
        RegisterFirstPersonMotionTuningType(registry_);
        std::string message;
        registry_.LoadFile(path_, message, ReadRegularFile);
        lab_.section = kLabSectionGameplay;
        lab_.gameplayProperty = 0;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    const TuningDescriptor& Property() const { return GlobalTuningDescriptors()[0]; }
    // Reads the working value, which includes previews. Passing true as a third argument to Get,
    // as the first test does, reads the saved value instead.
    float Working() const { return registry_.Get("gameplay", Property().name); }

    std::filesystem::path folder_;
    std::filesystem::path path_;
    TuningRegistry registry_;
    LabState lab_;
};

TEST_F(LabEditing, TypedNumberIsPreviewedOnEnter) {
    const TuningDescriptor& d = Property();
    const float value = d.maximum;
    lab_.editMode = kLabEditNumber;
    lab_.typedNumber = "1";
    // With everything selected, the first typed character, a space, replaces the old "1" and the
    // rest is appended. The leading space must not stop the number from being read.
    lab_.selectAll = true;
    Type(lab_, " " + Lab::FormatValue(value));  // select all: the typing replaces the text
    Lab::HandleKey(lab_, registry_, vk::kReturn, false);
    EXPECT_EQ(lab_.editMode, kLabEditNone);
    EXPECT_EQ(lab_.message, "Preview applied immediately; not yet saved.");
    // The text carries only three significant digits, so the expected value is the formatted text
    // read back, not the original maximum.
    EXPECT_FLOAT_EQ(Working(), std::stof(Lab::FormatValue(value)));
    // A preview moves the working value alone; the saved one stays at its default until a save.
    EXPECT_FLOAT_EQ(registry_.Get("gameplay", d.name, true), d.defaultValue);
    EXPECT_TRUE(registry_.HasUnsavedChanges());
}

TEST_F(LabEditing, BadTypedNumbersChangeNothing) {
    // In turn: no number at all, letters after the digits, a trailing space, and a value too large
    // for a float. Each one ends the edit without leaving a preview.
    for (const char* text : {"", "12abc", "5 ", "1e40"}) {
        lab_.editMode = kLabEditNumber;
        lab_.typedNumber = text;
        Lab::HandleKey(lab_, registry_, vk::kReturn, false);
        EXPECT_EQ(lab_.message, "Enter a finite number within the displayed range.") << text;
        EXPECT_EQ(lab_.editMode, kLabEditNone);
        EXPECT_FALSE(registry_.HasUnsavedChanges()) << text;
    }
    // "inf" is a number, but not one the registry takes.
    lab_.editMode = kLabEditNumber;
    lab_.typedNumber = "inf";
    Lab::HandleKey(lab_, registry_, vk::kReturn, false);
    EXPECT_EQ(lab_.message, "Invalid value: use the displayed range and a registered property.");
    // After the registry's refusal the field shows the value still in force, here the default,
    // instead of the rejected text.
    EXPECT_EQ(lab_.typedNumber, Lab::FormatValue(Property().defaultValue));
}

TEST_F(LabEditing, TextEditingSelectAllBackspaceAndLimit) {
    lab_.editMode = kLabEditSearch;
    // Starts on a later page so that the reset to page 0 shows: a changed search gives a different
    // list, to be read from its start.
    lab_.typeListPage = 3;
    lab_.selectAll = true;
    lab_.searchText = "wolf";
    Type(lab_, "7");
    EXPECT_EQ(lab_.searchText, "7");
    Type(lab_, "8");
    EXPECT_EQ(lab_.searchText, "78");
    EXPECT_EQ(lab_.typeListPage, 0);
    // Marks the whole text, so the single backspace (character 8) that follows clears both
    // characters of "78". Another backspace on the empty text must do no harm.
    Lab::HandleKey(lab_, registry_, 'A', true);
    Lab::HandleCharacter(lab_, 8);
    EXPECT_EQ(lab_.searchText, "");
    Lab::HandleCharacter(lab_, 8);
    EXPECT_EQ(lab_.searchText, "");
    // Typing beyond the limit is dropped, leaving exactly kLabTextLimit characters.
    Type(lab_, std::string(61, 'x'));
    EXPECT_EQ(lab_.searchText.size(), kLabTextLimit);
    // While the Lab is busy even a backspace is ignored, so the length does not change.
    lab_.busy = true;
    Lab::HandleCharacter(lab_, 8);
    EXPECT_EQ(lab_.searchText.size(), kLabTextLimit);
}

TEST_F(LabEditing, SaveWritesAtomicallyKeepsThePreviousFileAndRefusesAChangedFile) {
    const TuningDescriptor& d = Property();
    Lab::ApplyPropertyValue(lab_, registry_, d.maximum);
    ASSERT_TRUE(registry_.HasUnsavedChanges());
    // Taken before saving, because this content is what the .previous file must hold afterwards.
    const std::string before = ReadAll(path_);

    ASSERT_TRUE(Lab::SaveChanges(lab_, registry_)) << lab_.message;
    EXPECT_EQ(lab_.message, "Saved to project: " + path_.string());
    EXPECT_FALSE(registry_.HasUnsavedChanges());
    EXPECT_TRUE(registry_.PendingChanges().empty());
    EXPECT_NE(ReadAll(path_).find("gameplay " + d.name + " "), std::string::npos);
    EXPECT_EQ(ReadAll(folder_ / "developer_tuning.hm.previous"), before);
    // A temporary file left beside the target would mean that the write was not carried through to
    // its end.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }

    // Somebody edits the file meanwhile: the Lab keeps its preview and the file.
    Lab::ApplyPropertyValue(lab_, registry_, d.minimum);
    // Appending changes the file behind the registry's back. Saving must notice this before it
    // writes, or the other edit would be lost.
    std::ofstream(path_, std::ios::app) << "# edited elsewhere\n";
    const std::string edited = ReadAll(path_);
    EXPECT_FALSE(Lab::SaveChanges(lab_, registry_));
    EXPECT_EQ(lab_.message, "Project file changed externally. Restart before saving; preview retained.");
    EXPECT_EQ(ReadAll(path_), edited);
    EXPECT_FLOAT_EQ(Working(), d.minimum);
    EXPECT_TRUE(registry_.HasUnsavedChanges());
}

TEST_F(LabEditing, RevertDropsEveryPreview) {
    const TuningDescriptor& d = Property();
    Lab::ApplyPropertyValue(lab_, registry_, d.maximum);
    // Previews a second property, so the revert has more than the currently selected one to undo.
    lab_.gameplayProperty = 1;
    Lab::ApplyPropertyValue(lab_, registry_, GlobalTuningDescriptors()[1].minimum);
    Lab::RevertChanges(lab_, registry_);
    EXPECT_EQ(lab_.message, "Unsaved changes reverted in the live game.");
    EXPECT_FALSE(registry_.HasUnsavedChanges());
    EXPECT_FLOAT_EQ(Working(), d.defaultValue);
}

TEST_F(LabEditing, ArmsPlacementWithoutAFrameIsRefusedWhileBobSwayEditsMotion) {
    lab_.section = kLabSectionArms;
    lab_.bobSwayGroup = false;
    // Placement belongs to a clip or frame. With none selected there is no type to edit, so even a
    // plausible number is refused.
    Lab::ApplyPropertyValue(lab_, registry_, 1.5f);
    EXPECT_EQ(lab_.message, "Invalid value: use the displayed range and a registered property.");
    lab_.bobSwayGroup = true;
    lab_.motionProperty = 1;  // bob_cadence
    Lab::ApplyPropertyValue(lab_, registry_, 2.0f);
    EXPECT_EQ(lab_.message, "Preview applied immediately; not yet saved.");
    EXPECT_FLOAT_EQ(registry_.Get("fps.motion", "bob_cadence"), 2.0f);
}

TEST_F(LabEditing, EscLeavesFullViewOnlyAndFormatValueUsesThreeDigits) {
    lab_.fullView = true;
    lab_.editMode = kLabEditNumber;
    Lab::HandleKey(lab_, registry_, vk::kEscape, false);
    EXPECT_FALSE(lab_.fullView);
    // Esc is used up by leaving full view; the number edit underneath stays open.
    EXPECT_EQ(lab_.editMode, kLabEditNumber);
    EXPECT_EQ(Lab::FormatValue(0.1f), "0.1");
    // Three significant digits, not three decimals: 1234 needs four, so it changes to exponent
    // form.
    EXPECT_EQ(Lab::FormatValue(1234.0f), "1.23e+03");
}

}  // namespace
}  // namespace vantrel
