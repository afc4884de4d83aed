// The civilisation layout generator: the WorldSites constructor. Stages run
// in a fixed order from the macro terrain alone, so the same seed and version
// always give the same layout. Cities and the major road network come first,
// then villages, castles, institutions, harbours, loops, joins and the
// segment index.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "core/math/hash.h"
#include "core/progress/generation_progress.h"
#include "worldgen/civilisation/layout_context.h"
#include "worldgen/civilisation/road_building.h"
#include "worldgen/civilisation/road_segments.h"
#include "worldgen/civilisation/site_names.h"
#include "worldgen/civilisation/site_placement.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/parallel_rows.h"

namespace vantrel {
namespace {

// The tags are mixed into the hash inputs so that the world name and the stages draw separate
// random streams from one seed. Changing a tag changes what its stage generates for existing
// seeds.
constexpr uint64_t kContinentTag = TagValue("CONTINEN");
constexpr uint64_t kCityCandidateTag = TagValue("CITYCAND");
constexpr uint64_t kVillageTag = TagValue("VILLAGE2");
constexpr uint64_t kCastleTag = TagValue("CASTLE02");
constexpr uint64_t kCastleVillageTag = TagValue("CASTLEVI");
constexpr uint64_t kInstitutionTag = TagValue("INSTITU2");

// Cities take site indices 0 to 9, so this is also the index of the first secondary site. The loop
// bounds 7 and 9 in CityTour and the 40 in the site totals are written for ten cities and have to
// change with it.
constexpr int kCityCount = 10;
// Has to stay a multiple of the block size of 1000 in SurveyCandidates, which tests whole blocks.
constexpr int kCandidateSamples = 16000;
constexpr int kCityAttempts = 64;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

const char* const kTooFewCities = "Connected road-node survey exhausted before ten suitable cities";

double Distance(const WorldPosition& a, const WorldPosition& b) { return WorldPosition::PlanarDistance(a, b); }

WorldPosition MovedZ(WorldPosition p, float dz) {
    p.Offset(Vec3{0.0f, 0.0f, dz});
    return p;
}

WorldPosition AroundPoint(const WorldPosition& centre, double angle, double radius) {
    return WorldPosition::FromWorldXZ(centre.WorldX() + std::cos(angle) * radius,
                                      centre.WorldZ() + std::sin(angle) * radius);
}

// A uniform point in the square [-extent, extent] on both axes.
WorldPosition SquareSample(uint64_t h, double extent) {
    // z comes from rehashing h, because using the same value twice would put each point on the
    // diagonal. A unit value of 0.75 with extent 6500 gives 6500 * (1.5 - 1) = 3250.
    return WorldPosition::FromWorldXZ(extent * (2.0 * UnitFromHash(h) - 1.0),
                                      extent * (2.0 * UnitFromHash(HashMix64(h)) - 1.0));
}

// Cities and plain villages get no suffix. Harbours are villages by kind as well, and AddHarbours
// appends theirs itself.
const char* KindSuffix(WorldSiteKind kind) {
    switch (kind) {
        case WorldSiteKind::Castle: return " Keep";
        case WorldSiteKind::Inn: return " Inn";
        case WorldSiteKind::Temple: return " Temple";
        case WorldSiteKind::Guild: return " Guild";
        default: return "";
    }
}

// Runs the layout stages on a borrowed context and writes sites and roads straight into its
// layout. Later stages rely on the site order: cities at 0 to 9, villages at 10 to 39, then
// castles with their companion villages, institutions and finally harbours. An object serves for
// one Run, as the candidate and primary lists are only appended to.
class LayoutGenerator {
public:
    LayoutGenerator(LayoutContext& ctx, CivilisationCounts counts) : ctx_(ctx), counts_(counts) {}

    // The order is part of the result. Villages need major roads to grow beside, and later sites
    // link to roads that already exist. Naming comes before the harbours because it would
    // overwrite the names AddHarbours gives. The segment index comes last so that it covers the
    // roads of the loop and join stages too.
    void Run() {
        SurveyCandidates();
        if (Version() >= 2) ChoosePrimaryLandmasses();
        std::vector<std::vector<WorldPosition>> routes = ChooseCities();
        BuildBackbone(routes);
        AddCitySites();
        ConnectMajorRoads();
        GrowVillages();
        GrowCastlePairs();
        GrowInstitutions();
        NameSecondarySites();
        if (Version() >= 3) AddHarbours();
        BuildRegionalLoops();
        JoinRoadNetworks();
        BuildSegmentIndex();
        ReportGenerationProgress("Civilisation layout complete", 1, 1, 0.57, 0.58);
    }

private:
    int32_t Version() const { return ctx_.layout.version; }
    uint64_t Seed() const { return ctx_.layout.seed; }
    std::vector<WorldSite>& Sites() { return ctx_.layout.sites; }
    std::vector<Road>& Roads() { return ctx_.layout.roads; }
    int32_t LabelAt(const WorldPosition& p) const { return ctx_.grid.ComponentLabel(ctx_.grid.NodeIndexAt(p)); }

    // --- Cities -----------------------------------------------------------

