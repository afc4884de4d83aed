// The travel map's view, its mouse handling and its drawing.
#include "ui/screens/travel/travel_map.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "app/primitives/ui_draw.h"
#include "app/primitives/ui_text.h"
#include "render/map/world_map_view.h"
#include "render/text/bitmap_font.h"
#include "session/game_session.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "town/travel/travel_quote.h"
#include "ui/screens/front_end.h"
#include "ui/screens/travel/journeys.h"
#include "ui/widgets/text_helpers.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

constexpr float kDragThreshold = 4.0f;   // pixels a press may move and still be a click
constexpr float kMarkerReach = 8.0f;     // pixels around a marker a click picks it
// Limits of the magnification, where 1 fits the whole map exactly into its square; at 0.5 the map
// fills half the square's width.
constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 24.0;
// Steps multiply: three steps from zoom 1 give 1.3 * 1.3 * 1.3 = 2.197, and three steps back
// return to about 1.
constexpr double kZoomPerStep = 1.3;

// All four edges count as inside.
bool InsideMap(float x, float y) {
    return x >= kTravelMapLeft && x <= kTravelMapLeft + kTravelMapSize && y >= kTravelMapTop &&
           y <= kTravelMapTop + kTravelMapSize;
}

// The destinations the player may pick: discovered ones, in list order.
template <typename Visit>
void ForEachDiscovered(const GameSession& game, Visit visit) {
    for (const TravelDestination& destination : game.travelDestinations) {
        if (game.discoveredDestinations.count(destination.id) != 0) visit(destination);
    }
}

// False when the position has no place on the macro map; x and y are then left as they were, so
// callers must skip the point.
bool ScreenPointOf(const TravelMapState& map, const WorldPosition& p, float& x, float& y) {
    const std::optional<MacroMapCoord> uv = MacroMapUV(p);
    if (!uv) return false;
    TravelMapScreenPoint(map, uv->u, uv->v, x, y);
    return true;
}

// A click: the markers within reach, nearest first (then by id); the next
// after the current one, the nearest when it is not among them, or none.
void ClickMarkers(FrontEndState& state, float x, float y) {
    TravelMapState& map = state.travelMap;
    // The distance stands before the id in the tuple, so a plain sort orders by distance and
    // settles equal distances by id.
    std::vector<std::tuple<float, uint64_t>> candidates;
    ForEachDiscovered(*state.runningGame, [&](const TravelDestination& destination) {
        float sx = 0.0f;
        float sy = 0.0f;
        if (!ScreenPointOf(map, destination.sitePosition, sx, sy)) return;
        const float distance = std::hypot(sx - x, sy - y);
        if (distance <= kMarkerReach) candidates.emplace_back(distance, destination.id);
    });
    std::sort(candidates.begin(), candidates.end());
    if (candidates.empty()) {
        // Marker 0 means that nothing is selected, so a click on empty map clears the selection.
        map.marker = 0;
        return;
    }
    // Repeated clicks on overlapping markers walk through them in a ring. With the sorted ids 7,
    // 3, 9 and marker 3 selected, a click selects 9, the next one 7, and then 3 again.
    for (size_t k = 0; k < candidates.size(); ++k) {
        if (std::get<1>(candidates[k]) == map.marker) {
            map.marker = std::get<1>(candidates[(k + 1) % candidates.size()]);
            return;
        }
    }
    map.marker = std::get<1>(candidates.front());
}

void Text(float x, float y, const std::string& text) {
    DrawBitmapText(TheUiFonts().medium, x, y, 0.91f, 0.86f, 0.70f, text);
}

const Entity* OutdoorPlayer(const GameSession& game) { return game.world.FindEntity(game.playerId); }

