/*
 * Writes new content to a uniquely named sibling of the target and then moves it into place. Both
 * public writers run through Write and differ only in keepPrevious, which sends an existing target
 * through ReplaceKeepingPrevious instead of a plain rename. Failure reads errno, so an error
 * result has to be built before the unlink that cleans up.
 */
#include "platform/fs/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/fs/descriptor_io.h"
#include "platform/fs/replace_keeping_previous.h"

namespace vantrel {
namespace {

AtomicWriteResult Failure(AtomicWriteStep step, const std::string& what) {
    return {step, what + ": " + std::strerror(errno)};
}

AtomicWriteResult Write(const std::filesystem::path& target, std::string_view bytes, bool keepPrevious) {
    RemoveStaleTemporaries(target);
    const std::string temporary = TemporaryPathFor(target).string();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Failure(AtomicWriteStep::kCreateTemporary, "create " + temporary);

    // From here on every failure removes the temporary file again.
    const bool written = WriteAllToDescriptor(fd, bytes) && ::fsync(fd) == 0;
    // close may overwrite errno, so the write or fsync error is kept here and put back; when close
    // alone failed, its own errno stands.
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        if (!written) errno = writeErrno;
        AtomicWriteResult result = Failure(AtomicWriteStep::kWriteAndFlush, "write " + temporary);
        ::unlink(temporary.c_str());
        return result;
    }

    struct stat existing{};
    // lstat does not follow links, so even a dangling link counts as an existing target and is
    // kept as the previous version.
    if (keepPrevious && ::lstat(target.c_str(), &existing) == 0) {
        AtomicWriteResult result = ReplaceKeepingPrevious(temporary, target);
        if (!result.ok()) {
            ::unlink(temporary.c_str());
            return result;
        }
        SyncFolderOf(target);
        // Passed on as it is, because a successful replace may still carry a note in its detail.
        return result;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        AtomicWriteResult result = Failure(AtomicWriteStep::kInstall, "install " + target.string());
        ::unlink(temporary.c_str());
        return result;
    }
    SyncFolderOf(target);
    return {};
}

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // 12 s and 345678901 ns give 12345.
    const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return target.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(ms);
}

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    return Write(target, bytes, true);
}

AtomicWriteResult ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    return Write(target, bytes, false);
}

}  // namespace vantrel
