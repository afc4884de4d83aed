#include "platform/fs/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace vantrel {
namespace {

FileReadResult Failed(FileReadStatus status) {
    FileReadResult result;
    result.status = status;
    return result;
}

// Status of a path that could not be opened.
FileReadStatus OpenFailure(const std::filesystem::path& path, int openErrno) {
    if (openErrno == ENOENT || openErrno == ENOTDIR) return FileReadStatus::kMissing;
    struct stat info{};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return FileReadStatus::kNotRegular;
    return FileReadStatus::kUnreadable;
}

}  // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, OverLimit overLimit) {
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Failed(OpenFailure(path, errno));

    // Checked on the open descriptor, so the file cannot be swapped in between.
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Failed(FileReadStatus::kNotRegular);
    }
    const auto size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    if (overLimit == OverLimit::kRefuse && size > maxBytes) {
        ::close(fd);
        return Failed(FileReadStatus::kTooLarge);
    }

    // One byte past the limit tells a longer file from one of exactly the limit.
    const std::size_t wanted = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    std::string bytes;
    bytes.reserve(std::min(size, maxBytes));
    char buffer[65536];
    while (bytes.size() < wanted) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, wanted - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return Failed(FileReadStatus::kUnreadable);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (bytes.size() > maxBytes) {
        if (overLimit == OverLimit::kRefuse) return Failed(FileReadStatus::kTooLarge);
        bytes.resize(maxBytes);
    }
    FileReadResult result;
    result.status = FileReadStatus::kOk;
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace vantrel
