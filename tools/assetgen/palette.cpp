/*
 * Looks up colours by name from a master palette, whose entry names are trimmed once at
 * construction.
 */
#include "tools/assetgen/palette.h"

#include <stdexcept>

namespace vantrel::assetgen {

Palette::Palette(const MasterPalette& palette) {
    for (const PaletteEntry& e : palette.entries) {
        const size_t first = e.name.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const size_t last = e.name.find_last_not_of(" \t\r");
        // emplace keeps the existing entry, so when two names match after trimming, the first one
        // in the palette wins.
        byName_.emplace(e.name.substr(first, last - first + 1), Colour{e.red, e.green, e.blue, 255});
    }
}

Colour Palette::operator[](std::string_view name) const {
    const auto it = byName_.find(name);
    if (it == byName_.end()) throw std::out_of_range("Palette has no colour named " + std::string(name));
    return it->second;
}

}  // namespace vantrel::assetgen
