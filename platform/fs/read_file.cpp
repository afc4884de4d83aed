#include "platform/fs/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel {

FileReadResult ReadRegularFile(const std::filesystem::path& path) {
    FileReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.status = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::kMissing : FileReadStatus::kUnreadable;
        struct stat info{};
        if (result.status == FileReadStatus::kUnreadable && ::stat(path.c_str(), &info) == 0 &&
            !S_ISREG(info.st_mode)) {
            result.status = FileReadStatus::kNotRegular;
        }
        return result;
    }
    // Checked on the open descriptor, so the file cannot be swapped in between.
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.status = FileReadStatus::kNotRegular;
        ::close(fd);
        return result;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = FileReadStatus::kUnreadable;
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = FileReadStatus::kOk;
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace vantrel
