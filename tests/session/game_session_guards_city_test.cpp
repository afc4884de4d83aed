// Alarms in a generated city: the dispatch order and timing, the walk to
// the door, the guards appearing inside, fled civilians, and the saved
// alarm's check. One test: the world takes seconds to build in every test
// process.
#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "session/interior/interior_space.h"
#include "tests/session/residents_city_fixture.h"

namespace vantrel {
namespace {

constexpr std::string_view kDispatched = "Guard dispatched NPC=";

struct Dispatch {
    float time = 0.0f;  // seconds since the strike
    uint64_t guard = 0;
    bool patrolLabel = false;
};

// Runs the guard response in 0.5 s steps from `start` to `end` seconds
// after the strike, collecting the dispatch lines the log receives.
std::vector<Dispatch> RunAlarm(testing::ResidentsCity& city, float start, float end) {
    std::vector<Dispatch> out;
    float t = start;
    while (t < end) {
        city.log.lines.clear();
        city.session->UpdateGuardResponse(0.5f);
        t += 0.5f;
        for (const std::string& line : city.log.lines) {
            if (line.rfind(kDispatched, 0) != 0) continue;
            std::cout << "t=" << t << "s " << line << "\n";
            Dispatch d;
            d.time = t;
            d.guard = std::stoull(line.substr(kDispatched.size()));
            d.patrolLabel = line.ends_with(" patrol");
            out.push_back(d);
        }
    }
    return out;
}

TEST(GameSessionGuardsCity, AnAlarmRun) {
    testing::ResidentsCity city;
    GameSession& s = *city.session;
    ASSERT_GE(city.cityIndex, 0);
    const SettlementBuilding* house = nullptr;
    for (uint64_t index : city.City().buildingIndices) {
        const SettlementBuilding& b = city.settlements->buildings[index];
        if (b.kind == kBuildingHouse && b.HasInterior() && !s.population->OccupantsOf(b.id).empty()) {
            house = &b;
            break;
        }
    }
    ASSERT_NE(house, nullptr);
    const uint64_t victim = s.population->OccupantsOf(house->id).front();
    std::vector<uint64_t> patrol;
    std::vector<uint64_t> reserve;
    for (const auto& [id, person] : s.population->Identities()) {
        if (person.postKind == kPostGuard && person.settlementIndex == city.cityIndex)
            (person.reserve != 0 ? reserve : patrol).push_back(id);
    }
    ASSERT_EQ(patrol.size(), 8u);
    ASSERT_EQ(reserve.size(), 8u);

    // Outdoors a strike raises nothing.
    city.SetTime(12, 0);
    s.RaiseInteriorAlarm(victim);
    EXPECT_EQ(s.alarmBuilding, 0u);

    // The first patrol guard lies dead: never sent.
    CreatureStateRecord dead;
    dead.key = patrol.front();
    dead.kind = 3;
    dead.health = 0;
    s.creatureStates[dead.key] = dead;

    city.MovePlayer(house->DoorstepPoint(1.3f));
    s.DespawnResidents();
    s.currentInterior = InteriorSpace::CreateBuilding(*house);
    s.SyncResidents(true);
    s.RaiseInteriorAlarm(victim);
    EXPECT_EQ(s.alarmBuilding, house->id);
    EXPECT_EQ(s.alarmSettlement, city.cityIndex);
    EXPECT_EQ(s.alarmTimer, 6.0f);

    std::vector<Dispatch> run = RunAlarm(city, 0.0f, 5.0f);
    s.RaiseInteriorAlarm(victim);  // a second strike does not put the first guard off
    const std::vector<Dispatch> more = RunAlarm(city, 5.0f, 65.0f);
    run.insert(run.end(), more.begin(), more.end());

    // Patrol (on shift at noon) in ascending id, then reserve; the dead one
    // never; the first at 6 s, then every 3 s.
    std::vector<uint64_t> expected(patrol.begin() + 1, patrol.end());
    expected.insert(expected.end(), reserve.begin(), reserve.end());
    ASSERT_EQ(run.size(), expected.size());
    for (size_t i = 0; i < run.size(); ++i) {
        EXPECT_EQ(run[i].guard, expected[i]) << i;
        EXPECT_FLOAT_EQ(run[i].time, 6.0f + 3.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(run[i].patrolLabel, i < 7) << i;
    }

    // Guards walk to the door; those there appear inside near it.
    RunAlarm(city, 65.0f, 185.0f);
    size_t arrived = 0;
    for (const auto& [id, entry] : s.dispatchedGuards) arrived += entry.flag;
    std::cout << arrived << " of " << s.dispatchedGuards.size() << " dispatched guards reached the door\n";
    EXPECT_GT(arrived, 0u);
    s.SyncResidents(false);
    size_t inside = 0;
    for (const auto& [id, entry] : s.dispatchedGuards) {
        if (!entry.flag) continue;
        const HumanEntity* guard = city.Live(id);
        if (guard == nullptr) continue;
        ++inside;
        EXPECT_TRUE(s.currentInterior->ContainsPosition(guard->position));
    }
    EXPECT_GT(inside, 0u);

    // A saved alarm must fit the world.
    EXPECT_NO_THROW(s.ValidateGuardResponse());
    const auto first = s.dispatchedGuards.begin();
    const DispatchedGuard kept = first->second;
    first->second.building = house->id + 1;
    EXPECT_THROW(s.ValidateGuardResponse(), std::invalid_argument);
    first->second = kept;
    s.alarmSettlement = city.cityIndex + 1;
    try {
        s.ValidateGuardResponse();
        ADD_FAILURE() << "another settlement's alarm passed";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid guard response building");
    }
    s.alarmSettlement = city.cityIndex;

    // Leaving ends the alarm and removes the guards on their way.
    s.ClearGuardResponse();
    EXPECT_TRUE(s.dispatchedGuards.empty());
    EXPECT_TRUE(s.dispatchedEntities.empty());
    EXPECT_EQ(s.alarmBuilding, 0u);
    EXPECT_EQ(s.alarmSettlement, -1);
    s.DespawnResidents();
    s.currentInterior.reset();

    // A village guard struck in his lord's keep, where he lives, raises the
    // village's alarm in a building of the lord's town; saved, it loads.
    const SettlementBuilding* keep = nullptr;
    const HumanIdentity* villageGuard = nullptr;
    for (const auto& [id, person] : s.population->Identities()) {
        const SettlementBuilding* home = city.settlements->FindBuilding(person.homeBuildingId);
        if (person.postKind == kPostGuard && home != nullptr && home->settlementIndex != person.settlementIndex) {
            keep = home;
            villageGuard = &person;
            break;
        }
    }
    ASSERT_NE(villageGuard, nullptr);
    s.currentInterior = InteriorSpace::CreateBuilding(*keep);
    s.RaiseInteriorAlarm(villageGuard->id);
    EXPECT_EQ(s.alarmBuilding, keep->id);
    EXPECT_EQ(s.alarmSettlement, villageGuard->settlementIndex);
    EXPECT_NO_THROW(s.ValidateGuardResponse());
    s.ClearGuardResponse();
    s.currentInterior.reset();

    // At night the reserve is on shift: a patrol guard sent then is logged
    // as reserve.
    city.SetTime(22, 0);
    s.currentInterior = InteriorSpace::CreateBuilding(*house);
    s.SyncResidents(true);
    s.RaiseInteriorAlarm(victim);
    const std::vector<Dispatch> night = RunAlarm(city, 0.0f, 6.0f + 3.0f * 8.0f);
    ASSERT_EQ(night.size(), 9u);
    EXPECT_EQ(night.front().guard, reserve.front());
    EXPECT_TRUE(night.front().patrolLabel);
    EXPECT_EQ(night.back().guard, patrol[1]);
    EXPECT_FALSE(night.back().patrolLabel);
    s.ClearGuardResponse();
    s.DespawnResidents();
    s.currentInterior.reset();

    // A fled civilian waits by its door until the player is 30 away.
    const WorldPosition door = s.population->Find(victim)->doorstep;
    s.fleeingCivilians.insert(victim);
    auto standAt = [&](double distance) {
        WorldPosition at = door;
        at.Offset(Vec3{static_cast<float>(distance), 0.0f, 0.0f});
        city.MovePlayer(at);
    };
    standAt(29.0);
    s.SyncResidents(false);
    ASSERT_NE(city.Live(victim), nullptr);
    s.UpdateGuardResponse(0.1f);
    EXPECT_EQ(s.fleeingCivilians.count(victim), 1u);
    standAt(31.0);
    s.UpdateGuardResponse(0.1f);
    EXPECT_EQ(s.fleeingCivilians.count(victim), 0u);
    EXPECT_EQ(city.Live(victim), nullptr);
    EXPECT_EQ(s.level.trackedHumans.count(victim), 0u);
}

}  // namespace
}  // namespace vantrel
