#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

// The step at which an atomic whole-file write stopped. Writers promise that
// on any failure the target is left as it was and no temporary file remains.
enum class AtomicWriteStep : uint8_t {
    kNone = 0,         // success
    kCreateTemporary,  // the temporary file beside the target could not be created
    kWriteAndFlush,    // writing every byte, flushing to disk or closing failed
    kReplace,          // an existing target could not be replaced (backup included)
    kInstall,          // the temporary file could not be moved to a new target
};

struct AtomicWriteResult {
    AtomicWriteStep failedStep = AtomicWriteStep::kNone;
    // The operating system's reason, for logs. On success empty, or what
    // went wrong on the side (a backup that could not be kept).
    std::string detail;

    bool ok() const { return failedStep == AtomicWriteStep::kNone; }
};

// Writes `bytes` as the whole new content of `target`, keeping a replaced
// file as target + ".previous". Core code takes the writer as an argument so
// that it stays free of operating-system calls; the platform layer provides it.
using AtomicFileWriter =
    std::function<AtomicWriteResult(const std::filesystem::path& target, std::string_view bytes)>;

}  // namespace vantrel
