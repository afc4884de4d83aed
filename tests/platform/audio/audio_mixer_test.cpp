/*
 * Calls the mixer directly and reads the samples it writes, so most tests need no audio device;
 * the last one opens a device on SDL's dummy driver. Voices queue 16-bit buffers, and mixing takes
 * frames from started voices while the engine runs, dropping buffers as they are used up.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/audio_device.h"

namespace vantrel {
namespace {

TEST(AudioMixer, PlaysQueuedBuffersInOrderThroughMatrixAndVolume) {
    AudioMixer mixer(44100);
    const AudioVoiceId voice = mixer.CreateVoice({2, 44100});
    ASSERT_NE(voice, 0u);
    const int16_t first[4] = {16384, -16384, 16384, -16384};  // two frames
    const int16_t second[2] = {8192, 8192};
    ASSERT_TRUE(mixer.Submit(voice, first, sizeof first));
    ASSERT_TRUE(mixer.Submit(voice, second, sizeof second));
    // Two bytes hold one sample, while a stereo frame needs four.
    EXPECT_FALSE(mixer.Submit(voice, first, 2)) << "half a frame";
    EXPECT_EQ(mixer.QueuedBuffers(voice), 2);

    std::vector<float> out(8);
    mixer.Mix(out.data(), 4);
    EXPECT_EQ(out[0], 0.0f) << "a voice plays only once started";
    mixer.Start(voice);
    mixer.SetVolume(voice, 0.5f);
    const float swap[4] = {0, 1, 1, 0};  // left hears the right channel
    mixer.SetOutputMatrix(voice, swap, 2);
    mixer.Mix(out.data(), 4);
    // 16384 / 32768 = 0.5. The left output takes the right channel, -0.5, and the volume of 0.5
    // makes it -0.25.
    EXPECT_FLOAT_EQ(out[0], -0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    // The third frame comes from the second buffer: 8192 / 32768 = 0.25, halved to 0.125.
    EXPECT_FLOAT_EQ(out[4], 0.125f);
    EXPECT_EQ(out[6], 0.0f) << "silence once the queue is empty";
    EXPECT_EQ(mixer.QueuedBuffers(voice), 0);
}

TEST(AudioMixer, AMonoVoiceAtHalfTheRateLastsTwiceAsLong) {
    AudioMixer mixer(44100);
    const AudioVoiceId voice = mixer.CreateVoice({1, 22050});
    std::vector<int16_t> samples(100, 16384);
    mixer.Submit(voice, samples.data(), samples.size() * 2);
    mixer.Start(voice);
    std::vector<float> out(2 * 150);
    mixer.Mix(out.data(), 150);
    EXPECT_FLOAT_EQ(out[2 * 150 - 2], 0.5f) << "both output channels hear a mono voice";
    // 150 output frames at half the rate use 75 of the 100 samples; the last 25 cover 50 more, so
    // mixing 60 empties the queue.
    EXPECT_EQ(mixer.QueuedBuffers(voice), 1);
    mixer.Mix(out.data(), 60);
    EXPECT_EQ(mixer.QueuedBuffers(voice), 0);
}

TEST(AudioMixer, AStoppedEngineIsSilentAndKeepsItsPlace) {
    AudioMixer mixer;
    const AudioVoiceId voice = mixer.CreateVoice({2, 44100});
    std::vector<int16_t> samples(20, 1000);
    mixer.Submit(voice, samples.data(), samples.size() * 2);
    mixer.Start(voice);
    mixer.SetEngineRunning(false);
    std::vector<float> out(40);
    mixer.Mix(out.data(), 20);
    EXPECT_EQ(out[0], 0.0f);
    // Mixing 20 frames would have used up the buffer had the engine been running.
    EXPECT_EQ(mixer.QueuedBuffers(voice), 1);
    mixer.SetEngineRunning(true);
    mixer.Flush(voice);
    EXPECT_EQ(mixer.QueuedBuffers(voice), 0);
    // Three channels are refused with the id 0, which stands for no voice.
    EXPECT_EQ(mixer.CreateVoice({3, 44100}), 0u);
    mixer.DestroyVoice(voice);
    EXPECT_FALSE(mixer.HasVoice(voice));
}

TEST(AudioDevice, OpensOnTheDummyDriverAndReportsAMissingDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto device = AudioDevice::Open(error);
    ASSERT_TRUE(device) << error;
    // The first device is closed before the driver name changes for the second attempt.
    device.reset();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(AudioDevice::Open(error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vantrel
