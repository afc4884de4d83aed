// Writes the seeds of the save reader and refinement text fuzzers: a save of
// every version the reader accepts (6 to 36), built field by field as that
// version laid it out, the current writer's typical save, and the refinement
// texts of a default and a filled state.
//   save_seeds <save seed folder> <refinement seed folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "save/writer/save_writer.h"
#include "tests/save/legacy_save_builder.h"
#include "tests/save/saved_game_samples.h"

using namespace vantrel;

namespace {

void WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_seeds <save seed folder> <refinement seed folder>\n");
        return 1;
    }
    const std::filesystem::path saves = argv[1];
    const std::filesystem::path texts = argv[2];
    std::filesystem::create_directories(saves);
    std::filesystem::create_directories(texts);
    for (uint32_t version = 6; version <= 36; ++version) {
        const std::vector<uint8_t> bytes = testing::LegacySaveBuilder(testing::SaveForVersion(version), version).Build();
        WriteFile(saves / ("v" + std::to_string(version) + ".hsave"), bytes.data(), bytes.size());
    }
    std::vector<uint8_t> bytes;
    std::string message;
    if (!SerializeSavedGame(SavedGame(), bytes, message, testing::GameItems())) {
        std::fprintf(stderr, "default save: %s\n", message.c_str());
        return 1;
    }
    WriteFile(saves / "default.hsave", bytes.data(), bytes.size());
    for (const auto& [name, state] : {std::pair{"default.txt", RefinementState()},
                                      std::pair{"filled.txt", testing::SampleRefinement()}}) {
        const std::string text = RefinementState::WriteText(state);
        WriteFile(texts / name, text.data(), text.size());
    }
    return 0;
}
