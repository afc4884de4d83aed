/*
 * Opens, keeps up and ends a talk with one person, and answers what the player asks meanwhile.
 * BeginConversation stores the person's key in conversationPartner, and the answering methods go
 * back through ConversationPartner, which finds the body again and checks life, threat, height and
 * distance on each call. A talk can therefore lapse between two calls, so services, topics and
 * directions have an answer for having no partner. The pending arrest case in refinement.jail is
 * shared: BeginConversation sets it, ConversationGreeting reads it and EndDialogue dismisses it.
 */
#include <algorithm>
#include <cmath>

#include "actors/people/human_entity.h"
#include "core/world/sound_cue.h"
#include "session/game_session.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "town/services/conversation.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr double kInteractionReach = 2.5;
// Wider than the reach needed to open a talk, so a small step back afterwards does not end it.
constexpr double kPartnerReach = 3.5;
constexpr float kPartnerHeightGap = 1.5f;

bool IsFighting(uint32_t state) {
    return state == kHumanFlee || state == kHumanHit || state == kHumanPursue || state == kHumanAttack;
}

}  // namespace

const SettlementWorld* GameSession::Settlements() {
    return SettlementWorldOf(GetMacroWorld());
}

const SettlementBuilding* GameSession::HomeBuildingOf(const HumanIdentity& person) {
    const SettlementWorld* settlements = Settlements();
    return settlements == nullptr ? nullptr : settlements->FindBuilding(person.homeBuildingId);
}

// The day becomes a double before the product, so a long game is not held to an integer's range.
double GameSession::AbsoluteGameTime() const {
    return static_cast<double>(clock.day) * kSecondsPerDay + clock.second;
}

// Key 0 means no partner. The cast also gives null when the entity is gone or is not a human, so
// callers need one null test.
const HumanEntity* GameSession::PartnerBody() const {
    if (conversationPartner == 0) return nullptr;
    return dynamic_cast<const HumanEntity*>(CurrentWorld().FindEntity(LiveEntityForKey(conversationPartner)));
}

// Needs the view ray to hit the very entity the key stands for, then the fuller test of
// ConversationPartner. Open containers, beds and player actions are left alone until both have
// passed.
bool GameSession::BeginConversation(uint64_t key) {
    World& level = CurrentWorld();
    RayHit hit;
    const EntityID target = LiveEntityForKey(key);
    if (!level.FindInteractionTarget(ActivePlayerEntityId(), hit, kInteractionReach) || target == 0 ||
        hit.id != target) {
        return ShowErrorNotice("NPC out of reach");
    }
    // A guard of a faction the player has a case with demands arrest. Kept
    // to be put back when no conversation opens after all, so that no demand
    // is left open (or a resisted case softened) without anyone to answer.
    JailCases& jail = refinement.jail;
    const uint64_t pendingBefore = jail.pendingArrestCase;
    JailCase* confronted = nullptr;
    JailCaseState stateBefore = JailCaseState::Demanded;
    if (auto* person = dynamic_cast<HumanEntity*>(level.FindEntity(target)); person != nullptr && person->IsGuard()) {
        const uint64_t faction = person->identity.settlementFactionId;
        if (const auto it = jail.cases.find(faction); it != jail.cases.end()) {
            const bool resisting =
                it->second.state == JailCaseState::Resisted || it->second.state == JailCaseState::Escaped;
            // Leaves before anything is changed, so a resisted case stays resisted unless the
            // player holds block.
            if (resisting && !blockHeld) return ShowErrorNotice("Hold Block to surrender.");
            confronted = &it->second;
            stateBefore = it->second.state;
            it->second.state = JailCaseState::Demanded;
            jail.pendingArrestCase = faction;
            // The guard stops its pursuit to confront the player.
            person->attackClock = 0.0f;
            person->attackDuration = 0.0f;
            person->strikePending = false;
            // Has to come before the ConversationPartner check below, which turns down anyone in a
            // fighting state unless an interaction override holds.
            person->ResetScheduleState();
        }
    }
    remarks.Clear();
    // Set before the check because ConversationPartner reads this field. On failure it goes to 0,
    // not back to an earlier partner.
    conversationPartner = key;
    if (ConversationPartner() == nullptr) {
        conversationPartner = 0;
        if (confronted != nullptr) {
            confronted->state = stateBefore;
            jail.pendingArrestCase = pendingBefore;
        }
        return false;
    }
    CancelPlayerActions();
    CloseContainer();
    CloseBed();
    statusMessage.clear();
    return true;
}

uint32_t GameSession::OrganisationOf(const HumanIdentity& person) {
    return OrganisationServed(person, HomeBuildingOf(person));
}

