/*
 * Draws the world map into a square panel with immediate-mode OpenGL. Draw first refreshes a
 * cached height picture, then sets up a PanelMapping from the current view and paints, from bottom
 * to top, the picture, lakes and rivers, roads and markers, and the player's cross. Everything
 * goes through the same mapping from map coordinates to panel points, so the layers stay aligned
 * at any zoom, and a scissor box cuts off what falls outside the panel. The methods that touch the
 * texture or draw need a current GL context.
 */
#include "render/map/world_map_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "worldgen/civilisation/world_sites.h"
#include "worldgen/map/world_map_colours.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

WorldMapView g_worldMapView;

// Indexed by region number, so reordering the rows recolours the site markers.
constexpr std::array<std::array<float, 3>, 10> kRegionColours = {{
    {1.0f, 0.25f, 0.22f},
    {0.25f, 0.55f, 1.0f},
    {0.2f, 0.85f, 0.3f},
    {1.0f, 0.85f, 0.15f},
    {0.85f, 0.3f, 1.0f},
    {0.1f, 0.9f, 0.9f},
    {1.0f, 0.5f, 0.1f},
    {1.0f, 0.55f, 0.75f},
    {0.6f, 0.8f, 0.15f},
    {0.6f, 0.6f, 1.0f},
}};

// Map coordinates to panel points for one draw.
struct PanelMapping {
    // left and top are the map coordinates at the panel's upper left corner, and span is the part
    // of the map shown across it. The defaults show the whole map, 0 to 1. With left 0.25 and span
    // 0.5, u = 0.5 lands in the middle of the panel. span must not be 0.
    double left = 0.0;
    double top = 0.0;
    double span = 1.0;
    float panelX = 0.0f;
    float panelY = 0.0f;
    float size = 0.0f;

    void Vertex(double u, double v) const {
        glVertex2f(static_cast<float>((u - left) / span) * size + panelX,
                   static_cast<float>((v - top) / span) * size + panelY);
    }
    // Emits nothing and returns false for a position without map coordinates, so inside glBegin
    // the number of vertices can be smaller than the number of points.
    bool Vertex(const WorldPosition& p) const {
        const std::optional<MacroMapCoord> uv = MacroMapUV(p);
        if (!uv) return false;
        Vertex(uv->u, uv->v);
        return true;
    }
};

// Same mapping as PanelMapping::Vertex, but hands the point back so that a marker can be built
// around it with offsets that do not grow with the zoom. px and py are untouched on false.
bool PanelPoint(const PanelMapping& map, const WorldPosition& p, float& px, float& py) {
    const std::optional<MacroMapCoord> uv = MacroMapUV(p);
    if (!uv) return false;
    px = static_cast<float>((uv->u - map.left) / map.span) * map.size + map.panelX;
    py = static_cast<float>((uv->v - map.top) / map.span) * map.size + map.panelY;
    return true;
}

bool Hidden(const std::unordered_set<uint64_t>* discovered, uint64_t siteId, int32_t kind) {
    // A null set means that discovery is not applied and everything is shown. The kind is part of
    // the key, so a dungeon and a site are looked up as separate destinations.
    return discovered != nullptr && !discovered->contains(SiteDestinationId(siteId, kind));
}

