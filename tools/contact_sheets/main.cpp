// contact_sheets: pictures of the generated art as the player sees it,
// reduced to the master palette, for looking the art over.
//
//   contact_sheets RUN_FOLDER OUT_FOLDER
//
// Writes characters_N.png (every set: the eight idle views, then the walk and
// run cycles seen from the side), terrain.png (the six terrain materials
// tiled 4 x 4), decorations_<group>.png (every decoration by group, on grass)
// and sky.png (the sky at 06:00, 12:00, 18:30 and midnight).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "actors/art/character_art_registry.h"
#include "actors/art/character_art_sets.h"
#include "content/catalogue/decoration_asset.h"
#include "content/catalogue/texture_pack_manifest.h"
#include "platform/image/png_image.h"
#include "render/presentation/master_palette.h"
#include "render/sky/sky_sprites.h"
#include "render/sky/sky_state.h"

namespace {

using vantrel::RgbaImage;

// An opaque picture that sprites are blended onto. Its alpha stays 255 because the drawing code
// writes only red, green and blue.
struct Sheet {
    RgbaImage image;
    Sheet(uint32_t w, uint32_t h, std::array<uint8_t, 3> fill) {
        image.width = w;
        image.height = h;
        // The width is widened before multiplying, so the byte count is not computed in 32 bits.
        image.pixels.resize(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i] = fill[0];
            image.pixels[i + 1] = fill[1];
            image.pixels[i + 2] = fill[2];
            image.pixels[i + 3] = 255;
        }
    }
    // Alpha-over of `src` at (x, y), each pixel `scale` x `scale`.
    void Paste(const RgbaImage& src, int x, int y, int scale, float tint = 1.0f) {
        for (uint32_t sy = 0; sy < src.height; ++sy)
            for (uint32_t sx = 0; sx < src.width; ++sx) {
                const uint8_t* p = &src.pixels[(sy * src.width + sx) * 4];
                if (p[3] == 0) continue;
                const float a = p[3] / 255.0f;
                for (int j = 0; j < scale; ++j)
                    for (int i = 0; i < scale; ++i) {
                        const int dx = x + static_cast<int>(sx) * scale + i;
                        const int dy = y + static_cast<int>(sy) * scale + j;
                        // Clips each target pixel, so a sprite may hang over any edge, including
                        // negative positions.
                        if (dx < 0 || dy < 0 || dx >= static_cast<int>(image.width) || dy >= static_cast<int>(image.height)) continue;
                        uint8_t* d = &image.pixels[(static_cast<size_t>(dy) * image.width + static_cast<size_t>(dx)) * 4];
                        // The tint scales the sprite only, not what lies beneath, and the clamp
                        // catches tints above 1. A sprite value of 200 at alpha 128 over 100 gives
                        // 150.
                        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::clamp(p[c] * tint * a + d[c] * (1.0f - a), 0.0f, 255.0f));
                    }
            }
    }
    // Replaces each pixel by its nearest palette colour. This has to follow all drawing, because
    // blending afterwards would create colours outside the palette.
    void Quantise(const vantrel::MasterPalette& palette) {
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            const auto& e = palette.entries[vantrel::NearestPaletteIndex(palette, image.pixels[i], image.pixels[i + 1], image.pixels[i + 2])];
            image.pixels[i] = e.red;
            image.pixels[i + 1] = e.green;
            image.pixels[i + 2] = e.blue;
        }
    }
};

// Returns a single magenta pixel when the file can't be read, so one bad picture shows up on its
// sheet and the remaining sheets are still made.
RgbaImage Load(const std::filesystem::path& path) {
    auto image = vantrel::DecodePngFile(path);
    if (!image) {
        std::fprintf(stderr, "contact_sheets: cannot read %s\n", path.string().c_str());
        return RgbaImage{1, 1, {255, 0, 255, 255}};
    }
    return *image;
}

// Quantises the caller's sheet in place, so a sheet should be complete before it is passed here.
void Save(Sheet& sheet, const vantrel::MasterPalette& palette, const std::filesystem::path& path) {
    sheet.Quantise(palette);
    vantrel::WritePngFile(path, sheet.image);
    std::printf("%s\n", path.string().c_str());
}

