/*
 * Runs the process-wide audio engine and its music thread on real files in a scratch folder, with
 * SDL's own drivers in place of a sound card. The engine keeps its volumes between tests, so a
 * test loads or sets the values it relies on before checking them. The start-up tests follow what
 * Initialize finds: no sound events, events and a device, or events without a device. The last
 * test has SDL write its output to a file and measures there whether music is heard.
 */
#include "audio/engine/audio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <new>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "audio/music/music_thread.h"
#include "platform/audio/audio_mixer.h"
#include "tests/audio/wav_fixtures.h"

namespace vantrel {
namespace {

using namespace test;

// The engine is process-wide: every test starts it from its own folder and
// shuts it down again. SDL's dummy driver stands in for a sound card.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set again for each test, since two tests below choose another driver and the environment
        // outlives them; the final 1 overwrites what they left.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder_ = FreshFolder("engine");
    }
    void TearDown() override {
        // The engine stops before its folder is removed, because the music thread works from that
        // folder.
        Audio::Shutdown();
        std::filesystem::remove_all(folder_);
    }
    // Writes one sound and one event row that uses it, which is what the counts in the status
    // lines below rest on. After the key come the channel, four values and the file name.
    void WriteEvents() {
        WriteEffect(folder_ / "audio" / "sfx" / "click.wav");
        WriteFile(folder_ / "audio" / "sfx" / "events.tsv", "ui.open 0 1 0 1 0 click.wav\n");
    }
    // Gives the file's exact bytes, so the space after the last number shows in the comparisons. A
    // file that can't be opened gives an empty string.
    std::string ReadVolumesFile() {
        std::ifstream in(folder_ / "data" / "audio_volumes.hm", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder_;
};

TEST_F(AudioEngineTest, VolumesFileIsClampedAndEffectsAndAmbienceAreHeldSilent) {
    WriteFile(folder_ / "data" / "audio_volumes.hm", "0.3 1.7 -2");
    Audio::Initialize(folder_, false);
    // Volume 0 reads 0 although the file says 0.3, so it is held at 0, not merely clamped. Volume
    // 1 shows the clamp, from 1.7 down to 1.
    EXPECT_EQ(Audio::GetVolume(0), 0.0f);
    EXPECT_EQ(Audio::GetVolume(1), 1.0f);
    EXPECT_EQ(Audio::GetVolume(2), 0.0f);

    // The second start does not reset the volumes: "oops" is no number, so volume 1 stays at the 1
    // that the first start left.
    WriteFile(folder_ / "data" / "audio_volumes.hm", "0.2 oops 0.9");
    Audio::Initialize(folder_, false);
    EXPECT_EQ(Audio::GetVolume(1), 1.0f) << "a failed read keeps the earlier value and ends the reading";
}

TEST_F(AudioEngineTest, SetVolumeClampsMusicIgnoresNonFiniteAndSaveWritesNineCharacters) {
    Audio::Initialize(folder_, false);
    // No volumes file was written in this test, so the folder it is saved to has to be made here.
    std::filesystem::create_directories(folder_ / "data");
    Audio::SetVolume(1, 0.65f);
    Audio::SaveVolumes();
    EXPECT_EQ(ReadVolumesFile(), "0 0.65 0 ");
    Audio::SetVolume(1, 1.25f);
    EXPECT_EQ(Audio::GetVolume(1), 1.0f);
    // NaN compares false with both bounds, so a plain clamp would let it through. The volume set
    // before it has to stay.
    Audio::SetVolume(1, NAN);
    EXPECT_EQ(Audio::GetVolume(1), 1.0f);
    Audio::SetVolume(0, 0.5f);
    EXPECT_EQ(Audio::GetVolume(0), 0.0f);
}

// The volumes file is read only when it is a regular file and replaced
// whole: a pipe in its place neither holds start-up nor leaving SETTINGS,
// and a link is replaced, not followed out of the run folder.
TEST_F(AudioEngineTest, APipeOrALinkForTheVolumesFileHoldsNothingAndChangesNothingOutside) {
    const std::filesystem::path volumes = folder_ / "data" / "audio_volumes.hm";
    std::filesystem::create_directories(volumes.parent_path());
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. An engine that simply opened the file would hang in Initialize.
    ASSERT_EQ(::mkfifo(volumes.c_str(), 0644), 0);
    const auto start = std::chrono::steady_clock::now();
    Audio::Initialize(folder_, false);
    Audio::SetVolume(1, 0.65f);  // the engine keeps what earlier tests set
    Audio::SaveVolumes();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Reading back works because the save has put a regular file where the pipe was.
    EXPECT_EQ(ReadVolumesFile(), "0 0.65 0 ");

    const std::filesystem::path outside = folder_ / "outside.txt";
    WriteFile(outside, "0.1 0.2 0.3");
    std::filesystem::remove(volumes);
    std::filesystem::create_symlink(outside, volumes);
    Audio::Initialize(folder_, false);  // a link to a regular file is read
    EXPECT_FLOAT_EQ(Audio::GetVolume(1), 0.2f);
    Audio::SetVolume(1, 0.9f);
    Audio::SaveVolumes();
    std::ifstream kept(outside);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "0.1 0.2 0.3");
    // symlink_status looks at the entry itself; plain status would follow a link and find a
    // regular file even if the link were still there.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(volumes)));
    EXPECT_EQ(ReadVolumesFile(), "0 0.9 0 ");
    // One entry means that the save left no temporary file beside the volumes file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(volumes.parent_path()),
                            std::filesystem::directory_iterator()), 1);
}

