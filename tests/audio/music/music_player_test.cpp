/*
 * Drives the music player tick by tick on generated tracks and checks what it does by its state
 * and by the sound it mixes. Categories get tones of different pitch, so the output itself tells
 * which one is playing. The player has two music slots: a new category starts in the free one
 * while the old one fades out, and a further change waits until a slot is free. The last test
 * opens single streams without a player.
 */
#include "audio/music/music_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/audio/wav_fixtures.h"

namespace vantrel {
namespace {

using namespace test;

constexpr float kTick = 0.02f;
// 0.02 x 44100 = 882. The mixer plays as much sound as a tick lasts, which keeps the player's
// clock and the streams in step.
constexpr size_t kFramesPerTick = 882;  // 20 ms at 44100 Hz

// Strength of one frequency in a stretch of the left channel (Goertzel).
double ToneStrength(const std::vector<float>& stereo, double hz) {
    const size_t frames = stereo.size() / 2;
    const double w = 2 * M_PI * hz / 44100.0;
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double s = stereo[2 * i] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The root is the filter's magnitude at `hz`. Divided by the frame count, a steady sine of
    // amplitude A gives about A / 2. The stretch must not be empty, as that would divide 0 by 0.
    return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / frames;
}

class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { root_ = FreshFolder("music"); }
    void TearDown() override {
        // The player goes first, since its streams read from files in the folder.
        player_.reset();
        std::filesystem::remove_all(root_);
    }
    // Writes five tracks, named as the player looks for them: Day_01.wav to Day_05.wav for Day.
    void WriteCategory(const std::string& category, double hz, double seconds) {
        for (int n = 1; n <= 5; ++n) {
            WriteTrack(root_ / "Music" / category / (category + "_0" + std::to_string(n) + ".wav"), hz, seconds);
        }
    }
    MusicPlayer& Player() {
        // Built on first use, so a test can write its tracks before the player exists.
        if (!player_) player_ = std::make_unique<MusicPlayer>(root_, mixer_, 7u);
        return *player_;
    }
    // Runs `seconds` of ticks, mixing what the device would play; returns it.
    std::vector<float> Run(float seconds, const MusicRequest& request) {
        std::vector<float> out;
        // Rounded because a float quotient can land just under a whole number, and cutting it off
        // would lose a tick.
        const int ticks = static_cast<int>(std::lround(seconds / kTick));
        std::vector<float> block(kFramesPerTick * 2);
        for (int i = 0; i < ticks; ++i) {
            // The tick comes first, so the block mixed after it already has the tick's levels and
            // newly opened streams.
            Player().Tick(kTick, request);
            mixer_.Mix(block.data(), kFramesPerTick);
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }
    static MusicRequest Request(const std::string& category) {
        MusicRequest request;
        request.category = category;
        request.musicVolume = 1.0f;
        return request;
    }

    std::filesystem::path root_;
    // Declared before player_, which is handed the mixer: members are destroyed in reverse order,
    // so the mixer outlives the player.
    AudioMixer mixer_;
    std::unique_ptr<MusicPlayer> player_;
};

TEST_F(MusicPlayerTest, ACategoryChangeCrossFadesOverAboutTwoPointEightSeconds) {
    WriteCategory("Day", 440, 10);
    WriteCategory("Night", 660, 10);
    const auto dayStart = Run(3.0f, Request("Day"));
    EXPECT_FLOAT_EQ(Player().Music(0).level, MusicPlayer::kMusicLevel);
    EXPECT_EQ(Player().CurrentCategory(), "Day");

    // Sample the heard output every 0.1 s through the change.
    std::vector<float> dayTone, nightTone;
    float fadeEnds = -1;
    for (int step = 0; step < 40; ++step) {
        // A step is 5 ticks or 4410 frames, which hold 44 whole cycles of 440 Hz and 66 of 660 Hz.
        // With whole cycles neither tone leaks into the other's measurement.
        const auto heard = Run(0.1f, Request("Night"));
        dayTone.push_back(static_cast<float>(ToneStrength(heard, 440)));
        nightTone.push_back(static_cast<float>(ToneStrength(heard, 660)));
        // The old slot losing its voice marks the end of the fade, known to within one step: lost
        // in step 27, it gives 0.1 x 28 = 2.8 s.
        if (fadeEnds < 0 && !Player().Music(0).HasVoice()) fadeEnds = 0.1f * (step + 1);
    }
    EXPECT_EQ(Player().Current(), 1);
    EXPECT_FLOAT_EQ(Player().Music(1).level, MusicPlayer::kMusicLevel);
    EXPECT_GT(fadeEnds, 2.7f);
    EXPECT_LT(fadeEnds, 3.0f);
    EXPECT_GT(dayTone.front(), 5 * nightTone.front()) << "Day is heard first";
    EXPECT_GT(nightTone.back(), 5 * dayTone.back()) << "Night is heard at the end";
    // Index 14 covers 1.4 to 1.5 s after the change, about the middle of the 2.8 s fade.
    EXPECT_GT(dayTone[14], 0.02f) << "halfway both play";
    EXPECT_GT(nightTone[14], 0.02f) << "halfway both play";
    EXPECT_LT(dayTone.back(), 0.001f);
}

TEST_F(MusicPlayerTest, ConsecutiveTracksNeverRepeatAndAThirdStreamWaitsForTheFadingSlot) {
    WriteCategory("Day", 440, 0.5);  // finished after 1 s
    WriteCategory("Night", 660, 10);
    WriteCategory("Dungeons", 220, 10);
    int last = 0;
    int changes = 0;
    // 2000 ticks are 40 s, enough for many of these short tracks. LastTrack is compared with 0
    // from the first tick on, so a track must be picked at once.
    for (int i = 0; i < 2000; ++i) {
        Player().Tick(kTick, Request("Day"));
        const int track = Player().LastTrack("Day");
        if (track != last) {
            EXPECT_NE(track, last);
            last = track;
            ++changes;
        }
        ASSERT_NE(last, 0);
    }
    EXPECT_GT(changes, 5);

    // Night starts a cross-fade; Dungeons arriving mid-fade must wait.
    for (int i = 0; i < 200; ++i) Player().Tick(kTick, Request("Night"));  // the old Day slot is silent again
    // The 200 ticks of Night were 4 s, longer than a fade, so a slot is free and Dungeons starts
    // in this very tick.
    Player().Tick(kTick, Request("Dungeons"));
    const int dungeonSlot = Player().Current();
    EXPECT_EQ(Player().CurrentCategory(), "Dungeons");
    // Now both slots are taken, Dungeons rising and the old Night stream fading. Asking for Night
    // again does not turn the fade around.
    Player().Tick(kTick, Request("Night"));
    EXPECT_EQ(Player().CurrentCategory(), "Dungeons") << "the Night slot is still fading out";
    EXPECT_EQ(Player().Current(), dungeonSlot);
    int heldTicks = 0;
    while (Player().CurrentCategory() != "Night" && heldTicks < 500) {
        Player().Tick(kTick, Request("Night"));
        ++heldTicks;
        // Once the fading slot is nearly silent it has to give up its voice or the change must
        // have happened; otherwise the waiting category would be held up by a stream nobody hears.
        ASSERT_FALSE(Player().Music(0).HasVoice() && Player().Music(1).HasVoice() &&
                     Player().Music(1 - Player().Current()).level < 0.001f && Player().CurrentCategory() != "Night");
    }
    // More than 50 ticks means that the change was held back for over a second. The limit of 500
    // in the loop ends a wait that never finishes.
    EXPECT_GT(heldTicks, 50);
}

TEST_F(MusicPlayerTest, AMissingCategoryRetriesEveryFiveSecondsAndTheOldTrackPlaysOn) {
    // 30 s outlast the 3 s of lead-in and the 12 s of waiting, so Day does not run out during the
    // test.
    WriteCategory("Day", 440, 30);
    Run(3.0f, Request("Day"));
    int attempts = 0;
    float previousDelay = 0;
    for (int i = 0; i < 600; ++i) {  // 12 s of Night without files
        Player().Tick(kTick, Request("Night"));
        // The delay runs down between attempts and is set anew by a failed one, so each rise
        // counts as one attempt.
        if (Player().RetryDelay() > previousDelay) ++attempts;
        previousDelay = Player().RetryDelay();
        ASSERT_EQ(Player().CurrentCategory(), "Day");
        // The level must not dip: the old track starts to fade only when a new one has really
        // opened.
        ASSERT_FLOAT_EQ(Player().Music(0).level, MusicPlayer::kMusicLevel);
    }
    EXPECT_EQ(attempts, 3);  // at 0, 5 and 10 s
}

TEST_F(MusicPlayerTest, SuspendedTicksChangeNothing) {
    WriteCategory("Day", 440, 10);
    Run(1.0f, Request("Day"));
    const float level = Player().Music(0).level;
    const float elapsed = Player().Music(0).elapsed;
    MusicRequest suspended = Request("Day");
    suspended.suspended = true;
    Run(2.0f, suspended);
    // Compared exactly, because a suspended tick may not move these values by even a small step,
    // though the mixer goes on running.
    EXPECT_EQ(Player().Music(0).level, level);
    EXPECT_EQ(Player().Music(0).elapsed, elapsed);
}

TEST_F(MusicPlayerTest, ACurrentTrackThatLosesItsVoiceIsFollowedByTheNextTrack) {
    // Each Day track claims ten seconds of data but holds one: the stream
    // fails its read after about a second of play and closes.
    for (int n = 1; n <= 5; ++n) {
        // 1764000 bytes are ten seconds: 10 x 44100 frames of 4 bytes. ToneData supplies 44100
        // frames, which is one second.
        std::string bytes = Riff(FmtChunk(2, 44100, 16) + Chunk("data", ToneData(2, 44100, 440, 44100), 1764000));
        WriteFile(root_ / "Music" / "Day" / ("Day_0" + std::to_string(n) + ".wav"), bytes);
    }
    int silentTicks = 0;
    for (int i = 0; i < 400; ++i) {  // 8 s
        // Run and not a bare Tick: the mixer has to use up the buffers before the stream reaches
        // the missing data.
        Run(kTick, Request("Day"));
        const bool playing = Player().Music(0).HasVoice() || Player().Music(1).HasVoice();
        if (!playing) ++silentTicks;
    }
    // Short gaps between tracks are allowed, up to 39 of the 400 ticks, or 0.78 s in total.
    EXPECT_LT(silentTicks, 40) << "a failed stream must not leave the music silent until the category changes";
}

TEST_F(MusicPlayerTest, AStopRequestSilencesTheAmbienceOnly) {
    WriteCategory("Day", 440, 10);
    for (const char* loop : {"River_Loop.wav", "Lake_Loop.wav", "Ocean_Loop.wav"}) {
        WriteTrack(root_ / "Ambience" / "Water" / loop, 300, 2);
    }
    MusicRequest request = Request("Day");
    request.ambienceVolume = 1.0f;
    // All three loops have files, but the third is asked for at level 0 and so is not opened.
    request.cue.level = {1.0f, 0.5f, 0.0f};
    Run(3.0f, request);
    EXPECT_TRUE(Player().Ambience(0).HasVoice());
    EXPECT_TRUE(Player().Ambience(1).HasVoice());
    EXPECT_FALSE(Player().Ambience(2).HasVoice());
    EXPECT_GT(Player().Ambience(0).level, 0.9f);
    MusicRequest stop = Request("Day");
    stop.stopRequested = true;
    // A single tick is enough: the ambience drops straight to 0 and does not fade.
    Player().Tick(kTick, stop);
    EXPECT_EQ(Player().Ambience(0).level, 0.0f);
    EXPECT_TRUE(Player().Ambience(0).HasVoice()) << "ambience streams stay open at level 0";
    EXPECT_FLOAT_EQ(Player().Music(0).level, MusicPlayer::kMusicLevel);
}

TEST(MusicStream, RefusesWrongFormatsAndLoopsAOneFrameTrack) {
    const auto folder = FreshFolder("stream");
    AudioMixer mixer;
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
    };
    // A frame is 4 bytes, so six data bytes are one and a half frames and are refused. The fmt
    // claiming 60 MiB is under the 64 MiB limit and must fail for its missing bytes. The explicit
    // length 4 keeps the zero bytes, at which a plain literal would end.
    const Case cases[] = {
        {"48000 Hz", Riff(FmtChunk(2, 48000, 16) + Chunk("data", ToneData(2, 48000, 440, 100))), false},
        {"mono", Riff(FmtChunk(1, 44100, 16) + Chunk("data", ToneData(1, 44100, 440, 100))), false},
        {"six data bytes", Riff(FmtChunk(2, 44100, 16) + Chunk("data", "abcdef")), false},
        {"chunk above 64 MiB", Riff(FmtChunk(2, 44100, 16) + Chunk("big ", "", 64u * 1024 * 1024 + 2)), false},
        {"fmt claiming 60 MiB", Riff(Chunk("fmt ", FmtChunk(2, 44100, 16).substr(8), 60u << 20)), false},
        {"fmt with extra bytes",
         Riff(Chunk("fmt ", FmtChunk(2, 44100, 16).substr(8) + "xy") + Chunk("data", std::string("\x10\x00\x20\x00", 4))),
         true},
        {"one frame", Riff(FmtChunk(2, 44100, 16) + Chunk("data", std::string("\x10\x00\x20\x00", 4))), true},
    };
    for (const Case& c : cases) {
        WriteFile(folder / "t.wav", c.bytes);
        MusicStream stream;
        EXPECT_EQ(OpenMusicStream(stream, folder / "t.wav", mixer, nullptr), c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(mixer.QueuedBuffers(stream.voice), 3) << "the one frame fills every buffer";
            // The buffer is indexed by bytes: 0x10 is the low byte of the left sample and 0x20
            // that of the right, two bytes on. 44096 is a multiple of 4, so the repeated frame
            // begins there again.
            EXPECT_EQ(stream.buffers[0][0], 0x10);
            EXPECT_EQ(stream.buffers[0][44096], 0x10);
            EXPECT_EQ(stream.buffers[0][44098], 0x20);
        }
        // Called for refused files as well, so closing has to accept a stream that never opened.
        CloseMusicStream(stream, mixer);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vantrel
