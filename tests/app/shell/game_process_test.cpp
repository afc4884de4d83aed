// Runs the game executable itself: how it ends on a signal and on a broken
// run folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
const fs::path kRunDir = VANTREL_TEST_RUN_DIR;

pid_t Spawn(const fs::path& exe) {
    setenv("VANTREL_NO_DIALOGS", "1", 1);
    // No sound card here: SDL's dummy driver instead of a failing ALSA probe
    // (whose library SDL unloads again, leaving the leak checker blind).
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game unloads the GL driver at shutdown, after which the leak
    // checker can no longer name (and suppress) the driver's own leftovers;
    // leaks are checked in-process by the shell tests, which keep it loaded.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((asan != nullptr ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
    const std::string path = exe.string();
    char windowed[] = "--windowed";
    char* args[] = {const_cast<char*>(path.c_str()), windowed, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, args, environ) != 0) return -1;
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 600; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -2;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GameProcess, TermSignalEndsTheGameNormally) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    const fs::path log = kRunDir / "world-chapter15.log";
    fs::remove(log);
    const pid_t pid = Spawn(kRunDir / "vantrel");
    ASSERT_GT(pid, 0);
    // Wait until start-up is through (its last log line), then ask it to stop.
    for (int i = 0; i < 600 && ReadFile(log).find("Application starts") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(ReadFile(log).find("Application starts at Main Menu; no gameplay World"), std::string::npos);
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);
}

TEST(GameProcess, MissingFontEndsStartUpWithExitOne) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    const fs::path dir = fs::temp_directory_path() / ("vantrel_nofont_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The executable itself is copied (its folder is where it really lies);
    // everything else it reads is linked, except the font.
    for (const fs::directory_entry& entry : fs::directory_iterator(kRunDir)) {
        const std::string name = entry.path().filename().string();
        if (name == "font" || name.ends_with(".log")) continue;
        if (name == "vantrel") {
            fs::copy(entry.path(), dir / name);
        } else {
            fs::create_symlink(entry.path(), dir / name);
        }
    }
    const pid_t pid = Spawn(dir / "vantrel");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitExit(pid), 1);
    EXPECT_NE(ReadFile(dir / "world-chapter15.log").find("Required font/alagard.ttf could not be loaded."),
              std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
