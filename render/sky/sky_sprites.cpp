/*
 * Creates the GL textures the sky is painted with. Cloud and star pixels are read from raw RGBA
 * files, while the two discs are computed in memory. Star frames are gathered first and packed
 * into one atlas, and starFrames keeps their rectangles by set and frame. Loading begins with a
 * release, so it can be repeated, and both steps need a current GL context.
 */
#include "render/sky/sky_sprites.h"

#include <stdexcept>

#include "platform/fs/executable_folder.h"
#include "platform/fs/read_file.h"

namespace vantrel {

namespace {

constexpr std::array<StarSet, kStarSetCount> kStarSets{{
    {16, 0.26f}, {16, 0.28f}, {16, 0.30f}, {16, 0.24f},
    {16, 0.26f}, {16, 0.28f}, {16, 0.30f}, {16, 0.24f},
    {16, 0.26f}, {32, 0.28f}, {32, 0.30f}, {32, 0.24f},
}};

GLuint UploadSkyTexture(int width, int height, const std::vector<uint8_t>& pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded, so the filter must be one without mipmaps; with GL's default
    // minifying filter the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

// The centre 15.5 lies midway between pixels 0 and 31, and 196 is 14 squared. In row 15, x = 2
// gives 182.25 + 0.25 and is inside, x = 1 gives 210.25 + 0.25 and is not.
bool OnDisc(int x, int y) {
    const float dx = x - 15.5f;
    const float dy = y - 15.5f;
    return dx * dx + dy * dy <= 196.0f;
}

void DeleteTexture(GLuint& name) {
    if (name != 0) glDeleteTextures(1, &name);
    name = 0;
}

}  // namespace

const StarSet& StarSetDefinition(int set) {
    if (set < 0 || set >= kStarSetCount) throw std::out_of_range("Unknown star set " + std::to_string(set));
    return kStarSets[static_cast<size_t>(set)];
}

std::vector<uint8_t> ReadSkySprite(const std::filesystem::path& folder, const std::string& name, int size) {
    // The size is known, so nothing longer is ever read, and a pipe or a
    // device in a sprite's place is refused without waiting on it.
    const std::size_t expected = static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u;
    const FileReadResult file = ReadRegularFile(folder / (name + ".rgba"), expected);
    // The size test also catches a short file that was read without error; uploading it would make
    // GL read past the end of the pixels.
    if (file.status != FileReadStatus::kOk || file.bytes.size() != expected)
        throw std::runtime_error("Missing sky sprite: " + name);
    return std::vector<uint8_t>(file.bytes.begin(), file.bytes.end());
}

std::vector<uint8_t> SunDiscPixels() {
    std::vector<uint8_t> px(kSkyDiscSize * kSkyDiscSize * 4, 0);
    for (int y = 0; y < kSkyDiscSize; ++y)
        for (int x = 0; x < kSkyDiscSize; ++x) {
            if (!OnDisc(x, y)) continue;
            uint8_t* p = &px[static_cast<size_t>((y * kSkyDiscSize + x) * 4)];
            p[0] = 246, p[1] = 231, p[2] = 176, p[3] = 255;
        }
    return px;
}

std::vector<uint8_t> MoonDiscPixels() {
    std::vector<uint8_t> px(kSkyDiscSize * kSkyDiscSize * 4, 0);
    for (int y = 0; y < kSkyDiscSize; ++y)
        for (int x = 0; x < kSkyDiscSize; ++x) {
            if (!OnDisc(x, y)) continue;
            // The speckle depends on position alone, so it is the same on every run: at y = 15, x
            // = 17 gives 326 % 19 = 3 and the darker grey, x = 16 gives 9 and the lighter.
            const uint8_t g = (7 * y + 13 * x) % 19 < 4 ? 181 : 218;
            uint8_t* p = &px[static_cast<size_t>((y * kSkyDiscSize + x) * 4)];
            p[0] = g, p[1] = g, p[2] = static_cast<uint8_t>(g - 6), p[3] = 255;
        }
    return px;
}

void SkySprites::Load(const std::filesystem::path& exeFolder) {
    // Without this, a second load would overwrite the old texture names and leak them.
    Release();
    const std::filesystem::path folder = exeFolder / "sky" / "sprites";
    for (int i = 0; i < kCloudSpriteCount; ++i) {
        const std::vector<uint8_t> pixels = ReadSkySprite(folder, "cloud" + std::to_string(i), kCloudSpriteSize);
        clouds[static_cast<size_t>(i)] = UploadSkyTexture(kCloudSpriteSize, kCloudSpriteSize, pixels);
    }
    std::vector<AtlasPicture> frames;
    for (int j = 0; j < kStarSetCount; ++j) {
        const int size = kStarSets[static_cast<size_t>(j)].size;
        for (int k = 0; k < kStarFrames; ++k) {
            frames.push_back({size, size, ReadSkySprite(folder, "star" + std::to_string(j) + "_" + std::to_string(k), size)});
        }
    }
    const PackedAtlas atlas = PackAtlas(frames);
    // Undoes the push order above, set by set with eight frames each: rectangle 19 belongs to set
    // 2, frame 3. It relies on the atlas returning its rectangles in input order.
    for (size_t i = 0; i < atlas.rects.size(); ++i) starFrames[i / kStarFrames][i % kStarFrames] = atlas.rects[i];
    starAtlas = UploadSkyTexture(atlas.width, atlas.height, atlas.rgba);
    sun = UploadSkyTexture(kSkyDiscSize, kSkyDiscSize, SunDiscPixels());
    moon = UploadSkyTexture(kSkyDiscSize, kSkyDiscSize, MoonDiscPixels());
}

void SkySprites::Load() { Load(ExecutableFolder()); }

void SkySprites::Release() {
    for (GLuint& c : clouds) DeleteTexture(c);
    DeleteTexture(starAtlas);
    starFrames = {};
    DeleteTexture(sun);
    DeleteTexture(moon);
}

}  // namespace vantrel
