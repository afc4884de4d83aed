/*
 * Paints the still pictures of decorations and cave formations, choosing shape and colour from
 * words in the asset's name. PaintDecoration sends the wilderness and cave categories to the flora
 * painters and the rest to PaintProp, which takes a ramp from PropRamp and hands an Area to the
 * first shape painter whose words match. Shape painters also call each other, sometimes with a
 * fixed name that selects a certain variant. Both entry points finish in the same order: paint,
 * reduce the alpha to two levels, then outline. Nothing is random here and no state is kept.
 */
#include "tools/assetgen/decoration_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/assetgen/flora_sprites.h"
#include "tools/assetgen/random.h"
#include "tools/assetgen/sprite_shapes.h"

namespace vantrel::assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

bool Has(std::string_view s, std::string_view w) { return s.find(w) != std::string_view::npos; }

// True if any word occurs anywhere in the name, even inside a longer word. N must equal the number
// of words written: spare elements would be empty views, and an empty view is found in every
// string, so the test would then always be true.
template <size_t N>
bool HasAny(std::string_view s, const std::array<std::string_view, N>& words) {
    for (std::string_view w : words)
        if (Has(s, w)) return true;
    return false;
}

// The colour of a prop from the material words of its name.
Ramp PropRamp(std::string_view n, const Palette& p) {
    // Rules are tried from top to bottom and the first hit wins, so material words take precedence
    // over object words: a brass candle stand is coloured as brass, not as wax. In the same way
    // "stoneware" has to be caught by the ceramic rule before the later rule for "stone" can see
    // it.
    if (HasAny(n, std::array<std::string_view, 4>{"brass", "bronze", "gilt", "hourglass"})) return MakeRamp(p, "Old Brass", "Brass", "Gilt");
    // One test admits both metals and the conditional then tells them apart, with copper winning
    // if a name contains both.
    if (HasAny(n, std::array<std::string_view, 2>{"copper", "pewter"})) return Has(n, "copper") ? MakeRamp(p, "Oak Bark", "Saddle", "Brass") : MakeRamp(p, "Granite", "Ash Stone", "Lichen Grey");
    if (HasAny(n, std::array<std::string_view, 6>{"iron", "tin", "rivet", "buckle", "collar", "armor"})) return MakeRamp(p, "Wet Stone", "Slate", "Ash Stone");
    if (HasAny(n, std::array<std::string_view, 3>{"ivory", "bone", "ermine"})) return MakeRamp(p, "Lichen Grey", "Bone", "Parchment");
    if (HasAny(n, std::array<std::string_view, 4>{"velvet", "silk", "tassel", "cushion"})) return MakeRamp(p, "Dried Blood", "Blood", "Crimson");
    if (HasAny(n, std::array<std::string_view, 8>{"linen", "towel", "napkin", "cloth", "canvas", "handkerchief", "cap", "quilt"})) return MakeRamp(p, "Lichen Grey", "Bone", "Parchment");
    if (HasAny(n, std::array<std::string_view, 4>{"wax", "candle", "soap", "cream"})) return MakeRamp(p, "Dune", "Parchment", "Candle White");
    if (HasAny(n, std::array<std::string_view, 7>{"ceramic", "clay", "earthenware", "stoneware", "jug", "amphora", "pot"})) return MakeRamp(p, "Blood", "Crimson", "Saddle");
    if (HasAny(n, std::array<std::string_view, 3>{"enamel", "peacock", "globe"})) return MakeRamp(p, "Deep Sea", "Ocean", "Shoal");
    if (HasAny(n, std::array<std::string_view, 6>{"hay", "straw", "sheaf", "wicker", "basket", "hamper"})) return MakeRamp(p, "Saddle", "Dry Straw", "Dune");
    if (HasAny(n, std::array<std::string_view, 4>{"leather", "boot", "strap", "grip"})) return MakeRamp(p, "Peat", "Dark Loam", "Oak Bark");
    if (HasAny(n, std::array<std::string_view, 5>{"sack", "rope", "twine", "cord", "flax"})) return MakeRamp(p, "Worn Leather", "Sandstone", "Dry Straw");
    if (HasAny(n, std::array<std::string_view, 4>{"parchment", "scroll", "folio", "page"})) return MakeRamp(p, "Dune", "Bone", "Parchment");
    if (HasAny(n, std::array<std::string_view, 3>{"stone", "chalk", "urn"})) return MakeRamp(p, "Ash Stone", "Weathered Stone", "Lichen Grey");
    if (HasAny(n, std::array<std::string_view, 3>{"pumpkin", "carrot", "apple"})) return MakeRamp(p, "Ember Red", "Fire Orange", "Torchlight");
    if (HasAny(n, std::array<std::string_view, 2>{"turnip", "potato"})) return MakeRamp(p, "Worn Leather", "Sandstone", "Dune");
    if (Has(n, "corn")) return MakeRamp(p, "Brass", "Gilt", "Torchlight");
    if (Has(n, "lavender")) return MakeRamp(p, "Twilight", "Arcane", "Spell Violet");
    if (Has(n, "flower")) return MakeRamp(p, "Blood", "Ember Red", "Banner Rose");
    if (HasAny(n, std::array<std::string_view, 3>{"drum", "shield", "badge"})) return MakeRamp(p, "Dried Blood", "Blood", "Saddle");
    return MakeRamp(p, "Dark Loam", "Oak Bark", "Saddle");  // wood
}

// The space a prop may fill, in pixels. The foot is at the bottom centre, and y grows downwards,
// so heights are subtracted from ground. Painters take their measures as fractions of w and h,
// which is how one painter serves every picture size and can also draw small on top of a stand.
struct Area {
    float cx;
    float ground;
    float w;  // available width
    float h;  // available height
};

