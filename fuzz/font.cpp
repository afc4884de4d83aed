// The game's font file on any bytes: opening either refuses it with a reason
// or gives a face whose every character 0 to 255 renders at the three sizes
// the game draws with, each bitmap within its own bits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/memory_file.h"
#include "platform/font/font_face.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    if (!file.Hold(data, size)) return 0;
    std::string error;
    const std::unique_ptr<FontFace> face = FontFace::Open(file.Path(), error);
    if (!face) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    (void)face->FamilyName();
    for (int32_t height : {9, 13, 16}) {
        const RasterFont font = face->Render(height);
        for (const GlyphBitmap& glyph : font.glyphs) {
            if (glyph.width < 0 || glyph.rows < 0 || glyph.pitch < 0) __builtin_trap();
            if (glyph.bits.size() < static_cast<size_t>(glyph.rows) * static_cast<size_t>(glyph.pitch)) __builtin_trap();
            if (glyph.width > glyph.pitch * 8) __builtin_trap();
        }
    }
    return 0;
}