void CharacterSheets(const std::filesystem::path& run, const std::filesystem::path& out, const vantrel::MasterPalette& palette) {
    vantrel::CharacterArtRegistry registry;
    registry.Load(run / "characters");
    const auto& sets = vantrel::ShippedCharacterSets();
    const int perSheet = 14;
    const int cell = 100;
    const int columns = 8 + 4 + 4;
    // Splits the sets into sheets of up to 14 rows: 30 sets would give 14, 14 and 2, and the last
    // sheet is only as tall as its rows.
    for (size_t first = 0; first < sets.size(); first += perSheet) {
        const size_t count = std::min<size_t>(perSheet, sets.size() - first);
        Sheet sheet(columns * cell, static_cast<uint32_t>(count) * cell, {86, 110, 72});
        for (size_t k = 0; k < count; ++k) {
            const std::string& name = sets[first + k].name;
            // A set the registry lacks leaves its row empty, so the other rows keep their places.
            if (!registry.Has(name)) continue;
            const vantrel::CharacterAppearance& a = registry.Appearance(name);
            auto put = [&](const std::string& path, int column) {
                const RgbaImage frame = Load(path);
                const int scale = frame.width <= 32 ? 3 : (frame.width >= 96 ? 1 : 1);
                // Stands the frame on the bottom of its cell, so figures of different heights
                // share a ground line. A 32 x 32 frame at scale 3 takes 96 of the 100 pixels,
                // starting 4 down and 2 in.
                const int y = static_cast<int>(k) * cell + cell - static_cast<int>(frame.height) * scale;
                sheet.Paste(frame, column * cell + (cell - static_cast<int>(frame.width) * scale) / 2, y, scale);
            };
            // The first index picks the motion (idle, walk, run), the second the frame and the
            // third the view. Idle shows all eight views of its first frame; the cycles show up to
            // four frames of one view each, so shorter cycles leave cells blank.
            for (int d = 0; d < 8; ++d) put(a.frames[0][0][static_cast<size_t>(d)], d);
            for (size_t f = 0; f < std::min<size_t>(4, a.frames[1].size()); ++f) put(a.frames[1][f][2], 8 + static_cast<int>(f));
            for (size_t f = 0; f < std::min<size_t>(4, a.frames[2].size()); ++f) put(a.frames[2][f][6], 12 + static_cast<int>(f));
        }
        Save(sheet, palette, out / ("characters_" + std::to_string(first / perSheet + 1) + ".png"));
    }
}

void TerrainSheet(const std::filesystem::path& run, const std::filesystem::path& out, const vantrel::MasterPalette& palette) {
    const char* names[6] = {"terrain_pale_river_sand", "terrain_lush_meadow_grass", "terrain_weathered_bedrock",
                            "floors_exterior_stone_sett_road", "terrain_packed_dirt_path", "terrain_cultivated_furrows"};
    // Each material gets a 268-pixel square: a 64-pixel tile repeated four times takes 256, with a
    // margin of 6 on either side.
    Sheet sheet(3 * 268, 2 * 268, {20, 20, 20});
    for (int i = 0; i < 6; ++i) {
        std::string path;
        // Looks the file up by its manifest alias, so the sheet follows the manifest's paths. Both
        // sides are made strings to compare text rather than pointers.
        for (const auto& e : vantrel::TexturePackManifest())
            if (std::string(e.alias) == std::string("pack/") + names[i]) path = e.path;
        const RgbaImage tile = Load(run / path);
        for (int ty = 0; ty < 4; ++ty)
            for (int tx = 0; tx < 4; ++tx)
                sheet.Paste(tile, (i % 3) * 268 + 6 + tx * static_cast<int>(tile.width), (i / 3) * 268 + 6 + ty * static_cast<int>(tile.height), 1);
    }
    Save(sheet, palette, out / "terrain.png");
}

void DecorationSheets(const std::filesystem::path& run, const std::filesystem::path& out, const vantrel::MasterPalette& palette) {
    // Keeps pointers to the catalogue's rows, so these must stay in place until the sheets are
    // drawn. The map also puts the groups in name order.
    std::map<std::string, std::vector<const vantrel::DecorationAsset*>> groups;
    for (const auto& row : vantrel::DecorationCatalogue()) groups[row.category].push_back(&row);
    for (const auto& [group, rows] : groups) {
        const int cell = 136;
        const int columns = 8;
        // Rounds up to whole lines: 17 pictures give (17 + 7) / 8 = 3.
        const int lines = static_cast<int>((rows.size() + columns - 1) / columns);
        Sheet sheet(columns * cell, static_cast<uint32_t>(lines) * cell, {96, 128, 70});
        for (size_t i = 0; i < rows.size(); ++i) {
            const RgbaImage picture = Load(run / rows[i]->texture_path);
            // The largest whole-number scale that fits 128 pixels: a width of 32 gives 4, and 48
            // gives 2. Pictures must be no wider than 128 to get a scale of at least 1.
            const int scale = static_cast<int>(128 / picture.width);
            sheet.Paste(picture, static_cast<int>(i % columns) * cell + 4, static_cast<int>(i / columns) * cell + 4, scale);
        }
        Save(sheet, palette, out / ("decorations_" + group + ".png"));
    }
}