// A squat below 1 gives a lower tub of the same width. In an area of 100 by 100, a squat of 1
// gives radius 32 and height 83.2, and a squat of 0.6 keeps the radius at 32 but lowers the height
// to 49.9. Dividing by squat in the radius limit lets a low tub use the full width.
void Barrel(Canvas& c, const Area& a, const Ramp& wood, const Palette& p, float squat = 1.0f) {
    const float r = std::min(a.w * 0.32f, a.h * 0.36f / squat);
    const float h = std::min(a.h * 0.9f, r * 2.6f * squat);
    // The profile parameter runs from 0 at the foot to 1 at the rim. The sine makes the sides
    // bulge from 86 percent of the radius at both ends to 100 percent halfway up.
    ShadedProfile(c, a.cx, a.ground, h, [&](float t) { return r * (0.86f + 0.14f * std::sin(t * kPi)); }, wood, true);
    const Ramp iron = MakeRamp(p, "Coal", "Wet Stone", "Slate");
    for (float t : {0.14f, 0.82f}) {
        const int y = static_cast<int>(a.ground - h * t);
        // Repeats the profile formula above so that a hoop is exactly as wide as the barrel at its
        // height. Change both together, or the hoops will stick out or fall short.
        const float rr = r * (0.86f + 0.14f * std::sin(t * kPi));
        c.FillRect(static_cast<int>(a.cx - rr), y, static_cast<int>(2 * rr), std::max(1, static_cast<int>(h / 14)), iron.mid);
    }
}

// Covers three proportions. In an area of 100 by 100, a wide dish has radius 40 and height 36, a
// tall vase has radius 30 and height 92, and any other pot has radius 30 and height 69.
void Vessel(Canvas& c, const Area& a, const Ramp& r, std::string_view n, const Palette& p) {
    const bool wide = HasAny(n, std::array<std::string_view, 8>{"bowl", "basin", "dish", "tub", "tray", "trencher", "coaster", "cup"});
    const bool tall = HasAny(n, std::array<std::string_view, 4>{"amphora", "vase", "urn", "hourglass"});
    const float rad = std::min(a.w * 0.4f, a.h * (wide ? 0.6f : 0.3f));
    const float h = wide ? rad * 0.9f : std::min(a.h * 0.92f, rad * (tall ? 3.2f : 2.3f));
    // Kept as a variable because the body, the lid and the smaller side copies all read it. The
    // lambdas capture rad by reference, so the profile must not outlive this call.
    std::function<float(float)> profile;
    if (wide) profile = [&](float t) { return rad * (0.7f + 0.3f * t); };
    else if (Has(n, "hourglass")) profile = [&](float t) { return rad * (0.25f + 0.75f * std::fabs(2.0f * t - 1.0f)); };
    else profile = [&](float t) {
        if (t > 0.8f) return rad * 0.45f;                 // neck
        // The small offset inside the sine gives the foot some width, about 0.62 of the radius,
        // and puts the belly a little below the middle, near t = 0.38. At t = 0.8 the curve is
        // down to about 0.55, just wider than the neck that follows.
        return rad * (0.55f + 0.45f * std::sin((t / 0.8f) * kPi * 0.95f + 0.15f));
    };
    ShadedProfile(c, a.cx, a.ground, h, profile, r, !Has(n, "lid") && !Has(n, "covered"));
    // The lid takes its width from the profile near the rim, so it fits a narrow neck as well as a
    // wide bowl. A tureen gets a lid by its name alone.
    if (Has(n, "lid") || Has(n, "covered") || Has(n, "tureen")) c.FillEllipse(a.cx, a.ground - h, profile(0.98f) * 0.9f, std::max(1.0f, rad * 0.3f), r.light);
    if (Has(n, "amphora") || Has(n, "jug")) {
        const Ramp dark{r.dark, r.dark, r.mid};
        // The handle runs from the neck, whose half width is the same 0.45 of the radius, out to
        // the widest part of the body on the right.
        ShadedStroke(c, a.cx + rad * 0.45f, a.ground - h * 0.85f, a.cx + rad * 1.0f, a.ground - h * 0.55f, std::max(1.5f, rad * 0.18f), dark);
    }
    if (Has(n, "stacked") || Has(n, "trio") || Has(n, "pair")) {
        Area side{a.cx - rad * 1.3f, a.ground, a.w * 0.5f, a.h * 0.55f};
        Area side2{a.cx + rad * 1.3f, a.ground, a.w * 0.5f, a.h * 0.5f};
        (void)p;
        // The companions are the same vessel scaled in width and height by one factor, 0.6 on the
        // left and 0.55 on the right. They are drawn last and so stand in front of the main one.
        ShadedProfile(c, side.cx, side.ground, h * 0.6f, [&](float t) { return profile(t) * 0.6f; }, r, true);
        ShadedProfile(c, side2.cx, side2.ground, h * 0.55f, [&](float t) { return profile(t) * 0.55f; }, r, true);
    }
}