    void SurveyCandidates() {
        // Shore sites and the origin go in ahead of the samples. BestCityCandidate keeps the first
        // of equal scores, so this order settles ties.
        for (const ShoreSite& shore : ctx_.shoreSites) {
            if (shore.large && IsCityRoadNode(ctx_, shore.position)) candidates_.push_back(shore.position);
        }
        const WorldPosition origin = WorldPosition::FromWorldXZ(0.0, 0.0);
        if (IsCityRoadNode(ctx_, origin)) candidates_.push_back(origin);
        // The samples are independent, so each block of 1000 is tested on
        // several threads and kept in sample order.
        const double extent = Version() == 1 ? 5400.0 : 6500.0;
        constexpr int kBlock = 1000;
        std::vector<WorldPosition> samples(kBlock);
        // Bytes rather than vector<bool>, whose packed bits would make threads writing
        // neighbouring entries race.
        std::vector<uint8_t> passes(kBlock);
        for (int first = 0; first < kCandidateSamples; first += kBlock) {
            ReportGenerationProgress("Surveying connected road nodes", static_cast<uint64_t>(first), kCandidateSamples,
                                     0.28, 0.32);
            ParallelRows(kBlock, ctx_.grid.Threads(), [&](int j) {
                // The hash depends on the overall sample number, not on the block or thread, so
                // neither the block size nor the thread count alters the candidates.
                const uint64_t h1 = HashMix64(static_cast<uint64_t>(first + j) ^ Seed() ^ kCityCandidateTag);
                samples[static_cast<size_t>(j)] = SquareSample(h1, extent);
                passes[static_cast<size_t>(j)] = IsCityRoadNodeShared(ctx_, samples[static_cast<size_t>(j)]) ? 1 : 0;
            });
            for (int j = 0; j < kBlock; ++j) {
                if (passes[static_cast<size_t>(j)] != 0) candidates_.push_back(samples[static_cast<size_t>(j)]);
            }
        }
        if (candidates_.empty()) throw std::runtime_error("No city-sized road nodes on primary landmass");
        used_.assign(candidates_.size(), 0);
        candidateLabel_.resize(candidates_.size());
        candidateShore_.resize(candidates_.size());
        candidateLandmass_.resize(candidates_.size());
        // Stores the label, shore flag and landmass once per candidate, because BestCityCandidate
        // compares them with those of the chosen cities on each pick.
        for (size_t i = 0; i < candidates_.size(); ++i) {
            candidateLabel_[i] = LabelAt(candidates_[i]);
            candidateShore_[i] = ShoreSideAt(ctx_, candidates_[i]) != 0;
            candidateLandmass_[i] = ctx_.terrain.LandmassIdAt(candidates_[i]);
        }
    }

    // Groups the candidates by grid component and keeps up to three of the largest groups. A group
    // counts only if some member lies more than 1500 units from its first, which leaves room for
    // two cities at the minimum spacing. If none qualifies, primary_ stays empty, no candidate
    // passes IsPrimary and ChooseCities throws.
    void ChoosePrimaryLandmasses() {
        std::map<int32_t, std::vector<size_t>> groups;
        for (size_t i = 0; i < candidates_.size(); ++i) groups[candidateLabel_[i]].push_back(i);
        std::vector<std::pair<size_t, int32_t>> qualifying;  // (members, label)
        for (const auto& [label, members] : groups) {
            const WorldPosition& first = candidates_[members.front()];
            const bool wide = std::any_of(members.begin(), members.end(),
                                          [&](size_t m) { return Distance(candidates_[m], first) > 1500.0; });
            if (wide) qualifying.emplace_back(members.size(), label);
        }
        // Descending by member count, then by label, so equal counts still give a fixed order.
        std::sort(qualifying.begin(), qualifying.end(), std::greater<>());
        for (size_t i = 0; i < qualifying.size() && i < 3; ++i) primary_.push_back(qualifying[i].second);
    }

    bool IsPrimary(int32_t label) const { return std::find(primary_.begin(), primary_.end(), label) != primary_.end(); }

    // Picks the ten cities, tours them and validates the backbone routes.
    // Returns the route of each backbone pair.
    std::vector<std::vector<WorldPosition>> ChooseCities() {
        // Each attempt picks ten cities afresh. When a backbone pair has no route, both its cities
        // are marked in used_, which carries over, so the next attempt has to choose differently.
        // An attempt rules out at most two candidates, so 64 attempts rule out at most 128.
        for (int attempt = 1; attempt <= kCityAttempts; ++attempt) {
            chosen_.clear();
            ctx_.grid.SetCityPoints({});
            for (int c = 0; c < kCityCount; ++c) {
                const int64_t best = BestCityCandidate();
                if (best < 0) break;
                chosen_.push_back(static_cast<size_t>(best));
            }
            // Running short ends the search at once. Nothing has been marked in this attempt yet,
            // so another one would make the same picks.
            if (chosen_.size() < static_cast<size_t>(kCityCount)) throw std::runtime_error(kTooFewCities);
            std::vector<WorldPosition> points;
            for (size_t c : chosen_) points.push_back(candidates_[c]);
            ctx_.grid.SetCityPoints(points);

            const std::vector<int> tour = CityTour();
            pairs_ = BackbonePairs(tour);
            std::vector<std::vector<WorldPosition>> routes;
            bool failed = false;
            for (const auto& [a, b] : pairs_) {
                const WorldPosition& pa = candidates_[chosen_[static_cast<size_t>(a)]];
                const WorldPosition& pb = candidates_[chosen_[static_cast<size_t>(b)]];
                const int32_t sa = ShoreSideAt(ctx_, pa);
                const int32_t sb = ShoreSideAt(ctx_, pb);
                // Routes run between points 448 units from the city centres. Inland, the first
                // city of a pair is left on its -z side and the second is entered on its +z side.
                // A shore city uses the side away from its shore: with side +1 the gate lies at z
                // - 448.
                const WorldPosition gateA = MovedZ(pa, 448.0f * static_cast<float>(sa != 0 ? -sa : -1));
                const WorldPosition gateB = MovedZ(pb, 448.0f * static_cast<float>(sb != 0 ? -sb : 1));
                std::vector<WorldPosition> route = ctx_.grid.FindRoute(gateA, gateB);
                if (route.empty()) {
                    used_[chosen_[static_cast<size_t>(a)]] = 1;
                    used_[chosen_[static_cast<size_t>(b)]] = 1;
                    failed = true;
                    break;
                }
                routes.push_back(std::move(route));
            }
            ReportGenerationProgress("Validating major road backbone", static_cast<uint64_t>(attempt), kCityAttempts,
                                     0.32, 0.34);
            if (!failed) return routes;
        }
        throw std::runtime_error(kTooFewCities);
    }

