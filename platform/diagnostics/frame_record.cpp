/*
 * Gathers wall time, CPU time and named parts for one frame at a time and writes them as a line of
 * text. All calls share one static state without a lock, so they belong on one thread. The file
 * comes from the environment at the first Active call, or from Open, which replaces it. A frame
 * runs from BeginFrame through any number of AddPart calls to EndFrame; parts added outside that
 * span are dropped.
 */
#include "platform/diagnostics/frame_record.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;

struct RecordState {
    bool opened = false;  // the environment was read
    std::FILE* file = nullptr;
    int64_t frame = 0;
    bool inFrame = false;
    Clock::time_point start;
    double cpuStart = 0.0;
    // In the order first seen within the frame; a handful at most.
    std::vector<std::pair<std::string_view, double>> parts;
};

RecordState& State() {
    static RecordState state;
    return state;
}

// Leaves `opened` and the frame number alone; Open sets those itself.
void Close(RecordState& s) {
    if (s.file != nullptr) std::fclose(s.file);
    s.file = nullptr;
    s.inFrame = false;
    s.parts.clear();
}

}  // namespace

bool FrameRecord::Active() {
    RecordState& s = State();
    if (!s.opened) {
        // Set before the attempt, so a path that fails to open is not tried again each frame.
        s.opened = true;
        const char* path = std::getenv("VANTREL_FRAME_RECORD");
        if (path != nullptr && *path != '\0') s.file = std::fopen(path, "w");
    }
    return s.file != nullptr;
}

void FrameRecord::Open(const std::filesystem::path& path) {
    RecordState& s = State();
    // Also keeps a later Active from going back to the environment, even when `path` is empty.
    s.opened = true;
    Close(s);
    s.frame = 0;
    if (!path.empty()) s.file = std::fopen(path.c_str(), "w");
}

void FrameRecord::BeginFrame() {
    if (!Active()) return;
    RecordState& s = State();
    s.inFrame = true;
    s.parts.clear();
    s.start = Clock::now();
    s.cpuStart = ThreadCpuMs();
}

void FrameRecord::AddPart(std::string_view name, double ms) {
    RecordState& s = State();
    if (s.file == nullptr || !s.inFrame) return;
    for (auto& part : s.parts) {
        if (part.first == name) {
            // Repeated names add up: 0.5 ms and then 0.7 ms are written as one part of 1.2.
            part.second += ms;
            return;
        }
    }
    s.parts.emplace_back(name, ms);
}

void FrameRecord::EndFrame(std::string_view state) {
    RecordState& s = State();
    if (s.file == nullptr || !s.inFrame) return;
    // A second EndFrame without a new BeginFrame therefore writes nothing.
    s.inFrame = false;
    // Both clocks are read before the formatting and flushing, which stay out of the frame's
    // figures.
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - s.start).count();
    const double cpu = ThreadCpuMs() - s.cpuStart;
    const double at = std::chrono::duration<double>(s.start.time_since_epoch()).count();
    // Numbers only the frames written, from 0. The names are views without a terminating zero,
    // hence the explicit lengths.
    std::fprintf(s.file, "frame %lld %.*s wall %.3f cpu %.3f at %.6f", static_cast<long long>(s.frame++),
                 static_cast<int>(state.size()), state.data(), wall, cpu, at);
    for (const auto& [name, ms] : s.parts) {
        std::fprintf(s.file, " %.*s %.3f", static_cast<int>(name.size()), name.data(), ms);
    }
    std::fputc('\n', s.file);
    // A line at a time: a tool reading the record mid-run, or a run that
    // ends by a crash, still has every finished frame.
    std::fflush(s.file);
}

void FrameRecord::Mark(std::string_view name) {
    if (!Active()) return;
    RecordState& s = State();
    std::fprintf(s.file, "mark %.*s\n", static_cast<int>(name.size()), name.data());
    std::fflush(s.file);
}

double FrameRecord::ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // 2 s and 500000000 ns give 2000 + 500 = 2500 ms.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace vantrel
