#include "save/slots/save_slots.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "save/format/save_layout.h"
#include "tests/save/slots/slot_files_fixture.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::GameItems;
using SaveSlots = testing::SlotFilesTest;

TEST_F(SaveSlots, SlotPaths) {
    EXPECT_EQ(SaveSlotPath("saves", 0), fs::path());
    EXPECT_EQ(SaveSlotPath("saves", 4), fs::path());
    EXPECT_EQ(SaveSlotPath("saves", 3), fs::path("saves") / "save3.hsave");
    EXPECT_EQ(SaveSlotPath("", 1), fs::path("save1.hsave"));
}

TEST_F(SaveSlots, ProbeTellsEmptyBrokenAndValidSlots) {
    EXPECT_EQ(ProbeSaveSlot(dir_, 1, GameItems()), SaveSlotSummary());

    fs::create_directory(SaveSlotPath(dir_, 2));
    const SaveSlotSummary folder = ProbeSaveSlot(dir_, 2, GameItems());
    EXPECT_TRUE(folder.present);
    EXPECT_FALSE(folder.valid);
    EXPECT_EQ(folder.message, "Save file unavailable");

    std::ofstream(SaveSlotPath(dir_, 3)) << "HSAVE001";
    EXPECT_EQ(ProbeSaveSlot(dir_, 3, GameItems()).message, "Truncated or oversized save");

    std::string message;
    const SavedGame game = testing::TypicalSave();
    ASSERT_TRUE(WriteSaveAtomically(SaveSlotPath(dir_, 1), game, message, GameItems())) << message;
    const SaveSlotSummary valid = ProbeSaveSlot(dir_, 1, GameItems());
    EXPECT_TRUE(valid.present && valid.valid);
    EXPECT_EQ(valid.seed, game.seed);
    EXPECT_EQ(valid.tileX, 2);
    EXPECT_EQ(valid.tileZ, 3);
    EXPECT_EQ(valid.message, "");

    // A status that cannot be queried (a link loop on the way) is not an empty slot.
    fs::create_symlink("loop", dir_ / "loop");
    const SaveSlotSummary loop = ProbeSaveSlot(dir_ / "loop", 1, GameItems());
    EXPECT_TRUE(loop.present);
    EXPECT_EQ(loop.message, "Slot inaccessible");
}

TEST_F(SaveSlots, ReadsOnlyRegularFilesWithinTheBound) {
    SavedGame game;
    std::string message;
    const fs::path path = dir_ / "big.hsave";
    // Sparse files: nothing is written, the size alone decides.
    { std::ofstream(path) << ""; }
    fs::resize_file(path, kMaxSaveFileBytes);
    EXPECT_FALSE(ReadSaveFile(path, game, message, GameItems()));
    EXPECT_EQ(message, "Invalid save magic");  // read and handed to the parser
    fs::resize_file(path, kMaxSaveFileBytes + 1);
    EXPECT_FALSE(ReadSaveFile(path, game, message, GameItems()));
    EXPECT_EQ(message, "Invalid save size");
    EXPECT_FALSE(ReadSaveFile(dir_ / "none", game, message, GameItems()));
    EXPECT_EQ(message, "Save file unavailable");
    EXPECT_FALSE(ReadSaveFile(dir_, game, message, GameItems()));
    EXPECT_EQ(message, "Save file unavailable");
}

TEST_F(SaveSlots, WriteBacksUpTheFirstSaveOnceAndLeavesNoTemporary) {
    const fs::path slot = SaveSlotPath(dir_ / "made" / "here", 2);
    const fs::path backup = slot.string() + ".before-signs-v35.bak";
    SavedGame first = testing::TypicalSave();
    SavedGame second = first;
    second.clockSecond += 1;
    SavedGame third = first;
    third.clockSecond += 2;
    std::string message = "stale";

    ASSERT_TRUE(WriteSaveAtomically(slot, first, message, GameItems())) << message;
    EXPECT_EQ(message, "");
    EXPECT_FALSE(fs::exists(backup));  // nothing to back up yet
    ASSERT_TRUE(WriteSaveAtomically(slot, second, message, GameItems())) << message;
    EXPECT_EQ(Slurp(backup), Bytes(first));
    ASSERT_TRUE(WriteSaveAtomically(slot, third, message, GameItems())) << message;
    EXPECT_EQ(Slurp(backup), Bytes(first));  // never refreshed
    EXPECT_EQ(Slurp(slot), Bytes(third));
    SavedGame read;
    ASSERT_TRUE(ReadSaveFile(slot, read, message, GameItems())) << message;
    EXPECT_EQ(read, third);
    EXPECT_EQ(std::distance(fs::directory_iterator(slot.parent_path()), fs::directory_iterator()), 2);
}

