/*
 * Writes log text straight to its file, with rewriting and appending sharing one routine that
 * differs only in O_APPEND and the truncation. The file type is checked on the open descriptor
 * before any byte is written.
 */
#include "platform/fs/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel {
namespace {

bool WriteLog(const std::filesystem::path& path, std::string_view text, bool append) {
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | (append ? O_APPEND : 0),
                          0644);
    if (fd < 0) return false;
    struct stat info{};
    // Emptied only once it is known to be a regular file.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (append || ::ftruncate(fd, 0) == 0);
    std::size_t done = 0;
    // Skipped when the checks above failed, leaving only the close.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    // close runs first, so the descriptor is released whatever ok says.
    return ::close(fd) == 0 && ok;
}

}  // namespace

bool RewriteLogFile(const std::filesystem::path& path, std::string_view text) { return WriteLog(path, text, false); }

bool AppendToLogFile(const std::filesystem::path& path, std::string_view text) { return WriteLog(path, text, true); }

}  // namespace vantrel
