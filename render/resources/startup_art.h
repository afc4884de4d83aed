#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "render/resources/render_resources.h"
#include "render/sky/sky_sprites.h"

namespace vantrel {

// Shows an error to the player: (title, text).
using ErrorReporter = std::function<void(const std::string& title, const std::string& text)>;

// Start-up's two art steps: the start-up textures, then the sky sprites. The
// game cannot run without either, so a failure is shown in a box titled
// "Vantrel: Embermoor" with the loader's own message, written as one line of
// startup-diagnostics.log (LogStartupDiagnostic), and reported by returning false:
// the caller then ends the process with exit code 1.
bool LoadStartupArt(RenderResources& resources, SkySprites& sky, const std::filesystem::path& exeFolder,
                    const ErrorReporter& showError);

}  // namespace vantrel