TEST_F(SaveSlots, FailedWritesKeepThePreviousSlot) {
    const fs::path slot = SaveSlotPath(dir_, 1);
    const SavedGame game = testing::TypicalSave();
    std::string message;
    ASSERT_TRUE(WriteSaveAtomically(slot, game, message, GameItems())) << message;
    const std::string before = Slurp(slot);

    SavedGame invalid = game;
    invalid.playerPitch = 90.0f;
    EXPECT_FALSE(WriteSaveAtomically(slot, invalid, message, GameItems()));
    EXPECT_EQ(message, "Invalid player orientation");

    // A leftover temporary from a write that died is simply replaced.
    std::ofstream(slot.string() + ".tmp") << "torn";
    SavedGame next = game;
    next.clockDay += 1;
    ASSERT_TRUE(WriteSaveAtomically(slot, next, message, GameItems())) << message;
    EXPECT_FALSE(fs::exists(slot.string() + ".tmp"));
    const std::string written = Slurp(slot);

    // The temporary file's name is taken by a folder: it cannot be created.
    fs::create_directory(slot.string() + ".tmp");
    EXPECT_FALSE(WriteSaveAtomically(slot, game, message, GameItems()));
    EXPECT_EQ(message, "Cannot create temporary save");
    fs::remove(slot.string() + ".tmp");

    // The slot's name is taken by a folder: the replace fails and the temporary goes.
    const fs::path other = SaveSlotPath(dir_, 3);
    std::ofstream(other.string() + ".before-signs-v35.bak") << "kept";
    fs::create_directories(other / "inside");
    EXPECT_FALSE(WriteSaveAtomically(other, game, message, GameItems()));
    EXPECT_EQ(message, "Cannot replace save; previous slot retained");
    EXPECT_FALSE(fs::exists(other.string() + ".tmp"));
    EXPECT_TRUE(fs::is_directory(other / "inside"));

    // A slot that cannot be backed up (a link that leads nowhere readable) is
    // not written, and nothing is thrown.
    fs::create_symlink("save2.hsave", SaveSlotPath(dir_, 2));
    EXPECT_FALSE(WriteSaveAtomically(SaveSlotPath(dir_, 2), game, message, GameItems()));
    EXPECT_EQ(message, "Cannot back up the existing save before migration");

    // Nor is one whose folder cannot be reached.
    fs::create_symlink("loop", dir_ / "loop");
    EXPECT_FALSE(WriteSaveAtomically(dir_ / "loop" / "save1.hsave", game, message, GameItems()));
    EXPECT_EQ(message, "Cannot create saves directory");

    // Nor one below a file instead of a folder.
    std::ofstream(dir_ / "plain") << "x";
    EXPECT_FALSE(WriteSaveAtomically(dir_ / "plain" / "save1.hsave", game, message, GameItems()));
    EXPECT_EQ(message, "Cannot create saves directory");
    EXPECT_EQ(Slurp(slot), written);
    EXPECT_NE(written, before);
}

TEST_F(SaveSlots, UnverifiableBytesNeverReplaceTheSlot) {
    // The slot write reads its temporary file back; here the probe damages
    // the file between the sync and the check, as a failing disk might.
    const fs::path slot = SaveSlotPath(dir_, 1);
    const SavedGame game = testing::TypicalSave();
    std::string message;
    ASSERT_TRUE(WriteSaveAtomically(slot, game, message, GameItems())) << message;
    const std::string before = Slurp(slot);
    SavedGame next = game;
    next.clockDay += 1;
    const FileWriteProbe damage = [&slot](FileWriteStep step) {
        if (step == FileWriteStep::kVerify) fs::resize_file(slot.string() + ".tmp", 100);
    };
    EXPECT_FALSE(WriteSaveAtomically(slot, next, message, GameItems(), damage));
    EXPECT_EQ(message, "Invalid record count or truncated save");
    EXPECT_EQ(Slurp(slot), before);
    EXPECT_FALSE(fs::exists(slot.string() + ".tmp"));
}

}  // namespace
}  // namespace vantrel