// Draws a front face with a lighter top face behind it, then details chosen by name. In an area of
// 100 by 100 the front is 78 wide, and 46.8 high for a trunk or box or 62.4 for the others. The
// top adds about 17, which is why the front may use only 80 percent of the height.
void Box(Canvas& c, const Area& a, const Ramp& r, std::string_view n, const Palette& p) {
    const float w = a.w * 0.78f;
    const float h = std::min(a.h * 0.8f, w * (Has(n, "trunk") || Has(n, "box") ? 0.6f : 0.8f));
    const float depth = w * 0.22f;
    const float x0 = a.cx - w / 2;
    const float y0 = a.ground - h;
    ShadedRect(c, x0, y0, x0 + w, a.ground, r);
    c.FillPolygon({x0, y0, x0 + w, y0, x0 + w - depth * 0.4f, y0 - depth, x0 + depth * 0.4f, y0 - depth}, r.light);
    const Colour line = Shade(r.dark, 0.75f);
    // The branches are tried in order, so a pine chest is drawn with crate slats and not with
    // metal bands.
    if (Has(n, "crate") || Has(n, "slatted") || Has(n, "pine")) {
        for (int k = 1; k < 4; ++k) c.FillRect(static_cast<int>(x0), static_cast<int>(y0 + h * k / 4), static_cast<int>(w), 1, line);
        c.Line(x0 + 1, y0 + 1, x0 + w - 2, a.ground - 2, line);
    } else if (Has(n, "trunk") || Has(n, "chest") || Has(n, "case")) {
        const Ramp band = Has(n, "brass") ? MakeRamp(p, "Old Brass", "Brass", "Gilt") : MakeRamp(p, "Coal", "Wet Stone", "Slate");
        // The max keeps the band at least one pixel wide, because the conversion to int would
        // round a narrow one down to zero in a small picture.
        c.FillRect(static_cast<int>(x0 + w * 0.2f), static_cast<int>(y0), std::max(1, static_cast<int>(w * 0.08f)), static_cast<int>(h), band.mid);
        c.FillRect(static_cast<int>(x0 + w * 0.72f), static_cast<int>(y0), std::max(1, static_cast<int>(w * 0.08f)), static_cast<int>(h), band.mid);
        c.FillRect(static_cast<int>(x0), static_cast<int>(y0 + h * 0.3f), static_cast<int>(w), 1, line);
        c.FillRect(static_cast<int>(a.cx - 1), static_cast<int>(y0 + h * 0.35f), 3, 3, band.light);
    } else if (HasAny(n, std::array<std::string_view, 4>{"hutch", "pigeonhole", "display", "steps"})) {
        const int shelves = 3;
        for (int k = 0; k < shelves; ++k) {
            // Each shelf is a dark recess filling 60 percent of its third. The three items start
            // 20 percent down and are 40 percent high, so their feet meet the bottom of the
            // recess.
            const float sy = y0 + h * (k + 0.15f) / shelves;
            c.FillRect(static_cast<int>(x0 + 2), static_cast<int>(sy), static_cast<int>(w - 4), static_cast<int>(h / shelves * 0.6f), Shade(r.dark, 0.6f));
            for (int i = 0; i < 3; ++i)
                c.FillRect(static_cast<int>(x0 + 4 + i * (w - 8) / 3), static_cast<int>(sy + h / shelves * 0.2f), std::max(1, static_cast<int>(w / 10)),
                           std::max(1, static_cast<int>(h / shelves * 0.4f)), (i % 2) ? p["Bone"] : p["Crimson"]);
        }
    } else {
        c.FillRect(static_cast<int>(x0), static_cast<int>(y0 + h * 0.5f), static_cast<int>(w), 1, line);
    }
}

// The outline starts at the bottom left and runs round anticlockwise on screen. The two shoulders
// have different widths and heights, which makes the sack look slumped. It narrows to 0.15 of the
// width at 88 percent of the height and flares again above.
void Sack(Canvas& c, const Area& a, const Ramp& r, std::string_view n) {
    const float w = a.w * 0.62f;
    const float h = std::min(a.h * 0.85f, w * 1.3f);
    ShadedPolygon(c, {a.cx - w / 2, a.ground, a.cx + w / 2, a.ground, a.cx + w * 0.46f, a.ground - h * 0.55f, a.cx + w * 0.15f, a.ground - h * 0.88f,
                      a.cx + w * 0.2f, a.ground - h, a.cx - w * 0.2f, a.ground - h, a.cx - w * 0.15f, a.ground - h * 0.88f,
                      a.cx - w * 0.5f, a.ground - h * 0.5f},
                  r);
    // The cord sits at the narrowest point and is slightly wider than the neck, 0.36 against 0.30
    // of the width, so it shows on both sides.
    c.FillRect(static_cast<int>(a.cx - w * 0.18f), static_cast<int>(a.ground - h * 0.88f), static_cast<int>(w * 0.36f), std::max(1, static_cast<int>(h / 16)), Shade(r.dark, 0.7f));
    (void)n;
}

// PaintProp falls back to this painter, so it has to give a usable picture for a name it knows
// nothing about: one single roll.
void Roll(Canvas& c, const Area& a, const Ramp& r, std::string_view n) {
    // Rolled or stacked soft goods: a few rounded layers.
    const bool stack = HasAny(n, std::array<std::string_view, 4>{"stack", "quilts", "folded", "swatches"});
    const int layers = stack ? 4 : (Has(n, "rolls") || Has(n, "bundle") || Has(n, "pair") ? 3 : 1);
    const float w = a.w * 0.8f;
    // Whichever is smaller wins, so that the layers fit the height and do not look too fat. In an
    // area of 100 by 100, four stacked layers are 20 high each, and a single roll is 24.
    const float lh = std::min(a.h * 0.8f / layers, w * 0.3f);
    for (int k = 0; k < layers; ++k) {
        const float y = a.ground - lh * (k + 0.5f);
        // Stacked layers shrink by 8 percent each, 80, 73.6, 67.2 and 60.8 for a width of 80.
        // Bundled rolls are all 60 percent wide and are shifted sideways instead, and a single
        // roll stays centred at full width.
        const float ww = w * (stack ? (1.0f - 0.08f * k) : (layers == 1 ? 1.0f : 0.6f));
        const float x = a.cx + (stack ? 0.0f : (k - (layers - 1) / 2.0f) * w * 0.12f);
        const Ramp layer = (k % 2 == 1 && stack) ? Ramp{Shade(r.dark, 0.85f), Shade(r.mid, 0.85f), Shade(r.light, 0.9f)} : r;
        // The extra half pixel makes neighbouring layers overlap, so no gap shows between them.
        ShadedEllipse(c, x, y, ww / 2, lh / 2 + 0.5f, layer);
        if (!stack) c.FillEllipse(x + ww / 2 - lh * 0.35f, y, lh * 0.35f, lh / 2, layer.light);
    }
}

