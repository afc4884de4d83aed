#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

// Paths that are no data file, which every reader must refuse at once: before
// readers kept to regular files, the pipe blocked forever, /dev/zero read
// without end and /proc/self/mem (a "regular file" that fails to read) or a
// folder let the standard library's read error through.
struct SpecialFile {
    const char* what;
    std::filesystem::path path;
};

// Makes the pipe (with no writer) and the folder inside `scratch`.
inline std::vector<SpecialFile> SpecialFiles(const std::filesystem::path& scratch) {
    const std::filesystem::path pipe = scratch / "pipe";
    const std::filesystem::path folder = scratch / "folder";
    ::mkfifo(pipe.c_str(), 0644);
    std::filesystem::create_directories(folder);
    return {{"pipe", pipe}, {"folder", folder}, {"endless device", "/dev/zero"}, {"unreadable", "/proc/self/mem"}};
}

}  // namespace vantrel
