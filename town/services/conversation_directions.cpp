// Direction topics: which buildings a topic names and how a townsperson
// points the way.
#include <cmath>
#include <string>

#include "core/math/hash.h"
#include "sites/settlement/settlement_world.h"
#include "town/services/conversation.h"

namespace vantrel {
namespace {

bool MatchesTopic(const SettlementBuilding& building, std::string_view topic) {
    if (topic == "tavern") return building.kind == kBuildingInn;
    if (topic == "temple") return building.kind == kBuildingTemple;
    if (topic == "guild") return building.kind == kBuildingGuildHall;
    // A horse stable is a shop by kind, so this topic and the next split the shops between them
    // and no building answers both.
    if (topic == "stable") return building.kind == kBuildingShop && building.shopKind == kShopHorseStable;
    if (topic == "shop") return building.kind == kBuildingShop && building.shopKind != kShopHorseStable;
    return false;
}

struct Phrase {
    const char* prefix;
    const char* suffix;
};

constexpr Phrase kPhrases[5] = {
    {"Oh, that's ", " of here."},     {"I think that's ", " of here."}, {"Try going ", " for a while."},
    {"That should be ", " of here."}, {"Head ", " from here."},
};

}  // namespace

std::vector<uint64_t> TopicBuildingIds(const SettlementWorld& world, int32_t settlementIndex, std::string_view topic) {
    std::vector<uint64_t> ids;
    if (settlementIndex < 0 || static_cast<size_t>(settlementIndex) >= world.settlements.size()) return ids;
    for (const uint64_t index : world.settlements[static_cast<size_t>(settlementIndex)].buildingIndices) {
        // Skips an index past the end of the building list instead of reading outside it.
        if (index >= world.buildings.size()) continue;
        const SettlementBuilding& building = world.buildings[index];
        if (building.HasInterior() && MatchesTopic(building, topic)) ids.push_back(building.id);
    }
    return ids;
}

int32_t CompassIndex(const WorldPosition& origin, const WorldPosition& target) {
    constexpr double kPi = 3.141592653589793;
    const double dx = target.WorldX() - origin.WorldX();
    // North is -z, so the difference is taken the other way round; atan2(dx, dn) then measures
    // clockwise from north.
    const double dn = origin.WorldZ() - target.WorldZ();
    // The factor turns radians into eighths of a circle, from -4 to 4. A target due west has dx
    // -10 and dn 0, which gives -pi/2, then -2, then index 6.
    const double k = std::round(std::atan2(dx, dn) * 4.0 / kPi);  // halves away from zero
    // Adding 8 makes the sum 4 to 12 before the remainder, so -4 and 4 both become 4, south. Equal
    // positions give 0, north.
    const int32_t index = (static_cast<int32_t>(k) + 8) % 8;
    return index < 0 ? index + 8 : index;
}

const char* CompassWord(int32_t index) {
    static constexpr const char* kWords[8] = {"north", "north-east", "east", "south-east",
                                              "south", "south-west", "west", "north-west"};
    // C++ keeps the sign of a remainder, so -1 stays -1 until 8 is added and then yields 7,
    // north-west.
    return kWords[((index % 8) + 8) % 8];
}

std::string DirectionAnswer(uint64_t buildingId, uint64_t personId, int32_t compassIndex) {
    const Phrase& phrase = kPhrases[HashMix64(buildingId ^ personId) % 5];
    return std::string(phrase.prefix) + CompassWord(compassIndex) + phrase.suffix;
}

}  // namespace vantrel
