#include "tools/play_through/play_through_horse.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "session/game_session.h"
#include "tools/play_through/play_through_player.h"

namespace vantrel {

namespace {

// Where the horse can go. A ridden horse stops dead against anything that
// touches the rider's body grown to the horse's width (1.3), on a step of
// more than 0.4 between two of its moves, and at water; it turns wide at
// speed. So a way for it keeps a margin beyond that width, climbs gently,
// stays on dry resident ground, and is planned on a grid of 1-unit cells
// (a paddock's gate is 4 units wide).
class HorseGround {
public:
    // The rider's body is tested as the game moves it, its width grown to
    // twice `clearance`: the horse's width and a margin all round. Points
    // around a body of a walker's width left gaps between them, where a
    // fence rail or a post beside the way went unseen.
    HorseGround(GameSession& game, float clearance)
        : game_(game), body_(game.ActivePlayerEntityId()), width_(2.0f * clearance) {}

    static constexpr float kMostRise = 0.5f;  // per unit of way

    // The ground's height where the horse may stand, or nullopt.
    std::optional<float> Ground(const WorldPosition& at) const {
        if (!game_.IsTileResident(at.Tile()) || !game_.world.groundHeight) return std::nullopt;
        const float ground = game_.world.groundHeight(at);
        if (!(ground > game_.OutdoorDryLimit(at))) return std::nullopt;
        Entity* body = game_.world.FindEntity(body_);
        if (body == nullptr) return std::nullopt;
        const Vec3 size = body->scale;
        body->SetScale({width_, size.y, size.z});
        const bool blocked = game_.world.IsBlockedAt(body_, at, true);
        body->SetScale(size);
        if (blocked) return std::nullopt;
        return ground;
    }

    // A straight way from `from` to `to` the horse can take (every half
    // unit).
    bool Clear(const WorldPosition& from, const WorldPosition& to) const {
        Vec3 span;
        if (!from.DeltaTo(to, span)) return false;
        const double length = std::hypot(span.x, span.z);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.5)));
        std::optional<float> last = Ground(from);
        if (!last && game_.world.groundHeight) last = game_.world.groundHeight(from);
        for (int i = 1; i <= steps && last; ++i) {
            WorldPosition point = from;
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            if (!point.Offset({span.x * t, 0.0f, span.z * t})) return false;
            const std::optional<float> ground = Ground(point);
            if (!ground || std::fabs(*ground - *last) > kMostRise * static_cast<float>(length / steps)) return false;
            last = ground;
        }
        return last.has_value();
    }

private:
    GameSession& game_;
    EntityID body_ = 0;
    float width_ = 0.0f;
};

// A way for the horse from `from` toward `to`: the corners of a grid path
// found by A* (its distance estimate weighted 1.5, for speed over the
// shortest way), pulled straight where the ground allows. Where `to` is not
// reached within `most` cells looked at, the way ends at the cell nearest
// it; empty when that is no farther on than where it starts.
std::vector<WorldPosition> HorseWay(GameSession& game, const WorldPosition& from, const WorldPosition& to,
                                    size_t most, float clearance) {
    const HorseGround ground(game, clearance);
    Vec3 span;
    if (!from.DeltaTo(to, span)) return {};
    using Key = std::pair<int32_t, int32_t>;
    const auto cellAt = [&from](const Key& key) {
        WorldPosition at = from;
        at.Offset({static_cast<float>(key.first), 0.0f, static_cast<float>(key.second)});
        return at;
    };
    const auto estimate = [&span](const Key& key) {
        return std::hypot(span.x - static_cast<double>(key.first), span.z - static_cast<double>(key.second));
    };
    // The horse's own cell is where it stands, whatever is near.
    std::map<Key, std::optional<float>> heights{{{0, 0}, game.world.groundHeight ? game.world.groundHeight(from) : 0.0f}};
    const auto height = [&](const Key& key) -> std::optional<float> {
        const auto found = heights.find(key);
        if (found != heights.end()) return found->second;
        return heights[key] = ground.Ground(cellAt(key));
    };
    struct Node {
        double cost;
        double f;
        Key key;
    };
    const auto later = [](const Node& x, const Node& y) { return x.f > y.f; };
    std::vector<Node> open{{0.0, 1.5 * estimate({0, 0}), {0, 0}}};
    std::map<Key, std::pair<double, Key>> came{{{0, 0}, {0.0, {0, 0}}}};
    Key best{0, 0};
    size_t looked = 0;
    while (!open.empty() && looked < most) {
        std::pop_heap(open.begin(), open.end(), later);
        const Node node = open.back();
        open.pop_back();
        if (node.cost > came[node.key].first) continue;
        ++looked;
        if (estimate(node.key) < estimate(best)) best = node.key;
        if (estimate(node.key) <= 2.0) break;
        const float here = *height(node.key);
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                const Key next{node.key.first + dx, node.key.second + dz};
                const std::optional<float> there = height(next);
                const double step = dx != 0 && dz != 0 ? 1.41421356 : 1.0;
                if (!there || std::fabs(*there - here) > HorseGround::kMostRise * step) continue;
                if (dx != 0 && dz != 0 &&
                    (!height({node.key.first + dx, node.key.second}) || !height({node.key.first, node.key.second + dz}))) {
                    continue;
                }
                const double cost = node.cost + step;
                const auto seen = came.find(next);
                if (seen != came.end() && seen->second.first <= cost) continue;
                came[next] = {cost, node.key};
                open.push_back({cost, cost + 1.5 * estimate(next), next});
                std::push_heap(open.begin(), open.end(), later);
            }
        }
    }
    if (best == Key{0, 0}) return {};
    std::vector<WorldPosition> cells;
    for (Key at = best; at != Key{0, 0}; at = came[at].second) cells.push_back(cellAt(at));
    std::reverse(cells.begin(), cells.end());
    // Straight on to the farthest cell in a clear line, at most 25 units.
    std::vector<WorldPosition> corners;
    WorldPosition at = from;
    for (size_t i = 0; i < cells.size();) {
        size_t far = i;
        while (far + 1 < cells.size() && WorldPosition::PlanarDistance(at, cells[far + 1]) <= 25.0 &&
               ground.Clear(at, cells[far + 1])) {
            ++far;
        }
        corners.push_back(cells[far]);
        at = cells[far];
        i = far + 1;
    }
    return corners;
}

}  // namespace

