#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "render/presentation/letterbox.h"
#include "render/presentation/master_palette.h"

namespace vantrel {

// Every picture is drawn into a 640 x 360 scene target, reduced to the master
// palette by a shader and scaled into the window's largest 640:360 rectangle,
// with bars of the palette's border colour around it. Owns every GL object it
// makes; all calls need the GL context on its thread. One per process, owned
// by the application shell.
class PalettePresenter {
public:
    // Reads data/display.hm under `executableFolder` (its first line names the
    // palette file, relative to that folder), loads the palette, makes the
    // targets, programs and quad, and rewrites palette-display.log there.
    // Throws std::runtime_error with the player-facing text on any failure;
    // objects made before the failure are released again.
    void Initialise(const std::filesystem::path& executableFolder);

    // Binds the scene target for drawing (viewport 640 x 360, no program,
    // texture unit 0, no sRGB or multisampling). Does not clear. No-op until
    // initialised.
    void BeginScene() const;

    // Quantises the scene and draws it letterboxed into framebuffer 0 of a
    // window of the given client size. Does not swap. No-op until initialised
    // or for a size of 0 or less.
    void Present(int32_t windowWidth, int32_t windowHeight) const;

    // Deletes every GL object and marks the presenter uninitialised. The
    // palette stays.
    void Release();

    bool IsInitialised() const { return sceneFramebuffer_ != 0; }
    // A number of the scene target's depth and stencil buffer, new at every
    // Initialise in the process (never 0 once initialised): what was written
    // into its stencil stays there until the number changes.
    uint64_t SceneTargetSerial() const { return sceneTargetSerial_; }
    // True when pixels are quantised through the nearest-entry lookup cube
    // (one fetch per pixel) rather than by searching the palette; both give
    // the same pixels. The cube needs a palette of at most 256 entries and
    // 3-D textures of side 256.
    bool QuantisesByLookup() const { return lookupProgram_ != 0 && !searchForced_; }
    // Makes Present search the palette even when the lookup exists (the
    // searching program is compiled on first use); for comparing the two.
    // Needs the GL context.
    void ForceSearchQuantiser(bool on);
    const MasterPalette& Palette() const { return palette_; }

    static bool WindowToVirtual(const LetterboxRect& rect, int32_t windowX, int32_t windowY, float& virtualX,
                                float& virtualY) {
        return vantrel::WindowToVirtual(rect, windowX, windowY, virtualX, virtualY);
    }

private:
    MasterPalette palette_;
    GLuint sceneTexture_ = 0;
    GLuint outputTexture_ = 0;
    GLuint paletteTexture_ = 0;
    GLuint depthStencil_ = 0;
    GLuint sceneFramebuffer_ = 0;  // 0 = not initialised
    GLuint outputFramebuffer_ = 0;
    GLuint quantiseProgram_ = 0;  // searches the palette per pixel
    GLuint copyProgram_ = 0;
    GLuint lookupTexture_ = 0;  // 256³ palette indices, 0 when unavailable
    GLuint lookupProgram_ = 0;
    bool searchForced_ = false;
    GLuint quadBuffer_ = 0;
    uint64_t sceneTargetSerial_ = 0;
};

// The fragment shader text of the quantising program for a palette of
// `paletteSize` colours (exposed so its fixed text can be checked).
std::string QuantiseFragmentSource(size_t paletteSize);
// The same rule through the lookup cube of palette indices.
std::string LookupFragmentSource(size_t paletteSize);

}  // namespace vantrel
