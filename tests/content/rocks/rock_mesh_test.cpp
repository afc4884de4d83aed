#include "content/rocks/rock_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

namespace vantrel {
namespace {

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

using Point = std::tuple<float, float, float>;
Point Key(Vec3 p) { return {p.x, p.y, p.z}; }

// A closed convex piece: every vertex of the piece lies on or behind every
// face plane, normals are unit length, each face is a convex polygon wound
// counter-clockwise seen from outside, and every edge is walked once in each
// direction by two different faces.
void ExpectClosedConvexPiece(const RockPiece& piece) {
    ASSERT_GE(piece.size(), 4u);
    std::vector<Vec3> vertices;
    for (const RockFace& face : piece) vertices.insert(vertices.end(), face.vertices.begin(), face.vertices.end());
    Vec3 centre;
    for (const Vec3& v : vertices) centre = {centre.x + v.x, centre.y + v.y, centre.z + v.z};
    const float count = static_cast<float>(vertices.size());
    centre = {centre.x / count, centre.y / count, centre.z / count};

    std::map<std::pair<Point, Point>, int> edges;
    for (size_t f = 0; f < piece.size(); ++f) {
        const RockFace& face = piece[f];
        ASSERT_GE(face.vertices.size(), 3u);
        EXPECT_NEAR(Dot(face.normal, face.normal), 1.0f, 1e-5f);
        EXPECT_LT(Dot(face.normal, centre) - face.d, -0.01f) << "face " << f << " faces inwards";
        for (const Vec3& v : vertices) EXPECT_LE(Dot(face.normal, v) - face.d, 0.001f);
        const size_t n = face.vertices.size();
        for (size_t i = 0; i < n; ++i) {
            const Vec3 a = face.vertices[i];
            const Vec3 b = face.vertices[(i + 1) % n];
            const Vec3 c = face.vertices[(i + 2) % n];
            const Vec3 ab{b.x - a.x, b.y - a.y, b.z - a.z};
            const Vec3 bc{c.x - b.x, c.y - b.y, c.z - b.z};
            const Vec3 turn{ab.y * bc.z - ab.z * bc.y, ab.z * bc.x - ab.x * bc.z, ab.x * bc.y - ab.y * bc.x};
            EXPECT_GE(Dot(turn, face.normal), -1e-4f) << "face " << f << " is not wound counter-clockwise";
            ++edges[{Key(a), Key(b)}];
        }
    }
    for (const auto& [edge, uses] : edges) {
        EXPECT_EQ(uses, 1) << "edge walked twice the same way";
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "open edge";
    }
}

TEST(RockMesh, AllSixMeshesAreClosedAndConvex) {
    for (int mesh = 0; mesh < 6; ++mesh) {
        SCOPED_TRACE(mesh);
        const RockMesh& rock = RockMesh::ForVariant(static_cast<uint32_t>(mesh), mesh == 5);
        ASSERT_EQ(rock.pieces.size(), mesh == 5 ? 6u : 1u);
        for (size_t p = 0; p < rock.pieces.size(); ++p) {
            SCOPED_TRACE(p);
            ExpectClosedConvexPiece(rock.pieces[p]);
        }
    }
}

TEST(RockMesh, VariantsPointCountsAndCache) {
    // Variant 1 rings hold 5 points, the others 8: count the distinct hull vertices.
    for (uint32_t v = 0; v < 5; ++v) {
        std::map<Point, int> points;
        for (const RockFace& face : RockMesh::ForVariant(v, false).pieces[0]) {
            for (const Vec3& p : face.vertices) ++points[Key(p)];
        }
        EXPECT_EQ(points.size(), v == 1 ? 15u : 24u) << v;
    }
    EXPECT_EQ(&RockMesh::ForVariant(7, false), &RockMesh::ForVariant(2, false));
    EXPECT_EQ(&RockMesh::ForVariant(0xFFFFFFFFu, false), &RockMesh::ForVariant(0, false));
    EXPECT_EQ(&RockMesh::ForVariant(3, true), &RockMesh::ForVariant(0, true));
    EXPECT_NE(&RockMesh::ForVariant(0, true), &RockMesh::ForVariant(0, false));
}

TEST(RockMesh, BoundsOfBouldersAndTheCaveFormation) {
    const RockMesh& cave = RockMesh::ForVariant(0, true);
    EXPECT_FLOAT_EQ(cave.min_x, -5.5f);
    EXPECT_FLOAT_EQ(cave.max_x, 5.5f);
    EXPECT_FLOAT_EQ(cave.min_z, -3.6f);
    EXPECT_FLOAT_EQ(cave.max_z, 4.5f);
    EXPECT_FLOAT_EQ(cave.min_y, -2.8f);
    EXPECT_FLOAT_EQ(cave.max_y, 3.7f);
    // The middle segment leaves a passage: its upper block starts at 2.292.
    float upper_floor = 1e9f;
    for (const RockFace& face : cave.pieces[2]) {
        for (const Vec3& p : face.vertices) upper_floor = std::fmin(upper_floor, p.y);
    }
    EXPECT_FLOAT_EQ(upper_floor, 2.292f);

    const float heights[] = {3.3f, 2.8f, 3.2f, 3.7f, 3.1f};
    const float widths[] = {10.0f, 9.0f, 7.0f, 10.5f, 8.5f};
    for (uint32_t v = 0; v < 5; ++v) {
        const RockMesh& rock = RockMesh::ForVariant(v, false);
        EXPECT_FLOAT_EQ(rock.min_y, -2.8f) << v;  // partly buried
        EXPECT_GT(rock.max_y, heights[v] * 0.87f) << v;
        EXPECT_LT(rock.max_y, heights[v] * 1.13f) << v;
        EXPECT_LE(rock.max_x - rock.min_x, widths[v]) << v;
        EXPECT_GT(rock.max_x - rock.min_x, widths[v] * 0.8f) << v;
    }
}

TEST(ConvexHullFaces, MergesCoplanarTriplesAndRejectsDegenerateInput) {
    // A unit cube with a point in the middle of each top edge: six faces, the
    // top and sides found through many triples but kept once each.
    std::vector<Vec3> cube;
    for (float x : {0.0f, 1.0f})
        for (float y : {0.0f, 1.0f})
            for (float z : {0.0f, 1.0f}) cube.push_back({x, y, z});
    cube.push_back({0.5f, 1.0f, 0.0f});
    cube.push_back({0.5f, 1.0f, 1.0f});
    const RockPiece faces = ConvexHullFaces(cube);
    ASSERT_EQ(faces.size(), 6u);
    ExpectClosedConvexPiece(faces);
    for (const RockFace& face : faces) {
        // The top holds both midpoints, the z faces one each, the rest none.
        const size_t expected = face.normal.y > 0.5f ? 6 : std::fabs(face.normal.z) > 0.5f ? 5 : 4;
        EXPECT_EQ(face.vertices.size(), expected);
    }

    EXPECT_TRUE(ConvexHullFaces({}).empty());
    EXPECT_TRUE(ConvexHullFaces({{0, 0, 0}, {1, 0, 0}}).empty());
    EXPECT_TRUE(ConvexHullFaces({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}).empty());
    // A flat quad is one plane seen from both sides.
    EXPECT_EQ(ConvexHullFaces({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}).size(), 1u);
}

TEST(RockMesh, ConcurrentFirstCallsShareOneCache) {
    std::vector<std::thread> threads;
    std::vector<const RockMesh*> meshes(6);
    for (size_t t = 0; t < meshes.size(); ++t) {
        threads.emplace_back([&, t] { meshes[t] = &RockMesh::ForVariant(static_cast<uint32_t>(t), t == 5); });
    }
    for (std::thread& thread : threads) thread.join();
    for (size_t t = 0; t < meshes.size(); ++t) EXPECT_EQ(meshes[t], &RockMesh::ForVariant(uint32_t(t), t == 5));
}

}  // namespace
}  // namespace vantrel
