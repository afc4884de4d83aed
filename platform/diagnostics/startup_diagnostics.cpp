/*
 * Writes timestamped lines to a log file, each joining a message with the caller's counts and the
 * memory figures found under /proc. One static object holds the open file and the moment its
 * elapsed times count from; the first logging or redirecting call sets it up. If the file cannot
 * be opened, logging does nothing until a redirect succeeds. The formatter takes its clock values
 * and memory figures as arguments, so equal input gives an equal line.
 */
#include "platform/diagnostics/startup_diagnostics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/fs/executable_folder.h"

namespace vantrel {

namespace {

constexpr double kMiB = 1048576.0;

// "<key>: <number> kB" lines of /proc files, in bytes; 0 when missing.
uint64_t ReadKilobytes(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The key must start the line and be followed directly by a colon, so a longer name with
        // the same beginning does not match. The length test comes first to keep the index inside
        // the line.
        if (line.compare(0, key.size(), key) != 0 || line.size() <= key.size() || line[key.size()] != ':') continue;
        std::istringstream value(line.substr(key.size() + 1));
        uint64_t kb = 0;
        value >> kb;
        // "VmRSS: 5120 kB" gives 5242880 bytes.
        return kb * 1024;
    }
    return 0;
}

// A file that cannot be opened gives an empty string. Reading to the end of the stream matters
// here, as files under /proc commonly report a size of 0.
std::string ReadWhole(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Created or emptied, and only when it is a regular file: a pipe in its
// place would hold the game, a device would take the lines, a link would
// write wherever it points.
std::FILE* OpenForWriting(const std::filesystem::path& path) {
    // O_NONBLOCK makes a pipe without a reader fail instead of wait, and O_NOFOLLOW refuses a link
    // as the last path component. O_TRUNC is left out because the type is not known yet; ftruncate
    // empties the file once fstat has shown it to be regular.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0644);
    if (fd < 0) return nullptr;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes both; on failure the descriptor
    // is still ours to close.
    std::FILE* file = ::fdopen(fd, "w");
    if (file == nullptr) ::close(fd);
    return file;
}

struct DiagnosticsFile {
    std::FILE* file = nullptr;
    std::chrono::steady_clock::time_point start;
};

DiagnosticsFile& TheFile() {
    // The lambda runs once, at the first call, so a failed open is remembered as a null file and
    // not repeated for each line.
    static DiagnosticsFile log = [] {
        DiagnosticsFile opened;
        try {
            // An exception while the path is found or built costs only the log, not the caller.
            opened.file = OpenForWriting(ExecutableFolder() / "startup-diagnostics.log");
        } catch (const std::exception&) {
            opened.file = nullptr;
        }
        opened.start = std::chrono::steady_clock::now();
        return opened;
    }();
    return log;
}

}  // namespace

MemoryCounters ReadMemoryCounters() {
    MemoryCounters memory;
    const std::string status = ReadWhole("/proc/self/status");
    const std::string meminfo = ReadWhole("/proc/meminfo");
    // Depends on the process's own file alone; without meminfo the machine's figures simply stay
    // 0.
    memory.valid = !status.empty();
    memory.workingSet = ReadKilobytes(status, "VmRSS");
    memory.privateBytes = ReadKilobytes(status, "RssAnon");
    memory.peakWorkingSet = ReadKilobytes(status, "VmHWM");
    memory.availablePhysical = ReadKilobytes(meminfo, "MemAvailable");
    const uint64_t total = ReadKilobytes(meminfo, "MemTotal");
    // Guards the division against a zero total and the unsigned subtraction against wrapping. With
    // 16000 total and 4000 available the load is 75.
    if (total > 0 && memory.availablePhysical <= total) {
        memory.loadPercent = static_cast<uint32_t>((total - memory.availablePhysical) * 100 / total);
    }
    return memory;
}

std::string FormatStartupDiagnosticLine(int hour, int minute, int second, int millisecond, uint64_t elapsedMs,
                                        const std::string& message, const DiagnosticCounters& counters,
                                        const MemoryCounters& memory) {
    // Derived from the mesh count, not counted: 10 meshes are logged as 2890 vertices and 5120
    // faces.
    const size_t vertices = counters.meshes * 289;
    const size_t faces = counters.meshes * 512;
    const double rgba = static_cast<double>(counters.textures) * 4.0;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "%02d:%02d:%02d.%03d +%" PRIu64 "ms | ", hour, minute, second, millisecond, elapsedMs);
    std::string line = buffer;
    // Appended to the string directly, so the message may be longer than the buffer, which holds
    // only the numeric parts.
    line += message;
    std::snprintf(buffer, sizeof buffer,
                  " | tiles=%zu entities=%zu meshes=%zu vertices=%zu faces=%zu foliage=%zu rocks=%zu textures=%" PRIu64
                  " rgba_MiB=%.1f queued=%zu prepared=%zu generating=%d memory_valid=%d working_MiB=%.1f "
                  "private_MiB=%.1f peak_working_MiB=%.1f available_RAM_MiB=%.1f memory_load_pct=%u\n",
                  counters.tiles, counters.entities, counters.meshes, vertices, faces, counters.foliage,
                  counters.rocks, counters.textures, rgba, counters.queued, counters.prepared, counters.generating,
                  memory.valid ? 1 : 0, static_cast<double>(memory.workingSet) / kMiB,
                  static_cast<double>(memory.privateBytes) / kMiB, static_cast<double>(memory.peakWorkingSet) / kMiB,
                  static_cast<double>(memory.availablePhysical) / kMiB, memory.loadPercent);
    line += buffer;
    return line;
}

void RedirectStartupDiagnostics(const std::filesystem::path& file) {
    // When this is the process's first call, it still creates or empties the default log before
    // that is closed below.
    DiagnosticsFile& log = TheFile();
    if (log.file != nullptr) std::fclose(log.file);
    log.file = OpenForWriting(file);
    // Elapsed times start again from zero with the new file.
    log.start = std::chrono::steady_clock::now();
}

void LogStartupDiagnostic(const std::string& message, const DiagnosticCounters& counters) {
    // Fetched before the clocks are read: the first call sets log.start, and an earlier reading
    // would make the elapsed time negative.
    DiagnosticsFile& log = TheFile();
    if (log.file == nullptr) return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Keeps the part below one second: 1700000000123 ms leaves 123.
    const int millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    const uint64_t elapsed = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - log.start).count());
    const std::string line = FormatStartupDiagnosticLine(local.tm_hour, local.tm_min, local.tm_sec, millisecond,
                                                         elapsed, message, counters, ReadMemoryCounters());
    std::fwrite(line.data(), 1, line.size(), log.file);
    std::fflush(log.file);
}

}  // namespace vantrel
