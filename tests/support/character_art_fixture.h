#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "actors/art/character_art_registry.h"
#include "actors/art/character_art_sets.h"

namespace vantrel::testing {

// Fills the process-wide character art registry with every shipped set
// (empty files: the registry reads names only), less the set `skip` names.
// Frame counts: idle 1, walk 2, run 2, dead 3, attack 3, gothit 2, castspell
// 2, block 1. The folder is written once per process and removed at its end;
// scanning is slow under the sanitizers, so the registry is only reloaded
// after a set was left out.
inline void LoadShippedCharacterArt(const std::string& skip = "") {
    struct Folder {
        std::filesystem::path path;
        bool loaded = false;
        bool complete = false;  // nothing was left out since loading
        ~Folder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    };
    static Folder folder;
    if (folder.path.empty()) {
        folder.path = std::filesystem::temp_directory_path() / ("vantrel_shipped_art_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder.path);
        static const char* const kDirs[] = {"s", "se", "e", "ne", "n", "nw", "w", "sw"};
        static const std::pair<const char*, int> kClips[] = {{"idle", 1},   {"walk", 2},   {"run", 2},
                                                             {"dead", 3},   {"attack", 3}, {"gothit", 2},
                                                             {"castspell", 2}, {"block", 1}};
        for (const CharacterArtSetSpec& spec : ShippedCharacterSets()) {
            const std::filesystem::path set = folder.path / spec.name;
            std::filesystem::create_directories(set);
            for (const auto& [word, frames] : kClips)
                for (int f = 1; f <= frames; ++f)
                    for (const char* d : kDirs)
                        std::ofstream(set / (spec.name + "_" + word + std::to_string(f) + "_" + d + ".png")).put('x');
        }
    }
    CharacterArtRegistry& registry = CharacterArtRegistry::Instance();
    if (!folder.loaded || !folder.complete) {
        registry.Load(folder.path);
        folder.loaded = true;
        folder.complete = true;
    }
    if (!skip.empty()) {
        registry.Remove(skip);
        folder.complete = false;
    }
}

}  // namespace vantrel::testing
