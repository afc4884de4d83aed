// The sound-event table: rows, their checks and the effect files they name.
#include "audio/engine/sound_events.h"

#include <cstddef>
#include <sstream>

#include "audio/engine/effect_wav.h"
#include "platform/fs/read_file.h"

namespace vantrel {
namespace {

// The ".." test matches anywhere in the name, so "a..b.wav" is refused too, while subfolders such
// as "water/a.wav" pass.
bool IsSafeSoundName(const std::string& name) {
    if (name.empty()) return false;
    if (name.find("..") != std::string::npos || name.find(':') != std::string::npos) return false;
    return name.front() != '/' && name.front() != '\\';
}

}  // namespace

void ReadSoundEventRow(const std::string& line, const std::filesystem::path& soundFolder, SoundEventTable& table) {
    if (line.empty() || line.front() == '#') return;
    std::istringstream in(line);
    std::string key;
    int channel = 0;
    std::array<float, 4> values{};
    std::string list;
    // The list is a single blank-delimited field: in "a.wav, b.wav" the extraction stops after the
    // comma, leaving one usable name and one empty one.
    if (!(in >> key >> channel >> values[0] >> values[1] >> values[2] >> values[3] >> list)) return;
    // Written as a negation so that a NaN would be refused along with zero and negative values.
    if (channel < 0 || channel > 2 || !(values[2] > 0.0f)) return;

    SoundEvent event;
    event.channel = channel;
    event.values = values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (IsSafeSoundName(name)) {
            // Rows naming the same file share one EffectSound. A file that fails to load is not
            // cached, so a later mention tries it again.
            auto cached = table.sounds.find(name);
            if (cached != table.sounds.end()) {
                event.sounds.push_back(cached->second);
            } else {
                auto sound = std::make_shared<EffectSound>();
                if (LoadEffectWav(soundFolder / name, sound->samples)) {
                    // The cache takes its copy of the pointer before the next line moves it into
                    // the event; swapped, the cache would hold null.
                    table.sounds.emplace(name, sound);
                    event.sounds.push_back(std::move(sound));
                }
            }
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // For a repeated key the first accepted row wins. The test comes after the loads, which is why
    // a rejected row can still fill the cache.
    if (event.sounds.empty() || table.events.count(key) != 0) return;
    table.events.emplace(key, std::move(event));
}

void ReadSoundEventTable(const std::filesystem::path& file, const std::filesystem::path& soundFolder,
                         SoundEventTable& table) {
    // The shipped table is a few kilobytes; a far larger file is no table.
    constexpr std::size_t kTableByteLimit = 4 * 1024 * 1024;
    FileReadResult contents = ReadRegularFile(file, kTableByteLimit);
    if (contents.status != FileReadStatus::kOk) return;
    std::istringstream in(std::move(contents.bytes));
    // Lines ending in CR LF work too, because the CR that getline leaves counts as a blank in the
    // row's extraction.
    std::string line;
    while (std::getline(in, line)) ReadSoundEventRow(line, soundFolder, table);
}

}  // namespace vantrel
