/*
 * Paints trees, bushes, grass, flowers, rocks and cave formations onto a Canvas, choosing colours
 * and shape by words found in the sprite's name. Each Paint function seeds its own Rng from that
 * name, so adding or moving one random draw alters what is drawn after it in that sprite. Sizes
 * are mostly shares of the height argument, and y grows downward, so parts rise by subtracting
 * from ground. Parts overlap by drawing order, back to front. PaintCaveFormation hands its
 * standing mounds to PaintRock.
 */
#include "tools/assetgen/flora_sprites.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/random.h"
#include "tools/assetgen/sprite_shapes.h"

namespace vantrel::assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Plain substring test, so a word also matches inside a longer one: "low" is found in "flowstone"
// and "branch" in "branching". Check a new word against the names already in use.
bool Has(std::string_view s, std::string_view w) { return s.find(w) != std::string_view::npos; }

// Only the top is shifted by lean; the foot stays centred on x. The top is 0.4 of the foot's
// width, so a width of 10 tapers to 4.
void Trunk(Canvas& c, float x, float ground, float top, float width, float lean, const Palette& p) {
    const Ramp bark = MakeRamp(p, "Peat", "Dark Loam", "Oak Bark");
    ShadedPolygon(c, {x - width / 2, ground, x + width / 2, ground, x + lean + width * 0.2f, top, x + lean - width * 0.2f, top}, bark);
}

}  // namespace

