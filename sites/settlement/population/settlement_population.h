#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/math/world_position.h"

namespace vantrel {

class SettlementWorld;

// How the world is peopled, held by the session. The last three fields are
// not used by the generator; the session hands them to every townsperson.
struct PopulationConfig {
    int32_t guardsPerCity = 8;
    int32_t guardsPerOther = 2;   // villages and the rest
    int32_t guardsPerCastle = 4;
    float density = 0.7f;              // chance that a house is inhabited
    float cityPopulationScale = 0.9f;  // share of city residents kept
    int32_t smallHouseholdMin = 1;     // size-class-0 houses
    int32_t smallHouseholdMax = 4;
    int32_t largeHouseholdMin = 2;     // larger houses
    int32_t largeHouseholdMax = 6;
    float walkSpeed = 1.25f;
    float runSpeed = 3.5f;
    float doorDelay = 20.0f;  // seconds staff take to leave or enter
};

enum HumanPost : uint32_t {
    kPostResident = 0,  // lives in a house, goes out by day
    kPostStaff = 1,     // lives and works in another building; operators too
    kPostGuard = 2,
};

enum HumanRole : uint32_t {
    kRoleCivilian = 0,
    kRoleShopkeeper = 1,
    kRoleInnkeeper = 2,
    kRoleTemple = 3,
    kRoleGuildLeader = 4,
    kRoleQuestGiver = 5,
    kRoleGuard = 6,
    kRoleDiscreetContact = 7,
    kRoleGuildMember = 8,
    kRoleBoatOperator = 9,
    kRoleCarriageDriver = 10,
};

// The label shown for a role at work; "CIVILIAN" for any unknown role.
const char* HumanRoleLabel(uint32_t role);

// The identity of person n of a building: HashMix64(building ^ HashMix64(n + "HUMAN" << 24)).
uint64_t HumanIdentityHash(uint64_t buildingId, uint64_t n);

// One townsperson. Never moves: spawned bodies copy what they need.
struct HumanIdentity {
    uint64_t settlementFactionId = 0;  // 0 none
    uint64_t organisationId = 0;
    std::string organisationName;
    uint8_t reserve = 0;            // guards: 1 reserve, 0 patrol
    uint64_t stationBuildingId = 0;  // guards: their lord keep
    uint64_t id = 0;
    uint64_t settlementIdentity = 0;  // the settlement's seed
    int32_t settlementIndex = 0;
    uint64_t homeBuildingId = 0;
    uint32_t personIndex = 0;
    uint32_t eveningSlot = 4;    // out until 18:00 + slot x 30 minutes
    uint32_t speechVariant = 1;  // 0, 1 or 2
    uint32_t postKind = kPostResident;
    uint32_t role = kRoleCivilian;
    std::string firstName;
    std::string surname;
    std::string fullName;
    uint8_t female = 0;
    std::string appearanceSet;  // empty here; a spawned body fills its own
    std::string roleKey = "civilian";
    std::vector<int32_t> services;  // 0 Trade, 1 Inn, 2 Training, 3 Work, 4 Boat travel, 5 Carriage travel
    // Places 0 to 3. Outdoor spot and doorstep are world positions; indoor
    // and inside-door spots are in the home interior's coordinates (tile 0, 0).
    WorldPosition outdoorSpot;
    WorldPosition indoorSpot;
    WorldPosition doorstep;
    WorldPosition insideDoorSpot;

    // 0, 1 or 2: the way this person greets. Throws std::out_of_range for a
    // settlement index outside the world.
    uint32_t GreetingVariant(const SettlementWorld& world) const;
};

struct Household {
    uint64_t houseBuildingId = 0;
    uint64_t settlementIdentity = 0;
    std::string familyName;
    std::string residenceName;
    std::vector<uint64_t> memberIds;  // creation order
};

// Every townsperson of the world, generated once from the finished
// settlement world and read-only afterwards.
class SettlementPopulation {
public:
    // Throws std::invalid_argument "Invalid population density or household
    // size", "Invalid city population scale", "Invalid guard count";
    // std::runtime_error "Building has no safe NPC standing position: ...",
    // "Duplicate human identity", "Castle lacks guard standing positions",
    // "No safe guard patrol position", "Duplicate guard identity"; and
    // std::out_of_range "invalid map<K, T> key" for a missing organisation,
    // staff record or keep.
    SettlementPopulation(const SettlementWorld& world, const PopulationConfig& config);

    // Occupant ids of a building in creation order; a shared empty list for none.
    const std::vector<uint64_t>& OccupantsOf(uint64_t buildingId) const;
    // House residents, guards and operators whose outdoor spot lies in the tile.
    const std::vector<uint64_t>& ResidentsInTile(TileCoord tile) const;
    // The identity, or null.
    const HumanIdentity* Find(uint64_t id) const;
    // Gives a townsperson the appearance set chosen for them while the
    // session builds its world, before anyone reads the population; false
    // for an unknown id.
    bool SetAppearance(uint64_t id, std::string set);

    const std::map<uint64_t, HumanIdentity>& Identities() const { return identities_; }
    const std::map<uint64_t, Household>& Households() const { return households_; }

private:
    std::map<uint64_t, HumanIdentity> identities_;
    std::map<uint64_t, Household> households_;
    std::map<uint64_t, std::vector<uint64_t>> occupants_;
    std::unordered_map<TileCoord, std::vector<uint64_t>, TileCoordHasher> tileIndex_;

    friend struct PopulationBuilder;
};

}  // namespace vantrel
