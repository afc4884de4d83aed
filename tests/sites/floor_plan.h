#pragma once

// ASCII floor plans of a building interior, one storey at a time, and a walk
// over the plan: what a person at the arrival point can reach.
//
//   '#' a box that stands in the way of a body (it reaches between 0.05 and
//       1.65 above the storey's floor)   '.' floor   ' ' outside
//   'D' a door (inner door spot or the street door)   'S' stairwell
//   '@' arrival

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "sites/building/building_interior_layout.h"

namespace vantrel::testing {

struct FloorPlan {
    float minX = 0.0f;
    float minZ = 0.0f;
    float cell = 0.25f;
    int columns = 0;
    int rows = 0;
    std::vector<std::string> lines;  // row 0 is the back (min z); the street door is at the bottom

    char At(float x, float z) const {
        const int c = static_cast<int>(std::floor((x - minX) / cell));
        const int r = static_cast<int>(std::floor((z - minZ) / cell));
        if (c < 0 || r < 0 || c >= columns || r >= rows) return ' ';
        return lines[static_cast<size_t>(r)][static_cast<size_t>(c)];
    }
    std::string Text() const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
};

inline bool OverlapsCell(const Vec3& centre, const Vec3& size, float x0, float x1, float z0, float z1) {
    return centre.x - size.x / 2.0f < x1 && centre.x + size.x / 2.0f > x0 && centre.z - size.z / 2.0f < z1 &&
           centre.z + size.z / 2.0f > z0;
}

// The plan of storey n (floor at y = 4n), one character per cell of `cell` units.
inline FloorPlan DrawFloorPlan(const BuildingInterior& interior, int storey, float cell = 0.25f) {
    FloorPlan plan;
    plan.cell = cell;
    plan.minX = -interior.width / 2.0f - cell;
    plan.minZ = -interior.depth / 2.0f - cell;
    plan.columns = static_cast<int>(std::ceil((interior.width + 2.0f * cell) / cell));
    plan.rows = static_cast<int>(std::ceil((interior.depth + 2.0f * cell) / cell));
    const float floorY = 4.0f * static_cast<float>(storey);
    for (int r = 0; r < plan.rows; ++r) {
        std::string line;
        for (int c = 0; c < plan.columns; ++c) {
            const float x0 = plan.minX + cell * static_cast<float>(c), x1 = x0 + cell;
            const float z0 = plan.minZ + cell * static_cast<float>(r), z1 = z0 + cell;
            const float cx = (x0 + x1) / 2.0f, cz = (z0 + z1) / 2.0f;
            char ch = interior.ContainsSquare(cx, cz, 0.0f) ? '.' : ' ';
            if (ch == '.' && interior.IsInStairwell(cx, cz, 0.0f)) ch = 'S';
            for (const InteriorBox& box : interior.boxes) {
                const float bottom = box.centre.y - box.size.y / 2.0f - floorY;
                const float top = box.centre.y + box.size.y / 2.0f - floorY;
                if (top < 0.05f || bottom > 1.65f || !OverlapsCell(box.centre, box.size, x0, x1, z0, z1)) continue;
                if (ch == 'S') continue;  // steps and rails are part of the stairs
                ch = box.texture.find("door") != std::string::npos ? 'D' : '#';
                if (ch == '#') break;
            }
            for (const InteriorDoorSpot& door : interior.doors) {
                const float bottom = door.centre.y - door.size.y / 2.0f - floorY;
                if (bottom > -0.5f && bottom < 1.0f && OverlapsCell(door.centre, door.size, x0, x1, z0, z1)) ch = 'D';
            }
            line += ch;
        }
        plan.lines.push_back(line);
    }
    if (storey == 0) {
        const int c = static_cast<int>(std::floor((interior.arrival.x - plan.minX) / cell));
        const int r = static_cast<int>(std::floor((interior.arrival.z - plan.minZ) / cell));
        plan.lines[static_cast<size_t>(r)][static_cast<size_t>(c)] = '@';
    }
    return plan;
}

// Cells reachable from (x, z) through floor, stairwell and door cells.
inline std::vector<std::vector<bool>> Reachable(const FloorPlan& plan, float x, float z) {
    std::vector<std::vector<bool>> seen(static_cast<size_t>(plan.rows), std::vector<bool>(static_cast<size_t>(plan.columns)));
    auto open = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= plan.columns || r >= plan.rows) return false;
        const char ch = plan.lines[static_cast<size_t>(r)][static_cast<size_t>(c)];
        return ch == '.' || ch == 'D' || ch == 'S' || ch == '@';
    };
    std::deque<std::pair<int, int>> queue;
    const int c0 = static_cast<int>(std::floor((x - plan.minX) / plan.cell));
    const int r0 = static_cast<int>(std::floor((z - plan.minZ) / plan.cell));
    if (!open(c0, r0)) return seen;
    seen[static_cast<size_t>(r0)][static_cast<size_t>(c0)] = true;
    queue.push_back({c0, r0});
    while (!queue.empty()) {
        const auto [c, r] = queue.front();
        queue.pop_front();
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            const int nc = c + s[0], nr = r + s[1];
            if (!open(nc, nr) || seen[static_cast<size_t>(nr)][static_cast<size_t>(nc)]) continue;
            seen[static_cast<size_t>(nr)][static_cast<size_t>(nc)] = true;
            queue.push_back({nc, nr});
        }
    }
    return seen;
}

inline bool IsReached(const FloorPlan& plan, const std::vector<std::vector<bool>>& seen, float x, float z) {
    const int c = static_cast<int>(std::floor((x - plan.minX) / plan.cell));
    const int r = static_cast<int>(std::floor((z - plan.minZ) / plan.cell));
    if (c < 0 || r < 0 || c >= plan.columns || r >= plan.rows) return false;
    return seen[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

}  // namespace vantrel::testing
