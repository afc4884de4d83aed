#pragma once

#include <cstddef>
#include <filesystem>

#include "core/io/file_reader.h"

namespace vantrel {

// Reads a regular file of at most `maxBytes` bytes. Symbolic links are
// followed. Pipes, devices and folders are kNotRegular without blocking or
// reading. A file longer than the limit is refused from its size before any
// byte is read (kRefuse) or cut to its first `maxBytes` bytes (kReadStart);
// either way no more than maxBytes + 1 bytes are ever read, so a file that
// grows meanwhile or reports no size (as /proc files do) is bounded too.
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                               OverLimit overLimit = OverLimit::kRefuse);

}  // namespace vantrel