void DrawQuestMarkers(FrontEndState& state) {
    GameSession& game = *state.runningGame;
    UiFrameState& ui = TheUiFrameState();
    for (const uint64_t id : game.quests.QuestIdsInState(QuestState::Active)) {
        const Quest* quest = game.quests.Find(id);
        // A quest without a target has no place to mark.
        if (quest == nullptr || quest->targetId == 0) continue;
        const std::string title = quest->title;
        float x = 0.0f;
        float y = 0.0f;
        if (!ScreenPointOf(state.travelMap, game.QuestMarkerPosition(*quest), x, y)) continue;
        const int sx = static_cast<int>(x);
        const int sy = static_cast<int>(y);
        // Tests the marker's whole-pixel point, not its drawn shape. This box is 3 pixels tighter
        // on each side than the one for destinations.
        if (sx < 19 || sx > 233 || sy < 47 || sy > 261) continue;
        DrawBitmapText(TheUiFonts().medium, static_cast<float>(sx - 3), static_cast<float>(sy - 7), 1.0f, 0.85f, 0.35f,
                       "!");
        // The hover area is centred on the point: 6 pixels to either side, and 8 above and below.
        if (IsPointerInRect(sx - 6, sy - 8, 13, 17)) ui.hoverText = "Quest: " + title;
    }
}

// The destination markers; returns the selected destination, if shown among
// the discovered ones.
const TravelDestination* DrawDestinationMarkers(FrontEndState& state) {
    GameSession& game = *state.runningGame;
    const TravelMapState& map = state.travelMap;
    UiFrameState& ui = TheUiFrameState();
    const TravelDestination* selected = nullptr;
    ForEachDiscovered(game, [&](const TravelDestination& destination) {
        // Selected before the tests for position and bounds, so the column beside the map keeps
        // its destination when the marker has been panned out of view.
        if (destination.id == map.marker) selected = &destination;
        float x = 0.0f;
        float y = 0.0f;
        if (!ScreenPointOf(map, destination.sitePosition, x, y)) return;
        const int sx = static_cast<int>(x);
        const int sy = static_cast<int>(y);
        if (sx < 16 || sx > 236 || sy < 44 || sy > 264) return;
        if (destination.id == map.marker) {
            FillRect(sx - 2, sy - 2, 5, 5, 1.0f, 0.9f, 0.5f);
        } else {
            FillRect(sx - 2, sy - 2, 5, 5, 0.8f, 0.65f, 0.35f);
        }
        // When markers overlap under the pointer, the last one drawn sets the hover text.
        // Destinations are drawn after quests and so win over them.
        if (IsPointerInRect(sx - 6, sy - 6, 13, 13)) ui.hoverText = destination.name;
    });
    return selected;
}

void DrawSelectedColumn(FrontEndState& state, const TravelDestination& destination) {
    DrawWrappedText(248, 59, 178, destination.name, 3);
    Text(248.0f, 114.0f, TravelDestinationKindName(destination.kind));
    TravelQuote quote;
    std::string reason;
    // The quote is asked for at each draw, always for walking. Its result decides both the text,
    // minutes or the reason for refusal, and whether the button is enabled.
    const bool quoted = state.runningGame->QuoteJourney(destination.id, kTravelWalking, quote, reason);
    DrawWrappedText(248, 138, 178, quoted ? std::to_string(JourneyMinutes(quote.seconds)) + " minutes" : reason, 5);
    // The button's action captures this copy of the id and not the destination reference, so it
    // does not depend on that reference when it runs.
    const uint64_t id = destination.id;
    UiListButton(246, 224, 182, 21, "Fast travel",
                 [&state, id](Application&) { QuoteJourney(state, id, kTravelWalking); }, false, quoted);
}

}  // namespace

bool IsTravelMapOpen(const FrontEndState& state) {
    // LeaveConfirmation sets these same page values to bring the player back to this map.
    return IsCharacterMenuOpen(state) && state.characterMenu.page == 3 && state.characterMenu.subPage[3] == 1 &&
           !state.characterMenu.equipmentView;
}

