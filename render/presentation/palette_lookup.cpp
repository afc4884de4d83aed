#include "render/presentation/palette_lookup.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vantrel {
namespace {

// A number num / den with den > 0, compared exactly.
struct Ratio {
    int64_t num = 0;
    int64_t den = 1;
};

bool LessOrEqual(const Ratio& a, const Ratio& b) { return a.num * b.den <= b.num * a.den; }

// Along one line of the cube (red and green fixed) the distance to an entry
// is c + (x - p)², c the red-green part and p the entry's channel on the
// line. Per distinct p only the least c matters (ties: the first entry), and
// the minimum over those parabolas is their lower envelope. Between the
// envelope's breakpoints one parabola wins strictly, so only a colour that
// sits exactly on a breakpoint can tie, and those few colours are decided
// by a full search in entry order.
class LineSolver {
public:
    explicit LineSolver(const MasterPalette& palette) : entries_(palette.entries) {
        for (const PaletteEntry& e : entries_) channels_.push_back(e.blue);
        std::vector<int32_t> distinct(channels_.begin(), channels_.end());
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        groupChannel_ = distinct;
        groupMembers_.resize(distinct.size());
        for (size_t i = 0; i < entries_.size(); ++i) {
            const auto at = std::lower_bound(distinct.begin(), distinct.end(), channels_[i]) - distinct.begin();
            groupMembers_[static_cast<size_t>(at)].push_back(static_cast<uint32_t>(i));
        }
        groupCost_.resize(distinct.size());
        groupEntry_.resize(distinct.size());
        hull_.resize(distinct.size());
        breaks_.resize(distinct.size() + 1);
        lineCost_.resize(entries_.size());
    }

    // Fills out[x * stride] for x = 0..255 on the line of (red, green).
    void Solve(int32_t red, int32_t green, uint8_t* out, size_t stride) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            const int32_t dr = red - entries_[i].red;
            const int32_t dg = green - entries_[i].green;
            lineCost_[i] = dr * dr + dg * dg;
        }
        for (size_t g = 0; g < groupMembers_.size(); ++g) {
            int64_t best = std::numeric_limits<int64_t>::max();
            uint32_t chosen = 0;
            for (uint32_t i : groupMembers_[g]) {
                if (lineCost_[i] < best) {
                    best = lineCost_[i];
                    chosen = i;
                }
            }
            groupCost_[g] = best;
            groupEntry_[g] = chosen;
        }

        // Lower envelope, parabolas in ascending p. breaks_[k] is where
        // hull_[k] starts to win; breaks_[0] is minus infinity.
        size_t top = 0;
        hull_[0] = 0;
        for (size_t q = 1; q < groupChannel_.size(); ++q) {
            Ratio s;
            for (;;) {
                s = Meet(hull_[top], q);
                if (top == 0 || !LessOrEqual(s, breaks_[top])) break;
                --top;
            }
            ++top;
            hull_[top] = q;
            breaks_[top] = s;
        }

        size_t k = 0;
        for (int32_t x = 0; x < static_cast<int32_t>(kPaletteCubeSide); ++x) {
            while (k < top && breaks_[k + 1].num < x * breaks_[k + 1].den) ++k;
            const bool onBreak = (k > 0 && x * breaks_[k].den == breaks_[k].num) ||
                                 (k < top && x * breaks_[k + 1].den == breaks_[k + 1].num);
            const uint32_t chosen = onBreak ? Search(x) : groupEntry_[hull_[k]];
            out[static_cast<size_t>(x) * stride] = static_cast<uint8_t>(chosen);
        }
    }

private:
    // Where parabola b (the larger p) starts to beat parabola a.
    Ratio Meet(size_t a, size_t b) const {
        const int64_t pa = groupChannel_[a], pb = groupChannel_[b];
        return {groupCost_[b] + pb * pb - groupCost_[a] - pa * pa, 2 * (pb - pa)};
    }

    uint32_t Search(int32_t x) const {
        int64_t best = std::numeric_limits<int64_t>::max();
        uint32_t chosen = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            const int64_t d = x - channels_[i];
            const int64_t distance = lineCost_[i] + d * d;
            if (distance < best) {
                best = distance;
                chosen = static_cast<uint32_t>(i);
            }
        }
        return chosen;
    }

    const std::vector<PaletteEntry>& entries_;
    std::vector<int32_t> channels_;
    std::vector<int32_t> groupChannel_;
    std::vector<std::vector<uint32_t>> groupMembers_;
    std::vector<int64_t> groupCost_;
    std::vector<uint32_t> groupEntry_;
    std::vector<size_t> hull_;
    std::vector<Ratio> breaks_;
    std::vector<int64_t> lineCost_;
};

}  // namespace

std::vector<uint8_t> BuildNearestIndexCube(const MasterPalette& palette) {
    if (palette.entries.empty() || palette.entries.size() > kPaletteLookupMaxEntries) return {};
    constexpr size_t kSide = kPaletteCubeSide;
    std::vector<uint8_t> cube(kSide * kSide * kSide);
    LineSolver solver(palette);
    for (int32_t green = 0; green < static_cast<int32_t>(kSide); ++green) {
        for (int32_t red = 0; red < static_cast<int32_t>(kSide); ++red) {
            // The line runs along blue, one plane of the cube per step.
            solver.Solve(red, green, cube.data() + static_cast<size_t>(red) + kSide * static_cast<size_t>(green),
                         kSide * kSide);
        }
    }
    return cube;
}

}  // namespace vantrel
