// Inn beds and sleep on a flat session with a hand-made town: renting the
// inn's guest bed from the innkeeper, who may use which bed, and sleeping.
#include <gtest/gtest.h>

#include <string>

#include "core/math/hash.h"
#include "sites/dungeon/seeded_spots.h"
#include "tests/session/town_services_fixture.h"
#include "town/survival/jail_cell.h"

namespace vantrel {
namespace {

using testing::MakePerson;
using testing::ServicesSession;

constexpr uint64_t kInnkeeper = 501;

// `town` owns the session and `s` only refers to it. Members are initialised in declaration order,
// so `town` has to stay above `s`, whose initialiser already dereferences town.session.
struct InnFixture : ::testing::Test {
    ServicesSession town;
    GameSession& s = *town.session;
    uint64_t guestBed = 0;

    void SetUp() override {
        // The same key names the bed in s.beds and its rental in economy.bedRentals, so the tests
        // can reach both through `guestBed`.
        guestBed = GuestBedKey(town.buildings.inn);
        // The guest bed 2 units behind the player: within reach.
        s.beds[guestBed] = BedSpot{guestBed, town.buildings.inn, PositionAtWorld(0.0, 2.0, 0.0f), true};
        // Exactly the price of one rental: a success leaves 0, and one coin less is refused.
        s.economy.gold = 8;
    }

