#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vantrel {

// What the caller counted of the world and the streamer at the moment of a
// diagnostics line; all 0 when it has neither.
struct DiagnosticCounters {
    size_t tiles = 0;     // resident tiles
    size_t entities = 0;  // live entities of the level
    size_t meshes = 0;    // meshed resident tiles (289 vertices, 512 faces each)
    size_t foliage = 0;
    size_t rocks = 0;
    uint64_t textures = 0;  // tile textures, each counted as 4 MiB
    size_t queued = 0;      // the tile worker's waiting requests
    size_t prepared = 0;    // finished tiles not yet collected
    int generating = 0;     // 1 while the worker builds a tile
};

// The process's memory, in bytes; valid false when it could not be read.
struct MemoryCounters {
    bool valid = false;
    uint64_t workingSet = 0;
    uint64_t privateBytes = 0;
    uint64_t peakWorkingSet = 0;
    uint64_t availablePhysical = 0;
    uint32_t loadPercent = 0;
};

// Reads the counters of this process and of the machine.
MemoryCounters ReadMemoryCounters();

// One line of the log, ending in "\n": wall-clock time (hh:mm:ss.mmm), the
// milliseconds since the log's first line, the message and every counter.
std::string FormatStartupDiagnosticLine(int hour, int minute, int second, int millisecond, uint64_t elapsedMs,
                                        const std::string& message, const DiagnosticCounters& counters,
                                        const MemoryCounters& memory);

// Appends one line to startup-diagnostics.log beside the executable. The
// first call of the process creates (empties) the file; when that fails (or
// something that is no regular file stands there), no line is written for the
// rest of the run. Each line is flushed at once. Main thread.
void LogStartupDiagnostic(const std::string& message, const DiagnosticCounters& counters = {});

// Sends every later line to `file` instead, created or emptied now (tests,
// whose processes share the executable's folder).
void RedirectStartupDiagnostics(const std::filesystem::path& file);

}  // namespace vantrel
