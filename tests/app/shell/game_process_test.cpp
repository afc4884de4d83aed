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
#include <vector>

#include "tests/app/shell/private_run_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
const fs::path kRunDir = VANTREL_TEST_RUN_DIR;

// `exe --windowed` with the test's environment, less each variable named in
// `unset` and plus each "NAME=value" of `set`.
pid_t SpawnWith(const fs::path& exe, const std::vector<std::string>& unset, const std::vector<std::string>& set) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool keep = true;
        for (const std::string& name : unset) keep = keep && entry.rfind(name + "=", 0) != 0;
        if (keep) entries.push_back(entry);
    }
    entries.insert(entries.end(), set.begin(), set.end());
    std::vector<char*> environment;
    for (std::string& entry : entries) environment.push_back(entry.data());
    environment.push_back(nullptr);
    const std::string path = exe.string();
    char windowed[] = "--windowed";
    char* args[] = {const_cast<char*>(path.c_str()), windowed, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, args, environment.data()) != 0) return -1;
    return pid;
}

// What every game started here inherits.
void SetGameEnvironment() {
    setenv("VANTREL_NO_DIALOGS", "1", 1);
    // No sound card here: SDL's dummy driver instead of a failing ALSA probe
    // (whose library SDL unloads again, leaving the leak checker blind).
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game unloads the GL driver at shutdown, after which the leak
    // checker can no longer name (and suppress) the driver's own leftovers;
    // leaks are checked in-process by the shell tests, which keep it loaded.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((asan != nullptr ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
}

pid_t Spawn(const fs::path& exe) {
    SetGameEnvironment();
    return SpawnWith(exe, {}, {});
}

// Start-up loads every start-up texture; a sanitised build on a loaded
// machine may take minutes.
constexpr int kPatienceTenths = 3000;

int WaitExit(pid_t pid, int patienceTenths = kPatienceTenths) {
    int status = 0;
    for (int i = 0; i < patienceTenths; ++i) {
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
    const fs::path dir = vantrel::testing::MakePrivateRunFolder(kRunDir, "term");
    const fs::path log = dir / "world-chapter15.log";
    const pid_t pid = Spawn(dir / "vantrel");
    ASSERT_GT(pid, 0);
    // Wait until start-up is through (its last log line), then ask it to stop.
    for (int i = 0; i < kPatienceTenths && ReadFile(log).find("Application starts") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string lines = ReadFile(log);
    EXPECT_EQ(lines.rfind("Content loaded: ", 0), 0u) << lines;
    EXPECT_NE(lines.find("Application starts at Main Menu; no gameplay World"), std::string::npos);
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);
    fs::remove_all(dir);
}

TEST(GameProcess, MissingFontEndsStartUpWithExitOne) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    const fs::path dir = vantrel::testing::MakePrivateRunFolder(kRunDir, "nofont", {"font"});
    const pid_t pid = Spawn(dir / "vantrel");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitExit(pid), 1);
    EXPECT_NE(ReadFile(dir / "world-chapter15.log").find("Required font/alagard.ttf could not be loaded."),
              std::string::npos);
    fs::remove_all(dir);
}

// Without a display SDL would carry on with a driver that has no screen and
// the game would sit at its title unseen; it refuses at once instead, with
// DISPLAY unset and with DISPLAY naming a server that is not there.
TEST(GameProcess, WithoutADisplayStartUpRefusesAtOnce) {
    const fs::path dir = vantrel::testing::MakePrivateRunFolder(kRunDir, "nodisplay");
    SetGameEnvironment();
    for (const std::vector<std::string>& display : {std::vector<std::string>{}, {"DISPLAY=:4093"}}) {
        fs::remove(dir / "world-chapter15.log");
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = SpawnWith(dir / "vantrel", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, display);
        ASSERT_GT(pid, 0);
        // Before any art is loaded: seconds even in a sanitised build.
        EXPECT_EQ(WaitExit(pid, 600), 1) << (display.empty() ? "unset" : display.front());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
        EXPECT_NE(ReadFile(dir / "world-chapter15.log")
                      .find("Could not create an OpenGL context. No display could be opened: DISPLAY is unset or "
                            "nothing answers there.\n"),
                  std::string::npos)
            << ReadFile(dir / "world-chapter15.log");
    }
    fs::remove_all(dir);
}

}  // namespace
