// Travel destinations, discovery and journey quotes of the session.
#include <algorithm>

#include "core/world/creature_hooks.h"
#include "session/game_session.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr float kDiscoveryInterval = 0.5f;  // seconds between discovery checks
constexpr float kDiscoveryNoticeSeconds = 4.0f;
constexpr double kCombatReach = 35.0;            // fighting creatures this near forbid a journey
constexpr double kAlreadyHereReach = 35.0;       // from the arrival point
constexpr double kAlreadyInCityReach = 100.0;    // from a city's site position
constexpr double kAlreadyInVillageReach = 65.0;  // from a village's site position

// Creature behaviour states that mean a fight: pursue, attack, cast.
bool IsFighting(int32_t state) {
    return state >= 6 && state <= 8;
}

// Boats go only to ports and carriages only to carriage stops. Walking, like any other mode value,
// admits every destination.
bool AdmittedByMode(const TravelDestination& destination, int32_t mode) {
    if (mode == kTravelBoat) return destination.kind == kDestinationPort;
    if (mode == kTravelCarriage) return destination.kind == kDestinationCarriageStop;
    return true;
}

}  // namespace

void GameSession::BuildTravelDestinations(const SavedGame& saved, bool newGame) {
    if (!civilisationActive) return;
    travelDestinations = BuildTravelDestinationList(*GetWorldSites(), GetMacroWorld());

    const DiscoveryRecord& record = saved.refinement.discovery;
    const Entity* body = world.FindEntity(playerId);
    // Without a player body in the world, the saved position stands in, so discoveries can still
    // be restored.
    const WorldPosition player = body != nullptr ? body->position : saved.playerPosition;
    discoveredDestinations =
        RestoredDiscoveries(travelDestinations, record.discovered, record.seed, seed, newGame, player);
}

void GameSession::DiscoverNearbyDestinations(float dt) {
    if (!civilisationActive || CurrentSpace().first != kSpaceOutdoors) return;
    // Time adds up only while the player is outdoors in a world with civilisation. The timer
    // restarts from zero instead of keeping the excess, so one long frame causes a single check,
    // not several.
    discoveryTimer += dt;
    if (discoveryTimer < kDiscoveryInterval) return;
    discoveryTimer = 0.0f;
    const Entity* body = world.FindEntity(playerId);
    if (body == nullptr) return;
    for (const TravelDestination& destination : travelDestinations) {
        if (discoveredDestinations.contains(destination.id)) continue;
        if (WorldPosition::PlanarDistance(body->position, destination.sitePosition) >=
            DiscoveryRadius(destination.kind))
            continue;
        // The scan goes on after a find, so one check can discover several places. Each is
        // recorded, but the notice names only the last of them.
        discoveredDestinations.insert(destination.id);
        statusMessage = "Discovered: " + destination.name;
        statusTimer = kDiscoveryNoticeSeconds;
    }
}

WorldPosition GameSession::OutdoorPlayerPosition() const {
    const Entity* body = world.FindEntity(playerId);
    return body != nullptr ? body->position : outdoorPosition;
}

const TravelDestination* GameSession::FindTravelDestination(uint64_t id) const {
    // Searched from the back, so if two entries shared an id the later one would win. The result
    // points into travelDestinations and must not be kept across a rebuild of that list.
    for (auto it = travelDestinations.rbegin(); it != travelDestinations.rend(); ++it) {
        if (it->id == id) return &*it;
    }
    return nullptr;
}

bool GameSession::CombatNear(const WorldPosition& p) const {
    for (const std::unique_ptr<Entity>& entity : world.Entities()) {
        if (entity == nullptr || entity->retired || entity->type != EntityType::Creature) continue;
        const auto* creature = dynamic_cast<const CreatureStateHooks*>(entity.get());
        if (creature == nullptr || !creature->IsAlive() || !IsFighting(creature->BehaviourState())) continue;
        // The distance is planar, so height is ignored: a fighting creature far below the player
        // still counts. One at exactly 35 does not.
        if (WorldPosition::PlanarDistance(creature->position, p) < kCombatReach) return true;
    }
    return false;
}

bool GameSession::TravelOperatorSettlement(int32_t service, int32_t& settlement) const {
    // The operator must still be someone the player is talking to: in reach,
    // alive and not fighting, as every other service asks.
    const HumanIdentity* partner = ConversationPartner();
    if (partner == nullptr) return false;
    // settlement is written only on success; on failure the caller's value stays as it was.
    if (std::find(partner->services.begin(), partner->services.end(), service) == partner->services.end()) return false;
    settlement = partner->settlementIndex;
    return true;
}