// Draws either scrolls or bound books and returns early for scrolls. A parchment name without
// "parchment_roll" or "scroll" in it is drawn as books.
void Books(Canvas& c, const Area& a, std::string_view n, const Palette& p) {
    const Ramp covers[3] = {MakeRamp(p, "Dried Blood", "Blood", "Crimson"), MakeRamp(p, "Deep Sea", "Ocean", "Shoal"),
                            MakeRamp(p, "Peat", "Dark Loam", "Oak Bark")};
    if (Has(n, "scroll") || Has(n, "parchment_roll")) {
        const Ramp paper = MakeRamp(p, "Dune", "Bone", "Parchment");
        const int count = Has(n, "cradle") || Has(n, "stand") || Has(n, "pigeon") ? 3 : 1;
        for (int k = 0; k < count; ++k) {
            const float y = a.ground - a.h * 0.12f * (k + 1);
            ShadedRect(c, a.cx - a.w * 0.35f, y - a.h * 0.1f, a.cx + a.w * 0.35f, y, paper);
            c.FillEllipse(a.cx + a.w * 0.35f, y - a.h * 0.05f, a.h * 0.03f + 1, a.h * 0.05f, paper.dark);
            c.FillRect(static_cast<int>(a.cx - 1), static_cast<int>(y - a.h * 0.1f), 2, static_cast<int>(a.h * 0.1f), p["Crimson"]);
        }
        return;
    }
    const int count = Has(n, "stacked") || Has(n, "folios") ? 4 : (Has(n, "open") ? 1 : 2);
    float y = a.ground;
    for (int k = 0; k < count; ++k) {
        // Odd books are narrower and are moved two pixels to the right, so the pile looks uneven.
        // The fourth book reuses the first cover colour.
        const float bw = a.w * (0.7f - 0.05f * (k % 2));
        const float bh = std::max(2.0f, a.h * 0.12f);
        ShadedRect(c, a.cx - bw / 2 + (k % 2) * 2, y - bh, a.cx + bw / 2 + (k % 2) * 2, y, covers[k % 3]);
        c.FillRect(static_cast<int>(a.cx - bw / 2 + (k % 2) * 2 + 1), static_cast<int>(y - bh * 0.6f), static_cast<int>(bw - 2), 1, p["Parchment"]);
        // Each book's top becomes the base of the next. After the loop y is the top of the pile,
        // and the open pages below depend on that.
        y -= bh;
    }
    if (Has(n, "open")) {
        const Ramp paper = MakeRamp(p, "Dune", "Bone", "Parchment");
        // The pages lie on the one closed book painted by the loop. Both edges dip in the middle,
        // by two pixels below and 3 percent of the height above, which suggests the fold.
        ShadedPolygon(c, {a.cx - a.w * 0.4f, y, a.cx, y + 2, a.cx + a.w * 0.4f, y, a.cx + a.w * 0.38f, y - a.h * 0.15f, a.cx, y - a.h * 0.12f, a.cx - a.w * 0.38f, y - a.h * 0.15f}, paper);
    }
}

void Candles(Canvas& c, const Area& a, std::string_view n, const Palette& p) {
    const Ramp wax = MakeRamp(p, "Dune", "Parchment", "Candle White");
    const int count = Has(n, "cluster") || Has(n, "steps") || Has(n, "display") ? 3 : 1;
    for (int k = 0; k < count; ++k) {
        // Centres the row for any count: three candles stand at -0.25, 0 and 0.25 of the width,
        // and a single one at 0. The middle candle of three is the shorter one, 0.35 of the height
        // against 0.45.
        const float x = a.cx + (k - (count - 1) / 2.0f) * a.w * 0.25f;
        const float h = a.h * (0.45f - 0.1f * (k % 2));
        const float w = std::max(2.0f, a.w * 0.1f);
        ShadedRect(c, x - w / 2, a.ground - h, x + w / 2, a.ground, wax);
        // The orange flame has to be drawn before the smaller yellow core, which would otherwise
        // be covered.
        c.FillEllipse(x, a.ground - h - w * 0.7f, w * 0.45f, w * 0.8f, p["Fire Orange"]);
        c.FillEllipse(x, a.ground - h - w * 0.5f, w * 0.25f, w * 0.45f, p["Torchlight"]);
    }
    // Drawn last so that the cup hides the foot of the candle. Passing the word "brass" to
    // PropRamp is a short way to fetch its brass ramp.
    if (Has(n, "votive") || Has(n, "cup")) ShadedProfile(c, a.cx, a.ground, a.h * 0.2f, [&](float) { return a.w * 0.2f; }, PropRamp("brass", p), false);
}

