/*
 * Tests replacing files atomically with one older version kept, bounded reading, log writing and
 * finding the program's folder. The fixture gives each test an empty folder, and many tests list
 * it afterwards to catch stray temporaries. Failures are provoked with real means such as pipes,
 * links and a file-size limit, or with a substituted rename call. Each failure must leave the old
 * contents readable.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fs/atomic_write.h"
#include "platform/fs/executable_folder.h"
#include "platform/fs/log_file.h"
#include "platform/fs/read_file.h"
#include "platform/fs/replace_keeping_previous.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class FsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vantrel_fs_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run with the same process id may have left, since the tests
        // compare complete folder listings.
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
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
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
    // The explicit length keeps the zero byte: 5 letters, the zero and "x" make 7 bytes. A plain C
    // string would end after "third".
    ASSERT_TRUE(WriteFileAtomically(target, std::string("third\0x", 7)).ok());
    EXPECT_EQ(Slurp(target), std::string("third\0x", 7));
    // Only one older version is kept: the third write replaces "first" with "second".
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
    // The temporary was written in full here, so this failure also proves that it is removed when
    // the last step fails.
    EXPECT_EQ(WriteFileAtomically(dir_ / "t.hm", "x").failedStep, AtomicWriteStep::kReplace);
    EXPECT_EQ(Slurp(dir_ / "t.hm" / "keep"), "kept");
    EXPECT_EQ(Entries(), std::vector<std::string>{"t.hm"});
}

// Renames onto one refused path fail; every other call is the real one.
std::string refusedRenameTarget;
// Stands in for rename in the call table. The path to refuse comes from the variable above, which
// must be set before each call that uses this function.
int RenameRefusing(const char* from, const char* to) {
    if (refusedRenameTarget == to) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

TEST_F(FsTest, ReplaceChangesPreviousOnlyOnceTheTargetIsReplaced) {
    const fs::path target = dir_ / "t.hm";
    const std::string temporary = target.string() + ".tmp-1-2";
    // Only rename is substituted; link and unlink act on the real files.
    const ReplaceCalls refusing{::link, RenameRefusing, ::unlink};
    auto stage = [&] {
        std::ofstream(target) << "good";
        std::ofstream(target.string() + ".previous") << "older";
        std::ofstream(temporary) << "new";
    };

    // The target cannot be replaced: nothing changes, ".previous" included.
    stage();
    // Refuses the rename onto the target itself; the one onto ".previous" would still succeed.
    refusedRenameTarget = target.string();
    const AtomicWriteResult failed = ReplaceKeepingPrevious(temporary, target, refusing);
    EXPECT_EQ(failed.failedStep, AtomicWriteStep::kReplace);
    EXPECT_EQ(Slurp(target), "good");
    EXPECT_EQ(Slurp(target.string() + ".previous"), "older");
    // The temporary is still there: on this failure its removal is left to the caller. The second
    // half of the test relies on that and reuses it without staging again.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"t.hm", "t.hm.previous", "t.hm.tmp-1-2"}));

    // The target is replaced but ".previous" cannot follow: saved all the same.
    refusedRenameTarget = target.string() + ".previous";
    const AtomicWriteResult saved = ReplaceKeepingPrevious(temporary, target, refusing);
    EXPECT_TRUE(saved.ok());
    // A result can be ok and still carry a detail, which here reports that ".previous" was not
    // updated.
    EXPECT_FALSE(saved.detail.empty());
    EXPECT_EQ(Slurp(target), "new");
    EXPECT_EQ(Slurp(target.string() + ".previous"), "older");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"t.hm", "t.hm.previous"}));
}

TEST_F(FsTest, FailedWriteRemovesTemporaryAndKeepsOldFile) {
    const fs::path target = dir_ / "t.hm";
    ASSERT_TRUE(WriteFileAtomically(target, "old").ok());

    // A file-size limit makes the write itself fail part-way.
    struct sigaction ignore{};
    struct sigaction previous{};
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
    // the write call returns an error instead.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again. The 4096 bytes cannot fit
    // into 16, so the write stops early.
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    const AtomicWriteResult result = WriteFileAtomically(target, std::string(4096, 'n'));
    // Restored before any check runs, because the limit applies to the whole process and would
    // also hit a test report written to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(result.failedStep, AtomicWriteStep::kWriteAndFlush);
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"t.hm"});
}

TEST_F(FsTest, ReadRegularFileTellsMissingFromNotRegular) {
    std::ofstream(dir_ / "a.hm", std::ios::binary) << "row\r\nnext";
    ::mkfifo((dir_ / "pipe").c_str(), 0644);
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
        {"/dev/zero", FileReadStatus::kNotRegular, ""},
        {dir_ / "pipe", FileReadStatus::kNotRegular, ""},       // no writer: must not block
        {"/proc/self/mem", FileReadStatus::kUnreadable, ""},  // regular, but reading fails
    };
    // A status other than kOk must come with empty bytes, so a caller never sees half a file.
    for (const Case& c : cases) {
        const FileReadResult result = ReadRegularFile(c.path, 1024);
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.bytes, c.bytes) << c.path;
    }
}

TEST_F(FsTest, ReadRegularFileNeverReadsPastItsLimit) {
    const fs::path file = dir_ / "ten.hm";
    std::ofstream(file, std::ios::binary) << "0123456789";
    // The limit is inclusive: ten bytes fit a limit of 10, and a limit of 9 refuses them.
    EXPECT_EQ(ReadRegularFile(file, 10).bytes, "0123456789");
    EXPECT_EQ(ReadRegularFile(file, 9).status, FileReadStatus::kTooLarge);
    EXPECT_EQ(ReadRegularFile(file, 9).bytes, "");
    // In this mode a longer file is no error; it is cut to its first 4 bytes.
    const FileReadResult start = ReadRegularFile(file, 4, OverLimit::kReadStart);
    EXPECT_EQ(start.status, FileReadStatus::kOk);
    EXPECT_EQ(start.bytes, "0123");
    EXPECT_EQ(ReadRegularFile(file, 40, OverLimit::kReadStart).bytes, "0123456789");

    // Refused from its size: 64 GiB of holes would take minutes to read.
    const fs::path huge = dir_ / "huge.hm";
    std::ofstream(huge).close();
    // Resizing makes a sparse file that takes almost no disk space. The wide type is needed
    // because 64 << 30 is 2 to the power 36, too large for a 32-bit int.
    fs::resize_file(huge, std::uintmax_t{64} << 30);
    EXPECT_EQ(ReadRegularFile(huge, 1 << 20).status, FileReadStatus::kTooLarge);
    EXPECT_EQ(ReadRegularFile(huge, 8, OverLimit::kReadStart).bytes, std::string(8, '\0'));

    // /proc files report a size of 0 however much they hold.
    EXPECT_EQ(ReadRegularFile("/proc/self/maps", 16).status, FileReadStatus::kTooLarge);
    // The reported size cannot be trusted here, so the limit must also be applied while reading.
    EXPECT_EQ(ReadRegularFile("/proc/self/maps", 16, OverLimit::kReadStart).bytes.size(), 16u);
}

// The files an interrupted write leaves: target.tmp-<pid>-<ms> and its
// ".previous" link, of a process that no longer runs.
TEST_F(FsTest, AtomicWriteRemovesTemporariesOfDeadWritersOfItsTarget) {
    // The child exits at once, which yields a process id that was real but no longer runs.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, an ended child remains as a zombie and its id still counts as
    // existing.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getppid());  // a running process
    const fs::path target = dir_ / "t.hm";
    ASSERT_TRUE(WriteFileAtomically(target, "old").ok());
    // Only the first two names may be removed. The others differ in one point each: a running
    // writer, another target, an unknown ending, no process id, or no time part.
    for (const std::string& name : std::vector<std::string>{"t.hm.tmp-" + dead + "-5", "t.hm.tmp-" + dead + "-5.previous", "t.hm.tmp-" + alive + "-7",
          "u.hm.tmp-" + dead + "-5", "t.hm.tmp-" + dead + "-5.bak", "t.hm.tmp-notes", "t.hm.tmp-" + dead}) {
        std::ofstream(dir_ / name) << "left";
    }
    // The cleanup is part of this write; the earlier one ran before the leftovers were made.
    ASSERT_TRUE(WriteFileAtomically(target, "new").ok());
    EXPECT_EQ(Slurp(target), "new");
    std::vector<std::string> kept{"t.hm",          "t.hm.previous", "t.hm.tmp-" + dead, "t.hm.tmp-" + dead + "-5.bak",
                                  "t.hm.tmp-" + alive + "-7", "t.hm.tmp-notes", "u.hm.tmp-" + dead + "-5"};
    // The process ids vary from run to run, so the list needs the same sorting as the folder
    // listing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Entries(), kept);
}

TEST_F(FsTest, LogFilesAreRewrittenOrAppendedAndNeverBlock) {
    const fs::path log = dir_ / "x.log";
    ASSERT_TRUE(AppendToLogFile(log, "one\n"));
    ASSERT_TRUE(AppendToLogFile(log, "two\n"));
    EXPECT_EQ(Slurp(log), "one\ntwo\n");
    ASSERT_TRUE(RewriteLogFile(log, "three\n"));
    EXPECT_EQ(Slurp(log), "three\n");

    ::mkfifo((dir_ / "pipe.log").c_str(), 0644);
    // A log that is a link is not written through: the file it points at may
    // lie outside the run folder.
    fs::create_directories(dir_ / "elsewhere");
    std::ofstream(dir_ / "elsewhere" / "kept.txt") << "kept";
    fs::create_symlink(dir_ / "elsewhere" / "kept.txt", dir_ / "link.log");
    // Opening a pipe for writing normally waits for a reader, and there is none here, so a
    // blocking open would hang the test.
    for (const fs::path& path :
         {dir_ / "pipe.log", dir_, fs::path("/dev/null"), dir_ / "none" / "x.log", dir_ / "link.log"}) {
        EXPECT_FALSE(RewriteLogFile(path, "x")) << path;
        EXPECT_FALSE(AppendToLogFile(path, "x")) << path;
    }
    EXPECT_EQ(Slurp(dir_ / "elsewhere" / "kept.txt"), "kept");
}

TEST(ExecutableFolder, HoldsTheRunningTestAndNamesTheDataFolder) {
    const fs::path folder = ExecutableFolder();
    // This ties the test to the name of its own executable, which must be built as
    // test_platform_fs.
    EXPECT_TRUE(fs::exists(folder / "test_platform_fs"));
    EXPECT_EQ(DataFilePath("objects.hm"), folder / "data" / "objects.hm");
}

}  // namespace
}  // namespace vantrel
