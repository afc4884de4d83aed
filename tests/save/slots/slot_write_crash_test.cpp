#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "tests/save/slots/slot_files_fixture.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::GameItems;
using SlotWriteCrash = testing::SlotFilesTest;

// Starts the slot write in a child process. With `killAt` the child kills
// itself with SIGKILL when the write reaches that step; with a `signalFd`
// it writes one byte there once the file steps begin, so the parent can
// kill it at a moment of its choosing.
pid_t StartWriter(const fs::path& slot, const SavedGame& game, std::optional<FileWriteStep> killAt, int signalFd) {
    const pid_t child = ::fork();
    if (child == 0) {
        bool told = false;
        const FileWriteProbe probe = [&](FileWriteStep step) {
            if (signalFd >= 0 && !told) {
                told = true;
                const char byte = 1;
                if (::write(signalFd, &byte, 1) != 1) ::_exit(3);
            }
            if (killAt && step == *killAt) ::raise(SIGKILL);
        };
        std::string message;
        const bool ok = WriteSaveAtomically(slot, game, message, GameItems(), probe);
        ::_exit(ok ? 0 : 2);
    }
    return child;
}

SavedGame Numbered(const SavedGame& base, int n) {
    SavedGame game = base;
    game.clockSecond = static_cast<uint32_t>(1000 + n);
    return game;
}

// The slot holds exactly one whole save of those offered (or is absent when
// `mayBeAbsent`); the backup, once made, holds the first save.
void ExpectUntorn(const fs::path& slot, const std::vector<std::string>& allowed, bool mayBeAbsent,
                  const std::string& firstSave) {
    if (!fs::exists(slot)) {
        EXPECT_TRUE(mayBeAbsent);
    } else {
        const std::string now = testing::SlotFilesTest::Slurp(slot);
        EXPECT_TRUE(std::find(allowed.begin(), allowed.end(), now) != allowed.end()) << now.size() << " bytes";
    }
    const fs::path backup = slot.string() + ".before-signs-v35.bak";
    if (fs::exists(backup)) {
        EXPECT_EQ(testing::SlotFilesTest::Slurp(backup), firstSave);
    }
}

// Files beside the slot other than the slot and its backup: temporaries,
// lock files, half-made copies.
std::vector<std::string> LeftBeside(const fs::path& slot) {
    std::vector<std::string> names;
    const std::string prefix = slot.filename().string() + ".";
    for (const auto& entry : fs::directory_iterator(slot.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name != prefix + "before-signs-v35.bak") names.push_back(name);
    }
    return names;
}

TEST_F(SlotWriteCrash, KilledAtEveryStepTheSlotIsTheOldOrTheNewSave) {
    const SavedGame base = testing::TypicalSave();
    const FileWriteStep steps[] = {FileWriteStep::kCreate, FileWriteStep::kWrite,  FileWriteStep::kSync,
                                   FileWriteStep::kClose,  FileWriteStep::kVerify, FileWriteStep::kRename,
                                   FileWriteStep::kSyncFolder, FileWriteStep::kDone};
    int n = 0;
    for (bool slotExists : {false, true}) {
        for (FileWriteStep step : steps) {
            const fs::path slot = dir_ / ("save" + std::to_string(++n) + ".hsave");
            std::string message;
            const SavedGame first = Numbered(base, n);
            std::string old;
            if (slotExists) {
                ASSERT_TRUE(WriteSaveAtomically(slot, first, message, GameItems())) << message;
                old = Slurp(slot);
            }
            const SavedGame next = Numbered(base, 100 + n);
            const pid_t child = StartWriter(slot, next, step, -1);
            ASSERT_GT(child, 0);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << int(step);
            ExpectUntorn(slot, {old, Bytes(next)}, !slotExists, Bytes(first));
            if (step >= FileWriteStep::kSyncFolder) {
                EXPECT_EQ(Slurp(slot), Bytes(next));
            } else if (slotExists) {
                EXPECT_EQ(Slurp(slot), old);
            }

            // The next successful write leaves nothing behind.
            const SavedGame after = Numbered(base, 200 + n);
            ASSERT_TRUE(WriteSaveAtomically(slot, after, message, GameItems())) << message;
            EXPECT_EQ(Slurp(slot), Bytes(after));
            EXPECT_EQ(LeftBeside(slot), std::vector<std::string>{}) << "step " << int(step);
        }
    }
}

TEST_F(SlotWriteCrash, KilledAtRandomMomentsTheSlotIsNeverTorn) {
    // A larger save, so the kill can land inside the write, the sync, the
    // read-back and the rename.
    SavedGame base = testing::TypicalSave();
    ItemStore store;
    std::string error;
    ASSERT_TRUE(store.Restore(base.items, base.nextItemId, GameItems(), error));
    for (int i = 0; i < 3000; ++i)
        base.worldItems.push_back({testing::AddItem(store, "bread"), {i % 40, i / 40, 1.0f, 2.0f, 3.0f}, 0});
    base.items = store.Snapshot();
    for (ItemInstance& item : base.items)
        if (item.definitionId == "lock_key") item.keyNumber = 0x10C4;
    base.nextItemId = store.NextId();

    const fs::path slot = dir_ / "save1.hsave";
    std::string message;
    const SavedGame first = Numbered(base, 0);
    ASSERT_TRUE(WriteSaveAtomically(slot, first, message, GameItems())) << message;
    std::vector<std::string> written = {Slurp(slot)};
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    int completed = 0;
    for (int trial = 1; trial <= 24; ++trial) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const SavedGame next = Numbered(base, trial);
        written.push_back(Bytes(next));
        const pid_t child = StartWriter(slot, next, std::nullopt, pipeEnds[1]);
        ASSERT_GT(child, 0);
        ::close(pipeEnds[1]);
        char byte = 0;
        ASSERT_EQ(::read(pipeEnds[0], &byte, 1), 1);
        ::close(pipeEnds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        completed += WIFEXITED(status) ? 1 : 0;
        ExpectUntorn(slot, written, false, written[0]);
    }
    // Most kills land inside the write, not after it.
    EXPECT_LT(completed, 24);
    ASSERT_TRUE(WriteSaveAtomically(slot, first, message, GameItems())) << message;
    EXPECT_EQ(LeftBeside(slot), std::vector<std::string>{});
}

}  // namespace
}  // namespace vantrel
