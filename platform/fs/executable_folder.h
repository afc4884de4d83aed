#pragma once

#include <filesystem>
#include <string_view>

namespace vantrel {

// The folder holding the running executable (everything the game reads lies
// beside it). Throws std::runtime_error when the system cannot tell.
std::filesystem::path ExecutableFolder();

// ExecutableFolder() / "data" / fileName.
std::filesystem::path DataFilePath(std::string_view fileName);

}  // namespace vantrel
