#pragma once

#include <map>
#include <string>
#include <string_view>

#include "render/presentation/master_palette.h"
#include "tools/assetgen/canvas.h"

namespace vantrel::assetgen {

// The game's master palette by colour name ("Oak Bark", "Sky", ...). The art
// is drawn in these colours so that it survives the quantising unchanged.
class Palette {
public:
    explicit Palette(const MasterPalette& palette);
    // Throws std::out_of_range naming the colour when the palette lacks it.
    Colour operator[](std::string_view name) const;

private:
    std::map<std::string, Colour, std::less<>> byName_;
};

// Three tones of one material: shadow, body, highlight.
struct Ramp {
    Colour dark;
    Colour mid;
    Colour light;
    Colour Tone(int i) const { return i <= 0 ? dark : (i == 1 ? mid : light); }
};

inline Ramp MakeRamp(const Palette& p, std::string_view dark, std::string_view mid, std::string_view light) {
    return {p[dark], p[mid], p[light]};
}

}  // namespace vantrel::assetgen
