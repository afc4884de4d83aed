/*
 * Plans ways for the play-through's player and walks them where sight of an entity is the goal.
 * Two planners read settlement and road data: one thins a town walk to its corners, the other
 * follows a road away from a centre. A third searches a grid of cells in the current level, and a
 * scan of rays tells whether an entity could be used from a given cell. The last function joins
 * these two: plan, walk point by point, open a closed door, plan again, at most four times. Frames
 * run in that walk alone, so a plan describes one moment.
 */
#include "tools/play_through/play_through_route.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "actors/people/walk_path.h"
#include "core/world/door_entity.h"
#include "core/world/interaction.h"
#include "core/world/query_filter.h"
#include "session/game_session.h"
#include "tools/play_through/play_through_player.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {

namespace {

constexpr double kCell = 0.5;
constexpr double kMargin = 10.0;
// Caps the square at 80 units a side, 161 x 161 = 25921 cells; the cap takes hold once the ends
// lie more than 60 units apart on an axis (60 / 2 + 10 = 40).
constexpr double kMostHalfSide = 40.0;
constexpr double kDoorFree = 1.2;  // cells this near a door's centre count as free

}  // namespace

std::vector<WorldPosition> StreetWalk(const SettlementWorld& settlements, const WorldPosition& from,
                                      const WorldPosition& to) {
    const std::vector<WorldPosition> walk = FindWalkPath(settlements, from, to);
    std::vector<WorldPosition> corners;
    WorldPosition at = from;
    size_t next = 0;
    while (next < walk.size()) {
        // The fallback: with no later point in clear line, the very next one is kept untested, so
        // each round moves on by at least one point and the loop ends.
        size_t far = next;
        // Tries from the end backwards, so the first clear point is the farthest. Of 6 points, if
        // 5 and 4 are hidden and 3 is clear, 3 is kept and the next round starts at 4.
        for (size_t j = walk.size(); j-- > next + 1;) {
            if (IsSegmentClearOfBuildings(settlements, at, walk[j])) {
                far = j;
                break;
            }
        }
        corners.push_back(walk[far]);
        at = walk[far];
        next = far + 1;
    }
    return corners;
}

