// GIMP palette files.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "render/presentation/master_palette.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const MasterPalette palette =
            ParseGimpPalette(std::string_view(reinterpret_cast<const char*>(data), size), "master.gpl");
        // A palette that parses needs at least one entry, and its distinct count lies between 1
        // and the number of entries; refusal has to come as a std::runtime_error, since other
        // exceptions escape.
        if (palette.entries.empty() || palette.distinctCount == 0 || palette.distinctCount > palette.entries.size()) {
            __builtin_trap();
        }
        NearestPaletteIndex(palette, data[0 % size], 0, 255);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
