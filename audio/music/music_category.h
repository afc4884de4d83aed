#pragma once

#include <string>

namespace vantrel {

// Where the player is, as far as the music cares. The session fills it each
// frame (interior kind and the settlement kind of the building inside).
struct MusicPlace {
    int interiorKind = 0;       // 0 outdoors, 1 building, 2 dungeon, other kinds play as outdoors
    int buildingKind = -1;      // the BuildingKind of the building inside; -1 when it was not found
    int secondOfDay = 28800;    // 0..86399
    double fraction = 0.0;      // of the current second
};

// "Dungeons", "Temples", "Castles", "Houses_Taverns_Shops", "Day" (06:00 to
// before 18:00) or "Night".
std::string MusicCategoryFor(const MusicPlace& place);

// Without a game (or while a world loads) the music is "Day".
inline constexpr const char* kMusicWithoutGame = "Day";

}  // namespace vantrel
