/*
 * Provides the separate steps of a crash-resistant write: create and sync a new file, rename it
 * over another, or copy a file to a name that is still free. The first two announce their steps to
 * an optional probe, and a caller runs them in that order so that the content is on disk before
 * the rename exposes it. The copy gets the same effect with a synced side file and a hard link.
 */
#include "platform/fs/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/fs/descriptor_io.h"

namespace vantrel {
namespace {

void Probe(const FileWriteProbe& probe, FileWriteStep step) {
    if (probe) probe(step);
}

}  // namespace

DurableWriteStatus WriteFileDurably(const std::filesystem::path& path, std::string_view bytes,
                                    const FileWriteProbe& probe) {
    Probe(probe, FileWriteStep::kCreate);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return DurableWriteStatus::kCreateFailed;
    Probe(probe, FileWriteStep::kWrite);
    bool ok = WriteAllToDescriptor(fd, bytes);
    // Holds the first error through the later steps: a failed write skips fsync, and a close
    // failure counts only when nothing failed before it.
    int error = ok ? 0 : errno;
    Probe(probe, FileWriteStep::kSync);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    Probe(probe, FileWriteStep::kClose);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        // Restored because close and unlink may have changed errno.
        errno = error;
        return DurableWriteStatus::kWriteFailed;
    }
    return DurableWriteStatus::kOk;
}

bool RenameDurably(const std::filesystem::path& from, const std::filesystem::path& to, const FileWriteProbe& probe) {
    Probe(probe, FileWriteStep::kRename);
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    Probe(probe, FileWriteStep::kSyncFolder);
    SyncFolderOf(to);
    return true;
}

bool CopyFileOnceDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the type check below then
    // rejects it.
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (source < 0) return false;
    struct stat info{};
    const std::filesystem::path side = PartialCopyPathFor(to);
    // A side file is only ever a copy that died: made afresh, never opened
    // (a link left there must not lead the copy elsewhere).
    ::unlink(side.c_str());
    const int copy = ::fstat(source, &info) == 0 && S_ISREG(info.st_mode)
                         ? ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644)
                         : -1;
    if (copy < 0) {
        ::close(source);
        return false;
    }
    // Streamed, so a slot of any size can be kept.
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(source, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the file and a good finish; a negative count is a read error.
            ok = n == 0;
            break;
        }
        if (!WriteAllToDescriptor(copy, std::string_view(buffer, static_cast<size_t>(n)))) {
            ok = false;
            break;
        }
    }
    ::close(source);
    ok = ok && ::fsync(copy) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = ::close(copy) == 0 && ok;
    // link() never replaces an existing name: the copy appears whole or not at all.
    const bool linked = ok && ::link(side.c_str(), to.c_str()) == 0;
    ::unlink(side.c_str());
    if (linked) SyncFolderOf(to);
    return linked;
}

std::filesystem::path PartialCopyPathFor(const std::filesystem::path& to) { return to.string() + ".partial"; }

}  // namespace vantrel
