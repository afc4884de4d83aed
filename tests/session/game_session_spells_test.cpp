/*
 * Checks what a spell costs, how strong it is, whether it can be selected and what a touch spell
 * would hit, all asked of a flat session built anew in each test. Cost and effects are worked out
 * from the current skill or character level when asked for, so the tests change a skill and simply
 * ask again. A spell is castable through the spellbook or through a worn item with a charge, and
 * that source also decides whether its strength is scaled.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/magic/spells.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

constexpr uint32_t kSpellsFireball = 1;
constexpr uint32_t kOpen = 3;
constexpr uint32_t kSpellsWard = 11;
constexpr uint32_t kInvisibility = 12;

// The three points lie on one line, from the full 20 at skill 5 down to 0.7 of it at 100. Skill 43
// gives 1 - 0.3 x 38 / 95 = 0.88.
TEST(SessionSpells, ManaCostFallsWithTheSchoolSkill) {
    const auto session = MakeFlatSession();
    EXPECT_EQ(session->SpellManaCost(kSpellsFireball), 20);  // Destruction 5
    ASSERT_TRUE(session->SetSkillLevel(kSkillDestruction, 100));
    EXPECT_EQ(session->SpellManaCost(kSpellsFireball), 14);
    ASSERT_TRUE(session->SetSkillLevel(kSkillDestruction, 43));  // 20 x 0.88 = 17.6, rounded up
    EXPECT_EQ(session->SpellManaCost(kSpellsFireball), 18);
    // The two powers, no spell and an unknown id all cost 0, so a cost of 0 does not show that a
    // spell exists.
    for (uint32_t free : {uint32_t(kSecondLifePowerSpellId), uint32_t(kOpenPowerSpellId), 0u, 99u})
        EXPECT_EQ(session->SpellManaCost(free), 0) << free;
}

TEST(SessionSpells, LearntSpellsGrowWithTheSchoolSkill) {
    const auto session = MakeFlatSession();
    ASSERT_TRUE(session->SetSkillLevel(kSkillWarding, 100));
    const std::vector<SpellEffect> ward = session->ScaledSpellEffects(kSpellsWard);
    ASSERT_EQ(ward.size(), 1u);
    // Half as much again as the unscaled 30 that the ward has when it is not in the spellbook.
    EXPECT_EQ(ward[0].magnitude, 45);
    EXPECT_FLOAT_EQ(ward[0].duration, 45.0f);

    ASSERT_TRUE(session->SetSkillLevel(kSkillIllusion, 100));
    const std::vector<SpellEffect> hidden = session->ScaledSpellEffects(kInvisibility);
    // A magnitude of 1 stays 1 even at skill 100.
    EXPECT_EQ(hidden[0].magnitude, 1);
    EXPECT_FLOAT_EQ(hidden[0].duration, 30.0f);

    ASSERT_TRUE(session->SetSkillLevel(kSkillAlteration, 37));
    // For this spell the magnitude is the skill level itself, 37 for 37. An unknown id gives an
    // empty list, so check before indexing.
    EXPECT_EQ(session->ScaledSpellEffects(kOpen)[0].magnitude, 37);
    EXPECT_TRUE(session->ScaledSpellEffects(99).empty());
}

TEST(SessionSpells, PowerAndItemSpellsHaveTheirOwnStrength) {
    const auto session = MakeFlatSession();
    const int32_t level = session->profile.Level();
    // Powers go by character level, not by a school skill: at level 1 this one would give 6 + 6 =
    // 12, and the opening power steps from 40 to 60 at level 4.
    EXPECT_EQ(session->ScaledSpellEffects(kSecondLifePowerSpellId)[0].magnitude, 6 * level + 6);
    EXPECT_EQ(session->ScaledSpellEffects(kOpenPowerSpellId)[0].magnitude, level < 4 ? 40 : 60);
    // Spell 9 is not learnt: an item casts it, opening at 40.
    EXPECT_EQ(session->ScaledSpellEffects(9)[0].magnitude, 40);
    // Needs the ward to be in the spellbook, since erasing end() is undefined. Once forgotten, the
    // spell still has effects, only without the skill's share.
    session->spellbook.erase(std::find(session->spellbook.begin(), session->spellbook.end(), kSpellsWard));
    EXPECT_EQ(session->ScaledSpellEffects(kSpellsWard)[0].magnitude, 30);  // unscaled
}

TEST(SessionSpells, SelectingOnlyWhatCanBeCast) {
    const auto session = MakeFlatSession();
    EXPECT_TRUE(session->SelectSpell(kSpellsWard));
    EXPECT_EQ(session->selectedSpell, kSpellsWard);
    // A refused selection leaves the earlier one standing, while 0 is a valid choice that clears
    // it.
    EXPECT_FALSE(session->SelectSpell(9));  // no amulet worn
    EXPECT_EQ(session->selectedSpell, kSpellsWard);
    EXPECT_TRUE(session->SelectSpell(0));
    EXPECT_EQ(session->selectedSpell, 0u);

    std::string error;
    ASSERT_TRUE(session->GiveItem("amulet_open", 1, error)) << error;
    // The amulet is in the pack but not worn, so it does not count as a source yet.
    EXPECT_EQ(session->ChargedItemForSpell(9, false), 0u);
    ASSERT_TRUE(session->EquipFromSlot(0));
    const uint64_t amulet = session->inventory.ItemAt(0)->id;
    EXPECT_EQ(session->ChargedItemForSpell(9, true), amulet);
    EXPECT_TRUE(session->SelectSpell(9));
    // One short of a use. With true the item must also hold enough charge, so it drops out; with
    // false being worn is enough.
    ASSERT_TRUE(session->itemStore.SetCharge(amulet, 19.0f));  // a use costs 20
    EXPECT_EQ(session->ChargedItemForSpell(9, true), 0u);
    EXPECT_EQ(session->ChargedItemForSpell(9, false), amulet);
    EXPECT_EQ(session->ChargedItemForSpell(8, false), 0u);

    // EquipFromSlot toggles: the first call put the amulet on, this one takes it off.
    ASSERT_TRUE(session->EquipFromSlot(0));  // taken off: the selection goes
    EXPECT_EQ(session->SpellSelection().selected, 0u);
}

TEST(SessionSpells, TheTouchTargetIsWhatTheViewRayMeetsWithinReach) {
    const auto session = MakeFlatSession();
    EXPECT_EQ(session->TargetInReach(), 0u);  // no body
    session->playerId = CreatePlayerEntity(session->world);
    Entity& body = *session->world.FindEntity(session->playerId);
    WorldPosition eye;
    eye.localY = 1.65f;
    body.SetPosition(eye);
    EXPECT_EQ(session->TargetInReach(), 0u);

    auto cube = std::make_unique<Entity>(EntityType::TestCube);
    // The reference is taken before the pointer moves into the world, which then owns the cube;
    // the object itself stays at the same address.
    Entity& target = *cube;
    session->world.AddEntity(std::move(cube));
    // Four units tall, so that a level ray from 1.65 up meets it.
    target.SetScale({1.0f, 4.0f, 1.0f});
    target.SetCollidable(true);
    target.solid = true;
    WorldPosition near;
    near.localZ = -2.0f;
    target.SetPosition(near);
    EXPECT_EQ(session->TargetInReach(), target.id);
    near.localZ = -3.5f;
    target.SetPosition(near);
    EXPECT_EQ(session->TargetInReach(), 0u);
}

}  // namespace
}  // namespace vantrel