double ClampTravelMapCentre(double centre, double zoom) {
    // Half the visible width, in map units where the whole map runs from 0 to 1.
    const double h = 0.5 / zoom;
    // Keeps the view within the map: at zoom 2, h is 0.25 and the centre may lie from 0.25 to
    // 0.75. At zoom 0.5, h is 1 and the bounds would cross, which std::clamp does not allow; the
    // min and max then pin both to 0.5.
    return std::clamp(centre, std::min(h, 0.5), std::max(1.0 - h, 0.5));
}

// Also drops the selected marker and any press in progress, not just the pan and zoom.
void ResetTravelMap(TravelMapState& map) { map = TravelMapState{}; }

void TravelMapScreenPoint(const TravelMapState& map, double u, double v, float& x, float& y) {
    // The view's centre lands on the middle of the square, and at zoom 1 one map unit spans the
    // square's size. The offset is cut towards zero to whole pixels.
    x = kTravelMapCentreX + static_cast<float>(std::trunc((u - map.centreX) * kTravelMapSize * map.zoom));
    y = kTravelMapCentreY + static_cast<float>(std::trunc((v - map.centreY) * kTravelMapSize * map.zoom));
}

void HandleTravelMapMouse(FrontEndState& state, float x, float y, int32_t phase) {
    TravelMapState& map = state.travelMap;
    if (!IsTravelMapOpen(state) || !state.runningGame) {
        // If the map closes while the button is held, the press is forgotten, so a later release
        // is not taken for a click.
        map.pressed = false;
        return;
    }
    if (phase == kTravelMapPress) {
        // A press that starts outside is ignored, and so are the moves and the release that follow
        // it.
        if (!InsideMap(x, y)) return;
        map.pressed = true;
        map.dragged = false;
        map.pressX = map.lastX = x;
        map.pressY = map.lastY = y;
        return;
    }
    if (!map.pressed) return;
    if (phase == kTravelMapMove) {
        // Measured from the press point and never unset during the press, so a drag that returns
        // to its start still does not become a click.
        if (std::hypot(x - map.pressX, y - map.pressY) > kDragThreshold) map.dragged = true;
        if (map.dragged) {
            const double scale = static_cast<double>(kTravelMapSize) * map.zoom;
            // Dividing by the scale turns pixels into map units, and subtracting moves the centre
            // against the pointer, so the map follows it. Until the threshold is passed lastX
            // stays at the press point, so after a move of 3 and then 5 pixels from there the
            // first shift makes up all 5.
            map.centreX = ClampTravelMapCentre(map.centreX - (x - map.lastX) / scale, map.zoom);
            map.centreY = ClampTravelMapCentre(map.centreY - (y - map.lastY) / scale, map.zoom);
            map.lastX = x;
            map.lastY = y;
        }
        return;
    }
    // Every phase other than press and move ends up here and counts as the release.
    map.pressed = false;
    if (!map.dragged) ClickMarkers(state, x, y);
}

void ZoomTravelMap(FrontEndState& state, float x, float y, int32_t steps) {
    if (!IsTravelMapOpen(state) || !InsideMap(x, y)) return;
    TravelMapState& map = state.travelMap;
    // The pointer's distance from the middle as a share of the square, from -0.5 to 0.5.
    const double fx = (x - kTravelMapCentreX) / kTravelMapSize;
    const double fy = (y - kTravelMapCentreY) / kTravelMapSize;
    const double old = map.zoom;
    map.zoom = std::clamp(old * std::pow(kZoomPerStep, steps), kMinZoom, kMaxZoom);
    // The map point under the pointer, centre + fx / zoom, stays where it is. Going from zoom 1 to
    // 2 with centre 0.5 and fx 0.25, that point is 0.75 and the new centre is 0.75 - 0.125 =
    // 0.625. Near the map's edge the clamp takes precedence and the point shifts.
    map.centreX = ClampTravelMapCentre(fx / old + map.centreX - fx / map.zoom, map.zoom);
    map.centreY = ClampTravelMapCentre(fy / old + map.centreY - fy / map.zoom, map.zoom);
}

