#pragma once

// A run folder of the test's own: the game writes its logs beside the
// executable, so tests that run the game at the same time must not share
// one. The executable is copied (its folder is where it really lies);
// everything else is linked to the build's run folder, except the entries
// named in `leaveOut` and the logs.

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace vantrel::testing {

inline std::filesystem::path MakePrivateRunFolder(const std::filesystem::path& runDir, const std::string& name,
                                                  std::initializer_list<std::string> leaveOut = {}) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vantrel_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const fs::directory_entry& entry : fs::directory_iterator(runDir)) {
        const std::string file = entry.path().filename().string();
        bool skip = file.ends_with(".log");
        for (const std::string& left : leaveOut) skip = skip || file == left;
        if (skip) continue;
        if (file == "vantrel") {
            fs::copy(entry.path(), dir / file);
        } else {
            fs::create_symlink(entry.path(), dir / file);
        }
    }
    return dir;
}

}  // namespace vantrel::testing
