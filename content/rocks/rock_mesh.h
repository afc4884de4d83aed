#pragma once

#include <cstdint>
#include <vector>

#include "core/math/vec3.h"

namespace vantrel {

// One face of a convex piece. Points p of the piece satisfy
// dot(normal, p) - d <= 0.001; seen from outside the vertices run
// counter-clockwise, starting at the first hull point that lies on the face.
struct RockFace {
    Vec3 normal;                 // outward unit normal
    float d = 0.0f;              // plane offset
    std::vector<Vec3> vertices;  // in mesh units
};

using RockPiece = std::vector<RockFace>;

// A rock: convex pieces in units at rock scale 1, the ground contact near
// y = 0 and a buried base below it. The same planes serve drawing, overlap
// and ray tests, so the generation fixes both looks and collision.
struct RockMesh {
    std::vector<RockPiece> pieces;
    float min_x = 0.0f, min_y = 0.0f, min_z = 0.0f;  // bounds over every vertex
    float max_x = 0.0f, max_y = 0.0f, max_z = 0.0f;

    // The cached mesh: the cave formation when `cave` is set, otherwise
    // boulder (variant mod 5). The six meshes are built together on the first
    // call from any thread and live until the program ends.
    static const RockMesh& ForVariant(uint32_t variant, bool cave);
};

// Builds boulder `variant` (0-4) or, with `cave`, the cave-entrance formation.
RockMesh BuildRockMesh(uint32_t variant, bool cave);

// One boulder piece: three rings of seeded, jittered points (base ring 2.8
// below the centre, shoulder ring, top ring shifted by `top_offset_x`).
RockPiece BuildRockPiece(Vec3 centre, Vec3 size, float top_offset_x, int32_t key);

// Faces of the convex hull of `points` by an exhaustive plane test; meant for
// the few dozen points of a rock. Fewer than three points, or only collinear
// ones, give no faces.
RockPiece ConvexHullFaces(const std::vector<Vec3>& points);

}  // namespace vantrel
