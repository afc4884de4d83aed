/*
 * Draws floating name and state text over creatures with bitmap fonts at the GL raster position.
 * DrawCreatureLabels filters the world's entities, probes where each label's point lands in the
 * window, derives a downward shift from that and hands one or two lines to DrawNameLabel. The
 * probe has to come first, because the shift depends on the projected row.
 */
#include "render/scene/creature_labels.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/creatures/creature_entity.h"
#include "core/world/world.h"
#include "render/text/bitmap_font.h"

namespace vantrel {

namespace {

constexpr float kLabelPull = 0.5f;  // metres towards the eye

}  // namespace

bool ShowsCreatureStateLine(int32_t state) { return state >= 3 && state <= 12 && state != 10; }

// Holds the upper line's baseline at row 285 or lower: an anchor at 290 with offset 18 gives 300 -
// 290 - 18 - 15 = -23, and 290 + 18 - 23 = 285.
float CreatureLabelLift(float rasterY, float lineOffset) { return std::min(0.0f, 300.0f - rasterY - lineOffset - 15.0f); }

Vec3 CreatureLabelPoint(const Vec3& position, const CameraPose& eye) {
    const Vec3 raised{position.x, position.y + kLabelHeight, position.z};
    const float dx = raised.x - eye.x, dy = raised.y - eye.y, dz = raised.z - eye.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(distance > 0.0f)) return raised;
    // Never past the halfway point: a label close to the eye stays ahead of it.
    const float keep = 1.0f - std::min(kLabelPull, distance / 2.0f) / distance;
    return {eye.x + dx * keep, eye.y + dy * keep, eye.z + dz * keep};
}

void DrawNameLabel(const BitmapFont& font, const Vec3& point, float lift, std::string_view text, float lineOffset) {
    // The colour has to be set before glRasterPos3f, which latches it for the bitmaps that follow.
    glColor3f(0.95f, 0.85f, 0.55f);
    glRasterPos3f(point.x, point.y, point.z);
    // A bitmap of no pixels only moves the raster position.
    glBitmap(0, 0, 0.0f, 0.0f, -static_cast<float>(TextWidth(font, text)) / 2.0f, lineOffset + lift, nullptr);
    // Each byte of the text is added to the list base to pick its glyph's list.
    glListBase(font.listBase);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}

uint32_t DrawCreatureLabels(const World& world, const Entity& camera, const CameraPose& eye, const BitmapFont& font) {
    if (font.listBase == 0) return 0;
    const TileCoord cameraTile = camera.position.Tile();
    const float cx = camera.position.localX, cz = camera.position.localZ;
    uint32_t labelled = 0;
    for (const auto& owned : world.Entities()) {
        const auto* creature = dynamic_cast<const CreatureEntity*>(owned.get());
        if (creature == nullptr || !creature->bound || creature->retired) continue;
        Vec3 p;
        if (!creature->position.InTileFrame(cameraTile, p)) continue;
        const float dx = p.x - cx, dz = p.z - cz;
        // Compared as squares; a creature at exactly 100 m is still labelled.
        if (dx * dx + dz * dz > kLabelReach * kLabelReach) continue;
        const Vec3 point = CreatureLabelPoint(p, eye);
        glRasterPos3f(point.x, point.y, point.z);
        GLboolean valid = GL_FALSE;
        glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        if (valid == GL_FALSE) continue;  // behind the camera or off the view
        GLfloat raster[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        const int32_t state = static_cast<int32_t>(creature->aiState);
        const bool stateLine = ShowsCreatureStateLine(state);
        const float offset = stateLine ? 18.0f : 0.0f;
        const float lift = CreatureLabelLift(raster[1], offset);
        DrawNameLabel(font, point, lift, creature->DisplayName(), offset);
        // Both lines share one lift, so they stay 18 pixels apart when pushed down.
        if (stateLine) DrawNameLabel(font, point, lift, creature->StateLabel(), 0.0f);
        ++labelled;
    }
    return labelled;
}

}  // namespace vantrel