std::vector<WorldPosition> FreeRoute(GameSession& game, const WorldPosition& from, const WorldPosition& to,
                                     double reach, const std::function<bool(const WorldPosition&)>& accept) {
    World& level = game.CurrentWorld();
    const EntityID body = game.ActivePlayerEntityId();
    std::vector<WorldPosition> doors;
    for (const auto& entity : level.Entities()) {
        const auto* door = dynamic_cast<const DoorEntity*>(entity.get());
        // Gathered up front because their cells must count as free below even while the leaf is
        // shut; WalkIntoSight opens the door when it gets there.
        if (door != nullptr && !door->retired && door->State() == DoorState::Closed) doors.push_back(door->position);
    }
    Vec3 span;
    if (!from.DeltaTo(to, span)) return {};
    // Ends 12 units apart in x and 4 in z give half = 12 / 2 + 10 = 16 and side = 32 / 0.5 + 1 =
    // 65; the + 1 counts the cells on both edges.
    const double half = std::min(std::max(std::fabs(span.x), std::fabs(span.z)) / 2.0 + kMargin, kMostHalfSide);
    const auto side = static_cast<int64_t>(2.0 * half / kCell) + 1;
    WorldPosition corner = from;
    if (!corner.Offset({static_cast<float>(span.x / 2.0 - half), 0.0f, static_cast<float>(span.z / 2.0 - half)})) {
        return {};
    }
    const auto cellAt = [&](int64_t index) {
        WorldPosition p = corner;
        p.Offset({static_cast<float>(static_cast<double>(index % side) * kCell), 0.0f,
                  static_cast<float>(static_cast<double>(index / side) * kCell)});
        return p;
    };
    // 0 unknown, 1 free, 2 blocked.
    std::vector<uint8_t> state(static_cast<size_t>(side * side), 0);
    // Tests a cell on first demand and keeps the answer, so a cell that several neighbours ask
    // about costs one level query.
    const auto free = [&](int64_t index) {
        uint8_t& s = state[static_cast<size_t>(index)];
        if (s == 0) {
            const WorldPosition p = cellAt(index);
            bool open = !level.IsBlockedAt(body, p, true);
            for (const WorldPosition& door : doors) {
                open = open || WorldPosition::PlanarDistance(door, p) <= kDoorFree;
            }
            s = open ? 1 : 2;
        }
        return s == 1;
    };
    Vec3 offset;
    if (!corner.DeltaTo(from, offset)) return {};
    const int64_t startX = std::clamp<int64_t>(std::lround(offset.x / kCell), 0, side - 1);
    const int64_t startZ = std::clamp<int64_t>(std::lround(offset.z / kCell), 0, side - 1);
    // The start is queued without asking `free`, so a body already touching something can still
    // set out.
    const int64_t start = startZ * side + startX;
    // Doubles as the visited set: -1 is not yet reached, anything else is the cell it was reached
    // from. The start points to itself, which marks it as reached.
    std::vector<int64_t> cameFrom(static_cast<size_t>(side * side), -1);
    std::deque<int64_t> open{start};
    cameFrom[static_cast<size_t>(start)] = start;
    int64_t goal = -1;
    while (!open.empty() && goal < 0) {
        const int64_t at = open.front();
        open.pop_front();
        // Distance comes first so that `accept`, a scan of rays in WalkIntoSight, runs only near
        // the target. Cells leave the queue in order of steps, so the first match has the fewest,
        // a diagonal step counting as one.
        if (WorldPosition::PlanarDistance(cellAt(at), to) <= reach && (!accept || accept(cellAt(at)))) {
            goal = at;
            break;
        }
        const int64_t x = at % side;
        const int64_t z = at / side;
        for (int64_t dz = -1; dz <= 1; ++dz) {
            for (int64_t dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dz == 0) || x + dx < 0 || x + dx >= side || z + dz < 0 || z + dz >= side) continue;
                const int64_t next = (z + dz) * side + x + dx;
                if (cameFrom[static_cast<size_t>(next)] >= 0 || !free(next)) continue;
                // No corner cutting: both sides of a diagonal step are free.
                if (dx != 0 && dz != 0 && (!free(z * side + x + dx) || !free((z + dz) * side + x))) continue;
                cameFrom[static_cast<size_t>(next)] = at;
                open.push_back(next);
            }
        }
    }
    if (goal < 0) return {};
    std::vector<WorldPosition> cells;
    for (int64_t at = goal; at != start; at = cameFrom[static_cast<size_t>(at)]) cells.push_back(cellAt(at));
    std::reverse(cells.begin(), cells.end());
    std::vector<WorldPosition> route;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Eight cells keep indices 2, 5 and 7: 1.5 units between points on a straight run, about
        // 2.1 on a diagonal one. The last stays whatever its index, as it is the cell that passed
        // the goal test.
        if (i % 3 == 2 || i + 1 == cells.size()) route.push_back(cells[i]);
    }
    return route;
}

std::optional<float> AimPitch(GameSession& game, const WorldPosition& cell, EntityID target, double reach) {
    World& level = game.CurrentWorld();
    const Entity* body = level.FindEntity(game.ActivePlayerEntityId());
    const Entity* other = level.FindEntity(target);
    if (body == nullptr || other == nullptr) return std::nullopt;
    WorldPosition eye = cell;
    // Only the height comes from the body; the planar spot is the cell's, so sight can be judged
    // from places where the body does not stand yet.
    eye.localY = body->position.localY;
    Vec3 toward;
    if (!eye.DeltaTo(other->position, toward)) return std::nullopt;
    // Yaw 0 faces -z and 90 faces +x: an offset of x = 1, z = 0 gives atan2(1, 0), a quarter turn.
    const auto yaw = static_cast<float>(std::atan2(toward.x, -toward.z) * 57.29577951308232);
    for (int step = 0; step <= 27; ++step) {
        // Level, then down by 3 degrees to 72, then up to 9.
        const auto pitch = static_cast<float>(step <= 24 ? 3 * step : 3 * (24 - step));
        const Ray ray = MakeViewRay({eye.localX, eye.localY, eye.localZ, pitch, yaw}, eye.Tile());
        RayHit hit;
        // The first thing hit must be the target itself; a wall or another entity in front has a
        // different id, and the scan goes on to the next pitch.
        if (level.RayCast(ray, static_cast<float>(reach), hit, MakeQueryFilter(body->id, QueryMode::SolidOrInteractable)) &&
            hit.id == target) {
            return pitch;
        }
    }
    return std::nullopt;
}