    // Makes one greedy pick: the highest-scoring candidate given the cities already in chosen_, or
    // -1 when none passes the filters. Chosen candidates need no mark of their own, since their
    // distance to themselves is 0 and fails the spacing test.
    int64_t BestCityCandidate() const {
        int64_t best = -1;
        double bestScore = -std::numeric_limits<double>::infinity();
        const WorldPosition origin = WorldPosition::FromWorldXZ(0.0, 0.0);
        for (size_t i = 0; i < candidates_.size(); ++i) {
            if (used_[i] != 0) continue;
            if (Version() >= 2 && !IsPrimary(candidateLabel_[i])) continue;
            const WorldPosition& p = candidates_[i];
            double nearest = std::numeric_limits<double>::infinity();
            int sameLabel = 0;
            int shoreCitiesHere = 0;
            for (size_t c : chosen_) {
                nearest = std::min(nearest, Distance(p, candidates_[c]));
                if (candidateLabel_[c] == candidateLabel_[i]) ++sameLabel;
                if (candidateShore_[c] && candidateLandmass_[c] == candidateLandmass_[i]) ++shoreCitiesHere;
            }
            if (!chosen_.empty() && nearest < 1500.0) continue;
            // From version 3 a landmass takes at most two shore cities. Inland candidates on it
            // remain eligible.
            if (Version() >= 3 && candidateShore_[i] && shoreCitiesHere >= 2) continue;
            // The first city is the candidate nearest the origin. Later ones favour distance from
            // the chosen cities, reduced by slope: 3000 units away on a slope of 0.2 scores 3000 /
            // 1.1, about 2727.
            double score = chosen_.empty()
                               ? 1.0 / (Distance(p, origin) + 1.0)
                               : nearest / (0.5 * static_cast<double>(ctx_.terrain.SlopeAt(p)) + 1.0);
            // Spreads the cities over the primary components. The bonus is 20000 for a component
            // without a city, 10000 with one and 5000 with three.
            if (Version() >= 2 && !chosen_.empty()) score += 20000.0 / static_cast<double>(sameLabel + 1);
            // Points in the sampled square are at most about 18400 units apart, so among them
            // distance and component bonus together stay below this amount. A shore site that
            // passes the filters therefore beats the inland candidates.
            if (Version() >= 3 && candidateShore_[i]) score += 100000.0;
            if (score > bestScore) {
                bestScore = score;
                best = static_cast<int64_t>(i);
            }
        }
        return best;
    }

    // Takes city indices, meaning positions in chosen_, not candidate indices.
    double CityDistance(int a, int b) const {
        return Distance(candidates_[chosen_[static_cast<size_t>(a)]], candidates_[chosen_[static_cast<size_t>(b)]]);
    }

    // Orders the ten cities into a short closed loop. It walks from city 0 to the nearest unplaced
    // city until all are in, then keeps reversing stretches of the tour while that shortens it.
    // Distances are straight lines; whether routes exist is tested afterwards in ChooseCities.
    std::vector<int> CityTour() const {
        std::vector<int> tour = {0};
        std::vector<bool> placed(kCityCount, false);
        placed[0] = true;
        while (tour.size() < static_cast<size_t>(kCityCount)) {
            int next = -1;
            double nextDistance = std::numeric_limits<double>::infinity();
            for (int c = 0; c < kCityCount; ++c) {
                if (placed[static_cast<size_t>(c)]) continue;
                const double d = CityDistance(tour.back(), c);
                if (d < nextDistance) {
                    nextDistance = d;
                    next = c;
                }
            }
            placed[static_cast<size_t>(next)] = true;
            tour.push_back(next);
        }
        bool changed = true;
        while (changed) {
            changed = false;
            for (int i = 0; i <= 7; ++i) {
                for (int j = i + 2; j <= 9; ++j) {
                    // The edges at positions 9-0 and 0-1 share a city, so there is nothing to
                    // exchange between them.
                    if (i == 0 && j == 9) continue;
                    const int a = tour[static_cast<size_t>(i)];
                    const int b = tour[static_cast<size_t>(i + 1)];
                    const int c = tour[static_cast<size_t>(j)];
                    const int e = tour[static_cast<size_t>((j + 1) % kCityCount)];
                    // Replaces edges a-b and c-e by a-c and b-e if that is shorter, by reversing
                    // positions i + 1 to j: i = 1 and j = 4 reverse positions 2 to 4. The small
                    // margin stops rounding errors from accepting equal tours back and forth,
                    // which could keep the outer loop running for ever.
                    if (CityDistance(a, b) + CityDistance(c, e) > CityDistance(a, c) + CityDistance(b, e) + 0.000001) {
                        std::reverse(tour.begin() + i + 1, tour.begin() + j + 1);
                        changed = true;
                    }
                }
            }
        }
        return tour;
    }

