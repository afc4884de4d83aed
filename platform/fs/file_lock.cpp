#include "platform/fs/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace vantrel {

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::Outcome FileLock::Acquire(const std::filesystem::path& lockPath, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    Release();
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return Outcome::kFailed;
        }
        struct stat held{};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            errno = EEXIST;
            return Outcome::kFailed;
        }
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR) continue;
            if (error != EWOULDBLOCK || Clock::now() >= deadline) {
                ::close(fd);
                errno = error;
                return error == EWOULDBLOCK ? Outcome::kBusy : Outcome::kFailed;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The holder before us removes the file as it lets go; a lock on a
        // file no longer at the path guards nothing, so lock afresh.
        struct stat named{};
        if (::lstat(lockPath.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            path_ = lockPath;
            fd_ = fd;
            return Outcome::kLocked;
        }
        ::close(fd);
        if (Clock::now() >= deadline) return Outcome::kBusy;
    }
}

void FileLock::Release() {
    if (fd_ < 0) return;
    // Removed while still held, so no one can lock the old file and believe
    // it is the current one.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace vantrel