std::vector<WorldPosition> RoadAway(GameSession& game, const WorldPosition& from, const WorldPosition& centre,
                                    double length) {
    const std::shared_ptr<const WorldSites>& sites = game.GetWorldSites();
    if (!sites) return {};
    const Road* best = nullptr;
    size_t at = 0;
    double nearest = 250.0;
    for (const Road& road : sites->roads) {
        for (size_t i = 0; i < road.points.size(); ++i) {
            const double d = WorldPosition::PlanarDistance(road.points[i], from);
            if (d < nearest) best = &road, at = i, nearest = d;
        }
    }
    if (best == nullptr) return {};
    const std::vector<WorldPosition>& points = best->points;
    // Looks five points to each side, so a small kink at the nearest point does not decide the
    // direction. At index 2 of 20 points, ahead is 7 and behind is clamped to 0; a tie goes
    // forward.
    const size_t ahead = std::min(at + 5, points.size() - 1);
    const size_t behind = at >= 5 ? at - 5 : 0;
    const bool forward = WorldPosition::PlanarDistance(points[ahead], centre) >=
                         WorldPosition::PlanarDistance(points[behind], centre);
    std::vector<WorldPosition> route;
    double total = 0.0;
    WorldPosition last = points[at];
    // Road points 10 units apart in a straight line keep every second one (10 < 15 <= 20); for a
    // length of 60 these lie at 0, 20, 40 and 60, where the total ends the loop.
    for (size_t i = at; i < points.size() && total < length; forward ? ++i : --i) {
        const double step = WorldPosition::PlanarDistance(points[i], last);
        if (step >= 15.0 || route.empty()) {
            route.push_back(points[i]);
            total += step;
            last = points[i];
        }
        if (!forward && i == 0) break;
    }
    return route;
}

bool WalkIntoSight(Player& p, EntityID target, double reach) {
    GameSession& game = *p.Game();
    // A door opened on the way changes the ways: the route is planned again
    // from there (the open leaf stands where the closed one did not).
    for (int plan = 0; plan < 4; ++plan) {
        const Entity* other = game.CurrentWorld().FindEntity(target);
        const Entity* body = p.Body();
        if (other == nullptr || body == nullptr) return false;
        const std::vector<WorldPosition> route =
            FreeRoute(game, body->position, other->position, reach,
                      [&game, target](const WorldPosition& cell) { return SeesFrom(game, cell, target, 2.4); });
        p.Say("  indoors: " + std::to_string(route.size()) + " points to go");
        if (route.empty()) return false;
        if (route.size() == 1 && WorldPosition::PlanarDistance(route.front(), body->position) < 0.3) return true;
        bool replan = false;
        for (size_t i = 0; i < route.size() && !replan; ++i) {
            const WorldPosition& point = route[i];
            // A closed door just ahead: E on it, then a new plan.
            EntityID door = 0;
            // Looked for before each point, since FreeRoute leads through closed doors as if they
            // were open. The radius is the one that freed the cells, so a point freed by a closed
            // door finds that door.
            for (const auto& entity : game.CurrentWorld().Entities()) {
                const auto* d = dynamic_cast<const DoorEntity*>(entity.get());
                if (d != nullptr && !d->retired && d->State() == DoorState::Closed &&
                    WorldPosition::PlanarDistance(d->position, point) <= kDoorFree) {
                    door = d->id;
                }
            }
            if (door != 0) {
                p.Say("  a closed door on the way: E");
                // Neither result is tested: whether or not the door gave way, the next plan starts
                // from the level as it then is.
                Approach(p, door, 1.4, 100, false);
                UseEntity(p, door, [&game, door] {
                    const auto* d = dynamic_cast<const DoorEntity*>(game.CurrentWorld().FindEntity(door));
                    return d == nullptr || d->State() != DoorState::Closed;
                });
                // Until the leaf has swung.
                for (int f = 0; f < 40; ++f) {
                    // Found by id again in each pass, as the frame in between may have removed the
                    // entity; null ends the wait too.
                    const auto* d = dynamic_cast<const DoorEntity*>(game.CurrentWorld().FindEntity(door));
                    if (d == nullptr || d->State() == DoorState::Open) break;
                    p.Frame();
                }
                replan = true;
                break;
            }
            const Entity* now = p.Body();
            const int frames = 40 + static_cast<int>(WorldPosition::PlanarDistance(now->position, point) * 20.0);
            // The last point is taken closely because sight was tested from that cell's centre;
            // the points on the way need no such care.
            const double near = i + 1 == route.size() ? 0.2 : 0.6;
            // Sidestepping is off, as a step to the side could leave the cells tested as free; a
            // stall leads to a new plan from where the body stopped.
            if (!WalkTo(p, [point] { return std::optional<WorldPosition>(point); }, near, frames, false)) {
                p.Say("  stalled before point " + std::to_string(i + 1) + " of " + std::to_string(route.size()) + " (" +
                      std::to_string(WorldPosition::PlanarDistance(p.Body()->position, point)) + " units short)");
                replan = true;
            }
        }
        if (!replan) return true;
    }
    return false;
}

}  // namespace vantrel