    // Turns the tour into directed city pairs. Version 1 makes a single ring of all ten; later
    // versions make one ring per grid component, keeping tour order within it. A component with
    // just cities 3 and 7 yields both (3, 7) and (7, 3), two roads that use opposite gates when
    // the cities are inland.
    std::vector<std::pair<int, int>> BackbonePairs(const std::vector<int>& tour) const {
        std::vector<std::pair<int, int>> pairs;
        if (Version() == 1) {
            for (int k = 0; k < kCityCount; ++k) {
                pairs.emplace_back(tour[static_cast<size_t>(k)], tour[static_cast<size_t>((k + 1) % kCityCount)]);
            }
            return pairs;
        }
        std::map<int32_t, std::vector<int>> groups;
        for (int c : tour) groups[candidateLabel_[chosen_[static_cast<size_t>(c)]]].push_back(c);
        for (const auto& [label, group] : groups) {
            if (group.size() < 2) continue;  // a lone city has no ring
            for (size_t k = 0; k < group.size(); ++k) pairs.emplace_back(group[k], group[(k + 1) % group.size()]);
        }
        // A ring of n cities has n pairs, so the total is ten only when no city is alone in its
        // component. Groups of 6, 3 and 1 give nine pairs and end the generation, because this
        // throw also leaves the attempt loop in ChooseCities.
        if (pairs.size() != static_cast<size_t>(kCityCount)) throw std::runtime_error(kTooFewCities);
        return pairs;
    }

    void BuildBackbone(std::vector<std::vector<WorldPosition>>& routes) {
        // Keeps the order of chosen_, so an index from pairs_ means the same city in ctx_.cities
        // and, after AddCitySites, in the site list.
        for (size_t c : chosen_) {
            WorldPosition centre = candidates_[c];
            centre.localY = ctx_.terrain.GroundHeight(centre);
            ctx_.cities.push_back(centre);
        }
        for (size_t k = 0; k < pairs_.size(); ++k) {
            RoadRequest request;
            request.fromIndex = pairs_[k].first;
            request.toIndex = pairs_[k].second;
            request.major = true;
            request.start = ctx_.cities[static_cast<size_t>(pairs_[k].first)];
            // The same sides as the inland gates the routes were traced between in ChooseCities,
            // so an inland city in a ring is left on one side and entered on the other.
            request.fromSide = -1;
            request.toSide = 1;
            request.route = std::move(routes[k]);
            BuildRoad(ctx_, request);
            ReportGenerationProgress("Building major road backbone", k + 1, 10, 0.34, 0.40);
        }
    }

    // Has to add the first sites of the layout. Site index and city index are then equal for the
    // cities, which the region and link values and the lookups by city index in later stages
    // depend on.
    void AddCitySites() {
        for (int k = 0; k < kCityCount; ++k) {
            WorldPosition p = ctx_.cities[static_cast<size_t>(k)];
            const int32_t index = AddSite(ctx_, WorldSiteKind::City, p, -1);
            WorldSite& site = Sites()[static_cast<size_t>(index)];
            site.region = k;
            site.harbourSide = ShoreSideAt(ctx_, p);
            site.name = ComposeSiteName(Seed(), site.id);
            // A repeated name gets the city's number from 1: index 4 sharing a name with index 1
            // has " 5" appended. The first holder keeps the plain name, so a third city with that
            // name still finds a match.
            for (int e = 0; e < k; ++e) {
                if (Sites()[static_cast<size_t>(e)].name == site.name) {
                    site.name.append(" ").append(std::to_string(k + 1));
                    break;
                }
            }
        }
    }

    // Adds up to two major roads to the backbone, each time between the closest pair of cities
    // that is not yet joined and where both have fewer than four major road ends.
    void ConnectMajorRoads() {
        std::vector<int> degree(kCityCount, 0);
        std::vector<std::pair<int, int>> joined;
        auto isJoined = [&](int i, int j) {
            return std::find(joined.begin(), joined.end(), std::make_pair(std::min(i, j), std::max(i, j))) !=
                   joined.end();
        };
        // Only backbone roads exist at this point, so their ends are city indices and fit the
        // degree array. Once minor roads are in the list, the ends could be site indices beyond
        // it.
        for (const Road& road : Roads()) {
            ++degree[static_cast<size_t>(road.fromIndex)];
            ++degree[static_cast<size_t>(road.toIndex)];
            // Stored with the lower index first, so (3, 7) and (7, 3) count as the same
            // connection, though each road still adds to the degrees.
            joined.emplace_back(std::min(road.fromIndex, road.toIndex), std::max(road.fromIndex, road.toIndex));
        }
        for (int pass = 0; pass < 2; ++pass) {
            int bestI = -1;
            int bestJ = -1;
            double bestDistance = std::numeric_limits<double>::infinity();
            for (int i = 0; i < kCityCount; ++i) {
                for (int j = i + 1; j < kCityCount; ++j) {
                    if (degree[static_cast<size_t>(i)] >= 4 || degree[static_cast<size_t>(j)] >= 4) continue;
                    if (isJoined(i, j)) continue;
                    const double d = Distance(ctx_.cities[static_cast<size_t>(i)], ctx_.cities[static_cast<size_t>(j)]);
                    if (d < bestDistance) {
                        bestDistance = d;
                        bestI = i;
                        bestJ = j;
                    }
                }
            }
            if (bestI >= 0) {
                // Recorded before the road is built, so a pair whose road is refused is not picked
                // again in the second pass.
                joined.emplace_back(bestI, bestJ);
                RoadRequest request;
                request.fromIndex = bestI;
                request.toIndex = bestJ;
                request.major = true;
                request.start = Sites()[static_cast<size_t>(bestI)].anchor;
                if (BuildRoad(ctx_, request)) {
                    ++degree[static_cast<size_t>(bestI)];
                    ++degree[static_cast<size_t>(bestJ)];
                }
            }
            ReportGenerationProgress("Connecting major roads", static_cast<uint64_t>(11 + pass), 12, 0.34, 0.40);
        }
    }

