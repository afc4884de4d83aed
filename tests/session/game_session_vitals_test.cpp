/*
 * Checks how the player's pools and limits are worked out from the character and from timed
 * effects. Most tests write attributes or effect timers directly and then call
 * RecomputeDerivedStats, since the results change only when that runs. The later ones cover
 * practice and the replacement of the whole character, which must either succeed completely or
 * leave the session untouched.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "rules/character/skills.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

TEST(SessionVitals, MaximaFollowTheCharacterAndOnlyLowerTheCurrentValues) {
    const auto session = MakeFlatSession();
    session->profile.identitySign = 2;  // Lion: no innate Intelligence or Agility
    // Each point of attribute 4 gives 10 mana, so 12 gives 120; attribute 2 gives 50 + 5 x 8 = 90
    // fatigue. Both current values start above these limits and are cut down to them.
    session->profile.attributes[4] = 12;
    session->profile.attributes[2] = 8;
    session->vitals.mana = 150;
    session->vitals.fatigue = 95;
    session->RecomputeDerivedStats();
    EXPECT_EQ(session->vitals.maxMana, 120);
    EXPECT_EQ(session->vitals.mana, 120);
    EXPECT_EQ(session->vitals.maxFatigue, 90);
    EXPECT_EQ(session->vitals.fatigue, 90);

    session->vitals.mana = 50;
    session->profile.attributes[4] = 20;
    session->RecomputeDerivedStats();
    EXPECT_EQ(session->vitals.maxMana, 200);
    // A higher limit does not refill the pool: 50 stays 50 although 200 would now fit.
    EXPECT_EQ(session->vitals.mana, 50);
}

TEST(SessionVitals, RunningSignPowerRaisesStrengthAndEnduranceButNotAgility) {
    const auto session = MakeFlatSession();
    session->profile.identitySign = 4;  // Eagle: no innate Strength, Endurance or Agility
    session->signPower.runSeconds = 5.0f;
    session->signPower.bonusPoints = 3;
    session->signPower.temporaryHealth = 15;
    session->RecomputeDerivedStats();
    EXPECT_EQ(session->vitals.strength, 13);
    EXPECT_EQ(session->vitals.endurance, 13);
    EXPECT_EQ(session->vitals.agility, 10);
    // The derived stats add the bonus once, not again through the attributes.
    EXPECT_EQ(session->vitals.maxHealth, 115);
    EXPECT_EQ(session->economy.carryCapacity, 66.0f);
    EXPECT_EQ(session->HealingCap(), 115);  // 100 without the raise, plus 15 temporary

    // Only the timer is cleared. The bonus of 3 is still stored but no longer counts, while the
    // temporary health still lifts the healing cap to 100 + 15.
    session->signPower.runSeconds = 0.0f;
    session->RecomputeDerivedStats();
    EXPECT_EQ(session->vitals.strength, 10);
    EXPECT_EQ(session->vitals.maxHealth, 100);
    EXPECT_EQ(session->economy.carryCapacity, 60.0f);
    EXPECT_EQ(session->HealingCap(), 115);
}

TEST(SessionVitals, TimedFeatherRaisesCarryingCapacityWhileItRuns) {
    const auto session = MakeFlatSession();
    session->profile.identitySign = 4;
    // The magnitude alone does nothing; it is added to the 60 only once there are seconds left to
    // run.
    session->breathAndUtility.featherMagnitude = 25.0f;
    session->RecomputeDerivedStats();
    EXPECT_EQ(session->economy.carryCapacity, 60.0f);
    session->breathAndUtility.featherSeconds = 10.0f;
    session->RecomputeDerivedStats();
    EXPECT_EQ(session->economy.carryCapacity, 85.0f);
}

TEST(SessionVitals, PracticeNeedsALivingPlayerAndASkillTheCharacterHas) {
    const auto session = MakeFlatSession();
    const SkillState before = session->profile.skills.at(kSkillArchery);
    EXPECT_TRUE(session->PracticeSkill(kSkillArchery, 1.0f, false));
    EXPECT_GT(session->profile.skills.at(kSkillArchery).practice, before.practice);
    EXPECT_FALSE(session->PracticeSkill(6, 1.0f, false));  // a legacy skill id
    EXPECT_FALSE(session->PracticeSkill(kSkillArchery, -1.0f, false));

    // The whole profile is compared, so a dead player must gain neither practice nor anything
    // else.
    const CharacterProfile alive = session->profile;
    session->vitals.health = 0;
    EXPECT_FALSE(session->PracticeSkill(kSkillArchery, 1.0f, true));
    EXPECT_EQ(session->profile, alive);
}

TEST(SessionVitals, ApplyingACharacterFillsThePoolsAndEndsThePower) {
    const auto session = MakeFlatSession();
    session->signPower.runSeconds = 4.0f;
    session->signPower.bonusPoints = 2;
    // A low value, to show that applying a character fills health up and does not merely keep it.
    session->vitals.health = 3;
    CharacterProfile hero;
    hero.name = "Ilse";
    hero.identitySign = 2;    // Lion: Strength and Endurance +9
    hero.attributes[1] = 14;  // Endurance
    hero.attributes[4] = 16;  // Intelligence
    session->ApplyCharacterProfile(hero);
    EXPECT_EQ(session->profile, hero);
    EXPECT_EQ(session->signPower, SignsRecord());
    // The innate bonus counts here: 14 + 9 = 23 Endurance, giving 165 health.
    EXPECT_EQ(session->vitals.health, 50 + 5 * 23);
    EXPECT_EQ(session->vitals.maxHealth, 50 + 5 * 23);
    EXPECT_EQ(session->vitals.mana, 160);
    EXPECT_EQ(session->vitals.fatigue, 100);
}

TEST(SessionVitals, AnInvalidCharacterChangesNothing) {
    const auto session = MakeFlatSession();
    // A successful change would end this power, so the timer shows whether a failed one got that
    // far.
    session->signPower.runSeconds = 4.0f;
    session->vitals.health = 30;
    const CharacterProfile before = session->profile;
    const PlayerVitals vitals = session->vitals;

    CharacterProfile greedy;
    greedy.attributes = {30, 30, 30, 10, 10, 10};  // 60 points over a budget of 20
    EXPECT_THROW(session->ApplyCharacterProfile(greedy), std::invalid_argument);
    CharacterProfile nameless;
    nameless.name.clear();
    // Written out with try and catch because the text of the exception is checked too; reaching
    // ADD_FAILURE means nothing was thrown.
    try {
        session->ApplyCharacterProfile(nameless);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Enter a name of 1 to 24 printable characters");
    }
    EXPECT_EQ(session->profile, before);
    EXPECT_EQ(session->vitals, vitals);
    EXPECT_EQ(session->signPower.runSeconds, 4.0f);
}

}  // namespace
}  // namespace vantrel
