/*
 * Tests the slot files on a real file system: finding a slot's path, probing it, reading it, and
 * replacing it without losing the old save. Most tests write a sample game into the fixture's
 * folder, bring about a failure, and then compare the slot's bytes, the error message and the
 * names left in the folder. Failures inside a write are caused by a FileWriteProbe, which the
 * writer calls at named steps. The first write over an existing save also makes a backup, so the
 * expected folder contents depend on how many writes went before.
 */
#include "save/slots/save_slots.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/fs/file_lock.h"
#include "save/format/save_layout.h"
#include "tests/save/slots/slot_files_fixture.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::GameItems;
using SaveSlots = testing::SlotFilesTest;

TEST_F(SaveSlots, SlotPaths) {
    // Slots run from 1 to 3; a number outside gives an empty path, not a file name. With an empty
    // folder name the path is the bare file name.
    EXPECT_EQ(SaveSlotPath("saves", 0), fs::path());
    EXPECT_EQ(SaveSlotPath("saves", 4), fs::path());
    EXPECT_EQ(SaveSlotPath("saves", 3), fs::path("saves") / "save3.hsave");
    EXPECT_EQ(SaveSlotPath("", 1), fs::path("save1.hsave"));
}

TEST_F(SaveSlots, ProbeTellsEmptyBrokenAndValidSlots) {
    // An absent file equals a default summary: neither present nor an error.
    EXPECT_EQ(ProbeSaveSlot(dir_, 1, GameItems()), SaveSlotSummary());

    fs::create_directory(SaveSlotPath(dir_, 2));
    const SaveSlotSummary folder = ProbeSaveSlot(dir_, 2, GameItems());
    EXPECT_TRUE(folder.present);
    EXPECT_FALSE(folder.valid);
    EXPECT_EQ(folder.message, "Save file unavailable");

    // Eight bytes hold a correct magic and nothing more, so the size check is the one to answer.
    std::ofstream(SaveSlotPath(dir_, 3)) << "HSAVE001";
    EXPECT_EQ(ProbeSaveSlot(dir_, 3, GameItems()).message, "Truncated or oversized save");

    std::string message;
    const SavedGame game = testing::TypicalSave();
    ASSERT_TRUE(WriteSaveAtomically(SaveSlotPath(dir_, 1), game, message, GameItems())) << message;
    const SaveSlotSummary valid = ProbeSaveSlot(dir_, 1, GameItems());
    EXPECT_TRUE(valid.present && valid.valid);
    EXPECT_EQ(valid.seed, game.seed);
    // The tile comes from the player's position in TypicalSave, {2, 3, ...}.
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
    // Exactly the maximum is still accepted. The file reads as zeros, so the parser's complaint
    // about the magic shows that the size check was passed; one byte more is refused before
    // parsing.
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
    // Neither folder exists yet, so the first write has to create both.
    const fs::path slot = SaveSlotPath(dir_ / "made" / "here", 2);
    const fs::path backup = slot.string() + ".before-signs-v35.bak";
    SavedGame first = testing::TypicalSave();
    // The three games differ by a second on the clock, enough to tell from the bytes which one a
    // file holds.
    SavedGame second = first;
    second.clockSecond += 1;
    SavedGame third = first;
    third.clockSecond += 2;
    // Starts with old text, so the check for an empty message shows that a successful write clears
    // it.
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
    // Slot and backup are the two entries; a temporary, lock or side file left behind would raise
    // the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(slot.parent_path()), fs::directory_iterator()), 2);
}

