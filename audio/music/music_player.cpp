// Music choice, cross-fades and the water ambience, one tick at a time.
#include "audio/music/music_player.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

const char* const kLoopFiles[3] = {"River_Loop.wav", "Lake_Loop.wav", "Ocean_Loop.wav"};

}  // namespace

// The mixer is held by reference and the destructor still uses it, so it must outlive the player.
MusicPlayer::MusicPlayer(std::filesystem::path root, AudioMixer& mixer, uint32_t seed)
    : root_(std::move(root)), mixer_(mixer), random_(seed) {}

MusicPlayer::~MusicPlayer() { CloseAll(); }

void MusicPlayer::CloseAll() {
    for (auto& stream : music_) CloseMusicStream(stream, mixer_);
    for (auto& stream : ambience_) CloseMusicStream(stream, mixer_);
}

// Tracks are numbered 1 to 5, so 0 for an unheard category matches no draw.
int MusicPlayer::LastTrack(const std::string& category) const {
    auto it = lastTrack_.find(category);
    return it == lastTrack_.end() ? 0 : it->second;
}

// Opens the next track in the slot that is not current, leaving the old one for Tick to fade out.
// An empty category opens nothing and only gives up the current slot, which then fades the same
// way.
void MusicPlayer::ChooseMusic(const std::string& category) {
    if (category.empty()) {
        currentCategory_.clear();
        current_ = -1;
        return;
    }
    // A current stream that lost its voice (a failed read or submission)
    // counts as finished, so the next track opens after the usual retry
    // delay instead of leaving the music silent until the category changes.
    const bool finished =
        current_ >= 0 && (!music_[static_cast<size_t>(current_)].HasVoice() ||
                          music_[static_cast<size_t>(current_)].elapsed >= 2.0f * music_[static_cast<size_t>(current_)].duration);
    // A track counts as finished after two passes: one of 60 seconds is replaced after 120 seconds
    // of ticks, and suspended ticks do not count. The exact comparison with 0 works because Tick
    // clamps the delay there.
    if (!(category != currentCategory_ || current_ < 0 || finished) || retryDelay_ != 0.0f) return;
    const int slot = current_ == 0 ? 1 : 0;
    MusicStream& target = music_[static_cast<size_t>(slot)];
    if (target.HasVoice() && target.level >= 0.001f) return;  // still fading out
    int n = static_cast<int>(random_() % 5) + 1;
    // A draw equal to the last track moves on by one, 3 to 4 and 5 to 1, so a category does not
    // repeat a track back to back.
    if (n == LastTrack(category)) n = (n % 5) + 1;
    const std::string file = category + "_0" + std::to_string(n) + ".wav";
    if (OpenMusicStream(target, root_ / "Music" / category / file, mixer_, nullptr)) {
        lastTrack_[category] = n;
        current_ = slot;
        currentCategory_ = category;
    } else {
        // The current slot and category stay as they were, so a track already playing carries on,
        // and the next attempt draws a new number.
        retryDelay_ = kRetryDelay;
    }
}

void MusicPlayer::Tick(float dt, const MusicRequest& request) {
    // Comes before the suspension check because the music thread clears the flag as it copies it:
    // a stop skipped here would be lost. Music levels are left alone.
    if (request.stopRequested) {
        for (auto& stream : ambience_) {
            stream.level = 0.0f;
            if (stream.HasVoice()) mixer_.SetVolume(stream.voice, 0.0f);
        }
    }
    if (request.suspended) return;
    retryDelay_ = std::max(retryDelay_ - dt, 0.0f);
    ChooseMusic(request.category);

    for (int k = 0; k < 2; ++k) {
        MusicStream& stream = music_[static_cast<size_t>(k)];
        if (!stream.HasVoice()) continue;
        RefillMusicStream(stream, mixer_);
        // The refill closes the stream when a read or submission fails, so the voice has to be
        // checked again.
        if (!stream.HasVoice()) continue;
        stream.elapsed += dt;
        const float target = k == current_ ? kMusicLevel : 0.0f;
        // The fade is linear: a tick of 0.02 s moves the level by 0.006, so rising from 0 to 0.85
        // takes about 2.8 s.
        const float step = kFadePerSecond * dt;
        stream.level += std::clamp(target - stream.level, -step, step);
        const float identity[4] = {1, 0, 0, 1};
        mixer_.SetOutputMatrix(stream.voice, identity, 2);
        mixer_.SetVolume(stream.voice, std::clamp(stream.level * request.musicVolume, 0.0f, 1.0f));
        // The current stream is spared even at level 0, where a newly opened one starts.
        if (stream.level <= 0.0f && k != current_) CloseMusicStream(stream, mixer_);
    }

    for (int k = 0; k < 3; ++k) {
        MusicStream& stream = ambience_[static_cast<size_t>(k)];
        const float cueLevel = request.cue.level[static_cast<size_t>(k)];
        if (!stream.HasVoice() && cueLevel > 0.001f && retryDelay_ == 0.0f) {
            if (!OpenMusicStream(stream, root_ / "Ambience" / "Water" / kLoopFiles[k], mixer_, &random_)) {
                // The delay is shared, so a loop that cannot be opened also holds back the
                // remaining loops and any new music track for five seconds.
                retryDelay_ = kRetryDelay;
            }
        }
        if (!stream.HasVoice()) continue;
        RefillMusicStream(stream, mixer_);
        if (!stream.HasVoice()) continue;
        // Levels rise faster than they fall. The exponential step keeps the pace independent of
        // tick length: at 0.1 s a rise closes about 12% of the gap, a fall about 5%.
        const float tau = cueLevel > stream.level ? 0.8f : 2.0f;
        stream.level += (1.0f - std::exp(-dt / tau)) * (cueLevel - stream.level);
        pan_[static_cast<size_t>(k)] +=
            (1.0f - std::exp(-dt / 0.8f)) * (request.cue.pan[static_cast<size_t>(k)] - pan_[static_cast<size_t>(k)]);
    }

    float sum = 0.0f;
    for (const auto& stream : ambience_) sum += stream.level * stream.level;
    // Limits the loops' combined level, the root of the summed squares, to 0.6. Levels 0.6, 0.6
    // and 0 sum to 0.72, so norm is about 0.71 and each plays at about 0.42.
    const float norm = sum > 0.36f ? 0.6f / std::sqrt(sum) : 1.0f;
    for (int k = 0; k < 3; ++k) {
        MusicStream& stream = ambience_[static_cast<size_t>(k)];
        if (!stream.HasVoice()) continue;
        // Panning only lowers the far side: at +0.5 the left gain is about 0.71 and the right
        // stays 1; at -1 the right is 0.
        const float pan = pan_[static_cast<size_t>(k)];
        const float matrix[4] = {std::sqrt(1.0f - std::max(pan, 0.0f)), 0.0f, 0.0f,
                                 std::sqrt(1.0f + std::min(pan, 0.0f))};
        mixer_.SetOutputMatrix(stream.voice, matrix, 2);
        mixer_.SetVolume(stream.voice, std::clamp(stream.level * request.ambienceVolume * norm, 0.0f, 1.0f));
    }
}

}  // namespace vantrel
