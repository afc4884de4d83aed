#include "render/presentation/palette_lookup.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace vantrel {
namespace {

// A number num / den with den > 0, compared exactly.
struct Ratio {
    int64_t num = 0;
    int64_t den = 1;
};

bool LessOrEqual(const Ratio& a, const Ratio& b) { return a.num * b.den <= b.num * a.den; }

int64_t FloorDiv(const Ratio& r) {
    const int64_t q = r.num / r.den;
    return (r.num % r.den != 0 && r.num < 0) ? q - 1 : q;
}

// Along one line of the cube (green and blue fixed) the distance to an
// entry is c + (x - p)², c the green-blue part and p the entry's red. Per distinct p only the least c matters (ties: the first entry), and
// the minimum over those parabolas is their lower envelope. Between the
// envelope's breakpoints one parabola wins strictly, so only a colour that
// sits exactly on a breakpoint can tie, and those few colours are decided
// by a full search in entry order.
class LineSolver {
public:
    explicit LineSolver(const MasterPalette& palette) : entries_(palette.entries) {
        for (const PaletteEntry& e : entries_) channels_.push_back(e.red);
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

    // Fills out[x] for red x = 0..255 on the line of (green, blue).
    void Solve(int32_t green, int32_t blue, uint8_t* out) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            const int32_t dg = green - entries_[i].green;
            const int32_t db = blue - entries_[i].blue;
            lineCost_[i] = dg * dg + db * db;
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

        // Colours strictly between breakpoints take their parabola's entry;
        // a colour exactly on one is searched.
        constexpr int64_t kLast = static_cast<int64_t>(kPaletteCubeSide) - 1;
        for (size_t k = 0; k <= top; ++k) {
            const int64_t first = k == 0 ? 0 : std::max<int64_t>(0, FloorDiv(breaks_[k]) + 1);
            const int64_t last = k == top ? kLast : std::min(kLast, -FloorDiv({-breaks_[k + 1].num, breaks_[k + 1].den}) - 1);
            if (first <= last) {
                std::memset(out + first, static_cast<int>(groupEntry_[hull_[k]]), static_cast<size_t>(last - first + 1));
            }
        }
        for (size_t k = 1; k <= top; ++k) {
            if (breaks_[k].num % breaks_[k].den != 0) continue;
            const int64_t x = breaks_[k].num / breaks_[k].den;
            if (x >= 0 && x <= kLast) out[x] = static_cast<uint8_t>(Search(static_cast<int32_t>(x)));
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
    uint8_t* line = cube.data();
    for (int32_t blue = 0; blue < static_cast<int32_t>(kSide); ++blue) {
        for (int32_t green = 0; green < static_cast<int32_t>(kSide); ++green) {
            solver.Solve(green, blue, line);
            line += kSide;
        }
    }
    return cube;
}

}  // namespace vantrel
