/*
 * Turns a font file into one-bit glyph bitmaps with FreeType, one for each of 256 byte codes. Open
 * reads the file into memory and builds the face on those bytes, so buffer, library and face are
 * kept in one object. Render sets the size on that face, then takes each code through lookup,
 * loading, a size check and rasterising, and copies the rows out. The face has a single glyph slot
 * that each load overwrites, so Render calls on one object must not overlap.
 */
#include "platform/font/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstring>

#include "platform/fs/read_file.h"

namespace vantrel {

namespace {

// 0x80 to 0x9F of Windows-1252; every other byte is its own code point.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

uint32_t Windows1252ToUnicode(uint8_t code) {
    // 0x80 takes entry 0, 0x20AC, and 0x9F takes entry 31, 0x0178; a byte such as 0x41 passes
    // through unchanged.
    if (code >= 0x80 && code <= 0x9F) return kHighControls[code - 0x80];
    return code;
}

std::unique_ptr<FontFace> FontFace::Open(const std::filesystem::path& path, std::string& error) {
    // Read here rather than by FreeType, which would block on a pipe.
    FileReadResult file = ReadRegularFile(path, kFileByteLimit);
    if (file.status != FileReadStatus::kOk) {
        error = "Cannot open font " + path.string();
        return nullptr;
    }
    // Held on the heap so that the bytes keep their address when ownership moves into the
    // FontFace; the face keeps pointing at them.
    auto bytes = std::make_unique<std::string>(std::move(file.bytes));
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType could not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes->data()),
                           static_cast<FT_Long>(bytes->size()), 0, &face) != 0) {
        error = "Cannot open font " + path.string();
        FT_Done_FreeType(library);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
        error = "Not a scalable font: " + path.string();
        // The face belongs to the library, so it is released first.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    return std::unique_ptr<FontFace>(new FontFace(library, face, std::move(bytes)));
}

FontFace::~FontFace() {
    // bytes_ is destroyed only after this body has run, so the face is gone before its data.
    FT_Done_Face(static_cast<FT_Face>(face_));
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::string FontFace::FamilyName() const {
    const char* name = static_cast<FT_Face>(face_)->family_name;
    return name != nullptr ? std::string(name) : std::string();
}

namespace {

// Far more room than any glyph of the game's sizes needs.
bool GlyphFits(FT_GlyphSlot slot, int32_t pixelHeight) {
    // In pixels: a height of 16 allows 8 * 16 + 64 = 192 each way.
    const double limit = 8.0 * pixelHeight + 64.0;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) return slot->bitmap.width <= limit && slot->bitmap.rows <= limit;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_BBox box;
    // The control box encloses the outline's control points, so it is never smaller than the shape
    // and is cheap to get. Its units are 1/64 pixel: 640 of them are 10 pixels.
    FT_Outline_Get_CBox(&slot->outline, &box);
    return (static_cast<double>(box.xMax) - static_cast<double>(box.xMin)) / 64.0 <= limit &&
           (static_cast<double>(box.yMax) - static_cast<double>(box.yMin)) / 64.0 <= limit;
}

}  // namespace

RasterFont FontFace::Render(int32_t pixelHeight) const {
    auto* face = static_cast<FT_Face>(face_);
    RasterFont font;
    font.pixelHeight = pixelHeight;
    // A refused height returns 256 empty glyphs, still labelled with the height asked for.
    if (pixelHeight <= 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) return font;

    for (int code = 0; code < 256; ++code) {
        GlyphBitmap& glyph = font.glyphs[static_cast<size_t>(code)];
        const FT_UInt index = FT_Get_Char_Index(face, Windows1252ToUnicode(static_cast<uint8_t>(code)));
        // A skipped code keeps its default glyph, with no pixels and no advance, and the others
        // still render.
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        // Measured before it is rendered: a broken font can give a glyph
        // thousands of pixels wide, which would take seconds and gigabytes.
        if (!GlyphFits(slot, pixelHeight)) continue;
        // A strike already stored as a one-bit bitmap is used as it is; anything else is
        // rasterised to one bit here.
        if ((slot->format != FT_GLYPH_FORMAT_BITMAP || slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) &&
            FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
            continue;
        }
        // The advance is in 1/64 pixel and is rounded to the nearest whole one: 420 is about 6.56,
        // and (420 + 32) >> 6 gives 7.
        glyph.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int32_t>(slot->bitmap.width);
        glyph.rows = static_cast<int32_t>(slot->bitmap.rows);
        // Whole bytes per row: a width of 10 needs 2. FreeType's rows may be padded wider, which
        // is why they are copied one by one below.
        glyph.pitch = (glyph.width + 7) / 8;
        glyph.bits.assign(static_cast<size_t>(glyph.pitch) * static_cast<size_t>(glyph.rows), 0);
        const int sourcePitch = slot->bitmap.pitch;
        for (int32_t row = 0; row < glyph.rows; ++row) {
            // A negative pitch means FreeType stored the rows bottom first.
            const unsigned char* source = sourcePitch >= 0
                                              ? slot->bitmap.buffer + row * sourcePitch
                                              : slot->bitmap.buffer + (glyph.rows - 1 - row) * -sourcePitch;
            std::memcpy(glyph.bits.data() + static_cast<size_t>(row * glyph.pitch), source,
                        static_cast<size_t>(glyph.pitch));
        }
    }
    return font;
}

}  // namespace vantrel