    // --- Secondary sites --------------------------------------------------

    // A minor road from the link's junction to the site that will get index
    // `toIndex`, ending at `end`.
    bool BuildRoadFromLink(RoadLink& link, int32_t toIndex, const WorldPosition& end) {
        // Callers that place the site afterwards pass the current site count as toIndex, so the
        // next AddSite has to be the one for this road.
        RoadRequest request;
        request.fromIndex = link.fromIndex;
        request.toIndex = toIndex;
        request.start = link.junction;
        request.parentRoad = link.roadIndex;
        request.end = end;
        // The route is moved out, which leaves the link spent after this call whether or not the
        // road is built.
        request.route = std::move(link.route);
        return BuildRoad(ctx_, request);
    }

    // Serves the loop and join stages, whose roads are optional: a refusal leaves the pair
    // unconnected and is not counted toward any limit.
    bool BuildRoadBetween(int32_t a, int32_t b) {
        RoadRequest request;
        request.fromIndex = a;
        request.toIndex = b;
        request.start = Sites()[static_cast<size_t>(a)].anchor;
        request.rejectOverlap = true;
        return BuildRoad(ctx_, request);
    }

    // Measures to the points of the polylines, not to the stretches between them, so its precision
    // depends on how densely a road is sampled. A point at exactly `radius` does not count.
    bool AnyRoadPointWithin(const WorldPosition& p, double radius) const {
        for (const Road& road : ctx_.layout.roads) {
            for (const WorldPosition& point : road.points) {
                if (Distance(point, p) < radius) return true;
            }
        }
        return false;
    }

    // Proposes a place for attempt i of village v. The first 12000 attempts look beside major
    // roads near the city, and the rest scatter in a ring 460 to 1050 units from its centre. An
    // empty result means the hashed road or point was unsuitable and just uses up the attempt.
    std::optional<WorldPosition> VillageCandidate(int city, int v, int i) {
        // The village number sits in the upper 32 bits and the attempt in the lower ones, so no
        // two villages share a hash input.
        const uint64_t h = HashMix64(static_cast<uint64_t>(i) ^ (static_cast<uint64_t>(v) << 32) ^ Seed() ^ kVillageTag);
        const WorldPosition& centre = Sites()[static_cast<size_t>(city)].position;
        if (i >= 12000) {
            const double angle = kTwoPi * UnitFromHash(h);
            const double radius = 460.0 + 590.0 * UnitFromHash(HashMix64(h));
            return AroundPoint(centre, angle, radius);
        }
        if (Roads().empty()) return std::nullopt;
        const Road& road = Roads()[h % Roads().size()];
        if (!road.major || road.points.size() < 3) return std::nullopt;
        // Picks an inner point so that both neighbours exist for the direction below: five points
        // give k from 1 to 3. The size test above also keeps the divisor from being 0.
        const size_t k = 1 + static_cast<size_t>(HashMix64(h) % (road.points.size() - 2));
        const WorldPosition& p = road.points[k];
        const double d = Distance(centre, p);
        if (d < 370.0 || d > 950.0) return std::nullopt;
        const double dx = road.points[k + 1].WorldX() - road.points[k - 1].WorldX();
        const double dz = road.points[k + 1].WorldZ() - road.points[k - 1].WorldZ();
        const double length = std::hypot(dx, dz);
        if (length < 1.0) return std::nullopt;
        // Moves 150 to 310 units off the road at a right angle, with bit 8 of the hash choosing
        // the side. On a road running along +x, an offset of 200 moves the point to z + 200.
        const double offset = (150.0 + 160.0 * UnitFromHash(HashMix64(h ^ 13))) * (((h >> 8) & 1) != 0 ? 1.0 : -1.0);
        return WorldPosition::FromWorldXZ(p.WorldX() - dz / length * offset, p.WorldZ() + dx / length * offset);
    }

    // Places three villages for each city in turn, numbered v = 3 * city + j, so city 4 owns 12 to
    // 14. The road is built before the site is added, so a refused road leaves no stray site
    // behind and the search goes on with the next candidate.
    void GrowVillages() {
        for (int city = 0; city < kCityCount; ++city) {
            for (int j = 0; j < 3; ++j) {
                const int v = 3 * city + j;
                bool placed = false;
                for (int i = 0; i < 20000 && !placed; ++i) {
                    std::optional<WorldPosition> candidate = VillageCandidate(city, v, i);
                    if (!candidate) continue;
                    WorldPosition p = *candidate;
                    // Still needed for roadside candidates: a point 950 units out plus an offset
                    // of 310 can reach 1260.
                    if (Distance(p, Sites()[static_cast<size_t>(city)].position) > 1050.0) continue;
                    if (!CheckSiteSpacing(ctx_, p, WorldSiteKind::Village)) continue;
                    // Has to run before the branch is built, since that road ends at p itself.
                    if (AnyRoadPointWithin(p, 95.0)) continue;
                    RoadLink link = FindRoadLink(ctx_, p, true);
                    if (link.route.empty()) continue;
                    if (!BuildRoadFromLink(link, static_cast<int32_t>(Sites().size()), p)) continue;
                    const int32_t index = AddSite(ctx_, WorldSiteKind::Village, p, city);
                    Sites()[static_cast<size_t>(index)].region = city;
                    placed = true;
                }
                // A shortfall cannot be passed on, because the site totals checked by later stages
                // assume all thirty villages.
                if (!placed) throw std::runtime_error("Connected village branch survey exhausted");
                ReportGenerationProgress("Growing village branches", static_cast<uint64_t>(v + 1), 30, 0.40, 0.46);
            }
        }
    }