void CentreTravelMapOnPlayer(FrontEndState& state) {
    if (!state.runningGame) return;
    const Entity* player = OutdoorPlayer(*state.runningGame);
    if (player == nullptr) return;
    const std::optional<MacroMapCoord> uv = MacroMapUV(player->position);
    if (!uv) return;
    TravelMapState& map = state.travelMap;
    // The zoom is kept. Near an edge the clamp leaves the player off the middle, and at zoom 1 or
    // less the centre stays at 0.5.
    map.centreX = ClampTravelMapCentre(uv->u, map.zoom);
    map.centreY = ClampTravelMapCentre(uv->v, map.zoom);
}

void DrawTravelMapPage(FrontEndState& state) {
    GameSession& game = *state.runningGame;
    TravelMapState& map = state.travelMap;
    const Entity* player = OutdoorPlayer(game);
    // When the world holds no player entity, the game's stored outdoor position is used instead.
    const WorldPosition at = player != nullptr ? player->position : game.outdoorPosition;
    const MacroWorld& world = game.GetMacroWorld();
    // Without an active civilisation the view is given no sites.
    const WorldSites* sites = game.civilisationActive ? game.GetWorldSites().get() : nullptr;
    std::vector<MapDungeonEntrance> dungeons;
    if (const std::shared_ptr<const DungeonWorld> dungeonWorld = DungeonWorldOf(world)) {
        for (const DungeonSite& site : dungeonWorld->Sites()) dungeons.push_back({site.id, site.position});
    }
    // This local set must outlive the draw below, because the shared view only holds a pointer to
    // it.
    const std::unordered_set<uint64_t> discovered(game.discoveredDestinations.begin(),
                                                  game.discoveredDestinations.end());
    // The shared view takes the travel map's pan, zoom and known places for
    // this one draw and returns to its own afterwards.
    WorldMapView& view = TheWorldMapView();
    const bool customView = view.customView;
    const double centreU = view.centreU;
    const double centreV = view.centreV;
    const double zoom = view.zoom;
    const std::unordered_set<uint64_t>* known = view.discovered;
    view.customView = true;
    view.centreU = map.centreX;
    view.centreV = map.centreY;
    view.zoom = map.zoom;
    view.discovered = &discovered;
    view.Draw(world, at, sites, dungeons, kTravelMapLeft, kTravelMapTop, kTravelMapSize, 640.0f, 360.0f);
    view.customView = customView;
    view.centreU = centreU;
    view.centreV = centreV;
    view.zoom = zoom;
    // Must be put back before returning, or the shared view would point to a set that no longer
    // exists.
    view.discovered = known;
    BeginUi2D();

    DrawQuestMarkers(state);
    const TravelDestination* selected = DrawDestinationMarkers(state);
    if (selected != nullptr) {
        DrawSelectedColumn(state, *selected);
    } else {
        DrawWrappedText(248, 59, 178,
                        "Select a known marker. Drag to pan. Wheel to zoom. Click overlapping markers to cycle.", 6);
        // The percentage is cut, not rounded: a zoom of 2.197 shows as 219%.
        Text(248.0f, 194.0f, "Zoom " + std::to_string(static_cast<int64_t>(map.zoom * 100.0)) + "%");
        UiListButton(246, 203, 182, 21, "Show full world",
                     [&state](Application&) {
                         // Offered only while no destination is selected; it resets the pan and
                         // the zoom together, as the whole map is centred at 0.5.
                         state.travelMap.centreX = 0.5;
                         state.travelMap.centreY = 0.5;
                         state.travelMap.zoom = 1.0;
                     },
                     false, true);
    }
    UiListButton(246, 249, 182, 21, "Centre on player", [&state](Application&) { CentreTravelMapOnPlayer(state); },
                 false, true);
}

}  // namespace vantrel
