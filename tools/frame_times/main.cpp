// frame_times OUT_FOLDER [SEED] [FRAMES] [WINDOWS] [LEVEL]: plays the real
// game by SDL input events and measures the frames the player gets, from the
// game's own frame record (VANTREL_FRAME_RECORD, written to
// OUT_FOLDER/frames.txt):
//   town  the first town by day, standing where a new character starts;
//   city  the busiest city (the most street lamps within 40 units of its
//         centre) at 22:00, 26 units south of its centre looking north, as
//         world_snapshot's city pose; reached by the Developer Lab's
//         teleport (F8) and a walk, the clock set to 22:00 by the tool.
// At each place WINDOWS (default 3) runs of FRAMES frames (default 600) are
// measured back to back after 3 s to settle; each run prints the median, the
// 99th percentile (nearest rank), the worst frame, the frames over 33 ms and
// the main thread's CPU time per frame, and each place the mean of every
// part of the frame. LEVEL is the distant-terrain level (default 1). The
// machine's load and CPU count are printed first: on a shared machine the
// figures are only as good as the load allows. Meanwhile a watcher on each
// CPU sleeps 4 ms at a time, at real-time priority when allowed, and notes
// every wake 8 ms or more late: the machine itself (on a virtual one, its
// host) took that CPU away, and a frame over 33 ms that spans such a stall
// is counted apart, since no change to the game would shorten it.
// Needs a display (xvfb-run).
#include <pthread.h>
#include <sched.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devlab/lab_destinations.h"
#include "devlab/lab_state.h"
#include "platform/diagnostics/frame_record.h"
#include "platform/input/virtual_keys.h"
#include "session/game_session.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "tools/play_through/play_through.h"
#include "tools/play_through/play_through_player.h"
#include "ui/screens/front_end.h"

namespace {

using namespace vantrel;
namespace fs = std::filesystem;

constexpr int kLabKey = vk::kF1 + 7;  // F8
constexpr int32_t kCityCategory = 8;
constexpr float kDegreesPerCount = 0.12f;  // the game's mouse-look rate

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

int UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&set);
}

// Stalls of the machine, as late wakes of a sleeping thread on each CPU.
class StallWatch {
public:
    // A watcher's sleep that ended late, in seconds of the monotonic clock:
    // the machine stopped for `late` somewhere between `from` and `to`.
    struct Stall {
        double from = 0.0, to = 0.0, late = 0.0;
    };

    StallWatch() {
        cpu_set_t usable;
        CPU_ZERO(&usable);
        if (sched_getaffinity(0, sizeof usable, &usable) != 0) return;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &usable)) watchers_.emplace_back([this, cpu] { Watch(cpu); });
        }
    }
    ~StallWatch() { Stop(); }
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    void Stop() {
        stop_ = true;
        for (std::thread& t : watchers_) {
            if (t.joinable()) t.join();
        }
    }
    std::vector<Stall> Stalls() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return stalls_;
    }
    bool RealTime() const { return realTime_ == static_cast<int>(watchers_.size()) && realTime_ > 0; }

private:
    static constexpr auto kSleep = std::chrono::milliseconds(4);
    static constexpr double kLateSeconds = 0.008;

    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    void Watch(int cpu) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        // At the lowest real-time priority the watcher wakes ahead of every
        // ordinary thread, so only the machine itself can make it late.
        sched_param param{};
        param.sched_priority = 1;
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) ++realTime_;
        const double sleep = std::chrono::duration<double>(kSleep).count();
        while (!stop_) {
            const double before = Now();
            std::this_thread::sleep_for(kSleep);
            const double after = Now();
            if (after - before - sleep >= kLateSeconds) {
                const std::lock_guard<std::mutex> lock(mutex_);
                stalls_.push_back({before, after, after - before - sleep});
            }
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<int> realTime_{0};
    mutable std::mutex mutex_;
    std::vector<Stall> stalls_;
    std::vector<std::thread> watchers_;
};

// The new game's title, name, gender, sign, power, affinity and start, as a
// player presses them.
bool StartNewGame(Player& p) {
    FrontEndState& state = p.State();
    p.Frame();
    p.Press(vk::kReturn);  // NEW GAME
    if (!p.Check(state.mode == AppMode::CharacterCreation, "no character creation: " + state.statusMessage)) return false;
    p.Type("Mira Vell");
    p.Press(vk::kReturn);
    p.Press(vk::kDown);
    for (int i = 0; i < 4; ++i) p.Press(vk::kReturn);
    p.Press(vk::kReturn);  // start
    return p.Check(state.mode == AppMode::Playing && p.Game() != nullptr, "not in play after creation");
}

// Turns the view by mouse motion to `yaw`, `pitch` degrees.
void LookTowards(Player& p, float yaw, float pitch) {
    p.TakeMouse();
    for (int i = 0; i < 4; ++i) {
        const Entity* body = p.Body();
        if (body == nullptr) return;
        const float turn = std::remainder(yaw - body->yaw, 360.0f);
        const float tilt = pitch - body->pitch;
        if (std::fabs(turn) <= 0.5f && std::fabs(tilt) <= 0.5f) return;
        p.Look(static_cast<int32_t>(std::lround(turn / kDegreesPerCount)),
               static_cast<int32_t>(std::lround(tilt / kDegreesPerCount)));
    }
}