TEST_F(AudioEngineTest, AFailingMusicThreadEndsAloneAndItsFailureIsHandedBack) {
    AudioMixer mixer(44100);
    // The counter and the mixer are handed to the music thread and must outlive it. The checks
    // below are EXPECTs, so the test reaches Stop even when one of them fails.
    int ticks = 0;
    MusicThread::Start(folder_, &mixer, [&ticks] {
        if (++ticks == 3) throw std::bad_alloc();
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (MusicThread::IsRunning() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(MusicThread::IsRunning());
    EXPECT_EQ(MusicThread::TakeFailure(), "std::bad_alloc");
    // Taking the failure also clears it, so the same failure is reported once.
    EXPECT_EQ(MusicThread::TakeFailure(), "");
    MusicThread::Stop();  // joins the ended thread
    // A fresh start runs again.
    MusicThread::Start(folder_, &mixer);
    EXPECT_TRUE(MusicThread::IsRunning());
    MusicThread::Stop();
}

TEST_F(AudioEngineTest, WithoutEventsTheEngineStaysSilentAndNoMusicThreadStarts) {
    EXPECT_FALSE(Audio::Initialize(folder_, true));
    EXPECT_FALSE(Audio::EngineReady());
    EXPECT_FALSE(MusicThread::IsRunning());
    EXPECT_EQ(Audio::StatusLine(), "Audio: no sound events loaded; the game runs silent");
}

TEST_F(AudioEngineTest, EventsAndADeviceStartTheVoicesAndTheMusicThread) {
    WriteEvents();
    EXPECT_TRUE(Audio::Initialize(folder_, true));
    EXPECT_TRUE(Audio::EngineReady());
    EXPECT_TRUE(MusicThread::IsRunning());
    EXPECT_EQ(Audio::StatusLine(), "Audio: 1 sound events, 1 effect sounds; music on");
    // Both calls are made on a live engine; what is checked is that Shutdown still ends the music
    // thread afterwards.
    Audio::SetEngineRunning(true);
    Audio::SetEngineRunning(false);
    Audio::Shutdown();
    EXPECT_FALSE(MusicThread::IsRunning());
}

TEST_F(AudioEngineTest, NoOutputDeviceRunsSilentWithOneLogLine) {
    WriteEvents();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Initialize still answers true because the events were loaded; EngineReady is what tells that
    // there is no output.
    EXPECT_TRUE(Audio::Initialize(folder_, true));
    EXPECT_FALSE(Audio::EngineReady());
    EXPECT_FALSE(MusicThread::IsRunning());
    // rfind with position 0 can match only at the start, which makes this a prefix check. The text
    // after the bracket is left open.
    EXPECT_EQ(Audio::StatusLine().rfind("Audio: 1 sound events, 1 effect sounds; no output device (", 0), 0u)
        << Audio::StatusLine();
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Loudest sample in a stretch of SDL's disk capture (float stereo).
float Peak(const std::string& bytes, size_t from, size_t to) {
    // `from` must lie on a four-byte sample boundary, or the floats are read from shifted bytes.
    // An incomplete last sample is left out, and an empty stretch gives 0.
    float peak = 0;
    for (size_t at = from; at + 4 <= std::min(to, bytes.size()); at += 4) {
        float sample;
        std::memcpy(&sample, bytes.data() + at, 4);
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

TEST_F(AudioEngineTest, ACapturedRunPlaysMusicAndFallsSilentWhileTheFocusIsLost) {
    WriteEvents();
    WriteTrack(folder_ / "audio" / "score" / "Music" / "Day" / "Day_01.wav", 440, 5);
    for (int n = 2; n <= 5; ++n) {
        std::filesystem::copy_file(folder_ / "audio" / "score" / "Music" / "Day" / "Day_01.wav",
                                   folder_ / "audio" / "score" / "Music" / "Day" / ("Day_0" + std::to_string(n) + ".wav"));
    }
    const auto capture = folder_ / "heard.raw";
    auto heard = [&] {
        std::ifstream in(capture, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Waits (up to 20 s, for slow sanitizer runs) until the capture past
    // `from` holds music; returns the capture's size then, or 0.
    auto waitForMusic = [&](size_t from) -> size_t {
        for (int i = 0; i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string bytes = heard();
            if (Peak(bytes, from, bytes.size()) > 0.05f) return bytes.size();
        }
        return 0;
    };
    // SDL reads these variables while it opens the device, so they have to be set before
    // Initialize.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    ASSERT_TRUE(Audio::Initialize(folder_, true));
    ASSERT_TRUE(Audio::EngineReady()) << Audio::StatusLine();
    // Earlier tests may have left the music volume at any level, and the 0.05 threshold needs it
    // loud.
    Audio::SetVolume(1, 1.0f);
    MusicThread::SetCategory("Day", {});
    ASSERT_GT(waitForMusic(0), 0u) << "the music fades in";

    // Here true is the call that silences the output, and false the one that lets it play again.
    Audio::SetEngineRunning(true);
    const size_t pausedFrom = heard().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // Measured before the music is let back in, so the bytes from pausedFrom to pausedTo were
    // written during the pause.
    const size_t pausedTo = heard().size();
    Audio::SetEngineRunning(false);
    // Two device buffers of slack either side of the pause.
    const size_t slack = 2 * 1024 * 8;
    // The slack is 16384 bytes: two buffers of 1024 frames, each frame two floats of 4 bytes. It
    // keeps sound that was already on its way at either edge out of the silence check.
    const std::string paused = heard();
    EXPECT_LT(Peak(paused, pausedFrom + slack, pausedTo > slack ? pausedTo - slack : 0), 1e-6f)
        << "nothing plays without the focus";
    // The search starts past the pause, so the music heard before it can't satisfy the check.
    EXPECT_GT(waitForMusic(pausedTo + slack), 0u) << "the music resumes";
    Audio::Shutdown();
    unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace vantrel
