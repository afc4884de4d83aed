// Residents and guards of a generated city through one day. One test: the
// world takes seconds to build in every test process.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "session/interior/interior_space.h"
#include "tests/session/residents_city_fixture.h"

namespace vantrel {
namespace {

// Takes one city session through its shift changes by setting the clock and calling SyncResidents,
// then comparing a census with what that hour should show. The census is read from the session's
// tracked people and printed before it is checked. The phases share one session, so their order
// matters: each starts from the people the phase before left live. After the street hours the same
// session unloads a tile, is placed inside a shop and a house, and at last gets a corpse record
// for one of the house's people.
struct CityCensus {
    int residents = 0;      // house residents live outdoors
    int residentsHome = 0;  // of them turned home
    int patrol = 0;
    int patrolHome = 0;
    int reserve = 0;
    int reserveHome = 0;
};

// Tallies the live people of this city by post. A tracked id counts only if Live finds a body for
// it and its settlement index is the city's, so people of another settlement cannot upset the
// exact guard numbers. Posts other than resident and guard are left out.
CityCensus Count(const testing::ResidentsCity& city) {
    CityCensus c;
    for (const auto& [id, entity] : city.session->level.trackedHumans) {
        const HumanEntity* person = city.Live(id);
        if (person == nullptr || person->identity.settlementIndex != city.cityIndex) continue;
        const bool home = person->HumanState() == kHumanReturningHome;
        if (person->identity.postKind == kPostResident) {
            ++c.residents;
            c.residentsHome += home;
        } else if (person->identity.postKind == kPostGuard) {
            // Both references follow the same reserve flag, so a guard going home raises a total
            // and its matching home count. The home figure is therefore a part of the total: 8 and
            // 8 means all of them are leaving.
            int& count = person->identity.reserve != 0 ? c.reserve : c.patrol;
            int& going = person->identity.reserve != 0 ? c.reserveHome : c.patrolHome;
            ++count;
            going += home;
        }
    }
    return c;
}

void Print(const char* time, const CityCensus& c) {
    std::cout << time << " residents live " << c.residents << " (" << c.residentsHome << " going home), guards patrol "
              << c.patrol << " (" << c.patrolHome << " going home), reserve " << c.reserve << " (" << c.reserveHome
              << " going home)\n";
}

TEST(GameSessionResidentsCity, ADayInACity) {
    testing::ResidentsCity city;
    GameSession& s = *city.session;
    ASSERT_GE(city.cityIndex, 0);

    // Sixteen guards: eight on patrol by day, eight in reserve by night.
    int guards = 0;
    int reserves = 0;
    std::map<uint32_t, int> slots;  // evening slots of the city's house residents
    for (const auto& [id, person] : s.population->Identities()) {
        if (person.settlementIndex != city.cityIndex) continue;
        if (person.postKind == kPostGuard) {
            ++guards;
            // Summing the field gives a head count only while reserve is 0 or 1.
            reserves += person.reserve;
        } else if (person.postKind == kPostResident) {
            ++slots[person.eveningSlot];
        }
    }
    EXPECT_EQ(guards, 16);
    EXPECT_EQ(reserves, 8);

    city.SetTime(7, 59);
    s.SyncResidents(false);
    const CityCensus dawn = Count(city);
    Print("07:59", dawn);
    EXPECT_EQ(dawn.residents, 0);
    EXPECT_EQ(dawn.patrol, 0);
    EXPECT_EQ(dawn.reserve, 8);
    EXPECT_EQ(dawn.reserveHome, 0);

    // One minute later the shifts change: the residents and the day patrol appear, while the eight
    // reserves stay live but turn home.
    city.SetTime(8, 0);
    s.SyncResidents(false);
    const CityCensus morning = Count(city);
    Print("08:00", morning);
    EXPECT_GT(morning.residents, 0);
    EXPECT_EQ(morning.residentsHome, 0);
    EXPECT_EQ(morning.patrol, 8);  // spawned at their posts
    EXPECT_EQ(morning.patrolHome, 0);
    EXPECT_EQ(morning.reserve, 8);  // their shift is over: walking to the keep
    EXPECT_EQ(morning.reserveHome, 8);

    // A reserve guard that reaches the keep's door is done and goes.
    for (const auto& [id, entity] : s.level.trackedHumans) {
        // The test runs no movement that would bring them to the door, so arrival is marked by
        // hand. The 17:59 census expects the marked guards to be gone.
        if (HumanEntity* person = city.Live(id); person != nullptr && person->identity.reserve != 0) person->done = true;
    }
    city.SetTime(17, 59);
    s.SyncResidents(false);
    const CityCensus evening = Count(city);
    Print("17:59", evening);
    EXPECT_EQ(evening.reserve, 0);
    EXPECT_EQ(evening.residents, morning.residents);
    EXPECT_EQ(evening.residentsHome, 0);

    city.SetTime(18, 0);
    s.SyncResidents(false);
    const CityCensus six = Count(city);
    Print("18:00", six);
    int slotZeroLive = 0;
    for (const auto& [id, entity] : s.level.trackedHumans) {
        const HumanEntity* person = city.Live(id);
        if (person == nullptr || person->identity.postKind != kPostResident) continue;
        const bool slotZero = person->identity.eveningSlot == 0;
        slotZeroLive += slotZero;
        // At 18:00 turning home and having slot 0 must go together: a slot 0 resident still
        // strolling fails, and so does a slot 1 resident already leaving.
        EXPECT_EQ(person->HumanState() == kHumanReturningHome, slotZero) << "slot " << person->identity.eveningSlot;
    }
    // The loop above takes residents of any settlement but Count keeps to this city, so equality
    // also needs no slot 0 resident from elsewhere to be live.
    EXPECT_EQ(six.residentsHome, slotZeroLive);

    city.SetTime(19, 59);
    s.SyncResidents(false);
    const CityCensus late = Count(city);
    Print("19:59", late);
    EXPECT_LT(late.residentsHome, late.residents);  // slot 4 still out
    EXPECT_EQ(late.patrolHome, 0);

    city.SetTime(20, 0);
    s.SyncResidents(false);
    const CityCensus night = Count(city);
    Print("20:00", night);
    EXPECT_EQ(night.residentsHome, night.residents);
    // At the evening change both shifts are out at once, 16 guards in all: the patrol still live
    // on its way home and the reserve newly on duty.
    EXPECT_EQ(night.patrol, 8);
    EXPECT_EQ(night.patrolHome, 8);
    EXPECT_EQ(night.reserve, 8);
    EXPECT_EQ(night.reserveHome, 0);

    // Leaving the resident tiles: the tile's people are recorded and go.
    const uint64_t anyId = s.level.trackedHumans.begin()->first;
    // The tile has to be read before the unload, which removes the body it is read from.
    const TileCoord tile = city.Live(anyId)->position.Tile();
    // The hit goes to the body itself, so the health of 26 found in the record, 30 less 4, must
    // have been taken from the body as it left.
    city.Live(anyId)->TakeDamage(4);
    s.UnloadResidentsInTile(tile);
    EXPECT_EQ(s.level.trackedHumans.count(anyId), 0u);
    ASSERT_EQ(s.creatureStates.count(anyId), 1u);
    EXPECT_EQ(s.creatureStates.at(anyId).health, 26);

    // Inside at noon: staff at work, the house residents are out.
    city.SetTime(12, 0);
    const SettlementBuilding* shop = nullptr;
    const SettlementBuilding* house = nullptr;
    for (uint64_t index : city.City().buildingIndices) {
        const SettlementBuilding& b = city.settlements->buildings[index];
        if (!b.HasInterior() || s.population->OccupantsOf(b.id).empty()) continue;
        if (b.kind == kBuildingShop && shop == nullptr) shop = &b;
        if (b.kind == kBuildingHouse && house == nullptr) house = &b;
    }
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(house, nullptr);
    // The interior is swapped directly below, so the people of the space being left are cleared
    // first; otherwise they could be mistaken for the shop's.
    s.DespawnResidents();
    s.currentInterior = InteriorSpace::CreateBuilding(*shop);
    s.SyncResidents(true);
    int staff = 0;
    for (uint64_t id : s.population->OccupantsOf(shop->id)) {
        const HumanEntity* person = city.Live(id);
        if (s.population->Find(id)->postKind == kPostStaff) {
            // Only staff must be present; an occupant with another post may be missing at noon.
            ASSERT_NE(person, nullptr);
            EXPECT_EQ(person->HumanState(), kHumanAtWork);
            ++staff;
        }
    }
    EXPECT_GT(staff, 0);
    s.DespawnResidents();
    s.currentInterior = InteriorSpace::CreateBuilding(*house);
    s.SyncResidents(true);
    EXPECT_TRUE(s.level.trackedHumans.empty());
    city.SetTime(22, 0);
    s.SyncResidents(false);
    // By 22:00 each occupant is in, whereas the same house was empty at noon.
    EXPECT_EQ(s.level.trackedHumans.size(), s.population->OccupantsOf(house->id).size());
    for (const auto& [id, entity] : s.level.trackedHumans) EXPECT_EQ(city.Live(id)->StateLabel(), "INDOOR");

    // A corpse saved in the house lies only there.
    const uint64_t dead = s.population->OccupantsOf(house->id).front();
    CreatureStateRecord corpse;
    corpse.key = dead;
    corpse.kind = 3;
    corpse.health = 0;
    corpse.spaceKind = kSpaceBuilding;
    corpse.spaceId = house->id;
    corpse.homeBuilding = house->id;
    // The position is borrowed from the live occupant, so the record must be filled while that
    // person is still spawned.
    corpse.position = city.Live(dead)->position;
    s.creatureStates[dead] = corpse;
    s.SyncResidents(true);
    ASSERT_NE(city.Live(dead), nullptr);
    EXPECT_FALSE(city.Live(dead)->IsAlive());
    s.DespawnResidents();
    s.currentInterior.reset();
    // Noon is when the house residents are outdoors, so it is the hour at which a body wrongly
    // following its owner's routine could turn up outside.
    city.SetTime(12, 0);
    s.SyncResidents(true);
    EXPECT_EQ(city.Live(dead), nullptr);
}

}  // namespace
}  // namespace vantrel
