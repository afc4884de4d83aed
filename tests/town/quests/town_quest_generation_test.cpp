/*
 * Runs town-quest generation over small hand-built populations and compares the offers and the
 * rejection lines with exact expected values. Tests add people to a QuestTownPeople, take or edit
 * the default request for a giver, and go through Generate, which gathers both results of a run.
 * Who is staff, who is alive, which settlement they live in and which society they belong to
 * decide the recipient, so the tests vary these one at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/rules/item_test_support.h"
#include "tests/town/quests/town_quest_fixture.h"
#include "town/quests/town_quest_generation.h"

namespace vantrel {
namespace {

using testing::GameItems;
using testing::QuestTownPeople;

// Both results of one run; rejections keep the order in which they were reported.
struct Generated {
    std::vector<Quest> quests;
    std::vector<std::string> rejections;
};

// The defaults are the game's item catalogue, seed 99 and everybody alive, so a test names just
// what it changes. The rejection callback writes to the local run by reference and is therefore
// valid only until this function returns.
Generated Generate(
    const QuestTownPeople& town, const HumanIdentity& giver, const TownQuestRequest& request,
    const ItemRegistry& items = GameItems(), uint64_t seed = 99,
    std::function<bool(uint64_t)> alive = [](uint64_t) { return true; }) {
    Generated run;
    run.quests = GenerateTownQuests(giver, town.people, *town.world, items, request, seed, alive,
                                    [&run](const std::string& line) { run.rejections.push_back(line); });
    return run;
}

TEST(TownQuestGeneration, AnInnkeeperOffersADeliveryToTheOtherInnThenAGather) {
    QuestTownPeople town;
    const HumanIdentity& giver = town.Add(10, kRoleInnkeeper, town.innA);
    // The only other staff innkeeper in Millbrook, so the recipient is certain whatever the seed.
    town.Add(11, kRoleInnkeeper, town.innB);
    town.Add(12, kRoleInnkeeper, town.farInn, 1);  // another settlement: not a candidate
    const Generated run = Generate(town, giver, DefaultTownQuestRequest(giver));
    // An assertion rather than an expectation, because the lines below index both quests.
    ASSERT_EQ(run.quests.size(), 2u);
    EXPECT_TRUE(run.rejections.empty());

    const Quest& delivery = run.quests[0];
    EXPECT_EQ(delivery.templateId, "local_delivery");
    EXPECT_EQ(delivery.title, "Local Delivery");
    EXPECT_EQ(delivery.state, QuestState::Offered);
    EXPECT_EQ(delivery.giverName, "Person 10");
    EXPECT_EQ(delivery.settlementName, "Millbrook");
    EXPECT_EQ(delivery.recipientName, "Person 11");
    const std::string innB = town.world->FindBuilding(town.innB)->DisplayName();
    EXPECT_EQ(delivery.description, "Deliver the sealed parcel to Person 11 at " + innB + ".");
    EXPECT_EQ(delivery.reward, 8u);
    ASSERT_EQ(delivery.stages.size(), 1u);
    EXPECT_EQ(delivery.stages[0].text, "Deliver Parcel");
    // The recipient is named by person 11, the building innB and 111, the seed of Millbrook that
    // Add copied into settlementIdentity.
    EXPECT_EQ(delivery.stages[0].objectives[0],
              (QuestObjective{kObjectiveDeliver, 11, town.innB, 111, "quest_parcel", 1, 0, false}));

    const Quest& gather = run.quests[1];
    EXPECT_EQ(gather.templateId, "gather_resources");
    const QuestObjective& wanted = gather.stages[0].objectives[0];
    EXPECT_EQ(wanted.kind, kObjectiveGather);
    // A gather is handed in to its giver, so the objective's resident and the recipient's name
    // both point back to person 10.
    EXPECT_EQ(wanted.residentId, 10u);
    // Only the lower bound is checked, so the test does not depend on which resource or amount the
    // run picks.
    EXPECT_GE(wanted.quantity, 3u);
    EXPECT_EQ(gather.recipientName, "Person 10");
    EXPECT_EQ(gather.stages[0].text, "Return the requested resources");
}

// Half the value is rounded down before it is multiplied, and the bonus is 5. Hide of value 3
// gives 7 * 1 + 5 = 12, where rounding after multiplying would give 15; meat of value 10 gives 7 *
// 5 + 5 = 40.
TEST(TownQuestGeneration, GatherRewardIsCountTimesHalfTheValueAtLeastOneAndTheBonus) {
    // A registry of the test's own, with both values overridden before Freeze, so the expected
    // rewards do not move when the catalogue's prices change.
    ItemRegistry items = ItemRegistry::LoadCompiledDefaults();
    std::string error;
    ASSERT_TRUE(testing::ApplyItemsText(items, "[hide]\nvalue=3\n[meat]\nvalue=10\n", error)) << error;
    items.Freeze();
    QuestTownPeople town;
    const HumanIdentity& giver = town.Add(10, kRoleInnkeeper, town.innA);
    for (const auto& [item, reward] : {std::pair<std::string, uint64_t>{"hide", 12}, {"meat", 40}}) {
        TownQuestRequest request = DefaultTownQuestRequest(giver);
        request.templates = {"gather_resources"};
        // Equal lower and upper amounts fix the count at 7 whatever the seed.
        request.resources = {{item, 7, 7}};
        const Generated run = Generate(town, giver, request, items);
        ASSERT_EQ(run.quests.size(), 1u) << item;
        // The name is read from the registry because the title and description show the item's
        // name, not its id.
        const std::string name = items.Find(item)->name;
        EXPECT_EQ(run.quests[0].reward, reward) << item;
        EXPECT_EQ(run.quests[0].title, "Gather 7 " + name);
        EXPECT_EQ(run.quests[0].description, "Bring 7 " + name + " to Person 10.");
    }
}

TEST(TownQuestGeneration, RefusalsAreReportedByName) {
    QuestTownPeople town;
    const HumanIdentity& innkeeper = town.Add(10, kRoleInnkeeper, town.innA);
    const HumanIdentity& shopkeeper = town.Add(20, kRoleShopkeeper, town.shop);
    // Has the innkeeper role but a resident's post, so it can neither give quests nor receive the
    // parcel below.
    const HumanIdentity& resident = town.Add(21, kRoleInnkeeper, town.innB, 0, kPostResident);

    // The shopkeeper fails on role and the resident on post. Either way the run stops with one
    // general line instead of one line for each template.
    for (const HumanIdentity* giver : {&shopkeeper, &resident}) {
        const Generated run = Generate(town, *giver, DefaultTownQuestRequest(*giver));
        EXPECT_TRUE(run.quests.empty());
        EXPECT_EQ(run.rejections, std::vector<std::string>{"Quest generation rejected: source or scope unavailable"});
    }
    // Alone in town (the other innkeeper is not staff), the delivery fails
    // but the gather stands.
    Generated run = Generate(town, innkeeper, DefaultTownQuestRequest(innkeeper));
    ASSERT_EQ(run.quests.size(), 1u);
    EXPECT_EQ(run.quests[0].templateId, "gather_resources");
    EXPECT_EQ(run.rejections, std::vector<std::string>{"Quest generation rejected: Delivery: no second living, "
                                                       "accessible tavern in this settlement"});

    TownQuestRequest request = DefaultTownQuestRequest(innkeeper);
    request.templates = {"gather_resources", "hunt"};
    // Hide and meat are accepted at 7 to 7 in the reward test, so here it is the ranges, 0 to 5
    // and 3 to 11, that rule them out. The wolf hide has an ordinary range and is refused as an
    // item. All three cases share the same wording.
    request.resources = {{"hide", 0, 5}, {"meat", 3, 11}, {"wolf_hide", 3, 5}};
    run = Generate(town, innkeeper, request);
    EXPECT_TRUE(run.quests.empty());
    // Comparing the whole list also fixes the order: one line for each resource as requested, then
    // the unknown template, which is still reached after the gather has failed.
    EXPECT_EQ(run.rejections,
              (std::vector<std::string>{
                  "Quest generation rejected: Gather: requested resource is not currently obtainable: hide",
                  "Quest generation rejected: Gather: requested resource is not currently obtainable: meat",
                  "Quest generation rejected: Gather: requested resource is not currently obtainable: wolf_hide",
                  "Quest generation rejected: unknown template: hunt"}));

    // A dead recipient is no candidate.
    town.Add(11, kRoleInnkeeper, town.innB);
    // Person 11 is now staff at the second inn and would receive the parcel, but the predicate
    // reports that id as dead, so the single quest left is the gather.
    run = Generate(town, innkeeper, DefaultTownQuestRequest(innkeeper), GameItems(), 99,
                   [](uint64_t id) { return id != 11; });
    EXPECT_EQ(run.quests.size(), 1u);
}

// The contacts work for their society, whatever city each lives in: the
// parcel goes to a contact of the same society in another settlement.
TEST(TownQuestGeneration, ADiscreetContactSendsParcelsToItsSocietyAnywhereFor75Gold) {
    QuestTownPeople town;
    HumanIdentity& giver = town.Add(10, kRoleDiscreetContact, town.innA);
    // Two separate memberships: organisationId is the society and settlementFactionId the city's
    // faction. The recipient is matched on the first.
    giver.organisationId = 7001;
    giver.settlementFactionId = 500;
    town.Add(11, kRoleInnkeeper, town.innB);  // an innkeeper, but not of the society
    // Shares the giver's settlement and city faction 500 and differs only in society, so matching
    // on the city's faction would wrongly pick this person.
    HumanIdentity& stranger = town.Add(13, kRoleDiscreetContact, town.innB);  // the giver's city, another society
    stranger.organisationId = 7002;
    stranger.settlementFactionId = 500;
    HumanIdentity& member = town.Add(12, kRoleDiscreetContact, town.farInn, 1);  // another city's faction
    member.organisationId = 7001;
    member.settlementFactionId = 600;
    const TownQuestRequest request = DefaultTownQuestRequest(giver);
    // The scope follows from the giver's role; the test does not set it.
    EXPECT_EQ(request.scope, QuestScope::Faction);
    const Generated run = Generate(town, giver, request);
    ASSERT_EQ(run.quests.size(), 1u);
    const Quest& quest = run.quests[0];
    EXPECT_EQ(quest.title, "Discreet Delivery");
    EXPECT_EQ(quest.reward, 75u);
    // The quest records the society, 7001, not the city's faction, 500.
    EXPECT_EQ(quest.factionId, 7001u);
    EXPECT_EQ(quest.stages[0].objectives[0].residentId, 12u);
    EXPECT_EQ(quest.scope, QuestScope::Faction);
    const std::string farInn = town.world->FindBuilding(town.farInn)->DisplayName();
    // The settlement's name is added because the recipient lives elsewhere; the local delivery
    // above ends after the inn's name.
    EXPECT_EQ(quest.description, "Deliver the sealed parcel to Person 12 at " + farInn + " in Eastholm.");
}

// Five possible recipients, 11 to 15, leave a real choice to the seed. With a single candidate the
// delivery would match even if the pick were not repeatable.
TEST(TownQuestGeneration, TheSameSeedGivesTheSameOffers) {
    QuestTownPeople town;
    const HumanIdentity& giver = town.Add(10, kRoleInnkeeper, town.innA);
    for (uint64_t id = 11; id < 16; ++id) town.Add(id, kRoleInnkeeper, town.innB);
    EXPECT_EQ(Generate(town, giver, DefaultTownQuestRequest(giver), GameItems(), 5).quests,
              Generate(town, giver, DefaultTownQuestRequest(giver), GameItems(), 5).quests);
}

}  // namespace
}  // namespace vantrel
