/*
 * Puts the player in conversation with trainers and temple staff and checks what they teach, what
 * they charge and how they refuse. The trainer tests get their session from one helper, which
 * joins the organisation, places the person and starts the talk; they then set skill, gold or
 * health directly on the session and call the service. Refusals are read from the status message
 * as well as the return value, and often from gold that must not move. The LAN test needs no
 * partner, because a hook takes the actions instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rules/character/levels.h"
#include "tests/session/town_services_fixture.h"
#include "town/services/conversation.h"

namespace vantrel {
namespace {

using testing::MakePerson;
using testing::ServicesSession;

constexpr uint64_t kTrainer = 701;

// One person to talk to and the player's standing with them: `home` is a pointer to member that
// picks the building from the town's set, and `joined` is the organisation the player belongs to,
// with 0 for none.
struct TrainerCase {
    uint32_t role;
    uint64_t testing::TownBuildings::*home;
    uint32_t joined;
};

// The membership is entered before the talk starts, so the conversation opens with it in place.
// The caller owns the whole town and must hold the pointer for as long as it uses the session.
std::unique_ptr<ServicesSession> TalkToTrainer(const TrainerCase& c) {
    auto town = std::make_unique<ServicesSession>();
    if (c.joined != 0) town->session->factionStanding.joinedOrganisations.insert(c.joined);
    town->Talk(MakePerson(kTrainer, c.role, town->buildings.*c.home, {0, 2, 3}));
    return town;
}

TEST(GameSessionTraining, EachTrainerTeachesItsOwnSkills) {
    using Skills = std::vector<SkillId>;
    const TrainerCase temple{kRoleTemple, &testing::TownBuildings::temple, kTempleOrganisation};
    const TrainerCase mages{kRoleGuildLeader, &testing::TownBuildings::magesHall, kMagesGuildOrganisation};
    const TrainerCase fighters{kRoleGuildLeader, &testing::TownBuildings::fightersHall, kFightersGuildOrganisation};
    const TrainerCase outsider{kRoleGuildLeader, &testing::TownBuildings::fightersHall, 0};
    const TrainerCase member{kRoleGuildMember, &testing::TownBuildings::magesHall, kMagesGuildOrganisation};
    EXPECT_EQ(TalkToTrainer(temple)->session->PartnerTrainableSkills(), (Skills{12, 13}));
    EXPECT_EQ(TalkToTrainer(mages)->session->PartnerTrainableSkills().size(), 7u);
    EXPECT_TRUE(TalkToTrainer(outsider)->session->PartnerTrainableSkills().empty());
    EXPECT_TRUE(TalkToTrainer(member)->session->PartnerTrainableSkills().empty());

    // Three separate grounds for the same refusal: a guild leader who does not teach Restoration,
    // a leader whose guild the player has not joined, and a guild member who teaches nothing.
    for (const TrainerCase& c : {fighters, outsider, member}) {
        auto town = TalkToTrainer(c);
        town->session->economy.gold = 1000;
        EXPECT_FALSE(town->session->TrainSkill(kSkillRestoration));
        EXPECT_EQ(town->session->statusMessage, "Trainer cannot teach this skill");
        EXPECT_EQ(town->session->economy.gold, 1000u);
    }
    // The same 1000 gold buys the lesson here, which shows that the refusals above were not about
    // the price.
    auto town = TalkToTrainer(mages);
    town->session->economy.gold = 1000;
    ASSERT_TRUE(town->session->TrainSkill(kSkillRestoration));
    EXPECT_EQ(town->session->statusMessage, "Restoration increased to 6");
}

TEST(GameSessionTraining, TrainersTeachUpToLevelForty) {
    auto town = TalkToTrainer({kRoleGuildLeader, &testing::TownBuildings::fightersHall, kFightersGuildOrganisation});
    GameSession& s = *town->session;
    ASSERT_TRUE(s.SetSkillLevel(kSkillBlock, 39));
    // The step from 39 to 40 costs 83, so 82 is one short and 83 leaves exactly 0.
    s.economy.gold = 82;
    EXPECT_FALSE(s.TrainSkill(kSkillBlock));
    EXPECT_EQ(s.statusMessage, "Not enough Gold");
    s.economy.gold = 83;
    ASSERT_TRUE(s.TrainSkill(kSkillBlock));
    EXPECT_EQ(s.economy.gold, 0u);
    EXPECT_EQ(s.profile.SkillLevel(kSkillBlock, 0), 40);
    EXPECT_EQ(s.statusMessage, "Block increased to 40");
    EXPECT_EQ(s.refinement.jail.peakSkillLevels.at(kSkillBlock), 40);
    s.economy.gold = 1000;
    EXPECT_FALSE(s.TrainSkill(kSkillBlock));
    EXPECT_EQ(s.statusMessage, "This trainer can teach you no further");
    EXPECT_EQ(s.economy.gold, 1000u);

    // Block still stands at 40, yet the message changes: the check for a living player comes
    // before the level limit.
    s.vitals.health = 0;
    EXPECT_FALSE(s.TrainSkill(kSkillBlock));
    EXPECT_EQ(s.statusMessage, "Training unavailable");
}

TEST(GameSessionTraining, LevelsLostInJailAreBoughtBackWithoutGrowth) {
    auto town = TalkToTrainer({kRoleGuildLeader, &testing::TownBuildings::fightersHall, kFightersGuildOrganisation});
    GameSession& s = *town->session;
    s.economy.gold = 10000;
    ASSERT_TRUE(s.SetSkillLevel(kSkillBlock, 30));
    // The recorded peak of 30 with a level of 28 stands for two levels lost. Training up to the
    // peak only restores them; growth starts again above it.
    s.refinement.jail.peakSkillLevels[kSkillBlock] = 30;
    ASSERT_TRUE(s.SetSkillLevel(kSkillBlock, 28));
    const CharacterProfile before = s.profile;
    ASSERT_TRUE(s.TrainSkill(kSkillBlock));
    ASSERT_TRUE(s.TrainSkill(kSkillBlock));
    EXPECT_EQ(s.profile.SkillLevel(kSkillBlock, 0), 30);
    // Each lesson is priced by the level held before it, so going from 28 to 30 costs the prices
    // of 28 and 29.
    EXPECT_EQ(s.economy.gold, 10000u - TrainingCost(28) - TrainingCost(29));
    EXPECT_EQ(s.profile.attributeCredits, before.attributeCredits);
    EXPECT_EQ(s.profile.attributes, before.attributes);
    EXPECT_EQ(s.profile.earnedGrowth, before.earnedGrowth);

    // Level 31 passes the old peak, so the peak moves along and the character grows again, either
    // in attribute credits or in the attributes themselves.
    ASSERT_TRUE(s.TrainSkill(kSkillBlock));
    EXPECT_EQ(s.refinement.jail.peakSkillLevels.at(kSkillBlock), 31);
    EXPECT_TRUE(s.profile.attributeCredits != before.attributeCredits || s.profile.attributes != before.attributes);
}

TEST(GameSessionTraining, TheDonationRestoresHealthToTheCap) {
    ServicesSession town;
    town.session->factionStanding.joinedOrganisations.insert(kTempleOrganisation);
    town.Talk(MakePerson(kTrainer, kRoleTemple, town.buildings.temple, {0, 2, 3}));
    GameSession& s = *town.session;
    const int32_t full = s.vitals.maxHealth;
    ASSERT_EQ(s.vitals.health, full);
    EXPECT_FALSE(s.DonateForHealing());  // full health is refused before the purse is looked at
    EXPECT_EQ(s.statusMessage, "You are already at full Health.");

    s.vitals.health = 1;
    s.economy.gold = 9;
    EXPECT_FALSE(s.DonateForHealing());
    EXPECT_EQ(s.statusMessage, "Not enough gold for the stated donation.");
    s.economy.gold = 10;
    ASSERT_TRUE(s.DonateForHealing());
    EXPECT_EQ(s.economy.gold, 0u);
    EXPECT_EQ(s.vitals.health, full);
    EXPECT_EQ(s.statusMessage, "Your donation has restored Health fully. Mana and fatigue are unchanged.");

    // While Sanctuary runs, full is five points per bonus point lower.
    s.signPower.runSeconds = 30.0f;
    s.signPower.bonusPoints = 2;
    s.signPower.temporaryHealth = 4;
    s.vitals.health = 1;
    s.economy.gold = 10;
    ASSERT_TRUE(s.DonateForHealing());
    // Two bonus points lower the cap by 5 x 2 = 10 and the temporary health raises it by 4, so
    // healing stops 6 below the usual full value.
    EXPECT_EQ(s.vitals.health, full + 4 - 10);

    s.vitals.health = 0;
    EXPECT_FALSE(s.DonateForHealing());
    EXPECT_EQ(s.statusMessage, "Temple healing is unavailable.");
}

TEST(GameSessionTraining, OnlyTemplesTakeTheDonation) {
    auto town = TalkToTrainer({kRoleGuildLeader, &testing::TownBuildings::magesHall, kMagesGuildOrganisation});
    // Health is low and the gold is ample, which leaves the partner as the only ground for
    // refusing.
    town->session->vitals.health = 1;
    town->session->economy.gold = 100;
    EXPECT_FALSE(town->session->DonateForHealing());
    EXPECT_EQ(town->session->statusMessage, "Temple healing is unavailable.");
    EXPECT_EQ(town->session->economy.gold, 100u);
}

TEST(GameSessionTraining, LanClientsForwardTheServiceActions) {
    ServicesSession town;
    std::vector<std::pair<std::string, uint64_t>> sent;
    town.session->lanActionHook = [&sent](const std::string& a, uint64_t v) { sent.emplace_back(a, v); };
    // Nobody is in conversation and no gold was set, yet the calls return true: with the hook
    // installed the action is passed on and not judged here.
    EXPECT_TRUE(town.session->TrainSkill(kSkillArchery));
    EXPECT_TRUE(town.session->JoinGuild());
    EXPECT_TRUE(town.session->DonateForHealing());
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, uint64_t>>{{"train", 17}, {"join_guild", 0}, {"heal", 0}}));
}

}  // namespace
}  // namespace vantrel
