#pragma once

#include <filesystem>
#include <string>

#include "core/io/atomic_file_writer.h"

namespace vantrel {

// The three calls the replace step makes; tests hand in failing ones.
struct ReplaceCalls {
    int (*link)(const char* from, const char* to);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};
const ReplaceCalls& SystemReplaceCalls();

// Puts the written file `temporary` in place of the existing `target` and
// keeps the replaced file as target + ".previous". The target is never
// missing: the old one is first linked beside it, the temporary renamed over
// it, and only then the link renamed to ".previous", so a failed replace
// leaves the target and ".previous" exactly as they were (kReplace; the
// temporary stays for the caller to remove). Once the target is replaced
// the write has succeeded even if ".previous" cannot be updated; `detail`
// then says so.
AtomicWriteResult ReplaceKeepingPrevious(const std::string& temporary, const std::filesystem::path& target,
                                         const ReplaceCalls& calls = SystemReplaceCalls());

}  // namespace vantrel