// The name tests form a chain of early returns: stump, fallen, dead, umbrella crown, then the
// tiered conifer. The first match wins, so a fallen dead tree is drawn as fallen.
void PaintTree(Canvas& c, std::string_view name, float footX, float ground, float height, const Palette& p) {
    Rng rng(SeedOf(name));
    const Ramp needles = Has(name, "larch") ? MakeRamp(p, "Fir", "Moor Grass", "Sunlit Grass")
                                            : MakeRamp(p, "Deep Forest", "Pine Shadow", "Fir");
    const Ramp deadWood = MakeRamp(p, "Wet Stone", "Granite", "Ash Stone");
    const Ramp bark = MakeRamp(p, "Peat", "Dark Loam", "Oak Bark");
    // The top moves right by 18 pixels on a 100 pixel tree. Stumps and fallen wood ignore the
    // lean.
    const float lean = (Has(name, "lean") || Has(name, "wind") || Has(name, "bent") || Has(name, "crooked")) ? height * 0.18f : 0.0f;
    const float w = c.Width();
    if (Has(name, "stump") && !Has(name, "seedling")) {
        ShadedRect(c, footX - height * 0.35f, ground - height * 0.55f, footX + height * 0.35f, ground, bark);
        c.FillEllipse(footX, ground - height * 0.55f, height * 0.35f, height * 0.12f, MakeRamp(p, "Saddle", "Sandstone", "Dry Straw").mid);
        c.FillEllipse(footX, ground - height * 0.55f, height * 0.2f, height * 0.06f, p["Saddle"]);
        return;
    }
    if (Has(name, "fallen") || Has(name, "branch")) {
        ShadedStroke(c, footX - height * 0.9f, ground - height * 0.2f, footX + height * 0.9f, ground - height * 0.3f, height * 0.3f, bark);
        ShadedStroke(c, footX - height * 0.1f, ground - height * 0.3f, footX + height * 0.2f, ground - height * 0.75f, height * 0.1f, bark);
        return;
    }
    if (Has(name, "snag") || Has(name, "dead") || Has(name, "bare") || Has(name, "lightning") || Has(name, "broken")) {
        const float top = ground - height * (Has(name, "broken") ? 0.6f : 0.95f);
        Trunk(c, footX, ground, top, std::max(3.0f, height * 0.08f), lean, p);
        for (int k = 0; k < 7; ++k) {
            // Seven branches climb from 0.3 to 0.9 of the trunk on alternate sides, and shorten
            // from 0.32 to 0.11 of the height before the random factor. Their x follows the lean,
            // so they stay attached to a tilted trunk.
            const float t = 0.3f + 0.1f * k;
            const float y = ground - (ground - top) * t;
            const float side = (k % 2 == 0) ? 1.0f : -1.0f;
            const float len = height * (0.32f - 0.035f * k) * rng.Range(0.7f, 1.1f);
            const float x = footX + lean * t;
            ShadedStroke(c, x, y, x + side * len, y - len * 0.45f, std::max(1.5f, height * 0.025f), deadWood);
        }
        if (Has(name, "lightning")) c.Line(footX + lean, top, footX + lean * 0.5f, top + height * 0.4f, p["Coal"]);
        // Broken trees end here bare, except a cedar, which gets three clumps of needles near the
        // break.
        if (Has(name, "broken") && !Has(name, "cedar")) return;
        if (Has(name, "broken")) {
            for (int k = 0; k < 3; ++k) ShadedEllipse(c, footX + (k - 1) * height * 0.12f, top + height * 0.1f, height * 0.14f, height * 0.1f, needles);
        }
        return;
    }
    // Living conifers: a trunk under tiers of needles.
    const bool columnar = Has(name, "juniper") || Has(name, "spiral");
    const bool umbrella = Has(name, "stone_pine") || Has(name, "flat_crown");
    const bool sparse = Has(name, "sparse") || Has(name, "open") || Has(name, "larch") || Has(name, "high_crown");
    const float top = ground - height;
    if (umbrella) {
        Trunk(c, footX, ground, top + height * 0.3f, std::max(3.0f, height * 0.08f), lean, p);
        // The middle ellipse sits highest and each step outwards drops by 0.04 of the height,
        // which domes the crown. The columnar and sparse flags have no effect on this shape.
        for (int k = 0; k < 5; ++k)
            ShadedEllipse(c, footX + lean + (k - 2) * height * 0.14f, top + height * 0.2f + std::abs(k - 2) * height * 0.04f,
                          height * 0.2f, height * 0.13f, needles);
        return;
    }
    const float crownBase = ground - height * (sparse ? 0.35f : 0.18f);
    Trunk(c, footX, ground, top + height * 0.1f, std::max(2.0f, height * 0.07f), lean, p);
    // A 60 pixel tree gets 8 tiers, or 6 when sparse; small trees never have fewer than three.
    const int tiers = std::max(3, static_cast<int>(height / 10.0f) + (sparse ? 0 : 2));
    // The canvas limit keeps a centred crown inside: height 100 on a width of 64 gives 28.8 rather
    // than 36.
    const float maxHalf = columnar ? height * 0.17f : std::min(height * 0.36f, w * 0.45f);
    for (int k = 0; k < tiers; ++k) {
        const float t0 = static_cast<float>(k) / tiers;
        const float t1 = static_cast<float>(k + 1) / tiers;
        // Tiers go from the bottom up, so each hem covers the tip of the tier below. A tip reaches
        // 0.18 of the crown past its own share to leave no gap, and the cap at 1 stops the last
        // ones at the tree's top.
        const float yBottom = crownBase - (crownBase - top) * t0 * 0.92f;
        const float yTop = crownBase - (crownBase - top) * std::min(1.0f, t1 + 0.18f);
        const float half = maxHalf * (1.0f - t0 * 0.82f) * (sparse ? rng.Range(0.6f, 1.0f) : rng.Range(0.88f, 1.0f));
        const float x = footX + lean * (1.0f - (ground - yBottom) / height * -1.0f) * ((ground - yBottom) / height);
        const float xt = footX + lean * ((ground - yTop) / height);
        // Drooping tier: a wide triangle with a ragged lower edge.
        std::vector<float> poly{xt, yTop};
        const int teeth = 5;
        // Six points run from right to left, and the odd ones are raised to make the hem ragged.
        // With half 10 they lie at 10, 6, 2, -2, -6 and -10 from x.
        for (int i = 0; i <= teeth; ++i) {
            const float u = static_cast<float>(i) / teeth;
            const float px = x + half - 2.0f * half * u;
            const float py = yBottom + ((i % 2 == 0) ? 0.0f : -std::max(1.0f, height * 0.025f));
            poly.push_back(px);
            poly.push_back(py);
        }
        ShadedPolygon(c, poly, needles);
    }
}

