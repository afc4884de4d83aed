/*
 * Turns a font face into GL display lists and uses them to draw and measure byte strings. The face
 * is opened and its family checked before any list is made, and then the three shared sizes are
 * built. Widths and lists come from the same raster, so measured and drawn text agree. Building,
 * drawing and releasing need a current GL context.
 */
#include "render/text/bitmap_font.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/font/font_face.h"

namespace vantrel {

namespace {

UiFonts g_uiFonts;

}  // namespace

UiFonts& TheUiFonts() { return g_uiFonts; }

// Overwrites listBase without deleting earlier lists, so a font that is already built must go
// through DeleteBitmapFont first.
void CreateBitmapFont(BitmapFont& font, const FontFace& face, int32_t pixelHeight) {
    const RasterFont raster = face.Render(pixelHeight);
    for (size_t code = 0; code < 256; ++code) font.widths[code] = raster.glyphs[code].advance;

    font.listBase = glGenLists(256);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Glyph rows are packed without padding to four bytes; GL's default alignment of 4 would skew
    // narrow glyphs. The push and pop around the loop restore the caller's settings.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    std::vector<uint8_t> bottomFirst;
    for (GLuint code = 0; code < 256; ++code) {
        const GlyphBitmap& glyph = raster.glyphs[code];
        // GL bitmaps run bottom row first.
        bottomFirst.assign(glyph.bits.size(), 0);
        for (int32_t row = 0; row < glyph.rows; ++row) {
            std::copy_n(glyph.bits.begin() + static_cast<std::ptrdiff_t>(row * glyph.pitch), glyph.pitch,
                        bottomFirst.begin() + static_cast<std::ptrdiff_t>((glyph.rows - 1 - row) * glyph.pitch));
        }
        glNewList(font.listBase + code, GL_COMPILE);
        // The origin puts the baseline inside the bitmap: 9 rows with top 7 give 2, so two rows
        // hang below it. An empty glyph still advances the raster position.
        glBitmap(glyph.width, glyph.rows, static_cast<GLfloat>(-glyph.left),
                 static_cast<GLfloat>(glyph.rows - glyph.top), static_cast<GLfloat>(glyph.advance), 0.0f,
                 bottomFirst.empty() ? nullptr : bottomFirst.data());
        glEndList();
    }
    glPopClientAttrib();
}

void DeleteBitmapFont(BitmapFont& font) {
    if (font.listBase != 0) glDeleteLists(font.listBase, 256);
    font.listBase = 0;
}

bool LoadUiFonts(const std::filesystem::path& executableFolder, std::string& error) {
    std::string openError;
    const std::unique_ptr<FontFace> face = FontFace::Open(executableFolder / "font" / "alagard.ttf", openError);
    if (!face) {
        error = "Required font/alagard.ttf could not be loaded.";
        return false;
    }
    if (face->FamilyName() != "Alagard") {
        error = "Alagard font selection failed.";
        return false;
    }
    UiFonts& fonts = TheUiFonts();
    CreateBitmapFont(fonts.small, *face, 9);
    CreateBitmapFont(fonts.medium, *face, 13);
    CreateBitmapFont(fonts.large, *face, 16);
    return true;
}

void ReleaseUiFonts() {
    UiFonts& fonts = TheUiFonts();
    DeleteBitmapFont(fonts.medium);
    DeleteBitmapFont(fonts.large);
    DeleteBitmapFont(fonts.small);
}

int32_t TextWidth(const BitmapFont& font, std::string_view text) {
    int32_t width = 0;
    // Without the cast, codes above 127 could be negative where char is signed and index outside
    // the table.
    for (char c : text) width += font.widths[static_cast<unsigned char>(c)];
    return width;
}

void DrawBitmapText(const BitmapFont& font, float x, float y, float r, float g, float b, std::string_view text) {
    glColor3f(r, g, b);
    // GL latches the current colour when the raster position is set, so the colour call must come
    // first.
    glRasterPos2f(x, y);
    glListBase(font.listBase);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}

}  // namespace vantrel
