#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "render/resources/texture_atlas.h"

namespace vantrel {

inline constexpr int kCloudSpriteCount = 10;
inline constexpr int kStarSetCount = 12;
inline constexpr int kStarFrames = 8;
inline constexpr int kCloudSpriteSize = 128;
inline constexpr int kSkyDiscSize = 32;

struct StarSet {
    int size;              // square sprite size, pixels
    float minutesPerFrame;  // game minutes per twinkle frame at twinkle speed 1
};

// Sets 0 to 11; any other value throws std::out_of_range.
const StarSet& StarSetDefinition(int set);

// Reads "<folder>/<name>.rgba": raw 8-bit RGBA rows from the top, exactly
// size x size x 4 bytes. A missing, short or over-long file, or anything
// that is no regular file, throws std::runtime_error "Missing sky sprite:
// <name>" without reading more than the expected size.
std::vector<uint8_t> ReadSkySprite(const std::filesystem::path& folder, const std::string& name, int size);

// The generated 32 x 32 discs (radius 14 about 15.5, 15.5; transparent
// outside): the sun warm white, the moon grey with a fixed speckle.
std::vector<uint8_t> SunDiscPixels();
std::vector<uint8_t> MoonDiscPixels();

// The 13 sky textures: 10 clouds, the star atlas, sun, moon. GL names, 0 for
// none. Touched only on the thread of the GL context.
struct SkySprites {
    std::array<GLuint, kCloudSpriteCount> clouds{};
    // The 12 star sets x 8 frames in one texture, so that the night's few
    // hundred stars are one draw and not one per frame drawn.
    GLuint starAtlas = 0;
    std::array<std::array<AtlasRect, kStarFrames>, kStarSetCount> starFrames{};
    GLuint sun = 0;
    GLuint moon = 0;

    // Releases what the set holds, then loads every texture from
    // exeFolder / "sky/sprites"; throws as ReadSkySprite does (textures
    // loaded before the failing file stay in the set).
    void Load(const std::filesystem::path& exeFolder);
    // Load from the running executable's folder.
    void Load();
    void Release();
};

}  // namespace vantrel