const HumanIdentity* GameSession::ConversationPartner() const {
    const HumanEntity* person = PartnerBody();
    if (person == nullptr || person->health <= 0) return nullptr;
    // The override lifts the threat and fighting checks alone; health, height and distance still
    // count.
    const bool overridden = person->interactionOverride && person->interactionOverride();
    if (!overridden && (person->PlayerThreatNearby() || person->IsHostile() || IsFighting(person->HumanState()))) {
        return nullptr;
    }
    const Entity* body = CurrentWorld().FindEntity(ActivePlayerEntityId());
    if (body == nullptr) return nullptr;
    // The body's position is its eye; its y scale is the eye height.
    const float feet = body->position.localY - body->scale.y;
    // Written as a negated comparison so that a NaN height is refused too. With the eye at 11.75
    // and a scale of 1.75 the feet are at 10: a person at 11.25 passes, one at 11.5 does not.
    if (!(std::fabs(person->position.localY - feet) < kPartnerHeightGap)) return nullptr;
    if (!(WorldPosition::PlanarDistance(body->position, person->position) <= kPartnerReach)) return nullptr;
    return &person->identity;
}

std::vector<int32_t> GameSession::PartnerServices() {
    const HumanIdentity* partner = ConversationPartner();
    if (partner == nullptr) return {};
    return OfferedServices(*partner, HomeBuildingOf(*partner), factionStanding.joinedOrganisations);
}

bool GameSession::PartnerOffersService(int32_t service) {
    const std::vector<int32_t> services = PartnerServices();
    return std::find(services.begin(), services.end(), service) != services.end();
}

std::string GameSession::ConversationGreeting() {
    // An open arrest demand comes before the normal greeting, and before the partner is looked up.
    if (refinement.jail.pendingArrestCase != 0) return ArrestDemandText(refinement.jail.PendingFine());
    const HumanIdentity* partner = ConversationPartner();
    if (partner == nullptr) return "Conversation unavailable.";
    return GreetingText(*partner, HomeBuildingOf(*partner), factionStanding);
}

std::vector<uint64_t> GameSession::TopicBuildings(const std::string& topic) {
    const HumanIdentity* partner = ConversationPartner();
    // Without a partner the settlements count as null too, so the one test below also guards the
    // use of partner.
    const SettlementWorld* settlements = partner != nullptr ? Settlements() : nullptr;
    if (settlements == nullptr) return {};
    return TopicBuildingIds(*settlements, partner->settlementIndex, topic);
}

// A building of 0 means none was named: a single candidate is then taken, while two or more make
// the person ask back.
std::string GameSession::AskDirections(const std::string& topic, uint64_t building) {
    const HumanIdentity* partner = ConversationPartner();
    if (partner == nullptr) return "They cannot speak right now.";
    if (topic == "rumors") return PickTravellerRemark(seed, partner->id, remarks);
    const std::vector<uint64_t> candidates = TopicBuildings(topic);
    if (candidates.empty()) return "I don't know of one around here.";
    if (building == 0) {
        if (candidates.size() >= 2) return "Which place did you have in mind?";
        building = candidates.front();
    }
    // A named building must fit the topic; the lookup of its doorstep further down counts on this.
    if (std::find(candidates.begin(), candidates.end(), building) == candidates.end()) {
        return "I don't know of that place around here.";
    }
    // Cannot be null here, since TopicBuildings returns an empty list without a settlement world.
    const SettlementWorld& settlements = *Settlements();
    WorldPosition origin = partner->outdoorSpot;
    if (const HumanEntity* body = PartnerBody()) origin = body->position;
    if (CurrentSpace().first != kSpaceOutdoors) {
        // Inside, the way is told from the home building's door.
        if (const SettlementBuilding* home = settlements.FindBuilding(partner->homeBuildingId)) {
            if (home->id == building) return "You're already here.";
            origin = home->DoorstepPoint(0.0f);
        }
    }
    const WorldPosition target = settlements.FindBuilding(building)->DoorstepPoint(0.0f);
    if (WorldPosition::PlanarDistance(origin, target) < 1.0) return "It's right here.";
    return DirectionAnswer(building, partner->id, CompassIndex(origin, target));
}

// With the LAN hook set, the hook is told of the end and just the partner and trade offer are
// cleared here; the arrest demand and remarks stay as they are.
void GameSession::EndDialogue() {
    if (lanActionHook) {
        lanActionHook("end_dialogue", 0);
        conversationPartner = 0;
        tradeOffer = 0;
        return;
    }
    refinement.jail.DismissArrestDemand();
    conversationPartner = 0;
    tradeOffer = 0;
    remarks.Clear();
}

void GameSession::CloseBed() {
    if (lanActionHook) lanActionHook("close_bed", 0);
    bedInUse = 0;
}

// With the LAN hook set, openContainer is left unchanged here, unlike bedInUse in CloseBed.
// Without it, the sound plays just when something was open, so BeginConversation can call this at
// any time.
void GameSession::CloseContainer() {
    if (lanActionHook) {
        lanActionHook("close_container", 0);
        return;
    }
    if (openContainer != 0) CueSink("container.close");
    openContainer = 0;
}

}  // namespace vantrel
