/*
 * Draws collider boxes as wireframes for debugging. DrawHitboxOutlines walks the world's entities,
 * gets each box from HitboxRelativeToOrigin, and moves it to the entity's place in the camera's
 * tile frame.
 */
#include "render/scene/hitbox_outlines.h"

#include <GL/gl.h>

#include "core/tuning/actor_tuning.h"
#include "core/world/collider.h"
#include "core/world/world.h"

namespace vantrel {

bool HitboxRelativeToOrigin(const Entity& entity, Aabb& out) {
    if (TuningTypeOf(entity).empty()) return false;
    Aabb box;
    // Asking for the bounds in the entity's own tile puts them in the same frame as its local
    // position. With localX 12, a box from 11.5 to 12.5 becomes -0.5 to 0.5.
    if (!ColliderBounds(entity, entity.position.Tile(), box)) return false;
    const WorldPosition& p = entity.position;
    out = Aabb{box.minX - p.localX, box.minY - p.localY, box.minZ - p.localZ,
               box.maxX - p.localX, box.maxY - p.localY, box.maxZ - p.localZ};
    return true;
}

uint32_t DrawHitboxOutlines(const World& world, const Entity* camera) {
    const TileCoord cameraTile = camera != nullptr ? camera->position.Tile() : TileCoord{};
    uint32_t drawn = 0;
    bool stateSet = false;
    for (const auto& owned : world.Entities()) {
        const Entity& e = *owned;
        if (e.retired || e.visual.kind == 0) continue;
        Aabb b;
        if (!HitboxRelativeToOrigin(e, b)) continue;
        Vec3 p;
        if (!e.position.InTileFrame(cameraTile, p)) continue;
        // GL state is touched only once a box is certain to be drawn, so a call that draws nothing
        // leaves it as it was.
        if (!stateSet) {
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_DEPTH_TEST);
            glColor3f(1.0f, 0.8f, 0.1f);
            stateSet = true;
        }
        const float x[2] = {b.minX, b.maxX}, y[2] = {b.minY, b.maxY}, z[2] = {b.minZ, b.maxZ};
        glPushMatrix();
        glTranslatef(p.x, p.y, p.z);
        glBegin(GL_LINES);
        // Four passes of three lines give the 12 edges; i and j pick the two fixed sides.
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                glVertex3f(x[0], y[i], z[j]), glVertex3f(x[1], y[i], z[j]);  // along x
                glVertex3f(x[i], y[0], z[j]), glVertex3f(x[i], y[1], z[j]);  // along y
                glVertex3f(x[i], y[j], z[0]), glVertex3f(x[i], y[j], z[1]);  // along z
            }
        }
        glEnd();
        glPopMatrix();
        ++drawn;
    }
    if (stateSet) glEnable(GL_DEPTH_TEST);
    return drawn;
}

}  // namespace vantrel
