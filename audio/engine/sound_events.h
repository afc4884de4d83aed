#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

// Volume channels of the engine.
enum AudioChannel : int { kAudioEffects = 0, kAudioMusic = 1, kAudioAmbience = 2 };

// The samples of one effect file: signed 16-bit mono at 22050 Hz.
struct EffectSound {
    std::vector<int16_t> samples;
};

// One accepted row of the sound-event table.
struct SoundEvent {
    std::vector<std::shared_ptr<const EffectSound>> sounds;  // in the order written
    int channel = 0;                                         // 0..2
    std::array<float, 4> values{};                           // columns 3 to 6; the third is > 0
};

// The event table and the effect files it loaded, by key and by file name.
struct SoundEventTable {
    std::map<std::string, SoundEvent> events;
    std::map<std::string, std::shared_ptr<const EffectSound>> sounds;
};

// Handles one line of audio/sfx/events.tsv: "key channel n1 n2 n3 n4
// sound[,sound...]", blanks between fields. Effect files are read from
// `soundFolder` (audio/sfx) on first use and cached in `table.sounds`. A name
// that is empty, absolute, or contains ".." or ":" is skipped, so no row can
// reach a file outside the folder. Rejected rows, rows without a usable
// sound and repeated keys change nothing but the cache.
void ReadSoundEventRow(const std::string& line, const std::filesystem::path& soundFolder, SoundEventTable& table);

// Reads the whole table file line by line; a missing or unreadable file
// leaves the table empty.
void ReadSoundEventTable(const std::filesystem::path& file, const std::filesystem::path& soundFolder,
                         SoundEventTable& table);

}  // namespace vantrel