void PaintBush(Canvas& c, std::string_view name, float footX, float ground, float height, const Palette& p) {
    Rng rng(SeedOf(name));
    Ramp leaves = MakeRamp(p, "Pine Shadow", "Fir", "Moor Grass");
    // Later tests overwrite earlier ones, so "dark_green" ends with the green ramp.
    if (Has(name, "dusty") || Has(name, "olive") || Has(name, "dry")) leaves = MakeRamp(p, "Moss Shadow", "Moor Grass", "Dry Heath");
    if (Has(name, "dark")) leaves = MakeRamp(p, "Deep Forest", "Pine Shadow", "Fir");
    if (Has(name, "green") || Has(name, "leafy")) leaves = MakeRamp(p, "Fir", "Moor Grass", "Meadow");
    const bool low = Has(name, "low") || Has(name, "prostrate") || Has(name, "sloping") || Has(name, "sprawling");
    const float width = height * (low ? 2.4f : 1.8f);
    const int lobes = 5 + rng.Int(5);
    const Ramp wood = MakeRamp(p, "Peat", "Dark Loam", "Oak Bark");
    // Stems are drawn before the lobes so that the leaves cover them.
    if (Has(name, "woody") || Has(name, "branching") || Has(name, "forked") || Has(name, "scrub")) {
        for (int k = 0; k < 4; ++k)
            ShadedStroke(c, footX, ground, footX + (k - 1.5f) * width * 0.18f, ground - height * 0.7f, std::max(1.5f, height * 0.06f), wood);
    }
    // Back lobes first (darker), then front lobes overlapping lower down.
    for (int k = 0; k < lobes; ++k) {
        const float u = rng.Range(-0.5f, 0.5f);
        const float v = rng.Range(0.35f, 0.85f);
        const float r = height * rng.Range(0.22f, 0.34f);
        ShadedEllipse(c, footX + u * width * 0.8f, ground - height * v, r * 1.15f, r, leaves);
    }
    for (int k = 0; k < 4; ++k) {
        // These four lobes do not depend on random draws and close the foot of the bush. Their
        // centres are 0.42 of the height apart (0.56 for low bushes) and each is 0.67 wide, so
        // they overlap.
        const float u = (k - 1.5f) / 3.0f;
        const float r = height * 0.28f;
        ShadedEllipse(c, footX + u * width * 0.7f, ground - r * 0.95f, r * 1.2f, r, leaves);
    }
    if (Has(name, "thorny") || Has(name, "toothy") || Has(name, "notched")) {
        for (int k = 0; k < 14; ++k) {
            const float x = footX + rng.Range(-0.5f, 0.5f) * width;
            const float y = ground - height * rng.Range(0.3f, 0.95f);
            c.Set(static_cast<int>(x), static_cast<int>(y), leaves.dark);
        }
    }
}

