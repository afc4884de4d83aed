#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "core/world/query_filter.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

constexpr float kStandingAboveGround = 1.655f;  // eye height 1.65 and a little clearance
constexpr int kArrivalCandidates = 81;          // the point, then rings of 16 at 1, 2.5, 4, 5.5 and 7

float GroundAt(const World& level, const WorldPosition& p) { return level.groundHeight ? level.groundHeight(p) : 0.0f; }

// Candidate i: the arrival point itself, then 16 directions a ring.
bool ArrivalCandidate(const WorldPosition& arrival, int i, WorldPosition& out) {
    out = arrival;
    if (i == 0) return true;
    const float radius = static_cast<float>((i - 1) / 16) * 1.5f + 1.0f;
    const float angle = static_cast<float>(i % 16) * 2.0f * 3.14159265f / 16.0f;
    return out.Offset({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
}

}  // namespace

std::unique_ptr<GameSession> GameSession::Travel(const TravelQuote& quote, std::string& message) {
    if (!RosterCharacterIds().empty()) {
        message = "Time-skipping travel is unavailable in LAN play.";
        return nullptr;
    }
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
    WorldPosition arrival = destination->arrivalPoint;
    arrival.localY = std::max(arrival.localY, GroundAt(world, arrival)) + kStandingAboveGround;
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
        if (!next->SkipTime(quote.seconds)) {
            message = "Journey time cannot be advanced.";
            return nullptr;
        }
        next->CatchUpVitalsAfterJourney(quote.seconds);
        next->ExpireQuests();

        World& level = next->CurrentWorld();
        const EntityID body = next->ActivePlayerEntityId();
        const float arrivalHeight = arrival.localY - kStandingAboveGround;
        WorldPosition standing;
        bool found = false;
        for (int i = 0; i < kArrivalCandidates && !found; ++i) {
            WorldPosition candidate;
            if (!ArrivalCandidate(arrival, i, candidate)) continue;
            float ground = GroundAt(level, candidate);
            // Docks and bridges near the arrival height count as ground.
            Ray ray;
            ray.tile = candidate.Tile();
            ray.originX = candidate.localX;
            ray.originY = std::max(arrivalHeight, ground) + 3.0f;
            ray.originZ = candidate.localZ;
            ray.dirX = 0.0f;
            ray.dirY = -1.0f;
            ray.dirZ = 0.0f;
            RayHit hit;
            if (level.RayCast(ray, 6.0f, hit, MakeQueryFilter(body, QueryMode::Solid)) && hit.normalY > 0.5f &&
                std::fabs(hit.pointY - arrivalHeight) <= 0.6f) {
                ground = std::max(ground, hit.pointY);
            }
            candidate.localY = ground + kStandingAboveGround;
            if (next->streamer.FindResidentTile(candidate.Tile()) == nullptr) continue;
            if (next->macroWorld != nullptr && next->macroWorld->WaterLevel(candidate) + 0.1f > ground) continue;
            if (level.IsBlockedAt(body, candidate, true)) continue;
            standing = candidate;
            found = true;
        }
        if (!found) {
            message = "No clear arrival point. Nothing was charged.";
            return nullptr;
        }

        next->outdoorPosition = standing;
        if (Entity* player = level.FindEntity(body)) {
            WorldPosition moved = standing;
            if (moved.Normalize()) player->SetPosition(moved);
        }
        next->CancelPlayerActions();
        next->locomotion.verticalSpeed = 0.0f;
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
