/*
 * Answers questions about a building from its record alone: its name, storeys, extents, doorstep
 * and interior seed, and whether its footprint meets another one or a line. Names and seeds come
 * from hashes of the id, so they stay the same without being saved. The footprint tests work in
 * world x and z through HalfExtentX and HalfExtentZ, and ignore height.
 */
#include "sites/building/settlement_building.h"

#include <cmath>
#include <numbers>

#include "sites/settlement/settlement_geometry.h"

namespace vantrel {
namespace {

// DisplayName indexes these tables by hash, so reordering or resizing one renames existing
// buildings; the inn tables need 16 entries to match the & 15 mask.
constexpr const char* kInnAdjectives[16] = {"Silver", "Broken", "Red",    "Golden", "Wandering", "Sleeping",
                                            "Copper", "Laughing", "White", "Old",   "Silent",    "Dancing",
                                            "Merry",  "Hidden", "Wild",   "Lucky"};
constexpr const char* kInnNouns[16] = {"Stag", "Crown", "Fox",  "Oak",  "Lantern", "Raven",   "Hare", "Hart",
                                       "Hound", "Boar", "Rose", "Moon", "Chalice", "Swan", "Anchor", "Falcon"};
constexpr const char* kTempleNames[12] = {"Dawn",     "Mercy",           "the Seven Stars", "the Open Hand",
                                          "the Quiet Flame", "Renewal",  "the Hearth",      "the Silver Moon",
                                          "the Tides", "the First Light", "Hope",           "the Watchful Eye"};
constexpr const char* kOrderNames[12] = {"the Lantern",    "the Bronze Key", "the Far Horizon", "the Ashen Oak",
                                         "the White Falcon", "the Iron Circle", "the Wayfarers", "the Silver Hand",
                                         "the Keepers",    "the Scholars",   "the First Watch", "the Hidden Star"};

}  // namespace

const char* ShopKindName(int32_t shopKind) {
    static constexpr const char* kNames[6] = {"General Store", "Blacksmith", "Potion Shop",
                                              "Clothes Shop",  "Gem Store",  "Horse Stable"};
    return shopKind >= 0 && shopKind < 6 ? kNames[shopKind] : "Shop";
}

// Any value other than kGuildMages reads as the fighters' branch.
const char* GuildBranchName(int32_t branch) { return branch == kGuildMages ? "Mages Guild" : "Fighters Guild"; }

int32_t SettlementBuilding::Storeys() const {
    if (!HasInterior()) return 0;
    if (kind == kBuildingCastle) return 3;
    return sizeClass != 0 ? 2 : 1;
}

// Expects quarter turns: a building 20 wide and 10 deep turned by 90 has a half extent of 5 along
// x.
float SettlementBuilding::HalfExtentX() const {
    return static_cast<int32_t>(rotation) % 180 != 0 ? depth / 2.0f : width / 2.0f;
}

float SettlementBuilding::HalfExtentZ() const {
    return static_cast<int32_t>(rotation) % 180 != 0 ? width / 2.0f : depth / 2.0f;
}

std::string SettlementBuilding::DisplayName() const {
    if (!customName.empty()) return customName;
    const uint64_t h = HashMix64(id);
    switch (kind) {
        case kBuildingShop:
            return ShopKindName(shopKind);
        case kBuildingInn:
            // Hashing a second time picks the noun separately; reusing h & 15 would tie each
            // adjective to one noun.
            return std::string("The ") + kInnAdjectives[h & 15] + " " + kInnNouns[HashMix64(h) & 15];
        case kBuildingTemple:
            return std::string("Temple of ") + kTempleNames[h % 12];
        case kBuildingGuildHall:
            return std::string("Order of ") + kOrderNames[h % 12];
        case kBuildingCastle:
            return "Castle";
        default:
            return "House";
    }
}

// The door is on the local -z face, so the distance adds to half the depth before turning: depth
// 10 and distance 2 give local z = -7. The height is the building's own.
WorldPosition SettlementBuilding::DoorstepPoint(float distance) const {
    const double r = RotationRadians(rotation);
    const double lx = doorOffset;
    const double lz = -(static_cast<double>(depth) / 2.0 + static_cast<double>(distance));
    return PositionAtWorld(position.WorldX() + lx * std::cos(r) + lz * std::sin(r),
                           position.WorldZ() - lx * std::sin(r) + lz * std::cos(r), position.localY);
}

// The outer fmod turns 360 into 0 for an unrotated building; a rotation of 90 gives 270.
float SettlementBuilding::HeadingDegrees() const { return std::fmod(360.0f - rotation, 360.0f); }

// The tag keeps this seed apart from the plain id hash that picks names and wing sides.
uint64_t SettlementBuilding::InteriorSeed() const { return HashMix64(id ^ kTagInterior); }

// Both axes must overlap, and the comparison is strict: half extents 5 and 4 with margin 2 do not
// overlap at a distance of exactly 11.
bool SettlementBuilding::FootprintsOverlap(const SettlementBuilding& other, double margin) const {
    const double dx = other.position.WorldX() - position.WorldX();
    const double dz = other.position.WorldZ() - position.WorldZ();
    const double reachX = static_cast<double>(HalfExtentX()) + static_cast<double>(other.HalfExtentX()) + margin;
    const double reachZ = static_cast<double>(HalfExtentZ()) + static_cast<double>(other.HalfExtentZ()) + margin;
    return std::fabs(dx) < reachX && std::fabs(dz) < reachZ;
}

bool SettlementBuilding::SegmentCrossesFootprint(const WorldPosition& a, const WorldPosition& b,
                                                 double margin) const {
    const double half[2] = {HalfExtentX() + margin, HalfExtentZ() + margin};
    const double s[2] = {a.WorldX() - position.WorldX(), a.WorldZ() - position.WorldZ()};
    const double d[2] = {b.WorldX() - a.WorldX(), b.WorldZ() - a.WorldZ()};
    double t0 = 0.0;
    double t1 = 1.0;
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this axis's edges: dividing would blow up, and the segment either misses
        // outright or is not limited by this axis.
        if (std::fabs(d[axis]) < 1e-9) {
            if (std::fabs(s[axis]) > half[axis]) return false;
            continue;
        }
        double enter = (-half[axis] - s[axis]) / d[axis];
        double leave = (half[axis] - s[axis]) / d[axis];
        // A segment running in the negative direction meets the far edge first.
        if (enter > leave) std::swap(enter, leave);
        t0 = std::fmax(t0, enter);
        t1 = std::fmin(t1, leave);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace vantrel