void PaintGrassTuft(Canvas& c, std::string_view name, float footX, float ground, float height, const Palette& p) {
    Rng rng(SeedOf(name));
    Ramp blades = MakeRamp(p, "Fir", "Moor Grass", "Sunlit Grass");
    if (Has(name, "dry") || Has(name, "straw")) blades = MakeRamp(p, "Sandstone", "Dry Straw", "Pale Heath");
    if (Has(name, "shadow")) blades = MakeRamp(p, "Pine Shadow", "Fir", "Moor Grass");
    const bool wide = Has(name, "patch") || Has(name, "big") || Has(name, "trio") || Has(name, "chain") || Has(name, "crescent") || Has(name, "verge");
    const int count = wide ? 22 : 11;
    const float spread = height * (wide ? 1.4f : 0.6f);
    const float stroke = std::max(1.5f, height / 12.0f);
    for (int k = 0; k < count; ++k) {
        const float base = footX + rng.Range(-0.5f, 0.5f) * spread;
        const float h = height * rng.Range(0.55f, 1.0f);
        // Blades bend up to 0.45 of their length to either side; sweep and cascade add 0.4 to the
        // right, which makes the range -0.05 to 0.85.
        const float bend = rng.Range(-0.45f, 0.45f) * h + (Has(name, "sweep") || Has(name, "cascade") ? h * 0.4f : 0.0f);
        // Two separate draws raise or lower the middle tone by one, so the index stays within 0 to
        // 2; when both hit, they cancel out.
        const Colour col = blades.Tone(1 + (rng.Unit() < 0.35f ? 1 : 0) - (rng.Unit() < 0.25f ? 1 : 0));
        // The joint has 0.35 of the bend at 0.55 of the height, so a blade starts steep and leans
        // over towards its tip.
        const float mx = base + bend * 0.35f;
        const float my = ground - h * 0.55f;
        c.FillCapsule(base, ground, mx, my, stroke * 0.7f, stroke * 0.55f, col);
        c.FillCapsule(mx, my, base + bend, ground - h, stroke * 0.55f, 0.4f, col);
    }
}

// A colour suffix is tested ahead of the words, so "violet_red" gives Ember Red. Names without a
// match get Candle White.
Colour FlowerColour(std::string_view name, const Palette& p) {
    if (name.ends_with("_red")) return p["Ember Red"];
    if (name.ends_with("_blue")) return p["Banner Blue"];
    if (name.ends_with("_gold")) return p["Torchlight"];
    if (name.ends_with("_ivory")) return p["Candle White"];
    if (Has(name, "purple") || Has(name, "violet") || Has(name, "starlet")) return p["Spell Violet"];
    if (Has(name, "golden") || Has(name, "buttercup") || Has(name, "tansy") || Has(name, "ochre") || Has(name, "copper")) return p["Torchlight"];
    if (Has(name, "strawberry") || Has(name, "campion")) return p["Banner Rose"];
    if (Has(name, "bud")) return p["Banner Rose"];
    return p["Candle White"];
}

