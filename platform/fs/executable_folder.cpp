/*
 * Resolves the /proc/self/exe link, so data paths follow the executable and not the working
 * directory.
 */
#include "platform/fs/executable_folder.h"

#include <stdexcept>
#include <system_error>

namespace vantrel {

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) throw std::runtime_error("Cannot locate the executable's folder");
    return exe.parent_path();
}

std::filesystem::path DataFilePath(std::string_view fileName) {
    // An absolute fileName would replace the whole path here.
    return ExecutableFolder() / "data" / fileName;
}

}  // namespace vantrel