std::vector<WorldPosition> HorseWay(GameSession& game, const WorldPosition& from, const WorldPosition& to,
                                    size_t most) {
    std::vector<WorldPosition> way = HorseWay(game, from, to, most, 1.3f);
    if (way.empty()) way = HorseWay(game, from, to, most / 4, 0.8f);
    return way;
}

bool RideWay(Player& p, const std::vector<WorldPosition>& way, int gait, int64_t until,
             std::set<std::pair<int64_t, int64_t>>& tiles) {
    GameSession& game = *p.Game();
    p.TakeMouse();
    int turnKey = 0;
    const auto hold = [&p](int& held, int key) {
        if (held == key) return;
        if (held != 0) p.Key(held, false);
        if (key != 0) p.Key(key, true);
        held = key;
    };
    bool forward = false;
    size_t next = 0;
    WorldPosition previous = Here(p);  // where the way's current straight starts
    WorldPosition last = Here(p);
    double still = 0.0;  // game seconds the horse has been held up
    while (next < way.size() && game.horse.mounted && p.FramesDrawn() < until && p.Body() != nullptr) {
        const WorldPosition at = Here(p);
        tiles.insert({at.tileX, at.tileZ});
        const double distance = WorldPosition::PlanarDistance(at, way[next]);
        if (distance <= (next + 1 == way.size() ? 1.5 : 1.0)) {
            previous = way[next++];
            continue;
        }
        const auto turnTo = [&game](double heading) {
            return static_cast<float>(std::remainder(heading - static_cast<double>(game.horse.yaw), 360.0));
        };
        // Toward a point 2.5 units on along the straight from where the
        // rider is beside it: back onto the line after a wide turn.
        WorldPosition aim = way[next];
        Vec3 along;
        Vec3 off;
        if (previous.DeltaTo(way[next], along) && previous.DeltaTo(at, off)) {
            const double length = std::hypot(along.x, along.z);
            if (length > 0.1) {
                const double t = std::clamp((off.x * along.x + off.z * along.z) / length + 2.5, 0.0, length) / length;
                aim = previous;
                aim.Offset({static_cast<float>(along.x * t), 0.0f, static_cast<float>(along.z * t)});
            }
        }
        const float turn = turnTo(HeadingDegrees(at, aim));
        const float corner = next + 1 < way.size() ? turnTo(HeadingDegrees(way[next], way[next + 1])) : 180.0f;
        int want = gait;
        if (std::fabs(turn) > 25.0f) {
            want = 0;
        } else if (std::fabs(corner) > 25.0f && distance < 1.0 + game.horseRiding.speed * 0.6) {
            want = 1;
        }
        hold(turnKey, turn > 3.0f ? 'D' : (turn < -3.0f ? 'A' : 0));
        const bool faster = game.horseRiding.gait < want;
        if (faster != forward) {
            p.Key('W', faster);
            forward = faster;
        }
        if (game.horseRiding.gait > want) p.Press('S');
        const double seconds = p.Frame();
        // Turning on the spot is not being held up, and a horse setting off
        // from a stand needs about 0.4 s for its first 0.3 units: counted in
        // frames, a fast machine saw a stop at every start.
        if (WorldPosition::PlanarDistance(last, Here(p)) > 0.3 || want == 0) {
            last = Here(p);
            still = 0.0;
        } else if ((still += seconds) > 1.0) {
            p.Say("  the horse stopped " + std::to_string(static_cast<int>(distance)) + " units short of corner " +
                  std::to_string(next + 1) + " of " + std::to_string(way.size()));
            break;
        }
    }
    hold(turnKey, 0);
    if (forward) p.Key('W', false);
    for (int i = 0; i < 6 && game.horse.mounted && game.horseRiding.gait > 0; ++i) p.Press('S');
    return next >= way.size();
}

}  // namespace vantrel
