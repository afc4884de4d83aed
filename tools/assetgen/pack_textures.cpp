/*
 * Turns a texture name into a picture by looking for known words in it. PaintPackTexture picks the
 * canvas size, derives a seed from the name and hands both to a painter for sarcophagus panels,
 * doors, windows or repeating surfaces. Colour and pattern are chosen separately from the same
 * name: RampFor scans a rule table for three tones, while the painter walks its own chain of word
 * tests. In both the first match wins, so the order of rules and tests is part of the result.
 * Nothing is shared between calls except constants, and details are laid over a base fill, so
 * later strokes hide earlier ones.
 */
#include "tools/assetgen/pack_textures.h"

#include <array>
#include <cmath>
#include <string>

#include "tools/assetgen/ground_patterns.h"
#include "tools/assetgen/random.h"
#include "tools/assetgen/surface_patterns.h"

namespace vantrel::assetgen {

namespace {

// Matches anywhere in the name, not only whole words: "lime" is also found in "limestone", and
// "sand" in "river_sand". That is why longer words have to be tested before the short ones they
// contain.
bool Has(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

// True at the first word found, so unlike the rule table the order inside the array does not
// change the answer. N is deduced from the array, but callers write it out and must change it when
// they add a word.
template <size_t N>
bool HasAny(std::string_view name, const std::array<std::string_view, N>& words) {
    for (std::string_view w : words)
        if (Has(name, w)) return true;
    return false;
}

// `word` is searched for in the texture name; the other three are palette colour names, passed to
// MakeRamp in the order dark, mid, light.
struct RampRule {
    std::string_view word;
    std::string_view dark;
    std::string_view mid;
    std::string_view light;
};

// The first rule whose word occurs in the texture name colours it; specific
// words come before general ones.
constexpr RampRule kRampRules[] = {
    {"ripples", "Ocean", "Shoal", "River"},
    {"water_calm", "Ocean", "Shoal", "River"},
    {"shallow_water_sand", "Shoal", "River", "Sandstone"},
    {"shallow_water_pebbles", "Ocean", "Shoal", "Ash Stone"},
    {"submerged", "Deep Sea", "Ocean", "Moss Shadow"},
    {"cloud_field_overcast", "Ash Stone", "Weathered Stone", "Lichen Grey"},
    {"cloud_field", "Lichen Grey", "Bone", "Candle White"},
    {"glass_blue", "Shoal", "River", "Sky"},
    {"clouded_glass", "Weathered Stone", "Lichen Grey", "Pale Sky"},
    {"indigo", "Night Sky", "Deep Sea", "Ocean"},
    {"bluegrey", "Slate", "Granite", "Ash Stone"},
    {"blue_damask", "Deep Sea", "Ocean", "Shoal"},
    {"blue_striped", "Ocean", "Shoal", "Pale Sky"},
    {"blue_woven", "Deep Sea", "Ocean", "Shoal"},
    {"wool_indigo", "Night Sky", "Deep Sea", "Ocean"},
    {"blue_cream", "Ocean", "Shoal", "Bone"},
    {"violet", "Dusk Violet", "Twilight", "Arcane"},
    {"rust", "Dried Blood", "Blood", "Saddle"},
    {"oxblood", "Dried Blood", "Blood", "Dark Loam"},
    {"ochre", "Saddle", "Sandstone", "Dry Straw"},
    {"redbrick", "Dried Blood", "Blood", "Crimson"},
    {"brick", "Dried Blood", "Blood", "Crimson"},
    {"clay_barrel", "Dried Blood", "Blood", "Crimson"},
    {"clay_flat", "Blood", "Crimson", "Saddle"},
    {"unglazed_ceramic", "Blood", "Crimson", "Saddle"},
    {"glazed_ceramic", "Shoal", "River", "Bone"},
    {"copper", "Oak Bark", "Saddle", "Brass"},
    {"bronze", "Old Brass", "Brass", "Gilt"},
    {"brass", "Old Brass", "Brass", "Gilt"},
    {"beeswax", "Brass", "Gilt", "Pale Gold"},
    {"lead_sheet", "Wet Stone", "Slate", "Granite"},
    {"iron", "Coal", "Wet Stone", "Slate"},
    {"thatch", "Worn Leather", "Dry Straw", "Dune"},
    {"straw_linen", "Sandstone", "Dry Straw", "Dune"},
    {"straw_grass", "Sandstone", "Dry Straw", "Dry Heath"},
    {"heath", "Moss Shadow", "Moor Grass", "Dry Heath"},
    {"meadow", "Fir", "Moor Grass", "Meadow"},
    {"walnut", "Peat", "Dark Loam", "Oak Bark"},
    {"dark_oak", "Peat", "Dark Loam", "Oak Bark"},
    {"pine", "Oak Bark", "Saddle", "Sandstone"},
    {"painted_timber", "Moss Shadow", "Fir", "Moor Grass"},
    {"weathered_timber", "Wet Stone", "Granite", "Worn Leather"},
    {"timber_yard", "Dark Loam", "Oak Bark", "Worn Leather"},
    {"oak", "Dark Loam", "Oak Bark", "Worn Leather"},
    {"wood", "Dark Loam", "Oak Bark", "Worn Leather"},
    {"timber", "Dark Loam", "Oak Bark", "Worn Leather"},
    {"board", "Dark Loam", "Oak Bark", "Worn Leather"},
    {"plank", "Dark Loam", "Oak Bark", "Worn Leather"},
    {"crate", "Oak Bark", "Saddle", "Sandstone"},
    {"wicker", "Worn Leather", "Saddle", "Dry Straw"},
    {"sackcloth", "Worn Leather", "Sandstone", "Dry Straw"},
    {"rope", "Worn Leather", "Sandstone", "Dry Straw"},
    {"leather", "Dark Loam", "Oak Bark", "Worn Leather"},
    {"parchment", "Dune", "Bone", "Parchment"},
    {"bone", "Lichen Grey", "Bone", "Parchment"},
    {"linen", "Lichen Grey", "Bone", "Parchment"},
    {"wool", "Dried Blood", "Blood", "Saddle"},
    {"slate", "Coal", "Wet Stone", "Slate"},
    {"greystone", "Granite", "Ash Stone", "Weathered Stone"},
    {"granite", "Granite", "Ash Stone", "Weathered Stone"},
    {"grey", "Granite", "Ash Stone", "Weathered Stone"},
    {"basalt", "Coal", "Wet Stone", "Slate"},
    {"pale", "Weathered Stone", "Lichen Grey", "Bone"},
    {"limestone", "Weathered Stone", "Lichen Grey", "Bone"},
    {"lime", "Lichen Grey", "Bone", "Parchment"},
    {"plaster", "Lichen Grey", "Bone", "Parchment"},
    {"render", "Lichen Grey", "Bone", "Parchment"},
    {"calcite", "Weathered Stone", "Lichen Grey", "Bone"},
    {"ashlar", "Weathered Stone", "Lichen Grey", "Bone"},
    {"sand", "Sandstone", "Dry Straw", "Dune"},
    {"silt", "Worn Leather", "Sandstone", "Dry Straw"},
    {"loam", "Peat", "Dark Loam", "Oak Bark"},
    {"mud", "Peat", "Dark Loam", "Oak Bark"},
    {"furrows", "Peat", "Dark Loam", "Oak Bark"},
    {"clay", "Oak Bark", "Saddle", "Sandstone"},
    {"dirt", "Oak Bark", "Worn Leather", "Saddle"},
    {"path", "Oak Bark", "Worn Leather", "Saddle"},
    {"earth", "Oak Bark", "Worn Leather", "Saddle"},
    {"leaf", "Dark Loam", "Oak Bark", "Saddle"},
    {"needle", "Dark Loam", "Oak Bark", "Worn Leather"},
    {"dust", "Granite", "Ash Stone", "Weathered Stone"},
    {"ore", "Wet Stone", "Granite", "Old Brass"},
    {"gravel", "Granite", "Ash Stone", "Weathered Stone"},
    {"scree", "Granite", "Ash Stone", "Weathered Stone"},
    {"bedrock", "Wet Stone", "Granite", "Ash Stone"},
    {"damp", "Coal", "Wet Stone", "Slate"},
    {"cave", "Wet Stone", "Slate", "Granite"},
    {"rock", "Wet Stone", "Granite", "Ash Stone"},
    {"mine", "Wet Stone", "Slate", "Granite"},
    {"crypt", "Slate", "Granite", "Ash Stone"},
    {"fort", "Granite", "Ash Stone", "Weathered Stone"},
    {"stone", "Granite", "Ash Stone", "Weathered Stone"},
};

// Linear scan that stops at the first hit. "dark_oak_planks" stops at "dark_oak" and gets Peat,
// Dark Loam and Oak Bark; if "oak" stood earlier it would get the paler wood tones. A name without
// a known word falls back to grey stone, so there is a ramp for every name.
Ramp RampFor(std::string_view name, const Palette& p) {
    for (const RampRule& rule : kRampRules)
        if (Has(name, rule.word)) return MakeRamp(p, rule.dark, rule.mid, rule.light);
    return MakeRamp(p, "Granite", "Ash Stone", "Weathered Stone");
}

// Moves the ramp down one step: the old dark becomes the middle tone, the old middle becomes the
// light one, and a shaded dark is added below. The old light tone is dropped.
Ramp Darker(const Ramp& r) { return {Shade(r.dark, 0.75f), r.dark, r.mid}; }

// Glass colours chosen to pass the night-glow test of the windows (cool:
// g > 89, r > 69, b >= g, g >= r + 10, b >= r + 20; amber: r > 153, g > 92,
// b <= 65, g + 40 < r) while frames and leading fail it.
constexpr Colour kCoolGlassDark{96, 150, 186, 255};
// Meets the cool test with room to spare: green 190 is 40 above red, where 10 is needed, and blue
// 214 is 64 above red, where 20 is needed.
constexpr Colour kCoolGlassLight{150, 190, 214, 255};
// Meets the amber test: green plus 40 is 168, under the red of 206, and blue 40 is within the
// limit of 65.
constexpr Colour kAmberGlassDark{206, 128, 40, 255};
// Here green plus 40 is 200 against a red of 236. A green of 196 or more would fail the test, so
// brighten this colour with care.
constexpr Colour kAmberGlassLight{236, 160, 52, 255};

// Works from the back forward: base fill, frame, recessed panels or carving, metal bands, then the
// handle. Each step paints over the one before, so moving the handle ahead of the bands would let
// the middle band cover part of it.
void PaintDoor(Canvas& c, std::string_view name, const Palette& p, uint64_t seed) {
    // Stone wins over iron and iron over wood for the base fill. `banded` is independent of the
    // three, so a stone door whose name also holds "fort" still gets metal bands.
    const bool stone = HasAny(name, std::array<std::string_view, 4>{"stone", "slab", "crypt_slab", "sealed"});
    const bool iron = HasAny(name, std::array<std::string_view, 3>{"iron_panel", "hammered_iron", "castle_iron"});
    const bool banded = HasAny(name, std::array<std::string_view, 8>{"reinforced", "fortified", "ironbound", "braced", "banded",
                                                                      "gatepanel", "castle", "fort"});
    Ramp wood = RampFor(name, p);
    // Forces the blue boards even when another word in the name matched an earlier ramp rule.
    if (Has(name, "indigo")) wood = MakeRamp(p, "Night Sky", "Deep Sea", "Ocean");
    const Ramp metal = MakeRamp(p, "Coal", "Wet Stone", "Slate");
    const Colour gap = p["Peat"];
    if (stone) {
        PaintMottle(c, MakeRamp(p, "Ash Stone", "Weathered Stone", "Lichen Grey"), 6, seed);
    } else if (iron) {
        PaintHammered(c, metal, seed);
    } else {
        PaintPlanks(c, wood, gap, 4, true, seed);
    }
    const int w = c.Width();
    const int h = c.Height();
    // Frame: a border of darker material all round.
    const Ramp frameRamp = stone ? MakeRamp(p, "Granite", "Ash Stone", "Weathered Stone") : Darker(wood);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest side, 0 on the outermost texel. The frame is three texels
            // wide: 0 gives the black outline, 1 the middle tone and 2 the dark inner edge. Taking
            // the minimum over four sides makes the corners join without extra code.
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            if (edge < 3) c.Set(x, y, edge == 0 ? p["Coal"] : (edge == 1 ? frameRamp.mid : frameRamp.dark));
        }
    }
    if (Has(name, "panel") && !stone && !iron) {
        // Two recessed panels.
        for (int k = 0; k < 2; ++k) {
            // On a door 128 texels high the panels cover rows 10 to 55 and 70 to 115, leaving a
            // rail of 14 rows between them. Dark top and left edges with light bottom and right
            // edges make them look sunk under light from the upper left.
            const int y0 = 10 + k * (h / 2 - 4);
            const int y1 = y0 + h / 2 - 18;
            for (int y = y0; y < y1; ++y)
                for (int x = 10; x < w - 10; ++x)
                    if (y == y0 || x == 10) c.Set(x, y, wood.dark);
                    else if (y == y1 - 1 || x == w - 11) c.Set(x, y, wood.light);
        }
    }
    if (stone) {
        // A carved cross-band and border groove.
        for (int y = 8; y < h - 8; ++y) {
            // The groove runs eight texels in from the edge, dark on the left and top and pale on
            // the right and bottom, which reads as cut into the stone. The cross-band below uses
            // the same pairing, a dark row with a pale one under it.
            c.Set(8, y, p["Granite"]);
            c.Set(w - 9, y, p["Bone"]);
        }
        for (int x = 8; x < w - 8; ++x) {
            c.Set(x, 8, p["Granite"]);
            c.Set(x, h - 9, p["Bone"]);
            c.Set(x, h / 2, p["Granite"]);
            c.Set(x, h / 2 + 1, p["Bone"]);
        }
    }
    if (banded || iron) {
        // For a height of 128 the bands centre on rows 25, 64 and 102. Each is four rows thick:
        // the full strip goes down in the middle tone first, then its top row is lit and its
        // bottom row darkened.
        for (int band : {h / 5, h / 2, 4 * h / 5}) {
            // Starting at 3 with a width of w - 6 keeps the band inside the three-texel frame.
            c.FillRect(3, band - 2, w - 6, 4, metal.mid);
            c.FillRect(3, band - 2, w - 6, 1, metal.light);
            c.FillRect(3, band + 1, w - 6, 1, metal.dark);
            // Rivets fill the two middle rows of the band. At a width of 64 they start at 8, 20,
            // 32, 44 and 56, so the last one ends before the frame.
            for (int x = 8; x < w - 6; x += 12) c.FillRect(x, band - 1, 2, 2, p["Lichen Grey"]);
        }
    }
    // Ring handle on the opening side.
    const Colour ringCol = Has(name, "mages") || Has(name, "temple") ? p["Brass"] : p["Slate"];
    c.FillCircle(w - 14.0f, h * 0.55f, 4.0f, ringCol);
    // The ring is a full disc with a smaller one painted over it, so the order matters. The hole
    // gets one flat tone of the door, not the boards or band that were there before.
    c.FillCircle(w - 14.0f, h * 0.55f, 2.2f, stone ? p["Weathered Stone"] : wood.mid);
    // The mounting plate sits just above the ring: at a height of 128 it takes rows 63 to 65,
    // while the ring's top is near row 66.
    c.FillRect(w - 16, static_cast<int>(h * 0.55f) - 7, 4, 3, p["Coal"]);
}

// Fills columns x0 to x1 - 1 and rows y0 to y1 - 1 with glass and leading. Each texel is settled
// on its own, and lead overrides both the glass tone and the sheen.
void PaintGlassPanes(Canvas& c, int x0, int y0, int x1, int y1, bool amber, bool diamonds, const Palette& p,
                     uint64_t seed) {
    const Colour lead = p["Coal"];
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Integer division makes the nine texels of a 3 x 3 block look up the same lattice
            // point, so the glass varies in small squares and not texel by texel.
            const float n = LatticeValue(x / 3, y / 3, seed);
            Colour glass = amber ? (n < 0.5f ? kAmberGlassDark : kAmberGlassLight)
                                 : (n < 0.5f ? kCoolGlassDark : kCoolGlassLight);
            // A diagonal sheen across each pane.
            if (((x - x0) + (y - y0)) % 11 == 0 && !amber) glass = kCoolGlassLight;
            bool isLead = false;
            if (diamonds) {
                // u is constant along lines rising to the right and v along lines falling to the
                // right, so a multiple of 9 in either draws a lead line and the two sets cross
                // into diamonds. Adding 64 keeps v positive across a 52-texel opening and, as 64 %
                // 9 is 1, shifts the falling lines one texel off the corner.
                const int u = (x - x0) + (y - y0);
                const int v = (x - x0) - (y - y0) + 64;
                isLead = u % 9 == 0 || v % 9 == 0;
            } else {
                // Upright panes of 9 x 11 texels of glass. The first column and first row of the
                // opening are lead.
                isLead = (x - x0) % 10 == 0 || (y - y0) % 12 == 0;
            }
            c.Set(x, y, isLead ? lead : glass);
        }
    }
}