    // RentGuestBed answers "Inn service unavailable" until this has been called, so a test that
    // rents has to talk first.
    void TalkToInnkeeper() { town.Talk(MakePerson(kInnkeeper, kRoleInnkeeper, town.buildings.inn, {0, 1})); }
};

TEST_F(InnFixture, RentingTakesEightGoldForTwentyFourHours) {
    TalkToInnkeeper();
    ASSERT_TRUE(s.RentGuestBed()) << s.statusMessage;
    EXPECT_EQ(s.economy.gold, 0u);
    EXPECT_EQ(s.statusMessage, "Guest bed rented for 24 hours. Find it in the rear room.");
    // Taken at day 3, 08:00: it ends at day 4, 08:00, and that second is over.
    EXPECT_EQ(s.economy.bedRentals.at(guestBed), (GameDate{4, 28800}));
    EXPECT_TRUE(s.CanUseBed(guestBed));
    // With 100 gold in the purse the refusal can only come from the rental that is still running.
    s.economy.gold = 100;
    EXPECT_FALSE(s.RentGuestBed());
    EXPECT_EQ(s.statusMessage, "This bed is already rented to you.");
    EXPECT_EQ(s.economy.gold, 100u);

    // The end of a rental is exclusive. At 28799, one second before it, the bed is still open; at
    // 28800 the clock equals the stored end and access is gone.
    s.clock.day = 4;
    s.clock.second = 28799;
    EXPECT_TRUE(s.CanUseBed(guestBed));
    s.clock.second = 28800;
    EXPECT_FALSE(s.CanUseBed(guestBed));
    // Expired, it is renewed even with the rentals full.
    for (uint64_t bed = 2; s.economy.bedRentals.size() < EconomyState::kMaxBedRentals; bed += 2)
        s.economy.bedRentals[bed] = GameDate{0, 0};
    // The guest bed's own expired entry is still in the map, so renewing overwrites it and needs
    // no free place. The new end counts from now, day 4, 08:00, plus 24 hours, and the price
    // leaves 100 - 8 = 92.
    ASSERT_TRUE(s.RentGuestBed()) << s.statusMessage;
    EXPECT_EQ(s.economy.bedRentals.at(guestBed), (GameDate{5, 28800}));
    EXPECT_EQ(s.economy.gold, 92u);
}

// Every step clears the obstacle before it and sets up the next one, so that a message can only
// stem from its own cause.
TEST_F(InnFixture, RentingRefusesAndChargesNothing) {
    EXPECT_FALSE(s.RentGuestBed());  // nobody to talk to
    EXPECT_EQ(s.statusMessage, "Inn service unavailable");
    TalkToInnkeeper();
    s.economy.gold = 7;
    EXPECT_FALSE(s.RentGuestBed());
    EXPECT_EQ(s.statusMessage, "Not enough Gold.");
    s.economy.gold = 8;
    // These entries ended on day 0, yet they count towards the limit: renting does not drop the
    // expired rentals of other beds to make room.
    for (uint64_t bed = 2; s.economy.bedRentals.size() < EconomyState::kMaxBedRentals; bed += 2)
        s.economy.bedRentals[bed] = GameDate{0, 0};
    EXPECT_FALSE(s.RentGuestBed());
    EXPECT_EQ(s.statusMessage, "Rental limit reached");
    s.economy.bedRentals.clear();
    // The bed stays in the map under its key; losing the flag alone is enough to make it
    // unrentable.
    s.beds[guestBed].guestBed = false;
    EXPECT_FALSE(s.RentGuestBed());
    EXPECT_EQ(s.statusMessage, "Guest bed unavailable");
    EXPECT_EQ(s.economy.gold, 8u);
    EXPECT_TRUE(s.economy.bedRentals.empty());
}

TEST_F(InnFixture, SleepingOneToTwentyFourHoursRestoresEverything) {
    for (const uint32_t hours : {1u, 8u, 24u}) {
        // Sleep changes the clock, the needs and the vitals, so all of them are set anew for each
        // length. The rental runs to day 10, well past the longest sleep, which ends on day 4,
        // 08:00.
        s.economy.bedRentals[guestBed] = GameDate{10, 0};
        s.clock.day = 3;
        s.clock.second = 28800;
        s.economy.hunger = 60.0f;
        s.economy.sleep = 20.0f;
        s.vitals.health = 10;
        s.vitals.mana = 0;
        s.vitals.fatigue = 5;
        // Stands for having used the bed; a successful Sleep has to set it back to 0.
        s.bedInUse = guestBed;
        ASSERT_TRUE(s.Sleep(guestBed, hours)) << s.statusMessage;
        // Day and second are joined into one number because the longer sleep crosses midnight: 24
        // hours from day 3, 08:00 give 4 x 86400 + 28800 = 374400.
        const uint64_t woke = static_cast<uint64_t>(s.clock.day) * 86400 + s.clock.second;
        EXPECT_EQ(woke, 3u * 86400 + 28800 + hours * 3600u) << hours;
        EXPECT_FLOAT_EQ(s.economy.hunger, 60.0f) << "no hunger while asleep";
        // One hour at the hourly rate checked below would only reach 20 + 12 = 32. Sleep therefore
        // fills rest to 100 itself, whatever the length.
        EXPECT_FLOAT_EQ(s.economy.sleep, 100.0f);
        EXPECT_EQ(s.vitals.health, s.vitals.maxHealth);
        EXPECT_EQ(s.vitals.mana, s.vitals.maxMana);
        EXPECT_EQ(s.vitals.fatigue, s.vitals.maxFatigue);
        EXPECT_EQ(s.bedInUse, 0u);
        EXPECT_EQ(s.statusMessage, "You wake rested.");
        EXPECT_FLOAT_EQ(s.statusTimer, 3.0f);
    }
    // While asleep rest rises 12 an hour and hunger stands still.
    s.economy.sleep = 20.0f;
    // ApplyElapsedTime takes the earlier clock and measures up to s.clock, so the copy comes
    // first, then the advance, then the call. Five hours give 20 + 5 x 12 = 80.
    const GameClock before = s.clock;
    ASSERT_TRUE(s.clock.AdvanceHours(5));
    s.ApplyElapsedTime(before, true);
    EXPECT_FLOAT_EQ(s.economy.sleep, 80.0f);
    EXPECT_FLOAT_EQ(s.economy.hunger, 60.0f);
}

TEST_F(InnFixture, SleepRefusalsLeaveTheClock) {
    s.clock.second = 22 * 3600;  // 22:00, the rental ends at 08:00 the next morning
    s.economy.bedRentals[guestBed] = GameDate{4, 28800};
    const GameClock start = s.clock;
    struct Case {
        uint32_t hours;
        const char* message;
    };
    // Lengths outside 1 to 24 get the access message although the rental is valid. Eleven hours
    // from 22:00 would end at 09:00, an hour after the rental, and are refused whole, not
    // shortened.
    for (const Case c : {Case{0, "Bed access denied or expired."}, Case{25, "Bed access denied or expired."},
                         Case{11, "Rental expires before that sleep ends."}}) {
        EXPECT_FALSE(s.Sleep(guestBed, c.hours)) << c.hours;
        EXPECT_EQ(s.statusMessage, c.message) << c.hours;
        EXPECT_EQ(s.clock.day, start.day);
        EXPECT_EQ(s.clock.second, start.second);
    }
    // Ten hours fit the rental, so distance is the only thing wrong here. Reach includes its
    // limit: 3.6 units are refused, 3.5 are accepted.
    s.beds[guestBed].position = PositionAtWorld(0.0, 3.6, 0.0f);
    EXPECT_FALSE(s.Sleep(guestBed, 10));
    EXPECT_EQ(s.statusMessage, "Bed out of reach");
    s.beds[guestBed].position = PositionAtWorld(0.0, 3.5, 0.0f);
    EXPECT_TRUE(s.Sleep(guestBed, 10)) << s.statusMessage;  // ends exactly as the rental does
    EXPECT_EQ(s.clock.day, 4);
    EXPECT_EQ(s.clock.second, 28800u);
}

TEST_F(InnFixture, ACampsiteBedEndsTheSleepWhenTheFireGoesOut) {
    const uint64_t camp = 77;
    Campsite site;
    site.number = 1;
    site.endDay = 3;
    site.endSecond = 28800 + 2 * 3600;  // two hours of fire left
    s.campsites[camp] = site;
    // No building and no guest flag: the campsite stored under the same key is what opens this
    // bed.
    s.beds[camp] = BedSpot{camp, 0, PositionAtWorld(1.0, 0.0, 0.0f), false};
    s.vitals.health = 1;
    // Unlike a rental, a fire that ends too early shortens the sleep. Of the 8 hours asked for 2
    // pass, to 28800 + 7200 = 36000, and they still restore health and rest in full.
    ASSERT_TRUE(s.Sleep(camp, 8)) << s.statusMessage;
    EXPECT_EQ(s.clock.day, 3);
    EXPECT_EQ(s.clock.second, 28800u + 2 * 3600);
    EXPECT_EQ(s.vitals.health, s.vitals.maxHealth);
    EXPECT_FLOAT_EQ(s.economy.sleep, 100.0f);
    // The fire is out now.
    EXPECT_FALSE(s.CanUseBed(camp));
}

TEST_F(InnFixture, ThePrisonBedServesASentenceInsteadOfSleep) {
    const uint64_t castle = 0xCA57;
    const uint64_t prisonBed = PrisonBedId(castle);
    // The case names the castle, and the bed's key is derived from that same castle; access needs
    // both the jailed case and a bed placed under the key.
    s.refinement.jail.cases[9] = JailCase{JailCaseState::Jailed, 1, castle, 1};
    EXPECT_FALSE(s.CanUseBed(prisonBed));  // not placed
    s.beds[prisonBed] = BedSpot{prisonBed, castle, PositionAtWorld(0.0, 1.0, 0.0f), false};
    EXPECT_TRUE(s.CanUseBed(prisonBed));
    // CanUseBed is true here and Sleep still refuses, so access alone does not promise that a
    // sleep will start.
    EXPECT_FALSE(s.Sleep(prisonBed, 8));
    EXPECT_EQ(s.statusMessage, "Use Serve your time at the prison bed.");
    // Only the state of the case changes; the bed stays where it is and closes at once.
    s.refinement.jail.cases[9].state = JailCaseState::Escaped;
    EXPECT_FALSE(s.CanUseBed(prisonBed));
}

TEST_F(InnFixture, TheUseKeyOnABed) {
    // The bed lies 1.2 ahead; the player looks down at it.
    Entity& body = *s.world.FindEntity(s.playerId);
    body.pitch = 55.0f;
    // The prompt and the use key go by the spot carried by the entity in view, not by the entry
    // SetUp put in s.beds behind the player.
    BedEntity& bed = SpawnBedEntity(s.world, BedSpot{guestBed, town.buildings.inn, PositionAtWorld(0.0, -1.2, 0.0f), true});
    EXPECT_EQ(s.InteractionPrompt(), "E USE GUEST BED");
    EXPECT_FALSE(s.Interact());
    EXPECT_EQ(s.statusMessage, "Rent this guest bed from the innkeeper.");
    s.economy.bedRentals[guestBed] = GameDate{9, 0};
    // Using a rented bed passes no time; it only records the key in bedInUse, and sleeping is a
    // separate call.
    EXPECT_TRUE(s.Interact());
    EXPECT_EQ(s.bedInUse, guestBed);
    s.bedInUse = 0;

    // Key 5 has neither a rental nor a campsite, so the bed counts as somebody else's. Adding a
    // campsite under that key further down changes the prompt without touching the bed.
    bed.spot = BedSpot{5, town.buildings.temple, bed.spot.position, false};
    EXPECT_EQ(s.InteractionPrompt(), "E PRIVATE BED");
    EXPECT_FALSE(s.Interact());
    EXPECT_EQ(s.statusMessage, "This is a private bed.");
    s.campsites[5] = Campsite{};
    EXPECT_EQ(s.InteractionPrompt(), "E REST AT YOUR CAMPSITE");
}

}  // namespace
}  // namespace vantrel
