#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

class FontFace;

// Text as GL bitmaps: display list `listBase + code` draws character `code`
// (0 to 255, Windows-1252) at the raster position, which is the baseline
// start, and advances the raster position by widths[code] pixels.
struct BitmapFont {
    GLuint listBase = 0;  // 0 = not built
    std::array<int32_t, 256> widths{};
};

// The game's three text sizes, built at start-up from font/alagard.ttf.
struct UiFonts {
    BitmapFont small;   // 9 px: menu-space texts and world labels
    BitmapFont medium;  // 13 px: HUD, list buttons, wrapped texts; every width measurement
    BitmapFont large;   // 16 px: titles
};

// The process-wide fonts (list bases 0 until LoadUiFonts succeeds).
UiFonts& TheUiFonts();

// Renders codes 0 to 255 of `face` at `pixelHeight` (em height, monochrome),
// stores their advance widths and compiles 256 display lists of them.
void CreateBitmapFont(BitmapFont& font, const FontFace& face, int32_t pixelHeight);

// Deletes the font's 256 lists when it has any, and sets the base to 0.
void DeleteBitmapFont(BitmapFont& font);

// Builds the three fonts from <executableFolder>/font/alagard.ttf. False with
// the player-facing message in `error` ("Required font/alagard.ttf could not
// be loaded." or "Alagard font selection failed." when the file's family is
// not "Alagard"); then no font is built.
bool LoadUiFonts(const std::filesystem::path& executableFolder, std::string& error);

// Deletes the 13 px and 16 px lists, then the 9 px lists.
void ReleaseUiFonts();

// Sum of the widths of the text's bytes.
int32_t TextWidth(const BitmapFont& font, std::string_view text);

// Sets the colour and the raster position (the baseline start) and draws the
// text's bytes through the font's lists.
void DrawBitmapText(const BitmapFont& font, float x, float y, float r, float g, float b, std::string_view text);

}  // namespace vantrel
