#include "render/resources/startup_art.h"

#include <fstream>

namespace vantrel {

bool LoadStartupArt(RenderResources& resources, SkySprites& sky, const std::filesystem::path& exeFolder,
                    const ErrorReporter& showError) {
    try {
        resources.LoadStartupTextures(exeFolder);
        sky.Load(exeFolder);
        return true;
    } catch (const std::exception& e) {
        std::ofstream log(exeFolder / "startup-diagnostics.log", std::ios::app);
        log << e.what() << "\n";
        if (showError) showError("Vantrel: Embermoor", e.what());
        return false;
    }
}

}  // namespace vantrel
