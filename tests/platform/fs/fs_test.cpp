#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fs/atomic_write.h"
#include "platform/fs/executable_folder.h"
#include "platform/fs/read_file.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class FsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vantrel_fs_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every entry of the folder, so a stray temporary file shows up.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(FsTest, AtomicWriteInstallsThenKeepsPreviousVersion) {
    const fs::path target = dir_ / "tuning.hm";
    ASSERT_TRUE(WriteFileAtomically(target, "first\n").ok());
    EXPECT_EQ(Slurp(target), "first\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"tuning.hm"});  // no backup of nothing

    ASSERT_TRUE(WriteFileAtomically(target, "second\n").ok());
    ASSERT_TRUE(WriteFileAtomically(target, std::string("third\0x", 7)).ok());
    EXPECT_EQ(Slurp(target), std::string("third\0x", 7));
    EXPECT_EQ(Slurp(dir_ / "tuning.hm.previous"), "second\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"tuning.hm", "tuning.hm.previous"}));
}

TEST_F(FsTest, FailedAtomicWritesLeaveNoTemporaryAndTargetIntact) {
    // Missing folder: the temporary cannot even be created.
    const AtomicWriteResult noFolder = WriteFileAtomically(dir_ / "missing" / "t.hm", "x");
    EXPECT_EQ(noFolder.failedStep, AtomicWriteStep::kCreateTemporary);
    EXPECT_FALSE(noFolder.detail.empty());

    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(dir_ / "t.hm");
    std::ofstream(dir_ / "t.hm" / "keep") << "kept";
    EXPECT_EQ(WriteFileAtomically(dir_ / "t.hm", "x").failedStep, AtomicWriteStep::kReplace);
    EXPECT_EQ(Slurp(dir_ / "t.hm" / "keep"), "kept");
    EXPECT_EQ(Entries(), std::vector<std::string>{"t.hm"});
}

TEST_F(FsTest, FailedWriteRemovesTemporaryAndKeepsOldFile) {
    const fs::path target = dir_ / "t.hm";
    ASSERT_TRUE(WriteFileAtomically(target, "old").ok());

    // A file-size limit makes the write itself fail part-way.
    struct sigaction ignore{};
    struct sigaction previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    const AtomicWriteResult result = WriteFileAtomically(target, std::string(4096, 'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(result.failedStep, AtomicWriteStep::kWriteAndFlush);
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"t.hm"});
}

TEST_F(FsTest, ReadRegularFileTellsMissingFromNotRegular) {
    std::ofstream(dir_ / "a.hm", std::ios::binary) << "row\r\nnext";
    struct Case {
        fs::path path;
        FileReadStatus status;
        std::string bytes;
    };
    const Case cases[] = {
        {dir_ / "a.hm", FileReadStatus::kOk, "row\r\nnext"},  // raw bytes, "\r" kept
        {dir_ / "none.hm", FileReadStatus::kMissing, ""},
        {dir_ / "none" / "a.hm", FileReadStatus::kMissing, ""},
        {dir_, FileReadStatus::kNotRegular, ""},
        {"/dev/null", FileReadStatus::kNotRegular, ""},
    };
    for (const Case& c : cases) {
        const FileReadResult result = ReadRegularFile(c.path);
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.bytes, c.bytes) << c.path;
    }
}

TEST(ExecutableFolder, HoldsTheRunningTestAndNamesTheDataFolder) {
    const fs::path folder = ExecutableFolder();
    EXPECT_TRUE(fs::exists(folder / "test_platform_fs"));
    EXPECT_EQ(DataFilePath("objects.hm"), folder / "data" / "objects.hm");
}

}  // namespace
}  // namespace vantrel
