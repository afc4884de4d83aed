#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>

#include "core/world_position.h"

namespace vantrel {

class MacroWorld;

// Marker colour of a site by its region (the city index 0 to 9 it belongs
// to); white for any other index (-1: independent sites).
std::array<float, 3> SiteMarkerColour(int32_t region);

// The picture of the whole continent on the world-map screen and, zoomed and
// panned, on the travel map: the height map as a texture, lakes and rivers on
// top and a cross at the player. The texture is made on first use and again
// only when the world's identity changes. Main thread only (GL).
class WorldMapView {
public:
    // Set by the screen before each draw. Without the custom view the whole
    // map fills the panel; with it the panel shows 1 / zoom of the map around
    // (centreU, centreV) in map coordinates.
    bool customView = false;
    double centreU = 0.5;
    double centreV = 0.5;
    double zoom = 1.0;

    // Draws into the square panel at (panelX, panelY) with side panelSize, in
    // a 2-D space of virtualWidth x virtualHeight units (origin top left, y
    // down) laid over the current viewport; everything is clipped to the panel.
    void Draw(const MacroWorld& world, const WorldPosition& player, float panelX, float panelY, float panelSize,
              float virtualWidth, float virtualHeight);

    // Deletes the texture, if any.
    void ReleaseTexture();

    GLuint Texture() const { return texture_; }

private:
    void RefreshTexture(const MacroWorld& world);

    GLuint texture_ = 0;
    uint64_t cachedSeed_ = 0;
    int32_t cachedVersion_ = 0;
    bool cachedSettlements_ = false;
    bool cachedDungeons_ = false;
};

// The process-wide view used by the map screens.
WorldMapView& TheWorldMapView();

}  // namespace vantrel
