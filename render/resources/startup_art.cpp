/*
 * Loads the start-up textures and then the sky sprites in one try block, so a throw from the first
 * skips the second and both failures end alike.
 */
#include "render/resources/startup_art.h"

#include "platform/diagnostics/startup_diagnostics.h"

namespace vantrel {

bool LoadStartupArt(RenderResources& resources, SkySprites& sky, const std::filesystem::path& exeFolder,
                    const ErrorReporter& showError) {
    try {
        resources.LoadStartupTextures(exeFolder);
        sky.Load(exeFolder);
        return true;
    } catch (const std::exception& e) {
        // Logged before the box is shown; an empty showError is allowed and skips only the box.
        LogStartupDiagnostic(e.what());
        if (showError) showError("Vantrel: Embermoor", e.what());
        return false;
    }
}

}  // namespace vantrel