// Runs the checks from the player's own state to the destination and then the means of travel,
// stopping at the first failure with its reason. quote is written only when every check passes,
// and reason is then cleared.
bool GameSession::QuoteJourney(uint64_t destinationId, int32_t mode, TravelQuote& quote, std::string& reason) {
    const Entity* body = world.FindEntity(playerId);
    if (vitals.health <= 0 || CurrentSpace().first != kSpaceOutdoors || body == nullptr) {
        reason = "Travel requires a living player outdoors.";
        return false;
    }
    if (horse.mounted) {
        reason = "Dismount before travelling. Your horse remains where you leave it.";
        return false;
    }
    const WorldPosition& here = body->position;
    if (CombatNear(here)) {
        reason = "Travel unavailable during nearby combat.";
        return false;
    }
    const TravelDestination* destination = FindTravelDestination(destinationId);
    if (destination == nullptr) {
        reason = "Destination no longer exists.";
        return false;
    }
    const double toSite = WorldPosition::PlanarDistance(here, destination->sitePosition);
    const double toArrival = WorldPosition::PlanarDistance(here, destination->arrivalPoint);
    // Cities and villages are also tested against their site position, since the arrival point may
    // lie off to one side. A player 50 from a city's arrival point and 90 from its site fails the
    // first test (50 is not under 35) but is still in the city (90 is under 100). Other kinds use
    // the arrival point alone.
    if (toArrival < kAlreadyHereReach || (destination->kind == kDestinationCity && toSite < kAlreadyInCityReach) ||
        (destination->kind == kDestinationVillage && toSite < kAlreadyInVillageReach)) {
        reason = "You are already here.";
        return false;
    }

    // Walking keeps this straight planar distance. For paid travel PaidRouteDistance receives it
    // along with reason, and the quote is made from whatever distance holds afterwards.
    double distance = toArrival;
    if (mode != kTravelWalking) {
        // Any mode other than walking or boat is treated as a carriage here.
        const int32_t service = mode == kTravelBoat ? kServiceBoatTravel : kServiceCarriageTravel;
        int32_t operatorSettlement = -1;
        if (!TravelOperatorSettlement(service, operatorSettlement)) {
            reason = "Transport operator unavailable.";
            return false;
        }
        if (!PaidRouteDistance(*GetWorldSites(), GetMacroWorld(), operatorSettlement, *destination, mode, distance,
                               reason)) {
            return false;
        }
    } else if (!discoveredDestinations.contains(destination->id)) {
        reason = "Discover this location before fast travel.";
        return false;
    }
    quote = MakeTravelQuote(*destination, mode, distance);
    reason.clear();
    return true;
}

// Every candidate goes through QuoteJourney, so the list follows the same rules as a single quote.
// A player who is dead, indoors, mounted or near combat therefore gets an empty list. The reasons
// are dropped.
std::vector<TravelQuote> GameSession::ListTravelOptions(int32_t mode) {
    std::vector<TravelQuote> quotes;
    for (const TravelDestination& destination : travelDestinations) {
        if (!AdmittedByMode(destination, mode)) continue;
        TravelQuote quote;
        std::string reason;
        if (QuoteJourney(destination.id, mode, quote, reason)) quotes.push_back(std::move(quote));
    }
    return NearestTravelOptions(std::move(quotes));
}

// Applies the seconds a journey took to lasting frost and burn conditions in one step, in place of
// frame by frame updates.
void GameSession::CatchUpVitalsAfterJourney(uint64_t seconds) {
    const auto s = static_cast<float>(seconds);
    for (auto it = actorVitals.begin(); it != actorVitals.end();) {
        ActorCondition& condition = it->second;
        // Burning harms only for as long as it lasts: with 4 seconds left and a journey of 600,
        // just 4 seconds count.
        const float burnt = std::min(condition.burnSeconds, s);
        // Damage goes to the stored creature record only when the key has no live entity. The
        // timers below run down in either case.
        if (LiveEntityForKey(it->first) == 0 && burnt > 0.0f) {
            const auto record = creatureStates.find(it->first);
            if (record != creatureStates.end()) {
                int32_t& health = record->second.health;
                // Three health a second plus the carried fraction, cut to a whole number: 4
                // seconds with a remainder of 0.5 gives 12.5, so 12 health is lost. The result is
                // held at 0 or above.
                health -= static_cast<int32_t>(burnt * 3.0f + condition.burnRemainder);
                if (health < 1) health = 0;
            }
        }
        condition.frostSeconds = std::max(0.0f, condition.frostSeconds - s);
        condition.burnSeconds = std::max(0.0f, condition.burnSeconds - s);
        if (condition.IsDefault()) {
            // erase returns the next entry, so the loop must not advance the iterator again on
            // this path.
            it = actorVitals.erase(it);
        } else {
            ++it;
        }
    }
}

bool GameSession::IslandsLinkedByPorts(int32_t a, int32_t b) {
    return PortsLinkIslands(*GetWorldSites(), GetMacroWorld(), a, b);
}

}  // namespace vantrel
