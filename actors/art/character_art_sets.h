#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

class CharacterArtRegistry;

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

// Whether `registry` can still dress what `spec` dresses: a town role
// (royalty, guards and the armed humanoids too) has a set of the spec's
// gender to pick, a creature its own set. Spiders are drawn as boxes without
// art and a bandit leader without leader art dresses as a bandit warrior, so
// their own sets are never needed.
bool CharacterArtNeedMet(const CharacterArtRegistry& registry, const CharacterArtSetSpec& spec);

}  // namespace vantrel
