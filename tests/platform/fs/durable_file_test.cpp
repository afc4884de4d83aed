/*
 * Tests the file operations meant to survive a crash, and the lock file that keeps two holders
 * apart. Writing creates a new file, renaming moves it over an old one, and copying makes a backup
 * once. Each failure case also checks that what stood on disk before is unchanged.
 */
#include "platform/fs/durable_file.h"
#include "platform/fs/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class DurableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("vantrel_durable_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run under the same process id would otherwise make the
        // create-only writes fail.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::path dir_;
};

TEST_F(DurableFileTest, WritesOnlyAFileOfItsOwn) {
    const fs::path file = dir_ / "a.tmp";
    std::vector<FileWriteStep> steps;
    // The callback records each step, which pins their order: the sync must come after the write
    // and before the close.
    ASSERT_EQ(WriteFileDurably(file, "new", [&steps](FileWriteStep s) { steps.push_back(s); }),
              DurableWriteStatus::kOk);
    EXPECT_EQ(Slurp(file), "new");
    EXPECT_EQ(steps, (std::vector<FileWriteStep>{FileWriteStep::kCreate, FileWriteStep::kWrite, FileWriteStep::kSync,
                                                 FileWriteStep::kClose}));

    // Whatever already stands at the path, another writer's file or a link,
    // is left alone.
    EXPECT_EQ(WriteFileDurably(file, "other"), DurableWriteStatus::kCreateFailed);
    // The caller can read the cause from errno, so cleanup after a failed create must not
    // overwrite it.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Slurp(file), "new");
    fs::create_symlink(file, dir_ / "link");
    // The link itself counts as an existing file; following it would have reached a.tmp.
    EXPECT_EQ(WriteFileDurably(dir_ / "link", "other"), DurableWriteStatus::kCreateFailed);
    EXPECT_EQ(Slurp(file), "new");

    EXPECT_EQ(WriteFileDurably(dir_ / "none" / "b", "x"), DurableWriteStatus::kCreateFailed);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(DurableFileTest, ALockIsHeldByOneAndItsFileGoesWithIt) {
    const fs::path path = dir_ / "slot.lock";
    FileLock first;
    ASSERT_EQ(first.Acquire(path, std::chrono::milliseconds(0)), FileLock::Outcome::kLocked);
    FileLock second;
    // Both locks live in one process, so they must exclude each other by object. A lock owned by
    // the process as a whole would let the second one in.
    EXPECT_EQ(second.Acquire(path, std::chrono::milliseconds(50)), FileLock::Outcome::kBusy);
    first.Release();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(second.Acquire(path, std::chrono::milliseconds(0)), FileLock::Outcome::kLocked);
    FileLock moved = std::move(second);
    EXPECT_TRUE(moved.Held());
    // Moving hands over ownership, so the source no longer holds the lock and only the new owner
    // may release it.
    EXPECT_FALSE(second.Held());
    moved.Release();

    // Something that is no lock file in its place is refused at once.
    ::mkfifo(path.c_str(), 0644);
    // The outcome is a failure and not busy: waiting could not turn a pipe into a lock file.
    EXPECT_EQ(first.Acquire(path, std::chrono::milliseconds(1000)), FileLock::Outcome::kFailed);
    fs::remove(path);
    fs::create_symlink(dir_ / "elsewhere", path);
    EXPECT_EQ(first.Acquire(path, std::chrono::milliseconds(1000)), FileLock::Outcome::kFailed);
    // The link dangles, and opening it with creation allowed would have made this file.
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

TEST_F(DurableFileTest, RenameReplacesOrChangesNothing) {
    std::ofstream(dir_ / "from") << "from";
    std::ofstream(dir_ / "to") << "to";
    EXPECT_TRUE(RenameDurably(dir_ / "from", dir_ / "to"));
    EXPECT_EQ(Slurp(dir_ / "to"), "from");
    EXPECT_FALSE(fs::exists(dir_ / "from"));
    // The source went with the first rename, so this call fails and must leave the target as it
    // was.
    EXPECT_FALSE(RenameDurably(dir_ / "from", dir_ / "to"));
    EXPECT_EQ(Slurp(dir_ / "to"), "from");
}

TEST_F(DurableFileTest, CopyOnceNeverOverwritesAndLeavesNoSideFile) {
    std::ofstream(dir_ / "slot") << "first";
    ASSERT_TRUE(CopyFileOnceDurably(dir_ / "slot", dir_ / "slot.bak"));
    EXPECT_EQ(Slurp(dir_ / "slot.bak"), "first");
    std::ofstream(dir_ / "slot") << "second";
    // The backup keeps the first contents even though the source has changed since.
    EXPECT_FALSE(CopyFileOnceDurably(dir_ / "slot", dir_ / "slot.bak"));
    EXPECT_EQ(Slurp(dir_ / "slot.bak"), "first");
    // A folder is not a file to copy, and the refusal must not leave an empty backup behind.
    EXPECT_FALSE(CopyFileOnceDurably(dir_, dir_ / "folder.bak"));
    EXPECT_FALSE(CopyFileOnceDurably(dir_ / "none", dir_ / "none.bak"));
    // The copy goes through a side file, which must be gone after success and refusal alike.
    EXPECT_FALSE(fs::exists(dir_ / "slot.bak.partial"));
    EXPECT_FALSE(fs::exists(dir_ / "folder.bak"));
}

}  // namespace
}  // namespace vantrel