// Draws a foot and a post, then whatever the name says is carried on top. The fixed names passed
// on to Candles, Vessel and Books choose the variant wanted there, whatever this prop is called.
void Stand(Canvas& c, const Area& a, const Ramp& r, std::string_view n, const Palette& p) {
    const Ramp wood = MakeRamp(p, "Dark Loam", "Oak Bark", "Saddle");
    const Ramp post = Has(n, "bronze") || Has(n, "censer") || Has(n, "brass") ? MakeRamp(p, "Old Brass", "Brass", "Gilt") : wood;
    const float postW = std::max(2.0f, a.w * 0.07f);
    ShadedRect(c, a.cx - a.w * 0.22f, a.ground - a.h * 0.06f, a.cx + a.w * 0.22f, a.ground, post);
    ShadedRect(c, a.cx - postW / 2, a.ground - a.h * 0.65f, a.cx + postW / 2, a.ground - a.h * 0.05f, post);
    // The area for the load begins at 60 percent of the height while the post reaches 65, so the
    // load overlaps the post and does not seem to float. The load may reach up to 95 percent.
    const Area top{a.cx, a.ground - a.h * 0.6f, a.w * 0.7f, a.h * 0.35f};
    if (Has(n, "globe") || Has(n, "armillary")) {
        ShadedEllipse(c, top.cx, top.ground - top.h * 0.5f, top.h * 0.5f, top.h * 0.5f, MakeRamp(p, "Deep Sea", "Ocean", "Shoal"));
        c.FillEllipse(top.cx - top.h * 0.1f, top.ground - top.h * 0.6f, top.h * 0.15f, top.h * 0.2f, p["Moor Grass"]);
        c.Line(top.cx - top.h * 0.55f, top.ground - top.h * 0.2f, top.cx + top.h * 0.55f, top.ground - top.h * 0.8f, p["Brass"]);
    } else if (Has(n, "bell")) {
        ShadedPolygon(c, {top.cx - top.h * 0.45f, top.ground, top.cx + top.h * 0.45f, top.ground, top.cx + top.h * 0.25f, top.ground - top.h * 0.8f,
                          top.cx - top.h * 0.25f, top.ground - top.h * 0.8f},
                      MakeRamp(p, "Old Brass", "Brass", "Gilt"));
    } else if (Has(n, "candle") || Has(n, "votive")) {
        Candles(c, top, "cluster", p);
    } else if (Has(n, "flower") || Has(n, "urn")) {
        Vessel(c, top, r, "urn", p);
        // Five blossoms are spread evenly around the centre. The odd ones sit two pixels higher
        // and are rose, and the even ones are white.
        for (int k = 0; k < 5; ++k) c.FillCircle(top.cx + (k - 2) * top.w * 0.12f, top.ground - top.h * 0.95f - (k % 2) * 2, std::max(1.2f, top.h * 0.1f), k % 2 ? p["Banner Rose"] : p["Candle White"]);
    } else if (Has(n, "armor")) {
        ShadedPolygon(c, {top.cx - top.w * 0.35f, top.ground - top.h * 0.9f, top.cx + top.w * 0.35f, top.ground - top.h * 0.9f,
                          top.cx + top.w * 0.25f, top.ground + top.h * 0.5f, top.cx - top.w * 0.25f, top.ground + top.h * 0.5f},
                      MakeRamp(p, "Wet Stone", "Slate", "Ash Stone"));
        c.FillCircle(top.cx, top.ground - top.h * 1.05f, top.h * 0.2f, p["Slate"]);
    } else if (Has(n, "hat")) {
        ShadedEllipse(c, top.cx, top.ground - top.h * 0.3f, top.h * 0.3f, top.h * 0.35f, MakeRamp(p, "Lichen Grey", "Bone", "Parchment"));
        ShadedRect(c, top.cx - top.w * 0.3f, top.ground - top.h * 0.75f, top.cx + top.w * 0.3f, top.ground - top.h * 0.6f, MakeRamp(p, "Dried Blood", "Blood", "Crimson"));
    } else if (Has(n, "standard") || Has(n, "tapestry") || Has(n, "textile") || Has(n, "rug")) {
        ShadedRect(c, a.cx - a.w * 0.3f, a.ground - a.h * 0.9f, a.cx + a.w * 0.3f, a.ground - a.h * 0.4f,
                   Has(n, "ragged") ? MakeRamp(p, "Dried Blood", "Blood", "Crimson") : r);
        c.FillRect(static_cast<int>(a.cx - a.w * 0.33f), static_cast<int>(a.ground - a.h * 0.92f), static_cast<int>(a.w * 0.66f), 2, wood.dark);
    } else if (Has(n, "scroll") || Has(n, "pigeon")) {
        Books(c, top, "scroll_cradle", p);
    } else if (Has(n, "notice") || Has(n, "sign")) {
        ShadedRect(c, top.cx - top.w * 0.45f, top.ground - top.h * 0.9f, top.cx + top.w * 0.45f, top.ground, wood);
        for (int k = 0; k < 3; ++k)
            c.FillRect(static_cast<int>(top.cx - top.w * 0.35f + k * top.w * 0.25f), static_cast<int>(top.ground - top.h * 0.75f), std::max(2, static_cast<int>(top.w * 0.2f)),
                       std::max(2, static_cast<int>(top.h * 0.5f)), p["Parchment"]);
    } else if (Has(n, "pad") || Has(n, "practice") || Has(n, "straw")) {
        ShadedEllipse(c, top.cx, top.ground - top.h * 0.4f, top.w * 0.3f, top.h * 0.75f, MakeRamp(p, "Saddle", "Dry Straw", "Dune"));
        c.FillRect(static_cast<int>(top.cx - top.w * 0.3f), static_cast<int>(top.ground - top.h * 0.4f), static_cast<int>(top.w * 0.6f), 2, p["Dark Loam"]);
    } else {
        // A load that is not recognised becomes a small box, with the name passed on so that Box
        // can still pick its own details.
        Box(c, top, r, n, p);
    }
}

void Wheel(Canvas& c, const Area& a, const Ramp& r) {
    const float rad = std::min(a.w, a.h) * 0.42f;
    const float cy = a.ground - rad;
    c.FillCircle(a.cx, cy, rad, r.dark);
    // Painting with zero alpha is what turns the disc into a rim. It relies on FillCircle
    // replacing pixels instead of blending them, and must come before the spokes and the hub,
    // which it would erase.
    c.FillCircle(a.cx, cy, rad * 0.78f, Colour{0, 0, 0, 0});
    for (int k = 0; k < 8; ++k) {
        const float an = kPi * k / 4.0f;
        // The eight spokes are 45 degrees apart. They are 0.8 of the radius long, just past the
        // 0.78 of the opening, so they touch the rim.
        c.Line(a.cx, cy, a.cx + std::cos(an) * rad * 0.8f, cy + std::sin(an) * rad * 0.8f, r.mid);
    }
    c.FillCircle(a.cx, cy, rad * 0.15f, r.light);
}

