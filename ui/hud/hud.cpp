/*
 * Draws the heads-up display over the world in 640 x 360 coordinates, and the same bottom bar with
 * working buttons when a HudMenuLinks is passed. DrawHud is the entry point: it resets the stat
 * bar trails when the session changes, draws the target panel, then the bar, compass, messages and
 * readings. In play the bar comes from a cached texture that is redrawn only when its text key
 * changes; if caching is not possible the same helpers draw it directly. HudState carries the
 * trails, the last target and the cache's GL objects from frame to frame.
 */
#include "ui/hud/hud.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/primitives/ui_draw.h"
#include "app/primitives/ui_text.h"
#include "render/presentation/letterbox.h"
#include "render/resources/gl_presentation_functions.h"
#include "render/text/bitmap_font.h"
#include "rules/items/item_definition.h"
#include "rules/magic/spells.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "town/travel/travel_destination.h"
#include "ui/widgets/item_icons.h"
#include "ui/widgets/session_texts.h"
#include "ui/widgets/text_helpers.h"

namespace vantrel {

namespace {

// Default colour of Text. The parameter is really a pointer, so a replacement must also hold three
// components.
constexpr float kText[3] = {0.91f, 0.86f, 0.70f};

void Text(float x, float y, const std::string& text, const float colour[3] = kText) {
    DrawBitmapText(TheUiFonts().medium, x, y, colour[0], colour[1], colour[2], text);
}

// Measures with the same medium font that Text draws with, as Width does; with another font the
// cut and the centring would be off.
std::string Fit(const std::string& text, int width) { return FitTextWithEllipsis(TheUiFonts().medium, text, width); }

int Width(const std::string& text) { return TextWidth(TheUiFonts().medium, text); }

// The callback is copied into the action, so the action stays usable after the HudMenuLinks it
// came from is gone. An empty callback makes the click do nothing.
UiAction OpenPageAction(const HudMenuLinks& menu, int32_t page) {
    return [open = menu.openPage, page](Application&) {
        if (open) open(page);
    };
}

// Setting targetId to 0 is enough to forget the target: the next creature has a different id and
// triggers a reset in DrawTargetInfo.
void ResetTrails(HudState& hud) {
    hud.health.Reset();
    hud.mana.Reset();
    hud.fatigue.Reset();
    hud.target.Reset();
    hud.targetId = 0;
}

// The creature under the crosshair with its health across the top.
void DrawTargetInfo(GameSession& session, HudState& hud, double now) {
    const CreatureEntity* creature = session.CreatureUnderCrosshair();
    // Id 0 stands for no creature under the crosshair.
    const uint32_t id = creature != nullptr ? creature->id : 0;
    uint8_t kind = 0;
    uint64_t space = 0;
    if (session.currentInterior != nullptr) {
        kind = session.currentInterior->kind;
        space = session.currentInterior->Key().id;
    }
    // The id is compared together with the space, so creature 12 outdoors and creature 12 in a
    // dungeon do not share a trail. This runs before the early return, so looking away also resets
    // it and a second look starts afresh.
    if (kind != hud.targetSpaceKind || space != hud.targetSpaceId || id != hud.targetId) {
        hud.target.Reset();
        hud.targetSpaceKind = kind;
        hud.targetSpaceId = space;
        hud.targetId = id;
    }
    if (creature == nullptr) return;
    std::string name = creature->DisplayName();
    if (name.empty()) name = "Creature";
    // The panel spans 158 to 482, centred on 320. A name of the full 300 units runs from 170 to
    // 470 and keeps 12 units free on either side.
    name = Fit(name, 300);
    DrawPanel(158, 30, 324, 37);
    Text(static_cast<float>(320 - Width(name) / 2), 45.0f, name);
    constexpr float kTargetColour[3] = {0.58f, 0.16f, 0.12f};
    DrawStatBar(166, 51, 308, 9, creature->health, creature->maxHealth, kTargetColour, hud.target, now);
}

void DrawTabs(const HudMenuLinks* menu) {
    struct Tab {
        const char* label;
        int x;
        int width;
        int32_t page;  // the character-menu page the tab opens
    };
    // Each tab starts where the one before ends, from 0 to 400; the equipment lines use the space
    // to the right. The page numbers follow the character menu and not the order on screen.
    constexpr Tab kTabs[] = {{"Magic", 0, 72, 2}, {"Items", 72, 72, 1}, {"Stats", 144, 96, 0}, {"World Map", 240, 160, 3}};
    for (const Tab& tab : kTabs) {
        FillRect(tab.x, 297, 1, 62, 0.40f, 0.32f, 0.20f);
        // Without menu links the labels are plain text, which is what allows this part to be drawn
        // into the cached texture.
        if (menu != nullptr) {
            // Inset by one unit on each side, which keeps the divider at the tab's left edge
            // visible.
            UiListButton(tab.x + 1, 298, tab.width - 2, 19, tab.label, OpenPageAction(*menu, tab.page),
                         menu->currentPage == tab.page, true);
        } else {
            Text(static_cast<float>(tab.x + 5), 312.0f, tab.label);
        }
    }
}

void DrawBars(const GameSession& session, HudState& hud, double now) {
    struct Bar {
        const char* label;
        int32_t current;
        int32_t maximum;
        float colour[3];
        StatBarTrail* trail;
    };
    const PlayerVitals& v = session.vitals;
    const Bar bars[] = {{"H", v.health, v.maxHealth, {0.52f, 0.16f, 0.13f}, &hud.health},
                        {"M", v.mana, v.maxMana, {0.18f, 0.33f, 0.61f}, &hud.mana},
                        {"F", v.fatigue, v.maxFatigue, {0.26f, 0.44f, 0.24f}, &hud.fatigue}};
    constexpr float kShadow[3] = {0.035f, 0.035f, 0.035f};
    for (int i = 0; i < 3; ++i) {
        const Bar& bar = bars[i];
        // Baselines fall at 330, 343 and 356. The boxes start 11 above them, at 319, 332 and 345,
        // and are 12 high, leaving one unit between bars.
        const int y = 330 + 13 * i;
        DrawStatBar(148, y - 11, 87, 12, bar.current, bar.maximum, bar.colour, *bar.trail, now);
        const std::string text = Fit(std::string(bar.label) + " " + std::to_string(bar.current) + "/" +
                                         std::to_string(bar.maximum),
                                     84);
        // While a loss is still shown on the bar the text gets a dark copy one unit right and
        // down, drawn first so the light text lies over it.
        if (!bar.trail->segments.empty()) Text(151.0f, static_cast<float>(y + 1), text, kShadow);
        Text(150.0f, static_cast<float>(y), text);
    }
}

// Kinds without a mark of their own share '+', so a new kind still shows on the compass.
char DestinationMark(int32_t kind) {
    switch (kind) {
        case 0: return '#';
        case 6: return '^';
        case 7: return '~';
        case 8: return '=';
        default: return '+';
    }
}

void DrawCompass(const GameSession& session, const Entity* player) {
    const float yaw = player != nullptr ? player->yaw : 0.0f;
    glEnable(GL_SCISSOR_TEST);
    // Scissor coordinates count from the bottom of the picture: rows 16 to 40 there are y 319 to
    // 343 from the top. Labels sliding past columns 244 or 395 are cut off at the strip's edge.
    glScissor(244, 16, 152, 25);
    constexpr const char* kLabels[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    for (int j = 0; j < 8; ++j) {
        // Facing north, "NE" lands at column 387 and "E" at 455, which is outside the strip and
        // therefore clipped.
        const int x = CompassColumn(45.0f * static_cast<float>(j), yaw);
        Text(static_cast<float>(x - Width(kLabels[j]) / 2), 338.0f, kLabels[j]);
    }
    glDisable(GL_SCISSOR_TEST);

    if (player != nullptr) {
        std::set<int> columns;
        constexpr float kMark[3] = {0.95f, 0.76f, 0.40f};
        for (const TravelDestination& destination : session.travelDestinations) {
            if (session.discoveredDestinations.count(destination.id) == 0) continue;
            // Written as a negated "less than", so a distance that is not a number is skipped as
            // well.
            if (!(WorldPosition::PlanarDistance(player->position, destination.sitePosition) < 1600.0f)) continue;
            Vec3 delta;
            if (!player->position.DeltaTo(destination.sitePosition, delta)) continue;
            // North is -z and east is +x: a site straight along +x gives atan2(x, 0), which is 90
            // degrees after the conversion from radians.
            const float bearing = std::atan2(delta.x, -delta.z) * 57.29578f;
            const int x = CompassColumn(bearing, yaw);
            // The scissor is off by now, so marks near the edge are left out whole instead of
            // being cut.
            if (x < 249 || x > 390) continue;
            // One mark for each ten columns: sites at 321 and 328 both fall in cell 32, and the
            // one earlier in the destination list is kept.
            if (!columns.insert(x / 10).second) continue;
            Text(static_cast<float>(x - 3), 323.0f, std::string(1, DestinationMark(destination.kind)), kMark);
        }
    }
    // The two centre ticks go on last, over labels and marks, and point at column 320, the
    // player's own heading.
    FillRect(319, 318, 2, 5, 0.98f, 0.80f, 0.44f);
    FillRect(319, 341, 2, 4, 0.98f, 0.80f, 0.44f);
    Text(278.0f, 357.0f, std::to_string(HeadingDegrees(yaw)) + " degrees");
}

void DrawEquipmentLines(GameSession& session, const SpellDefinition* spell, uint32_t spellId) {
    Text(407.0f, 312.0f, Fit(EquipmentSlotItemText(session, 0), 225));
    std::string second;
    // A two-handed weapon leaves nothing to say about the off hand, so the line shows the arrow
    // count for a bow and a plain note for other weapons.
    if (session.equipment.TwoHanded()) {
        const ItemDefinition* main = session.EquippedItemDefinition(0);
        const bool bow = main != nullptr && main->weaponProfile && main->weaponProfile->weaponType == kWeaponTypeBow;
        second = bow ? "Arrows: " + std::to_string(CountCarriedArrows(session)) : "Two-handed";
    } else {
        second = "Off: " + EquipmentSlotItemText(session, 2);
    }
    Text(407.0f, 327.0f, Fit(second, 225));
    Text(407.0f, 342.0f, Fit(spell != nullptr ? spell->name : "No spell selected", 225));
    // A selected spell takes the last line for its cost; whether the weapon is drawn shows only
    // when there is no spell.
    const std::string last = spell != nullptr      ? SpellCostText(session, spellId)
                             : session.weaponDrawn ? "Weapon drawn"
                                                   : "Weapon sheathed";
    Text(407.0f, 357.0f, Fit(last, 225));
}

// While riding: the gait and the riding keys above the message box.
void DrawMountLine(const GameSession& session) {
    if (!session.horse.mounted) return;
    constexpr const char* kGaits[] = {"Stopped", "Walk", "Trot", "Canter", "Gallop"};
    // Clamped because the gait is used directly as an index into the five names.
    const int32_t gait = std::clamp(session.horseRiding.gait, 0, 4);
    Text(8.0f, 268.0f, std::string(kGaits[gait]) + " | W/S: gait   A/D: steer   Mouse: look");
}

void DrawMessageBox(const GameSession& session) {
    // The status message wins over the combat message, and while a bow is being drawn its spread
    // replaces both.
    std::string text = !session.statusMessage.empty() ? session.statusMessage : session.combatMessage;
    if (session.combat.state == PlayerActionState::Drawing) {
        char spread[32];
        std::snprintf(spread, sizeof spread, "%f", static_cast<double>(session.BowSpreadDegrees()));
        // Cutting the six-decimal text to four characters shortens without rounding: 3.987654
        // shows as "3.98" and 12.345678 as "12.3".
        text = "Aim spread: " + std::string(spread).substr(0, 4) + " degrees";
    }
    if (text.empty()) return;
    const std::vector<std::string> lines = WrapTextToWidth(text, 610);
    // Text beyond the second wrapped line is dropped.
    const int n = static_cast<int>(std::min<size_t>(lines.size(), 2));
    if (n == 0) return;
    // The box grows upwards from a fixed lower edge at 292, just above the bar. One line has its
    // baseline at 288; two lines have theirs at 272 and 288.
    FillRect(7, 292 - 16 * n, 626, 16 * n, 0.055f, 0.073f, 0.078f);
    for (int k = 0; k < n; ++k) Text(12.0f, static_cast<float>(16 * (19 - n + k)), lines[static_cast<size_t>(k)]);
}

void DrawReadings(GameSession& session) {
    // The oxygen line appears only in water. Breath is scaled by 100 and cut to a whole number, so
    // 0.999 reads 99%.
    if (session.IsInWater()) {
        Text(8.0f, 210.0f,
             "Oxygen " + std::to_string(static_cast<int>(session.breathAndUtility.breath * 100.0f)) + "%");
    }
    Text(8.0f, 249.0f,
         "Hunger " + std::to_string(static_cast<int>(session.economy.hunger)) + " / Sleep " +
             std::to_string(static_cast<int>(session.economy.sleep)));
    const std::string prompt = HudUsePrompt(session);
    if (prompt.empty()) return;
    const std::string fitted = Fit(prompt, 600);
    // Centred on 320; the left limit of 8 matches the margin of the readings above.
    Text(static_cast<float>(std::max(8, 320 - Width(fitted) / 2)), 230.0f, fitted);
}

// The bottom bar but its compass, drawn into a texture of its own and shown
// from there while nothing on it changes: its two dozen runs of bitmap
// glyphs cost the software rasteriser about 2 ms a frame, the textured quad
// a small fraction of that. The compass turns with the view and is drawn
// over it every frame.
//
// The bar is drawn into a framebuffer and its pixels copied into a second
// texture, the one shown. Sampling a framebuffer's own texture made every
// frame's HUD wait for the rasteriser to finish the whole world: llvmpipe
// keeps a finished framebuffer in its scene slot until that slot is reused,
// and treats a texture a kept scene drew into as still being written. The
// copy costs that wait only on the frames the bar changes.
constexpr int kBarTop = 296;
constexpr int kBarHeight = kVirtualHeight - kBarTop;

// Makes the bar's textures and framebuffer unless they exist in the current
// context; false when the GL lacks framebuffer objects.
bool PrepareBarTarget(HudState& hud) {
    const GlPresentationFunctions& gl = PresentationGl();
    if (gl.GenFramebuffers == nullptr || gl.BindFramebuffer == nullptr || gl.FramebufferTexture2D == nullptr ||
        gl.CheckFramebufferStatus == nullptr) {
        return false;
    }
    // Texture names belong to a GL context, so a name that is no longer a texture means everything
    // must be made again. barTexture is assigned last below, so when it is set the target and
    // framebuffer were made too.
    if (hud.barTexture != 0 && glIsTexture(hud.barTexture) == GL_TRUE) return true;
    // New textures hold no bar yet; an old key that happened to match would show them undrawn.
    hud.barKey.clear();
    GLint previous = 0;
    // The HUD may be drawing into a framebuffer other than the default one, so the binding is
    // remembered and put back.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    const GLuint target = CreatePresentationTexture(kVirtualWidth, kBarHeight, nullptr);
    GLuint framebuffer = CreateColourFramebuffer(target);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The HudState fields are still untouched here, so a failure leaves no half-made set behind
    // and the next frame tries again.
    if (!complete) {
        glDeleteTextures(1, &target);
        if (gl.DeleteFramebuffers != nullptr) gl.DeleteFramebuffers(1, &framebuffer);
        return false;
    }
    hud.barTarget = target;
    hud.barFramebuffer = framebuffer;
    hud.barTexture = CreatePresentationTexture(kVirtualWidth, kBarHeight, nullptr);
    return true;
}

// Draws the bar through `draw` into its framebuffer and copies it into the
// shown texture when `key` differs from the last one drawn, then shows the
// texture; false (nothing done) when there is no texture to draw into, and
// the caller draws the bar itself.
bool ShowCachedBar(HudState& hud, const std::string& key, const std::function<void()>& draw) {
    if (!PrepareBarTarget(hud)) return false;
    if (key != hud.barKey) {
        const GlPresentationFunctions& gl = PresentationGl();
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        gl.BindFramebuffer(GL_FRAMEBUFFER, hud.barFramebuffer);
        // The bar's 64 rows at the bottom of the picture are the texture's
        // rows 0 to 63: the same pixels as drawn in place.
        glViewport(0, 0, kVirtualWidth, kBarHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is 360 and top is 296, so the drawing code keeps its usual screen coordinates
        // while only the bar's strip fills the texture.
        glOrtho(0.0, kVirtualWidth, kVirtualHeight, kBarTop, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        draw();
        std::vector<uint8_t> pixels(static_cast<size_t>(kVirtualWidth) * kBarHeight * 4);
        // The read and the upload both obey the client pixel store settings. A row length or skip
        // left by other code would shift the rows, so they are set here and restored by the pop.
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        // Has to happen while the bar's framebuffer is still bound; the next line goes back to the
        // previous one.
        glReadPixels(0, 0, kVirtualWidth, kBarHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glBindTexture(GL_TEXTURE_2D, hud.barTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kVirtualWidth, kBarHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glPopClientAttrib();
        // The viewport and projection were changed for the texture, so the UI space is set up
        // again before the quad and the rest of the HUD are drawn.
        BeginUi2D();
        // Stored only after the copy, so the key describes what the shown texture holds.
        hud.barKey = key;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, hud.barTexture);
    // White, so that the last text colour does not tint the picture.
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    // Texture row 0 is the bottom of the bar, so v = 1 belongs to the upper edge at 296 and v = 0
    // to the lower edge at 360.
    glTexCoord2f(0.0f, 1.0f), glVertex2f(0.0f, static_cast<float>(kBarTop));
    glTexCoord2f(1.0f, 1.0f), glVertex2f(static_cast<float>(kVirtualWidth), static_cast<float>(kBarTop));
    glTexCoord2f(1.0f, 0.0f), glVertex2f(static_cast<float>(kVirtualWidth), static_cast<float>(kVirtualHeight));
    glTexCoord2f(0.0f, 0.0f), glVertex2f(0.0f, static_cast<float>(kVirtualHeight));
    glEnd();
    // Switched off again because the compass ticks and message box that follow are plain coloured
    // fills.
    glDisable(GL_TEXTURE_2D);
    return true;
}

// What the cached bar shows, as text; empty when it cannot be cached this
// frame (a bar's loss still flashes, and must be drawn as time passes).
std::string BottomBarKey(GameSession& session, const HudState& hud, const SpellDefinition* spell, uint32_t spellId) {
    // A trail that is not initialised also prevents caching; the direct path then hands it to
    // DrawStatBar through DrawBars.
    for (const StatBarTrail* trail : {&hud.health, &hud.mana, &hud.fatigue}) {
        if (!trail->segments.empty() || !trail->initialised) return {};
    }
    const PlayerVitals& v = session.vitals;
    std::string key;
    // The commas keep the numbers apart: 1 and 23 must not give the same key as 12 and 3.
    for (int32_t n : {v.health, v.maxHealth, v.mana, v.maxMana, v.fatigue, v.maxFatigue}) key += std::to_string(n) + ",";
    char pointers[64];
    // The addresses stand for the item and spell whose icons are shown, and the font's list base
    // makes the bar redraw when the font is rebuilt.
    std::snprintf(pointers, sizeof pointers, "%p,%p,%u,%d|", static_cast<const void*>(session.EquippedItemDefinition(0)),
                  static_cast<const void*>(spell), spellId, static_cast<int>(TheUiFonts().medium.listBase));
    key += pointers;
    // Whatever drawBar, DrawBars or DrawEquipmentLines shows has to be part of this key. A value
    // added to the bar but not here would stay stale on screen until something else changed.
    key += EquipmentSlotItemText(session, 0) + "|" + EquipmentSlotItemText(session, 2) + "|" +
           (session.equipment.TwoHanded() ? "2|" + std::to_string(CountCarriedArrows(session)) : "1") + "|" +
           (spell != nullptr ? SpellCostText(session, spellId) : session.weaponDrawn ? "drawn" : "sheathed");
    return key;
}

}  // namespace

// The flower is tested first and spares the ray search when it is found. The hit itself is not
// used, only whether there was one; an empty string means no prompt is drawn.
std::string HudUsePrompt(GameSession& session) {
    RayHit hit;
    const bool inReach = session.TargetedFlower() != nullptr ||
                         session.CurrentWorld().FindInteractionTarget(session.ActivePlayerEntityId(), hit, kUseReach);
    return inReach ? session.InteractionPrompt() : std::string();
}

int CompassColumn(float headingDegrees, float yawDegrees) {
    const float d = std::remainder(headingDegrees - yawDegrees, 360.0f);
    return 320 + static_cast<int>(1.5f * d);
}

// Adding ten full turns keeps moderately negative yaws positive for fmod: -90 becomes 3510 and
// gives 270. The fraction is cut off, so 359.9 reads 359.
int HeadingDegrees(float yawDegrees) { return static_cast<int>(std::fmod(yawDegrees + 3600.0f, 360.0f)); }

void DrawHud(GameSession& session, HudState& hud, double now, const HudMenuLinks* menu) {
    BeginUi2D();
    // Another session's health must not look like a loss in this one, so the trails start over
    // when the serial changes.
    if (session.serial != hud.sessionSerial) {
        hud.sessionSerial = session.serial;
        ResetTrails(hud);
    }
    if (menu == nullptr) {
        DrawTargetInfo(session, hud, now);
    } else {
        // No target panel is drawn with the menu open; forgetting the target makes its trail start
        // fresh once play resumes.
        hud.target.Reset();
        hud.targetId = 0;
    }

    const uint32_t spellId = session.SpellSelection().selected;
    const SpellDefinition* spell = FindSpell(static_cast<int32_t>(spellId));
    const Entity* player = session.CurrentWorld().FindEntity(session.ActivePlayerEntityId());
    // The part that the cached and the direct path have in common. It captures by reference and is
    // called only before DrawHud returns.
    const auto drawBar = [&] {
        FillRect(0, 296, 640, 64, 0.055f, 0.065f, 0.064f);
        FillRect(0, 296, 640, 1, 0.62f, 0.47f, 0.25f);
        DrawTabs(menu);
        DrawEquippedItemIcon(session.EquippedItemDefinition(0), 96, 324, 1);
        DrawSpellIcon(spell, 24, 324);
    };
    // Caching is for play only: with a menu, the drawing calls also set up buttons and hit
    // regions, which are needed on each frame.
    if (menu == nullptr) {
        const std::string key = BottomBarKey(session, hud, spell, spellId);
        if (!key.empty() && ShowCachedBar(hud, key, [&] {
                drawBar();
                DrawBars(session, hud, now);
                DrawEquipmentLines(session, spell, spellId);
            })) {
            // The compass and the lines above the bar change independently of the key, so they are
            // drawn on top of the cached picture.
            DrawCompass(session, player);
            DrawMountLine(session);
            DrawMessageBox(session);
            DrawReadings(session);
            return;
        }
    }
    // Reached with a menu, while a loss still flashes, or when the framebuffer could not be made.
    drawBar();
    UiFrameState& ui = TheUiFrameState();
    if (menu != nullptr) {
        // The icon areas are buttons too; the icons go back on top of them.
        UiListButton(1, 319, 70, 39, "", OpenPageAction(*menu, 2), false, true);
        UiListButton(73, 319, 70, 39, "", OpenPageAction(*menu, 1), false, true);
        // drawBar has already drawn these icons, but the buttons just added cover them.
        DrawEquippedItemIcon(session.EquippedItemDefinition(0), 96, 324, 1);
        DrawSpellIcon(spell, 24, 324);
        // The three bars act as one button for the same page as the "Stats" tab above them.
        ui.menuHitRegions.push_back({144.0f, 318.0f, 96.0f, 42.0f, OpenPageAction(*menu, 0), UiAction{}});
    }
    DrawBars(session, hud, now);
    DrawCompass(session, player);
    if (menu != nullptr) {
        // Clicking the compass calls openTravelMap, a different link from the "World Map" tab,
        // which opens page 3.
        ui.menuHitRegions.push_back({240.0f, 318.0f, 160.0f, 42.0f,
                                     [open = menu->openTravelMap](Application&) {
                                         if (open) open();
                                     },
                                     UiAction{}});
    }
    DrawEquipmentLines(session, spell, spellId);
    if (menu != nullptr) {
        // The right and lower limits are exclusive, so the area starts at column 400, where the
        // compass region ends. The hover text gives the names in full, since the lines themselves
        // are cut to 225 units.
        if (ui.pointerX >= 400.0f && ui.pointerX < 640.0f && ui.pointerY >= 318.0f && ui.pointerY < 360.0f) {
            ui.hoverText = EquipmentSlotItemText(session, 0) + " / " +
                           (spell != nullptr ? spell->name : std::string("No spell selected"));
        }
        // The riding line, messages and readings belong to play and are left out under the menu.
        return;
    }
    DrawMountLine(session);
    DrawMessageBox(session);
    DrawReadings(session);
}

}  // namespace vantrel