void PaintFlower(Canvas& c, std::string_view name, float footX, float ground, float height, const Palette& p) {
    Rng rng(SeedOf(name));
    const Colour petal = FlowerColour(name, p);
    const Ramp stem = MakeRamp(p, "Pine Shadow", "Fir", "Moor Grass");
    const bool patch = Has(name, "patches") || Has(name, "drift") || Has(name, "clump") || Has(name, "sprigs");
    // Patch words win over pair and fork, and give nine small, low heads: at height 30 headR is
    // 2.7, against 4.8 otherwise.
    const int heads = patch ? 9 : (Has(name, "pair") || Has(name, "fork") ? 2 : 1 + rng.Int(2));
    const float spread = patch ? height * 1.3f : height * 0.3f;
    const float headR = std::max(1.2f, height * (patch ? 0.09f : 0.16f));
    // Leaves at the foot.
    for (int k = 0; k < (patch ? 6 : 3); ++k) {
        const float x = footX + rng.Range(-0.5f, 0.5f) * spread;
        ShadedEllipse(c, x, ground - height * 0.08f, headR * 1.4f, headR * 0.7f, stem);
    }
    for (int k = 0; k < heads; ++k) {
        const float x = footX + (heads == 1 ? 0.0f : rng.Range(-0.5f, 0.5f) * spread);
        const float h = height * (patch ? rng.Range(0.3f, 0.6f) : rng.Range(0.75f, 0.95f));
        const float topX = x + rng.Range(-0.15f, 0.15f) * h;
        c.FillCapsule(x, ground, topX, ground - h, std::max(0.6f, headR * 0.3f), std::max(0.5f, headR * 0.25f), stem.mid);
        const float hy = ground - h;
        if (Has(name, "seed_head")) {
            c.FillCircle(topX, hy, headR * 1.2f, p["Lichen Grey"]);
            c.FillCircle(topX - headR * 0.3f, hy - headR * 0.3f, headR * 0.6f, p["Candle White"]);
            continue;
        }
        if (Has(name, "bell") || Has(name, "nodding")) {
            // The bell hangs from the stem's tip, narrow at hy, with its mouth 1.2 headR below.
            c.FillPolygon({topX - headR, hy + headR * 1.2f, topX + headR, hy + headR * 1.2f, topX + headR * 0.5f, hy, topX - headR * 0.5f, hy}, petal);
            c.FillRect(static_cast<int>(topX - headR), static_cast<int>(hy + headR * 1.2f), static_cast<int>(headR * 2), 1, Shade(petal, 0.7f));
            continue;
        }
        // Petals round a contrasting centre.
        for (int i = 0; i < 5; ++i) {
            // Petals are 72 degrees apart. Neighbouring centres lie about 0.82 headR from each
            // other, less than the petal width of 1.2 headR, so the ring has no gaps.
            const float a = 2.0f * kPi * i / 5.0f;
            c.FillCircle(topX + std::cos(a) * headR * 0.7f, hy + std::sin(a) * headR * 0.7f, headR * 0.6f, petal);
        }
        c.FillCircle(topX - headR * 0.2f, hy - headR * 0.2f, headR * 0.35f, Shade(petal, 1.15f));
        // The centre switches to Saddle on Torchlight petals, where it would not show.
        c.FillCircle(topX, hy, headR * 0.35f, petal == p["Torchlight"] ? p["Saddle"] : p["Torchlight"]);
    }
}

void PaintRock(Canvas& c, std::string_view name, float footX, float ground, float height, const Palette& p) {
    Rng rng(SeedOf(name));
    Ramp stone = MakeRamp(p, "Wet Stone", "Granite", "Ash Stone");
    if (Has(name, "limestone") || Has(name, "calcite") || Has(name, "gypsum") || Has(name, "pearl") || Has(name, "flowstone"))
        stone = MakeRamp(p, "Weathered Stone", "Lichen Grey", "Bone");
    // The last matching test wins, so "weathered_basalt" takes the weathered ramp.
    if (Has(name, "basalt")) stone = MakeRamp(p, "Coal", "Wet Stone", "Slate");
    if (Has(name, "weathered") || Has(name, "erratic")) stone = MakeRamp(p, "Granite", "Ash Stone", "Weathered Stone");
    const bool flat = Has(name, "slab") || Has(name, "ledge") || Has(name, "ridge") || Has(name, "low") || Has(name, "flake");
    const int pieces = (Has(name, "pair") || Has(name, "triplet") || Has(name, "cluster") || Has(name, "group") || Has(name, "shards")) ? 3 : 1;
    for (int k = 0; k < pieces; ++k) {
        const float scale = pieces == 1 ? 1.0f : (k == 0 ? 1.0f : rng.Range(0.5f, 0.75f));
        const float h = height * scale;
        const float w = h * (flat ? 2.2f : rng.Range(1.3f, 1.7f));
        // A group stands left, centre, right. The full-sized piece is the left one, drawn first,
        // so the others can overlap it.
        const float x = footX + (pieces == 1 ? 0.0f : (k - 1) * w * 0.55f);
        std::vector<float> poly;
        const int n = 7 + rng.Int(3);
        for (int i = 0; i < n; ++i) {
            // From 180 to 360 degrees the sine is zero or negative, so its negative is the rise.
            // With n 7 the step is 30 degrees and i 3 is the middle, straight up. The max below
            // keeps rounding at the ends from putting a corner under the ground.
            const float a = kPi + kPi * i / (n - 1);  // upper half, left to right
            const float r = rng.Range(0.8f, 1.05f);
            poly.push_back(x + std::cos(a) * w / 2 * r);
            poly.push_back(ground - std::max(0.0f, -std::sin(a)) * h * r);
        }
        // Two corners on the ground, right and then left, carry on in the same turning direction
        // and close the outline.
        poly.push_back(x + w / 2 * 0.95f);
        poly.push_back(ground);
        poly.push_back(x - w / 2 * 0.95f);
        poly.push_back(ground);
        ShadedPolygon(c, poly, stone);
        // A facet line and cracks.
        c.Line(x - w * 0.1f, ground - h * 0.85f, x + w * 0.05f, ground - h * 0.3f, stone.dark);
        if (Has(name, "moss") || Has(name, "lichen")) {
            const Ramp moss = MakeRamp(p, "Moss Shadow", "Moor Grass", "Sunlit Grass");
            for (int i = 0; i < 5; ++i)
                c.FillEllipse(x + rng.Range(-0.3f, 0.3f) * w, ground - h * rng.Range(0.7f, 0.95f), w * 0.12f, h * 0.08f, moss.Tone(1 + i % 2));
        }
    }
}