// Draws nothing for a name outside the words tested here. PaintProp uses the same six words to
// send props here, so a new vegetable has to be added in both places or its picture will be blank.
void Produce(Canvas& c, const Area& a, std::string_view n, const Palette& p) {
    if (Has(n, "pumpkin")) {
        for (int k = 0; k < 2; ++k) {
            const float x = a.cx + (k ? a.w * 0.2f : -a.w * 0.15f);
            const float r = a.h * (k ? 0.25f : 0.32f);
            ShadedEllipse(c, x, a.ground - r, r * 1.2f, r, MakeRamp(p, "Ember Red", "Fire Orange", "Torchlight"));
            c.Line(x, a.ground - 2 * r, x, a.ground, p["Ember Red"]);
            c.FillRect(static_cast<int>(x - 1), static_cast<int>(a.ground - 2 * r - 2), 2, 3, p["Fir"]);
        }
        return;
    }
    if (Has(n, "turnip") || Has(n, "carrot") || Has(n, "corn") || Has(n, "potato") || Has(n, "apple")) {
        // The crate is given 60 percent of the height. In an area of 100 by 100 its front is 48
        // high, and the produce is centred at 50, so it straddles the front edge as if heaped
        // inside.
        Box(c, Area{a.cx, a.ground, a.w, a.h * 0.6f}, MakeRamp(p, "Oak Bark", "Saddle", "Sandstone"), "crate", p);
        const Ramp item = PropRamp(n, p);
        for (int k = 0; k < 5; ++k) {
            const float x = a.cx + (k - 2) * a.w * 0.14f;
            ShadedEllipse(c, x, a.ground - a.h * 0.5f, std::max(1.5f, a.w * 0.08f), std::max(1.5f, a.h * 0.07f), item);
            if (Has(n, "carrot") || Has(n, "turnip")) c.FillRect(static_cast<int>(x), static_cast<int>(a.ground - a.h * 0.65f), 1, std::max(2, static_cast<int>(a.h * 0.1f)), p["Fir"]);
        }
        return;
    }
}

void Coil(Canvas& c, const Area& a, const Ramp& r) {
    const float rad = std::min(a.w * 0.4f, a.h * 0.5f);
    // Rings are painted from the bottom up, each one covering part of the ring below. Alternating
    // light and mid colours keeps them apart, and each ring is 5 percent narrower than the one
    // beneath.
    for (int k = 0; k < 4; ++k) {
        const float y = a.ground - rad * 0.25f - k * rad * 0.18f;
        c.FillEllipse(a.cx, y, rad * (1.0f - 0.05f * k), rad * 0.35f, k % 2 ? r.mid : r.light);
        c.FillEllipse(a.cx, y, rad * 0.5f, rad * 0.15f, r.dark);
    }
}

void Figurine(Canvas& c, const Area& a, const Ramp& r) {
    ShadedRect(c, a.cx - a.w * 0.25f, a.ground - a.h * 0.12f, a.cx + a.w * 0.25f, a.ground, r);
    ShadedPolygon(c, {a.cx - a.w * 0.18f, a.ground - a.h * 0.12f, a.cx + a.w * 0.18f, a.ground - a.h * 0.12f, a.cx + a.w * 0.1f, a.ground - a.h * 0.6f,
                      a.cx - a.w * 0.1f, a.ground - a.h * 0.6f},
                  r);
    // The head is centred at 70 percent with a half height of 13, so it reaches down to 57 and
    // overlaps the body, which ends at 60.
    ShadedEllipse(c, a.cx, a.ground - a.h * 0.7f, a.w * 0.13f, a.h * 0.13f, r);
}

void Shield(Canvas& c, const Area& a, const Ramp& r, const Palette& p) {
    const float rad = std::min(a.w * 0.4f, a.h * 0.45f);
    ShadedEllipse(c, a.cx, a.ground - rad, rad, rad, r);
    c.FillCircle(a.cx, a.ground - rad, rad * 0.25f, p["Slate"]);
    // Runs over the full height of the shield and is drawn after the boss, so the strip crosses
    // it.
    c.FillRect(static_cast<int>(a.cx - rad * 0.05f), static_cast<int>(a.ground - 2 * rad), std::max(1, static_cast<int>(rad * 0.1f)), static_cast<int>(2 * rad), p["Coal"]);
}

void Wheelbarrow(Canvas& c, const Area& a, const Palette& p) {
    const Ramp wood = MakeRamp(p, "Dark Loam", "Oak Bark", "Saddle");
    ShadedPolygon(c, {a.cx - a.w * 0.4f, a.ground - a.h * 0.55f, a.cx + a.w * 0.25f, a.ground - a.h * 0.55f, a.cx + a.w * 0.15f, a.ground - a.h * 0.25f,
                      a.cx - a.w * 0.3f, a.ground - a.h * 0.25f},
                  wood);
    ShadedStroke(c, a.cx - a.w * 0.4f, a.ground - a.h * 0.5f, a.cx - a.w * 0.48f, a.ground - a.h * 0.2f, std::max(1.5f, a.w * 0.03f), wood);
    // The wheel is drawn last, so it stands in front of the tray. In an area of 100 by 100 it is
    // 29.4 high and the tray begins at 25, so the two overlap.
    Wheel(c, Area{a.cx + a.w * 0.25f, a.ground, a.w * 0.4f, a.h * 0.35f}, MakeRamp(p, "Peat", "Dark Loam", "Oak Bark"));
}

void Tool(Canvas& c, const Area& a, const Ramp& r, std::string_view n, const Palette& p) {
    const Ramp wood = MakeRamp(p, "Dark Loam", "Oak Bark", "Saddle");
    const Ramp metal = MakeRamp(p, "Wet Stone", "Slate", "Ash Stone");
    if (Has(n, "broom")) {
        ShadedStroke(c, a.cx, a.ground - a.h * 0.9f, a.cx, a.ground - a.h * 0.3f, std::max(1.5f, a.w * 0.05f), wood);
        ShadedPolygon(c, {a.cx - a.w * 0.15f, a.ground, a.cx + a.w * 0.15f, a.ground, a.cx + a.w * 0.05f, a.ground - a.h * 0.32f, a.cx - a.w * 0.05f, a.ground - a.h * 0.32f},
                      MakeRamp(p, "Saddle", "Dry Straw", "Dune"));
        return;
    }
    if (Has(n, "watering")) {
        ShadedProfile(c, a.cx, a.ground, a.h * 0.5f, [&](float) { return a.w * 0.25f; }, metal, false);
        ShadedStroke(c, a.cx + a.w * 0.2f, a.ground - a.h * 0.2f, a.cx + a.w * 0.45f, a.ground - a.h * 0.55f, std::max(1.5f, a.w * 0.05f), metal);
        return;
    }
    if (Has(n, "sieve")) {
        ShadedEllipse(c, a.cx, a.ground - a.h * 0.2f, a.w * 0.4f, a.h * 0.18f, wood);
        c.FillEllipse(a.cx, a.ground - a.h * 0.25f, a.w * 0.3f, a.h * 0.1f, p["Coal"]);
        return;
    }
    // Shears, scoops, dibbers, combs, brushes, spoons: one handle and a head.
    ShadedStroke(c, a.cx - a.w * 0.3f, a.ground - a.h * 0.15f, a.cx + a.w * 0.1f, a.ground - a.h * 0.5f, std::max(1.5f, a.w * 0.08f), wood);
    // Brushes and combs take the colour of the prop itself; other heads are metal.
    ShadedEllipse(c, a.cx + a.w * 0.2f, a.ground - a.h * 0.55f, a.w * 0.15f, a.h * 0.12f, Has(n, "brush") || Has(n, "comb") ? r : metal);
}

