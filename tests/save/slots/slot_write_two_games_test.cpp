// Two game processes saving to one slot, as two copies of the game started
// on the same run folder would: every save waits its turn, lands whole and
// says so, and a third process reading the slot meanwhile never finds it
// empty or torn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include "tests/save/slots/slot_files_fixture.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::GameItems;
using SlotWriteTwoGames = testing::SlotFilesTest;

SavedGame NumberedTwo(int n) {
    SavedGame game = testing::TypicalSave();
    game.clockSecond = static_cast<uint32_t>(1000 + n);
    return game;
}

// A child that saves `count` games numbered from `first` and exits with the
// number of saves it was told failed (capped at 250).
pid_t StartSaver(const fs::path& slot, int first, int count) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        std::string message;
        if (!WriteSaveAtomically(slot, NumberedTwo(first + i), message, GameItems())) ++failed;
    }
    ::_exit(std::min(failed, 250));
}

struct ReaderCounts {
    int64_t reads = 0;
    int64_t empty = 0;
    int64_t failed = 0;  // any read that was not a whole save
};

// A child that reads the slot as the slot list does until it is killed with
// SIGTERM, then writes its counts into `out`.
volatile sig_atomic_t g_stopReading = 0;
pid_t StartReader(const fs::path& slot, int out) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::signal(SIGTERM, [](int) { g_stopReading = 1; });
    ReaderCounts counts;
    while (!g_stopReading) {
        SavedGame game;
        std::string message;
        ++counts.reads;
        if (!ReadSaveFile(slot, game, message, GameItems())) {
            ++counts.failed;
            std::error_code error;
            if (fs::file_size(slot, error) == 0 && !error) ++counts.empty;
        }
    }
    const bool sent = ::write(out, &counts, sizeof counts) == static_cast<ssize_t>(sizeof counts);
    ::_exit(sent ? 0 : 3);
}

int ExitCode(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

TEST_F(SlotWriteTwoGames, SavesTakeTurnsAndTheSlotIsNeverEmptyOrTorn) {
    const fs::path slot = dir_ / "save1.hsave";
    std::string message;
    // The second save makes the one-time backup, so the rounds below only
    // ever replace the slot.
    ASSERT_TRUE(WriteSaveAtomically(slot, NumberedTwo(0), message, GameItems())) << message;
    ASSERT_TRUE(WriteSaveAtomically(slot, NumberedTwo(0), message, GameItems())) << message;

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t reader = StartReader(slot, pipeEnds[1]);
    constexpr int kSaves = 300;
    const pid_t first = StartSaver(slot, 10000, kSaves);
    const pid_t second = StartSaver(slot, 20000, kSaves);
    ASSERT_GT(reader, 0);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(ExitCode(first), 0) << "saves of the first game reported failed";
    EXPECT_EQ(ExitCode(second), 0) << "saves of the second game reported failed";
    ::kill(reader, SIGTERM);
    EXPECT_EQ(ExitCode(reader), 0);
    ReaderCounts counts;
    ASSERT_EQ(::read(pipeEnds[0], &counts, sizeof counts), static_cast<ssize_t>(sizeof counts));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);

    EXPECT_GT(counts.reads, 0);
    EXPECT_EQ(counts.empty, 0);
    EXPECT_EQ(counts.failed, 0) << "of " << counts.reads << " reads";
    // The slot holds the last save of one game or the other, and nothing of
    // the writes is left beside it.
    const std::string now = Slurp(slot);
    EXPECT_TRUE(now == Bytes(NumberedTwo(10000 + kSaves - 1)) || now == Bytes(NumberedTwo(20000 + kSaves - 1)));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save1.hsave", "save1.hsave.before-signs-v35.bak"}));
}

TEST_F(SlotWriteTwoGames, ASaverKilledMidwayNeverCostsTheOtherItsSave) {
    const fs::path slot = dir_ / "save1.hsave";
    std::string message;
    // The second save makes the one-time backup, so the rounds below only
    // ever replace the slot.
    ASSERT_TRUE(WriteSaveAtomically(slot, NumberedTwo(0), message, GameItems())) << message;
    ASSERT_TRUE(WriteSaveAtomically(slot, NumberedTwo(0), message, GameItems())) << message;
    std::set<std::string> written = {Slurp(slot)};
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int survivorsFailed = 0;
    int torn = 0;
    // VANTREL_SLOT_ROUNDS asks for a longer run.
    const char* asked = std::getenv("VANTREL_SLOT_ROUNDS");
    const int kRounds = asked != nullptr ? std::atoi(asked) : 60;
    for (int round = 1; round <= kRounds; ++round) {
        const int killedFirst = 30000 + round * 10;
        const int survivorFirst = 60000 + round * 10;
        written.insert(Bytes(NumberedTwo(killedFirst)));
        written.insert(Bytes(NumberedTwo(killedFirst + 1)));
        written.insert(Bytes(NumberedTwo(survivorFirst)));
        const pid_t killed = StartSaver(slot, killedFirst, 2);
        const pid_t survivor = StartSaver(slot, survivorFirst, 1);
        ASSERT_GT(killed, 0);
        ASSERT_GT(survivor, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(killed, SIGKILL);
        (void)ExitCode(killed);
        survivorsFailed += ExitCode(survivor) == 0 ? 0 : 1;
        torn += written.contains(Slurp(slot)) ? 0 : 1;
    }
    EXPECT_EQ(survivorsFailed, 0) << "of " << kRounds << " rounds";
    EXPECT_EQ(torn, 0) << "of " << kRounds << " rounds";
    // The next save clears what the killed ones left.
    ASSERT_TRUE(WriteSaveAtomically(slot, NumberedTwo(1), message, GameItems())) << message;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save1.hsave", "save1.hsave.before-signs-v35.bak"}));
}

}  // namespace
}  // namespace vantrel
