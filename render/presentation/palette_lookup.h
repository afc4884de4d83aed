#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/presentation/master_palette.h"

namespace vantrel {

// The side of the colour cube the quantiser's lookup covers: every 8-bit
// red, green and blue value.
inline constexpr size_t kPaletteCubeSide = 256;

// Palettes of more entries than one byte can index keep the searching
// quantiser.
inline constexpr size_t kPaletteLookupMaxEntries = 256;

// The palette index every 8-bit colour quantises to, exactly as
// NearestPaletteIndex answers it (least squared distance, first entry on
// ties), laid out red fastest, then green, then blue:
// cube[r + 256 g + 65536 b]. Empty for an empty palette or one of more than
// kPaletteLookupMaxEntries entries.
std::vector<uint8_t> BuildNearestIndexCube(const MasterPalette& palette);

}  // namespace vantrel