// A backup copy killed after its link and before removing its side file
// leaves the side file beside a finished backup; one killed earlier may
// leave anything there. The next write clears it and never writes through it.
TEST_F(SaveSlots, AHalfMadeBackupCopyIsClearedByTheNextWrite) {
    const SavedGame first = testing::TypicalSave();
    SavedGame next = first;
    next.clockSecond += 1;
    const std::string elsewhere = (dir_ / "elsewhere").string();
    {
        std::ofstream(elsewhere) << "not a save";
    }
    struct Case {
        const char* what;
        bool backupMade;
        bool sideIsLink;
    };
    for (const Case& c : {Case{"after the link", true, false}, Case{"a link left as side file", false, true},
                          Case{"before the link", false, false}}) {
        SCOPED_TRACE(c.what);
        // Every case gets a slot of its own, since a backup made in one would change how the next
        // one starts.
        const fs::path slot = dir_ / (std::string("save_") + (c.backupMade ? "a" : c.sideIsLink ? "b" : "c") + ".hsave");
        const fs::path backup = slot.string() + ".before-signs-v35.bak";
        const fs::path side = backup.string() + ".partial";
        std::string message;
        ASSERT_TRUE(WriteSaveAtomically(slot, first, message, GameItems())) << message;
        // The second write makes the backup from `first`. The slot then holds `between`, so a
        // backup made afresh by the last write would differ from the one expected below.
        if (c.backupMade) {
            SavedGame between = first;
            between.clockSecond += 2;
            ASSERT_TRUE(WriteSaveAtomically(slot, between, message, GameItems())) << message;
            ASSERT_TRUE(fs::exists(backup));
        }
        // Were the copy written through the link, the text in `elsewhere` would be overwritten,
        // which the last check of the loop would show.
        if (c.sideIsLink) {
            fs::create_symlink(elsewhere, side);
        } else {
            std::ofstream(side) << "half a copy";
        }
        ASSERT_TRUE(WriteSaveAtomically(slot, next, message, GameItems())) << message;
        EXPECT_EQ(Slurp(slot), Bytes(next));
        EXPECT_EQ(Slurp(backup), Bytes(first));
        // symlink_status looks at the link itself. A plain exists would follow it and judge the
        // target.
        EXPECT_FALSE(fs::exists(fs::symlink_status(side))) << "side file left";
        EXPECT_EQ(Slurp(elsewhere), "not a save");
    }
}

