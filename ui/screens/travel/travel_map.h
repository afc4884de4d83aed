#pragma once

#include <cstdint>

namespace vantrel {

struct FrontEndState;
struct TravelMapState;

// The travel map: the continent in the square (12, 40, 228, 228) of the
// character menu's World Map page, sub-page 1, panned by dragging, zoomed by
// the wheel, with the discovered destinations as markers to pick and travel
// to. UI units throughout.

inline constexpr float kTravelMapLeft = 12.0f;
inline constexpr float kTravelMapTop = 40.0f;
inline constexpr float kTravelMapSize = 228.0f;
inline constexpr float kTravelMapCentreX = 126.0f;
inline constexpr float kTravelMapCentreY = 154.0f;

// The mouse press phases HandleTravelMapMouse takes.
enum TravelMapMousePhase : int32_t { kTravelMapPress = 0, kTravelMapMove = 1, kTravelMapRelease = 2 };

// The character menu shows the travel map.
bool IsTravelMapOpen(const FrontEndState& state);

// The left button on the map: a press inside the square starts a press; a
// move of more than 4 pixels from it turns the press into a drag that pans
// the map; a release without a drag is a click that selects the nearest
// discovered marker within 8 pixels, or the next one of a cluster on
// repeated clicks, or none. Off the travel map only forgets the press.
void HandleTravelMapMouse(FrontEndState& state, float x, float y, int32_t phase);

// The wheel over the map: `steps` notches zoom by 1.3 each (0.5 to 24),
// keeping the map point under the pointer where it is unless a centre
// limit applies.
void ZoomTravelMap(FrontEndState& state, float x, float y, int32_t steps);

// Centres the view on the player's outdoor position, within the limits;
// the zoom stays.
void CentreTravelMapOnPlayer(FrontEndState& state);

// A centre coordinate held where the view still shows map: within
// [min(h, 0.5), max(1 - h, 0.5)] for h = 0.5 / zoom.
double ClampTravelMapCentre(double centre, double zoom);

// Back to the whole map: centre (0.5, 0.5), zoom 1, no marker, no press.
void ResetTravelMap(TravelMapState& map);

// The screen point of a map point (u, v) in the current view.
void TravelMapScreenPoint(const TravelMapState& map, double u, double v, float& x, float& y);

// Draws the travel-map sub-page: the map, the quest and destination
// markers and the column with the selected destination or the hints.
void DrawTravelMapPage(FrontEndState& state);

}  // namespace vantrel
