#include "platform/fs/durable_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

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
        dir_ = fs::temp_directory_path() / ("vantrel_durable_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

TEST_F(DurableFileTest, WritesReplaceAndASecondWriterIsRefused) {
    const fs::path file = dir_ / "a.tmp";
    std::ofstream(file) << "a much longer leftover";
    std::vector<FileWriteStep> steps;
    ASSERT_EQ(WriteFileDurably(file, "new", [&steps](FileWriteStep s) { steps.push_back(s); }),
              DurableWriteStatus::kOk);
    EXPECT_EQ(Slurp(file), "new");
    EXPECT_EQ(steps, (std::vector<FileWriteStep>{FileWriteStep::kCreate, FileWriteStep::kWrite, FileWriteStep::kSync,
                                                 FileWriteStep::kClose}));

    // Another writer holds the file: refused, and its content stays.
    const int holder = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_EQ(WriteFileDurably(file, "other"), DurableWriteStatus::kCreateFailed);
    EXPECT_EQ(Slurp(file), "new");
    ::close(holder);

    EXPECT_EQ(WriteFileDurably(dir_ / "none" / "b", "x"), DurableWriteStatus::kCreateFailed);
}

TEST_F(DurableFileTest, RenameReplacesOrChangesNothing) {
    std::ofstream(dir_ / "from") << "from";
    std::ofstream(dir_ / "to") << "to";
    EXPECT_TRUE(RenameDurably(dir_ / "from", dir_ / "to"));
    EXPECT_EQ(Slurp(dir_ / "to"), "from");
    EXPECT_FALSE(fs::exists(dir_ / "from"));
    EXPECT_FALSE(RenameDurably(dir_ / "from", dir_ / "to"));
    EXPECT_EQ(Slurp(dir_ / "to"), "from");
}

TEST_F(DurableFileTest, CopyOnceNeverOverwritesAndLeavesNoSideFile) {
    std::ofstream(dir_ / "slot") << "first";
    ASSERT_TRUE(CopyFileOnceDurably(dir_ / "slot", dir_ / "slot.bak"));
    EXPECT_EQ(Slurp(dir_ / "slot.bak"), "first");
    std::ofstream(dir_ / "slot") << "second";
    EXPECT_FALSE(CopyFileOnceDurably(dir_ / "slot", dir_ / "slot.bak"));
    EXPECT_EQ(Slurp(dir_ / "slot.bak"), "first");
    EXPECT_FALSE(CopyFileOnceDurably(dir_, dir_ / "folder.bak"));
    EXPECT_FALSE(CopyFileOnceDurably(dir_ / "none", dir_ / "none.bak"));
    EXPECT_FALSE(fs::exists(dir_ / "slot.bak.partial"));
    EXPECT_FALSE(fs::exists(dir_ / "folder.bak"));
}

}  // namespace
}  // namespace vantrel