    // With sameComponent set, only cities on the grid component of p count and the result is -1 if
    // it has none. Equal distances go to the lower city index.
    int NearestCity(const WorldPosition& p, bool sameComponent) const {
        int best = -1;
        double bestDistance = std::numeric_limits<double>::infinity();
        const int32_t label = LabelAt(p);
        for (int c = 0; c < kCityCount; ++c) {
            const WorldPosition& city = ctx_.cities[static_cast<size_t>(c)];
            if (sameComponent && LabelAt(city) != label) continue;
            const double d = Distance(p, city);
            if (d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
        return best;
    }

    // Looks for a village place 270 to 430 units from a castle and returns it with the route
    // leading there, or nothing after 512 tries. The castle is not in the site list yet, but the
    // smallest radius of 270 already exceeds the 265 required between the two.
    std::optional<std::pair<WorldPosition, std::vector<WorldPosition>>> CompanionSpot(const WorldPosition& castle,
                                                                                      uint64_t h) {
        for (uint64_t c = 0; c < 512; ++c) {
            const uint64_t h3 = HashMix64(c ^ h ^ kCastleVillageTag);
            const double angle = kTwoPi * UnitFromHash(h3);
            const double radius = 270.0 + 160.0 * UnitFromHash(HashMix64(h3));
            const WorldPosition q = AroundPoint(castle, angle, radius);
            if (!IsSuitableSiteGround(ctx_, q, WorldSiteKind::Village)) continue;
            bool spaced = true;
            for (const WorldSite& site : Sites()) {
                // The same distances as CheckSiteSpacing: 65 + 100 + 100 = 265 to a castle and 65
                // + 65 + 100 = 230 to the smaller sites.
                const double need = site.kind == WorldSiteKind::City     ? 450.0
                                    : site.kind == WorldSiteKind::Castle ? 265.0
                                                                         : 230.0;
                if (Distance(q, site.position) < need) {
                    spaced = false;
                    break;
                }
            }
            if (!spaced) continue;
            std::vector<WorldPosition> route = ctx_.grid.FindRoute(castle, q);
            if (route.empty()) continue;
            return std::make_pair(q, std::move(route));
        }
        return std::nullopt;
    }

    // Places castles together with a companion village. The road link and the companion's spot are
    // both found before anything is built, so a castle without room for its village is dropped
    // with no trace in the layout.
    void GrowCastlePairs() {
        const int32_t pairs = counts_.castlePairs;
        if (pairs <= 0) return;
        const double extent = Version() == 1 ? 5100.0 : 6500.0;
        int32_t counter = 0;
        for (int a = 0; counter < pairs && a < 60000; ++a) {
            const uint64_t h = HashMix64(static_cast<uint64_t>(a) ^ Seed() ^ kCastleTag);
            WorldPosition castle = SquareSample(h, extent);
            if (!CheckSiteSpacing(ctx_, castle, WorldSiteKind::Castle)) continue;
            // From version 2 the castle must share a grid component with a city; version 1 takes
            // the nearest city wherever it lies.
            const int city = NearestCity(castle, Version() >= 2);
            if (city < 0) continue;
            bool crowded = false;
            for (const WorldSite& site : Sites()) {
                if (site.kind == WorldSiteKind::Castle && Distance(site.position, castle) < 650.0) crowded = true;
            }
            if (crowded) continue;
            RoadLink link = FindRoadLink(ctx_, castle, false);
            if (link.route.empty()) continue;
            auto spot = CompanionSpot(castle, h);
            if (!spot) continue;

            // The indices the castle and its road are about to receive. They have to be read
            // before the two lists grow, because the companion's road starts at site k and names
            // road r as its parent.
            const auto k = static_cast<int32_t>(Sites().size());
            const auto r = static_cast<int32_t>(Roads().size());
            if (BuildRoadFromLink(link, k, castle)) {
                const int32_t index = AddSite(ctx_, WorldSiteKind::Castle, castle, city);
                Sites()[static_cast<size_t>(index)].region = city;
            }
            RoadRequest request;
            request.fromIndex = k;
            request.toIndex = static_cast<int32_t>(Sites().size());
            request.start = castle;
            request.parentRoad = r;
            request.end = spot->first;
            request.route = std::move(spot->second);
            if (BuildRoad(ctx_, request)) {
                WorldPosition q = spot->first;
                const int32_t index = AddSite(ctx_, WorldSiteKind::Village, q, k);
                Sites()[static_cast<size_t>(index)].region = city;
            }
            // Counts the pair even when a road was refused and a site is therefore absent; the
            // total after the loop then reveals the gap.
            ++counter;
            ReportGenerationProgress("Growing castle branches", static_cast<uint64_t>(counter),
                                     static_cast<uint64_t>(std::max(1, pairs)), 0.46, 0.49);
        }
        // Ten cities and thirty villages make the 40, so 20 pairs need 80 sites.
        if (Sites().size() != static_cast<size_t>(40 + 2 * pairs)) {
            throw std::runtime_error("Connected castle pair survey exhausted");
        }
    }

    void GrowInstitutions() {
        const int32_t wanted = counts_.institutions;
        if (wanted <= 0) return;
        const double extent = Version() == 1 ? 5100.0 : 6500.0;
        int32_t placed = 0;
        for (int a = 0; placed < wanted && a < 30000; ++a) {
            const uint64_t h = HashMix64(static_cast<uint64_t>(a) ^ Seed() ^ kInstitutionTag);
            WorldPosition p = SquareSample(h, extent);
            // The kind follows the number already placed, not the attempt, so a rejected place is
            // retried with the same kind. Six institutions give two inns, two temples and two
            // guild halls.
            const WorldSiteKind kind = placed % 3 == 0   ? WorldSiteKind::Inn
                                       : placed % 3 == 1 ? WorldSiteKind::Temple
                                                         : WorldSiteKind::Guild;
            if (!CheckSiteSpacing(ctx_, p, kind)) continue;
            double nearest = std::numeric_limits<double>::infinity();
            for (const Road& road : Roads()) {
                // Looks at every eighth point only, so the distance found can be somewhat larger
                // than the true one.
                for (size_t k = 0; k < road.points.size(); k += 8) nearest = std::min(nearest, Distance(p, road.points[k]));
            }
            if (nearest < 100.0 || nearest > 1000.0) continue;
            RoadLink link = FindRoadLink(ctx_, p, false);
            if (link.route.empty()) continue;
            if (!BuildRoadFromLink(link, static_cast<int32_t>(Sites().size()), p)) continue;
            // Link and region both stay -1, which puts institutions in the group that
            // BuildRegionalLoops handles first.
            AddSite(ctx_, kind, p, -1);
            ++placed;
            ReportGenerationProgress("Growing institution spurs", static_cast<uint64_t>(placed),
                                     static_cast<uint64_t>(std::max(1, wanted)), 0.49, 0.54);
        }
        const int32_t pairs = std::max(0, counts_.castlePairs);
        // With 6 institutions and 20 pairs this expects 6 + 40 + 40 = 86 sites. Harbours are added
        // later and do not enter the count.
        if (Sites().size() != static_cast<size_t>(std::max(0, wanted) + 2 * pairs + 40)) {
            throw std::runtime_error("Connected institution spur survey exhausted");
        }
    }

    void NameSecondarySites() {
        for (size_t i = kCityCount; i < Sites().size(); ++i) {
            WorldSite& site = Sites()[i];
            site.name = ComposeSiteName(Seed(), site.id) + KindSuffix(site.kind);
        }
    }

    // Gives a landmass that has no waterside settlement a harbour at its first shore site with
    // enough room. The check covers harbours added earlier in this loop, so a landmass gets at
    // most one here, and none if it already has a shore city.
    void AddHarbours() {
        for (const ShoreSite& shore : ctx_.shoreSites) {
            bool taken = false;
            for (const WorldSite& site : Sites()) {
                if (site.harbourSide != 0 && ctx_.terrain.LandmassIdAt(site.position) == shore.landmass) {
                    taken = true;
                    break;
                }
            }
            if (taken) continue;
            WorldPosition p = shore.position;
            // On a large shore site the position is the one a city would take as its centre, so
            // the harbour is shifted 26 units toward the shore side.
            if (shore.large) p = MovedZ(p, 26.0f * static_cast<float>(shore.side));
            bool crowded = false;
            for (const WorldSite& site : Sites()) {
                if (Distance(site.position, p) < 260.0) {
                    crowded = true;
                    break;
                }
            }
            if (crowded) continue;
            // Stays -1 on a landmass without a city. The harbour then has no link or region and is
            // grouped with the institutions for the road loops.
            int city = -1;
            double cityDistance = std::numeric_limits<double>::infinity();
            for (int c = 0; c < kCityCount; ++c) {
                const WorldPosition& centre = Sites()[static_cast<size_t>(c)].position;
                if (ctx_.terrain.LandmassIdAt(centre) != shore.landmass) continue;
                const double d = Distance(centre, p);
                if (d < cityDistance) {
                    cityDistance = d;
                    city = c;
                }
            }
            // Here the site comes before its road, so a harbour that finds no route remains in the
            // layout without one. The reference taken below is valid only until another site is
            // added.
            const int32_t index = AddSite(ctx_, WorldSiteKind::Village, p, city);
            WorldSite& harbour = Sites()[static_cast<size_t>(index)];
            harbour.region = city;
            harbour.harbourSide = shore.side;
            harbour.name = ComposeSiteName(Seed(), harbour.id) + " Harbour";
            RoadLink link = FindRoadLink(ctx_, p, false);
            if (!link.route.empty()) BuildRoadFromLink(link, index, p);
        }
    }

    // --- Loops, joins and the index ----------------------------------------

    void BuildRegionalLoops() {
        // Indexed by site, with a limit of two loop roads per site. A group adds at most six roads
        // in all.
        std::vector<int> loops(Sites().size(), 0);
        // Region -1 covers the institutions and the harbours without a city; 0 to 9 are the
        // cities' regions.
        for (int g = -1; g < kCityCount; ++g) {
            ReportGenerationProgress("Building regional road loops", static_cast<uint64_t>(g + 1), 11, 0.54, 0.57);
            std::vector<int32_t> members;
            for (size_t i = kCityCount; i < Sites().size(); ++i) {
                if (Sites()[i].region == g) members.push_back(static_cast<int32_t>(i));
            }
            std::vector<std::tuple<double, int32_t, int32_t>> pairs;
            for (size_t x = 0; x < members.size(); ++x) {
                for (size_t y = x + 1; y < members.size(); ++y) {
                    const int32_t a = members[x];
                    const int32_t b = members[y];
                    const WorldSite& sa = Sites()[static_cast<size_t>(a)];
                    const WorldSite& sb = Sites()[static_cast<size_t>(b)];
                    // Skips a castle and its companion village, which are already connected by the
                    // road built with the pair.
                    if (sa.link == b || sb.link == a) continue;
                    const double d = Distance(sa.position, sb.position);
                    if (d > 1450.0) continue;
                    // Varies the order by up to a tenth either way, so a pair 1000 units apart
                    // scores between 900 and 1100 and the shortest connection does not always win.
                    // The ids are combined symmetrically, so the order of the two sites does not
                    // matter.
                    const double score = (0.9 + 0.2 * UnitFromHash(HashMix64(sb.id ^ sa.id ^ Seed()))) * d;
                    pairs.emplace_back(score, a, b);
                }
            }
            // Equal scores fall back to the site indices, which keeps the order of building fixed.
            std::sort(pairs.begin(), pairs.end());
            int added = 0;
            for (const auto& [score, a, b] : pairs) {
                if (added >= 6) break;
                if (loops[static_cast<size_t>(a)] >= 2 || loops[static_cast<size_t>(b)] >= 2) continue;
                if (BuildRoadBetween(a, b)) {
                    ++loops[static_cast<size_t>(a)];
                    ++loops[static_cast<size_t>(b)];
                    ++added;
                }
            }
        }
    }

    // Connects secondary sites of different regions that lie less than 1800 units apart, shortest
    // first, with at most two joins per site. Pairs within one region were the business of
    // BuildRegionalLoops, whose counts are not carried over.
    void JoinRoadNetworks() {
        std::vector<std::tuple<double, int32_t, int32_t>> pairs;
        const auto count = static_cast<int32_t>(Sites().size());
        for (int32_t a = kCityCount; a < count; ++a) {
            for (int32_t b = a + 1; b < count; ++b) {
                const WorldSite& sa = Sites()[static_cast<size_t>(a)];
                const WorldSite& sb = Sites()[static_cast<size_t>(b)];
                if (sa.region == sb.region) continue;
                const double d = Distance(sa.position, sb.position);
                if (d < 1800.0) pairs.emplace_back(d, a, b);
            }
        }
        std::sort(pairs.begin(), pairs.end());
        std::vector<int> joins(Sites().size(), 0);
        // Half as many joins as there are sites: 86 sites allow 43. Only roads actually built
        // count toward it.
        const size_t limit = Sites().size() / 2;
        size_t total = 0;
        const uint64_t reportTotal = std::max<uint64_t>(1, pairs.size());
        for (size_t k = 0; k < pairs.size(); ++k) {
            if (total >= limit) break;
            ReportGenerationProgress("Joining road networks", k, reportTotal, 0.57, 0.58);
            const auto [d, a, b] = pairs[k];
            if (joins[static_cast<size_t>(a)] >= 2 || joins[static_cast<size_t>(b)] >= 2) continue;
            if (BuildRoadBetween(a, b)) {
                ++joins[static_cast<size_t>(a)];
                ++joins[static_cast<size_t>(b)];
                ++total;
            }
        }
    }

    void BuildSegmentIndex() { BuildRoadSegmentIndex(ctx_.layout); }

    LayoutContext& ctx_;
    CivilisationCounts counts_;
    // Filled by SurveyCandidates and not reordered afterwards, since the four arrays below run
    // parallel to it and chosen_ refers to it by index.
    std::vector<WorldPosition> candidates_;
    // Nonzero for candidates that were an end of a failed backbone route; being chosen does not
    // set it.
    std::vector<uint8_t> used_;
    std::vector<int32_t> candidateLabel_;
    std::vector<uint8_t> candidateShore_;
    std::vector<int32_t> candidateLandmass_;
    std::vector<int32_t> primary_;
    // Candidate indices in the order they were picked; the position in this list is the city
    // index.
    std::vector<size_t> chosen_;
    std::vector<std::pair<int, int>> pairs_;
};

}  // namespace

// Builds the layout directly in the members, through a context that refers to *this. An exception
// from a stage or a progress report leaves the constructor, so no half-built layout is handed out.
// Worlds without terrain return before the counts are checked and hold no sites or roads.
WorldSites::WorldSites(const LayoutTerrain& terrain, CivilisationCounts civilisationCounts, unsigned threads)
    : counts(civilisationCounts), seed(terrain.Seed()), version(terrain.Version()) {
    if (!terrain.HasTerrain()) {
        name = "Debug World";
        return;
    }
    // The cast covers negative counts too: -1 becomes 4294967295 and fails the upper limit.
    if (static_cast<uint32_t>(counts.castlePairs) > 60u || static_cast<uint32_t>(counts.institutions) > 24u) {
        throw std::invalid_argument("Invalid civilisation counts");
    }
    const uint64_t h = HashMix64(kContinentTag ^ seed);
    // The lowest four bits choose the prefix and the next four the suffix: a hash ending in 0x3A
    // takes prefix 10 and suffix 3.
    name = std::string(kNameSyllablePrefixes[h & 15]) + std::string(kNameSyllableSuffixes[(h >> 4) & 15]) +
           (version >= 2 ? " World" : " Isle");

    auto surveying = [] { ReportGenerationProgress("Surveying civilisation sites", 0, kCandidateSamples, 0.28, 0.32); };
    surveying();
    // The grid takes over a second; the same report, repeated, lets the
    // loading screen redraw and notice a cancel meanwhile.
    RoadGrid grid(terrain, threads, surveying);
    // Has to come before the generator runs, which reads the component labels when it surveys
    // candidates and matches castles to cities.
    grid.LabelComponents();
    LayoutContext ctx{terrain, *this, grid, terrain.ScanShoreSites(), {}, {}};
    LayoutGenerator(ctx, counts).Run();
}

// The adapter is a temporary that lasts until the delegated constructor returns, so nothing stored
// in the layout may refer to it.
WorldSites::WorldSites(const MacroWorld& world, CivilisationCounts civilisationCounts, unsigned threads)
    : WorldSites(MacroLayoutTerrain(world), civilisationCounts, threads) {}

}  // namespace vantrel
