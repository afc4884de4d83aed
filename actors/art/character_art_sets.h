#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// A character art set the game needs at run time: the townspeople of every
// role in both genders (role_male_01, role_female_01), royalty ("king",
// "queen"), guards, the armed humanoids of the dungeons and every creature
// kind with art of its own. The art generator draws exactly these.
struct CharacterArtSetSpec {
    std::string name;
    std::string role;  // the town role the set dresses, or the creature's own set name
    uint8_t female = 0;
};

// The 55 sets, built once on first use.
const std::vector<CharacterArtSetSpec>& ShippedCharacterSets();

}  // namespace vantrel
