// World::MoveEntity: walking a mobile entity in short sub-steps, each axis
// tried on its own so that movers slide along what they meet.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/world/world.h"

namespace vantrel {
namespace {

// No sub-step is longer than this, so a fast mover cannot pass through a
// thin wall between two tests.
constexpr float kSubStep = 0.08f;
// A move needing more sub-steps than this (over 5 km in one call) is refused
// rather than left to run for minutes.
constexpr float kMaxSubSteps = 65536.0f;

std::string TileChangeLine(TileCoord from, TileCoord to) {
    return "Player tile changed (" + std::to_string(from.x) + "," + std::to_string(from.z) + ") -> (" +
           std::to_string(to.x) + "," + std::to_string(to.z) + ")";
}

}  // namespace

void World::MoveEntity(EntityID id, float forward, float right, float speed, float factor, bool onGround) {
    Entity* e = FindEntity(id);
    if (!e || !e->mobile) return;
    if (!std::isfinite(speed) || !(speed > 0.0f)) return;
    const float length = std::sqrt(forward * forward + right * right);
    if (!std::isfinite(length) || length == 0.0f) return;
    if (!std::isfinite(factor) || !(factor >= 0.0f)) return;
    forward /= length;
    right /= length;

    const float psi = e->yaw * 3.1415927f / 180.0f;
    const float distance = speed * 4.2f * factor;
    if (!std::isfinite(distance)) return;
    float dx = (std::cos(psi) * right + std::sin(psi) * forward) * distance;
    float dz = (std::sin(psi) * right - std::cos(psi) * forward) * distance;
    const float stepsNeeded = std::ceil(distance / kSubStep);
    if (!(stepsNeeded <= kMaxSubSteps)) return;
    const int steps = std::max(1, static_cast<int>(stepsNeeded));
    dx /= static_cast<float>(steps);
    dz /= static_cast<float>(steps);

    for (int i = 0; i < steps; ++i) {
        const TileCoord before = e->position.Tile();
        Slide(*e, dx, 0.0f, onGround);
        Slide(*e, 0.0f, dz, onGround);
        const TileCoord after = e->position.Tile();
        if (e->type == EntityType::PlayerBody && !(after == before)) Log(TileChangeLine(before, after));
    }
    e->NoteIndexedChange();
}

void World::Step(Entity& e, const WorldPosition& to) {
    e.position_ = to;
    // The sub-steps' own tests never count the mover, except the structure
    // supports, so only a structure needs re-indexing before the move ends.
    if (e.StructureShape() != nullptr) e.NoteIndexedChange();
}

void World::Slide(Entity& e, float dx, float dz, bool onGround) {
    const float feet = e.position.localY - e.scale.y;
    const float radius = e.scale.x / 2.0f;
    WorldPosition c = e.position;
    c.localX += dx;
    c.localZ += dz;

    bool onStructure = false;
    if (!onGround) {
        float s0 = 0.0f;
        if (StructureSupportHeight(e.position, radius, s0) && std::fabs(feet - s0) < 0.1f) {
            onStructure = true;
            float s1 = 0.0f;
            if (StructureSupportHeight(c, radius, s1) && std::fabs(s1 - s0) < 0.25f) {
                c.localY = s1 + e.scale.y + 0.003f;
            }
        }
    }

    if (groundFollow) {
        const float probes[5][2] = {{c.localX, c.localZ},
                                    {c.localX + radius, c.localZ},
                                    {c.localX - radius, c.localZ},
                                    {c.localX, c.localZ + radius},
                                    {c.localX, c.localZ - radius}};
        float ground = -1e9f;
        for (const auto& probe : probes) {
            WorldPosition q = c;
            q.localX = probe[0];
            q.localY = feet;
            q.localZ = probe[1];
            ground = std::max(ground, groundHeight ? groundHeight(q) : 0.0f);
        }
        if (feet - 0.25f <= ground && ground <= feet + 0.25f) {
            WorldPosition target = c;
            target.localY = ground + e.scale.y + 0.002f;
            if (!BlockedAt(e, target, false)) {
                if (target.Normalize()) Step(e, target);
                return;
            }
        }
    }

    if (BlockedAt(e, c, onGround)) return;  // this axis is refused; the other may still move
    if (onStructure) {
        if (c.Normalize()) Step(e, c);
        return;
    }
    WorldPosition next = e.position;
    if (!next.Offset({dx, 0.0f, dz})) return;
    if (onGround && groundHeight) next.localY = groundHeight(next) + e.scale.y;
    if (!next.Normalize()) return;
    Step(e, next);
}

}  // namespace vantrel
