// Rows of audio/sfx/events.tsv on any text: rows are kept only with a channel
// of 0..2, a positive third value and at least one effect file, and no row
// reaches a file outside the effects folder (which holds one small WAV).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/engine/sound_events.h"

using namespace vantrel;

namespace {

std::filesystem::path g_folder;

void WriteLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// "hit.wav": ten samples of 16-bit mono at 22050 Hz.
void WriteTinyWav(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4), WriteLe(out, 36 + 20, 4), out.write("WAVE", 4);
    out.write("fmt ", 4), WriteLe(out, 16, 4), WriteLe(out, 1, 2), WriteLe(out, 1, 2);
    WriteLe(out, 22050, 4), WriteLe(out, 44100, 4), WriteLe(out, 2, 2), WriteLe(out, 16, 2);
    out.write("data", 4), WriteLe(out, 20, 4);
    for (int i = 0; i < 10; ++i) WriteLe(out, static_cast<uint32_t>(i * 1000), 2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = std::filesystem::temp_directory_path() / ("vantrel_fuzz_sfx_" + std::to_string(getpid()));
    std::filesystem::create_directories(g_folder);
    WriteTinyWav(g_folder / "hit.wav");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    SoundEventTable table;
    std::string line;
    while (std::getline(in, line)) ReadSoundEventRow(line, g_folder, table);
    for (const auto& [key, event] : table.events) {
        if (event.channel < 0 || event.channel > 2 || !(event.values[2] > 0.0f) || event.sounds.empty()) {
            __builtin_trap();
        }
    }
    for (const auto& [name, sound] : table.sounds) {
        // Only the one file there is, however it was named (a name is
        // opened up to its first NUL).
        if (sound == nullptr) continue;
        std::error_code error;
        const auto opened = std::filesystem::weakly_canonical(g_folder / name.substr(0, name.find('\0')), error);
        if (error || opened != std::filesystem::weakly_canonical(g_folder / "hit.wav")) __builtin_trap();
    }
    return 0;
}