// Draws a square sprite centred at (cx, cy) in panel coordinates, resized to twice halfPixels.
// rgba must hold size x size pixels of four bytes.
void PasteSkySprite(Sheet& sheet, const std::vector<uint8_t>& rgba, int size, float cx, float cy, float halfPixels,
                    const std::array<float, 3>& tint, float alpha, int panelX, int panelW, int panelH) {
    if (alpha < 0.002f) return;
    const int x0 = static_cast<int>(cx - halfPixels);
    const int y0 = static_cast<int>(cy - halfPixels);
    // At least one pixel, so a very small sprite does not vanish or cause a division by zero
    // below.
    const int extent = std::max(1, static_cast<int>(2 * halfPixels));
    for (int j = 0; j < extent; ++j)
        for (int i = 0; i < extent; ++i) {
            const int x = x0 + i;
            const int y = y0 + j;
            // Clips against the panel rather than the sheet, so a sprite at the edge cannot spill
            // into the next view.
            if (x < 0 || y < 0 || x >= panelW || y >= panelH) continue;
            // Picks the nearest source pixel and always stays below size: with size 32 and extent
            // 12, the last step, 11, reads 29.
            const int sx = i * size / extent;
            const int sy = j * size / extent;
            const uint8_t* p = &rgba[(static_cast<size_t>(sy) * size + sx) * 4];
            const float a = p[3] / 255.0f * alpha;
            uint8_t* d = &sheet.image.pixels[(static_cast<size_t>(y) * sheet.image.width + static_cast<size_t>(panelX + x)) * 4];
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::clamp(p[c] * tint[static_cast<size_t>(c)] * a + d[c] * (1 - a), 0.0f, 255.0f));
        }
}

