/*
 * Carries out a time-skipping trip by building a second session instead of changing the running
 * one. The request is priced again and the purse checked, then the current state is captured as a
 * saved game, its position and stance are edited, and a new session is made from it. Time, vitals,
 * quests, arrival spot, payment and discoveries are settled on that new session. The running one
 * keeps its gold and clock, so a refusal costs the player nothing.
 */
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "town/travel/journey_arrival.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

float GroundAt(const World& level, const WorldPosition& p) { return level.groundHeight ? level.groundHeight(p) : 0.0f; }

}  // namespace

std::unique_ptr<GameSession> GameSession::Travel(const TravelQuote& quote, std::string& message) {
    if (!RosterCharacterIds().empty()) {
        message = "Time-skipping travel is unavailable in LAN play.";
        return nullptr;
    }
    // The quote was made earlier, so it is worked out again: had the player seen 50 gold and the
    // fare now be 60, the trip is refused instead of charged at a price never shown.
    TravelQuote fresh;
    if (!QuoteJourney(quote.destinationId, quote.mode, fresh, message)) return nullptr;
    if (fresh.price != quote.price || fresh.seconds != quote.seconds) {
        message = "Journey changed; choose it again.";
        return nullptr;
    }
    if (economy.gold < quote.price) {
        message = "Not enough gold.";
        return nullptr;
    }
    const TravelDestination* destination = FindTravelDestination(quote.destinationId);
    if (destination == nullptr) {
        message = "Destination no longer exists.";
        return nullptr;
    }

    SavedGame record;
    CaptureSavedGame(record);
    // A provisional height, no lower than the ground in the current world, to load the new session
    // with. The real spot is searched for below from the destination's own point.
    WorldPosition arrival = destination->arrivalPoint;
    arrival.localY = std::max(arrival.localY, GroundAt(world, arrival)) + kArrivalStandHeight;
    record.playerPosition = arrival;
    record.playerYaw = destination->arrivalYaw;
    record.playerPitch = 0.0f;
    record.spaceKind = kSpaceOutdoors;
    record.spaceId = 0;
    record.refinement.stance.sneaking = false;
    record.refinement.stance.eyeHeight = 1.65f;
    record.refinement.verticalSpeed = 0.0f;

    try {
        auto next = std::make_unique<GameSession>(objectDefinitions, record, logHook, itemRegistry, true, true, false);
        // Time passes before the arrival search, so the spot is judged after the skip. A return
        // from here on drops the new session with its unique_ptr.
        if (!next->SkipTime(quote.seconds)) {
            message = "Journey time cannot be advanced.";
            return nullptr;
        }
        next->CatchUpVitalsAfterJourney(quote.seconds);
        next->ExpireQuests();

        World& level = next->CurrentWorld();
        const EntityID body = next->ActivePlayerEntityId();
        ArrivalTerrain terrain;
        terrain.isResident = [&next](TileCoord tile) { return next->streamer.FindResidentTile(tile) != nullptr; };
        if (const MacroWorld* macro = next->macroWorld.get())
            terrain.waterLevel = [macro](const WorldPosition& p) { return macro->WaterLevel(p); };
        const std::optional<WorldPosition> found =
            FindJourneyArrival(level, body, destination->arrivalPoint, terrain);
        if (!found) {
            message = "No clear arrival point. Nothing was charged.";
            return nullptr;
        }
        const WorldPosition standing = *found;

        // The outdoor position and the body's own are held separately, so both are set.
        next->outdoorPosition = standing;
        if (Entity* player = level.FindEntity(body)) {
            WorldPosition moved = standing;
            if (moved.Normalize()) player->SetPosition(moved);
        }
        next->CancelPlayerActions();
        next->locomotion.verticalSpeed = 0.0f;
        // Charged on the copied purse, after the last check that can refuse the trip.
        next->economy.gold -= quote.price;
        next->discoveredDestinations.insert(destination->id);
        // Arriving at a town's port or carriage stop discovers the town.
        for (const TravelDestination& other : next->travelDestinations) {
            if (other.index == destination->index && other.kind != kDestinationPort &&
                other.kind != kDestinationCarriageStop) {
                next->discoveredDestinations.insert(other.id);
            }
        }
        message.clear();
        return next;
    } catch (const std::exception& e) {
        message = std::string("Travel failed: ") + e.what();
        return nullptr;
    }
}

}  // namespace vantrel
