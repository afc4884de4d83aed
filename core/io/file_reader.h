#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace vantrel {

// Why a file could not be read. Every reader of outside files reports through
// these, whatever message its own format then shows.
enum class FileReadStatus {
    kOk,
    kMissing,     // nothing at the path
    kNotRegular,  // a folder, device, pipe, socket or other non-regular file
    kUnreadable,  // a regular file that could not be opened or read
    kTooLarge,    // longer than the reader's byte limit
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::kMissing;
    std::string bytes;  // raw (no line-end conversion); empty unless kOk
};

// What a reader does with a file longer than its byte limit.
enum class OverLimit {
    kRefuse,     // kTooLarge, decided from the file's size before any byte is read
    kReadStart,  // kOk with the first `maxBytes` bytes only
};

// Reads a regular file, never more than `maxBytes` bytes of it. Core code
// takes the reader as an argument so that it stays free of operating-system
// calls; platform/fs provides ReadRegularFile.
using FileReader =
    std::function<FileReadResult(const std::filesystem::path& path, std::size_t maxBytes, OverLimit overLimit)>;

}  // namespace vantrel