void SkySheet(const std::filesystem::path& run, const std::filesystem::path& out, const vantrel::MasterPalette& palette) {
    // Four 320 x 180 views looking east and a little up, as DrawSky places
    // its sprites, with a pinhole camera of the same 70-degree field of view.
    const int w = 320;
    const int h = 180;
    const std::filesystem::path folder = run / "sky" / "sprites";
    Sheet sheet(4 * w + 3 * 4, h, {0, 0, 0});
    const int hours[4][2] = {{6, 0}, {12, 0}, {18, 30}, {0, 0}};
    // The distance at which half the height spans 35 degrees, about 128.5 pixels. It also scales
    // every sprite size below.
    const float focal = (h / 2.0f) / std::tan(35.0f * 3.14159265f / 180.0f);
    for (int panel = 0; panel < 4; ++panel) {
        vantrel::GameClock clock;
        clock.day = 12;
        // Only the time differs between panels; the day and seed stay the same, so the views can
        // be compared.
        clock.second = static_cast<uint32_t>(hours[panel][0] * 3600 + hours[panel][1] * 60);
        const vantrel::SkyState sky = vantrel::ComputeSkyState(clock, 0x5EED);
        const int px = panel * (w + 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* d = &sheet.image.pixels[(static_cast<size_t>(y) * sheet.image.width + static_cast<size_t>(px + x)) * 4];
                for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::clamp(sky.zenithColour[static_cast<size_t>(c)] * 255.0f, 0.0f, 255.0f));
            }
        // Camera: looking toward +x (east), pitched up 20 degrees.
        const float pitch = 20.0f * 3.14159265f / 180.0f;
        // Turns a direction into panel pixels and returns false, with sx and sy untouched, when it
        // lies behind or almost beside the camera; this also avoids dividing by nearly zero. Level
        // east, (1, 0, 0), lands at sy of about 137, below the middle of 90, because the camera is
        // pitched up.
        auto project = [&](const std::array<float, 3>& dir, float& sx, float& sy) {
            const float fwd = dir[0] * std::cos(pitch) + dir[1] * std::sin(pitch);
            const float up = -dir[0] * std::sin(pitch) + dir[1] * std::cos(pitch);
            const float right = dir[2];
            if (fwd <= 0.05f) return false;
            sx = w / 2.0f + right / fwd * focal;
            sy = h / 2.0f - up / fwd * focal;
            return true;
        };
        const std::array<float, 3> white{1, 1, 1};
        for (int i = 0; i < 360 && sky.starVisibility > 0.001f; ++i) {
            const uint64_t a = vantrel::FinalMix64(sky.worldSeed + 0x73544152ull + 173ull * static_cast<uint64_t>(i));
            const float az = 6.2831853f * vantrel::FinalMixUnit24(a);
            // Choosing the height evenly and deriving the ring radius from it spreads stars evenly
            // over the dome and keeps the direction at unit length.
            const float y = 0.025f + 0.975f * vantrel::FinalMixUnit24(a + 1);
            const float ring = std::sqrt(1 - y * y);
            float sx = 0, sy = 0;
            if (!project({std::cos(az) * ring, y, std::sin(az) * ring}, sx, sy)) continue;
            // Every 29th star comes from sets 9 to 11, which are drawn a quarter larger; the
            // others cycle through sets 0 to 8. Star 29 gives 9 + 2 = 11.
            const int set = i % 29 == 0 ? 9 + i % 3 : i % 9;
            const int size = vantrel::StarSetDefinition(set).size;
            const int frame = static_cast<int>(vantrel::FinalMixUnit24(a + 2) * 8) % 8;
            const auto rgba = vantrel::ReadSkySprite(folder, "star" + std::to_string(set) + "_" + std::to_string(frame), size);
            PasteSkySprite(sheet, rgba, size, sx, sy, 0.026f * focal * (set >= 9 ? 1.25f : 1.0f), white, sky.starVisibility, px, w, h);
        }
        float sx = 0, sy = 0;
        // The height test runs before project, so sx and sy are used only when both succeed. The
        // small negative limit keeps a disc visible while it crosses the horizon. Clouds are drawn
        // afterwards and so pass in front of the sun, moon and stars.
        if (sky.sunDirection[1] > -0.06f && project(sky.sunDirection, sx, sy))
            PasteSkySprite(sheet, vantrel::SunDiscPixels(), 32, sx, sy, 0.065f * focal, white, sky.sunVisibility, px, w, h);
        if (sky.moonDirection[1] > -0.06f && project(sky.moonDirection, sx, sy))
            PasteSkySprite(sheet, vantrel::MoonDiscPixels(), 32, sx, sy, 0.065f * focal, white, sky.moonVisibility, px, w, h);
        for (int i = 0; i < 30; ++i) {
            const uint64_t a = vantrel::FinalMix64(sky.worldSeed + 49421ull + 391ull * static_cast<uint64_t>(i));
            // Each cloud drifts at 0.8 to 1.2 times the common rate, so the clouds spread out over
            // time. Doubles keep the angle accurate when many turns are reduced to one.
            const double drift = std::fmod((0.8 + 0.4 * vantrel::FinalMixUnit24(a + 1)) * 6.283185307 * sky.cloudDriftTurns, 6.283185307);
            const float az = static_cast<float>(drift) + 6.2831853f * vantrel::FinalMixUnit24(a);
            const float y = 0.1f + 0.84f * vantrel::FinalMixUnit24(a + 2);
            const float ring = std::sqrt(1 - y * y);
            if (!project({std::cos(az) * ring, y, std::sin(az) * ring}, sx, sy)) continue;
            // Ten pictures serve thirty clouds; position, speed and size, hashed from the cloud's
            // index, set the copies apart.
            const auto rgba = vantrel::ReadSkySprite(folder, "cloud" + std::to_string(i % 10), 128);
            PasteSkySprite(sheet, rgba, 128, sx, sy, (0.7f + 0.6f * vantrel::FinalMixUnit24(a + 3)) * 0.55f * focal, sky.cloudShade,
                           sky.CloudWeight(i), px, w, h);
        }
    }
    Save(sheet, palette, out / "sky.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: contact_sheets RUN_FOLDER OUT_FOLDER\n");
        // The exit code tells the cases apart: 2 for wrong arguments, 1 for an exception and 0
        // otherwise. A picture that Load replaces with magenta does not change it.
        return 2;
    }
    const std::filesystem::path run = argv[1];
    const std::filesystem::path out = argv[2];
    try {
        // The output folder is made before any sheet is saved into it, and the one palette loaded
        // here serves all of them. An exception in one step skips the steps after it, but files
        // already written stay.
        std::filesystem::create_directories(out);
        const vantrel::MasterPalette palette = vantrel::LoadGimpPalette(run / "data" / "embermoor.gpl");
        CharacterSheets(run, out, palette);
        TerrainSheet(run, out, palette);
        DecorationSheets(run, out, palette);
        SkySheet(run, out, palette);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contact_sheets: %s\n", e.what());
        return 1;
    }
    return 0;
}