// The city whose centre has the most street lamps within 40 units.
const Settlement* BusiestCity(const SettlementWorld& settlements) {
    const Settlement* best = nullptr;
    size_t bestCount = 0;
    for (const Settlement& s : settlements.settlements) {
        if (!s.IsCity()) continue;
        size_t count = 0;
        for (const WorldPosition& lamp : settlements.streetLamps) {
            if (WorldPosition::PlanarDistance(lamp, s.centre) < 40.0) ++count;
        }
        if (best == nullptr || count >= bestCount) best = &s, bestCount = count;
    }
    return best;
}

// The Lab's Teleport section: the City category, Next Example up to the
// busiest city, Go to Entrance (its centre).
bool TeleportToBusiestCity(Player& p) {
    GameSession& game = *p.Game();
    const SettlementWorld* settlements = game.macroWorld ? SettlementWorldOf(*game.macroWorld) : nullptr;
    const Settlement* city = settlements != nullptr ? BusiestCity(*settlements) : nullptr;
    if (!p.Check(city != nullptr, "the world has no city")) return false;
    const std::vector<LabDestination> list = Lab::DestinationList(game, kCityCategory);
    LabState& lab = TheLabState();
    p.Press(kLabKey);
    if (!p.Check(lab.open, "F8 did not open the Developer Lab")) return false;
    p.Click(170.0f, 35.0f);  // Teleport
    for (int i = 0; i < Lab::kDestinationCategoryCount && lab.destinationCategory != kCityCategory; ++i) {
        p.Click(287.0f, 70.0f);  // ">"
    }
    for (size_t i = 0; i < list.size() && list[static_cast<size_t>(lab.destinationExample)].name != city->name; ++i) {
        p.Click(230.0f, 154.0f);  // Next Example
    }
    p.Check(list[static_cast<size_t>(lab.destinationExample)].name == city->name, "Next Example never showed " + city->name);
    p.Click(376.0f, 154.0f);  // Go to Entrance
    for (int i = 0; i < 200 && lab.busy; ++i) p.Frame();
    p.Say("  Lab: " + lab.message);
    p.Press(kLabKey);
    p.Frames(2);
    if (!p.Check(lab.message.rfind("At ", 0) == 0, "the teleport failed: " + lab.message)) return false;
    WorldPosition square = city->centre;
    square.Offset({0.0f, 0.0f, 26.0f});
    square.Normalize();
    p.Check(WalkTo(p, [square] { return std::optional<WorldPosition>(square); }, 1.5, 1200), "the walk to the square");
    return true;
}

struct Frame {
    double wall = 0.0, cpu = 0.0, at = 0.0;
    std::vector<std::pair<std::string, double>> parts;
};

// The frames of the record between "mark begin NAME" and "mark end", shown
// in play.
std::map<std::string, std::vector<Frame>> ReadRecord(const fs::path& file) {
    std::map<std::string, std::vector<Frame>> windows;
    std::ifstream in(file);
    std::string line, current;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "mark") {
            std::string what;
            words >> what;
            current.clear();
            if (what == "begin") words >> current;
            continue;
        }
        if (kind != "frame" || current.empty()) continue;
        long long number = 0;
        std::string state;
        words >> number >> state;
        if (state != "play") continue;
        Frame frame;
        std::string name;
        double value = 0.0;
        while (words >> name >> value) {
            if (name == "wall") {
                frame.wall = value;
            } else if (name == "cpu") {
                frame.cpu = value;
            } else if (name == "at") {
                frame.at = value;
            } else {
                frame.parts.emplace_back(name, value);
            }
        }
        windows[current].push_back(std::move(frame));
    }
    return windows;
}

double Percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(q / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

void PrintWindow(const std::string& name, const std::vector<Frame>& frames, const std::vector<StallWatch::Stall>& stalls) {
    std::vector<double> wall, cpu;
    for (const Frame& f : frames) wall.push_back(f.wall), cpu.push_back(f.cpu);
    int over = 0, stalled = 0;
    for (const Frame& f : frames) {
        if (f.wall <= 33.0) continue;
        ++over;
        const double end = f.at + f.wall / 1000.0;
        stalled += std::any_of(stalls.begin(), stalls.end(),
                               [&](const StallWatch::Stall& s) { return s.from < end && s.to > f.at; });
    }
    std::printf("%-8s frames %zu  median %.2f ms  p99 %.2f ms  worst %.2f ms  over 33 ms %d (%d in a stall)  "
                "main-thread cpu median %.2f ms  p99 %.2f ms\n",
                name.c_str(), frames.size(), Percentile(wall, 50.0), Percentile(wall, 99.0),
                *std::max_element(wall.begin(), wall.end()), over, stalled, Percentile(cpu, 50.0),
                Percentile(cpu, 99.0));
}

// The mean of every part over the place's frames; parts named "a.b" are
// within part "a" and printed after it.
void PrintSplit(const std::string& place, const std::vector<Frame>& frames) {
    std::vector<std::string> order;
    std::map<std::string, double> sums;
    double wall = 0.0;
    for (const Frame& f : frames) {
        wall += f.wall;
        for (const auto& [name, ms] : f.parts) {
            if (!sums.count(name)) order.push_back(name);
            sums[name] += ms;
        }
    }
    const double n = static_cast<double>(frames.size());
    double top = 0.0;
    std::printf("%-8s split (mean ms of %.2f):", place.c_str(), wall / n);
    for (const std::string& name : order) {
        if (name.find('.') != std::string::npos) continue;
        top += sums[name];
        std::printf("  %s %.2f", name.c_str(), sums[name] / n);
    }
    std::printf("  other %.2f\n%-8s scene passes:", (wall - top) / n, place.c_str());
    for (const std::string& name : order) {
        if (name.find('.') != std::string::npos) std::printf("  %s %.2f", name.substr(name.find('.') + 1).c_str(), sums[name] / n);
    }
    std::printf("\n");
}

void Measure(Player& p, const std::string& place, int frames, int windows) {
    p.RunFor(3.0);
    for (int w = 1; w <= windows; ++w) {
        FrameRecord::Mark("begin " + place + "#" + std::to_string(w));
        p.Frames(frames);
        FrameRecord::Mark("end");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 6) {
        std::fprintf(stderr, "usage: frame_times OUT_FOLDER [SEED] [FRAMES] [WINDOWS] [LEVEL]\n");
        return 2;
    }
    PlayThroughOptions options;
    options.runFolder = VANTREL_DEFAULT_RUN_DIR;
    if (const char* runDir = std::getenv("VANTREL_RUN_DIR")) options.runFolder = runDir;
    options.outFolder = fs::absolute(argv[1]);
    if (argc >= 3) options.seed = std::strtoull(argv[2], nullptr, 10);
    const int frames = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 600;
    const int windows = argc >= 5 ? std::max(1, std::atoi(argv[4])) : 3;
    options.graphicsLevel = argc >= 6 ? std::clamp(std::atoi(argv[5]), 0, 2) : 1;
    options.report = [](const std::string& line) { std::printf("%s\n", line.c_str()), std::fflush(stdout); };
    fs::create_directories(options.outFolder);
    const fs::path record = options.outFolder / "frames.txt";
    setenv("VANTREL_FRAME_RECORD", record.c_str(), 1);
    std::printf("cpus %d  load average %s  LP_NUM_THREADS %s  level %d  seed %llu\n", UsableCpus(),
                LoadAverage().c_str(), std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(unset)",
                options.graphicsLevel, static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);

    StallWatch watch;
    const uint64_t seed = options.seed;
    options.script = [&](Player& p) {
        p.State().services.seedSource = [seed] { return seed; };
        if (!StartNewGame(p)) return;
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
        p.Say("  in play, " + FormatGameClock(p.Game()->clock) + ", window " + std::to_string(width) + " x " +
              std::to_string(height));
        p.Step("town");
        Measure(p, "town", frames, windows);
        p.Picture("town");
        p.Step("city");
        if (!TeleportToBusiestCity(p)) return;
        LookTowards(p, 0.0f, 4.0f);
        p.Game()->clock.second = 22 * 3600;
        p.Game()->clock.fraction = 0.0;
        Measure(p, "city", frames, windows);
        p.Picture("city");
        p.Step("done");
    };
    const PlayThroughResult result = RunPlayThrough(options);
    for (const std::string& line : result.failures) std::printf("failed: %s\n", line.c_str());
    for (const std::string& line : result.logErrors) std::printf("log error: %s\n", line.c_str());

    watch.Stop();
    const std::vector<StallWatch::Stall> stalls = watch.Stalls();
    double longest = 0.0;
    for (const StallWatch::Stall& s : stalls) longest = std::max(longest, s.late);
    std::printf("machine stalls of 8 ms or more: %zu, the longest %.1f ms (watchers at %s priority)\n", stalls.size(),
                longest * 1000.0, watch.RealTime() ? "real-time" : "ordinary");
    const auto recorded = ReadRecord(record);
    for (const char* place : {"town", "city"}) {
        std::vector<Frame> all;
        for (int w = 1; w <= windows; ++w) {
            const std::string name = std::string(place) + "#" + std::to_string(w);
            const auto found = recorded.find(name);
            if (found == recorded.end() || found->second.empty()) continue;
            PrintWindow(name, found->second, stalls);
            all.insert(all.end(), found->second.begin(), found->second.end());
        }
        if (!all.empty()) {
            PrintWindow(place, all, stalls);
            PrintSplit(place, all);
        }
    }
    std::printf("load average at the end %s\n", LoadAverage().c_str());
    return result.failures.empty() ? 0 : 1;
}
