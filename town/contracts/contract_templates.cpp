/*
 * Builds the offers for organisation contracts as plain Quest values; numbering and accepting them
 * is the quest log's work. Each builder starts from BeginContractOffer, which makes the giver the
 * recipient as well, then sets what differs by kind and ends with AddReturnStage. The order inside
 * a builder matters, because the descriptions read names, pay and rewards already written to the
 * quest.
 */
#include "town/contracts/contract_templates.h"

#include <algorithm>

#include "core/math/hash.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {

namespace {

// Mixed into the basement key so that the same three numbers hashed with another tag give another
// result.
constexpr uint64_t kTagBasement = TagValue("BASEMENT");

}  // namespace

uint64_t BasementCreatureKey(uint64_t questId, uint64_t worldSeed, uint64_t houseId) {
    // The quest id is hashed before the others are mixed in, so swapping it with the seed or the
    // house gives a different input. Setting the low bit turns a hash of 6 into 7 and leaves 7 as
    // it is.
    return HashMix64(HashMix64(questId) ^ worldSeed ^ houseId ^ kTagBasement) | 1;
}

std::string SettlementNameAt(const SettlementWorld& settlements, int32_t index) {
    // With three settlements, index 2 is the last to give a name; -1 and 3 both give an empty one,
    // which then goes into the offer's text as it is.
    if (index < 0 || static_cast<size_t>(index) >= settlements.settlements.size()) return {};
    return settlements.settlements[static_cast<size_t>(index)].name;
}

// Leaves the id at 0 for QuestLog::Add to assign, and the stages empty, so the quest can't be
// completed until a stage is appended. The context's two pointers are followed without a test.
Quest BeginContractOffer(const ContractContext& context, uint32_t kind, const std::string& templateId,
                         const std::string& title) {
    Quest quest;
    quest.kind = kind;
    quest.templateId = templateId;
    quest.title = title;
    quest.organisation = context.organisation;
    quest.seniorTerms = context.seniorTerms;
    quest.scope = QuestScope::Organisation;
    quest.giverId = context.giver.id;
    quest.giverBuildingId = context.giver.homeBuildingId;
    quest.giverSettlementId = context.giver.settlementIdentity;
    quest.giverName = context.giver.fullName;
    quest.giverBuildingName = context.building->DisplayName();
    quest.recipientName = quest.giverName;
    quest.recipientBuildingName = quest.giverBuildingName;
    // The name is looked up by the giver's index in the settlement list, while the id stored above
    // is the settlement's identity; the two numbers are not interchangeable.
    quest.settlementName = SettlementNameAt(*context.settlements, context.giver.settlementIndex);
    return quest;
}

void AddReturnStage(Quest& quest, const ContractContext& context, const std::string& itemId, uint32_t quantity) {
    // The inner braces fill QuestObjective by position, so its fields can't be reordered without
    // changing this line. The 0 is the carried item: nothing is handed out for a gather objective,
    // so FailForSoldItem never matches it.
    quest.stages.push_back({"Complete the assignment and return to " + context.giver.fullName,
                            {{kObjectiveGather, context.giver.id, context.giver.homeBuildingId,
                              context.giver.settlementIdentity, itemId, quantity, 0, false}}});
}

// The resident becomes the contact, while the only objective still names the giver. That is why
// ActiveQuestsInvolving also looks at the contact. The settlement named in the text is the
// giver's, so the house should stand there too.
Quest BasementOffer(const ContractContext& context, const HumanIdentity& resident, const SettlementBuilding& house) {
    const bool senior = context.seniorTerms == 1;
    Quest quest = BeginContractOffer(context, kContractGuildBasement, "guild_basement",
                                     "A Monster Below " + resident.surname + "'s Home");
    quest.targetId = house.id;
    quest.contactId = resident.id;
    quest.recipientName = resident.fullName;
    quest.recipientBuildingName = house.DisplayName();
    quest.reward = senior ? 65 : 35;
    // Must follow the two recipient names above; before them it would send the player to the
    // giver.
    quest.description = "Visit " + quest.recipientName + " at " + quest.recipientBuildingName + " in " +
                        quest.settlementName + ". A " + (senior ? "skeleton warrior" : "rat") +
                        " is in the basement. You have authorised house access for this assignment, not ownership "
                        "of its belongings. Ask the resident about it, clear the basement, receive their thanks, "
                        "then return to me.";
    AddReturnStage(quest, context, "quest_proof", 1);
    return quest;
}

