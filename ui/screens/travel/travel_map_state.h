#pragma once

#include <cstdint>

namespace vantrel {

// The travel map's view of the continent, in map units 0..1 across it: the
// centre, the zoom (0.5..24) and the selected destination marker, with the
// press and drag of the left button on the map. Reset whenever a game
// becomes the running one.
struct TravelMapState {
    double centreX = 0.5;
    double centreY = 0.5;
    double zoom = 1.0;
    uint64_t marker = 0;  // destination id of the selected marker; 0 none
    bool pressed = false;  // a press on the map is held
    bool dragged = false;  // it moved more than 4 px since the press
    float pressX = 0.0f;   // UI units
    float pressY = 0.0f;
    float lastX = 0.0f;
    float lastY = 0.0f;
};

}  // namespace vantrel
