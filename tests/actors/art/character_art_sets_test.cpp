#include "actors/art/character_art_sets.h"

#include <gtest/gtest.h>

#include <string>

#include "actors/art/character_art_registry.h"
#include "tests/support/character_art_fixture.h"

namespace vantrel {
namespace {

// The needs left unmet, as "name" of the spec, when the shipped art lacks
// the set `skip`.
std::string UnmetWithout(const std::string& skip) {
    testing::LoadShippedCharacterArt(skip);
    std::string unmet;
    for (const CharacterArtSetSpec& spec : ShippedCharacterSets())
        if (!CharacterArtNeedMet(CharacterArtRegistry::Instance(), spec)) unmet += (unmet.empty() ? "" : " ") + spec.name;
    return unmet;
}

TEST(CharacterArtNeeds, WhatTheGameCannotDoWithout) {
    EXPECT_EQ(UnmetWithout(""), "");
    // The only set of a role and gender, or a creature's own set.
    EXPECT_EQ(UnmetWithout("city_guard_male_01"), "city_guard_male_01");
    EXPECT_EQ(UnmetWithout("queen"), "queen");
    EXPECT_EQ(UnmetWithout("wolf"), "wolf");
    // A spider is drawn as a box; a bandit leader dresses as a warrior.
    EXPECT_EQ(UnmetWithout("spider"), "");
    EXPECT_EQ(UnmetWithout("bandit_warrior_leader_female_01"), "");
    // A second set of the role stands in.
    testing::LoadShippedCharacterArt();
    CharacterAppearance second = CharacterArtRegistry::Instance().Appearance("city_guard_male_01");
    second.name = "city_guard_male_02";
    CharacterArtRegistry::Instance().Insert(second);
    CharacterArtRegistry::Instance().Remove("city_guard_male_01");
    for (const CharacterArtSetSpec& spec : ShippedCharacterSets())
        EXPECT_TRUE(CharacterArtNeedMet(CharacterArtRegistry::Instance(), spec)) << spec.name;
    testing::LoadShippedCharacterArt();
}

}  // namespace
}  // namespace vantrel
