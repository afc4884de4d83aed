/*
 * Tests how a session starts, holds and ends a talk with one person, and the arrest demands,
 * services, directions, rumours and standing tied to it. BeginConversation stores the partner's
 * id, while ConversationPartner judges that person afresh at each call, so a test can move or
 * change the person and read a new answer without starting again. Jail cases are shared state
 * keyed by settlement faction: a guard of that faction can turn a resisted case into a demand.
 * EndDialogue clears the partner; without a LAN hook it also forgets the remarks and turns an open
 * demand back into resistance.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actors/creatures/creature_entity.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "tests/session/town_services_fixture.h"
#include "town/services/conversation.h"

namespace vantrel {
namespace {

using testing::MakePerson;
using testing::ServicesSession;
using testing::TownBuildings;

// Person ids, which double as the value expected in conversationPartner. kPriest is reused for
// shopkeepers and guild staff, since only the role and the building change between those tests.
constexpr uint64_t kPriest = 501;
constexpr uint64_t kGuard = 502;
// Settlement faction of the guard and the key of its entry in jail.cases. The two must match, or
// the guard would have no case to act on.
constexpr uint64_t kFaction = 7001;

// MakePerson leaves the faction to be filled in here. The arrest and hostility tests depend on it,
// because they store their case under the same id.
HumanIdentity Guard() {
    HumanIdentity guard = MakePerson(kGuard, kRoleGuard, 0, {}, kPostGuard);
    guard.settlementFactionId = kFaction;
    return guard;
}

TEST(GameSessionConversation, PartnerReachIsThreeAndAHalfUnitsAndUnderOneAndAHalfInHeight) {
    ServicesSession town;
    HumanEntity& priest = town.Talk(MakePerson(kPriest, kRoleTemple, town.buildings.temple, {0, 2, 3}));
    const struct {
        double distance;
        float height;
        bool partner;
    } cases[] = {
        {3.5, 0.0f, true}, {3.51, 0.0f, false}, {2.0, 1.49f, true}, {2.0, 1.5f, false}, {2.0, -1.5f, false},
    };
    for (const auto& c : cases) {
        // The conversation is started once and only the priest moves, so a true row after a false
        // one shows that coming back into reach restores the partner.
        town.MoveTo(priest, c.distance, c.height);
        EXPECT_EQ(town.session->ConversationPartner() != nullptr, c.partner) << c.distance << " " << c.height;
    }
    // A partner who walks off leaves the conversation open but unanswered.
    EXPECT_EQ(town.session->conversationPartner, kPriest);
    // The last row leaves the priest too low to talk to. The stored id is still set, so these
    // calls must cope with a partner that is named but cannot answer, and they return fixed texts.
    EXPECT_EQ(town.session->ConversationGreeting(), "Conversation unavailable.");
    EXPECT_EQ(town.session->AskDirections("rumors", 0), "They cannot speak right now.");
}

// Starting is stricter than continuing: at 3.0 the priest is within the 3.5 allowed to a partner,
// but beyond the ray that has to find them first.
TEST(GameSessionConversation, OutOfReachTheDeadAndTheFightingDoNotTalk) {
    ServicesSession town;
    HumanEntity& priest = town.Place(MakePerson(kPriest, kRoleTemple, town.buildings.temple, {0, 2, 3}), 3.0);
    EXPECT_FALSE(town.session->BeginConversation(kPriest));  // the use ray reaches 2.5
    EXPECT_EQ(town.session->statusMessage, "NPC out of reach");
    EXPECT_EQ(town.session->conversationPartner, 0u);

    town.MoveTo(priest, 2.0);
    ASSERT_TRUE(town.session->BeginConversation(kPriest));
    // These states are plain integers for people, hence the cast to the shared AI state type. Each
    // one withholds the partner without ending the conversation.
    for (uint32_t state : {kHumanFlee, kHumanHit, kHumanPursue, kHumanAttack}) {
        priest.aiState = static_cast<CreatureAiState>(state);
        EXPECT_EQ(town.session->ConversationPartner(), nullptr) << state;
    }
    // Back to a peaceful state, so that the hostility test alone decides the next check. It is
    // removed again before health drops to 0 for the same reason.
    priest.aiState = static_cast<CreatureAiState>(kHumanAtWork);
    priest.hostilityTest = [] { return true; };
    EXPECT_EQ(town.session->ConversationPartner(), nullptr);
    priest.hostilityTest = nullptr;
    priest.health = 0;
    EXPECT_EQ(town.session->ConversationPartner(), nullptr);
}

TEST(GameSessionConversation, AGuardWhoseOverridePassesTalksWhilePursuing) {
    ServicesSession town;
    HumanEntity& guard = town.Place(Guard());
    guard.aiState = CreatureAiState::Pursue;
    // The override reads blockHeld at the moment it is called, so raising the flag below changes
    // the answer without touching the guard. Its consent outweighs the Pursue state, which
    // silences a person who has no override.
    guard.interactionOverride = [&town] { return town.session->blockHeld; };
    EXPECT_FALSE(town.session->BeginConversation(kGuard));  // not interactable: the ray finds no one to talk to
    town.session->blockHeld = true;
    EXPECT_TRUE(town.session->BeginConversation(kGuard));
    EXPECT_FALSE(town.session->blockHeld);  // starting a conversation stops the player's actions
}

TEST(GameSessionConversation, ResistedCaseNeedsBlockThenBecomesAnArrestDemand) {
    ServicesSession town;
    JailCases& jail = town.session->refinement.jail;
    jail.cases[kFaction] = {JailCaseState::Resisted, 3, 0, 1};
    HumanEntity& guard = town.Place(Guard());
    guard.interactionOverride = [&town] { return town.session->blockHeld; };
    // A non-zero clock, so that the zero expected later can only come from the surrender.
    guard.attackClock = 2.0f;

    // Without Block the attempt fails but explains itself, and the case must stay Resisted: a mere
    // try to talk is not a surrender.
    EXPECT_FALSE(town.session->BeginConversation(kGuard));
    EXPECT_EQ(town.session->statusMessage, "Hold Block to surrender.");
    EXPECT_EQ(jail.cases[kFaction].state, JailCaseState::Resisted);

    town.session->blockHeld = true;
    ASSERT_TRUE(town.session->BeginConversation(kGuard));
    // Surrender changes two things together: the state of the case, and pendingArrestCase, which
    // names the faction whose demand is open.
    EXPECT_EQ(jail.cases[kFaction].state, JailCaseState::Demanded);
    EXPECT_EQ(jail.pendingArrestCase, kFaction);
    EXPECT_EQ(guard.attackClock, 0.0f);
    EXPECT_EQ(town.session->ConversationGreeting(),
              "You are under arrest. Pay 150 gold, go to jail, or resist. Dismissing this demand counts as "
              "resistance.");
    // The demand is the greeting even when the guard no longer qualifies.
    town.MoveTo(guard, 10.0);
    // At 10 units the guard is far beyond the 3.5 reach, yet the unavailable text does not appear,
    // because the open demand is looked at before the partner. The first 26 characters end just
    // before the sum.
    EXPECT_EQ(town.session->ConversationGreeting().substr(0, 26), "You are under arrest. Pay ");

    // Closing the dialogue without an answer counts as a refusal, so the case returns to Resisted
    // and no demand stays pending.
    town.session->EndDialogue();
    EXPECT_EQ(jail.cases[kFaction].state, JailCaseState::Resisted);
    EXPECT_EQ(jail.pendingArrestCase, 0u);
    EXPECT_EQ(town.session->conversationPartner, 0u);
}

TEST(GameSessionConversation, EndingUnderALanHookForwardsAndKeepsTheDemandAndRemarks) {
    ServicesSession town;
    JailCases& jail = town.session->refinement.jail;
    town.Talk(MakePerson(kPriest, kRoleTemple, town.buildings.temple, {0, 2, 3}));
    // One remark is heard first, so that remarks.count is 1 and its survival can be seen at the
    // end.
    town.session->AskDirections("rumors", 0);
    // The demand is written straight into the records, because this test is about ending it and
    // not about how a guard raises it.
    jail.cases[kFaction] = {JailCaseState::Demanded, 1, 0, 1};
    jail.pendingArrestCase = kFaction;
    town.session->tradeOffer = 9;
    town.session->bedInUse = 4;
    std::vector<std::pair<std::string, uint64_t>> sent;
    // With a hook set, the session reports the action by name. The test records the pairs in
    // order, so a missing, doubled or swapped call would fail the comparison.
    town.session->lanActionHook = [&sent](const std::string& action, uint64_t value) {
        sent.emplace_back(action, value);
    };
    town.session->EndDialogue();
    town.session->CloseBed();
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, uint64_t>>{{"end_dialogue", 0}, {"close_bed", 0}}));
    EXPECT_EQ(town.session->conversationPartner, 0u);
    // What is open on this side closes at once, without waiting for an answer to the forwarded
    // action.
    EXPECT_EQ(town.session->tradeOffer, 0u);
    EXPECT_EQ(town.session->bedInUse, 0u);
    // Here the demand stays Demanded, unlike the plain EndDialogue above, which makes it Resisted.
    // Resolving it locally as well would change the case apart from the forwarded action.
    EXPECT_EQ(jail.cases[kFaction].state, JailCaseState::Demanded);
    EXPECT_EQ(jail.pendingArrestCase, kFaction);
    EXPECT_EQ(town.session->remarks.count, 1u);
}

TEST(GameSessionConversation, StartingClosesTheContainerAndTheBed) {
    ServicesSession town;
    // Arbitrary non-zero ids, since 0 means nothing is open. The old message is there to show that
    // a successful start blanks it.
    town.session->openContainer = 12;
    town.session->bedInUse = 13;
    town.session->statusMessage = "old";
    town.Talk(MakePerson(kPriest, kRoleTemple, town.buildings.temple, {0, 2, 3}));
    EXPECT_EQ(town.session->openContainer, 0u);
    EXPECT_EQ(town.session->bedInUse, 0u);
    EXPECT_EQ(town.session->statusMessage, "");
}

TEST(GameSessionConversation, JoiningTheTempleOpensMemberServicesAtEveryBranch) {
    ServicesSession town;
    HumanEntity& priest = town.Talk(MakePerson(kPriest, kRoleTemple, town.buildings.temple, {0, 2, 3}));
    // A personal reputation of 5 brings the "Welcome back" opening. It is stored under the
    // priest's id, so it will not carry over to another priest.
    town.session->factionStanding.personReputation[kPriest] = 5;
    // Service 6 is offered only until the player joins and gives way to 0, 2 and 3 afterwards,
    // while 7 is offered both before and after. The order is part of what is checked.
    EXPECT_EQ(town.session->PartnerServices(), (std::vector<int32_t>{6, 7}));
    // The name is read from the generated settlement instead of being written out, so the expected
    // greeting follows the world that was built.
    const std::string templeName =
        SettlementWorldOf(town.session->GetMacroWorld())->FindBuilding(town.buildings.temple)->DisplayName();
    EXPECT_EQ(town.session->ConversationGreeting(),
              "Welcome back. I remember your help. We welcome new members to the Temple. Joining is free and does "
              "not change your city allegiance. This is " +
                  templeName + ". Our public healing donation restores Health only.");
    EXPECT_FALSE(town.session->PartnerOffersService(kServiceTrade));

    ASSERT_TRUE(town.session->JoinGuild());
    EXPECT_EQ(town.session->statusMessage,
              "You have joined the Temple. Member services are now available at every branch.");
    EXPECT_EQ(town.session->PartnerServices(), (std::vector<int32_t>{7, 0, 2, 3}));
    // Joining works once. A second call returns false and replaces the success message.
    EXPECT_FALSE(town.session->JoinGuild());
    EXPECT_EQ(town.session->statusMessage, "Joining is unavailable.");

    // Another temple's priest now welcomes a fellow member.
    town.session->world.RetireEntity(priest.id);
    town.session->EndDialogue();
    town.Talk(MakePerson(kPriest + 1, kRoleTemple, town.buildings.temple, {0, 2, 3}));
    // The new priest has no personal reputation and says "Good day", but the membership belongs to
    // the player and is recognised. The fixed text is 74 characters, and five letters of the name
    // make up the 79.
    EXPECT_EQ(town.session->ConversationGreeting().substr(0, 79),
              "Good day. What do you need? Welcome, fellow member of the Temple. This is " + templeName.substr(0, 5));
}

TEST(GameSessionConversation, GuildStaffServeMembersAndGuildMembersServeNobody) {
    ServicesSession town;
    town.Talk(MakePerson(kPriest, kRoleGuildLeader, town.buildings.fightersHall, {0, 2, 3}));
    EXPECT_EQ(town.session->PartnerServices(), (std::vector<int32_t>{6}));
    EXPECT_EQ(town.session->OrganisationOf(*town.session->ConversationPartner()), kFightersGuildOrganisation);
    // Membership is written directly, without JoinGuild. Service 6 then gives way to 0, 2 and 3;
    // unlike the temple, the guild leader does not offer 7.
    town.session->factionStanding.joinedOrganisations = {kFightersGuildOrganisation};
    EXPECT_EQ(town.session->PartnerServices(), (std::vector<int32_t>{0, 2, 3}));
    // 5 and 6 lie on either side of the step at which the greeting adds the sentence about
    // better-paid contracts.
    town.session->factionStanding.organisationReputation[kFightersGuildOrganisation] = 5;
    EXPECT_EQ(town.session->ConversationGreeting(),
              "Good day. What do you need? Welcome, fellow member of the Fighters Guild.");
    town.session->factionStanding.organisationReputation[kFightersGuildOrganisation] = 6;
    EXPECT_EQ(town.session->ConversationGreeting(),
              "Good day. What do you need? Welcome, fellow member of the Fighters Guild. Your completed work has "
              "earned you more demanding, better-paid contracts.");

    // A plain guild member still belongs to the organisation of the hall but offers no services,
    // so an empty list must not be read as having no organisation.
    ServicesSession hall;
    hall.Talk(MakePerson(kPriest, kRoleGuildMember, hall.buildings.magesHall, {}));
    EXPECT_TRUE(hall.session->PartnerServices().empty());
    EXPECT_EQ(hall.session->OrganisationOf(*hall.session->ConversationPartner()), kMagesGuildOrganisation);
}

TEST(GameSessionConversation, DirectionsNameTheBuildingsOfThePartnersSettlement) {
    ServicesSession town;
    town.Talk(MakePerson(kPriest, kRoleShopkeeper, town.buildings.generalStore, {0}));
    const TownBuildings& b = town.buildings;
    // The order of the list is checked too. A topic that is not about places, such as rumours,
    // gives an empty list.
    EXPECT_EQ(town.session->TopicBuildings("shop"),
              (std::vector<uint64_t>{b.generalStore, b.blacksmith, b.clothesShop, b.potionShop}));
    EXPECT_EQ(town.session->TopicBuildings("stable"), (std::vector<uint64_t>{b.stable}));
    EXPECT_TRUE(town.session->TopicBuildings("rumors").empty());

    // Building 0 means that none was chosen. Four shops match, so the partner asks which one. The
    // temple does exist in this town, but it is not among the shops and is refused under this
    // topic.
    EXPECT_EQ(town.session->AskDirections("shop", 0), "Which place did you have in mind?");
    EXPECT_EQ(town.session->AskDirections("shop", b.temple), "I don't know of that place around here.");
    // The temple's door lies 65 units north of the partner standing 2 north of the origin.
    const std::string north = town.session->AskDirections("temple", 0);
    EXPECT_NE(north.find(" north "), std::string::npos) << north;
    // The answer can be rebuilt from the building and the speaker's id, so asking the same person
    // gives the same wording.
    EXPECT_EQ(north, DirectionAnswer(b.temple, kPriest, 0));
    EXPECT_NE(town.session->AskDirections("tavern", 0).find(" south "), std::string::npos);
}

TEST(GameSessionConversation, RumoursRepeatPerPersonAndWorldAndAreForgottenWithTheConversation) {
    ServicesSession town;
    town.Talk(MakePerson(kPriest, kRoleShopkeeper, town.buildings.generalStore, {0}));
    const std::string first = town.session->AskDirections("rumors", 0);
    std::set<std::string> heard{first};
    // With the first, this makes 13 questions and 13 different rumours, one more than the 12
    // places in remarks.recent.
    for (int i = 0; i < 12; ++i) heard.insert(town.session->AskDirections("rumors", 0));
    EXPECT_EQ(heard.size(), 13u);
    EXPECT_EQ(town.session->remarks.recent.size(), 12u);
    town.session->EndDialogue();
    EXPECT_EQ(town.session->remarks.count, 0u);
    ASSERT_TRUE(town.session->BeginConversation(kPriest));
    // The choice depends on the person, the world and what was already said. With the remarks
    // forgotten, the sequence starts again at the same rumour.
    EXPECT_EQ(town.session->AskDirections("rumors", 0), first);
}

TEST(GameSessionConversation, StandingChangesAreClamped) {
    ServicesSession town;
    town.session->AdjustStanding(77, 0, 150, 0);
    // The clamped value is what is stored: 150 becomes 100, and taking 30 away then gives 70, not
    // 120.
    EXPECT_EQ(town.session->factionStanding.personReputation.at(77), 100);
    town.session->AdjustStanding(77, 0, -30, 0);
    EXPECT_EQ(town.session->factionStanding.personReputation.at(77), 70);
    // An id of 0 means that side is skipped. The 99 meant for a person creates no entry, so the
    // map still holds only person 77, while the organisation stops at -100.
    town.session->AdjustStanding(0, kMagesGuildOrganisation, 99, -250);
    EXPECT_EQ(town.session->factionStanding.organisationReputation.at(kMagesGuildOrganisation), -100);
    EXPECT_EQ(town.session->factionStanding.personReputation.size(), 1u);
}

TEST(GameSessionConversation, HostileActorsAreLivingPeopleOfAHostileFaction) {
    ServicesSession town;
    HumanEntity& guard = town.Place(Guard());
    EXPECT_FALSE(town.session->IsHostileActor(guard.id));
    // An escaped case makes the faction's guard hostile with no change to the guard itself.
    town.session->refinement.jail.cases[kFaction] = {JailCaseState::Escaped, 1, 0, 1};
    EXPECT_TRUE(town.session->IsHostileActor(guard.id));
    guard.health = 0;
    EXPECT_FALSE(town.session->IsHostileActor(guard.id));
    EXPECT_FALSE(town.session->IsHostileActor(town.body));
    EXPECT_FALSE(town.session->IsHostileActor(999));

    for (const auto& [kind, hostile] : {std::pair{CreatureKind::Wolf, true}, std::pair{CreatureKind::Deer, false}}) {
        auto creature = std::make_unique<CreatureEntity>(PositionAtWorld(5.0, 5.0, 0.0f), WorldPosition{}, 0, 0.0f);
        // The reference is taken before the pointer is moved into the world, which owns the
        // creature from then on.
        CreatureEntity& added = *creature;
        town.session->world.AddEntity(std::move(creature));
        added.Bind(town.session->world, town.body, {}, SpawnProfile{}, 10);
        added.kind = kind;
        EXPECT_EQ(town.session->IsHostileActor(added.id), hostile);
        added.health = 0;
        EXPECT_FALSE(town.session->IsHostileActor(added.id));
    }

    guard.health = 30;
    EXPECT_TRUE(town.session->HostileActorTest()(guard.id));
    const auto ethereal = town.session->EtherealHostileTest(town.session->world);
    EXPECT_FALSE(ethereal(guard.id));
    // The test object made above reads the remaining ethereal time at each call, so it changes its
    // answer without being made again.
    town.session->signPower.etherealSeconds = 5.0f;
    EXPECT_TRUE(ethereal(guard.id));
    World elsewhere;
    // The ethereal time still runs and the guard is still hostile, so only the different world
    // makes this false.
    EXPECT_FALSE(town.session->EtherealHostileTest(elsewhere)(guard.id));
}

TEST(GameSessionConversation, AGuardOutOfHeightLeavesTheCaseAsItWas) {
    ServicesSession town;
    JailCases& jail = town.session->refinement.jail;
    jail.cases[kFaction] = {JailCaseState::Resisted, 2, 0, 1};
    HumanEntity& guard = town.Place(Guard(), 2.0, 1.5f);  // on a ledge: reached by the use ray, too high to talk
    guard.interactionOverride = [&town] { return town.session->blockHeld; };
    // Block is held and the guard would consent, so height is the only obstacle. The talk limits
    // must be checked before the case is touched, or a failed start would leave a demand open with
    // nobody to answer it.
    town.session->blockHeld = true;
    EXPECT_FALSE(town.session->BeginConversation(kGuard));
    EXPECT_EQ(town.session->statusMessage, "");  // reached, and refused silently
    EXPECT_EQ(jail.cases[kFaction].state, JailCaseState::Resisted);
    EXPECT_EQ(jail.pendingArrestCase, 0u);
    EXPECT_EQ(town.session->conversationPartner, 0u);
}

}  // namespace
}  // namespace vantrel
