#include "platform/fs/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/fs/replace_keeping_previous.h"

namespace vantrel {
namespace {

std::string TemporaryName(const std::filesystem::path& target) {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return target.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(ms);
}

AtomicWriteResult Failure(AtomicWriteStep step, const std::string& what) {
    return {step, what + ": " + std::strerror(errno)};
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the renames durable. Best effort: the new file is already in place
// and a failure here cannot be undone.
void SyncFolder(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    RemoveStaleTemporaries(target);
    const std::string temporary = TemporaryName(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Failure(AtomicWriteStep::kCreateTemporary, "create " + temporary);

    // From here on every failure removes the temporary file again.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        if (!written) errno = writeErrno;
        AtomicWriteResult result = Failure(AtomicWriteStep::kWriteAndFlush, "write " + temporary);
        ::unlink(temporary.c_str());
        return result;
    }

    struct stat existing{};
    if (::lstat(target.c_str(), &existing) == 0) {
        AtomicWriteResult result = ReplaceKeepingPrevious(temporary, target);
        if (!result.ok()) {
            ::unlink(temporary.c_str());
            return result;
        }
        SyncFolder(target);
        return result;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        AtomicWriteResult result = Failure(AtomicWriteStep::kInstall, "install " + target.string());
        ::unlink(temporary.c_str());
        return result;
    }
    SyncFolder(target);
    return {};
}

}  // namespace vantrel
