/*
 * Feeds small WAV files, built chunk by chunk, to the effect loader and checks which ones it
 * takes. Each case spoils or varies one part of a good file, so a wrong verdict points to the rule
 * that failed.
 */
#include "audio/engine/effect_wav.h"

#include <gtest/gtest.h>

#include "tests/audio/wav_fixtures.h"

namespace vantrel {
namespace {

using namespace test;

TEST(LoadEffectWav, AcceptsOnlyMonoPcm22050Of16BitsWithFormatBeforeData) {
    const auto folder = FreshFolder("effect_wav");
    // 100 mono frames of 16 bits make 200 bytes; a file that loads must give back 100 samples.
    const std::string data = ToneData(1, 22050, 440, 100);
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    // A third argument to Chunk is the size it claims, whatever it holds: "short data" claims 200
    // bytes and has 10. A fourth argument to FmtChunk is the format tag, and substr(8) cuts off
    // the chunk's name and size. The fmt claiming 15 MiB stays under the 16 MiB limit, so it must
    // be refused because its bytes are missing. "LIST" holds three bytes and relies on the pad
    // byte that RIFF puts after an odd chunk.
    const Case cases[] = {
        {"good", Riff(FmtChunk(1, 22050, 16) + Chunk("data", data)), true},
        {"odd chunk before data is padded", Riff(FmtChunk(1, 22050, 16) + Chunk("LIST", "abc") + Chunk("data", data)), true},
        {"later fmt replaces the verdict", Riff(FmtChunk(2, 22050, 16) + FmtChunk(1, 22050, 16) + Chunk("data", data)), true},
        {"stereo", Riff(FmtChunk(2, 22050, 16) + Chunk("data", data)), false},
        {"44100 mono", Riff(FmtChunk(1, 44100, 16) + Chunk("data", data)), false},
        {"8-bit", Riff(FmtChunk(1, 22050, 8) + Chunk("data", data)), false},
        {"float tag", Riff(FmtChunk(1, 22050, 16, 3) + Chunk("data", data)), false},
        {"data before fmt", Riff(Chunk("data", data) + FmtChunk(1, 22050, 16)), false},
        {"odd data length", Riff(FmtChunk(1, 22050, 16) + Chunk("data", data.substr(0, 7))), false},
        {"empty data", Riff(FmtChunk(1, 22050, 16) + Chunk("data", "")), false},
        {"short data", Riff(FmtChunk(1, 22050, 16) + Chunk("data", data.substr(0, 10), 200)), false},
        {"chunk above 16 MiB", Riff(FmtChunk(1, 22050, 16) + Chunk("junk", "", 16u * 1024 * 1024 + 2)), false},
        {"short fmt", Riff(Chunk("fmt ", "abcd") + Chunk("data", data)), false},
        {"fmt with extra bytes", Riff(Chunk("fmt ", FmtChunk(1, 22050, 16).substr(8) + "xy") + Chunk("data", data)), true},
        {"fmt claiming 15 MiB", Riff(Chunk("fmt ", FmtChunk(1, 22050, 16).substr(8), 15u << 20)), false},
        {"no data", Riff(FmtChunk(1, 22050, 16)), false},
        {"not RIFF", "RIFX" + Riff(FmtChunk(1, 22050, 16)).substr(4), false},
    };
    for (const Case& c : cases) {
        const auto path = folder / "a.wav";
        WriteFile(path, c.bytes);
        std::vector<int16_t> samples;
        EXPECT_EQ(LoadEffectWav(path, samples), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(samples.size(), 100u) << c.name;
        }
    }
    std::vector<int16_t> samples;
    EXPECT_FALSE(LoadEffectWav(folder / "missing.wav", samples));
    // On Linux a folder can be opened like a file and fails only when read, so it is tried apart
    // from the missing file.
    EXPECT_FALSE(LoadEffectWav(folder, samples)) << "a folder is not a sound";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vantrel
