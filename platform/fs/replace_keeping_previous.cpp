/*
 * Swaps a new file in by link and two renames, so the old content keeps a name throughout. The
 * calls come in through a table, and their order matters: ".previous" is touched last.
 */
#include "platform/fs/replace_keeping_previous.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vantrel {

const ReplaceCalls& SystemReplaceCalls() {
    static const ReplaceCalls calls{::link, ::rename, ::unlink};
    return calls;
}

AtomicWriteResult ReplaceKeepingPrevious(const std::string& temporary, const std::filesystem::path& target,
                                         const ReplaceCalls& calls) {
    const std::string backup = target.string() + ".previous";
    // With the temporary "a.tmp-42-1000" this is "a.tmp-42-1000.previous", a form
    // RemoveStaleTemporaries also recognises after a crash.
    const std::string backupTemporary = temporary + ".previous";
    if (calls.link(target.c_str(), backupTemporary.c_str()) != 0) {
        return {AtomicWriteStep::kReplace, "replace " + target.string() + ": " + std::strerror(errno)};
    }
    if (calls.rename(temporary.c_str(), target.c_str()) != 0) {
        // The message is built before the unlink, which may change errno.
        AtomicWriteResult result{AtomicWriteStep::kReplace, "replace " + target.string() + ": " + std::strerror(errno)};
        calls.unlink(backupTemporary.c_str());
        return result;
    }
    if (calls.rename(backupTemporary.c_str(), backup.c_str()) != 0) {
        AtomicWriteResult result{AtomicWriteStep::kNone,
                                 "previous version not kept: " + std::string(std::strerror(errno))};
        calls.unlink(backupTemporary.c_str());
        return result;
    }
    return {};
}

}  // namespace vantrel
