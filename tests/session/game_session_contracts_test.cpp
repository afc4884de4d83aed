/*
 * Follows guild contracts from offer to payment, cancellation or refusal. GuildSession supplies a
 * guild leader and a player who is a member. The basement contract goes the whole way through the
 * session's own calls, while ActiveFort puts an accepted fort contract with its insignias straight
 * into the quest log. Talk chooses the partner, and with it what TurnInQuest does for the same
 * quest. Progress is spread over the quest itself, creatureStates for the dead, itemStore and the
 * inventory for proof, and factionStanding for reputation, so the tests check these together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "session/quests/contract_offers.h"
#include "sites/building/settlement_building.h"
#include "sites/dungeon/dungeon_world.h"
#include "tests/session/quest_town_fixture.h"
#include "tests/session/town_services_fixture.h"
#include "town/contracts/contract_templates.h"

namespace vantrel {
namespace {

using testing::QuestSession;

constexpr uint32_t kContractFighters = 2;

struct GuildSession : QuestSession {
    const HumanIdentity& giver;

    // The base class is built first, which is why its town and people can already be used to find
    // the giver.
    GuildSession() : giver(Person(town.guildHall, kRoleGuildLeader)) {
        session->factionStanding.joinedOrganisations.insert(kContractFighters);
    }

    // Gathers what the offer builders need, so a test can make a quest for a chosen site and
    // creature list without going through GenerateContractOffers.
    ContractContext Context() {
        return {giver, Settlements()->FindBuilding(giver.homeBuildingId), Settlements(), kContractFighters, 0};
    }

    // A fort contract of this guild's leader over `bandits`, accepted now,
    // with an insignia carried for each of `carried`.
    uint64_t ActiveFort(const std::vector<uint64_t>& bandits, const std::vector<uint64_t>& carried) {
        // 900 is just a site number. The quest is added and accepted in the log directly, not
        // through the session's AcceptQuest, so the bandit list is not read again from a dungeon.
        Quest quest = FortOffer(Context(), 900, bandits);
        std::string error;
        for (uint64_t bandit : carried) {
            const uint64_t proof = session->itemStore.Create(session->itemRegistry, "quest_proof", 1, error);
            // Restore takes the complete list, so the current entries are copied and the proof is
            // appended. Using the size as the slot number works because the slots are filled from
            // 0 without gaps.
            std::vector<InventoryEntry> slots = session->inventory.List();
            slots.push_back({static_cast<uint32_t>(slots.size()), proof});
            EXPECT_TRUE(session->inventory.Restore(slots, error)) << error;
            // Ties the insignia to the bandit it came from; proof is issued and paid per quest
            // through this map.
            quest.issuedProofs[proof] = bandit;
        }
        const uint64_t id = session->quests.Add(quest);
        EXPECT_TRUE(session->quests.Accept(id, {session->clock.day, session->clock.second}));
        return id;
    }
};

TEST(GameSessionContracts, SeniorTermsBeginAtReputationSix) {
    GuildSession guild;
    // One point below the senior limit: the pay is 35, and at 6 it is 65.
    guild.session->factionStanding.organisationReputation[kContractFighters] = 5;
    std::vector<Quest> offers = GenerateContractOffers(*guild.session, guild.giver);
    ASSERT_FALSE(offers.empty());
    EXPECT_EQ(offers[0].templateId, "guild_basement");
    EXPECT_EQ(offers[0].reward, 35u);
    EXPECT_EQ(offers[0].seniorTerms, 0u);
    // Asked again with nothing changed, the same offers.
    EXPECT_EQ(GenerateContractOffers(*guild.session, guild.giver), offers);

    guild.session->factionStanding.organisationReputation[kContractFighters] = 6;
    offers = GenerateContractOffers(*guild.session, guild.giver);
    ASSERT_FALSE(offers.empty());
    EXPECT_EQ(offers[0].reward, 65u);
    EXPECT_EQ(offers[0].seniorTerms, 1u);
    // Senior terms change the job as well as the pay, as the description shows.
    EXPECT_NE(offers[0].description.find("A skeleton warrior is in the basement."), std::string::npos);

    // Reputation is still 6 here, so membership alone decides that there are no offers.
    guild.session->factionStanding.joinedOrganisations.clear();
    EXPECT_TRUE(GenerateContractOffers(*guild.session, guild.giver).empty());
}

TEST(GameSessionContracts, TheBasementContractRunsFromOfferToReward) {
    GuildSession guild;
    // Offers come from the current conversation partner, so the talk has to come before the
    // refresh.
    guild.Talk(guild.giver);
    const std::vector<uint64_t> offers = guild.session->RefreshQuestOffers();
    ASSERT_FALSE(offers.empty());
    const uint64_t id = offers[0];
    ASSERT_TRUE(guild.session->AcceptQuest(id)) << guild.session->statusMessage;
    EXPECT_EQ(guild.session->statusMessage,
              "Contract accepted. Deadline: 30 days. Its marked target does not unlock fast travel.");
    const Quest& quest = *guild.session->quests.Find(id);
    // The key follows from the quest id, the world seed and the building, so the test can work it
    // out without entering the basement.
    const uint64_t creature = BasementCreatureKey(id, guild.session->seed, quest.targetId);
    EXPECT_EQ(quest.designatedCreatures, std::vector<uint64_t>{creature});
    EXPECT_TRUE(guild.session->HasActiveBasementContract(quest.targetId));
    EXPECT_EQ(guild.session->QuestMarkerPosition(quest), guild.Settlements()->FindBuilding(quest.targetId)->position);

    // The contract has to go in order: kill the creature, hear the resident's thanks, then report
    // to the guild. Each turn-in made too early is refused with the step that is still open.
    EXPECT_FALSE(guild.session->TurnInQuest(id));
    EXPECT_EQ(guild.session->statusMessage, "The designated basement creature is still alive.");
    guild.session->creatureStates[creature].health = 0;
    // The creature is dead, but the player is still with the giver and the resident has not yet
    // been visited.
    EXPECT_FALSE(guild.session->TurnInQuest(id));
    EXPECT_EQ(guild.session->statusMessage, "Speak to the resident after the kill and receive their thanks first.");

    const uint64_t resident = quest.contactId;
    guild.Talk(*guild.session->population->Find(resident));
    EXPECT_TRUE(guild.session->IsQuestWithPartner(quest));
    // The second visit succeeds with the same words but earns nothing more: reputation with the
    // resident ends at 2, not 4.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(guild.session->TurnInQuest(id));
        EXPECT_EQ(guild.session->statusMessage,
                  "Thank you! My home is safe again. Tell your guild representative that you have my gratitude.");
    }
    EXPECT_EQ(guild.session->factionStanding.personReputation[resident], 2);

    guild.Talk(guild.giver);
    // The same call that gave the thanks now pays, because the partner is the giver again.
    ASSERT_TRUE(guild.session->TurnInQuest(id)) << guild.session->statusMessage;
    EXPECT_EQ(guild.session->statusMessage, "Contract completed. +35 gold; giver reputation +3, organisation +2.");
    EXPECT_EQ(guild.session->economy.gold, 35u);
    EXPECT_EQ(guild.session->factionStanding.personReputation[guild.giver.id], 3);
    EXPECT_EQ(guild.session->OrganisationReputation(kContractFighters), 2);
    const Quest& done = *guild.session->quests.Find(id);
    EXPECT_EQ(done.state, QuestState::Completed);
    EXPECT_TRUE(done.rewardGranted);
    EXPECT_EQ(done.outcome, "Completed. Payment and reputation granted once.");
    EXPECT_FALSE(guild.session->HasActiveBasementContract(done.targetId));
}

TEST(GameSessionContracts, AFortPaysEachInsigniaOnceAndCompletesWhenAllArePaid) {
    GuildSession guild;
    guild.Talk(guild.giver);
    const std::vector<uint64_t> bandits = {11, 13, 15, 17, 19};
    // Two of five insignias are carried, so the first turn-in pays 2 times 8, or 16, and the
    // contract stays open.
    const uint64_t id = guild.ActiveFort(bandits, {11, 13});
    // An id that no quest has is simply refused.
    EXPECT_FALSE(guild.session->TurnInQuest(id + 1));
    ASSERT_TRUE(guild.session->TurnInQuest(id)) << guild.session->statusMessage;
    EXPECT_EQ(guild.session->statusMessage, "Proof accepted: +16 gold. The fort contract remains active.");
    EXPECT_EQ(guild.session->economy.gold, 16u);
    // Nothing new is carried since the last payment, so the same two bandits cannot be paid for
    // again.
    EXPECT_FALSE(guild.session->TurnInQuest(id));
    EXPECT_EQ(guild.session->statusMessage,
              "Bring unpaid insignias from the assigned fort. Clear every designated bandit and return all proof.");

    // The other three, after every bandit is dead.
    Quest& quest = *guild.session->quests.Find(id);
    std::string error;
    for (uint64_t bandit : {15, 17, 19}) {
        // Added to the running quest in the same way as in ActiveFort: item, inventory entry, then
        // the link to its bandit.
        const uint64_t proof = guild.session->itemStore.Create(guild.session->itemRegistry, "quest_proof", 1, error);
        std::vector<InventoryEntry> slots = guild.session->inventory.List();
        slots.push_back({static_cast<uint32_t>(slots.size()), proof});
        ASSERT_TRUE(guild.session->inventory.Restore(slots, error));
        quest.issuedProofs[proof] = bandit;
    }
    for (uint64_t bandit : bandits) guild.session->creatureStates[bandit].health = 0;
    ASSERT_TRUE(guild.session->TurnInQuest(id)) << guild.session->statusMessage;
    // The message names only this last payment of 3 times 8; with the earlier 16 the contract has
    // paid 40 in all.
    EXPECT_EQ(guild.session->statusMessage, "Contract completed. +24 gold; giver reputation +3, organisation +2.");
    EXPECT_EQ(guild.session->economy.gold, 40u);
    EXPECT_EQ(guild.session->quests.Find(id)->proofPaid, 40u);
    // Paid insignias are taken away, so none of the five is left.
    EXPECT_TRUE(guild.session->inventory.List().empty());
}

TEST(GameSessionContracts, AGoldCappedTurnInChangesNothing) {
    GuildSession guild;
    guild.Talk(guild.giver);
    const uint64_t id = guild.ActiveFort({11, 13}, {11});
    // One insignia is worth 8, which would bring the purse to 1,000,000,003 and over the limit.
    guild.session->economy.gold = 999'999'995;
    const std::vector<InventoryEntry> before = guild.session->inventory.List();
    EXPECT_FALSE(guild.session->TurnInQuest(id));
    EXPECT_EQ(guild.session->statusMessage, "Gold limit reached. Nothing transferred.");
    EXPECT_EQ(guild.session->inventory.List(), before);
    // The proof is not marked as paid, so it can still be handed in once there is room for the
    // gold.
    EXPECT_TRUE(guild.session->quests.Find(id)->paidProofs.empty());
}

TEST(GameSessionContracts, CancellingAContractCostsGiverAndGuildOneAndRemovesItsProof) {
    GuildSession guild;
    guild.Talk(guild.giver);
    const uint64_t id = guild.ActiveFort({11, 13}, {11});
    // The id is noted before the cancellation, so that the store can be asked for the item
    // afterwards.
    const uint64_t proof = guild.session->quests.Find(id)->issuedProofs.begin()->first;
    ASSERT_TRUE(guild.session->CancelQuest(id));
    EXPECT_EQ(guild.session->statusMessage,
              "Contract cancelled. No further proof will be issued. Reputation penalty: 1.");
    EXPECT_EQ(guild.session->factionStanding.personReputation[guild.giver.id], -1);
    EXPECT_EQ(guild.session->OrganisationReputation(kContractFighters), -1);
    EXPECT_EQ(guild.session->itemStore.Find(proof), nullptr);
    EXPECT_EQ(guild.session->quests.Find(id)->state, QuestState::Failed);
    // The quest has already failed, so the expiry pass must not take a second point.
    guild.session->ExpireQuests();
    EXPECT_EQ(guild.session->OrganisationReputation(kContractFighters), -1);
}

TEST(GameSessionContracts, AcceptingADungeonContractDropsTheDeadAndPlacesTheRelic) {
    GuildSession guild;
    GameSession& s = *guild.session;
    const DungeonSite& site = testing::InstallDungeon(s);
    guild.Talk(guild.giver);

    // Offered over two keys, accepted over the site's living encounters as
    // they are now: the two killed since are dropped.
    const std::vector<uint64_t> living = LivingEncounterKeys(s, site);
    // The test uses the first three keys by index.
    ASSERT_GE(living.size(), 3u);
    Quest fort = FortOffer(guild.Context(), site.id, {living[0], living[1]});
    const uint64_t fortId = s.quests.Add(fort);
    s.creatureStates[living[0]].health = 0;
    s.creatureStates[living[2]].health = 0;
    std::vector<uint64_t> expected = living;
    // The later index goes first: erasing the front would move the third key to index 1, and the
    // wrong one would be removed.
    expected.erase(expected.begin() + 2);
    expected.erase(expected.begin());
    ASSERT_TRUE(s.AcceptQuest(fortId)) << s.statusMessage;
    // Acceptance replaces the offered pair with the living of the whole site. Keys 0 and 2 are
    // out, key 1 stays, and those from index 3 on are added although the offer did not name them.
    EXPECT_EQ(s.quests.Find(fortId)->designatedCreatures, expected);
    // The reward is worked out again from the new list: with six encounters, four stay and the pay
    // is 32.
    EXPECT_EQ(s.quests.Find(fortId)->reward, 8u * expected.size());
    EXPECT_EQ(s.refinement.dungeonVisits.at(site.id).time, -1.0);
    EXPECT_TRUE(s.refinement.contractSiteRenewals.contains(fortId));

    // A second contract on the same site waits; a cleared site is refused.
    Quest relic = RelicOffer(guild.Context(), site.id, living);
    relic.giverId = guild.giver.id;
    const uint64_t relicId = s.quests.Add(relic);
    EXPECT_FALSE(s.AcceptQuest(relicId));
    EXPECT_EQ(s.statusMessage, "That site already has an active assignment.");
    // Frees the site by hand, so the next refusal can only come from the cleared dungeon.
    s.quests.Find(fortId)->state = QuestState::Completed;
    for (const uint64_t key : living) s.creatureStates[key].health = 0;
    EXPECT_FALSE(s.AcceptQuest(relicId));
    EXPECT_EQ(s.statusMessage, "This site is already cleared. Request another job.");
    // A refusal leaves the offer open, and the same id is accepted further down.
    EXPECT_EQ(s.quests.Find(relicId)->state, QuestState::Offered);

    // One creature back alive is enough for the site to count, and it becomes the only designated
    // one.
    s.creatureStates[living.back()].health = 5;
    ASSERT_TRUE(s.AcceptQuest(relicId)) << s.statusMessage;
    const Quest& accepted = *s.quests.Find(relicId);
    EXPECT_EQ(accepted.designatedCreatures, std::vector<uint64_t>{living.back()});
    EXPECT_TRUE(accepted.objectIssued);
    // Accepting creates the relic item and lays it in the dungeon as a world item under the same
    // id; the player still has to fetch it.
    ASSERT_NE(accepted.boundItemId, 0u);
    EXPECT_EQ(s.itemStore.Find(accepted.boundItemId)->definitionId, "quest_relic");
    EXPECT_EQ(s.worldItems.at(accepted.boundItemId).spaceKey, site.id);
    EXPECT_EQ(s.QuestMarkerPosition(accepted), site.position);
}

TEST(GameSessionContracts, SitesWithinSixThousandUnitsNearestFirst) {
    GuildSession guild;
    const DungeonSite& site = testing::InstallDungeon(*guild.session);
    SettlementBuilding hall;
    // The limit is exclusive: 5999.9 is in reach, 6000.0 is not. The hall is moved along x alone,
    // so the offset is the whole distance.
    const struct {
        double offset;
        bool kept;
    } cases[] = {{0.0, true}, {5999.9, true}, {6000.0, false}, {7000.0, false}};
    for (const auto& c : cases) {
        hall.position = WorldPosition::FromWorldXZ(site.position.WorldX() + c.offset, site.position.WorldZ());
        EXPECT_EQ(NearbyDungeonSites(*guild.session, hall, site.kind).size(), c.kept ? 1u : 0u) << c.offset;
    }
    hall.position = site.position;
    // Picks a kind that differs from the site's own, whichever that is, so the kind filter is
    // tested at distance 0.
    const DungeonKind other = site.kind == DungeonKind::Cave ? DungeonKind::Mine : DungeonKind::Cave;
    EXPECT_TRUE(NearbyDungeonSites(*guild.session, hall, other).empty());
    guild.ActiveFort({1}, {});
    // ActiveFort aims at site 900, so the new quest, last in the log, is pointed at the real
    // dungeon. A site with an active contract is left out although kind and distance fit.
    guild.session->quests.quests.back().targetId = site.id;
    EXPECT_TRUE(NearbyDungeonSites(*guild.session, hall, site.kind).empty());
}

}  // namespace
}  // namespace vantrel