// Paints the frame material over the whole canvas, then replaces the opening. Shutters, bars and
// dusty glass are tried in that order and each returns, so only names that match none of them
// reach the leaded glass and its extras.
void PaintWindow(Canvas& c, std::string_view name, const Palette& p, uint64_t seed) {
    const int w = c.Width();
    const int h = c.Height();
    const bool stoneFrame = HasAny(name, std::array<std::string_view, 5>{"castle", "temple", "guild", "crypt", "fort"});
    const Ramp frame = stoneFrame ? MakeRamp(p, "Ash Stone", "Weathered Stone", "Lichen Grey")
                                  : MakeRamp(p, "Dark Loam", "Oak Bark", "Worn Leather");
    PaintGrain(c, frame, true, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c.Set(x, y, p["Coal"]);
            else if (x == 1 || y == 1) c.Set(x, y, frame.light);
    // Frame width on every side; a 64-texel window leaves an opening of 52 x 52.
    const int m = 6;
    if (HasAny(name, std::array<std::string_view, 3>{"shutter", "boarded", "gatepanel"})) {
        // The boards are painted on a canvas the size of the opening and copied in, so their
        // layout is fitted to the opening and the frame stays untouched. The changed seed keeps
        // them from reusing the frame's random pattern.
        Canvas inner(w - 2 * m, h - 2 * m);
        PaintPlanks(inner, RampFor(name, p), p["Peat"], 4, !Has(name, "boarded"), seed + 1);
        for (int y = 0; y < inner.Height(); ++y)
            for (int x = 0; x < inner.Width(); ++x) c.Set(x + m, y + m, inner.Get(x, y));
        if (Has(name, "boarded")) {
            // Five parallel lines, each one row lower, build up one thick plank per diagonal. The
            // outer lines start two rows above the opening and end two rows below it, so the plank
            // ends lap onto the frame.
            for (int k = -2; k <= 2; ++k) {
                c.Line(m + 0.0f, m + k + 0.0f, w - m - 1.0f, h - m - 1.0f + k, p["Oak Bark"]);
                c.Line(w - m - 1.0f, m + k + 0.0f, m + 0.0f, h - m - 1.0f + k, p["Worn Leather"]);
            }
        } else {
            c.FillRect(m, h / 2 - 1, w - 2 * m, 3, p["Wet Stone"]);
        }
        return;
    }
    if (HasAny(name, std::array<std::string_view, 2>{"grille", "barred"})) {
        c.FillRect(m, m, w - 2 * m, h - 2 * m, p["Night Slate"]);
        // The loop checks only where a bar starts. At a width of 64 the bars start at 10, 19, 28,
        // 37, 46 and 55, and the last ends flush with the opening at column 58; another size or
        // step may push it onto the frame.
        for (int k = m + 4; k < w - m; k += 9) c.FillRect(k, m, 3, h - 2 * m, p["Wet Stone"]);
        // Crossbars come second and so pass in front of the uprights.
        for (int k = m + 6; k < h - m; k += 14) c.FillRect(m, k, w - 2 * m, 3, p["Slate"]);
        if (Has(name, "opaque")) {
            // A lit left edge on each upright. The start and step must match the upright loop
            // above or the highlights slide off the bars.
            for (int k = m + 4; k < w - m; k += 9) c.FillRect(k, m, 1, h - 2 * m, p["Granite"]);
        }
        return;
    }
    const bool amber = Has(name, "_amber");  // not "chamber"
    const bool dusty = Has(name, "dusty") || Has(name, "clouded");
    // Dusty glass uses a pale mottle instead of the window glass colours and has no leading, only
    // a cross of frame bars.
    if (dusty) {
        Canvas inner(w - 2 * m, h - 2 * m);
        PaintMottle(inner, MakeRamp(p, "Weathered Stone", "Lichen Grey", "Pale Sky"), 4, seed + 2);
        for (int y = 0; y < inner.Height(); ++y)
            for (int x = 0; x < inner.Width(); ++x) c.Set(x + m, y + m, inner.Get(x, y));
        c.FillRect(w / 2 - 1, m, 3, h - 2 * m, frame.dark);
        c.FillRect(m, h / 2 - 1, w - 2 * m, 3, frame.dark);
        return;
    }
    // These names get diamond leading; other glazed windows get upright panes.
    const bool diamonds = HasAny(name, std::array<std::string_view, 3>{"leaded", "amber_leaded", "chamber"});
    PaintGlassPanes(c, m, m, w - m, h - m, amber, diamonds, p, seed);
    if (Has(name, "geometric") || Has(name, "noble_blue")) {
        // Coloured panes in a rose of lead.
        const float cx = w / 2.0f;
        const float cy = h / 2.0f;
        for (int y = m; y < h - m; ++y) {
            for (int x = m; x < w - m; ++x) {
                // Measured from texel centres, hence the 0.5, so the rose is symmetrical about the
                // middle of the window.
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                const float a = std::atan2(y + 0.5f - cy, x + 0.5f - cx);
                // Turns the angle into one of eight wedges of 45 degrees, numbered 0 to 7 from the
                // left-hand side. Even wedges are coloured in the outer ring; odd ones keep the
                // leaded glass already painted.
                const int sector = static_cast<int>(std::floor((a + 3.1416f) / (3.1416f / 4.0f)));
                // Lead circles about two texels thick at radii 12 and 22. The outer one reaches
                // 23, inside the 26 texels from the centre to the frame.
                if (std::fabs(d - 12.0f) < 1.0f || std::fabs(d - 22.0f) < 1.0f) c.Set(x, y, p["Coal"]);
                else if (d < 12.0f) c.Set(x, y, Has(name, "noble_blue") ? p["Deep Sea"] : kCoolGlassLight);
                else if (d < 22.0f && sector % 2 == 0) c.Set(x, y, Has(name, "noble_blue") ? kCoolGlassDark : p["Arcane"]);
            }
        }
    }
    // Mullion and transom.
    c.FillRect(w / 2 - 1, m, 2, h - 2 * m, frame.dark);
    // The bars go on after the rose, so they cross in front of it.
    c.FillRect(m, h / 2 - 1, w - 2 * m, 2, frame.dark);
    // A fine grid of single dark lines every 8 texels, laid last so it also crosses the mullion
    // and transom.
    if (Has(name, "iron_glazing")) {
        for (int k = m; k < w - m; k += 8) c.FillRect(k, m, 1, h - 2 * m, p["Coal"]);
        for (int k = m; k < h - m; k += 8) c.FillRect(m, k, w - 2 * m, 1, p["Coal"]);
    }
}

// Laid out for the 128 x 64 canvas that PackTextureSizeFor gives this name. The shields and hilt
// use fixed offsets, so a smaller canvas would crowd or cut them.
void PaintSarcophagusPanel(Canvas& c, const Palette& p, uint64_t seed) {
    PaintMottle(c, MakeRamp(p, "Ash Stone", "Weathered Stone", "Lichen Grey"), 8, seed);
    const int w = c.Width();
    const int h = c.Height();
    for (int x = 4; x < w - 4; ++x) {
        c.Set(x, 4, p["Granite"]);
        c.Set(x, h - 5, p["Bone"]);
    }
    for (int y = 4; y < h - 4; ++y) {
        c.Set(4, y, p["Granite"]);
        c.Set(w - 5, y, p["Bone"]);
    }
    // Relief: a sword between two shields.
    c.FillRect(w / 2 - 1, 12, 3, h - 24, p["Ash Stone"]);
    // The crossguard is 17 wide and starts 8 left of the middle, so on a 128-texel canvas it spans
    // columns 56 to 72, even about the blade at 63 to 65.
    c.FillRect(w / 2 - 8, 20, 17, 3, p["Ash Stone"]);
    for (int side : {-1, 1}) {
        const float cx = w / 2.0f + side * 34.0f;
        // The shields centre on columns 30 and 98. The dark shape is drawn first and a smaller
        // pale one over it, leaving a rim of about two texels.
        c.FillPolygon({cx - 10, 16, cx + 10, 16, cx + 10, 34, cx, 48, cx - 10, 34}, p["Granite"]);
        c.FillPolygon({cx - 8, 18, cx + 8, 18, cx + 8, 33, cx, 45, cx - 8, 33}, p["Lichen Grey"]);
    }
}

// The ground the terrain and the roads are made of.
bool PaintGround(Canvas& c, std::string_view name, const Palette& p, uint64_t seed) {
    const Ramp r = RampFor(name, p);
    const Ramp pebbles = MakeRamp(p, "Ash Stone", "Weathered Stone", "Lichen Grey");
    // Tested before the prefix check because a road name need not start with "terrain_".
    if (Has(name, "sett_road")) {
        PaintGroundSetts(c, MakeRamp(p, "Granite", "Ash Stone", "Weathered Stone"), p["Wet Stone"], seed);
    } else if (!name.starts_with("terrain_")) {
        // Returning false before anything is drawn hands the name back to PaintSurface, which goes
        // on with its own tests.
        return false;
    } else if (Has(name, "meadow_grass")) {
        PaintGroundGrass(c, r, p["Sunlit Grass"], seed);
    } else if (Has(name, "heath_grass") || Has(name, "straw_grass")) {
        PaintGroundGrass(c, r, p["Pale Heath"], seed);
    } else if (Has(name, "river_sand")) {
        // Must come before the plain "sand" test, which this name would also pass. Passing false
        // gives wider-spaced ripples broken into pieces.
        PaintGroundSand(c, MakeRamp(p, "Dry Straw", "Dune", "Parchment"), false, seed);
    } else if (Has(name, "sand")) {
        PaintGroundSand(c, r, true, seed);
    } else if (Has(name, "bedrock")) {
        PaintGroundRock(c, MakeRamp(p, "Granite", "Ash Stone", "Weathered Stone"), p["Slate"], p["Fir"], seed);
    } else if (Has(name, "furrows")) {
        PaintGroundFurrows(c, r, p["Moor Grass"], seed);
    } else if (Has(name, "gravel")) {
        // PaintGroundStones takes the rounded square root of the count as its grid side: 36 gives
        // 6 x 6 stones, and the 25 for scree below gives 5 x 5 larger ones.
        PaintGroundStones(c, MakeRamp(p, "Slate", "Granite", "Ash Stone"), MakeRamp(p, "Ash Stone", "Weathered Stone", "Lichen Grey"), 36, 2, seed);
    } else if (Has(name, "scree")) {
        PaintGroundStones(c, MakeRamp(p, "Slate", "Granite", "Ash Stone"), MakeRamp(p, "Granite", "Ash Stone", "Weathered Stone"), 25, 3, seed);
    } else if (Has(name, "leaf_litter")) {
        PaintGroundLitter(c, MakeRamp(p, "Peat", "Dark Loam", "Oak Bark"), MakeRamp(p, "Oak Bark", "Saddle", "Old Brass"), false, seed);
    } else if (Has(name, "needle")) {
        PaintGroundLitter(c, MakeRamp(p, "Peat", "Dark Loam", "Oak Bark"), MakeRamp(p, "Worn Leather", "Saddle", "Sandstone"), true, seed);
    } else if (Has(name, "mud")) {
        PaintGroundEarth(c, r, pebbles, 4, false, seed);
    } else if (HasAny(name, std::array<std::string_view, 3>{"soil", "path", "earth"})) {
        // The count sets a grid, not an exact number: 16 gives 4 x 4 places and 9 gives 3 x 3, and
        // PaintGroundEarth leaves some of them empty.
        PaintGroundEarth(c, r, pebbles, Has(name, "path") ? 16 : 9, Has(name, "rutted"), seed);
    } else {
        // A terrain name with no known ground word is still painted, by the general tests in
        // PaintSurface.
        return false;
    }
    return true;
}

// One long chain in which the first matching test paints and returns. Named patterns come first,
// then worked materials, then raw ones, so a word such as "oak" or "rock" decides only when
// nothing more specific did. Place a new test above any later test whose words its names also
// contain.
void PaintSurface(Canvas& c, std::string_view name, const Palette& p, uint64_t seed) {
    if (PaintGround(c, name, p, seed)) return;
    const Ramp r = RampFor(name, p);
    const Colour mortar = p["Ash Stone"];
    const Colour darkGap = Shade(r.dark, 0.6f);
    if (Has(name, "ripples")) return PaintRipples(c, r, p["Shallows"], seed);
    // Calm water repeats the middle tone in place of the dark one, which flattens the contrast of
    // the ripples.
    if (Has(name, "water_calm")) return PaintRipples(c, Ramp{r.mid, r.mid, r.light}, r.light, seed);
    if (Has(name, "shallow_water_pebbles") || Has(name, "submerged"))
        return PaintGravel(c, r, MakeRamp(p, "Shoal", "River", "Shallows"), 26, 3, seed);
    if (Has(name, "cloud_field")) return PaintCloudField(c, r, seed);
    if (Has(name, "checker")) return PaintChecker(c, MakeRamp(p, "Ocean", "Shoal", "River"), MakeRamp(p, "Lichen Grey", "Bone", "Parchment"), 4, seed);
    // Laid floors are tested ahead of the wood words further down; otherwise an oak herringbone
    // would end as plain grain.
    if (Has(name, "herringbone")) return PaintHerringbone(c, r, darkGap, seed);
    if (Has(name, "parquet")) return PaintBasketParquet(c, r, darkGap, seed);
    if (Has(name, "lozenge") || Has(name, "mosaic"))
        return PaintLozenges(c, MakeRamp(p, "Dusk Violet", "Twilight", "Arcane"), MakeRamp(p, "Weathered Stone", "Lichen Grey", "Bone"), p["Coal"], seed);
    if (Has(name, "geometry") || Has(name, "geometric") || Has(name, "diamond_inlay"))
        return PaintGeometric(c, r, Has(name, "ochre") ? MakeRamp(p, "Ocean", "Shoal", "River") : MakeRamp(p, "Granite", "Slate", "Ash Stone"), Shade(r.dark, 0.7f), seed);
    if (Has(name, "carpet")) return PaintWeave(c, r, MakeRamp(p, "Old Brass", "Brass", "Gilt"), 32, true, seed);
    // Passing the same ramp twice keeps these cloths to one set of tones, where the carpet above
    // adds a brass one.
    if (HasAny(name, std::array<std::string_view, 8>{"damask", "weave", "wool", "linen", "sackcloth", "upholstery", "bedding", "wicker"}))
        return PaintWeave(c, r, r, Has(name, "wicker") ? 8 : 16, false, seed);
    if (Has(name, "rope_fibre")) return PaintGrain(c, r, false, seed);
    if (Has(name, "thatch")) return PaintThatch(c, r, seed);
    if (Has(name, "fishscale")) return PaintShingles(c, MakeRamp(p, "Slate", "Granite", "Ash Stone"), p["Coal"], 6, 6, true, seed);
    if (HasAny(name, std::array<std::string_view, 6>{"shingles", "clay_barrel", "clay_flat", "slate_", "stone_covering", "roof_worn_slate"}))
        return PaintShingles(c, r, Shade(r.dark, 0.55f), 6, Has(name, "barrel") ? 5 : 4, Has(name, "barrel"), seed);
    if (Has(name, "slate_roof")) return PaintShingles(c, r, Shade(r.dark, 0.55f), 6, 4, false, seed);
    if (Has(name, "copper_seam") || Has(name, "lead_sheet")) {
        // Copper sheet is given greenish tones here, but the seams below still use the ramp from
        // its name, so they stand out against it.
        PaintHammered(c, Has(name, "copper") ? MakeRamp(p, "Moss Shadow", "Hover Teal", "Saddle") : r, seed);
        // Seams two texels wide every 16, alternating light and dark: light at 0 and 32, dark at
        // 16 and 48. An even number of seams keeps the alternation going across the wrap.
        for (int x = 0; x < c.Width(); x += 16) c.FillRect(x, 0, 2, c.Height(), x % 32 == 0 ? r.light : r.dark);
        return;
    }
    if (Has(name, "timber_brick_infill")) {
        // Brick nogging between the timbers: paint the frame, then lay bricks
        // wherever the frame left plaster.
        Canvas bricks(c.Width(), c.Height());
        PaintBricks(bricks, MakeRamp(p, "Dried Blood", "Blood", "Crimson"), mortar, 8, 4, seed);
        const Ramp plaster = MakeRamp(p, "Lichen Grey", "Bone", "Parchment");
        // The plaster ramp is flattened to a single tone so that one equality test finds all of it
        // afterwards. With three tones the bricks would show only in patches. The timber colours
        // must stay different from that tone, or bricks would replace them too.
        PaintHalfTimber(c, Ramp{plaster.mid, plaster.mid, plaster.mid}, MakeRamp(p, "Peat", "Dark Loam", "Oak Bark"), seed);
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                if (c.Get(x, y) == plaster.mid) c.Set(x, y, bricks.Get(x, y));
        return;
    }
    if (HasAny(name, std::array<std::string_view, 3>{"timber_plaster", "lime_uprights", "slim_timber"}))
        return PaintHalfTimber(c, MakeRamp(p, "Lichen Grey", "Bone", "Parchment"), Has(name, "walnut") ? MakeRamp(p, "Peat", "Dark Loam", "Oak Bark") : MakeRamp(p, "Peat", "Dark Loam", "Oak Bark"), seed);
    // Worn brick gets a paler mortar than the rest.
    if (HasAny(name, std::array<std::string_view, 4>{"running_bond", "redbrick", "brick_courtyard", "worn_brick"}))
        return PaintBricks(c, MakeRamp(p, "Dried Blood", "Blood", "Crimson"), Has(name, "worn") ? p["Weathered Stone"] : mortar, 8, 4, seed);
    if (HasAny(name, std::array<std::string_view, 8>{"panelling", "panels", "panel_fronts", "coffer", "panel_grid", "recessed", "oak_squares", "studded"})) {
        PaintPanels(c, r, Ramp{r.mid, r.mid, r.light}, Has(name, "squares") || Has(name, "grid") || Has(name, "coffer") ? 2 : 2, 2, seed);
        // Studs go on after the panels, at 4 and 36 both ways on a 64-texel face. The step from 36
        // across the wrap to the next 4 is also 32, so they stay evenly spaced when tiled.
        if (Has(name, "studded"))
            for (int y = 4; y < c.Height(); y += 32)
                for (int x = 4; x < c.Width(); x += 32) c.FillRect(x, y, 2, 2, p["Slate"]);
        return;
    }
    // Has to precede the general "grain" test below, since "endgrain" contains that word.
    if (Has(name, "endgrain")) return PaintEndGrain(c, r, seed);
    if (HasAny(name, std::array<std::string_view, 12>{"weatherboard", "cladding", "boards", "planks", "plank", "deck", "timber_yard", "slats", "storage_wood", "crate_pine", "board_underside", "construction"}))
        return PaintPlanks(c, r, darkGap, 4, Has(name, "cladding") || Has(name, "construction") || Has(name, "crate"), seed);
    // PaintCobbles also serves the flagstones and rough stone below. Its last figure before the
    // seed goes from 0.12 for setts through 0.18 for flags and 0.32 for rubble to 0.4 for rough
    // faces.
    if (HasAny(name, std::array<std::string_view, 6>{"sett", "cobble", "rubble_", "lime_rubble", "weathered_rubble", "aged_rubble"}))
        return PaintCobbles(c, r, darkGap, Has(name, "sett") ? 6 : 5, Has(name, "sett") ? 0.12f : 0.32f, seed);
    if (HasAny(name, std::array<std::string_view, 6>{"flags", "flagstone", "slabs", "slab", "battlement", "stone_ceiling"}))
        return PaintCobbles(c, r, darkGap, 3, 0.18f, seed);
    // Fitted stone has dark gaps in place of pale mortar.
    if (HasAny(name, std::array<std::string_view, 10>{"ashlar", "dressed", "fitted", "greystone", "granite", "trim", "stoneband", "tomb", "masonry", "incised"}))
        return PaintAshlar(c, r, Has(name, "fitted") ? darkGap : mortar, 4, seed);
    if (HasAny(name, std::array<std::string_view, 3>{"rough", "pitface", "defensive"}))
        return PaintCobbles(c, r, darkGap, 4, 0.4f, seed);
    // Names starting with "terrain_" that hold this word were already painted by PaintGround, so
    // this serves names without that prefix. The same goes for the grass and litter tests below.
    if (Has(name, "furrows")) return PaintFurrows(c, r, seed);
    if (HasAny(name, std::array<std::string_view, 3>{"meadow_grass", "heath_grass", "straw_grass"}))
        return PaintGrass(c, r, Has(name, "meadow") ? p["Sunlit Grass"] : p["Pale Heath"], 160, seed);
    // The name's ramp colours the stones; the bed beneath them is a fixed darker grey.
    if (HasAny(name, std::array<std::string_view, 4>{"gravel", "scree", "embedded_rubble", "spoil"}))
        return PaintGravel(c, MakeRamp(p, "Wet Stone", "Granite", "Ash Stone"), r, Has(name, "scree") ? 40 : 30, Has(name, "scree") ? 4 : 3, seed);
    if (Has(name, "leaf_litter")) return PaintLitter(c, MakeRamp(p, "Peat", "Dark Loam", "Oak Bark"), MakeRamp(p, "Oak Bark", "Saddle", "Old Brass"), false, seed);
    if (Has(name, "needle")) return PaintLitter(c, MakeRamp(p, "Peat", "Dark Loam", "Oak Bark"), MakeRamp(p, "Worn Leather", "Saddle", "Sandstone"), true, seed);
    if (HasAny(name, std::array<std::string_view, 3>{"sediment", "layers", "calcite_seams"})) return PaintStrata(c, r, seed);
    if (HasAny(name, std::array<std::string_view, 9>{"bedrock", "rock", "outcrop", "cutrock", "earthcut", "mound", "ore", "porous", "smooth_limestone"}))
        return PaintCrackedRock(c, r, Shade(r.dark, 0.6f), Has(name, "smooth") ? 2 : 4, seed);
    if (HasAny(name, std::array<std::string_view, 9>{"hammered", "iron", "copper", "bronze", "brass", "hoop", "fittings", "tool", "bar_material"}))
        return PaintHammered(c, r, seed);
    // Wood that matched no board, panel or floor pattern above gets bare grain. "long_grain"
    // switches the flag off, as rope fibre does.
    if (HasAny(name, std::array<std::string_view, 7>{"grain", "bark", "timber", "oak", "walnut", "pine", "frame_material"}))
        return PaintGrain(c, r, !Has(name, "long_grain"), seed);
    if (HasAny(name, std::array<std::string_view, 6>{"sand", "silt", "soil", "dirt", "path", "mud"})) {
        PaintMottle(c, r, 8, seed, 0.25f);
        // A light line every 8 rows, bent by up to 4 texels. The sine makes one full turn across
        // the width, so the line meets itself at the side edges, and a height that is a multiple
        // of 8 makes it meet at top and bottom.
        if (Has(name, "wind_rippled")) {
            for (int y = 0; y < c.Height(); ++y)
                for (int x = 0; x < c.Width(); ++x)
                    if ((y + static_cast<int>(4.0f * std::sin(x * 6.2832f / c.Width()))) % 8 == 0) c.Set(x, y, r.light);
        }
        // Two ruts, each two texels wide and 32 apart. The columns are fixed for a 64-texel width,
        // where the gap across the wrap is also 32.
        if (Has(name, "rutted")) {
            for (int y = 0; y < c.Height(); ++y)
                for (int dx : {14, 15, 46, 47}) c.Set(dx, y, r.dark);
        }
        return;
    }
    if (HasAny(name, std::array<std::string_view, 4>{"plaster", "render", "lime", "ceramic"})) return PaintMottle(c, r, 6, seed, 0.2f);
    // Last resort, so a name that matches nothing still gets a picture, in the ramp RampFor found
    // or its grey fallback.
    PaintMottle(c, r, 8, seed);
}

}  // namespace

