/*
 * Scans the target's folder for temporaries whose writer is gone and unlinks them. TemporaryOwner
 * parses a process id out of each file name, with 0 meaning "not ours", and ProcessRuns then
 * decides whether that writer may still need the file.
 */
#include "platform/fs/atomic_write.h"

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace vantrel {
namespace {

// Takes a run of decimal digits off the front of `text`; false when there is none.
bool TakeNumber(std::string_view& text, unsigned long long& value) {
    std::size_t digits = 0;
    value = 0;
    // Nineteen digits fit in 64 unsigned bits, so the value cannot overflow; a twentieth digit
    // makes the call fail instead of splitting the number.
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 19) {
        value = value * 10 + static_cast<unsigned>(text[digits] - '0');
        ++digits;
    }
    if (digits == 0 || (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')) return false;
    text.remove_prefix(digits);
    return true;
}

// The writer's process id when `name` is one of target's temporary names
// ("<target>.tmp-<pid>-<ms>", optionally with ".previous"); 0 otherwise.
pid_t TemporaryOwner(std::string_view name, std::string_view targetName) {
    // For the target "a.cfg", the name "a.cfg.tmp-42-1000.previous" gives 42, while
    // "a.cfg.tmp-42-x" gives 0.
    const std::string prefix = std::string(targetName) + ".tmp-";
    if (!name.starts_with(prefix)) return 0;
    name.remove_prefix(prefix.size());
    unsigned long long pid = 0;
    unsigned long long ms = 0;
    if (!TakeNumber(name, pid) || name.empty() || name.front() != '-') return 0;
    name.remove_prefix(1);
    if (!TakeNumber(name, ms) || !(name.empty() || name == ".previous")) return 0;
    // kill treats 0 and negative ids as process groups, so only ids that stay positive as pid_t
    // pass.
    if (pid == 0 || pid > static_cast<unsigned long long>(INT32_MAX)) return 0;
    return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
// belongs to someone else.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string targetName = target.filename().string();
    if (targetName.empty()) return;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = TemporaryOwner(name, targetName);
        if (owner == 0 || owner == ::getpid() || ProcessRuns(owner)) continue;
        ::unlink(it->path().c_str());
    }
}

}  // namespace vantrel
