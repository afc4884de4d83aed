// Draws the resident tiles around one tile from above: terrain textures as
// the streamer and the render resources make them, water surfaces over
// them, through the palette presentation, and saves the window as a PNG.
//   terrain_snapshot OUT.png [SEED] [X,Z]
// The run folder (generated art, data/) is the build's unless
// VANTREL_RUN_DIR is set.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "core/definitions/object_definitions.h"
#include "core/world/world.h"
#include "platform/image/png_image.h"
#include "platform/window/gl_window.h"
#include "render/presentation/back_buffer_readback.h"
#include "render/presentation/palette_presenter.h"
#include "render/resources/render_resources.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "streaming/streamer/tile_streamer.h"
#include "streaming/water/tile_water.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace {

using namespace vantrel;

// The projection in DrawTiles spans 640 x 360 units, so this size gives 2 pixels to a unit and 256
// pixels to a tile. Changing the shape of one without the other would stretch the picture.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The first settlement with water within a tile of its centre.
TileCoord WaterfrontTile(const MacroWorld& macro, const WorldSites& sites, const SettlementWorld& settlements) {
    for (const Settlement& s : settlements.settlements) {
        const TileCoord c = s.centre.Tile();
        for (int64_t dz = -1; dz <= 1; ++dz) {
            for (int64_t dx = -1; dx <= 1; ++dx) {
                // A water surface is built for each of the nine tiles just to see whether it is
                // empty. The tile returned is the settlement's own and not the one with water, so
                // the settlement stays in the middle of the picture.
                if (!BuildTileWaterSurface(macro, &sites, {c.x + dx, c.z + dz}).empty()) return c;
            }
        }
    }
    // With no water near any settlement, the first settlement is shown; with no settlements at
    // all, the default tile.
    return settlements.settlements.empty() ? TileCoord{} : settlements.settlements.front().centre.Tile();
}

