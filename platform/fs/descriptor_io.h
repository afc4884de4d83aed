#pragma once

#include <filesystem>
#include <string_view>

namespace vantrel {

// Writes every byte to the open descriptor, retrying interrupted and short
// writes; false on the first real failure (errno tells which).
bool WriteAllToDescriptor(int fd, std::string_view bytes);

// Makes renames in the folder holding `path` durable. Best effort: the
// renamed file is already in place and a failure here cannot be undone.
void SyncFolderOf(const std::filesystem::path& path);

}  // namespace vantrel
