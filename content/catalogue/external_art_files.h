#pragma once

#include <string_view>
#include <vector>

namespace vantrel {

// Every PNG that the compiled tables make the game load from beside the
// executable: the decoration sprites in catalogue order, then the texture-pack
// manifest's files (pack textures, underwater frames) in load order. Paths are
// relative to the executable's folder with "/" separators; each occurs once.
std::vector<std::string_view> ExternalArtFiles();

}  // namespace vantrel
