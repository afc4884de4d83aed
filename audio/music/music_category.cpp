// Which music fits the player's place and hour.
#include "audio/music/music_category.h"

#include "sites/building/settlement_building.h"

namespace vantrel {

std::string MusicCategoryFor(const MusicPlace& place) {
    if (place.interiorKind == 2) return "Dungeons";
    if (place.interiorKind == 1) {
        if (place.buildingKind == kBuildingTemple) return "Temples";
        if (place.buildingKind == kBuildingCastle) return "Castles";
        return "Houses_Taverns_Shops";
    }
    // 28800 seconds give 8.0, so "Day"; 64800 give exactly 18.0, which the strict upper bound
    // makes "Night". Interior kinds other than 1 and 2 end up here.
    const double hour = (place.secondOfDay + place.fraction) / 86400.0 * 24.0;
    return hour >= 6.0 && hour < 18.0 ? "Day" : "Night";
}

}  // namespace vantrel