// Draws in three passes: ground quads, water over them, then plant marks. It needs a current GL
// context and the streamer's tiles already loaded, since it draws only what is resident.
void DrawTiles(const TileStreamer& streamer, TileCoord centre) {
    RenderResources& resources = TheRenderResources();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 640 x 360 units around the centre tile's centre; -z (north) up.
    glOrtho(-320.0, 320.0, -180.0, 180.0, -2000.0, 2000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Turns the ground plane to face the viewer: a point (x, y, z) becomes (x, -z, y), so z = -64
    // lands at the upper side of the screen and height turns into depth.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    // Everything in this view is layered by drawing order alone, so the depth test is not wanted.
    glDisable(GL_DEPTH_TEST);
    // Seen from above, the quads below run clockwise on the screen, which GL's default rule takes
    // for back faces; culling would drop them.
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (const auto& [tile, resident] : streamer.ResidentTiles()) {
        // The tile numbers are subtracted as integers before the conversion, so a tile far from
        // the world's origin loses no precision. The eastern neighbour gets ox = 128 and its quad
        // runs from 64 to 192, meeting the centre tile's edge at 64.
        const float ox = static_cast<float>(tile.x - centre.x) * 128.0f;
        const float oz = static_cast<float>(tile.z - centre.z) * 128.0f;
        // Must come before glBegin, because textures can't be bound between glBegin and glEnd.
        // That is why each tile opens a batch of its own.
        glBindTexture(GL_TEXTURE_2D, resources.TileTexture(*streamer.Macro(), tile));
        glBegin(GL_QUADS);
        // Texture row 0 belongs to the tile's northern edge: v grows with z, as u does with x.
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(ox - 64.0f, 0.0f, oz - 64.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(ox + 64.0f, 0.0f, oz - 64.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(ox + 64.0f, 0.0f, oz + 64.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(ox - 64.0f, 0.0f, oz + 64.0f);
        glEnd();
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, resources.TextureByName("ocean0"));
    // An alpha below 1 keeps the ground visible through the water. The colour stays set for every
    // water tile in the loop.
    glColor4f(0.55f, 0.7f, 0.95f, 0.7f);
    for (const auto& [tile, resident] : streamer.ResidentTiles()) {
        if (resident.water.surfaceTriangles.empty()) continue;
        // The list holds the surface relative to its own tile, so the tile's offset is applied as
        // a matrix. Push and pop keep the offsets from adding up from one tile to the next.
        glPushMatrix();
        glTranslatef(static_cast<float>(tile.x - centre.x) * 128.0f, 0.0f, static_cast<float>(tile.z - centre.z) * 128.0f);
        glCallList(resources.WaterSurfaceList(tile, resident.water.surfaceTriangles));
        glPopMatrix();
    }
    glDisable(GL_BLEND);
    // Aquatic plants as small dark marks on the sea floor.
    glDisable(GL_TEXTURE_2D);
    glPointSize(2.0f);
    glColor3f(0.1f, 0.35f, 0.15f);
    // The points share one state, so a single batch serves all tiles. They are drawn at height 0
    // and after the water, so the water doesn't tint them.
    glBegin(GL_POINTS);
    for (const auto& [tile, resident] : streamer.ResidentTiles()) {
        for (const AquaticPlant& plant : resident.water.plants) {
            glVertex3f(static_cast<float>(tile.x - centre.x) * 128.0f + plant.position.localX, 0.0f,
                       static_cast<float>(tile.z - centre.z) * 128.0f + plant.position.localZ);
        }
    }
    glEnd();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: terrain_snapshot OUT.png [SEED] [X,Z]\n");
        return 2;
    }
    const std::string out = argv[1];
    const uint64_t seed = argc >= 3 ? std::strtoull(argv[2], nullptr, 0) : 0x5EED0F3A11CE5EEDull;
    const char* runDir = std::getenv("VANTREL_RUN_DIR");
    // VANTREL_DEFAULT_RUN_DIR is fixed at build time; the environment variable takes its place
    // when set, even to an empty value.
    const std::filesystem::path folder = runDir != nullptr ? runDir : VANTREL_DEFAULT_RUN_DIR;
    try {
        // The world objects are declared before the streamer and the World, which hold pointers
        // and references to them. Locals are destroyed in reverse order, so these outlive their
        // users.
        MacroWorld macro(seed, 5, false);
        const std::shared_ptr<const WorldSites> sites = AcquireWorldSites(macro);
        const std::shared_ptr<const SettlementWorld> settlements = BuildSettlementWorld(macro, *sites);
        BuildDungeonWorld(macro, *sites, DungeonPlacementLimits{});
        TileCoord centre = WaterfrontTile(macro, *sites, *settlements);
        if (argc == 4) {
            long long x = 0, z = 0;
            // Both numbers must be read for the argument to count; "12" alone gives 1 and ends the
            // run with the usage status. This happens before a window is opened.
            if (std::sscanf(argv[3], "%lld,%lld", &x, &z) != 2) {
                std::fprintf(stderr, "tile must be X,Z\n");
                return 2;
            }
            centre = {x, z};
        }

        std::string error;
        GlWindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        // The window is needed for its GL context and is not meant to be seen. It must exist
        // before any texture is loaded or drawn.
        options.hidden = true;
        const std::unique_ptr<GlWindow> window = GlWindow::Create(options, error);
        if (!window) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        RenderResources& resources = TheRenderResources();
        resources.LoadStartupTextures(folder);

        World world;
        world.groundHeight = [&macro, &sites](const WorldPosition& p) { return macro.GroundHeight(p, sites.get()); };
        TileStreamer streamer(world, ObjectDefinitionRegistry::BuiltIn(), seed);
        // The streamer has to know the macro world and the sites before LoadAround, which prepares
        // tiles from them.
        streamer.SetMacroWorld(&macro);
        streamer.SetWorldSites(sites.get());
        WorldPosition at;
        at.tileX = centre.x;
        at.tileZ = centre.z;
        streamer.LoadAround(at);
        // Follows LoadAround because it works on the tiles that are resident by then.
        resources.PrepareInitialTerrain(streamer);

        PalettePresenter presenter;
        presenter.Initialise(folder);
        // The clear and the drawing have to fall between BeginScene and Present, so that they go
        // through the palette presentation.
        presenter.BeginScene();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawTiles(streamer, centre);
        int width = 0;
        int height = 0;
        // The client area is asked for instead of assumed, and the same size serves both Present
        // and the readback, so that the two agree.
        window->ClientSize(width, height);
        presenter.Present(width, height);
        // Reads the finished picture into ordinary memory while the GL objects still exist. The
        // file can therefore be written after they are released.
        RgbaImage image = ReadBackBuffer(width, height);
        presenter.Release();
        // The worker is stopped before the resources are released, and both happen while the
        // window, and with it the GL context, is still alive.
        streamer.StopWorker();
        resources.ReleaseAll();
        if (!WritePngFile(out, image)) {
            std::fprintf(stderr, "cannot write %s\n", out.c_str());
            return 1;
        }
        std::printf("tile %lld,%lld: %zu resident tiles, %llu textures -> %s\n", static_cast<long long>(centre.x),
                    static_cast<long long>(centre.z), streamer.ResidentTiles().size(),
                    static_cast<unsigned long long>(resources.TileTextureCount()), out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "terrain_snapshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