// For a hanging shape, ground is the row it hangs from, and the spikes grow down from there.
void PaintCaveFormation(Canvas& c, std::string_view name, float footX, float ground, float height, bool hanging,
                        const Palette& p) {
    Rng rng(SeedOf(name));
    Ramp stone = MakeRamp(p, "Ash Stone", "Weathered Stone", "Lichen Grey");
    if (Has(name, "basalt") || Has(name, "breccia")) stone = MakeRamp(p, "Wet Stone", "Slate", "Granite");
    if (Has(name, "calcite") || Has(name, "gypsum") || Has(name, "pearl")) stone = MakeRamp(p, "Lichen Grey", "Bone", "Parchment");
    const bool mound = Has(name, "mound") || Has(name, "collapse") || Has(name, "shelf") || Has(name, "chip") || Has(name, "button") ||
                       Has(name, "pearl") || Has(name, "rosette") || Has(name, "coral");
    // PaintRock seeds and colours from the name again, so the ramp picked above does not reach it.
    // A hanging mound is drawn as spikes instead.
    if (mound && !hanging) {
        PaintRock(c, name, footX, ground, height * 0.7f, p);
        return;
    }
    const int spikes = Has(name, "pair") ? 2 : (Has(name, "crown") || Has(name, "mass") || Has(name, "shards") ? 4 : 1 + rng.Int(2));
    const float width = c.Width() * 0.5f;
    for (int k = 0; k < spikes; ++k) {
        const float scale = k == 0 ? 1.0f : rng.Range(0.45f, 0.8f);
        const float h = height * scale;
        const float half = std::max(2.0f, h * 0.2f);
        // Spikes are centred on footX across half the canvas: four on a 64 pixel canvas stand at
        // -12, -4, 4 and 12. The first, at the left, has the full height.
        const float x = footX + (spikes == 1 ? 0.0f : (k - (spikes - 1) / 2.0f) * width / spikes);
        if (hanging) {
            ShadedPolygon(c, {x - half, ground, x + half, ground, x + half * 0.3f, ground + h * 0.85f, x, ground + h, x - half * 0.2f, ground + h * 0.9f}, stone);
        } else {
            ShadedPolygon(c, {x - half, ground, x + half, ground, x + half * 0.25f, ground - h * 0.9f, x, ground - h, x - half * 0.2f, ground - h * 0.85f}, stone);
        }
        for (int b = 1; b < 4; ++b) {
            const float y = hanging ? ground + h * b / 4.0f : ground - h * b / 4.0f;
            // Bands shrink with the taper and reach further left than right: half 8 and b 1 run
            // from x - 6 to x + 1.2.
            const float hw = half * (1.0f - b / 4.0f);
            c.Line(x - hw, y, x + hw * 0.2f, y, stone.dark);
        }
    }
}

}  // namespace vantrel::assetgen
