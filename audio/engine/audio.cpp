// The audio engine's process-wide state and its operations.
#include "audio/engine/audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>

#include "audio/engine/audio_volumes.h"
#include "audio/music/music_thread.h"
#include "platform/audio/audio_device.h"
#include "platform/fs/atomic_write.h"
#include "platform/fs/read_file.h"

namespace vantrel::Audio {
namespace {

// One reusable effect voice. A voice of 0 means none was made, and the code below skips such
// slots. The two gains are the sound's own left and right levels, before the channel volume is
// applied.
struct VoiceSlot {
    AudioVoiceId voice = 0;
    int channel = 0;
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    bool busy = false;
};

// The engine: one per process, as the audio design asks.
struct Engine {
    std::array<float, 3> volumes = {0.8f, 0.65f, 0.45f};
    std::filesystem::path volumesPath;
    SoundEventTable table;
    std::unique_ptr<AudioDevice> device;
    std::string deviceError;
    VoiceSlot pool[kEffectVoices];
    bool eventsLoaded = false;
    bool engineReady = false;
    // Compared by address only and never dereferenced here, so it does not keep the world alive.
    const World* listenerSpace = nullptr;
};

// The static is built on first use, so callers need no set-up to reach it.
Engine& State() {
    static Engine engine;
    return engine;
}

// The order matters. The music thread was given a pointer to the device's mixer, so it stops
// first; voices are destroyed while their mixer still exists; the device goes last. Volumes, their
// path and the device error survive.
void TearDown(Engine& engine) {
    MusicThread::Stop();
    if (engine.device) {
        for (auto& slot : engine.pool) {
            if (slot.voice != 0) engine.device->Mixer().DestroyVoice(slot.voice);
            slot.voice = 0;
        }
    }
    engine.device.reset();
    engine.eventsLoaded = false;
    engine.engineReady = false;
    engine.listenerSpace = nullptr;
    engine.table = {};
}

void ReadVolumes(Engine& engine) {
    // Three numbers; whatever follows them is never read.
    constexpr std::size_t kVolumesReadLimit = 4096;
    const FileReadResult file = ReadRegularFile(engine.volumesPath, kVolumesReadLimit, OverLimit::kReadStart);
    // A missing or unreadable file leaves the current volumes as they were.
    if (file.status != FileReadStatus::kOk) return;
    ReadAudioVolumes(file.bytes, engine.volumes);
}

// The held volume of a channel: music as set, effects and ambience silent.
float HeldVolume(int channel, float value) { return channel == kAudioMusic ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

// The music thread is told its volumes before the readiness check and whichever channel changed.
// For effect voices the volume scales each side: a volume of 0.5 with a left gain of 0.8 sends
// 0.4.
void ApplyChannel(Engine& engine, int channel) {
    MusicThread::SetVolumes(engine.volumes[kAudioMusic], engine.volumes[kAudioAmbience]);
    if (!engine.engineReady) return;
    const float volume = engine.volumes[channel];
    for (const auto& slot : engine.pool) {
        if (slot.channel != channel || slot.voice == 0) continue;
        const float matrix[2] = {volume * slot.gainLeft, volume * slot.gainRight};
        engine.device->Mixer().SetOutputMatrix(slot.voice, matrix, 1);
    }
}

// Silences playback but keeps the voices and the device, unlike TearDown, so the pool remains
// usable.
void StopVoices(Engine& engine) {
    MusicThread::RequestStop();
    if (engine.device) {
        for (const auto& slot : engine.pool) {
            if (!slot.busy || slot.voice == 0) continue;
            engine.device->Mixer().Stop(slot.voice);
            engine.device->Mixer().Flush(slot.voice);
        }
    }
}

}  // namespace

// Can be called again, since it tears the old engine down first. The result says whether sound
// events were loaded, not whether anything can be heard: it is true even with no device or with
// enable false.
bool Initialize(const std::filesystem::path& exeDir, bool enable) {
    Engine& engine = State();
    TearDown(engine);
    engine.deviceError.clear();
    engine.volumesPath = exeDir / "data" / "audio_volumes.hm";
    ReadVolumes(engine);
    ReadSoundEventTable(exeDir / "audio" / "sfx" / "events.tsv", exeDir / "audio" / "sfx", engine.table);
    engine.eventsLoaded = !engine.table.events.empty();

    // Without sound events no device is opened, so music does not start either.
    if (enable && engine.eventsLoaded) {
        engine.device = AudioDevice::Open(engine.deviceError);
        if (engine.device) {
            engine.engineReady = true;
            for (auto& slot : engine.pool) {
                slot.voice = engine.device->Mixer().CreateVoice({1, 22050});
                if (slot.voice == 0) {
                    // One failed voice makes the whole engine not ready. Voices already made and
                    // the device are kept until TearDown, and StatusLine tells this case from a
                    // missing device by that.
                    engine.engineReady = false;
                    break;
                }
            }
        }
    }
    if (engine.engineReady) MusicThread::Start(exeDir, &engine.device->Mixer());
    for (int channel = 0; channel < 3; ++channel) {
        // Whatever the file held, finite effect and ambience values become 0 here, while music is
        // limited to 0..1, so a stored 1.4 plays as 1.
        if (std::isfinite(engine.volumes[channel])) engine.volumes[channel] = HeldVolume(channel, engine.volumes[channel]);
        ApplyChannel(engine, channel);
    }
    return engine.eventsLoaded;
}

void Shutdown() { TearDown(State()); }

void StopAll() {
    Engine& engine = State();
    StopVoices(engine);
    // Forgetting the listener makes the next SetListener with a world count as a change, which
    // stops voices once more.
    engine.listenerSpace = nullptr;
}

// Called every step, but it acts only when the world differs from the last one, so sounds do not
// carry over into another level. Position and yaw are not used.
void SetListener(const World* space, const WorldPosition&, float) {
    Engine& engine = State();
    if (space != engine.listenerSpace) StopVoices(engine);
    engine.listenerSpace = space;
}

// A bad channel or a non-finite value is ignored. The change applies at once but reaches the disk
// only through SaveVolumes.
void SetVolume(int channel, float value) {
    if (channel < 0 || channel > 2 || !std::isfinite(value)) return;
    Engine& engine = State();
    engine.volumes[channel] = HeldVolume(channel, value);
    ApplyChannel(engine, channel);
}

float GetVolume(int channel) {
    if (channel < 0 || channel > 2) return 0.0f;
    return State().volumes[channel];
}

void SaveVolumes() {
    Engine& engine = State();
    // The path is empty until Initialize has run, so an earlier save writes nothing.
    if (engine.volumesPath.empty()) return;
    std::ostringstream out;
    for (float volume : engine.volumes) out << volume << ' ';
    // Replaced whole, never written through: a link in its place is
    // replaced, not followed out of the run folder, and a pipe there cannot
    // hold the game. A failure is not reported.
    (void)ReplaceFileAtomically(engine.volumesPath, out.str());
}

// The flag is true when focus is lost: the music thread takes it as it is, while the device takes
// its opposite.
void SetEngineRunning(bool focusLost) {
    MusicThread::SetEngineRunning(focusLost);
    Engine& engine = State();
    if (engine.device) engine.device->SetEngineRunning(!focusLost);
}

std::vector<std::string> TakeThreadFailures() {
    std::vector<std::string> lines;
    if (std::string music = MusicThread::TakeFailure(); !music.empty()) lines.push_back("Music stopped: " + music);
    Engine& engine = State();
    if (engine.device && engine.device->TakeMixFailure()) lines.push_back("Audio output failed to mix; silence played");
    return lines;
}

bool EngineReady() { return State().engineReady; }
const SoundEventTable& Events() { return State().table; }

// The checks follow the stages of Initialize, so the line names the first one that failed.
std::string StatusLine() {
    const Engine& engine = State();
    const std::string counts = std::to_string(engine.table.events.size()) + " sound events, " +
                               std::to_string(engine.table.sounds.size()) + " effect sounds";
    if (!engine.eventsLoaded) return "Audio: no sound events loaded; the game runs silent";
    if (!engine.device) {
        return "Audio: " + counts + "; no output device (" + engine.deviceError + "); the game runs silent";
    }
    if (!engine.engineReady) return "Audio: " + counts + "; the effect voices could not be made; the game runs silent";
    return "Audio: " + counts + "; music on";
}

}  // namespace vantrel::Audio