// Roads, dungeon entrances and site markers; markers shrink with small panels.
void DrawOverlay(const WorldSites& sites, std::span<const MapDungeonEntrance> dungeons,
                 const std::unordered_set<uint64_t>* discovered, const PanelMapping& map) {
    // Minor roads go first so that the wide major ones lie on top where they cross.
    for (const bool major : {false, true}) {
        glLineWidth(major ? 3.0f : 1.0f);
        if (major) {
            glColor3f(0.92f, 0.89f, 0.75f);
        } else {
            glColor3f(0.63f, 0.34f, 0.12f);
        }
        for (const Road& road : sites.roads) {
            if (road.major != major) continue;
            glBegin(GL_LINE_STRIP);
            for (const WorldPosition& p : road.points) map.Vertex(p);
            glEnd();
        }
    }
    glLineWidth(1.0f);

    // Full size from 520 upwards, half size at 260, and never below 0.4, which is reached at 208.
    const float g = std::clamp(map.size / 520.0f, 0.4f, 1.0f);
    float px = 0.0f;
    float py = 0.0f;
    for (const MapDungeonEntrance& dungeon : dungeons) {
        if (Hidden(discovered, dungeon.siteId, kDestinationDungeon)) continue;
        if (!PanelPoint(map, dungeon.position, px, py)) continue;
        // A dark square with a lighter arch on it. Panel y grows downwards, so the arch is open at
        // the bottom.
        glColor3f(0.1f, 0.08f, 0.06f);
        glBegin(GL_QUADS);
        glVertex2f(px - 3 * g, py - 3 * g);
        glVertex2f(px + 3 * g, py - 3 * g);
        glVertex2f(px + 3 * g, py + 3 * g);
        glVertex2f(px - 3 * g, py + 3 * g);
        glEnd();
        glColor3f(0.9f, 0.68f, 0.35f);
        glBegin(GL_LINE_STRIP);
        glVertex2f(px - 2 * g, py + 2 * g);
        glVertex2f(px - 2 * g, py - g);
        glVertex2f(px - g, py - 2 * g);
        glVertex2f(px + g, py - 2 * g);
        glVertex2f(px + 2 * g, py - g);
        glVertex2f(px + 2 * g, py + 2 * g);
        glEnd();
    }

    for (const WorldSite& site : sites.sites) {
        if (Hidden(discovered, site.id, SiteDestinationKind(site.kind))) continue;
        if (!PanelPoint(map, site.position, px, py)) continue;
        const std::array<float, 3> colour = SiteMarkerColour(site.region);
        glColor3f(colour[0], colour[1], colour[2]);
        // Cities are squares, castles diamonds and all other kinds triangles. Each branch opens
        // exactly one primitive, which the shared glEnd below closes; a new branch must do the
        // same.
        if (site.kind == WorldSiteKind::City) {
            glBegin(GL_QUADS);
            glVertex2f(px - 4 * g, py - 4 * g);
            glVertex2f(px + 4 * g, py - 4 * g);
            glVertex2f(px + 4 * g, py + 4 * g);
            glVertex2f(px - 4 * g, py + 4 * g);
        } else if (site.kind == WorldSiteKind::Castle) {
            glBegin(GL_QUADS);
            glVertex2f(px, py - 3 * g);
            glVertex2f(px + 3 * g, py);
            glVertex2f(px, py + 3 * g);
            glVertex2f(px - 3 * g, py);
        } else {
            glBegin(GL_TRIANGLES);
            glVertex2f(px, py - 2.5f * g);
            glVertex2f(px + 2.5f * g, py + 2 * g);
            glVertex2f(px - 2.5f * g, py + 2 * g);
        }
        glEnd();
    }
}

}  // namespace

WorldMapView& TheWorldMapView() { return g_worldMapView; }

std::array<float, 3> SiteMarkerColour(int32_t region) {
    // Regions outside the table get white instead of reading past its end.
    if (region < 0 || region >= static_cast<int32_t>(kRegionColours.size())) return {1.0f, 1.0f, 1.0f};
    return kRegionColours[static_cast<size_t>(region)];
}

// Rebuilds the picture only when there is none yet or when the seed, the version or the presence
// of a site world differs from the cached values. Otherwise it returns at once, which makes it
// cheap to call on each Draw.
void WorldMapView::RefreshTexture(const MacroWorld& world) {
    const bool settlements = world.Settlements() != nullptr;
    const bool dungeons = world.Dungeons() != nullptr;
    // Site shaping changes the heights after the first picture may exist, so
    // the presence of the site worlds is part of the identity.
    if (texture_ != 0 && world.Seed() == cachedSeed_ && world.Version() == cachedVersion_ &&
        settlements == cachedSettlements_ && dungeons == cachedDungeons_) {
        return;
    }
    cachedVersion_ = world.Version();
    cachedSettlements_ = settlements;
    cachedDungeons_ = dungeons;
    ReleaseTexture();

    const std::vector<float>& heights = world.Heights();
    // Three bytes per height sample, in the order of the heights. The upload below reads
    // kMacroSamples x kMacroSamples texels, so the height field must hold at least that many
    // values.
    std::vector<uint8_t> texels(heights.size() * 3);
    for (size_t i = 0; i < heights.size(); ++i) {
        const std::array<uint8_t, 3> rgb = HeightRampColour(heights[i]);
        texels[i * 3] = rgb[0];
        texels[i * 3 + 1] = rgb[1];
        texels[i * 3 + 2] = rgb[2];
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // No mipmaps are uploaded, and the default minifying filter would need them. Nearest also
    // keeps each sample a crisp block when zoomed in.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // The rows are tightly packed, and their byte length need not be a multiple of 4, which the
    // default alignment assumes. The default is put back after the upload for other textures.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kMacroSamples, kMacroSamples, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    cachedSeed_ = world.Seed();
}

void WorldMapView::ReleaseTexture() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    // A handle of 0 makes a second call do nothing and forces RefreshTexture to build a new
    // picture.
    texture_ = 0;
}