TEST_F(SaveSlots, FailedWritesKeepThePreviousSlot) {
    const fs::path slot = SaveSlotPath(dir_, 1);
    const SavedGame game = testing::TypicalSave();
    std::string message;
    ASSERT_TRUE(WriteSaveAtomically(slot, game, message, GameItems())) << message;
    const std::string before = Slurp(slot);

    SavedGame invalid = game;
    // The game is refused by validation, with the same message that the reader gives.
    invalid.playerPitch = 90.0f;
    EXPECT_FALSE(WriteSaveAtomically(slot, invalid, message, GameItems()));
    EXPECT_EQ(message, "Invalid player orientation");

    // What writes that died left behind goes: the old fixed temporary name
    // and the temporaries of processes that no longer run.
    std::ofstream(slot.string() + ".tmp") << "torn";
    // A child that has ended and been waited for gives a process id that is no longer running. It
    // leaves by _exit so that it runs none of the parent's exit handlers and flushes no copied
    // buffers.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = slot.string() + ".tmp-" + std::to_string(gone) + "-123";
    std::ofstream(dead) << "torn";
    SavedGame next = game;
    next.clockDay += 1;
    ASSERT_TRUE(WriteSaveAtomically(slot, next, message, GameItems())) << message;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save1.hsave", "save1.hsave.before-signs-v35.bak"}));
    const std::string written = Slurp(slot);

    // No descriptor left for the temporary file: it cannot be created.
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    // Finds the lowest free descriptor by opening and closing a file, then makes that number the
    // soft limit. If 7 is free, the limit 7 allows just 0 to 6, so the next open fails. Doing this
    // at kCreate lets the steps before it open files as usual, and the limit is put back right
    // after the write, as the checks below open files themselves.
    const FileWriteProbe exhaust = [&files](FileWriteStep step) {
        if (step != FileWriteStep::kCreate) return;
        const int lowest = ::open("/dev/null", O_RDONLY);
        ::close(lowest);
        rlimit none = files;
        none.rlim_cur = static_cast<rlim_t>(lowest);
        ::setrlimit(RLIMIT_NOFILE, &none);
    };
    EXPECT_FALSE(WriteSaveAtomically(slot, game, message, GameItems(), exhaust));
    ::setrlimit(RLIMIT_NOFILE, &files);
    EXPECT_EQ(message, "Cannot create temporary save: Too many open files");

    // The slot's name is taken by a folder just before the rename: the
    // replace fails and the temporary goes.
    const fs::path other = SaveSlotPath(dir_, 3);
    // The slot does not exist when the write starts, so the earlier checks pass. A file cannot be
    // renamed over a folder, and the inner folder shows afterwards that nothing was cleared away
    // to make room.
    const FileWriteProbe occupy = [&other](FileWriteStep step) {
        if (step == FileWriteStep::kRename) fs::create_directories(other / "inside");
    };
    EXPECT_FALSE(WriteSaveAtomically(other, game, message, GameItems(), occupy));
    EXPECT_EQ(message, "Cannot replace save; previous slot retained");
    EXPECT_TRUE(fs::is_directory(other / "inside"));
    fs::remove_all(other);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save1.hsave", "save1.hsave.before-signs-v35.bak"}));

    // A slot whose folder cannot be reached is not written.
    fs::create_symlink("loop", dir_ / "loop");
    EXPECT_FALSE(WriteSaveAtomically(dir_ / "loop" / "save1.hsave", game, message, GameItems()));
    EXPECT_EQ(message, "Cannot create saves directory");

    // Nor one below a file instead of a folder.
    std::ofstream(dir_ / "plain") << "x";
    EXPECT_FALSE(WriteSaveAtomically(dir_ / "plain" / "save1.hsave", game, message, GameItems()));
    EXPECT_EQ(message, "Cannot create saves directory");
    // The slot still holds `next`, the last game written successfully, through the failures since.
    // The line below makes sure that this differs from the first save, so the comparison cannot
    // pass on old bytes.
    EXPECT_EQ(Slurp(slot), written);
    EXPECT_NE(written, before);
}

TEST_F(SaveSlots, ASlotThatIsNoFileIsRefusedWithWhatItIs) {
    const SavedGame game = testing::TypicalSave();
    const fs::path slot = SaveSlotPath(dir_, 1);
    ::mkfifo((dir_ / "pipe").c_str(), 0644);
    fs::create_directory(dir_ / "folder");
    // Each row puts something other than a save at the slot's path. Links are named as links,
    // together with what they lead to, and the one that leads back to itself has no target to
    // name.
    const struct {
        const char* what;
        std::function<void()> make;
        const char* message;
    } rows[] = {
        {"folder", [&] { fs::create_directories(slot / "inside"); }, "Save slot is a folder, not a save file"},
        {"pipe", [&] { ::mkfifo(slot.c_str(), 0644); }, "Save slot is a pipe, not a save file"},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", slot); },
         "Save slot is a link to a device, not to a save file"},
        {"link to a pipe", [&] { fs::create_symlink(dir_ / "pipe", slot); },
         "Save slot is a link to a pipe, not to a save file"},
        {"link to a folder", [&] { fs::create_symlink(dir_ / "folder", slot); },
         "Save slot is a link to a folder, not to a save file"},
        {"link to itself", [&] { fs::create_symlink("save1.hsave", slot); }, "Save slot is a link that leads nowhere"},
    };
    for (const auto& row : rows) {
        row.make();
        // Opening a pipe can wait without end for a partner, and /dev/zero never runs out of data.
        // The time limit shows that the writer finds out what the slot is without getting caught
        // in either.
        const auto start = std::chrono::steady_clock::now();
        std::string message;
        EXPECT_FALSE(WriteSaveAtomically(slot, game, message, GameItems())) << row.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << row.what;
        EXPECT_EQ(message, row.message) << row.what;
        // Left as it was, with nothing written beside it.
        EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "pipe", "save1.hsave"})) << row.what;
        // Removes the link and not its target, so "pipe" and "folder" are there for the rows that
        // follow.
        fs::remove_all(slot);
    }
}