// Chooses the shape painter from words in the name. The first matching line wins, and since words
// also match inside longer words, the order of the lines matters and must be checked whenever one
// is added or moved. A name that matches nothing still gets a picture from Roll.
void PaintProp(Canvas& c, std::string_view n, const Area& a, const Palette& p) {
    const Ramp r = PropRamp(n, p);
    using W = std::array<std::string_view, 8>;
    // A stack of drums has to be caught here, before the next line takes "drum" and draws a low
    // one.
    if (HasAny(n, std::array<std::string_view, 3>{"barrel", "keg", "drum_stack"})) return Barrel(c, a, r, p);
    if (HasAny(n, std::array<std::string_view, 3>{"drum", "tensioner", "bucket"})) return Barrel(c, a, Has(n, "bucket") ? MakeRamp(p, "Dark Loam", "Oak Bark", "Saddle") : r, p, 0.6f);
    // Has to come before the test for "wheel", which this name also contains.
    if (Has(n, "wheelbarrow")) return Wheelbarrow(c, a, p);
    if (HasAny(n, std::array<std::string_view, 2>{"wheel", "spinning"})) return Wheel(c, a, MakeRamp(p, "Dark Loam", "Oak Bark", "Saddle"));
    // Has to come before the vessels, because "turnip" contains "urn" and "potato" contains "pot".
    if (HasAny(n, std::array<std::string_view, 6>{"pumpkin", "turnip", "carrot", "corn", "potato", "apple"})) return Produce(c, a, n, p);
    if (HasAny(n, std::array<std::string_view, 4>{"shield", "boss", "badge", "rosette"})) return Shield(c, a, r, p);
    if (HasAny(n, std::array<std::string_view, 6>{"figurine", "ornament", "finial", "trophy", "turret", "peacock"})) {
        if (Has(n, "antler")) {
            // The name "post" matches none of the loads in Stand, so this gives the plain mount, a
            // small box on a post. The two antlers then fan out from it to the left and right.
            Stand(c, a, r, "post", p);
            for (float s : {-1.0f, 1.0f}) ShadedStroke(c, a.cx, a.ground - a.h * 0.7f, a.cx + s * a.w * 0.35f, a.ground - a.h * 0.95f, std::max(1.5f, a.w * 0.04f), MakeRamp(p, "Worn Leather", "Dry Straw", "Dune"));
            return;
        }
        return Figurine(c, a, r);
    }
    // Candles that belong to a stand, a pedestal or steps are left for the lines below. On a
    // stand, Stand draws the candles itself on top of the post.
    if (HasAny(n, std::array<std::string_view, 4>{"candle", "votive", "wax_cup", "censer"}) && !Has(n, "stand") && !Has(n, "pedestal") && !Has(n, "steps"))
        return Candles(c, a, n, p);
    // A hutch is left for Box even if its name also says "display", since Box has the shelves for
    // it.
    if (HasAny(n, W{"stand", "post", "pedestal", "display", "form", "stump", "hitching", "station"}) && !Has(n, "hutch"))
        return Stand(c, a, r, n, p);
    if (HasAny(n, W{"book", "folio", "scroll", "parchment", "page_weights", "blotter", "pocket_folio", "corner"})) {
        // These desk items are drawn as a low box in 60 percent of the width and 40 percent of the
        // height.
        if (HasAny(n, std::array<std::string_view, 3>{"weights", "blotter", "corner"})) return Box(c, Area{a.cx, a.ground, a.w * 0.6f, a.h * 0.4f}, r, n, p);
        return Books(c, a, n, p);
    }
    if (HasAny(n, W{"jug", "jar", "urn", "amphora", "vase", "pot", "vessel", "crock"}) ||
        HasAny(n, W{"bowl", "basin", "dish", "tub", "cup", "tureen", "trencher", "tray"}) ||
        HasAny(n, W{"cellar", "inkpot", "hourglass", "warming", "bottle", "chamberpot", "shaker", "coaster"}))
        return Vessel(c, a, r, n, p);
    if (HasAny(n, W{"crate", "box", "trunk", "chest", "case", "hutch", "pigeonhole", "bin"}) || Has(n, "steps")) return Box(c, a, r, n, p);
    // The trailing underscore matters: a name with more words after the sieve is drawn as a wicker
    // tub, while one that ends in "sieve" goes on to Tool.
    if (HasAny(n, W{"hamper", "basket", "wickerware", "cradle", "wicker", "sieve_", "nested", "caddy"})) {
        Barrel(c, a, MakeRamp(p, "Saddle", "Dry Straw", "Dune"), p, 0.7f);
        return;
    }
    if (HasAny(n, W{"hay", "sheaf", "bale", "straw", "flax", "shelter", "awning", "canvas"})) {
        const Ramp straw = Has(n, "canvas") || Has(n, "awning") || Has(n, "shelter") ? MakeRamp(p, "Weathered Stone", "Lichen Grey", "Bone")
                                                                                   : MakeRamp(p, "Sandstone", "Dry Straw", "Dune");
        if (Has(n, "sheaf") || Has(n, "flax")) {
            // Seven stalks spread from 0.04 of the width per step at the foot to 0.09 at the top,
            // so they fan out. The tie painted next crosses them at 45 percent of the height.
            for (int k = -3; k <= 3; ++k) ShadedStroke(c, a.cx + k * a.w * 0.04f, a.ground, a.cx + k * a.w * 0.09f, a.ground - a.h * 0.85f, std::max(1.5f, a.w * 0.05f), straw);
            c.FillRect(static_cast<int>(a.cx - a.w * 0.15f), static_cast<int>(a.ground - a.h * 0.45f), static_cast<int>(a.w * 0.3f), 2, p["Oak Bark"]);
            return;
        }
        // "bale" matches none of the branches in Box, which leaves a plain block with a single
        // line across it.
        return Box(c, a, straw, "bale", p);
    }
    if (HasAny(n, W{"rope", "cord", "coil", "twine", "thread", "bobbin", "hank", "loop"})) return Coil(c, a, r);
    if (HasAny(n, W{"broom", "shears", "scoop", "dibber", "brush", "comb", "spoon", "watering"}) || HasAny(n, std::array<std::string_view, 4>{"sieve", "scraper", "wedge", "yoke"}))
        return Tool(c, a, r, n, p);
    if (HasAny(n, W{"stones", "pebble", "chalk_block", "soap_bar", "weights", "button", "cork", "rivet"})) {
        for (int k = 0; k < 3; ++k) ShadedEllipse(c, a.cx + (k - 1) * a.w * 0.2f, a.ground - a.h * 0.12f, a.w * 0.12f, a.h * 0.1f, r);
        return;
    }
    if (Has(n, "sack") || Has(n, "bag") || Has(n, "sachet") || Has(n, "pouch")) return Sack(c, a, r, n);
    return Roll(c, a, r, n);
}

