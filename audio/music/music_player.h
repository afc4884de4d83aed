#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "audio/music/music_stream.h"
#include "platform/audio/audio_mixer.h"

namespace vantrel {

// The requested water ambience: target levels (0 is off) and pans (-1 left,
// +1 right) of river, lake and ocean, in that order.
struct AmbienceCue {
    std::array<float, 3> level{};
    std::array<float, 3> pan{};
};

// What the music thread copies from the shared state at the start of a tick.
struct MusicRequest {
    std::string category;
    AmbienceCue cue;
    float musicVolume = 0.0f;
    float ambienceVolume = 0.0f;
    bool suspended = false;
    bool stopRequested = false;
};

// The body of the music thread without the thread: two music streams that
// cross-fade by category, and three ambience loops. `root` is the folder
// holding Music/<Category>/<Category>_0<n>.wav and Ambience/Water/.
class MusicPlayer {
public:
    static constexpr float kMusicLevel = 0.85f;
    static constexpr float kFadePerSecond = 0.3f;
    static constexpr float kRetryDelay = 5.0f;

    MusicPlayer(std::filesystem::path root, AudioMixer& mixer, uint32_t seed);
    ~MusicPlayer();

    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // One tick of `dt` seconds (already capped by the caller).
    void Tick(float dt, const MusicRequest& request);
    // Closes every stream.
    void CloseAll();

    const MusicStream& Music(int slot) const { return music_[static_cast<size_t>(slot)]; }
    const MusicStream& Ambience(int k) const { return ambience_[static_cast<size_t>(k)]; }
    int Current() const { return current_; }
    const std::string& CurrentCategory() const { return currentCategory_; }
    float RetryDelay() const { return retryDelay_; }
    int LastTrack(const std::string& category) const;

private:
    void ChooseMusic(const std::string& category);

    std::filesystem::path root_;
    AudioMixer& mixer_;
    std::mt19937 random_;
    std::array<MusicStream, 2> music_;
    std::array<MusicStream, 3> ambience_;
    std::map<std::string, int> lastTrack_;
    std::string currentCategory_;
    int current_ = -1;
    float retryDelay_ = 0.0f;
    std::array<float, 3> pan_{};
};

}  // namespace vantrel
