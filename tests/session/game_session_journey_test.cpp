// Paid journeys of a new game, as the conversation's travel services make
// them: the player talks to a boat operator or a carriage driver, takes one
// of the stops offered, and the journey builds the game anew at the stop.
// A new game and each journey build a whole world: one test, one seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/people/human_entity.h"
#include "save/slots/save_slots.h"
#include "session/game_session.h"
#include "sites/settlement/population/settlement_population.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"
#include "town/travel/travel_destination.h"
#include "town/travel/travel_quote.h"

namespace vantrel {
namespace {

constexpr uint64_t kJourneySeed = 0x5EED0F3A11CE5EEDull;

uint64_t JourneySeconds(const GameClock& clock) { return static_cast<uint64_t>(clock.day) * 86400 + clock.second; }

// Brings the person's body 2 units ahead of the player, on the ground the
// player stands on, and opens the conversation; the body of the one talked
// to before (`last`) goes.
bool Talk(GameSession& s, const HumanIdentity& person, uint64_t& last) {
    s.EndDialogue();
    if (const auto it = s.level.trackedHumans.find(last); it != s.level.trackedHumans.end()) {
        s.world.RetireEntity(it->second);
        s.level.trackedHumans.erase(it);
    }
    last = person.id;
    const Entity& body = *s.CurrentWorld().FindEntity(s.ActivePlayerEntityId());
    const float yaw = body.yaw * 0.017453292f;
    WorldPosition at = body.position;
    at.localX += 2.0f * std::sin(yaw);
    at.localZ -= 2.0f * std::cos(yaw);
    at.localY = body.position.localY - body.scale.y;
    at.Normalize();
    auto entity = std::make_unique<HumanEntity>(person, at, 0, 30, s.world, s.playerId, CreatureStandingTest{},
                                                person.outdoorSpot, 8.0f, s.populationConfig);
    HumanEntity& added = *entity;
    s.world.AddEntity(std::move(entity));
    added.SetScale({0.6f, 1.85f, 0.6f});
    added.SetColliderOffset({0.0f, 0.5f, 0.0f});
    added.SetCollidable(true);
    added.SetPosition(at);
    s.level.trackedHumans[person.id] = added.id;
    return s.BeginConversation(person.id);
}

// The first operator of the role whose transport reaches another stop, in
// conversation with the player, and the nearest stop they offer.
TravelQuote OfferedJourney(GameSession& s, uint32_t role, int32_t mode, uint64_t& last) {
    for (const auto& [id, person] : s.population->Identities()) {
        if (person.role != role) continue;
        EXPECT_TRUE(Talk(s, person, last)) << person.fullName << ": " << s.statusMessage;
        const std::vector<TravelQuote> options = s.ListTravelOptions(mode);
        if (!options.empty()) return options.front();
    }
    ADD_FAILURE() << "no operator of role " << role << " offers a journey";
    return {};
}

TEST(Journeys, PaidJourneysChargeTheFareArriveAtTheStopAndDiscoverItsTown) {
    testing::LoadShippedCharacterArt();
    testing::LogLines log;
    SavedGame saved;
    saved.seed = kJourneySeed;
    const auto built = std::make_unique<GameSession>(ObjectDefinitionRegistry::BuiltIn(), saved, log.Hook(),
                                                     testing::GameItems(), true, true, true);
    GameSession& game = *built;

    const struct {
        const char* name;
        uint32_t role;
        int32_t mode;
        int32_t stopKind;
    } journeys[] = {{"boat", kRoleBoatOperator, kTravelBoat, kDestinationPort},
                    {"carriage", kRoleCarriageDriver, kTravelCarriage, kDestinationCarriageStop}};
    uint64_t talkedTo = 0;
    for (const auto& journey : journeys) {
        SCOPED_TRACE(journey.name);
        game.economy.gold = 500;
        const TravelQuote quote = OfferedJourney(game, journey.role, journey.mode, talkedTo);
        ASSERT_NE(quote.destinationId, 0u);
        const TravelDestination& stop = *game.FindTravelDestination(quote.destinationId);
        EXPECT_EQ(stop.kind, journey.stopKind);
        EXPECT_GE(quote.price, 5u);
        EXPECT_FALSE(game.discoveredDestinations.contains(stop.id));
        const uint64_t before = JourneySeconds(game.clock);

        std::string message;
        const std::unique_ptr<GameSession> arrived = game.Travel(quote, message);
        ASSERT_NE(arrived, nullptr) << message;
        EXPECT_EQ(message, "");

        // The old game is left as it was; the new one has paid and taken
        // the time of the way.
        EXPECT_EQ(game.economy.gold, 500u);
        EXPECT_EQ(arrived->economy.gold, 500u - quote.price);
        EXPECT_GE(JourneySeconds(arrived->clock), before + quote.seconds);

        // On the stop's own ground (a dock deck counts), clear of everything.
        const Entity& body = *arrived->CurrentWorld().FindEntity(arrived->ActivePlayerEntityId());
        EXPECT_LE(WorldPosition::PlanarDistance(body.position, stop.arrivalPoint), 7.01);
        EXPECT_FALSE(arrived->CurrentWorld().IsBlockedAt(body.id, body.position, false));
        EXPECT_FALSE(arrived->currentInterior);

        // The stop and the town it serves are both known now.
        EXPECT_TRUE(arrived->discoveredDestinations.contains(stop.id));
        int towns = 0;
        for (const TravelDestination& place : arrived->travelDestinations) {
            if (place.index != stop.index || place.kind == kDestinationPort ||
                place.kind == kDestinationCarriageStop)
                continue;
            ++towns;
            EXPECT_TRUE(arrived->discoveredDestinations.contains(place.id)) << place.name;
        }
        EXPECT_EQ(towns, 1);
    }
}

// The soak's pier: a boat journey to a port whose arrival is on a deck over
// the sea (seed 20261215), a game saved standing there once the body has
// settled on the planks, and that save loaded: the player stands on the deck
// exactly where saved, not on the seabed under it.
TEST(Journeys, AGameSavedOnAPierAfterABoatJourneyLoadsOnTheDeck) {
    testing::LoadShippedCharacterArt();
    SavedGame start;
    start.seed = 20261215;
    const auto game = std::make_unique<GameSession>(ObjectDefinitionRegistry::BuiltIn(), start, GameSession::LogHook{},
                                                    testing::GameItems(), true, true, true);
    const TravelDestination* pier = nullptr;
    for (const TravelDestination& place : game->travelDestinations) {
        if (place.kind == kDestinationPort && std::fabs(place.arrivalPoint.WorldX() - 5744.0) < 0.5 &&
            std::fabs(place.arrivalPoint.WorldZ() + 1934.147) < 0.5)
            pier = &place;
    }
    ASSERT_NE(pier, nullptr);
    TravelQuote quote;
    uint64_t talkedTo = 0;
    for (const auto& [id, person] : game->population->Identities()) {
        if (person.role != kRoleBoatOperator || !Talk(*game, person, talkedTo)) continue;
        std::string reason;
        if (game->QuoteJourney(pier->id, kTravelBoat, quote, reason)) break;
    }
    ASSERT_EQ(quote.destinationId, pier->id) << "no boat goes to " << pier->name;
    game->economy.gold = quote.price;
    std::string message;
    const std::unique_ptr<GameSession> arrived = game->Travel(quote, message);
    ASSERT_NE(arrived, nullptr) << message;
    for (int i = 0; i < 20; ++i) arrived->Update(0.05f, 0.0f, 0.0f);
    const Entity& body = *arrived->CurrentWorld().FindEntity(arrived->ActivePlayerEntityId());
    const WorldPosition onDeck = body.position;
    ASSERT_LE(WorldPosition::PlanarDistance(onDeck, pier->arrivalPoint), 7.01);
    ASSERT_GT(onDeck.localY, pier->arrivalPoint.localY + 1.5f);  // on the planks, not in the sea

    const std::filesystem::path slot =
        std::filesystem::temp_directory_path() / ("vantrel_pier_" + std::to_string(getpid()) + ".hsave");
    SavedGame saved;
    ASSERT_TRUE(arrived->CaptureForSave(saved, message)) << message;
    ASSERT_TRUE(WriteSaveAtomically(slot, saved, message, testing::GameItems())) << message;
    SavedGame read;
    const bool readBack = ReadSaveFile(slot, read, message, testing::GameItems());
    std::filesystem::remove(slot);
    ASSERT_TRUE(readBack) << message;
    const GameSession loaded(ObjectDefinitionRegistry::BuiltIn(), read, GameSession::LogHook{}, testing::GameItems(),
                             true, true, false);
    const Entity& standing = *loaded.CurrentWorld().FindEntity(loaded.ActivePlayerEntityId());
    EXPECT_TRUE(standing.position == onDeck)
        << "saved at y " << onDeck.localY << ", loaded at y " << standing.position.localY;
}

}  // namespace
}  // namespace vantrel
