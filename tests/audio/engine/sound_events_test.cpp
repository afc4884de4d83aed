/*
 * Reads event rows into a table and checks which rows are kept, which sounds they load and how
 * sounds are shared between events. The table is filled row by row, so the order of the rows
 * matters: the first row for a key stays.
 */
#include "audio/engine/sound_events.h"

#include <gtest/gtest.h>

#include "tests/audio/wav_fixtures.h"

namespace vantrel {
namespace {

using namespace test;

class SoundEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshFolder("events");
        sfx_ = folder_ / "audio" / "sfx";
        WriteEffect(sfx_ / "click.wav");
        WriteEffect(sfx_ / "thud.wav");
        // A good sound one level above the sound folder. A row that names it must be refused for
        // its path, since the file is there and would load.
        WriteEffect(folder_ / "audio" / "outside.wav");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::filesystem::path sfx_;
};

TEST_F(SoundEventsTest, RowsAreCheckedAndTheFirstRowOfAKeyWins) {
    SoundEventTable table;
    // Channels 3 and -1, a third value of 0, a row without a file name and a row whose files are
    // all missing each drop the row. Tabs and spaces both separate fields, and words after the
    // file list are ignored.
    const char* rows[] = {
        "# a comment",
        "",
        "ui.click 0 1 0 0.5 0 click.wav",
        "bad.channel3 3 1 0 0.5 0 click.wav",
        "bad.channelneg -1 1 0 0.5 0 click.wav",
        "bad.third 0 1 0 0 0 click.wav",
        "bad.six 0 1 0 0.5 0",
        "bad.missing 0 1 0 0.5 0 nothing.wav,gone.wav",
        "ui.click 1 1 0 0.5 0 thud.wav",
        "multi\t2  1 0 0.5 0 thud.wav,,click.wav trailing words",
    };
    for (const char* row : rows) ReadSoundEventRow(row, sfx_, table);
    ASSERT_EQ(table.events.size(), 2u);
    EXPECT_EQ(table.events.at("ui.click").channel, 0);
    // The values are counted after the channel: 1, 0, 0.5, 0, so index 2 holds 0.5.
    EXPECT_EQ(table.events.at("ui.click").values[2], 0.5f);
    const SoundEvent& multi = table.events.at("multi");
    EXPECT_EQ(multi.channel, 2);
    ASSERT_EQ(multi.sounds.size(), 2u) << "the empty name between the commas is skipped";
    EXPECT_EQ(multi.sounds[1], table.events.at("ui.click").sounds[0]) << "loaded once, shared";
    EXPECT_EQ(table.sounds.count("thud.wav"), 1u) << "a dropped row's sounds stay cached";
}

TEST_F(SoundEventsTest, NamesThatCouldLeaveTheSoundFolderAreSkipped) {
    SoundEventTable table;
    // Joining a folder with an absolute path drops the folder, so without a check on the name this
    // row would reach outside.wav.
    const std::string absolute = (folder_ / "audio" / "outside.wav").string();
    const std::string rows[] = {
        "up 0 1 0 0.5 0 ../outside.wav",
        "colon 0 1 0 0.5 0 c:click.wav",
        "absolute 0 1 0 0.5 0 " + absolute,
        "backslash 0 1 0 0.5 0 \\click.wav",
    };
    for (const auto& row : rows) ReadSoundEventRow(row, sfx_, table);
    EXPECT_TRUE(table.events.empty());
    // The cache is checked as well because it can hold sounds of rows that were dropped; here
    // nothing may even be loaded.
    EXPECT_TRUE(table.sounds.empty());
}

TEST_F(SoundEventsTest, TableFileReadsEveryLineAndAMissingFileGivesNothing) {
    WriteFile(sfx_ / "events.tsv", "ui.open\t0\t1\t0\t1\t0\tclick.wav\nui.page 0 1 0 1 0 thud.wav\n");
    SoundEventTable table;
    ReadSoundEventTable(sfx_ / "events.tsv", sfx_, table);
    EXPECT_EQ(table.events.size(), 2u);
    SoundEventTable none;
    ReadSoundEventTable(sfx_ / "absent.tsv", sfx_, none);
    EXPECT_TRUE(none.events.empty());
}

}  // namespace
}  // namespace vantrel