// The door and sarcophagus tests match those in PaintPackTexture; keep them in step, because those
// painters place details by fixed offsets. All sizes are even, as the ground painters need to work
// at half size.
PackTextureSize PackTextureSizeFor(std::string_view name, bool clamp) {
    if (Has(name, "river_water_ripples") || Has(name, "cloud_field")) return {128, 128};
    if (Has(name, "sarcophagus_panel")) return {128, 64};
    if (clamp && Has(name, "door")) return {64, 128};
    return {64, 64};
}

// `clamp` separates single pictures, doors and windows, from surfaces that repeat. A name
// containing "door" without `clamp` is therefore painted as a surface, on a square canvas unless
// another size rule applies.
Canvas PaintPackTexture(std::string_view name, bool clamp, const Palette& palette) {
    const PackTextureSize size = PackTextureSizeFor(name, clamp);
    Canvas c(size.width, size.height, Colour{0, 0, 0, 255});
    // The seed depends on the name alone, so adding or reordering textures leaves the others as
    // they were, while renaming one can change its pattern as well as its colours.
    const uint64_t seed = SeedOf(name);
    // Checked before `clamp`, so the panel is painted the same way whether or not the texture is
    // clamped.
    if (Has(name, "sarcophagus_panel")) {
        PaintSarcophagusPanel(c, palette, seed);
    } else if (clamp && Has(name, "door")) {
        PaintDoor(c, name, palette, seed);
    } else if (clamp) {
        PaintWindow(c, name, palette, seed);
    } else {
        PaintSurface(c, name, palette, seed);
    }
    return c;
}

}  // namespace vantrel::assetgen
