// Writes the height map of a seed and macro version as a PNG in the world-map
// colours, so anyone can look at a continent. With --water, river and lake
// surfaces are painted over the ground in the world map's water colour.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "worldgen/macro_world.h"
#include "worldgen/world_map_colours.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: heightmap_png SEED VERSION OUT.png [--water]\n"
                         "  SEED     64-bit world seed (decimal or 0x hex)\n"
                         "  VERSION  macro world version, 1 to 5\n");
    return 2;
}

bool ParseU64(const char* text, uint64_t& out) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-') return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantrel;
    if (argc < 4 || argc > 5) return Usage();
    uint64_t seed = 0;
    uint64_t version = 0;
    if (!ParseU64(argv[1], seed) || !ParseU64(argv[2], version) || version > 100) return Usage();
    const bool water = argc == 5 && std::string(argv[4]) == "--water";
    if (argc == 5 && !water) return Usage();

    try {
        const MacroWorld world(seed, static_cast<int32_t>(version), false);
        std::vector<uint8_t> pixels(static_cast<size_t>(kMacroSamples) * kMacroSamples * 3);
        for (int r = 0; r < kMacroSamples; ++r) {
            for (int c = 0; c < kMacroSamples; ++c) {
                const float h = world.HeightSample(r, c);
                auto rgb = HeightRampColour(h);
                const MacroLandform* landform = world.Landform();
                if (water && landform != nullptr) {
                    const WorldPosition p = WorldPosition::FromWorldXZ((c / 2047.0 - 0.5) * kMacroMapSize,
                                                                       (r / 2047.0 - 0.5) * kMacroMapSize);
                    const float level = std::max(landform->RiverLevelAt(p, 0.0f), landform->LakeLevelAt(p, 0.0f));
                    if (HasWater(level) && h < level) rgb = {38, 122, 166};
                }
                uint8_t* px = &pixels[(static_cast<size_t>(r) * kMacroSamples + c) * 3];
                px[0] = rgb[0];
                px[1] = rgb[1];
                px[2] = rgb[2];
            }
        }
        if (!stbi_write_png(argv[3], kMacroSamples, kMacroSamples, 3, pixels.data(), kMacroSamples * 3)) {
            std::fprintf(stderr, "heightmap_png: could not write %s\n", argv[3]);
            return 1;
        }
        std::printf("%s: seed %llu version %d, %zu river segments, %zu lakes\n", argv[3],
                    static_cast<unsigned long long>(seed), static_cast<int>(version),
                    world.Landform() ? world.Landform()->RiverSegments().size() : 0,
                    world.Landform() ? world.Landform()->Lakes().size() : 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "heightmap_png: %s\n", e.what());
        return 1;
    }
    return 0;
}