void WorldMapView::Draw(const MacroWorld& world, const WorldPosition& player, const WorldSites* sites,
                        std::span<const MapDungeonEntrance> dungeons, float panelX, float panelY, float panelSize,
                        float virtualWidth, float virtualHeight) {
    RefreshTexture(world);

    PanelMapping map;
    map.panelX = panelX;
    map.panelY = panelY;
    map.size = panelSize;
    if (customView) {
        // Zoom 4 centred on 0.5 gives span 0.25 and left 0.375, so 0.375 to 0.625 is shown. zoom
        // must not be 0.
        map.span = 1.0 / zoom;
        map.left = centreU - map.span / 2.0;
        map.top = centreV - map.span / 2.0;
    }

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float vw = static_cast<float>(viewport[2]);
    const float vh = static_cast<float>(viewport[3]);
    glEnable(GL_SCISSOR_TEST);
    // glScissor wants window pixels counted from the bottom, while the panel is in virtual units
    // from the top. With a 1600 x 900 viewport, an 800 x 450 virtual screen and a panel of 300 at
    // (100, 50), the box starts at (200, 200) and is 600 x 600.
    glScissor(static_cast<GLint>(vw * panelX / virtualWidth),
              static_cast<GLint>((virtualHeight - panelY - panelSize) * vh / virtualHeight),
              static_cast<GLsizei>(vw * panelSize / virtualWidth), static_cast<GLsizei>(vh * panelSize / virtualHeight));

    // The picture; past the map's edge the panel stays empty.
    const auto clamp01 = [](double x) { return std::clamp(x, 0.0, 1.0); };
    // The clamped values serve as both texture and map coordinates, so the picture is cut and not
    // stretched. With left -0.1 and span 0.5 the quad covers 0 to 0.4 and begins a fifth of the
    // way into the panel.
    const double s0 = clamp01(map.left);
    const double t0 = clamp01(map.top);
    const double s1 = clamp01(map.left + map.span);
    const double t1 = clamp01(map.top + map.span);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2d(s0, t0);
    map.Vertex(s0, t0);
    glTexCoord2d(s1, t0);
    map.Vertex(s1, t0);
    glTexCoord2d(s1, t1);
    map.Vertex(s1, t1);
    glTexCoord2d(s0, t1);
    map.Vertex(s0, t1);
    glEnd();
    // Must be off before the lakes, lines and markers, which are drawn in plain colours.
    glDisable(GL_TEXTURE_2D);

    if (const MacroLandform* landform = world.Landform()) {
        glColor3f(0.15f, 0.48f, 0.65f);
        for (const LandformLake& lake : landform->Lakes()) {
            const size_t n = lake.shore.size();
            const double cx = lake.centre.WorldX();
            const double cz = lake.centre.WorldZ();
            glBegin(GL_TRIANGLE_FAN);
            map.Vertex(lake.centre);
            for (size_t i = 0; i <= n; ++i) {
                const size_t k = i % n;
                // The shore holds radii at equal angles around the centre, starting at -pi. The
                // loop runs one step past the last radius and wraps to the first, which closes the
                // fan.
                const double a = 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n) - std::numbers::pi;
                map.Vertex(WorldPosition::FromWorldXZ(cx + std::cos(a) * lake.shore[k], cz + std::sin(a) * lake.shore[k]));
            }
            glEnd();
        }
        glLineWidth(1.5f);
        glBegin(GL_LINES);
        for (const RiverSegment& segment : landform->RiverSegments()) {
            // Both ends are looked up before either is emitted: GL_LINES pairs vertices, so a lone
            // one would shift every segment after it.
            const std::optional<MacroMapCoord> a = MacroMapUV(segment.start);
            const std::optional<MacroMapCoord> b = MacroMapUV(segment.end);
            if (!a || !b) continue;
            map.Vertex(a->u, a->v);
            map.Vertex(b->u, b->v);
        }
        glEnd();
        glLineWidth(1.0f);
    }

    if (sites != nullptr) {
        // Entrances are marked only once the dungeon world exists.
        DrawOverlay(*sites, world.Dungeons() != nullptr ? dungeons : std::span<const MapDungeonEntrance>{}, discovered,
                    map);
    }

    if (const std::optional<MacroMapCoord> at = MacroMapUV(player)) {
        const float px = static_cast<float>((at->u - map.left) / map.span) * panelSize + panelX;
        const float py = static_cast<float>((at->v - map.top) / map.span) * panelSize + panelY;
        const auto cross = [&](float half) {
            glBegin(GL_LINES);
            glVertex2f(px - half, py);
            glVertex2f(px + half, py);
            glVertex2f(px, py - half);
            glVertex2f(px, py + half);
            glEnd();
        };
        // A wide black cross beneath a thin, slightly shorter one gives an outline that stands out
        // on any terrain. Its size is fixed and ignores panel size and zoom.
        glLineWidth(3.0f);
        glColor3f(0.0f, 0.0f, 0.0f);
        cross(7.0f);
        glLineWidth(1.0f);
        glColor3f(1.0f, 0.3f, 0.15f);
        cross(6.0f);
    }
    // Left on, the test would clip whatever is drawn next to the map panel.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace vantrel
