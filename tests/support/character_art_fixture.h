#pragma once

#include <string>
#include <utility>
#include <vector>

#include "actors/art/character_art_registry.h"
#include "actors/art/character_art_sets.h"

namespace vantrel::testing {

// Fills the process-wide character art registry with every shipped set, as
// records without files, less the set `skip` names (nothing else is kept).
// Frame counts: idle 1, walk 2, run 2, dead 3, attack 3, gothit 2, cast 2,
// block 1; crop and reference sizes 1, so a sprite is as tall as asked.
inline void LoadShippedCharacterArt(const std::string& skip = "") {
    static constexpr int kFrames[kCharacterClipCount] = {1, 2, 2, 3, 3, 2, 2, 1};
    CharacterArtRegistry& registry = CharacterArtRegistry::Instance();
    std::vector<std::string> held;
    for (const auto& entry : registry.Sets()) held.push_back(entry.first);
    for (const std::string& name : held) registry.Remove(name);
    for (const CharacterArtSetSpec& spec : ShippedCharacterSets()) {
        if (spec.name == skip) continue;
        CharacterAppearance a;
        a.name = spec.name;
        a.female = spec.female;
        for (int clip = 0; clip < kCharacterClipCount; ++clip)
            for (int f = 0; f < kFrames[clip]; ++f) {
                CharacterFrame frame;
                for (int d = 0; d < kViewDirectionCount; ++d) frame[static_cast<size_t>(d)] = CharacterArtRegistry::SpritePath(spec.name, clip, f, d);
                a.frames[static_cast<size_t>(clip)].push_back(std::move(frame));
            }
        registry.Insert(std::move(a));
    }
}

}  // namespace vantrel::testing

namespace vantrel::testing {

// LoadShippedCharacterArt unless the registry already holds the shipped sets.
inline void LoadShippedCharacterArtOnce() {
    if (!CharacterArtRegistry::Instance().Has(ShippedCharacterSets().front().name)) LoadShippedCharacterArt();
}

}  // namespace vantrel::testing
