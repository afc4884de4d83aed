/*
 * Builds the rock meshes as sets of convex pieces, each a list of outward faces with ordered
 * vertices. A boulder is one hull around three jittered rings of points; the cave formation is
 * several hulls side by side, because a single hull would fill its passage. Every piece comes from
 * the same hull routine, which tries all point triples and then removes overlapping faces. Bounds
 * are measured once the pieces exist, and the six finished meshes are kept in a static table for
 * the rest of the run.
 */
#include "content/rocks/rock_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/math/hash.h"

namespace vantrel {
namespace {

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
Vec3 Scale(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
// A zero vector comes back unchanged instead of being divided by zero.
Vec3 Normalise(Vec3 a) {
    const float length = Length(a);
    return length > 0.0f ? Vec3{a.x / length, a.y / length, a.z / length} : a;
}

// `size` holds full widths on x and z and the height of the top above the origin; the offset
// shifts only the top ring, which makes the boulder lean.
struct BoulderShape {
    Vec3 size;
    float top_offset_x;
};

constexpr std::array<BoulderShape, 5> kBoulders = {{
    {{10.0f, 3.3f, 8.0f}, 0.65f},
    {{9.0f, 2.8f, 7.0f}, -0.7f},
    {{7.0f, 3.2f, 10.0f}, 1.1f},
    {{10.5f, 3.7f, 6.5f}, 1.2f},
    {{8.5f, 3.1f, 8.5f}, -0.9f},
}};

// Bottom of the boulders and of the cave's outer segments, 2.8 below the mesh origin.
constexpr float kBuriedBase = -2.8f;

// The cave formation: five segments along x, the middle one raised to leave a
// passage beneath it.
constexpr std::array<float, 6> kCaveBreaks = {-5.5f, -3.6f, -0.692f, 0.692f, 3.8f, 5.5f};
// One height per break, so neighbouring segments share the height where they meet. Both arrays
// need one entry more than there are segments.
constexpr std::array<float, 6> kCaveTops = {0.45f, 2.7f, 3.35f, 3.25f, 2.5f, 0.4f};
constexpr float kPassageHeight = 2.292f;

RockMesh BuildCaveFormation() {
    RockMesh mesh;
    for (size_t i = 0; i < 5; ++i) {
        const float c = kCaveBreaks[i];
        const float d = kCaveBreaks[i + 1];
        const float e = kCaveTops[i];
        const float f = kCaveTops[i + 1];
        const float g = i == 2 ? kPassageHeight : kBuriedBase;
        // Order matters: the first eight points form the block from z -3.6 to 0, and the last four
        // the low slope out to z 4.5. The middle segment keeps only the first eight.
        std::vector<Vec3> points = {
            {c, g, -3.6f},        {d, g, -3.6f},        {c, e, -3.6f},        {d, f, -3.6f},
            {c, e + 0.35f, 0.0f}, {d, f + 0.35f, 0.0f}, {c, g, 0.0f},         {d, g, 0.0f},
            {c, 0.1f, 4.5f},      {d, 0.1f, 4.5f},      {c, kBuriedBase, 4.5f}, {d, kBuriedBase, 4.5f},
        };
        if (i != 2) {
            mesh.pieces.push_back(ConvexHullFaces(points));
            continue;
        }
        // The middle segment needs two hulls. The first is a lintel whose underside is at 2.292;
        // the second reaches down to the base from z 0 to 4.5 and closes the passage at its far
        // end. One hull over all twelve points would be convex and so would block the opening.
        points.resize(8);
        mesh.pieces.push_back(ConvexHullFaces(points));
        mesh.pieces.push_back(ConvexHullFaces({
            {c, kBuriedBase, 0.0f}, {d, kBuriedBase, 0.0f}, {c, e, 0.0f},         {d, f, 0.0f},
            {c, 0.1f, 4.5f},        {d, 0.1f, 4.5f},        {c, kBuriedBase, 4.5f}, {d, kBuriedBase, 4.5f},
        }));
    }
    return mesh;
}

void ComputeBounds(RockMesh& mesh) {
    // Starts inverted so that the first vertex replaces every limit; a mesh without vertices would
    // keep these values.
    mesh.min_x = mesh.min_y = mesh.min_z = 1e9f;
    mesh.max_x = mesh.max_y = mesh.max_z = -1e9f;
    for (const RockPiece& piece : mesh.pieces) {
        for (const RockFace& face : piece) {
            for (const Vec3& p : face.vertices) {
                mesh.min_x = std::min(mesh.min_x, p.x);
                mesh.min_y = std::min(mesh.min_y, p.y);
                mesh.min_z = std::min(mesh.min_z, p.z);
                mesh.max_x = std::max(mesh.max_x, p.x);
                mesh.max_y = std::max(mesh.max_y, p.y);
                mesh.max_z = std::max(mesh.max_z, p.z);
            }
        }
    }
}

// Exact comparison works because face vertices are unmodified copies of the same input points.
bool SamePoint(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool HasVertex(const RockFace& face, Vec3 p) {
    return std::any_of(face.vertices.begin(), face.vertices.end(), [&](Vec3 v) { return SamePoint(v, p); });
}

// Four nearly coplanar points can pass the plane test twice: once as a
// triangle with the fourth point just below it, once as a quad through all
// four within the vertex tolerance. The two planes differ by more than the
// duplicate test allows, so both faces would be kept, overlapping, and the
// triangle's diagonal would be an edge no other face shares. Keeping only the
// larger face (or the first of two identical ones) leaves the piece closed.
void DropFacesInsideLargerFaces(RockPiece& faces) {
    std::vector<bool> drop(faces.size(), false);
    for (size_t f = 0; f < faces.size(); ++f) {
        for (size_t g = 0; g < faces.size() && !drop[f]; ++g) {
            if (g == f || drop[g]) continue;
            const size_t fn = faces[f].vertices.size();
            const size_t gn = faces[g].vertices.size();
            // A face can be dropped only for a larger one, or for an equal one that comes earlier.
            // Without the index rule two identical faces would each be a reason to drop the other.
            if (gn < fn || (gn == fn && g > f)) continue;
            drop[f] = std::all_of(faces[f].vertices.begin(), faces[f].vertices.end(),
                                  [&](Vec3 v) { return HasVertex(faces[g], v); });
        }
    }
    // Closes the gaps in place and keeps the order; the check against f avoids moving a face onto
    // itself.
    size_t kept = 0;
    for (size_t f = 0; f < faces.size(); ++f) {
        if (drop[f]) continue;
        if (kept != f) faces[kept] = std::move(faces[f]);
        ++kept;
    }
    faces.resize(kept);
}

}  // namespace

RockPiece BuildRockPiece(Vec3 centre, Vec3 size, float top_offset_x, int32_t key) {
    // Key 2, which BuildRockMesh passes for variant 1, gives five-sided rings; the other keys give
    // eight.
    const int n = key == 2 ? 5 : 8;
    // Keys are 33 apart and a ring uses at most eight values, so no two boulders share jitter: key
    // 1 uses 34 to 41 and key 2 uses 67 to 71.
    const int64_t h0 = static_cast<int64_t>(key * 33 + 1);

    struct Ring {
        float radius_factor;
        float height;
        float shift_x;
    };
    // Widest at the base, nearly as wide at 42 percent of the height, then narrowing to 55 percent
    // at the top.
    const std::array<Ring, 3> rings = {{
        {1.0f, kBuriedBase, 0.0f},
        {0.96f, 0.42f * size.y, 0.0f},
        {0.55f, size.y, top_offset_x},
    }};

    std::vector<Vec3> points;
    points.reserve(static_cast<size_t>(3 * n));
    for (size_t ring = 0; ring < rings.size(); ++ring) {
        const Ring& r = rings[ring];
        for (int j = 0; j < n; ++j) {
            // Every ring restarts the key, so point j has the same jitter in all three.
            const uint64_t h = static_cast<uint64_t>(h0 + j);
            const float a = static_cast<float>(j) * 6.2831855f / static_cast<float>(n) + 0.12f;
            const float jitter = 0.88f + 0.12f * HashUnitFloat(h);
            Vec3 p;
            p.x = std::cos(a) * size.x * 0.5f * r.radius_factor * jitter + centre.x + r.shift_x;
            p.y = centre.y + r.height;
            // Tilts the top ring by up to 12 percent of the height, about 0.4 for a height of 3.3,
            // so the top is not level.
            if (ring == 2) p.y += std::sin(a + 0.7f) * size.y * 0.12f;
            p.z = std::sin(a) * size.z * 0.5f * r.radius_factor * jitter + centre.z;
            points.push_back(p);
        }
    }
    return ConvexHullFaces(points);
}

// Brute force: a plane through three points is a face when no point lies beyond it on one side.
// The cost grows with the fourth power of the point count; the 24 points of an eight-sided boulder
// already make 2024 triples, each tested against all points, so this suits meshes built once, not
// per frame.
RockPiece ConvexHullFaces(const std::vector<Vec3>& points) {
    RockPiece faces;
    const size_t m = points.size();
    for (size_t i = 0; i < m; ++i) {
        for (size_t j = i + 1; j < m; ++j) {
            for (size_t k = j + 1; k < m; ++k) {
                Vec3 n = Cross(Sub(points[j], points[i]), Sub(points[k], points[i]));
                // Three points nearly in a line define no usable plane.
                if (Length(n) < 0.0001f) continue;
                n = Normalise(n);
                float d = Dot(n, points[i]);

                bool above = false;
                bool below = false;
                for (const Vec3& p : points) {
                    const float s = Dot(n, p) - d;
                    above = above || s > 0.001f;
                    below = below || s < -0.001f;
                }
                if (above && below) continue;
                // Flips the plane so that the piece lies behind it. The overlap and ray tests of
                // RockEntity rely on normals that point outwards.
                if (above) {
                    n = Scale(n, -1.0f);
                    d = -d;
                }

                // A face with more than three corners is found once per triple: a quad's four
                // triples give the same plane, and only the first is kept.
                const bool seen = std::any_of(faces.begin(), faces.end(), [&](const RockFace& f) {
                    return Dot(f.normal, n) > 0.9999f && std::fabs(f.d - d) < 0.001f;
                });
                if (seen) continue;

                RockFace face;
                face.normal = n;
                face.d = d;
                Vec3 sum;
                for (const Vec3& p : points) {
                    // Gathers every point on the plane, not just the triple, so a flat side
                    // becomes one polygon.
                    if (std::fabs(Dot(n, p) - d) < 0.002f) {
                        face.vertices.push_back(p);
                        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
                    }
                }
                const float count = static_cast<float>(face.vertices.size());
                const Vec3 centroid{sum.x / count, sum.y / count, sum.z / count};
                const Vec3 u = Normalise(Sub(face.vertices.front(), centroid));
                // n, u and w form a right-handed frame, so rising angles around the centroid list
                // the vertices counter-clockwise as seen from outside.
                const Vec3 w = Cross(n, u);
                const auto angle = [&](const Vec3& p) {
                    const Vec3 q = Sub(p, centroid);
                    return std::atan2(Dot(q, w), Dot(q, u));
                };
                std::sort(face.vertices.begin(), face.vertices.end(),
                          [&](const Vec3& a, const Vec3& b) { return angle(a) < angle(b); });
                faces.push_back(std::move(face));
            }
        }
    }
    DropFacesInsideLargerFaces(faces);
    return faces;
}

RockMesh BuildRockMesh(uint32_t variant, bool cave) {
    RockMesh mesh;
    if (cave) {
        mesh = BuildCaveFormation();
    } else {
        const BoulderShape& shape = kBoulders[variant % kBoulders.size()];
        // The key is the shape index plus one, so variants 1 and 6 both use shape 1 with key 2 and
        // give the same mesh.
        mesh.pieces.push_back(BuildRockPiece({0.0f, 0.0f, 0.0f}, shape.size, shape.top_offset_x,
                                             static_cast<int32_t>(variant % kBoulders.size()) + 1));
    }
    ComputeBounds(mesh);
    return mesh;
}

const RockMesh& RockMesh::ForVariant(uint32_t variant, bool cave) {
    // Built on the first call and never changed afterwards, so the returned reference stays valid
    // and RockEntity can keep a pointer to it. The cave sits at index 5, outside the range of the
    // variant remainder.
    static const std::array<RockMesh, 6> meshes = {
        BuildRockMesh(0, false), BuildRockMesh(1, false), BuildRockMesh(2, false),
        BuildRockMesh(3, false), BuildRockMesh(4, false), BuildRockMesh(0, true),
    };
    return cave ? meshes[5] : meshes[variant % 5];
}

}  // namespace vantrel
