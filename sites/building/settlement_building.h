#pragma once

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "core/math/world_position.h"
#include "sites/building/building_shell.h"

namespace vantrel {

// Kind of a settlement building.
enum BuildingKind : int32_t {
    kBuildingHouse = 0,
    kBuildingShop = 1,  // see ShopKind
    kBuildingInn = 2,
    kBuildingTemple = 3,
    kBuildingGuildHall = 4,  // see GuildBranch
    kBuildingCastle = 5,     // a keep, or with no interior a city wall piece or tower
};

// What a shop sells; the names are also the shops' display names.
enum ShopKind : int32_t {
    kShopGeneralStore = 0,
    kShopBlacksmith = 1,
    kShopPotions = 2,
    kShopClothes = 3,
    kShopGems = 4,
    kShopHorseStable = 5,
};

enum GuildBranch : int32_t {
    kGuildFighters = 0,
    kGuildMages = 1,
};

// Style value that marks the tower on the -x side of a city gate, whose shell
// carries the gate span.
inline constexpr int32_t kGateTowerStyle = 99;

const char* ShopKindName(int32_t shopKind);
const char* GuildBranchName(int32_t branch);

// A building's rotation (degrees) in radians.
inline double RotationRadians(float degrees) { return static_cast<double>(degrees) * (std::numbers::pi / 180.0); }

// One building of a settlement. Positions are footprint centres with y at the
// floor; widths and depths are building-local; rotation turns local to world.
struct SettlementBuilding {
    uint64_t id = 0;  // never 0, unique in the world
    int32_t settlementIndex = 0;
    uint64_t organisationId = 0;
    int32_t kind = kBuildingHouse;
    int32_t sizeClass = 0;  // 0 small, 1 medium, 2 large, 3 keep; non-zero has an upper storey
    int32_t shopKind = 0;
    int32_t guildBranch = 0;
    uint8_t contactInn = 0;
    std::vector<WorldPosition> reservedPoints;  // a stable's horse spots
    WorldPosition paddockCentre;
    float paddockWidth = 0.0f;  // world x; 0 without a paddock
    float paddockDepth = 0.0f;  // world z
    std::string customName;
    WorldPosition position;
    float width = 8.0f;   // building-local x
    float depth = 10.0f;  // building-local z
    float height = 5.0f;  // wall height
    float roofHeight = 3.0f;
    float rotation = 0.0f;  // degrees: 0, 90, 180 or 270; at 0 the door faces -z
    float doorOffset = 0.0f;
    int32_t style = 0;
    uint8_t roofTurned = 0;
    uint8_t noInterior = 0;
    uint8_t raisedFoundation = 0;
    float foundationDepth = 0.8f;

    bool HasInterior() const { return noInterior == 0; }
    // 0 without an interior, 3 for a keep, 2 with an upper storey, else 1.
    int32_t Storeys() const;

    // Half footprint along world x and z: the local extents swap at 90 and 270.
    float HalfExtentX() const;
    float HalfExtentZ() const;

    // The custom name, else a name drawn from the kind and id.
    std::string DisplayName() const;
    // The point `distance` in front of the door (local -z face), normalised, at floor height.
    WorldPosition DoorstepPoint(float distance) const;
    // Facing of a body placed at the doorstep: fmod(360 - rotation, 360).
    float HeadingDegrees() const;
    uint64_t InteriorSeed() const;

    // Strict overlap of the two world footprints grown by margin.
    bool FootprintsOverlap(const SettlementBuilding& other, double margin) const;
    // True when segment a-b touches the world footprint grown by margin
    // (touching the grown edge counts).
    bool SegmentCrossesFootprint(const WorldPosition& a, const WorldPosition& b, double margin) const;

    // The exterior shape, building-local.
    std::vector<BuildingWing> ShapeWings() const;
    std::vector<ShellBox> StoreyBandParts() const;
    std::vector<ShellBox> ShellParts() const;
};

}  // namespace vantrel
