// The music thread and the state it shares with the main thread.
#include "audio/music/music_thread.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace vantrel::MusicThread {
namespace {

// The shared state the overview names: one per process, every field under
// `mutex`.
struct Shared {
    std::mutex mutex;
    std::string category;
    AmbienceCue cue;
    float musicVolume = 0.65f;
    float ambienceVolume = 0.0f;
    bool running = false;
    bool suspended = false;
    bool stopRequested = false;
    std::string failure;  // why the thread ended on its own; empty when it did not
    std::thread thread;
};

Shared& State() {
    static Shared shared;
    return shared;
}

void Play(std::filesystem::path root, AudioMixer* mixer, const std::function<void()>& tickProbe) {
    using Clock = std::chrono::steady_clock;
    Shared& shared = State();
    MusicPlayer player(std::move(root), *mixer, std::random_device{}());
    auto previous = Clock::now();
    try {
        for (;;) {
            std::this_thread::sleep_until(Clock::now() + std::chrono::milliseconds(20));
            const auto now = Clock::now();
            const float dt = std::min(std::chrono::duration<float>(now - previous).count(), 0.1f);
            previous = now;
            MusicRequest request;
            {
                std::lock_guard lock(shared.mutex);
                if (!shared.running) break;
                request.category = shared.category;
                request.cue = shared.cue;
                request.musicVolume = shared.musicVolume;
                request.ambienceVolume = shared.ambienceVolume;
                request.suspended = shared.suspended;
                request.stopRequested = shared.stopRequested;
                shared.stopRequested = false;
            }
            if (tickProbe) tickProbe();
            player.Tick(dt, request);
        }
    } catch (...) {
        player.CloseAll();
        throw;
    }
    player.CloseAll();
}

// The thread body: nothing may leave a thread but its end, so a failure
// (memory that ran out) ends the music alone and waits, written down, for
// the main thread to take it (TakeFailure).
void Run(std::filesystem::path root, AudioMixer* mixer, std::function<void()> tickProbe) noexcept {
    // Room made first: writing the failure down must not need memory.
    constexpr std::size_t kFailureRoom = 255;
    std::string failure;
    try {
        failure.reserve(kFailureRoom);
        Play(std::move(root), mixer, tickProbe);
        return;
    } catch (const std::exception& e) {
        const std::string_view what = e.what();
        failure.assign(what.substr(0, kFailureRoom));
    } catch (...) {
        failure.assign("unknown failure");
    }
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    shared.running = false;
    if (failure.empty()) failure.assign("unknown failure");
    shared.failure = std::move(failure);
}

void JoinRunning(Shared& shared) {
    {
        std::lock_guard lock(shared.mutex);
        shared.running = false;
    }
    if (shared.thread.joinable()) {
        if (shared.thread.get_id() == std::this_thread::get_id()) {
            throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
        }
        shared.thread.join();
    }
}

}  // namespace

void Start(const std::filesystem::path& exeDir, AudioMixer* mixer, std::function<void()> tickProbe) {
    Shared& shared = State();
    JoinRunning(shared);
    if (mixer == nullptr) return;
    {
        std::lock_guard lock(shared.mutex);
        shared.running = true;
        shared.failure.clear();
        shared.suspended = false;
        shared.stopRequested = false;
        shared.category.clear();
        shared.cue = {};
    }
    // std::thread reports a failed start as std::system_error itself.
    shared.thread = std::thread(Run, exeDir / "audio" / "score", mixer, std::move(tickProbe));
}

void Stop() { JoinRunning(State()); }

void SetCategory(const std::string& category, const AmbienceCue& cue) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    shared.category = category;
    shared.cue = cue;
}

std::string RequestedCategory() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    return shared.category;
}

void RequestStop() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    shared.stopRequested = true;
    shared.cue = {};
}

void SetVolumes(float music, float ambience) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    shared.musicVolume = music;
    shared.ambienceVolume = ambience;
}

void SetEngineRunning(bool focusLost) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    shared.suspended = focusLost;
}

bool IsRunning() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    return shared.running;
}

std::string TakeFailure() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    return std::exchange(shared.failure, std::string());
}

}  // namespace vantrel::MusicThread
