/*
 * Checks the small lookups and setters a game session offers: world data, equipment, organisation
 * standing, skill levels and worn effects. Each test makes its own flat session, changes it
 * through public fields or calls, and reads the result back through the accessor. Many checks
 * cover the quiet answers, null, zero or false, given when there is nothing to find.
 */
#include <gtest/gtest.h>

#include "rules/character/skills.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

TEST(SessionAccessors, MacroWorldAndLayoutAreBuiltOnce) {
    const auto session = MakeFlatSession();
    session->noTerrain = true;  // a flat map keeps the test fast
    // The flag above has to be set before this first call, because the world is built here and
    // then kept. Comparing addresses proves the second call returned the same object, not an equal
    // copy.
    MacroWorld& first = session->GetMacroWorld();
    EXPECT_EQ(&session->GetMacroWorld(), &first);
    EXPECT_EQ(first.Seed(), 1u);
    EXPECT_EQ(first.Version(), 5);
    const auto sites = session->GetWorldSites();
    ASSERT_NE(sites, nullptr);
    EXPECT_EQ(session->GetWorldSites(), sites);
}

TEST(SessionAccessors, EquippedItemDefinitionReadsTheSlotOrTheTwoHandedWeapon) {
    const auto session = MakeFlatSession();
    std::string error;
    ASSERT_TRUE(session->GiveItem("bow", 1, error)) << error;
    // The bow is carried but not yet equipped, so it does not count as held.
    EXPECT_EQ(session->EquippedItemDefinition(kEquipmentSlotOffHand), nullptr);
    ASSERT_TRUE(session->EquipFromSlot(0));
    EXPECT_EQ(session->EquippedItemDefinition(kEquipmentSlotMainHand)->id, "bow");
    // A two-handed weapon fills both hands, so asking for the off hand also finds the bow.
    EXPECT_EQ(session->EquippedItemDefinition(kEquipmentSlotOffHand)->id, "bow");
    EXPECT_EQ(session->EquippedItemDefinition(7), nullptr);
    EXPECT_EQ(session->EquippedItemDefinition(kEquipmentSlotBody), nullptr);
}

TEST(SessionAccessors, OrganisationStanding) {
    const auto session = MakeFlatSession();
    session->factionStanding.joinedOrganisations = {kMagesGuildOrganisation};
    session->factionStanding.organisationReputation = {{kTempleOrganisation, -40}};
    EXPECT_TRUE(session->IsOrganisationMember(kMagesGuildOrganisation));
    EXPECT_FALSE(session->IsOrganisationMember(kTempleOrganisation));
    EXPECT_FALSE(session->IsOrganisationMember(0));
    EXPECT_EQ(session->OrganisationReputation(kTempleOrganisation), -40);
    // An organisation with no recorded reputation counts as 0.
    EXPECT_EQ(session->OrganisationReputation(kFightersGuildOrganisation), 0);
}

TEST(SessionAccessors, SetSkillLevelKeepsPracticeShortOfTheNextLevel) {
    const auto session = MakeFlatSession();
    // This reference stays bound to the session's own skill, so later checks see what
    // SetSkillLevel changed, while the copy in before keeps the old state.
    SkillState& archery = session->profile.skills.at(kSkillArchery);
    archery.practice = 1e6f;
    const SkillState before = archery;
    // Levels run from 1 to 100. A refused call must leave both level and practice untouched, even
    // the oversized practice set above.
    EXPECT_FALSE(session->SetSkillLevel(kSkillArchery, 0));
    EXPECT_FALSE(session->SetSkillLevel(kSkillArchery, 101));
    EXPECT_FALSE(session->SetSkillLevel(6, 50));  // not a skill the character has
    EXPECT_EQ(archery, before);

    EXPECT_TRUE(session->SetSkillLevel(kSkillArchery, 40));
    EXPECT_EQ(archery.level, 40);
    // Practice is cut to 0.001 below what one level needs, so the old surplus cannot raise the
    // skill again at once.
    EXPECT_FLOAT_EQ(archery.practice, static_cast<float>(FindSkillProgression(kSkillArchery).practicePerLevel - 0.001));
    EXPECT_TRUE(session->SetSkillLevel(kSkillArchery, 100));
    // Level 100 is the top, with no next level to practise for, so practice is cleared.
    EXPECT_EQ(archery.practice, 0.0f);
}

TEST(SessionAccessors, WornConstantEffects) {
    const auto session = MakeFlatSession();
    std::string error;
    ASSERT_TRUE(session->GiveItem("ring_ward", 1, error)) << error;
    // A ring that is only carried gives no effect; it has to be worn.
    EXPECT_EQ(EquippedConstantEffectMagnitude(*session, kEffectKindWard), 0.0f);
    ASSERT_TRUE(session->EquipFromSlot(0));
    EXPECT_GT(EquippedConstantEffectMagnitude(*session, kEffectKindWard), 0.0f);
    EXPECT_EQ(EquippedConstantEffectMagnitude(*session, kEffectKindFeather), 0.0f);
    EXPECT_EQ(EquippedConstantEffectMagnitude(*session, 0), 0.0f);
}

}  // namespace
}  // namespace vantrel