// The keys are copied as passed and must be nonzero, unique and at most 512 to satisfy
// ContractFieldsValid.
Quest FortOffer(const ContractContext& context, uint64_t fortId, const std::vector<uint64_t>& livingBandits) {
    Quest quest = BeginContractOffer(context, kContractGuildFort, "guild_fort", "Bandit Fort Insignias");
    quest.targetId = fortId;
    quest.designatedCreatures = livingBandits;
    quest.proofPay = context.seniorTerms == 1 ? 12 : 8;
    // The total if every insignia is handed in: seven bandits give 56 gold, or 84 on senior terms.
    // It needs `proofPay` set first.
    quest.reward = livingBandits.size() * quest.proofPay;
    quest.recipientBuildingName = "Bandit Fort";
    quest.description = "Clear the marked bandit fort. Its " + std::to_string(livingBandits.size()) +
                        " living bandits wear stamped iron insignias. Only insignias taken from these bandits after "
                        "acceptance count. I pay " +
                        std::to_string(quest.proofPay) +
                        " gold per insignia; partial hand-ins are welcome. Return all proof after clearing the fort "
                        "for recognition.";
    AddReturnStage(quest, context, "quest_proof", 1);
    return quest;
}

bool ReagentOffer(const ContractContext& context, const std::string& itemId, const std::string& itemName,
                  uint32_t available, uint64_t seed, Quest& offer) {
    const bool senior = context.seniorTerms == 1;
    // On ordinary terms seed 7 asks for 2 + 1 = 3; with only 2 available the count drops to 2 and
    // the reward becomes 5 * 2 + 12 = 22 gold.
    const uint32_t count = std::min<uint32_t>((senior ? 5 : 2) + static_cast<uint32_t>(seed & 1), available);
    // Leaves before `offer` is touched, so on false the caller's quest keeps its old content.
    if (count == 0) return false;
    const std::string number = std::to_string(count);
    offer = BeginContractOffer(context, kContractGuildReagents, "guild_reagents", "Collect " + number + " " + itemName);
    offer.reward = (senior ? 8 : 5) * count + 12;
    offer.description = "Bring " + number + " " + itemName +
                        " for our study of the bindings that animate undead. Skeletons yield bonemeal; spectral "
                        "undead yield ectoplasm. Existing supplies are welcome. Surplus remains yours.";
    AddReturnStage(offer, context, itemId, count);
    return true;
}

// Islands are not compared here: the caller must pick a holder on another one for the text to be
// true. The quest's settlement name stays the giver's; the holder's is looked up only for the
// description.
Quest ResearchOffer(const ContractContext& context, const HumanIdentity& holder, const SettlementBuilding& holderHome) {
    Quest quest = BeginContractOffer(context, kContractGuildResearch, "guild_research", "Research Across the Sea");
    quest.targetId = holderHome.id;
    quest.contactId = holder.id;
    quest.recipientName = holder.fullName;
    quest.recipientBuildingName = holderHome.DisplayName();
    quest.reward = context.seniorTerms == 1 ? 220 : 150;
    quest.description = "Travel by the connected ports to " +
                        SettlementNameAt(*context.settlements, holder.settlementIndex) +
                        ", on a different island. Meet " + quest.recipientName + " at " + quest.recipientBuildingName +
                        " and ask for the sealed research papers. Return the original papers to me. The quoted "
                        "reward is " +
                        std::to_string(quest.reward) + " gold.";
    AddReturnStage(quest, context, "quest_papers", 1);
    return quest;
}

Quest FlowerOffer(const ContractContext& context, const std::string& flowerId, const std::string& flowerName,
                  uint32_t available) {
    const bool senior = context.seniorTerms == 1;
    // The template argument is needed because the chosen number is an int and `available` is
    // unsigned. Senior terms with 3 available give 3 flowers and 5 * 3 + 10 = 25 gold. There is no
    // refusal for 0 as in ReagentOffer, so the caller has to keep to the stated minimum.
    const uint32_t count = std::min<uint32_t>(senior ? 5 : 2, available);
    Quest quest = BeginContractOffer(context, kContractTempleFlowers, "temple_flowers", "Offering: " + flowerName);
    quest.reward = (senior ? 5 : 3) * count + 10;
    quest.description = "Bring " + std::to_string(count) + " " + flowerName + " for the altar of " +
                        context.building->DisplayName() +
                        ". Gather this exact species and blossom colour in the surrounding countryside. Other "
                        "colours will not serve this offering.";
    AddReturnStage(quest, context, flowerId, count);
    return quest;
}

Quest RelicOffer(const ContractContext& context, uint64_t cryptId, const std::vector<uint64_t>& livingUndead) {
    Quest quest = BeginContractOffer(context, kContractTempleRelic, "temple_relic", "Recover the Shrine Reliquary");
    quest.targetId = cryptId;
    quest.designatedCreatures = livingUndead;
    // Ten undead give 4 * 10 + 60 = 100 gold, or 140 on senior terms. `proofPay` stays 0, unlike
    // in a fort contract: the undead raise the reward but carry no pay of their own.
    quest.reward = 4 * livingUndead.size() + (context.seniorTerms == 1 ? 100 : 60);
    quest.recipientBuildingName = "Crypt";
    quest.description = "For " + context.building->DisplayName() + ", cleanse the marked crypt of its " +
                        std::to_string(livingUndead.size()) +
                        " remaining undead and recover our shrine reliquary from its final chamber. Bring the "
                        "original relic back to me; cleansing alone is not enough.";
    AddReturnStage(quest, context, "quest_relic", 1);
    return quest;
}

}  // namespace vantrel
