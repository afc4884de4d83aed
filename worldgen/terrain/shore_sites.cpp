/*
 * Finds coastal building sites by walking a grid over the map and testing, from each point toward
 * smaller and larger z, whether usable land meets deep enough water. A point that passes the first
 * tests is moved to a fixed distance behind the shoreline, and the ground around that new place is
 * checked and scored. All candidates are gathered and sorted before any is chosen, because the
 * caps and spacing are applied greedily from the lowest score up.
 */
#include "worldgen/terrain/shore_sites.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

struct SizeRules {
    double setBack;
    float clearance;
    double halfSize;
    int cap;
    double spacing;
};

constexpr SizeRules kSmall{80.0, 130.0f, 62.0, 1, 500.0};
constexpr SizeRules kLarge{106.0, 230.0f, 88.0, 8, 700.0};
constexpr int kLargeCells = 500;
constexpr int kMinCells = 12;
constexpr double kGridStart = -7600.0;
constexpr double kGridStep = 96.0;
constexpr double kProbe = 256.0;

struct Candidate {
    double score;
    ShoreSite site;
};

}  // namespace

std::vector<ShoreSite> ScanShoreSites(const MacroWorld& world) {
    std::vector<ShoreSite> chosen;
    const MacroLandform* landform = world.Landform();
    // A world without a landform also gives no sites, since landmass ids and inland water levels
    // come from it.
    if (world.Version() < 3 || landform == nullptr) return chosen;

    std::unordered_map<int32_t, int32_t> cellCount;
    for (const LandformCell& cell : landform->Cells()) {
        if (cell.landmass != 0) ++cellCount[cell.landmass];
    }
    auto height = [&](double x, double z) { return world.SampleHeight(WorldPosition::FromWorldXZ(x, z)); };

    std::vector<Candidate> candidates;
    for (double z = kGridStart; z <= 7600.0; z += kGridStep) {
        for (double x = kGridStart; x <= 7600.0; x += kGridStep) {
            const WorldPosition P = WorldPosition::FromWorldXZ(x, z);
            const float h = world.SampleHeight(P);
            if (h < -1.5f || h > 28.0f) continue;
            const int32_t id = landform->CellAt(P).landmass;
            if (id == 0) continue;
            const auto found = cellCount.find(id);
            const int32_t n = found != cellCount.end() ? found->second : 0;
            if (n < kMinCells) continue;
            const SizeRules& rules = n >= kLargeCells ? kLarge : kSmall;
            for (const int D : {-1, 1}) {
                if (height(x, z + kProbe * D) > -3.5f) continue;
                // Bisects for the shoreline. The start point is at least -1.5 and the far probe at
                // most -3.5, so the -2.5 level lies between `low` and `high`; ten halvings of 256
                // leave a gap of 0.25. `high` stays on the water side.
                double low = 0.0;
                double high = kProbe;
                for (int k = 0; k < 10; ++k) {
                    const double mid = (low + high) / 2.0;
                    if (height(x, z + D * mid) > -2.5f) {
                        low = mid;
                    } else {
                        high = mid;
                    }
                }
                const double E = high;
                const double b = rules.setBack;
                // The site lies setBack inland of the shoreline, on either side of the grid point:
                // with a setback of 80, a shore 100 away puts it 20 toward the water, and a shore
                // 30 away puts it 50 inland. It may therefore have left the landmass, so the id is
                // checked again.
                const WorldPosition W = WorldPosition::FromWorldXZ(x, z + D * (E - b));
                if (landform->CellAt(W).landmass != id) continue;
                if (HasWater(landform->RiverLevelAt(W, rules.clearance)) ||
                    HasWater(landform->LakeLevelAt(W, rules.clearance))) {
                    continue;
                }
                const double s = rules.halfSize;
                const double wx = W.WorldX();
                const double wz = W.WorldZ();
                float largest = -100.0f;
                float smallest = 100.0f;
                bool flat = true;
                // Rejects the square at the first sample below -1.9; the outer condition is needed
                // because the break leaves only the inner loop. Height differences are judged
                // later, by the relief.
                for (double dz = -s; dz <= s && flat; dz += 22.0) {
                    for (double dx = -s; dx <= s; dx += 22.0) {
                        const float sample = height(wx + dx, wz + dz);
                        if (sample < -1.9f) {
                            flat = false;
                            break;
                        }
                        largest = std::max(largest, sample);
                        smallest = std::min(smallest, sample);
                    }
                }
                if (!flat) continue;
                // The site is b behind the shoreline, so b + 65 lands 65 units out in the water.
                // The middle and both ends of the front must be deep there.
                const double frontZ = wz + (b + 65.0) * D;
                if (height(wx - s, frontZ) > -3.1f || height(wx, frontZ) > -3.1f || height(wx + s, frontZ) > -3.1f) {
                    continue;
                }
                const double relief = static_cast<double>(largest) - static_cast<double>(smallest);
                if (relief > 30.0) continue;
                // Lower is better: a site at height 9 with relief 6 scores 5 * 0.2 + 6 = 7.
                const double score = std::fabs(static_cast<double>(world.SampleHeight(W)) - 4.0) * 0.2 + relief;
                candidates.push_back({score, ShoreSite{W, D, id, n, n >= kLargeCells}});
            }
        }
    }

    // Stable, so equal scores keep scan order and the choice is repeatable.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    std::unordered_map<int32_t, int> perLandmass;
    for (const Candidate& cand : candidates) {
        const ShoreSite& site = cand.site;
        const int cap = site.large ? kLarge.cap : kSmall.cap;
        const double spacing = site.large ? kLarge.spacing : kSmall.spacing;
        if (perLandmass[site.landmass] >= cap) continue;
        const bool crowded = std::any_of(chosen.begin(), chosen.end(), [&](const ShoreSite& other) {
            return WorldPosition::PlanarDistance(other.position, site.position) < spacing;
        });
        if (crowded) continue;
        chosen.push_back(site);
        ++perLandmass[site.landmass];
    }
    return chosen;
}

}  // namespace vantrel