TEST_F(SaveSlots, AFullDiskIsNamed) {
    // A disk of its own, 256 KiB, filled up around the slot.
    const fs::path disk = dir_ / "disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    // Unmounts on every way out, including the return hidden in a failed ASSERT. MNT_DETACH takes
    // the mount out of the tree at once, even if something on it is still in use.
    struct Unmount {
        fs::path where;
        ~Unmount() { ::umount2(where.c_str(), MNT_DETACH); }
    } unmount{disk};
    const fs::path slot = SaveSlotPath(disk, 1);
    const SavedGame game = testing::TypicalSave();
    std::string message;
    ASSERT_TRUE(WriteSaveAtomically(slot, game, message, GameItems())) << message;
    const std::string before = Slurp(slot);
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // The stream turns false at the first write that no longer fits, which ends the loop with
        // the disk full.
        while (filler.write(block.data(), block.size())) {
        }
    }
    // The first write onto the disk had nothing to back up. This one does, and the copy comes
    // before the new save, so the copy is what runs out of room.
    EXPECT_FALSE(WriteSaveAtomically(slot, game, message, GameItems()));
    EXPECT_EQ(message, "Cannot back up the existing save before migration: the disk is full");

    // With the backup made, the temporary file is what no longer fits.
    fs::remove(disk / "filler");
    // With room again, this write makes the backup. Later writes skip that step, so the next full
    // disk is met by the temporary file.
    ASSERT_TRUE(WriteSaveAtomically(slot, game, message, GameItems())) << message;
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(512, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    EXPECT_FALSE(WriteSaveAtomically(slot, game, message, GameItems()));
    EXPECT_EQ(message, "Save write or flush failed: the disk is full");
    // The same game was written both times, so the slot must still match the bytes read after the
    // first write.
    EXPECT_EQ(Slurp(slot), before);
    fs::remove(disk / "filler");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(disk)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"save1.hsave", "save1.hsave.before-signs-v35.bak"}));
}

TEST_F(SaveSlots, ASecondWriterWaitsForTheSlotLock) {
    const fs::path slot = SaveSlotPath(dir_, 1);
    FileLock held;
    // Takes the lock under the name that the writer uses, the slot's path with ".lock" added. A
    // wait of 0 is enough, as nobody else holds it.
    ASSERT_EQ(held.Acquire(slot.string() + ".lock", std::chrono::milliseconds(0)), FileLock::Outcome::kLocked);
    std::thread release([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        held.Release();
    });
    const auto start = std::chrono::steady_clock::now();
    std::string message;
    // EXPECT and not ASSERT: returning here would destroy a thread that has not been joined, which
    // ends the program.
    EXPECT_TRUE(WriteSaveAtomically(slot, testing::TypicalSave(), message, GameItems())) << message;
    // The thread may have slept a little before `start` was read, so 250 of its 300 milliseconds
    // are asked for.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    release.join();
    // No backup, because the slot was empty before this write, and no lock file left over.
    EXPECT_EQ(Entries(), std::vector<std::string>{"save1.hsave"});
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
    const FileWriteProbe damage = [this](FileWriteStep step) {
        if (step != FileWriteStep::kVerify) return;
        // The temporary's full name varies from write to write, so it is found by its beginning.
        // At 100 bytes it is long enough to pass the size and header checks and fails where the
        // reader looks for its records.
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("save1.hsave.tmp-")) fs::resize_file(entry.path(), 100);
    };
    EXPECT_FALSE(WriteSaveAtomically(slot, next, message, GameItems(), damage));
    EXPECT_EQ(message, "Invalid record count or truncated save");
    EXPECT_EQ(Slurp(slot), before);
    // The backup is there because this was the second write and it is made before the check; the
    // damaged temporary has been removed.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save1.hsave", "save1.hsave.before-signs-v35.bak"}));
}

}  // namespace
}  // namespace vantrel
