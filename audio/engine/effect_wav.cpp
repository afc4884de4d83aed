// The effect WAV reader.
#include "audio/engine/effect_wav.h"

#include <cstddef>
#include <sstream>
#include <string>

#include "audio/engine/riff_chunks.h"
#include "platform/fs/read_file.h"

namespace vantrel {
namespace {

// ReadEffectWav sizes its sample buffer from the length a chunk claims, before reading, so this
// limit bounds that allocation.
constexpr uint32_t kMaxChunk = 16u * 1024 * 1024;
// Room for a data chunk at its limit and the smaller chunks around it.
constexpr std::size_t kMaxFile = 2 * std::size_t{kMaxChunk};

}  // namespace

bool LoadEffectWav(const std::filesystem::path& path, std::vector<int16_t>& samples) {
    FileReadResult file = ReadRegularFile(path, kMaxFile);
    if (file.status != FileReadStatus::kOk) return false;
    std::istringstream in(std::move(file.bytes));
    return ReadEffectWav(in, samples);
}

bool ReadEffectWav(std::istream& in, std::vector<int16_t>& samples) {
    char header[12];
    if (!in.read(header, 12)) return false;
    if (std::string(header, 4) != "RIFF" || std::string(header + 8, 4) != "WAVE") return false;
    // Starts false so that a data chunk met before an accepted "fmt " is refused; a later "fmt "
    // replaces the verdict of an earlier one.
    bool formatAccepted = false;
    for (;;) {
        char id[4];
        uint32_t length = 0;
        if (!in.read(id, 4) || !ReadU32(in, length)) return false;
        if (length > kMaxChunk) return false;
        const std::string name(id, 4);
        if (name == "fmt ") {
            WavFormat format;
            if (!ReadWavFormat(in, length, format)) return false;
            formatAccepted =
                format.tag == 1 && format.channels == 1 && format.sampleRate == 22050 && format.bitsPerSample == 16;
        } else if (name == "data") {
            if (!formatAccepted || length % 2 != 0) return false;
            // Two bytes make one sample: a length of 44100 gives 22050 samples, one second of
            // sound.
            samples.resize(length / 2);
            if (length > 0 && !in.read(reinterpret_cast<char*>(samples.data()), length)) return false;
            // The raw bytes were read straight into the samples, so each is rebuilt from its two
            // bytes in file order; on a little-endian host the values stay the same.
            for (auto& sample : samples) {  // the file is little-endian
                const auto* bytes = reinterpret_cast<const unsigned char*>(&sample);
                sample = static_cast<int16_t>(U16At(bytes));
            }
            return !samples.empty();
        } else {
            in.seekg(length, std::ios::cur);
            if (!in) return false;
        }
        // RIFF pads odd chunks to an even size without counting the pad: a chunk of length 5 takes
        // 6 bytes. Unskipped, the pad would shift the next id by one byte.
        if (length % 2 != 0) {
            in.seekg(1, std::ios::cur);
            if (!in) return false;
        }
    }
}

}  // namespace vantrel
