#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

enum class FileReadStatus {
    kOk,
    kMissing,     // nothing at the path
    kNotRegular,  // a folder, device, socket or other non-regular file
    kUnreadable,  // a regular file that could not be opened or read
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::kMissing;
    std::string bytes;  // the whole file, raw (no line-end conversion); empty unless kOk
};

// Reads a whole regular file. Symbolic links are followed.
FileReadResult ReadRegularFile(const std::filesystem::path& path);

}  // namespace vantrel
