/*
 * Covers fast travel: finding destinations, quoting a journey, listing options and letting
 * creatures' conditions catch up afterwards. The fixture offers a flat session with a player body
 * at the origin, and its helpers add destinations and creatures at chosen distances, so a test is
 * mostly a matter of geometry. A destination must be discovered before it can be quoted, and a
 * quote is either filled in or refused with a reason. Paid transport is tested in a town session
 * instead, because it depends on who is in conversation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/world/creature_hooks.h"
#include "session/game_session.h"
#include "tests/session/town_services_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

WorldPosition TravelAt(double x, double z) {
    return WorldPosition::FromWorldXZ(x, z);
}

// A creature reduced to what the travel checks read: alive and its state.
class StubCreature : public CreatureStateHooks {
public:
    // The state is a bare number handed straight back by BehaviourState, so a test can put a
    // creature in a chosen state without running its behaviour.
    StubCreature(bool alive, int32_t state) : CreatureStateHooks(EntityType::Creature), alive_(alive), state_(state) {}
    bool IsAlive() const override { return alive_; }
    int32_t BehaviourState() const override { return state_; }
    void EmitStateSound(World&, const WorldPosition&, int32_t, float) override {}

private:
    bool alive_;
    int32_t state_;
};

// A flat session with a hand-made destination list and a player body at the
// origin; civilisation is switched on so discovery runs.
class SessionTravelTest : public ::testing::Test {
protected:
    // The world takes ownership of the body, so a raw pointer is kept from before the move; the
    // unique_ptr is empty afterwards and could not supply the id.
    SessionTravelTest() : session_(testing::MakeFlatSession()) {
        session_->civilisationActive = true;
        auto body = std::make_unique<Entity>(EntityType::PlayerBody);
        body_ = body.get();
        body_->SetPosition(TravelAt(0, 0));
        session_->world.AddEntity(std::move(body));
        session_->playerId = body_->id;
    }

    // The arrival point lies 10 units further along z than the site, so the two can be told apart.
    // The returned reference points into the vector and may dangle after the next Add, so use it
    // at once.
    TravelDestination& Add(uint64_t id, int32_t kind, double x, double z, std::string name) {
        TravelDestination d;
        d.id = id;
        d.kind = kind;
        d.name = std::move(name);
        d.sitePosition = TravelAt(x, z);
        d.arrivalPoint = TravelAt(x, z + 10.0);
        d.index = static_cast<int32_t>(session_->travelDestinations.size());
        session_->travelDestinations.push_back(d);
        return session_->travelDestinations.back();
    }

    void Creature(bool alive, int32_t state, double x) {
        auto creature = std::make_unique<StubCreature>(alive, state);
        creature->SetPosition(TravelAt(x, 0));
        session_->world.AddEntity(std::move(creature));
    }

    // Expects the quote to fail and returns the reason. The name set beforehand proves that a
    // refused quote leaves the caller's object as it was.
    std::string Refusal(uint64_t id, int32_t mode = kTravelWalking) {
        TravelQuote quote;
        quote.name = "untouched";
        std::string reason;
        EXPECT_FALSE(session_->QuoteJourney(id, mode, quote, reason));
        EXPECT_EQ(quote.name, "untouched");
        return reason;
    }

    std::unique_ptr<GameSession> session_;
    // Not owned: the world inside `session_` holds the body.
    Entity* body_ = nullptr;
};

TEST_F(SessionTravelTest, DiscoveryRadiiAreStrict) {
    struct Case {
        int32_t kind;
        double inside, outside;
    };
    // Each kind is tried exactly on its radius, which must not count, and 0.1 inside it, which
    // must.
    const Case cases[] = {{kDestinationCity, 99.9, 100.0},
                          {kDestinationDungeon, 34.9, 35.0},
                          {kDestinationPort, 21.9, 22.0},
                          {kDestinationCarriageStop, 21.9, 22.0},
                          {kDestinationInn, 64.9, 65.0}};
    uint64_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both lists are emptied so that a find from the previous kind cannot satisfy this one.
        session_->travelDestinations.clear();
        session_->discoveredDestinations.clear();
        Add(++id, c.kind, c.outside, 0, "far");
        Add(++id, c.kind, 0, -c.inside, "near");
        session_->DiscoverNearbyDestinations(0.5f);
        // The near one is added last, so `id` now holds its number; the far one, one lower, must
        // be absent.
        EXPECT_EQ(session_->discoveredDestinations, std::set<uint64_t>{id});
        EXPECT_EQ(session_->statusMessage, "Discovered: near");
        EXPECT_EQ(session_->statusTimer, 4.0f);
    }
}

TEST_F(SessionTravelTest, ChecksEveryHalfSecondAndTheLastFindSpeaks) {
    Add(1, kDestinationVillage, 20, 0, "Ashby");
    Add(2, kDestinationInn, -20, 0, "Crossway Inn");
    // The steps add up: 0.3 + 0.1 = 0.4 is too early, and the next 0.1 reaches 0.5, runs the check
    // and sets the timer back to 0.
    session_->DiscoverNearbyDestinations(0.3f);
    session_->DiscoverNearbyDestinations(0.1f);
    EXPECT_TRUE(session_->discoveredDestinations.empty());
    session_->DiscoverNearbyDestinations(0.1f);
    EXPECT_EQ(session_->discoveredDestinations, (std::set<uint64_t>{1, 2}));
    // Both finds write the same status line, so the second one added replaces the first.
    EXPECT_EQ(session_->statusMessage, "Discovered: Crossway Inn");
    EXPECT_EQ(session_->discoveryTimer, 0.0f);

    // Without civilisation the timer does not run.
    session_->civilisationActive = false;
    session_->DiscoverNearbyDestinations(5.0f);
    EXPECT_EQ(session_->discoveryTimer, 0.0f);
}

TEST_F(SessionTravelTest, WalkingQuoteAndItsRefusalsInOrder) {
    Add(7, kDestinationVillage, 0, 990, "Ashby");  // arrival 1,000 units away
    session_->discoveredDestinations.insert(7);
    TravelQuote quote;
    std::string reason = "stale";
    // The distance runs to the arrival point, 990 + 10 = 1000, and a successful quote clears the
    // stale reason.
    ASSERT_TRUE(session_->QuoteJourney(7, kTravelWalking, quote, reason));
    EXPECT_EQ(reason, "");
    EXPECT_EQ(quote, (TravelQuote{7, kTravelWalking, 0, 720, 1000.0, "Ashby"}));

    // From here the obstacles pile up and none is removed, so each new message shows that its
    // check comes before the earlier ones. The player's health is therefore looked at first, then
    // the horse, then combat, and only later whether the place is known.
    EXPECT_EQ(Refusal(8), "Destination no longer exists.");
    session_->discoveredDestinations.clear();
    EXPECT_EQ(Refusal(7), "Discover this location before fast travel.");
    // Paid journeys need an operator in conversation.
    EXPECT_EQ(Refusal(7, kTravelBoat), "Transport operator unavailable.");
    EXPECT_EQ(Refusal(7, kTravelCarriage), "Transport operator unavailable.");

    Creature(true, 7, 34.0);  // attacking, in reach
    EXPECT_EQ(Refusal(7), "Travel unavailable during nearby combat.");
    session_->horse.mounted = true;
    EXPECT_EQ(Refusal(7), "Dismount before travelling. Your horse remains where you leave it.");
    session_->vitals.health = 0;
    EXPECT_EQ(Refusal(7), "Travel requires a living player outdoors.");
}

TEST_F(SessionTravelTest, OnlyLiveFightersNearbyStopAJourney) {
    Add(7, kDestinationVillage, 0, 990, "Ashby");
    session_->discoveredDestinations.insert(7);
    // With the attacker at 34 that does stop a journey in the previous test, this puts the limit
    // between 34 and 36.
    Creature(true, 7, 36.0);  // attacking but out of reach
    Creature(true, 2, 5.0);   // near but not fighting
    Creature(false, 8, 5.0);  // dead
    Creature(true, 5, 10.0);  // fleeing
    TravelQuote quote;
    std::string reason;
    EXPECT_TRUE(session_->QuoteJourney(7, kTravelWalking, quote, reason)) << reason;
    // States 6 and 8 block just as 7 does, while the 2 and 5 above did not.
    for (int32_t state : {6, 8}) {
        Creature(true, state, -20.0);
        EXPECT_EQ(Refusal(7), "Travel unavailable during nearby combat.");
        // The creature just added is the last entity. It is removed before the next round so that
        // state 8 is judged without the one in state 6.
        session_->world.RetireEntity(session_->world.Entities().back()->id);
        session_->world.PurgeRetired();
    }
}

TEST_F(SessionTravelTest, AlreadyHere) {
    TravelDestination& near = Add(1, kDestinationInn, 500, 0, "Inn");
    // Set through the reference before another Add can move the vector's contents. The site is 500
    // away, so only the arrival point at 34 can make this inn count as here.
    near.arrivalPoint = TravelAt(34, 0);
    Add(2, kDestinationCity, 99, 0, "City");  // arrival 100.5 away, site 99
    // Village and castle share one spot, with the site at 64 and the arrival point at 74. The
    // village is refused by its site, while the castle, whose site is ignored, can still be
    // quoted.
    Add(3, kDestinationVillage, 0, 64, "Village");
    Add(4, kDestinationCastle, 0, 64, "Castle");  // only the arrival point counts for a castle
    for (uint64_t id : {1, 2, 3, 4}) session_->discoveredDestinations.insert(id);
    EXPECT_EQ(Refusal(1), "You are already here.");
    EXPECT_EQ(Refusal(2), "You are already here.");
    EXPECT_EQ(Refusal(3), "You are already here.");
    TravelQuote quote;
    std::string reason;
    EXPECT_TRUE(session_->QuoteJourney(4, kTravelWalking, quote, reason)) << reason;
}

TEST_F(SessionTravelTest, OptionsAreTheThreeNearestQuotable) {
    // Ids 10 to 14 follow this order, not the distance. Without 14, the nearest known ones are 11
    // at 300, 12 at 500 and 10 at 900; 13 at 2000 is the fourth and falls off the list.
    const double distances[] = {900, 300, 500, 2000, 100};
    for (uint64_t i = 0; i < 5; ++i) {
        Add(10 + i, kDestinationInn, distances[i], 0, "Inn " + std::to_string(i));
        session_->discoveredDestinations.insert(10 + i);
    }
    session_->discoveredDestinations.erase(14);  // the nearest is not known
    Add(20, kDestinationPort, 50, 0, "Port");    // not discovered either
    const std::vector<TravelQuote> options = session_->ListTravelOptions(kTravelWalking);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].destinationId, 11u);
    EXPECT_EQ(options[1].destinationId, 12u);
    EXPECT_EQ(options[2].destinationId, 10u);
    // Boat options need an operator: none.
    EXPECT_TRUE(session_->ListTravelOptions(kTravelBoat).empty());
}

// The operator is whoever the player is talking to now: one who walked off,
// or who runs the other kind of transport, sells no passage.
TEST(SessionTravel, PaidJourneysNeedTheOperatorInConversation) {
    testing::ServicesSession town;
    TravelDestination village;
    village.id = 7;
    village.kind = kDestinationVillage;
    village.name = "Ashby";
    village.sitePosition = TravelAt(0, 3000);
    village.arrivalPoint = TravelAt(0, 3010);
    town.session->travelDestinations.push_back(village);
    HumanEntity& boatman =
        town.Talk(testing::MakePerson(601, kRoleBoatOperator, town.buildings.inn, {kServiceBoatTravel}));
    auto refusal = [&](int32_t mode) {
        TravelQuote quote;
        std::string reason;
        EXPECT_FALSE(town.session->QuoteJourney(7, mode, quote, reason));
        return reason;
    };
    // The village is not a place a boat goes to, so this later refusal proves that the boatman
    // himself was accepted. It also comes before discovery, as the village was not marked as
    // known.
    EXPECT_EQ(refusal(kTravelBoat), "Wrong destination type.");  // past the operator check
    EXPECT_EQ(refusal(kTravelCarriage), "Transport operator unavailable.");
    // At 4 units the boatman no longer counts as the partner, although nothing ended the talk
    // explicitly.
    town.MoveTo(boatman, 4.0);
    EXPECT_EQ(refusal(kTravelBoat), "Transport operator unavailable.");
}

TEST(SessionTravel, RememberedBurnsCatchUpWithAJourney) {
    const auto session = testing::MakeFlatSession();
    CreatureStateRecord wolf;
    wolf.key = 5;
    wolf.health = 40;
    session->creatureStates[5] = wolf;
    wolf.key = 6;
    wolf.health = 20;
    session->creatureStates[6] = wolf;
    // The effects last 30 and 10 seconds, both shorter than the 3600 of the journey, so they run
    // out on the way and only their elapsed part does damage.
    session->actorVitals[5] = ActorCondition{30.0f, 10.0f, 0.5f, 100.0f, 0};  // burning 10 s, frozen 30 s
    session->actorVitals[6] = ActorCondition{0.0f, 4000.0f, 0.0f, 60.0f, 0};  // burns the whole way, mana drained
    session->actorVitals[7] = ActorCondition{5.0f, 0.0f, 0.0f, 100.0f, 0};    // no saved creature
    session->CatchUpVitalsAfterJourney(3600);
    EXPECT_EQ(session->creatureStates[5].health, 40 - 30);  // int(10 x 3 + 0.5)
    EXPECT_EQ(session->creatureStates[6].health, 0);        // below 1 is dead
    EXPECT_FALSE(session->actorVitals.contains(5));         // nothing left running
    EXPECT_FALSE(session->actorVitals.contains(7));
    ASSERT_TRUE(session->actorVitals.contains(6));  // drained mana keeps the record
    // 4000 - 3600 = 400 seconds of burning are left to run after arrival.
    EXPECT_EQ(session->actorVitals[6].burnSeconds, 400.0f);
    EXPECT_EQ(session->actorVitals[6].frostSeconds, 0.0f);
}

// Without generated settlements there is nowhere to travel to, and the outdoor position is simply
// the stored one.
TEST(SessionTravel, FlatSessionHasNoDestinations) {
    const auto session = testing::MakeFlatSession();
    EXPECT_TRUE(session->travelDestinations.empty());
    EXPECT_TRUE(session->discoveredDestinations.empty());
    EXPECT_EQ(session->OutdoorPlayerPosition(), session->outdoorPosition);
}

}  // namespace
}  // namespace vantrel
