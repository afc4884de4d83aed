// Writes the height map of a seed and macro version as a PNG in the world-map
// colours, so anyone can look at a continent. With --water, river and lake
// surfaces are painted over the ground in the world map's water colour. With
// --sites, the civilisation layout is built and its roads (major dark and
// wide, minor light) and sites (cities, castles, villages, institutions and
// harbours, each in its own colour) are drawn on top.
#include <algorithm>
#include <array>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "worldgen/civilisation/world_sites.h"
#include "worldgen/map/world_map_colours.h"
#include "worldgen/terrain/macro_world.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

// Returns the exit status for a bad command line, so main can leave with return Usage(); failures
// while building or writing give 1 instead.
int Usage() {
    std::fprintf(stderr, "usage: heightmap_png SEED VERSION OUT.png [--water] [--sites]\n"
                         "  SEED     64-bit world seed (decimal or 0x hex)\n"
                         "  VERSION  macro world version, 1 to 5\n");
    return 2;
}

// Pixels of the 2048 x 2048 picture, one per height sample.
struct Canvas {
    // Borrowed, not owned: the vector must outlive the canvas and already hold three bytes for
    // each sample, since Put writes in place and never resizes.
    std::vector<uint8_t>& pixels;

    // Serves for rows as well as columns because the map is square. World 0 lands on 1023.5, and
    // the edges at minus and plus half of kMacroMapSize land on 0 and 2047.
    static double Column(double worldX) { return (worldX / vantrel::kMacroMapSize + 0.5) * 2047.0; }

    // Drops pixels outside the picture, so Dot and Line can run over the border without clipping
    // first.
    void Put(int c, int r, Rgb rgb) {
        if (c < 0 || r < 0 || c >= vantrel::kMacroSamples || r >= vantrel::kMacroSamples) return;
        uint8_t* px = &pixels[(static_cast<size_t>(r) * vantrel::kMacroSamples + static_cast<size_t>(c)) * 3];
        px[0] = rgb[0];
        px[1] = rgb[1];
        px[2] = rgb[2];
    }

    // Paints a square of 2 * half + 1 pixels a side: half 0 is a single pixel, half 8 is 17 by 17.
    void Dot(double c, double r, int half, Rgb rgb) {
        const int ci = static_cast<int>(std::lround(c));
        const int ri = static_cast<int>(std::lround(r));
        for (int dr = -half; dr <= half; ++dr) {
            for (int dc = -half; dc <= half; ++dc) Put(ci + dc, ri + dr, rgb);
        }
    }

    void Line(const vantrel::WorldPosition& a, const vantrel::WorldPosition& b, int half, Rgb rgb) {
        const double c0 = Column(a.WorldX());
        const double r0 = Column(a.WorldZ());
        const double c1 = Column(b.WorldX());
        const double r1 = Column(b.WorldZ());
        // One step per pixel along the longer axis leaves no gaps: from (10, 10) to (14, 12) it
        // takes 4 steps and 5 dots, the row moving by 0.5 each time. The minimum of 1 avoids
        // dividing by zero when both ends coincide.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(c1 - c0), std::fabs(r1 - r0)))));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            Dot(c0 + (c1 - c0) * t, r0 + (r1 - r0) * t, half, rgb);
        }
    }
};

void DrawLayout(const vantrel::WorldSites& layout, Canvas& canvas) {
    using vantrel::WorldSiteKind;
    for (int pass = 0; pass < 2; ++pass) {  // minor roads first, majors over them
        for (const vantrel::Road& road : layout.roads) {
            if (road.major != (pass == 1)) continue;
            // Starting at 1 pairs each point with the one before it, so a road with fewer than two
            // points draws nothing.
            for (size_t i = 1; i < road.points.size(); ++i) {
                canvas.Line(road.points[i - 1], road.points[i], road.major ? 1 : 0,
                            road.major ? Rgb{70, 40, 20} : Rgb{225, 200, 150});
            }
        }
    }
    for (const vantrel::WorldSite& site : layout.sites) {
        Rgb rgb{255, 255, 255};
        // Villages keep this size; the other kinds set their own.
        int half = 3;
        switch (site.kind) {
            case WorldSiteKind::City: rgb = {220, 20, 20}; half = 8; break;
            case WorldSiteKind::Castle: rgb = {90, 20, 120}; half = 5; break;
            case WorldSiteKind::Village: rgb = site.harbourSide != 0 ? Rgb{20, 60, 220} : Rgb{250, 230, 30}; break;
            default: rgb = {255, 140, 0}; half = 4; break;
        }
        const double c = Canvas::Column(site.position.WorldX());
        const double r = Canvas::Column(site.position.WorldZ());
        // The black square is one pixel larger on each side and goes down first, leaving an
        // outline that sets the site off from roads and terrain.
        canvas.Dot(c, r, half + 1, {0, 0, 0});
        canvas.Dot(c, r, half, rgb);
    }
}

// Accepts the text only if all of it is a number, and leaves out untouched on failure. Base 0 lets
// the prefix choose the base, so 0x10 reads as 16.
bool ParseU64(const char* text, uint64_t& out) {
    // strtoull sets errno on overflow but never clears it, so an old value would look like a
    // failure here.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 0);
    // The sign test is needed because strtoull accepts a minus and wraps the result: -1 would
    // become the largest 64-bit value.
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-') return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantrel;
    if (argc < 4 || argc > 6) return Usage();
    uint64_t seed = 0;
    uint64_t version = 0;
    // The upper bound on version keeps the later casts to 32-bit types exact.
    if (!ParseU64(argv[1], seed) || !ParseU64(argv[2], version) || version > 100) return Usage();
    bool water = false;
    bool sites = false;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--water") {
            water = true;
        } else if (option == "--sites") {
            sites = true;
        } else {
            return Usage();
        }
    }

    try {
        const MacroWorld world(seed, static_cast<int32_t>(version), false);
        std::vector<uint8_t> pixels(static_cast<size_t>(kMacroSamples) * kMacroSamples * 3);
        for (int r = 0; r < kMacroSamples; ++r) {
            for (int c = 0; c < kMacroSamples; ++c) {
                const float h = world.HeightSample(r, c);
                auto rgb = HeightRampColour(h);
                const MacroLandform* landform = world.Landform();
                if (water && landform != nullptr) {
                    // The inverse of Canvas::Column, so water lines up with the roads and sites
                    // drawn later.
                    const WorldPosition p = WorldPosition::FromWorldXZ((c / 2047.0 - 0.5) * kMacroMapSize,
                                                                       (r / 2047.0 - 0.5) * kMacroMapSize);
                    const float level = std::max(landform->RiverLevelAt(p, 0.0f), landform->LakeLevelAt(p, 0.0f));
                    // Where river and lake overlap the higher surface counts, and ground level
                    // with or above it keeps its own colour.
                    if (HasWater(level) && h < level) rgb = {38, 122, 166};
                }
                uint8_t* px = &pixels[(static_cast<size_t>(r) * kMacroSamples + c) * 3];
                px[0] = rgb[0];
                px[1] = rgb[1];
                px[2] = rgb[2];
            }
        }
        // Runs after the whole ground is coloured, since the pixel loop would otherwise paint over
        // the layout.
        if (sites) {
            const WorldSites layout(world, CivilisationCounts{20, 6});
            Canvas canvas{pixels};
            DrawLayout(layout, canvas);
            std::printf("%s: %zu sites, %zu roads\n", layout.name.c_str(), layout.sites.size(), layout.roads.size());
        }
        // The last argument is the bytes per row; rows are packed without padding. A zero result
        // means the write failed.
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
