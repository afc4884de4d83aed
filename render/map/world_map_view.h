#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <span>
#include <unordered_set>

#include "core/math/world_position.h"
#include "town/travel/travel_destination.h"

namespace vantrel {

class MacroWorld;
class WorldSites;
enum class WorldSiteKind : int32_t;

// A dungeon entrance to mark on the map: the dungeon site's id and centre.
// The map screens take these from the dungeon world, which render cannot see.
struct MapDungeonEntrance {
    uint64_t siteId = 0;
    WorldPosition position;
};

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
    // When set, only dungeons and sites whose destination id
    // (SiteDestinationId) is in the set get markers. Not owned; the travel map sets it for one draw and clears it.
    const std::unordered_set<uint64_t>* discovered = nullptr;

    // Draws into the square panel at (panelX, panelY) with side panelSize, in
    // a 2-D space of virtualWidth x virtualHeight units (origin top left, y
    // down) laid over the current viewport; everything is clipped to the panel.
    // With `sites` the roads and site markers are drawn; the dungeon entrances
    // only when the world has a dungeon world.
    void Draw(const MacroWorld& world, const WorldPosition& player, const WorldSites* sites,
              std::span<const MapDungeonEntrance> dungeons, float panelX, float panelY, float panelSize,
              float virtualWidth, float virtualHeight);
    // The map without the civilisation overlay.
    void Draw(const MacroWorld& world, const WorldPosition& player, float panelX, float panelY, float panelSize,
              float virtualWidth, float virtualHeight) {
        Draw(world, player, nullptr, {}, panelX, panelY, panelSize, virtualWidth, virtualHeight);
    }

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