// Keeps what follows the last slash, so "a/b/oak" gives "oak", and returns the whole text if there
// is no slash. The result is a view into the caller's text and is valid only as long as that text
// is.
std::string_view LastPart(std::string_view s) {
    const size_t slash = s.rfind('/');
    return slash == std::string_view::npos ? s : s.substr(slash + 1);
}

}  // namespace

int DecorationPictureSize(const DecorationAsset& row) {
    const std::string_view path = row.texture_path;
    // The slashes belong to the test: a folder has to be called exactly that, and the same word in
    // a file name does not count. Any other path gives 128.
    if (Has(path, "/small/")) return 32;
    if (Has(path, "/medium/")) return 64;
    return 128;
}

Canvas PaintDecoration(const DecorationAsset& row, const Palette& p) {
    const int size = DecorationPictureSize(row);
    Canvas c(size, size);
    const std::string_view category = row.category;
    const std::string_view name = LastPart(row.id);
    // The pivot is stored as a fraction of the picture. With size 64 and a pivot_y of 0.9, ground
    // is 57.6 and room is 57.6 - 2.56 = 55.04, so a strip stays free at the top.
    const float footX = row.pivot_x * size;
    const float ground = row.pivot_y * size;
    const float room = ground - size * 0.04f;  // height available above the foot
    if (category == "wilderness_trees") {
        // With a room of 55.04 a tree is about 53.4 high, and one with "small" in its name about
        // 50.7.
        PaintTree(c, name, footX, ground, room * 0.97f * (Has(name, "small") ? 0.95f : 1.0f), p);
    } else if (category == "wilderness_bushes") {
        // The picture is 2.5 bush heights wide.
        PaintBush(c, name, footX, ground, size / 2.5f, p);
    } else if (category == "wilderness_grass") {
        // The height comes from the picture size and not from the room above the foot, so tufts
        // keep one scale wherever the pivot is. A 64 pixel picture gives 36, and flowers use the
        // same figure.
        PaintGrassTuft(c, name, footX, ground, size / 1.6f * 0.9f, p);
    } else if (category == "wilderness_flowers") {
        PaintFlower(c, name, footX, ground, size / 1.6f * 0.9f, p);
    } else if (category == "wilderness_rocks") {
        PaintRock(c, name, footX, ground, size / 2.2f, p);
    } else if (category == "caves_cave_rocks") {
        // The false flag asks for a formation that stands on the ground; PaintCaveSprite passes
        // true for those that hang.
        PaintCaveFormation(c, name, footX, ground, room * 0.85f, false, p);
    } else {
        PaintProp(c, name, Area{footX, ground, size * 0.9f, room * 0.92f}, p);
    }
    // Nothing reaches below the ground line but the outline.
    for (int y = static_cast<int>(std::floor(ground)) + 1; y < size; ++y)
        for (int x = 0; x < size; ++x) c.Set(x, y, Colour{0, 0, 0, 0});
    // These two steps must follow the clearing above. The outline is traced around the trimmed
    // shape, so it closes the cut edge, and it may use the row just below the ground without being
    // wiped again.
    c.BinaryAlpha();
    c.Outline(p["Abyss"]);
    return c;
}

// Paints a formation on a canvas of its own, w by h, and copies it to position x, y of a 64 by 64
// picture. Because the outline is also drawn on the small canvas, it cannot spill out of the given
// rectangle.
Canvas PaintCaveSprite(std::string_view name, int category, int x, int y, int w, int h, const Palette& p) {
    Canvas c(64, 64);
    Canvas inner(w, h);
    const bool hanging = category == 2 || category == 3;
    if (hanging) {
        // A hanging formation is anchored at row 0 and a standing one at the bottom edge. Both are
        // one pixel shorter than the canvas, which leaves a row beyond the tip for the outline.
        PaintCaveFormation(inner, name, w / 2.0f, 0.0f, static_cast<float>(h) - 1.0f, true, p);
    } else {
        PaintCaveFormation(inner, name, w / 2.0f, static_cast<float>(h), static_cast<float>(h) - 1.0f, false, p);
    }
    inner.BinaryAlpha();
    inner.Outline(p["Abyss"]);
    // Only pixels with some alpha are copied, so the rest of the picture stays as it was created.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (inner.Get(i, j).a) c.Set(x + i, y + j, inner.Get(i, j));
    return c;
}

}  // namespace vantrel::assetgen
